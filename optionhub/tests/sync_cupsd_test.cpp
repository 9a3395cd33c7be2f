// Settings synchronisation through the exported functions, against queues
// of the tool's PPDs and variants of them: defaults where the job has none,
// the connection's adjustment, and what the write-back derives (duplex from
// the staple side, the borderless scaling factor, banner printing, black
// adjustment). Each scenario's first call makes its controller, in a
// process of its own.
#include <gtest/gtest.h>

#include "device_mode_queues.h"
#include "platform/printing/pm_objects.h"
#include "suitetest/fixture_files.h"

namespace {

using optionhubtest::Job;
using optionhubtest::kCutSheetModel;
using optionhubtest::kRollModel;

// The version number of item 1: any call makes the controller.
void firstCall(Job& job) {
  std::int32_t version = 0;
  ASSERT_EQ(job.get(QDM_ITEM_VERSION, &version), QDM_RET_OK);
}

class Sync : public optionhubtest::DeviceModeTest {};

TEST_F(Sync, AJobReceivesDefaultsOnlyWhereItHasNoValue) {
  addQueue("roll", kRollModel);
  const std::string ppd = queuePPD(kRollModel, {});
  runInChild([&] {
    Job job("roll");
    job.set("KLVQBalanceC", "5");  // the caller's own values stay
    job.set("KLVQDensity", "-2");
    job.set("KLVQIntent2", "3");
    firstCall(job);
    // Fixed defaults (and the caller's).
    const std::pair<const char*, const char*> fixed[] = {
        {"KLVQBalanceC", "5"},
        {"KLVQDensity", "-2"},
        {"KLVQIntent2", "3"},
        {"KLVQBalanceM", "0"},
        {"KLVQBalanceY", "0"},
        {"KLVQStapleMargin", "0"},
        {"KLVQBrightness", "0"},
        {"KLVQChartPrintMode", "0"},
        {"KLVQLoyalCustomerPrintMode", "0"},
        {"KLVQMonochromeXAxis", "0"},
        {"KLVQMonochromeYAxis", "0"},
        {"KLVQContrast", "0"},
        {"KLVQCOAppSettingEnable", "1"},
        {"kKLVQUpperOrLowerCassetteGuide", "1000"},
        // The PPD's default paper A4 is paper ID 3; the PPD has no
        // KLVQMonochromeType, so the monochrome UI type is 0.
        {"kKLVQPaperSizeSettingForExtDDI", "3"},
        {"kKLVQMonochromeAdjustment", "0"},
    };
    for (const auto& [key, value] : fixed) EXPECT_EQ(job.setting(key), value) << key;
    // Keys the PPD's defaults give and nothing later changes.
    for (const char* key :
         {"KLVQPDEEnable", "KLVQProfileID", "KLVQPZVividPosiProcess", "KLVQMediaSupplyMenuItem",
          "KLVQDiscTrayForm", "KLVQMediaGroup", "KLVQManualSelectSupply", "KLVQAmountOfExtension",
          "KLVQClearPatternType", "KLVQClearPatternSize", "KLVQMediaSense"}) {
      const auto expected = optionhubtest::ppdDefault(ppd, key);
      ASSERT_TRUE(expected) << key << " has no default in the tool's PPD";
      EXPECT_EQ(job.setting(key), expected) << key;
    }
    // The spot-colour switch and the spot colours keep the PPD's choice text.
    for (const char* key : {"KLVQFluorescenceSpotColor", "KLVQFluorescentSpotColorFF00FF"}) {
      EXPECT_EQ(job.setting(key), optionhubtest::ppdDefault(ppd, key) == "2" ? "True" : "False")
          << key;
    }
    // Nothing where the printer offers nothing: no black adjustment, no
    // fourth colour balance, the system's duplex control.
    for (const char* key :
         {"KLVQBalanceK", "KLVQMonochromeTone", "KLVQRGB2GrayConvert", "KLVQMonochromeC",
          "KLVQDuplexPrinting", "KLVQDuplexPrintArea", "KLVQAutoDuplexCheckBox"}) {
      EXPECT_EQ(job.setting(key), std::nullopt) << key;
    }
  });
}

TEST_F(Sync, TheStapleSideDecidesTheSystemsDuplexEdge) {
  // The cut-sheet model's PPD has no KLVQDuplexPrinting: the system's duplex
  // control serves, and duplex on binds at the staple side's edge: sides 1
  // and 2 (long edge) give mode 2, sides 3 and 4 (short edge) mode 3.
  addQueue("cut", kCutSheetModel);
  struct Case {
    std::uint32_t mode;
    const char* stapleSide;
    std::uint32_t after;
  };
  const Case cases[] = {{kPMDuplexNoTumble, "3", kPMDuplexTumble},
                        {kPMDuplexTumble, "1", kPMDuplexNoTumble},
                        {kPMDuplexTumble, "4", kPMDuplexTumble},
                        {kPMDuplexNone, "3", kPMDuplexNone}};
  for (const auto& c : cases) {
    runInChild([&] {
      Job job("cut");
      ASSERT_EQ(PMSetDuplex(job.settings, c.mode), kPMNoError);
      job.set("KLVQStapleSide", c.stapleSide);
      firstCall(job);
      std::uint32_t mode = 0;
      ASSERT_EQ(PMGetDuplex(job.settings, &mode), kPMNoError);
      EXPECT_EQ(mode, c.after) << "mode " << c.mode << ", staple side " << c.stapleSide;
    });
  }
}

// The roll model's media data give borderless A4 over-margins of its own
// (data/mediatables/sources/model-611.tables, table 1043, A4's rows after
// the catch-all 2 mm): 3 mm left, 2.5 mm right, 3 mm top, 3.5 mm bottom.
// The enlarged width 21000 + 300 + 250 over 21000 is the larger of the two
// ratios (the length's is 29700 + 300 + 350 over 29700), so the factor is
// 21550 / 21000.
TEST_F(Sync, BorderlessScalingFactorFollowsTheMarginTypeAndTheExtension) {
  const std::string withExtension = optionhubtest::withBorderlessA4(queuePPD(kRollModel, {}));
  const std::string withoutExtension = optionhubtest::withBorderlessA4(queuePPD(
      kRollModel,
      {{{"KLVQAmountOfExtension", std::nullopt}, {"DefaultKLVQAmountOfExtension", std::nullopt}},
       ""}));
  struct Case {
    const char* what;
    const std::string* ppd;
    const char* paper;
    const char* marginType;
    std::optional<double> factor;
  };
  const Case cases[] = {
      {"bordered", &withExtension, "A4", "0", 1.0},
      {"borderless with an extension", &withExtension, "A4.FullBleed", "1", 21550.0 / 21000.0},
      {"borderless without one", &withoutExtension, "A4.FullBleed", "1", std::nullopt},
  };
  for (const auto& c : cases) {
    addQueueWithPPD("roll", *c.ppd);
    runInChild([&] {
      Job job("roll");
      // Glossy roll (50) allows borderless printing; the page format's
      // paper decides the margin type.
      job.set("KLVQMediaType", "50");
      platform::PMPaper paper;
      ASSERT_EQ(platform::PMPaperCreateWithPPDPaperName(
                    job.session->session->openCurrentPrinterPPD(), c.paper, &paper),
                platform::kPMNoError);
      job.pageFormat->pageFormat->paper = paper;
      firstCall(job);
      EXPECT_EQ(job.setting("KLVQMarginType"), c.marginType) << c.what;
      const auto factor = job.setting("cupsBorderlessScalingFactor");
      ASSERT_EQ(factor.has_value(), c.factor.has_value()) << c.what;
      if (c.factor) {
        EXPECT_DOUBLE_EQ(std::stod(*factor), *c.factor) << c.what;
      }
    });
  }
}

TEST_F(Sync, BannerPrintingIsOffOnCutSheets) {
  addQueue("roll", kRollModel);
  struct Case {
    const char* supply;  // 70 the sheet feeder, 71 the roll
    const char* banner;
    const char* checkBox;
  };
  for (const Case c : {Case{"70", "1", "0"}, Case{"71", "2", "1"}}) {
    runInChild([&] {
      Job job("roll");
      job.set("KLVQMediaSupply", c.supply);
      job.set("KLVQBannerPrinting", "2");
      job.set("KLVQBannerPrintingChkBox", "1");
      firstCall(job);
      EXPECT_EQ(job.setting("KLVQMediaSupply"), c.supply);
      EXPECT_EQ(job.setting("KLVQBannerPrinting"), c.banner) << "supply " << c.supply;
      EXPECT_EQ(job.setting("KLVQBannerPrintingChkBox"), c.checkBox) << "supply " << c.supply;
    });
  }
}

TEST_F(Sync, BlackAdjustmentTakesTheAxesOfItsGreyBalance) {
  // Image-processing type 2; the roll model's media data allow black
  // adjustment with its default medium (200).
  addQueue("roll", kRollModel, {{{"KLVQImageProcessingType", ": 2"}}, ""});
  runInChild([] {
    Job job("roll");
    job.set("KLVQRGB2GrayConvert", "0");
    job.set("KLVQMonochromeC", "-3");
    job.set("KLVQMonochromeM", "-3");
    job.set("KLVQMonochromeY", "50");
    job.set("kKLVQMonochromeAdjustment", "0");
    firstCall(job);
    // (-3, -3, 50) is the table's row of X 30, Y 0; X 30 with Y 0 is
    // monochrome type 3.
    EXPECT_EQ(job.setting("kKLVQMonochromeAdjustment"), "16");
    EXPECT_EQ(job.setting("KLVQMonochromeXAxis"), "30");
    EXPECT_EQ(job.setting("KLVQMonochromeYAxis"), "0");
    EXPECT_EQ(job.setting("KLVQMonochromeType"), "3");
  });
  // A medium without black adjustment (the cut-sheet model allows it for
  // media 0 and 51 only) resets the six keys and the grey conversion.
  addQueue("cut", kCutSheetModel);
  runInChild([] {
    Job job("cut");
    job.set("KLVQMediaType", "50");
    job.set("KLVQRGB2GrayConvert", "1");
    job.set("KLVQMonochromeC", "-3");
    job.set("KLVQMonochromeXAxis", "30");
    firstCall(job);
    EXPECT_EQ(job.setting("KLVQMediaType"), "50");
    const std::pair<const char*, const char*> reset[] = {
        {"KLVQRGB2GrayConvert", "0"}, {"KLVQMonochromeXAxis", "0"}, {"KLVQMonochromeYAxis", "0"},
        {"KLVQMonochromeType", "2"},  {"KLVQMonochromeC", "0"},     {"KLVQMonochromeM", "0"},
        {"KLVQMonochromeY", "0"}};
    for (const auto& [key, value] : reset) EXPECT_EQ(job.setting(key), value) << key;
  });
}

TEST_F(Sync, ABluetoothConnectionTakesTheDitherPatternItDependsOn) {
  // A backend of the scheme, so the scheduler takes such queues.
  suitetest::writeTextFile(cupsd_->root() / "bluetooth-backend", "#!/bin/sh\nexit 0\n", 0755);
  ASSERT_TRUE(cupsd_->installBackend(cupsd_->root() / "bluetooth-backend", "bluetooth").ok());
  // The cut-sheet model's PPD as models 253 and 210, with the dither pattern
  // 2595 by default: model 253's settings depend on the connection, model
  // 210's never do.
  const auto asModel = [](const char* product) {
    return suitetest::PPDVariant{{{"Product", std::string(": \"(Kelvo ") + product + ")\""},
                                       {"DefaultKLVQDitherPattern", ": 2595"}},
                                      ""};
  };
  struct Case {
    const char* what;
    const char* product;
    const char* uri;
    const char* dither;
    const char* halftoneRadio;
    const char* printMode;
  };
  const Case cases[] = {
      // 2560 is allowed: it is written, its radio button (1 by the
      // conversion table's halftone row) and the custom print mode 5.
      {"model 253 over Bluetooth", "KLV-J6300", "bluetooth://001122334455", "2560", "1", "5"},
      {"model 253 over USB", "KLV-J6300", "file:///dev/null", "2595", "2", "2"},
      {"model 210 over Bluetooth", "KLV-J2000", "bluetooth://001122334455", "2595", "2", "2"},
  };
  for (const auto& c : cases) {
    addQueue("model", kCutSheetModel, asModel(c.product), c.uri);
    runInChild([&] {
      Job job("model");
      firstCall(job);
      EXPECT_EQ(job.setting("KLVQDitherPattern"), c.dither) << c.what;
      EXPECT_EQ(job.setting("KLVQHalfToneRadio"), c.halftoneRadio) << c.what;
      EXPECT_EQ(job.setting("KLVQPrintMode2"), c.printMode) << c.what;
    });
  }
}

}  // namespace
