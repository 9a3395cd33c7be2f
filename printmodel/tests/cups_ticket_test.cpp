// The CUPS ticket's settings side over a dialog host on a bare PPD.
#include "printmodel/cups_ticket.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/printing/print_settings_values.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/temp_root.h"

namespace {

using printmodel::Number;

// Each test gets a fresh host and a ticket made over it. Tests usually write through the ticket,
// then look at the host's PPD marks and print settings, and at what the ticket reads back. The
// ticket shares the host with the fixture, so a test can also change the job behind the ticket's
// back and see whether the ticket notices.
class CupsTicket : public ::testing::Test {
 protected:
  // A failed ASSERT here is a fatal failure in SetUp, so GoogleTest skips the test body and no
  // test runs with a null host or ticket.
  void SetUp() override {
    auto opened = platform::PrintDialogHost::openPPDFile(PRINTMODEL_OPTIONS_PPD);
    ASSERT_TRUE(opened.ok()) << opened.message();
    host_ = std::shared_ptr<platform::PrintDialogHost>(std::move(opened).value());
    ticket_ = ZEPCupsCommonTicket2::initWithCallback(host_);
    ASSERT_NE(ticket_, nullptr);
  }
  // Reads the settings object directly rather than through the ticket, so a wrong write cannot be
  // hidden by a matching wrong read. It needs the host to have settings: don't call it after
  // setPrintSettings(nullptr).
  platform::Value stored(const char* key) { return host_->printSettings()->values().get(key); }

  std::shared_ptr<platform::PrintDialogHost> host_;
  std::shared_ptr<ZEPCupsCommonTicket2> ticket_;
};

TEST_F(CupsTicket, BooleanOptionsAreWrittenAsTrueAndFalse) {
  // The number is a choice, not a truth value: 2 is written as True and 1 as False, both as the
  // marked choice and as the text in the settings.
  EXPECT_TRUE(ticket_->setVQSetting(Number(2), "KLVQPINPrinting"));
  EXPECT_STREQ(platform::ppd::findMarkedChoice(host_->ppdFile(), "KLVQPINPrinting")->choice,
               "True");
  EXPECT_EQ(ticket_->vqSettingForKey("KLVQPINPrinting"), Number(2));
  // 0 and 3 lie just outside the accepted pair 1 and 2.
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
         // The ASSERT macros return from the enclosing function, which must therefore return void.
         // Here that is only the lambda, so after a failure the loop still goes on to its own
         // checks.
         ASSERT_TRUE(host.willChangePPDOptionKeyValue("KLVQPINPrinting", "False"));
       }},
      {"the settings' value alone",
       [](platform::PrintDialogHost& host) {
         // Only the text goes to False while the mark stays True, so comparing marks alone would
         // wrongly take the earlier write as still standing.
         ASSERT_EQ(platform::PMPrintSettingsSetValue(*host.printSettings(), "KLVQPINPrinting",
                                                     platform::Value("False")),
                   platform::kPMNoError);
       }},
      {"other settings handed to the host",
       [](platform::PrintDialogHost& host) {
         // The new object has never received the ticket's write, so remembering the last value per
         // key is not enough; the write has to reach this object too.
         host.setPrintSettings(std::make_shared<platform::PrintSettings>());
       }},
  };
  for (const Case& c : cases) {
    // The host is shared by all cases, so this write first brings the option back to True. The
    // next one repeats it with nothing in between and must still report success.
    EXPECT_TRUE(ticket_->setVQSetting(Number(2), "KLVQPINPrinting")) << c.change;
    EXPECT_TRUE(ticket_->setVQSetting(Number(2), "KLVQPINPrinting")) << c.change;
    c.apply(*host_);
    // Same key and value as the last write, but the job has moved on, so this one must restore
    // both the mark and the text.
    EXPECT_TRUE(ticket_->setVQSetting(Number(2), "KLVQPINPrinting")) << c.change;
    EXPECT_STREQ(platform::ppd::findMarkedChoice(host_->ppdFile(), "KLVQPINPrinting")->choice,
                 "True")
        << c.change;
    EXPECT_EQ(stored("KLVQPINPrinting"), platform::Value("True")) << c.change;
  }
}

