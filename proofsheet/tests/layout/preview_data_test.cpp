// The layout model over small jobs: a roll of the custom width (61000
// hundredths of mm), pages of 595 by 842 points without hardware margins
// unless a case says otherwise, so that each roll section is as long as
// its page.
#include <gtest/gtest.h>

#include "cups_option_test_access.h"
#include "layout_test_support.h"
#include "proofsheet/layout/ZEPPVData.h"

namespace proofsheet {
namespace {

using platform::ui::makeRect;
using suitetest::PdfBuilder;
using test::Access;

constexpr double kTenMm = 72 * 10 / 25.4;
constexpr double kTwentyMm = 72 * 20 / 25.4;

platform::PdfDocument::Bytes bytesOf(const PdfBuilder& builder) {
  return std::make_shared<const std::vector<std::uint8_t>>(builder.build());
}

platform::PdfDocument::Bytes pages(int count, bool ink) {
  PdfBuilder builder;
  for (int i = 0; i < count; ++i) {
    builder.page({0, 0, 595, 842});
    if (ink) builder.greyRect({100, 100, 300, 300}, 0);
  }
  return bytesOf(builder);
}

void rollJob(ZEPPVCupsOption& job) {
  Access::cutStr(job) = "2";
  Access::rollFit(job) = "1";
  Access::rollPaperWidth(job) = "256";
  Access::customRollWidth(job) = "61000";
  Access::noMarginStr(job) = "0";
  Access::documentPaperRectLaidOut(job) = platform::geometry::makeRect(0, 0, 595, 842);
  Access::printingRect(job) = platform::geometry::makeRect(0, 0, 595, 842);
  Access::maxCustomPaperHeight(job) = 100000;
}

std::vector<double> cutLines(const ZEPPVData& model) {
  const auto lines = model.cutlinePositions();
  return {lines.begin(), lines.end()};
}

TEST(PreviewData, WithoutSettingsTheDataSourceAnswersItsDefaults) {
  ZEPPVData model;
  EXPECT_EQ(1, model.paperType());
  EXPECT_EQ(1, model.cutlineType());
  EXPECT_EQ(0, model.marginType());
  EXPECT_EQ(kA4Size, model.paperSizeInBaseView());
  EXPECT_EQ(kA4Size, model.zoomBaseSizeInBaseView());
  EXPECT_EQ(Point{}, model.transPoint());
  EXPECT_EQ(0, model.currentPageDataMode());
  EXPECT_EQ(kUpright, model.currentPageDataAngle());
  // Nothing happens without bytes or options.
  ZEPPVCupsOption job;
  model.AddPDF(nullptr, &job);
  model.AddPDF(pages(1, false), nullptr);
  EXPECT_EQ(0, model.pageCount());
}

TEST(PreviewData, OutputOrderAndCurrentPage) {
  struct Case {
    Text order;
    std::vector<std::int64_t> indexes;
  };
  const Case cases[] = {{"Reverse", {2, 1, 0}}, {"Normal", {0, 1, 2}}, {std::nullopt, {0, 1, 2}}};
  for (const auto& c : cases) {
    ZEPPVCupsOption job;
    rollJob(job);
    Access::outPutOrderStr(job) = c.order;
    ZEPPVData model;
    model.AddPDF(pages(3, false), &job);
    ASSERT_EQ(3, model.pageCount());
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(c.indexes[i], model.pageObjects()[i]->previewImage()->drawPage());
  }
  ZEPPVCupsOption job;
  rollJob(job);
  ZEPPVData model;
  model.AddPDF(pages(3, false), &job);
  const std::pair<std::int64_t, std::int64_t> clamps[] = {{-5, 0}, {2, 2}, {3, 3}, {99, 3}};
  for (const auto& [asked, stored] : clamps) {
    model.setCurrentPage(asked);
    EXPECT_EQ(stored, model.currentPage());
  }
}

TEST(PreviewData, ThePreviewCopyIsTurnedByOrientationThePrintedOneNever) {
  const auto spool = bytesOf(PdfBuilder().page({0, 0, 200, 100}).cornerMarkers(10));
  struct Case {
    std::int64_t orientation;
    bool turned;
    Size previewSize;
  };
  const Case cases[] = {
      {1, false, {200, 100}}, {2, true, {100, 200}}, {3, true, {200, 100}}, {4, true, {100, 200}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    ZEPPVCupsOption job;
    rollJob(job);
    Access::orientation(job) = c.orientation;
    ZEPPVData model;
    model.AddPDF(spool, &job);
    ASSERT_EQ(1, model.pageCount());
    const ZEPPVImageData& image = *model.pageObjects()[0]->previewImage();
    EXPECT_EQ(spool, image.printingRep()->bytes());
    EXPECT_EQ(c.turned, image.pdfRep() != image.printingRep());
    const auto box = *image.pdfRep()->page(0).mediaBox;
    EXPECT_EQ(c.previewSize, (Size{box.width(), box.height()}));
    if (c.orientation == 3) {
      // Half a turn: the top-left corner shows the bottom-right marker.
      auto bitmap = image.pdfRep()->render(
          0, platform::RenderRequest::wholePage(image.pdfRep()->page(0), 72, 72));
      ASSERT_TRUE(bitmap.ok());
      const auto corner = bitmap->rgbAt(4, bitmap->height() - 5);
      EXPECT_EQ(255, corner[0]);
      EXPECT_EQ(255, corner[1]);
      EXPECT_EQ(0, corner[2]);
    }
  }
}

TEST(PreviewData, CutLinesOnTheRoll) {
  struct Case {
    const char* name;
    Text marginType, banner;
    bool trimBlank, ink;
    int pageCount;
    std::vector<double> lines;
  };
  const double page = 842;
  const Case cases[] = {
      // Sections end to end: a line at each end.
      {"with margins", "0", "1", false, true, 2, {page, 2 * page}},
      // Borderless: 20 mm between sections; the line 10 mm past each end
      // but the last, which has its line exactly at its end.
      {"borderless", "1", "1", false, true, 2,
       {static_cast<float>(page + kTenMm),
        static_cast<float>(page + kTwentyMm + page)}},
      {"banner", "0", "2", false, true, 3, {3 * page}},
      // Trimmed banner pages without ink have no length: no line at 0.
      {"empty trimmed banner", "0", "2", true, false, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZEPPVCupsOption job;
    rollJob(job);
    Access::noMarginStr(job) = c.marginType;
    Access::banaPri(job) = c.banner;
    ZEPPVData model;
    model.AddPDF(pages(c.pageCount, c.ink), &job);
    model.updateFromCupsOption(&job);
    if (c.trimBlank) {
      // The window's "no space above and below" switched on.
      model.setNoTBSpaceValue(1);
      model.updatePreviewToDraw(&job);
    }
    const auto lines = cutLines(model);
    ASSERT_EQ(c.lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_NEAR(c.lines[i], lines[i], 1e-3);
  }
}

TEST(PreviewData, TheRollAsTheBaseViewSeesIt) {
  ZEPPVCupsOption job;
  rollJob(job);
  ZEPPVData model;
  model.AddPDF(pages(2, true), &job);
  model.updateFromCupsOption(&job);
  EXPECT_EQ(1, model.numberOfPagesInBaseView());
  const Size size = model.paperSizeInBaseView();
  EXPECT_FLOAT_EQ(static_cast<float>(61000 * 72.0 / 2540), static_cast<float>(size.width));
  EXPECT_EQ(2 * 842, size.height);
  // The last record placed writes the print file.
  EXPECT_EQ(model.pageObjects().back(), model.pageData());
  // Its section follows the first; the page lies in the section's own
  // coordinates.
  EXPECT_EQ(makeRect(0, 842, static_cast<float>(61000 * 72.0 / 2540), 842),
            model.paperObjects().back()->paperRect());
  EXPECT_EQ(makeRect(0, 0, 595, 842), model.pageObjects().back()->drawRect());
}

TEST(PreviewData, SectionsSharingAnEdgeGetOneCutLine) {
  ZEPPVCupsOption job;
  rollJob(job);
  ZEPPVData model;
  model.AddPDF(pages(2, true), &job);
  model.updateFromCupsOption(&job);
  platform::ui::DrawListRecorder recorder;
  recorder.concatCTM(Transform::scale(2, 2));
  model.drawPage(recorder, 1, makeRect(0, 0, 5000, 5000));
  std::vector<platform::ui::StrokePath> lines;
  for (const auto& command : recorder.drawList())
    if (const auto* stroke = std::get_if<platform::ui::StrokePath>(&command.primitive))
      lines.push_back(*stroke);
  // The first section's bottom is where the lines start: its top (shared
  // with the second's bottom) and the second's top.
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(platform::ui::BezierPath::line({0, 842}, {static_cast<float>(61000 * 72.0 / 2540), 842}),
            lines[0].path);
  // At twice the size the lines are half as wide in the view's units.
  EXPECT_DOUBLE_EQ(1.1 / 2, lines[0].width);
  EXPECT_EQ((std::vector<double>{2.5, 1}), lines[0].dash);
  EXPECT_EQ((platform::ui::RGBAColour{50 / 255.0, 115 / 255.0, 233 / 255.0, 1}), lines[0].colour);
}

TEST(PreviewData, OneRecordWithContentIsToldToTheJob) {
  PdfBuilder builder;
  builder.page({0, 0, 595, 842});
  builder.page({0, 0, 595, 842}).greyRect({100, 100, 300, 300}, 0);
  ZEPPVCupsOption job;
  rollJob(job);
  ZEPPVData model;
  model.AddPDF(bytesOf(builder), &job);
  model.updateFromCupsOption(&job);
  EXPECT_TRUE(job.isOnlyDataObject());
  EXPECT_FALSE(job.isLastDataObject());
}

}  // namespace
}  // namespace proofsheet
