// The layout document: its first sheet, the stored configuration (and what
// it refuses to load), the page-setup hook's limits, the preferences'
// actions and receiving a job.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "document_test_support.h"
#include "pagearranger/preferences/ZEPFLUnitUtility.h"
#include "platform/core/system.h"
#include "platform/graphics/background_drawing.h"

namespace {

using namespace pagearranger;
using namespace pagearranger::test;

class SystemVersion {
 public:
  explicit SystemVersion(platform::OSVersion version) { platform::setOSVersion(version); }
  ~SystemVersion() { platform::resetOSVersion(); }
};

// A print info of a custom sheet of this size, margins 10.
std::shared_ptr<platform::PrintInfo> sheet(double width, double height,
                                           platform::PMOrientation orientation = platform::kPMPortrait) {
  auto info = std::make_shared<platform::PrintInfo>();
  platform::PMPaper paper;
  paper.paperID = paper.name = "custom";
  paper.width = width;
  paper.height = height;
  paper.margins = {10, 10, 10, 10};
  info->pageFormat().paper = paper;
  info->pageFormat().orientation = orientation;
  info->updateFromPMPageFormat();
  return info;
}

TEST_F(LayoutDocumentTest, FirstStartGivesTheArchDSheet) {
  auto& document = openDocument();
  EXPECT_EQ(document.printInfo().paperName(), "arch-d");
  EXPECT_EQ(document.printInfo().paperSize(), (Size{1728, 2592}));
  EXPECT_EQ(document.printInfo().topMargin(), 8.5);
  EXPECT_EQ(document.printInfo().leftMargin(), 8.5);
  EXPECT_EQ(document.printInfo().horizontalPagination(), platform::PrintInfo::Pagination::Fit);
  EXPECT_FALSE(document.printInfo().isHorizontallyCentered());
  EXPECT_EQ(document.pageData().pageSize(), (Size{1728, 2592}));
  EXPECT_EQ(document.pageData().marginTop(), 8.5f);
  EXPECT_EQ(document.pageData().marginRight(), 8.5f);
  EXPECT_EQ(document.pageData().layoutOrientation(), 0);
  EXPECT_TRUE(document.gridManager().visible());
  EXPECT_EQ(document.gridManager().gridInterval(), ZEPFLGridManager::kDefaultGridInterval);
  EXPECT_EQ(document.displayName(), "Free Layout");
  EXPECT_EQ(document.undoManager().levelsOfUndo(), 5);
  EXPECT_FALSE(document.isDocumentEdited());
  EXPECT_EQ(document.frameType(), 0);
  EXPECT_EQ(controller_->rulerUnits, 0);
}

// With nothing stored, the rulers measure as the locale does, by the same
// rule as the preview's: millimetres (0) where the measurement locale's
// country measures in metric units, inches (1) elsewhere and where it names
// no country (C.UTF-8 counts as en_US).
TEST_F(LayoutDocumentTest, ANewDocumentsUnitsFollowTheLocale) {
  const struct {
    const char* measurement;
    std::int32_t unitMode;
  } cases[] = {{"de_DE.UTF-8", 0}, {"fr_CA.UTF-8", 0}, {"en_US.UTF-8", 1}, {"C.UTF-8", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.measurement);
    suitetest::ScopedEnvironment measurement("LC_MEASUREMENT", c.measurement);
    suitetest::ScopedEnvironment language("LANG", "C.UTF-8");
    EXPECT_EQ(ZEPFLLayoutDocument::isMetric(), c.unitMode);
    auto& document = openDocument();
    EXPECT_EQ(document.unitMode(), c.unitMode);
    EXPECT_EQ(controller_->rulerUnits, c.unitMode);
  }
}

TEST_F(LayoutDocumentTest, StoredConfigurationLoadsWhatTheWindowWrites) {
  defaults().set(kLayoutConfigurationKey,
                 platform::Dictionary{{"UnitMode", 1},
                                      {"GridInterval", 28.3465f},
                                      {"GridCount", 10L},
                                      {"GridColor", 4},
                                      {"FrameVisible", "YES"},
                                      {"FrameType", 2L},
                                      {"ArrangementInterval", 14.17f},
                                      {"Order", 1L}});
  defaults().set(kLayoutGridVisibleKey, "NO");
  auto& document = openDocument();
  EXPECT_EQ(document.unitMode(), 1);
  EXPECT_EQ(controller_->rulerUnits, 1);
  EXPECT_EQ(document.gridManager().gridInterval(), 28.3465f);
  EXPECT_EQ(document.gridManager().gridCount(), 10);
  EXPECT_EQ(document.gridManager().gridColor(), 4);
  EXPECT_EQ(document.frameType(), 2);
  EXPECT_EQ(document.pageData().arrangementInterval(), 14.17f);
  EXPECT_EQ(document.pageData().layoutDirection(), 1);
  EXPECT_FALSE(document.gridManager().visible());
}

// A damaged store once left the grid no multiple to find (interval 0) or
// millions of lines to draw; such values keep the grid's own defaults.
TEST_F(LayoutDocumentTest, StoredValuesNoWindowCanWriteKeepTheDefaults) {
  defaults().set(kLayoutConfigurationKey,
                 platform::Dictionary{{"GridInterval", 0.0f},
                                      {"GridCount", 100000000L},
                                      {"ArrangementInterval", std::numeric_limits<float>::infinity()},
                                      {"FrameVisible", "yes"},
                                      {"FrameType", 1L},
                                      {"Order", "columns"}});
  auto& document = openDocument();
  // (Asserted: with an interval of 0 the spacing below would never be found.)
  ASSERT_EQ(document.gridManager().gridInterval(), ZEPFLGridManager::kDefaultGridInterval);
  ASSERT_EQ(document.gridManager().gridCount(), ZEPFLGridManager::kDefaultGridCount);
  EXPECT_EQ(document.pageData().arrangementInterval(), 0);
  EXPECT_EQ(document.pageData().layoutDirection(), 0);
  // "yes" in lower case is not YES: frames off, whatever the style.
  EXPECT_FALSE(document.frameVisible());
  EXPECT_EQ(document.frameType(), -1);
  // The grid's spacing is found at once.
  document.gridManager().updateGridSettings();
  EXPECT_NEAR(document.gridManager().scaledGridInterval(), 141.73228f, 1e-4);
}

TEST_F(LayoutDocumentTest, StoredPageFormatThatIsNoneGivesTheDefaultSheet) {
  defaults().set(kPageFormatKey, platform::Value(platform::Data{'n', 'o', 'p', 'e'}));
  auto& document = openDocument();
  EXPECT_EQ(document.printInfo().paperName(), "arch-d");
  EXPECT_EQ(document.printInfo().paperSize(), (Size{1728, 2592}));
}

TEST_F(LayoutDocumentTest, SheetsNarrowerThanHundredMillimetresAreRefused) {
  struct Case {
    platform::OSVersion system;
    double width;
    bool accepted;
  };
  const Case cases[] = {
      {{10, 8, 0}, 283.45, false},
      {{10, 15, 0}, 283.46, true},
      // Before 10.8 the limits were rounded: 283.45 passed, 282.9 did not.
      {{10, 7, 5}, 283.45, true},
      {{10, 7, 5}, 282.9, false},
      // Wider than the widest print (4320 when no printer answers).
      {{10, 15, 0}, 4320.5, false},
  };
  for (const auto& c : cases) {
    SystemVersion system(c.system);
    auto& document = openDocument();
    if (!c.accepted) {
      presenter_->expectAlert().message(localizedText("MB_100")).answer(1000);
    }
    const std::size_t shownBefore = presenter_->history().size();
    EXPECT_EQ(document.shouldChangePrintInfo(sheet(c.width, 600)), c.accepted)
        << c.width << " on " << c.system.toString();
    EXPECT_EQ(presenter_->pending(), 0u);
    if (!c.accepted && presenter_->history().size() > shownBefore) {
      EXPECT_EQ(presenter_->history().back().informative, localizedText("AL_MSG_UNSUPPORTEDPAPERSIZE"));
    }
    const double layoutWidth = c.accepted ? static_cast<float>(c.width) : 1728;
    EXPECT_EQ(document.pageData().pageSize().width, layoutWidth) << c.width;
    EXPECT_EQ(defaults().object(kPageFormatKey).isData(), c.accepted);
    defaults().remove(kPageFormatKey);
  }
}

TEST_F(LayoutDocumentTest, AnAcceptedSheetBecomesTheLayoutAndIsStored) {
  auto& document = openDocument();
  auto info = sheet(1000, 2000, platform::kPMLandscape);
  info->setScalingFactor(0.5);
  ASSERT_TRUE(document.shouldChangePrintInfo(info));
  EXPECT_EQ(&document.printInfo(), info.get());
  EXPECT_EQ(info->scalingFactor(), 1);
  EXPECT_EQ(document.pageData().layoutOrientation(), 1);
  // The layout keeps the sheet upright and turns it: 2000 wide, 1000 high.
  EXPECT_EQ(document.pageData().pageSize(), (Size{1000, 2000}));
  EXPECT_EQ(document.pageData().displaySize(), (Size{2000, 1000}));
  // Margins turn with the sheet: the upright left edge becomes the top,
  // the bottom the left, the right the bottom and the top the right.
  auto uneven = sheet(1000, 2000, platform::kPMLandscape);
  uneven->pageFormat().paper->margins = {10, 20, 30, 40};  // top, left, bottom, right
  ASSERT_TRUE(document.shouldChangePrintInfo(uneven));
  EXPECT_EQ(document.pageData().marginTop(), 20);
  EXPECT_EQ(document.pageData().marginLeft(), 30);
  EXPECT_EQ(document.pageData().marginBottom(), 40);
  EXPECT_EQ(document.pageData().marginRight(), 10);
  ASSERT_TRUE(document.shouldChangePrintInfo(info));
  EXPECT_EQ(document.pageData().marginLeft(), 10);
  EXPECT_EQ(document.pageData().zoomBaseSizeMode(), 0);

  // The next start restores it from the stored page format: without a
  // printer to validate it with, the default sheet comes back instead.
  document_.reset();
  auto& next = openDocument();
  EXPECT_EQ(next.printInfo().paperName(), "arch-d");
}

TEST_F(LayoutDocumentTest, ChangedControlsUpdateTheirOwnerAndAlwaysSave) {
  auto& document = openDocument();
  // Lengths the window's millimetre fields show exactly: 20 mm and 2 mm.
  const float gridLine = ZEPFLUnitUtility::millimeterToPoint(20);
  const float interval = ZEPFLUnitUtility::millimeterToPoint(2);
  document.preferences().setGridCount(7);
  document.preferences().setGridLine(gridLine);
  document.preferences().setAutoLayoutInterval(interval);
  document.preferences().setUnitMode(1);
  struct Case {
    long control;
    std::int64_t gridCount;
    float gridInterval;
    float arrangementInterval;
  };
  const Case cases[] = {
      {20002, 4, ZEPFLGridManager::kDefaultGridInterval, 0},
      {20000, 7, ZEPFLGridManager::kDefaultGridInterval, 0},
      {10001, 7, gridLine, 0},
      {30000, 7, gridLine, interval},
  };
  for (const auto& c : cases) {
    defaults().remove(kLayoutConfigurationKey);
    platform::NotificationCenter::defaultCenter().post(kChangedControlNotification, nullptr,
                                                       {{"cntlID", c.control}});
    EXPECT_EQ(document.gridManager().gridCount(), c.gridCount) << c.control;
    EXPECT_EQ(document.gridManager().gridInterval(), c.gridInterval) << c.control;
    EXPECT_EQ(document.pageData().arrangementInterval(), c.arrangementInterval) << c.control;
    EXPECT_EQ(document.unitMode(), 1);
    const auto saved = readLayoutConfiguration(defaults().object(kLayoutConfigurationKey));
    EXPECT_EQ(saved.gridCount, c.gridCount) << c.control;
    EXPECT_EQ(saved.unitMode, std::optional<std::int32_t>(1));
  }
}

TEST_F(LayoutDocumentTest, FramesOffAnswerMinusOneWhateverTheStyle) {
  auto& document = openDocument();
  document.preferences().setObjectFrame(2);
  document.selectObjectFrame();
  EXPECT_EQ(document.frameType(), 2);
  document.preferences().setDoPrintState(false);
  document.clickDoPrint();
  EXPECT_EQ(document.frameType(), -1);
  EXPECT_EQ(readLayoutConfiguration(defaults().object(kLayoutConfigurationKey)).frameVisible,
            std::optional<bool>(false));
}

// With a screen the job's file is read and opened off the main thread: the
// call returns at once, and the pages are placed (and `placed` told) on the
// main loop once the file is open.
TEST_F(LayoutDocumentTest, WithBackgroundDrawingAJobIsOpenedOffTheMainThreadAndPlacedAfter) {
  using platform::BackgroundDrawing;
  auto& document = openDocument();
  std::vector<BackgroundDrawing::Work> held;
  BackgroundDrawing::setEnabled(true);
  BackgroundDrawing::setRunner([&](BackgroundDrawing::Work work) { held.push_back(std::move(work)); });
  const auto file = job({{100, 50}, {200, 80}});
  int placedCalls = 0;
  document.addPDF(file, [&] { ++placedCalls; });
  ASSERT_EQ(held.size(), 1u) << "opened in the background";
  EXPECT_EQ(placedCalls, 0);
  const PageList* none = document.pageData().getPageArrayAtIndex(0);
  EXPECT_TRUE(none == nullptr || none->empty());

  std::thread worker([work = std::move(held)] {
    for (const auto& each : work) each();
  });
  worker.join();
  EXPECT_TRUE(BackgroundDrawing::waitUntilDelivered(std::chrono::minutes(1)));
  EXPECT_EQ(placedCalls, 1);
  const PageList* placed = document.pageData().getPageArrayAtIndex(0);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(file));
  BackgroundDrawing::setEnabled(false);
  BackgroundDrawing::setRunner({});
}

