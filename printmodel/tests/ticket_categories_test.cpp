// The categorized tickets over the CUPS ticket of a dialog on the
// command-table sample model: key routing, the first read from the print
// settings, and the copies of the quality/media and colour categories
// between the current-settings store and the job.
#include "printmodel/ticket_categories.h"

#include <gtest/gtest.h>

#include "platform/core/system.h"
#include "platform/printing/print_settings_values.h"
#include "printmodel/validation_memo.h"
#include "ticket_fixture.h"

namespace {

using printmodel::Number;

// Options the sample PPD lacks and some cases need: the duplex control
// (which makes the duplex keys written), the colour panel's modes and the
// matching intent.
const char* const kColourAndDuplexOptions =
    "*OpenUI *KLVQDuplexPrinting/Duplex Printing: PickOne\n"
    "*DefaultKLVQDuplexPrinting: 1\n"
    "*KLVQDuplexPrinting 1/Off: \"\"\n"
    "*KLVQDuplexPrinting 2/On: \"\"\n"
    "*CloseUI: *KLVQDuplexPrinting\n"
    "*OpenUI *KLVQColorAdjustMode/Adjust: PickOne\n"
    "*DefaultKLVQColorAdjustMode: 1\n"
    "*KLVQColorAdjustMode 0/Balance: \"\"\n"
    "*KLVQColorAdjustMode 1/Contrast: \"\"\n"
    "*CloseUI: *KLVQColorAdjustMode\n"
    "*OpenUI *KLVQBlackAdjustment/Black: PickOne\n"
    "*DefaultKLVQBlackAdjustment: 1\n"
    "*KLVQBlackAdjustment 1/On: \"\"\n"
    "*KLVQBlackAdjustment 10/Off: \"\"\n"
    "*CloseUI: *KLVQBlackAdjustment\n"
    "*OpenUI *KLVQMonochromeType/Monochrome: PickOne\n"
    "*DefaultKLVQMonochromeType: 3\n"
    "*KLVQMonochromeType 3/Neutral: \"\"\n"
    "*KLVQMonochromeType 4/User: \"\"\n"
    "*CloseUI: *KLVQMonochromeType\n"
    "*OpenUI *KLVQIntent2/Matching: PickOne\n"
    "*DefaultKLVQIntent2: 1\n"
    "*KLVQIntent2 1/Perceptual: \"\"\n"
    "*KLVQIntent2 3/Vivid: \"\"\n"
    "*CloseUI: *KLVQIntent2\n";

class TicketCategories : public printmodeltest::TicketOnSampleModel {
 protected:
  void SetUp() override {}
  void openWithOptions() { openModel({{}, kColourAndDuplexOptions}); }

  std::shared_ptr<ZEPTicketCategoryA2> categoryA(bool metric = true) {
    return ZEPTicketCategoryA2::initWithCurrentSettings(store_, ticket_, model_, metric);
  }
  // The job's value under key (PPD marks and custom keys alike).
  platform::Value job(const char* key) const { return host_->printSettings()->values().get(key); }
  void setJob(const char* key, const platform::Value& value) {
    ASSERT_EQ(platform::PMPrintSettingsSetValue(*host_->printSettings(), key, value),
              platform::kPMNoError);
  }
  void freshJobAndStore() {
    host_->setPrintSettings(std::make_shared<platform::PrintSettings>());
    store_ = std::make_shared<ZEPStoreSettings2>();
  }