// A key's last write is not made again while it stands, though other keys
// moved the job's change number since; once the key's text in the settings
// or its marks changed, it is. A variant of the PPD with a numeric input
// slot and a manual feed (marking the manual feed clears the slot's mark,
// marking a slot clears the manual feed's); KLVQOrientation is a key the PPD
// lacks (its text lives in the settings alone).
TEST(CupsTicketWrites, ALastWriteStandsUntilItsOwnTextOrMarksChange) {
  suitetest::TempRoot root;
  suitetest::PPDVariant variant;
  variant.append = suitetest::pickOneOption("InputSlot", {1, 2}, 2) +
                   "*OpenUI *ManualFeed/Manual Feed: Boolean\n*DefaultManualFeed: False\n"
                   "*ManualFeed True: \"\"\n*ManualFeed False: \"\"\n*CloseUI: *ManualFeed\n";
  const auto ppd =
      suitetest::writePPDVariant(root.path(), "slots.ppd", "options-capture.ppd", variant);
  struct Case {
    const char* change;
    std::function<void(platform::PrintDialogHost&)> apply;
  };
  const auto setText = [](const char* key, const char* text) {
    // The pointers are captured by value because the returned lambda outlives this call; the
    // string literals passed in live as long as the program.
    return [key, text](platform::PrintDialogHost& host) {
      ASSERT_EQ(
          platform::PMPrintSettingsSetValue(*host.printSettings(), key, platform::Value(text)),
          platform::kPMNoError);
    };
  };
  // The first three cases leave both written keys alone; the later ones change a text or mark of
  // theirs, or replace the settings object.
  const Case cases[] = {
      {"nothing", [](platform::PrintDialogHost&) {}},
      {"another key's mark",
       [](platform::PrintDialogHost& host) {
         ASSERT_TRUE(host.willChangePPDOptionKeyValue("KLVQPINPrinting", "True"));
       }},
      {"another key's text", setText("KLVQMirror", "2")},
      {"the slot's text", setText("InputSlot", "2")},
      {"the orientation's text", setText("KLVQOrientation", "2")},
      {"the manual feed marked, which clears the slot's mark",
       [](platform::PrintDialogHost& host) {
         ASSERT_TRUE(host.willChangePPDOptionKeyValue("ManualFeed", "True"));
       }},
      {"the slot marked by another writer and back in its text",
       [](platform::PrintDialogHost& host) {
         // The order matters: the slot is marked 2 first, then its text is set to 1. The text then
         // equals the ticket's last write while the mark does not, so only a look at the mark
         // shows that the write is needed.
         ASSERT_TRUE(host.willChangePPDOptionKeyValue("InputSlot", "2"));
         ASSERT_EQ(platform::PMPrintSettingsSetValue(*host.printSettings(), "InputSlot",
                                                     platform::Value("1")),
                   platform::kPMNoError);
       }},
      {"other settings with the same texts handed to the host",
       [](platform::PrintDialogHost& host) {
         // A copy has equal texts but is a different object.
         host.setPrintSettings(std::make_shared<platform::PrintSettings>(*host.printSettings()));
       }},
  };
  for (const Case& c : cases) {
    // A new host and ticket for each case keep marks, texts and remembered writes of one case out
    // of the next.
    auto opened = platform::PrintDialogHost::openPPDFile(ppd);
    ASSERT_TRUE(opened.ok()) << opened.message();
    std::shared_ptr<platform::PrintDialogHost> host(std::move(opened).value());
    auto ticket = ZEPCupsCommonTicket2::initWithCallback(host);
    ASSERT_NE(ticket, nullptr);
    // The two writes cover both routes: InputSlot has a mark and a text, KLVQOrientation only a
    // text.
    const auto write = [&] {
      EXPECT_TRUE(ticket->setVQSetting(Number(1), "InputSlot")) << c.change;
      EXPECT_TRUE(ticket->setVQCustomSetting(Number(1), "KLVQOrientation")) << c.change;
    };
    write();
    c.apply(*host);
    write();
    // Both writes hold again, whatever happened in between: slot 1 marked
    // and stored, orientation 1 stored.
    const ppd_choice_t* slot = platform::ppd::findMarkedChoice(host->ppdFile(), "InputSlot");
    // No slot may be marked, as after the manual feed is marked, so the null pointer is replaced
    // by a readable word before the comparison.
    EXPECT_STREQ(slot != nullptr ? slot->choice : "(none)", "1") << c.change;
    EXPECT_EQ(host->printSettings()->values().get("InputSlot"), platform::Value("1")) << c.change;
    EXPECT_EQ(host->printSettings()->values().get("KLVQOrientation"), platform::Value("1"))
        << c.change;
  }
}

