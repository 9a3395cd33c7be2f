// The CUPS ticket's settings side over a dialog host on a bare PPD.
#include "printmodel/cups_ticket.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/printing/print_settings_values.h"

namespace {

using printmodel::Number;

class CupsTicket : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = platform::PrintDialogHost::openPPDFile(PRINTMODEL_OPTIONS_PPD);
    ASSERT_TRUE(opened.ok()) << opened.message();
    host_ = std::shared_ptr<platform::PrintDialogHost>(std::move(opened).value());
    ticket_ = ZEPCupsCommonTicket2::initWithCallback(host_);
    ASSERT_NE(ticket_, nullptr);
  }
  platform::Value stored(const char* key) { return host_->printSettings()->values().get(key); }

  std::shared_ptr<platform::PrintDialogHost> host_;
  std::shared_ptr<ZEPCupsCommonTicket2> ticket_;
};

TEST_F(CupsTicket, BooleanOptionsAreWrittenAsTrueAndFalse) {
  EXPECT_TRUE(ticket_->setVQSetting(Number(2), "KLVQPINPrinting"));
  EXPECT_STREQ(platform::ppd::findMarkedChoice(host_->ppdFile(), "KLVQPINPrinting")->choice,
               "True");
  EXPECT_EQ(ticket_->vqSettingForKey("KLVQPINPrinting"), Number(2));
  for (int refused : {0, 3}) {
    EXPECT_FALSE(ticket_->setVQSetting(Number(refused), "KLVQPINPrinting")) << refused;
  }
  EXPECT_EQ(stored("KLVQPINPrinting"), platform::Value("True"))
      << "a refused write changes nothing";
  EXPECT_TRUE(ticket_->setVQSetting(Number(1), "KLVQPINPrinting"));
  EXPECT_EQ(stored("KLVQPINPrinting"), platform::Value("False"));
}

// A write repeated with nothing changed in between is not made again; after
// any other change of the job it is (the PIN printing option, written True).
TEST_F(CupsTicket, ARepeatedWriteReachesTheJobAgainAfterAnyOtherChange) {
  struct Case {
    const char* change;
    std::function<void(platform::PrintDialogHost&)> apply;
  };
  const Case cases[] = {
      {"another writer's mark",
       [](platform::PrintDialogHost& host) {
         ASSERT_TRUE(host.willChangePPDOptionKeyValue("KLVQPINPrinting", "False"));
       }},
      {"the settings' value alone",
       [](platform::PrintDialogHost& host) {
         ASSERT_EQ(platform::PMPrintSettingsSetValue(*host.printSettings(), "KLVQPINPrinting",
                                                     platform::Value("False")),
                   platform::kPMNoError);
       }},
      {"other settings handed to the host",
       [](platform::PrintDialogHost& host) {
         host.setPrintSettings(std::make_shared<platform::PrintSettings>());
       }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ticket_->setVQSetting(Number(2), "KLVQPINPrinting")) << c.change;
    EXPECT_TRUE(ticket_->setVQSetting(Number(2), "KLVQPINPrinting")) << c.change;
    c.apply(*host_);
    EXPECT_TRUE(ticket_->setVQSetting(Number(2), "KLVQPINPrinting")) << c.change;
    EXPECT_STREQ(platform::ppd::findMarkedChoice(host_->ppdFile(), "KLVQPINPrinting")->choice,
                 "True")
        << c.change;
    EXPECT_EQ(stored("KLVQPINPrinting"), platform::Value("True")) << c.change;
  }
}

