// The older interface's job ticket over the caller's print settings: every
// print option in 16-bit text, the duplex option, the paper choice without
// a session, and no ticket without its objects.
#include "v1/ticket/io_ticket.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/printing/pm_objects.h"
#include "platform/printing/print_settings_values.h"

namespace {

using printmodel::Number;

class V1Ticket : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(PMCreatePrintSettings(&settings_), kPMNoError);
    const optionhub::ZEPPrintingObjects objects{nullptr, nullptr, settings_};
    ticket_ = OptionhubCupsIOTicket::initWithZEPPrintingObjects(&objects);
    ASSERT_NE(ticket_, nullptr);
  }
  void TearDown() override {
    ticket_.reset();
    PMRelease(settings_);
  }

  std::optional<std::string> text(const char* key) {
    platform::Value value;
    if (platform::PMPrintSettingsGetValue(*settings_->settings, key, &value) != kPMNoError) {
      return std::nullopt;
    }
    return value.stringValue();
  }
  void store(const char* key, const char* text) {
    platform::PMPrintSettingsSetValue(*settings_->settings, key, platform::Value(text));
  }

  PMPrintSettings settings_ = nullptr;
  std::shared_ptr<OptionhubCupsIOTicket> ticket_;
};

TEST_F(V1Ticket, EveryOptionIsWrittenAsItsSixteenBitValue) {
  struct Case {
    const char* key;
    Number written;
    const char* text;  // what the print settings hold
    std::int64_t read;
  };
  const Case cases[] = {
      {"KLVQDitherPattern", Number(2560), "2560", 2560},
      {"KLVQBalanceC", Number(-7), "-7", -7},
      // The media type too: 4294967295 is -1 in 16 bits (no 32-bit media IDs).
      {"KLVQMediaType", Number(4294967295u), "-1", -1},
      {"KLVQBalanceM", Number(70000), "4464", 4464},  // 70000 - 65536
      {"KLVQBanner", Number(), "0", 0},               // a missing number writes 0
      // No "True"/"False" forms: a spot colour is a number like any key.
      {"KLVQFluorescentSpotColorFF00FF", Number(2), "2", 2},
  };
  for (const auto& c : cases) {
    ticket_->writeVQPrintSettings(c.written, c.key);
    EXPECT_EQ(text(c.key), c.text) << c.key;
    EXPECT_EQ(ticket_->readVQPrintSettingsForKey(c.key).intValue(), c.read) << c.key;
  }
}

// As the printing system reads a number from text: the leading digits
// count, and a text without any reads as 0. Only a missing key is none.
TEST_F(V1Ticket, TextsAreReadByTheirLeadingNumber) {
  struct Case {
    const char* text;
    std::int64_t read;
  };
  const Case cases[] = {{"12abc", 12}, {"-3", -3}, {"abc", 0}, {"", 0}, {"True", 0}};
  for (const auto& c : cases) {
    store("KLVQCartridge", c.text);
    const Number read = ticket_->readVQPrintSettingsForKey("KLVQCartridge");
    ASSERT_FALSE(read.isNull()) << c.text;
    EXPECT_EQ(read.intValue(), c.read) << c.text;
  }
  EXPECT_TRUE(ticket_->readVQPrintSettingsForKey("KLVQGamma2").isNull()) << "unset";
}

TEST_F(V1Ticket, DuplexOptionFollowsOnlyWhenPresent) {
  // Without a "Duplex" value only the system's mode changes.
  ticket_->writeNonVQ_PMSetDuplex(Number(3));
  EXPECT_EQ(ticket_->readNonVQ_PMGetDuplex().intValue(), 3);
  EXPECT_EQ(text("Duplex"), std::nullopt);
  store("Duplex", "None");
  const std::pair<int, const char*> modes[] = {
      {2, "DuplexNoTumble"}, {3, "DuplexTumble"}, {1, "None"}};
  for (const auto& [mode, choice] : modes) {
    ticket_->writeNonVQ_PMSetDuplex(Number(mode));
    EXPECT_EQ(ticket_->readNonVQ_PMGetDuplex().intValue(), mode);
    EXPECT_EQ(text("Duplex"), choice);
  }
  // No mode, or one the system refuses: nothing changes.
  ticket_->writeNonVQ_PMSetDuplex(Number());
  ticket_->writeNonVQ_PMSetDuplex(Number(4));
  EXPECT_EQ(ticket_->readNonVQ_PMGetDuplex().intValue(), 1);
  EXPECT_EQ(text("Duplex"), "None");
}

TEST_F(V1Ticket, PaperChoiceWithoutAPrinterIsNotAvailable) {
  optionhub::StatusToken status;
  ticket_->updatePageFormat(Number(3), false, &status);
  EXPECT_EQ(status, optionhub::token(optionhub::kRetNotAvailable));
}

TEST(V1TicketMaking, NoTicketWithoutItsObjects) {
  EXPECT_EQ(OptionhubCupsIOTicket::initWithZEPPrintingObjects(nullptr), nullptr);
}

}  // namespace
