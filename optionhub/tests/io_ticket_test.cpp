// The job ticket over the caller's print settings and page format: the text
// forms of print options, the system's duplex, and what it reads of the
// page format's paper.
#include "ticket/io_ticket.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/printing/pm_objects.h"
#include "platform/printing/print_settings_values.h"

namespace {

using printmodel::Number;

class Ticket : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(PMCreatePrintSettings(&settings_), kPMNoError);
    pageFormat_ = new OpaquePMPageFormat();
    const optionhub::ZEPPrintingObjects objects{nullptr, pageFormat_, settings_};
    ticket_ = OptionhubCupsIOTicket2::initWithZEPPrintingObjects(&objects);
    ASSERT_NE(ticket_, nullptr);
  }
  void TearDown() override {
    ticket_.reset();
    PMRelease(pageFormat_);
    PMRelease(settings_);
  }

  std::optional<std::string> text(const char* key) {
    platform::Value value;
    if (platform::PMPrintSettingsGetValue(*settings_->settings, key, &value) != kPMNoError) {
      return std::nullopt;
    }
    return value.stringValue();
  }
  void setPaper(const platform::PMPaper& paper) { pageFormat_->pageFormat->paper = paper; }

  PMPrintSettings settings_ = nullptr;
  PMPageFormat pageFormat_ = nullptr;
  std::shared_ptr<OptionhubCupsIOTicket2> ticket_;
};

TEST_F(Ticket, OptionsAreWrittenAndReadAsText) {
  struct Case {
    const char* key;
    Number written;
    std::optional<std::string> text;  // what the print settings hold
    Number read;                      // what the ticket reads back
  };
  const Case cases[] = {
      // The media ID is unsigned 32-bit text.
      {"KLVQMediaType", Number(4294967295u), "4294967295", Number(4294967295u)},
      // Every other key is the signed 16-bit value.
      {"KLVQDitherPattern", Number(2560), "2560", Number(2560)},
      {"KLVQBalanceC", Number(-7), "-7", Number(-7)},
      {"KLVQBalanceM", Number(70000), "4464", Number(4464)},  // 70000 - 65536
      {"KLVQBanner", Number(), "0", Number(0)},               // a missing number writes 0
      // Spot colours: 2 writes "True", 1 "False"; they read back 1 and 0.
      {"KLVQFluorescentSpotColorFF00FF", Number(2), "True", Number(1)},
      {"KLVQFluorescentSpotColorFFAA00", Number(1), "False", Number(0)},
      // Any other number writes nothing.
      {"KLVQFluorescentSpotColorFF5555", Number(0), std::nullopt, Number()},
      // The spot-colour switch is the PPD's Boolean too, but reads back as
      // the choice numbers 2 and 1 that were written.
      {"KLVQFluorescenceSpotColor", Number(0), std::nullopt, Number()},
      {"KLVQFluorescenceSpotColor", Number(2), "True", Number(2)},
      {"KLVQFluorescenceSpotColor", Number(1), "False", Number(1)},
  };
  for (const auto& c : cases) {
    ticket_->writeVQPrintSettings(c.written, c.key);
    EXPECT_EQ(text(c.key), c.text) << c.key;
    const Number read = ticket_->readVQPrintSettingsForKey(c.key);
    EXPECT_EQ(read.isNull(), c.read.isNull()) << c.key;
    if (!c.read.isNull()) {
      EXPECT_EQ(read.intValue(), c.read.intValue()) << c.key;
    }
  }
}

TEST_F(Ticket, TextsThatAreNoValueReadAsNone) {
  struct Case {
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"KLVQMediaType", "4294967296"},  // beyond 32 bits
      {"KLVQMediaType", "-1"},
      {"KLVQBalanceC", "40000"},  // beyond 16 bits
      {"KLVQBalanceC", "12abc"},
      {"KLVQBalanceC", ""},
      {"KLVQFluorescentSpotColorFF00FF", "true"},  // the PPD's choice is "True"
      {"KLVQFluorescenceSpotColor", "2"},           // its choices are "True" and "False"
  };
  for (const auto& c : cases) {
    platform::PMPrintSettingsSetValue(*settings_->settings, c.key, platform::Value(c.text));
    EXPECT_TRUE(ticket_->readVQPrintSettingsForKey(c.key).isNull()) << c.key << " " << c.text;
  }
  EXPECT_TRUE(ticket_->readVQPrintSettingsForKey("KLVQCartridge").isNull()) << "unset";
}

