// The custom roll paper installed in the job's print settings for a queue
// of a private scheduler: the printer is found by the name users see.
#include <gtest/gtest.h>

#include "pagearranger/printing/ZEPFLPrintJobQueries.h"
#include "print_test_support.h"
#include "suitetest/fixture_files.h"
#include "suitetest/private_cupsd_fixture.h"

namespace pagearranger {
namespace {

class CustomRollPaperTest : public suitetest::PrivateCupsdTest {
 protected:
  suitetest::TempRoot root_;
};

TEST_F(CustomRollPaperTest, InstallsTheCustomPaperWithItsPaperInformationTicket) {
  const auto ppdPath = root_.path() / "roll.ppd";
  suitetest::writeTextFile(ppdPath, printingtest::basePpdText());
  auto added = cupsd_->addQueue("rollq", ppdPath, "file:///dev/null");
  ASSERT_TRUE(added.ok()) << added.message();

  ZEPFLPrintSources sources;
  sources.printSettings = std::make_shared<platform::PrintSettings>();
  sources.printerName = "no such printer";
  // An unknown printer: nothing is installed.
  EXPECT_FALSE(ZEPFLPrintJobQueries(sources).createRollFitcustomPaper(2592, 3880.5, {16, 10, 12, 14}));
  EXPECT_TRUE(sources.printSettings->values().empty());

  sources.printerName = "rollq";
  ASSERT_TRUE(ZEPFLPrintJobQueries(sources).createRollFitcustomPaper(2592, 3880.5, {16, 10, 12, 14}));
  const platform::Dictionary& settings = sources.printSettings->values();
  EXPECT_EQ(settings.get("com.apple.print.PageToPaperMappingMediaName"),
            platform::Value("Custom.2592.00x3880.50"));
  EXPECT_EQ(settings.get("com.apple.print.PageToPaperMappingAllowScalingUp"), platform::Value(true));
  EXPECT_EQ(settings.get("PaperInfoIsSuggested"), platform::Value(false));
  const platform::Value& mappingType = settings.get("com.apple.print.PageToPaperMappingType");
  ASSERT_NE(mappingType.asInteger(), nullptr);
  EXPECT_EQ(mappingType.asInteger()->width, 4);
  EXPECT_EQ(mappingType.int32Value(), 2);

  // The ticket is the custom paper's: its name and its rectangles (paper
  // from minus the margins, page the printable part).
  const platform::Value& ticket = settings.get(platform::kPMPaperInfoTicketKey);
  ASSERT_TRUE(ticket.isDictionary());
  EXPECT_EQ(ticket[platform::kPMPaperNameKey], platform::Value("Custom_2592.00x3880.50"));
  EXPECT_EQ(ticket[platform::kPMUnadjustedPaperRectKey],
            platform::Value(platform::Array{-16.0, -10.0, 3880.5 - 16, 2592.0 - 10}));
  EXPECT_EQ(ticket[platform::kPMUnadjustedPageRectKey],
            platform::Value(platform::Array{0.0, 0.0, 3880.5 - 28, 2592.0 - 24}));

  // What the destination margins read back from it.
  PMRect margins{};
  ASSERT_TRUE(ZEPFLPrintJobQueries(sources).destinationPaperMargins(&margins));
  EXPECT_DOUBLE_EQ(margins.top, 16);
  EXPECT_DOUBLE_EQ(margins.left, 10);
  EXPECT_DOUBLE_EQ(margins.bottom, 12);
  EXPECT_DOUBLE_EQ(margins.right, 14);
}

}  // namespace
}  // namespace pagearranger