  std::shared_ptr<ZEPCurrentSettings2> store_ = std::make_shared<ZEPStoreSettings2>();
};

TEST_F(TicketCategories, CustomKeysAreWrittenAsValueStringsTheOthersAsChoices) {
  openModel({});
  auto plain = std::make_shared<ZEPCategorizeTicket2>(store_, ticket_);
  auto quality = categoryA();
  // Without custom keys a length is a 16-bit choice; as a custom key it
  // keeps ten decimals.
  EXPECT_TRUE(plain->setVQSetting(Number(21000.5), "KLVQDocumentHeight"));
  EXPECT_EQ(job("KLVQDocumentHeight"), platform::Value("21000"));
  EXPECT_TRUE(quality->setVQSetting(Number(21000.5), "KLVQDocumentHeight"));
  EXPECT_EQ(job("KLVQDocumentHeight"), platform::Value("21000.5000000000"));
  EXPECT_TRUE(quality->setVQSetting(Number(3), "KLVQExpansionType"));
  EXPECT_EQ(quality->vqSettingForKey("KLVQExpansionType"), Number(3));
  EXPECT_TRUE(quality->setVQSetting(Number(10), "KLVQPrintQuality"));
  EXPECT_STREQ(platform::ppd::findMarkedChoice(host_->ppdFile(), "KLVQPrintQuality")->choice, "10");
  EXPECT_FALSE(quality->setVQSetting(Number(7), "KLVQPrintQuality"))
      << "a choice the PPD does not list";
  EXPECT_STREQ(platform::ppd::findMarkedChoice(host_->ppdFile(), "KLVQPrintQuality")->choice, "10");
  // A string of a key that is not custom reaches the CUPS ticket's base
  // answer: YES, nothing written.
  EXPECT_TRUE(quality->setVQStringSetting("x", "KLVQPrintQuality"));
  EXPECT_EQ(quality->vqStringSettingForKey("KLVQPrintQuality"), std::nullopt);
  EXPECT_TRUE(quality->setVQStringSetting("Gloss", "KLVQClearFormName"));
  EXPECT_EQ(quality->vqStringSettingForKey("KLVQClearFormName"), std::string("Gloss"));
}

// A category may answer its custom keys per state: each routed call follows
// the list answered at that moment, also after the lists were switched back
// and forth (the job ticket below records which way each write went).
TEST(CategorizedTicketRouting, EachCallFollowsTheCustomKeysAnsweredAtThatMoment) {
  struct RecordingTicket : ZEPTicket2 {
    std::vector<std::string> writes;
    bool setVQSetting(const Number&, std::string_view key) override {
      writes.push_back("option " + std::string(key));
      return true;
    }
    bool setVQCustomSetting(const Number&, std::string_view key) override {
      writes.push_back("custom " + std::string(key));
      return true;
    }
  };
  struct SwitchingCategory : ZEPCategorizeTicket2 {
    using ZEPCategorizeTicket2::ZEPCategorizeTicket2;
    bool roll = false;
    std::span<const std::string_view> ppdCustomOptionKeys() const override {
      static constexpr std::string_view kSheet[] = {"KLVQDocumentHeight"};
      static constexpr std::string_view kRoll[] = {"KLVQDocumentHeight", "KLVQCustomRollWidth"};
      if (roll) return kRoll;
      return kSheet;
    }
  };
  auto job = std::make_shared<RecordingTicket>();
  SwitchingCategory category(nullptr, job);
  for (const bool roll : {false, true, false}) {
    category.roll = roll;
    for (const char* key : {"KLVQDocumentHeight", "KLVQCustomRollWidth", "KLVQPrintQuality"})
      category.setVQSetting(Number(1), key);
  }
  const std::vector<std::string> expected = {
      "custom KLVQDocumentHeight", "option KLVQCustomRollWidth", "option KLVQPrintQuality",
      "custom KLVQDocumentHeight", "custom KLVQCustomRollWidth", "option KLVQPrintQuality",
      "custom KLVQDocumentHeight", "option KLVQCustomRollWidth", "option KLVQPrintQuality"};
  EXPECT_EQ(job->writes, expected);
}

TEST_F(TicketCategories, FirstReadTakesThePrintSettingsValueOncePerKey) {
  openModel({});
  setJob("KLVQPrintQuality", platform::Value("10"));  // the PPD marks 5
  {
    platform::setOSVersion(platform::OSVersion{10, 14, 0});
    auto older = categoryA();
    EXPECT_EQ(older->vqSettingForKey("KLVQPrintQuality"), Number(5)) << "10.14 reads the mark";
    platform::resetOSVersion();
  }
  auto quality = categoryA();
  EXPECT_EQ(quality->vqSettingForKey("KLVQPrintQuality"), Number(10));
  EXPECT_STREQ(platform::ppd::findMarkedChoice(host_->ppdFile(), "KLVQPrintQuality")->choice, "10");
  setJob("KLVQPrintQuality", platform::Value("15"));
  EXPECT_EQ(quality->vqSettingForKey("KLVQPrintQuality"), Number(10)) << "later reads: the mark";
  // Neither a value nor a PPD default: nil, and not recorded.
  EXPECT_TRUE(quality->vqSettingForKey("KLVQNoSuchOption").isNull());
  setJob("KLVQNoSuchOption", platform::Value("2"));
  EXPECT_EQ(quality->vqSettingForKey("KLVQNoSuchOption"), Number(2));
}

// A restore asks the system version once for all its first reads; the
// next restore asks again. Under 10.14 the quality restores as the PPD's
// mark (5), afterwards as the job's value (10).
TEST_F(TicketCategories, EachRestoreAsksTheSystemVersionAgain) {
  openModel({});
  setJob("KLVQPrintQuality", platform::Value("10"));  // the PPD marks 5
  auto quality = categoryA();
  platform::setOSVersion(platform::OSVersion{10, 14, 0});
  quality->restoreValues();
  EXPECT_EQ(store_->valueForKey("KLVQPrintQuality"), Number(5));
  platform::resetOSVersion();
  setJob("KLVQMediaType", platform::Value("50"));  // another job: read again
  quality->restoreValues();
  EXPECT_EQ(store_->valueForKey("KLVQPrintQuality"), Number(10));
}

TEST_F(TicketCategories, BooleanChoicesInThePrintSettingsReadAsTheirNumbers) {
  // The job keeps a Boolean option's choice as "True" or "False" (what a
  // write of 2 or 1 stores); a first read takes it back as 2 or 1 and marks
  // it, whether the PPD has the option or not. A number stored under the key
  // reads as itself.
  const char* const kBooleanOption =
      "*OpenUI *KLVQThreeSidedBorderless/Three-Sided: Boolean\n"
      "*DefaultKLVQThreeSidedBorderless: False\n"
      "*KLVQThreeSidedBorderless True/On: \"\"\n"
      "*KLVQThreeSidedBorderless False/Off: \"\"\n"
      "*CloseUI: *KLVQThreeSidedBorderless\n";
  struct Case {
    bool ppdHasOption;
    const char* stored;
    int read;
    const char* marked;  // nullptr: the PPD lacks the option
  };
  const Case cases[] = {
      {true, "True", 2, "True"},    {true, "False", 1, "False"}, {false, "True", 2, nullptr},
      {false, "False", 1, nullptr}, {false, "2", 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + (c.ppdHasOption ? " with the option" : " without it"));
    openModel({{}, c.ppdHasOption ? kBooleanOption : ""});
    setJob("KLVQThreeSidedBorderless", platform::Value(c.stored));
    auto quality = categoryA();
    EXPECT_EQ(quality->vqSettingForKey("KLVQThreeSidedBorderless").intValue(), c.read);
    EXPECT_EQ(quality->vqSettingForKey("KLVQThreeSidedBorderless").intValue(), c.read) << "again";
    if (c.marked != nullptr) {
      const auto* marked =
          platform::ppd::findMarkedChoice(host_->ppdFile(), "KLVQThreeSidedBorderless");
      ASSERT_NE(marked, nullptr);
      EXPECT_STREQ(marked->choice, c.marked);
    }
  }
}

TEST_F(TicketCategories, UpdateAppliesTheWritingRules) {
  openWithOptions();
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, Number>> store;
    bool metric;
    std::vector<std::pair<const char*, const char*>> job;  // nullptr: not written
  };
  const Case cases[] = {
      {"clear ink follows area 3 and custom mode 1",
       {{"KLVQClearInkMode", Number(5)},
        {"KLVQClearCoatArea", Number(3)},
        {"KLVQClearCustomMode", Number(1)}},
       true,
       {{"KLVQClearInkMode", "4"}}},
      {"clear ink with custom mode 2",
       {{"KLVQClearInkMode", Number(5)},
        {"KLVQClearCoatArea", Number(3)},
        {"KLVQClearCustomMode", Number(2)}},
       true,
       {{"KLVQClearInkMode", "3"}}},
      {"clear ink with another area",
       {{"KLVQClearInkMode", Number(5)}, {"KLVQClearCoatArea", Number(2)}},
       true,
       {{"KLVQClearInkMode", "5"}}},
      {"automatic duplex, staples on side 1",
       {{"KLVQDuplexPrinting", Number(2)}, {"KLVQStapleSide", Number(1)}},
       true,
       {{"KLVQDuplex", "2"}, {"KLVQDuplexPrinting", "2"}}},
      {"automatic duplex, staples on side 3",
       {{"KLVQDuplexPrinting", Number(2)}, {"KLVQStapleSide", Number(3)}},
       true,
       {{"KLVQDuplex", "3"}}},
      {"automatic duplex without staples",
       {{"KLVQDuplexPrinting", Number(2)}},
       true,
       {{"KLVQDuplex", "3"}}},
      {"no duplex entry", {}, true, {{"KLVQDuplex", "1"}, {"KLVQDuplexPrinting", nullptr}}},
      {"staple margin in millimetres",
       {{"KLVQStapleMargin", Number(5.0)}},
       true,
       {{"KLVQStapleMargin", "500"}}},
      {"staple margin in inches",
       {{"KLVQStapleMargin", Number(0.25)}},
       false,
       {{"KLVQStapleMargin", "635"}}},
      // Hundredths of a millimetre rounded to the nearest: 0.7 in is
      // 0.7 * 2540 = 1778 and 0.9 in 2286, also when the panel stored a
      // float (0.7f is 0.69999999, whose product truncated would be 1777).
      {"staple margin of 0.7 in",
       {{"KLVQStapleMargin", Number(0.7)}},
       false,
       {{"KLVQStapleMargin", "1778"}}},
      {"staple margin of 0.9 in as a float",
       {{"KLVQStapleMargin", Number(0.9f)}},
       false,
       {{"KLVQStapleMargin", "2286"}}},
      {"print mode under both keys",
       {{"KLVQPrintMode", Number(3)}},
       true,
       {{"KLVQPrintMode", "3"}, {"KLVQPrintMode2", "3"}}},
      {"no print mode: no quality",
       {{"KLVQPrintQuality", Number(10)}},
       true,
       {{"KLVQPrintQuality", nullptr}, {"KLVQPrintMode", nullptr}}},
      {"custom roll width as 32 bits",
       {{"KLVQCustomRollWidth", Number(91440)}},
       true,
       {{"KLVQCustomRollWidth", "91440"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshJobAndStore();
    for (const auto& [key, value] : c.store) store_->setValue(value, key);
    categoryA(c.metric)->updateFromCurrentSettings();
    for (const auto& [key, written] : c.job) {
      EXPECT_EQ(job(key), written ? platform::Value(written) : platform::Value()) << key;
    }
  }
  // The capability model gets the settings just written.
  freshJobAndStore();
  store_->setValue(Number(5), "KLVQClearInkMode");
  store_->setValue(Number(3), "KLVQClearCoatArea");
  store_->setValue(Number(1), "KLVQClearCustomMode");
  categoryA()->updateFromCurrentSettings();
  EXPECT_EQ(model_->printSettings()->clearInkMode(), Number(4));
  EXPECT_EQ(model_->printSettings()->clearCoatArea(), Number(3));
}

TEST_F(TicketCategories, ReadOnlyCategoryWritesNothing) {
  openModel({});
  store_->setValue(Number(50), "KLVQMediaType");
  auto quality = categoryA();
  quality->setReadOnly(true);
  quality->updateFromCurrentSettings();
  EXPECT_TRUE(job("KLVQMediaType").isNull());
}

TEST_F(TicketCategories, RestoreReadsTheJobIntoTheStore) {
  openModel({});
  setJob("KLVQStapleMargin", platform::Value("635"));
  setJob("KLVQMediaType", platform::Value("50"));
  std::string longName;
  for (int i = 0; i < 200; ++i) longName += "\xC3\xA9";  // 200 two-byte characters
  platform::PMPrintSettingsSetJobName(*host_->printSettings(), longName);
  categoryA(/*metric=*/false)->restoreValues();
  EXPECT_FLOAT_EQ(static_cast<float>(store_->valueForKey("KLVQStapleMargin").doubleValue()), 0.25f);
  EXPECT_EQ(store_->valueForKey("KLVQCustomRollWidth"), Number(61000)) << "no width in the job";
  EXPECT_EQ(store_->stringValueForKey("KLVQDocumentTitle").stringValue().size(), 254u)
      << "the job name cut to 255 bytes at a whole character";
  EXPECT_EQ(store_->stringValueForKey("KLVQClearFormID"), platform::Value(""));
  EXPECT_EQ(store_->valueForKey("KLVQMarginType"), Number(0));
  EXPECT_EQ(store_->valueForKey("PageSize"), Number(3)) << "the paper's ID";
  EXPECT_EQ(store_->valueForKey("Duplex"), Number(1));
  EXPECT_EQ(store_->valueForKey("KLVQMediaType"), Number(50));
  EXPECT_EQ(model_->printSettings()->mediaType(), Number(50));
  // The round trip: what update writes, restore reads back.
  freshJobAndStore();
  store_->setValue(Number(0.25), "KLVQStapleMargin");
  categoryA(false)->updateFromCurrentSettings();
  auto restored = std::make_shared<ZEPStoreSettings2>();
  ZEPTicketCategoryA2::initWithCurrentSettings(restored, ticket_, model_, false)->restoreValues();
  EXPECT_FLOAT_EQ(static_cast<float>(restored->valueForKey("KLVQStapleMargin").doubleValue()),
                  0.25f);
}

TEST_F(TicketCategories, RepeatedCopiesSeeEveryChangeOfTheJobAndTheStore) {
  // Copies that would change nothing are taken from the model's memo; each
  // change of the job (a value, a mark alone) or of the store must still
  // come through, whichever panel's category copies.
  openModel({});
  auto first = categoryA();
  auto second = categoryA();
  setJob("KLVQMediaType", platform::Value("50"));
  setJob("KLVQPrintQuality", platform::Value("10"));  // the PPD marks 5
  for (int i = 0; i < 2; ++i) first->restoreValues();
  second->restoreValues();
  EXPECT_EQ(store_->valueForKey("KLVQMediaType"), Number(50));
  EXPECT_EQ(store_->valueForKey("KLVQPrintQuality"), Number(10));

  // A custom key is read from the job's values every time.
  setJob("KLVQRotatePage90DegExecution", platform::Value("2"));
  second->restoreValues();
  EXPECT_EQ(store_->valueForKey("KLVQRotatePage90DegExecution"), Number(2)) << "a value changed";

  // Later reads answer the mark: 10 while the job's value is 15, then 15
  // once the host marks it, though that leaves the value as it was.
  setJob("KLVQPrintQuality", platform::Value("15"));
  for (int i = 0; i < 2; ++i) first->restoreValues();
  EXPECT_EQ(store_->valueForKey("KLVQPrintQuality"), Number(10));
  ASSERT_TRUE(host_->willChangePPDOptionKeyValue("KLVQPrintQuality", "15"));
  second->restoreValues();
  EXPECT_EQ(store_->valueForKey("KLVQPrintQuality"), Number(15)) << "a mark changed";

  // Updates: the store's change reaches the job; the model's settings after
  // a remembered update are those a full update leaves.
  for (int i = 0; i < 2; ++i) first->updateFromCurrentSettings();
  store_->setValue(Number(std::int16_t{1}), "KLVQRotatePage90DegExecution");
  store_->setValue(Number(70), "KLVQMediaType");
  second->updateFromCurrentSettings();
  EXPECT_EQ(job("KLVQRotatePage90DegExecution"), platform::Value("1")) << "the store changed";
  first->updateFromCurrentSettings();
  const ZEPPrintSettings2 remembered = *model_->printSettings();
  model_->ticketCopyMemo().clear();
  first->updateFromCurrentSettings();
  EXPECT_EQ(remembered, *model_->printSettings());
  EXPECT_EQ(model_->printSettings()->mediaType(), Number(70));
}

TEST_F(TicketCategories, ARememberedRestoreLeavesTheStoreAsTheFullRestoreDid) {
  // A remembered copy keeps the store's entries only when the copy changed
  // them. Restoring the job's media 50 into a store that holds 10 changes
  // the store; starting again from the very same store and job must end
  // with 50 again (the remembered outcome), and restores into a store that
  // already holds the job's entries (the first one full, the second
  // remembered) must leave them as they are.
  openModel({});
  auto quality = categoryA();
  setJob("KLVQMediaType", platform::Value("50"));
  store_->setValue(Number(10), "KLVQMediaType");
  const platform::Dictionary before = *store_->currentStoredSettings();
  quality->restoreValues();  // the first restore takes its own way
  store_->setStoredSettings(&before);
  quality->restoreValues();
  ASSERT_EQ(store_->valueForKey("KLVQMediaType"), Number(50)) << "the full restore";
  const platform::Dictionary restored = *store_->currentStoredSettings();
  struct Case {
    const char* what;
    bool fromTheStoreBefore;  // else from the store the last restore left
  };
  for (const Case& c :
       {Case{"from the store the full restore started from", true},
        Case{"from the store it left", false}, Case{"from the store it left, again", false}}) {
    if (c.fromTheStoreBefore) store_->setStoredSettings(&before);
    quality->restoreValues();
    EXPECT_EQ(store_->valueForKey("KLVQMediaType"), Number(50)) << c.what;
    EXPECT_TRUE(ZEPValidationMemo::sameEntries(*store_->currentStoredSettings(), restored))
        << c.what;
  }
}

TEST_F(TicketCategories, AFirstReadAnswerFollowsItsOwnKeyAcrossChangesOfOthers) {
  // The answer for a key is the job's value under it, else the PPD's
  // default (the sample PPD's print quality defaults to 5). Each step
  // changes the job; the answer must follow the key's own value whatever
  // else changed with it.
  openModel({});
  struct Step {
    const char* what;
    const char* quality;  // the job's KLVQPrintQuality; null: removed
    const char* media;    // another key written in the same step
    std::int64_t answer;
  };
  const Step steps[] = {
      {"the job's value", "10", "50", 10},
      {"another key changed", "10", "70", 10},
      {"the key changed", "15", "70", 15},
      {"the key changed with another", "10", "50", 10},
      {"the key removed", nullptr, "50", 5},
      {"another key changed, the key still missing", nullptr, "70", 5},
      {"the key back", "15", "70", 15},
  };
  for (const Step& step : steps) {
    setJob("KLVQMediaType", platform::Value(step.media));
    setJob("KLVQPrintQuality", step.quality ? platform::Value(step.quality) : platform::Value());
    EXPECT_EQ(ticket_->vqCustomSettingForPPDOptionKey("KLVQPrintQuality"), Number(step.answer))
        << step.what;
  }
}

TEST_F(TicketCategories, JobChangeNumberMovesWithTheSettingsAndThePageFormat) {
  openModel({});
  const auto start = ticket_->jobChangeNumber();
  EXPECT_NE(start, 0u);
  EXPECT_EQ(ticket_->jobChangeNumber(), start) << "nothing changed";
  setJob("KLVQMediaType", platform::Value("50"));
  const auto written = ticket_->jobChangeNumber();
  EXPECT_NE(written, start);
  host_->pageFormat()->orientation = platform::kPMLandscape;
  EXPECT_NE(ticket_->jobChangeNumber(), written) << "the page format changed";
  const auto turned = ticket_->jobChangeNumber();
  host_->setPrintSettings(std::make_shared<platform::PrintSettings>(*host_->printSettings()));
  EXPECT_NE(ticket_->jobChangeNumber(), turned) << "other settings, though equal";
}

TEST_F(TicketCategories, ColourKeysFollowTheModelsAdjustModes) {
  openModel({});
  // Without the modes' defaults: black adjustment 10 lets no monochrome key
  // through, and the balance of black is written.
  auto colour = ZEPTicketCategoryB2::initWithCurrentSettings(store_, ticket_, model_);
  EXPECT_EQ(colour->blackAdjustment(), 10);
  store_->setValue(Number(4), "KLVQMonochromeTone");
  store_->setValue(Number(2), "KLVQBalanceK");
  store_->setValue(Number(1), "KLVQContrast");
  colour->updateFromCurrentSettings();
  EXPECT_TRUE(job("KLVQMonochromeTone").isNull());
  EXPECT_EQ(job("KLVQBalanceK"), platform::Value("2"));
  EXPECT_TRUE(job("KLVQContrast").isNull());

  openWithOptions();  // adjust mode 1, black adjustment 1, monochrome type option (16)
  for (int monochromeType : {4, 3}) {
    SCOPED_TRACE(monochromeType);
    freshJobAndStore();
    store_->setValue(Number(monochromeType), "KLVQMonochromeType");
    store_->setValue(Number(7), "KLVQMonochromeXAxis");
    store_->setValue(Number(1), "KLVQContrast");
    store_->setValue(Number(2), "KLVQBalanceK");
    store_->setValue(Number(50), "KLVQMediaType");
    // The colour panel's stack: colour over a read-only quality/media ticket.
    auto quality = categoryA();
    quality->setReadOnly(true);
    auto stacked = ZEPTicketCategoryB2::initWithCurrentSettings(store_, quality, model_);
    EXPECT_EQ(stacked->monochromeAdjustment(), 16);
    stacked->updateFromCurrentSettings();
    EXPECT_EQ(job("KLVQMonochromeXAxis"), platform::Value("7"));
    EXPECT_EQ(job("KLVQMonochromeXAxisForUserSettings"),
              monochromeType == 4 ? platform::Value("7") : platform::Value());
    EXPECT_EQ(job("KLVQContrast"), platform::Value("1"));
    EXPECT_TRUE(job("KLVQBalanceK").isNull());
    EXPECT_TRUE(job("KLVQMediaType").isNull()) << "the quality/media keys stay untouched";
  }
}

TEST_F(TicketCategories, FirstColourRestoreTurnsVividProcessIntoIntentThree) {
  openWithOptions();
  setJob("KLVQIntent2", platform::Value("1"));
  setJob("KLVQPZVividPosiProcess", platform::Value("2048"));
  auto colour = ZEPTicketCategoryB2::initWithCurrentSettings(store_, ticket_, model_);
  colour->restoreValues(false);
  EXPECT_EQ(store_->valueForKey("KLVQIntent2"), Number(3));
  colour->restoreValues(false);
  EXPECT_EQ(store_->valueForKey("KLVQIntent2"), Number(1));
}

}  // namespace