TEST_F(CupsTicket, CustomKeysWriteTheirValueStringsAndReadThemBack) {
  struct Case {
    const char* key;
    Number value;
    const char* written;
    Number readBack;
  };
  const Case cases[] = {
      {"KLVQDocumentHeight", Number(21000.5), "21000.5000000000", Number(std::int16_t{21000})},
      {"KLVQMediaType", Number(std::uint32_t{2147483649u}), "2147483649",
       Number(std::uint32_t{2147483649u})},
      {"KLVQCustomRollWidth", Number(std::uint32_t{91440}), "91440", Number(std::uint32_t{91440})},
      {"KLVQDstSheetMgnTop", Number(500.25), "500.2500000000", Number(500.25)},
      {"KLVQRotatePage90DegExecution", Number(2), "2", Number(std::int16_t{2})},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ticket_->setVQCustomSetting(c.value, c.key)) << c.key;
    EXPECT_EQ(stored(c.key), platform::Value(c.written)) << c.key;
    EXPECT_EQ(ticket_->vqCustomSettingForKey(c.key), c.readBack) << c.key;
  }
  EXPECT_FALSE(ticket_->setVQCustomSetting(Number(), "KLVQDocumentWidth"));
  EXPECT_TRUE(ticket_->setVQCustomPMPrintSetting(Number(3), "KLVQStartupPV"));
  EXPECT_EQ(stored("KLVQStartupPV"), platform::Value("3"));
}

TEST_F(CupsTicket, MissingCustomValuesReadAsTheirKeysDefaults) {
  EXPECT_EQ(ticket_->vqCustomSettingForKey("KLVQPrintQuality"), Number(std::int16_t{0}));
  EXPECT_TRUE(ticket_->vqCustomSettingForKey("KLVQPrintQuality").isInteger());
  EXPECT_EQ(ticket_->vqCustomSettingForKey("KLVQMediaType"), Number(long{0}));
  EXPECT_TRUE(ticket_->vqCustomSettingForKey("KLVQCorrectOutputWidthSize").isNull());
  EXPECT_EQ(ticket_->vqCustomSettingForKey("KLVQOpenDialogFromFL"), Number(false));
  EXPECT_EQ(ticket_->vqCustomSettingForKey("PaperInfoIsSuggested"), Number(false));
}

TEST_F(CupsTicket, SystemValuesOfTheJob) {
  EXPECT_EQ(ticket_->systemDuplex(), Number(std::uint32_t{1})) << "no duplex entry";
  platform::PMSetDuplex(*host_->printSettings(), platform::kPMDuplexTumble);
  EXPECT_EQ(ticket_->systemDuplex(), Number(std::uint32_t{3}));
  EXPECT_EQ(ticket_->orientation(), Number(std::uint16_t{1}));
  host_->setPageFormat(nullptr);
  EXPECT_EQ(ticket_->orientation(), Number(std::uint16_t{65535}));
  EXPECT_EQ(ticket_->defaultDocumentTitle(), std::string());
  platform::PMPrintSettingsSetJobName(*host_->printSettings(), "Plan");
  EXPECT_EQ(ticket_->defaultDocumentTitle(), std::string("Plan"));
  EXPECT_EQ(ticket_->colorMatchingMode(), std::string("AP_VendorColorMatching"));
  EXPECT_EQ(ticket_->pageToPaperMappingType(), Number(std::int16_t{1}));
  EXPECT_FALSE(ticket_->isMirrorMode());
  ticket_->writeNonPPDSettingsToPrintSettings(platform::Value("True"), "mirror");
  EXPECT_FALSE(ticket_->isMirrorMode()) << "only \"true\" is mirror mode";
  ticket_->writeNonPPDSettingsToPrintSettings(platform::Value("true"), "mirror");
  EXPECT_TRUE(ticket_->isMirrorMode());
  ticket_->setCupsBorderlessScalingFactor(Number(1.02));
  EXPECT_EQ(stored("cupsBorderlessScalingFactor"), platform::Value("1.02"));
  host_->setPrintSettings(nullptr);
  EXPECT_EQ(ticket_->systemDuplex(), Number(std::uint32_t{0}));
}

TEST_F(CupsTicket, StringsAreCutAtWholeCharacters) {
  std::string threeByte;
  for (int i = 0; i < 100; ++i) threeByte += "\xE3\x81\x82";  // 100 three-byte characters
  EXPECT_EQ(ticket_->correctedStringWithByte(threeByte, 255)->size(), 85u * 3);
  EXPECT_EQ(ticket_->correctedStringWithByte(threeByte, 256)->size(), 85u * 3);
  EXPECT_EQ(ticket_->correctedStringWithByte(threeByte, 0), threeByte);
  EXPECT_EQ(ticket_->correctedStringWithByte(std::nullopt, 10), std::nullopt);
}

}  // namespace