TEST_F(LayoutDocumentTest, AJobIsAddedArrangedAndDeletedWithAnEmptyHistory) {
  auto& document = openDocument();
  const auto first = job({{100, 50}, {200, 80}});
  document.addPDF(first);
  EXPECT_FALSE(std::filesystem::exists(first));
  const PageList& placed = *document.pageData().getPageArrayAtIndex(0);
  ASSERT_EQ(placed.size(), 2u);
  // From the printable area's top left (8.5 from the left and the top of 2592).
  EXPECT_EQ(placed[0]->drawOrigin(), (Point{8.5, 2592 - 8.5 - 50}));
  EXPECT_EQ(placed[1]->drawOrigin(), (Point{108.5, 2592 - 8.5 - 80}));
  EXPECT_FALSE(document.undoManager().canUndo());
  EXPECT_EQ(controller_->zoomInitializations, 1);

  const auto second = job({{100, 50}}, "second.pdf");
  act([&] { document.addPDF(second); });
  EXPECT_EQ(controller_->zoomInitializations, 1);
  EXPECT_EQ(document.pageData().getPageArrayAtIndex(0)->size(), 3u);
  const int reloads = controller_->reloads;
  document.undoObject();
  EXPECT_EQ(document.pageData().getPageArrayAtIndex(0)->size(), 2u);
  EXPECT_GT(controller_->reloads, reloads);

  // A damaged file adds nothing, is said in an alert naming the job and is
  // still deleted.
  const auto broken = job({{100, 50}}, "broken.pdf");
  std::filesystem::resize_file(broken, 20);
  presenter_->expectAlert().answer(1000);
  document.addPDF(broken);
  EXPECT_EQ(presenter_->pending(), 0u);
  ASSERT_FALSE(presenter_->history().empty());
  EXPECT_EQ(presenter_->history().back().informative.rfind("The job \"broken.pdf\" gave no pages", 0), 0u)
      << presenter_->history().back().informative;
  EXPECT_FALSE(std::filesystem::exists(broken));
  EXPECT_EQ(document.pageData().getPageArrayAtIndex(0)->size(), 2u);
}

}  // namespace