TEST_F(Ticket, SystemDuplexAndTheDuplexOption) {
  EXPECT_EQ(ticket_->readNonVQ_PMGetDuplex().intValue(), 1) << "unset reads as no duplex";
  // Without a "Duplex" value only the system's mode changes.
  ticket_->writeNonVQ_PMSetDuplex(Number(2));
  EXPECT_EQ(ticket_->readNonVQ_PMGetDuplex().intValue(), 2);
  EXPECT_EQ(text("Duplex"), std::nullopt);
  // With one, it follows: 3 short edge, 1 none, 2 long edge.
  platform::PMPrintSettingsSetValue(*settings_->settings, "Duplex", platform::Value("None"));
  const std::pair<int, const char*> modes[] = {
      {3, "DuplexTumble"}, {1, "None"}, {2, "DuplexNoTumble"}};
  for (const auto& [mode, choice] : modes) {
    ticket_->writeNonVQ_PMSetDuplex(Number(mode));
    EXPECT_EQ(ticket_->readNonVQ_PMGetDuplex().intValue(), mode);
    EXPECT_EQ(text("Duplex"), choice);
  }
  // A mode that is none changes nothing.
  ticket_->writeNonVQ_PMSetDuplex(Number(4));
  EXPECT_EQ(ticket_->readNonVQ_PMGetDuplex().intValue(), 2);
  EXPECT_EQ(text("Duplex"), "DuplexNoTumble");
}

TEST_F(Ticket, ScalingFactorAndResolutionOptions) {
  ticket_->writeNonVQ_CupsBorderlessScalingFactor(Number(1.0126237));
  EXPECT_EQ(text("cupsBorderlessScalingFactor"), "1.0126237");
  ticket_->writeNonVQ_CupsBorderlessScalingFactor(Number(1));
  EXPECT_EQ(text("cupsBorderlessScalingFactor"), "1");
  ticket_->writeNonVQ_CupsResolutionH(Number(1440), Number(720));
  EXPECT_EQ(text("Resolution"), "1440x720dpi");
}

TEST_F(Ticket, BorderlessPaperIsOneWhosePageIsThePaperToAHundredthOfAPoint) {
  // Margins of the paper in points: the page rectangle is inset by them.
  // Coordinates are compared after x100 and truncation, so 0.004 point
  // still agrees (0 == trunc(0.4)), 0.01 point no longer does.
  struct Case {
    double margin;
    bool borderless;
  };
  for (const Case c : {Case{0, true}, Case{0.004, true}, Case{0.01, false}, Case{8.5, false}}) {
    setPaper(platform::PMPaper{"A4", "A4", "A4", 595.28, 841.89,
                               PMRect{c.margin, c.margin, c.margin, c.margin}});
    EXPECT_EQ(ticket_->isBorderlessPaperSize(), c.borderless) << c.margin;
  }
  pageFormat_->pageFormat->paper.reset();
  EXPECT_FALSE(ticket_->isBorderlessPaperSize()) << "no paper";
}

TEST_F(Ticket, PaperIDComesFromThePaperTablesByName) {
  // A4's paper-size ID is 3 in the standard table ({3, "iso-a4", "A4", 21000, 29700}); its
  // borderless name is looked up among the borderless names only.
  setPaper(platform::PMPaper{"A4", "A4", "A4", 595.28, 841.89, PMRect{8.5, 8.5, 8.5, 8.5}});
  EXPECT_EQ(ticket_->paperNameID().intValue(), 3);
  setPaper(
      platform::PMPaper{"A4.FullBleed", "A4", "A4.FullBleed", 595.28, 841.89, PMRect{0, 0, 0, 0}});
  EXPECT_EQ(ticket_->paperNameID().intValue(), 3);
  // A bordered paper under a borderless name is not found; nor a custom paper.
  setPaper(platform::PMPaper{"A4.FullBleed", "A4", "A4.FullBleed", 595.28, 841.89,
                             PMRect{8.5, 8.5, 8.5, 8.5}});
  EXPECT_TRUE(ticket_->paperNameID().isNull());
  setPaper(platform::PMPaper{"User 1", "Poster", "", 300, 400, PMRect{5, 5, 5, 5}});
  EXPECT_TRUE(ticket_->paperNameID().isNull());
  EXPECT_TRUE(ticket_->isCustomPaperSize());

  // Only such a paper tells its custom information.
  std::string id, name;
  double width = 0, height = 0;
  ASSERT_TRUE(ticket_->paperInfoForUserCustom(&id, &name, &width, &height));
  EXPECT_EQ(id, "User 1");
  EXPECT_EQ(name, "Poster");
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 400);
  setPaper(platform::PMPaper{"A4", "A4", "A4", 595.28, 841.89, PMRect{8.5, 8.5, 8.5, 8.5}});
  EXPECT_FALSE(ticket_->paperInfoForUserCustom(&id, &name, &width, &height));
}

}  // namespace