TEST_F(CupsTicket, CustomKeysWriteTheirValueStringsAndReadThemBack) {
  struct Case {
    const char* key;
    Number value;
    const char* written;
    Number readBack;
  };
  // Fractional values are stored with ten decimals, whole ones without. The type read back depends
  // on the key: 21000.5 for KLVQDocumentHeight returns as the 16-bit 21000, losing its fraction,
  // while KLVQDstSheetMgnTop keeps 500.25. 2147483649 is above the signed 32-bit maximum of
  // 2147483647 and so needs the unsigned type.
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
  // A null Number has no value string, so the write is refused.
  EXPECT_FALSE(ticket_->setVQCustomSetting(Number(), "KLVQDocumentWidth"));
  EXPECT_TRUE(ticket_->setVQCustomPMPrintSetting(Number(3), "KLVQStartupPV"));
  EXPECT_EQ(stored("KLVQStartupPV"), platform::Value("3"));
}

TEST_F(CupsTicket, MissingCustomValuesReadAsTheirKeysDefaults) {
  EXPECT_EQ(ticket_->vqCustomSettingForKey("KLVQPrintQuality"), Number(std::int16_t{0}));
  EXPECT_TRUE(ticket_->vqCustomSettingForKey("KLVQPrintQuality").isInteger());
  EXPECT_EQ(ticket_->vqCustomSettingForKey("KLVQMediaType"), Number(long{0}));
  // This key has no zero default: callers must check for null before using the number.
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
  // Without a page format the answer is 65535, the largest 16-bit value, instead of an
  // orientation.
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
  // This factor is stored in short form, without the ten decimals of the custom keys.
  ticket_->setCupsBorderlessScalingFactor(Number(1.02));
  EXPECT_EQ(stored("cupsBorderlessScalingFactor"), platform::Value("1.02"));
  // No settings at all gives 0, whereas settings lacking a duplex entry gave 1. This step comes
  // last because the earlier ones dereference the settings.
  host_->setPrintSettings(nullptr);
  EXPECT_EQ(ticket_->systemDuplex(), Number(std::uint32_t{0}));
}

TEST_F(CupsTicket, StringsAreCutAtWholeCharacters) {
  std::string threeByte;
  for (int i = 0; i < 100; ++i) threeByte += "\xE3\x81\x82";  // 100 three-byte characters
  // 255 bytes hold exactly 85 characters of three bytes. With 256 the spare byte would start a
  // broken character, so the result stays at 255 bytes.
  EXPECT_EQ(ticket_->correctedStringWithByte(threeByte, 255)->size(), 85u * 3);
  EXPECT_EQ(ticket_->correctedStringWithByte(threeByte, 256)->size(), 85u * 3);
  // A limit of 0 means no limit: all 300 bytes come back.
  EXPECT_EQ(ticket_->correctedStringWithByte(threeByte, 0), threeByte);
  EXPECT_EQ(ticket_->correctedStringWithByte(std::nullopt, 10), std::nullopt);
}

}  // namespace
