// The items this library builds, through the exported functions against
// queues of the tool's PPDs: the version (1), the media type (4), the
// margin type (21) with the page format following it, the custom paper
// size (119) and its limits (120, 121), and the page format following a
// change of the output type.
#include <gtest/gtest.h>

#include "device_mode_queues.h"
#include "items/built_items.h"
#include "platform/printing/pm_objects.h"
#include "scripted_items.h"

namespace {

using optionhubtest::Job;
using optionhubtest::kCutSheetModel;
using optionhubtest::kRollModel;

// Points from hundredths of a millimetre, as the page format holds them.
constexpr double points(double hundredths) { return hundredths * 72 / 2540; }

std::vector<std::int32_t> enumerate(Job& job, std::uint32_t item) {
  std::int32_t count = 0;
  EXPECT_EQ(job.deviceMode(QDM_FUNC_GETCOUNT, item, &count), QDM_RET_OK);
  std::vector<std::int32_t> values(std::max(count, 1));
  const std::int32_t status = job.deviceMode(QDM_FUNC_ENUMITEMS, item, values.data());
  if (status != QDM_RET_OK) return {};
  values.resize(count);
  return values;
}

PMRect paperMargins(const Job& job) { return job.pageFormat->pageFormat->paper->margins; }

void expectMargins(const PMRect& actual, const PMRect& expected, const char* what) {
  EXPECT_NEAR(actual.top, expected.top, 1e-9) << what;
  EXPECT_NEAR(actual.left, expected.left, 1e-9) << what;
  EXPECT_NEAR(actual.bottom, expected.bottom, 1e-9) << what;
  EXPECT_NEAR(actual.right, expected.right, 1e-9) << what;
}

class Items : public optionhubtest::DeviceModeTest {
 protected:
  void SetUp() override {
    DeviceModeTest::SetUp();
    if (HasFatalFailure()) return;
    addQueueWithPPD("roll", optionhubtest::withBorderlessA4(queuePPD(kRollModel, {})));
    addQueue("cut", kCutSheetModel);
  }
  void TearDown() override { optionhub2::setItemTableMakersForTesting({}); }
};

TEST_F(Items, VersionIsTheSameOnEveryPrinterAndOffersOnlyGet) {
  for (const char* queue : {"roll", "cut"}) {
    runInChild([queue] {
      Job job(queue);
      std::int32_t value = 0;
      EXPECT_EQ(job.get(QDM_ITEM_VERSION, &value), QDM_RET_OK);
      EXPECT_EQ(value, 65544) << queue;
      EXPECT_EQ(job.deviceMode(QDM_FUNC_GETSIZE, QDM_ITEM_VERSION, &value), QDM_RET_OK);
      EXPECT_EQ(value, 4);
      EXPECT_EQ(job.deviceMode(QDM_FUNC_GETCOUNT, QDM_ITEM_VERSION, &value), QDM_RET_OK);
      EXPECT_EQ(value, 1);
      EXPECT_EQ(job.set(QDM_ITEM_VERSION, 1), QDM_RET_NOTSUPPORTED);
      for (std::uint32_t code : {4u, 6u, 7u}) {
        std::vector<char> area(256);
        EXPECT_EQ(job.deviceMode(code, QDM_ITEM_VERSION, area.data()), QDM_RET_NOTSUPPORTED)
            << code;
      }
    });
  }
}

TEST_F(Items, MediaTypeListsTheAllowedMediaAndSetsThroughTheCascade) {
  runInChild([] {
    Job job("roll");
    // The roll model's media, in the capability model's order, with their
    // names from its media data.
    EXPECT_EQ(enumerate(job, QDM_ITEM_MEDIATYPE),
              (std::vector<std::int32_t>{200, 0, 50, 51, 42, 16}));
    PMStringArray names = nullptr;
    ASSERT_EQ(job.deviceMode(QDM_FUNC_ENUMITEMNAMESARRAY, QDM_ITEM_MEDIATYPE, &names), QDM_RET_OK);
    ASSERT_EQ(PMStringArrayGetCount(names), 6u);
    EXPECT_STREQ(PMStringArrayGetStringAtIndex(names, 2), "Sample Glossy Roll");
    PMRelease(names);
    std::int32_t value = 0;
    EXPECT_EQ(job.deviceMode(QDM_FUNC_GETDEFAULT, QDM_ITEM_MEDIATYPE, &value), QDM_RET_OK);
    EXPECT_EQ(value, 200) << "the PPD's default media";
    // The same medium again changes nothing; one outside the list is 4.
    job.set("KLVQPQualitySlider", "9");
    EXPECT_EQ(job.set(QDM_ITEM_MEDIATYPE, 200), QDM_RET_OK);
    EXPECT_EQ(job.setting("KLVQPQualitySlider"), "9") << "no cascade ran";
    EXPECT_EQ(job.set(QDM_ITEM_MEDIATYPE, 7), QDM_RET_NOTAVAILABLE);
    EXPECT_EQ(job.setting("KLVQMediaType"), "200");
    // Another medium: the printer has the custom print mode (choice 5), so
    // the slider follows the quality and the print mode becomes 5.
    EXPECT_EQ(job.set(QDM_ITEM_MEDIATYPE, 50), QDM_RET_OK);
    EXPECT_EQ(job.setting("KLVQMediaType"), "50");
    EXPECT_EQ(job.setting("KLVQPrintMode2"), "5");
    const auto quality = job.setting("KLVQPrintQuality");
    ASSERT_TRUE(quality);
    // Command values 20, 15, 10, 5, 0 are slider positions 1 to 5.
    const std::map<std::string, std::string> slider = {
        {"20", "1"}, {"15", "2"}, {"10", "3"}, {"5", "4"}, {"0", "5"}};
    EXPECT_EQ(job.setting("KLVQPQualitySlider"), slider.at(*quality));
    ASSERT_EQ(job.get(QDM_ITEM_MEDIATYPE, &value), QDM_RET_OK);
    EXPECT_EQ(value, 50);
  });
}

TEST_F(Items, MarginTypeReselectsTheBorderlessVariantOfTheSamePaper) {
  runInChild([] {
    Job job("roll");
    // The printer-setting media allows no borderless printing.
    EXPECT_EQ(enumerate(job, QDM_ITEM_EDGETOEDGE), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(job.set(QDM_ITEM_EDGETOEDGE, 1), QDM_RET_NOTAVAILABLE);
    EXPECT_EQ(job.ppdPaperName(), "A4");
    ASSERT_EQ(job.set(QDM_ITEM_MEDIATYPE, 50), QDM_RET_OK);  // the glossy roll does
    EXPECT_EQ(enumerate(job, QDM_ITEM_EDGETOEDGE), (std::vector<std::int32_t>{0, 1}));
    ASSERT_EQ(job.set(QDM_ITEM_EDGETOEDGE, 1), QDM_RET_OK);
    EXPECT_EQ(job.ppdPaperName(), "A4.FullBleed");
    expectMargins(paperMargins(job), PMRect{0, 0, 0, 0}, "borderless A4");
    EXPECT_EQ(job.setting("KLVQMarginType"), "1");
    std::int32_t value = -1;
    ASSERT_EQ(job.get(QDM_ITEM_EDGETOEDGE, &value), QDM_RET_OK);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(job.set(QDM_ITEM_EDGETOEDGE, 0), QDM_RET_OK);
    EXPECT_EQ(job.ppdPaperName(), "A4");
    EXPECT_EQ(job.setting("KLVQMarginType"), "0");
  });
  // A PPD without the borderless variant: the follow-up fails and nothing
  // is written back.
  addQueue("plain", kRollModel);
  runInChild([] {
    Job job("plain");
    ASSERT_EQ(job.set(QDM_ITEM_MEDIATYPE, 50), QDM_RET_OK);
    EXPECT_EQ(job.set(QDM_ITEM_EDGETOEDGE, 1), QDM_RET_BADPARAMETER);
    EXPECT_EQ(job.ppdPaperName(), "A4");
    EXPECT_EQ(job.setting("KLVQMarginType"), "0");
  });
}

// The page format follows a changed margin type on a custom paper. The
// sample models' tables allow no custom size for borderless printing (the
// cascade would turn the paper into A4 first), so a scripted item changes
// the margin type alone here, next to the library's custom paper item.
// The roll model's media tables give a custom size 3 mm margins at the
// left, top and right and 5 mm at the bottom (table 1003, "any other
// size": A24 300, A28 300 over A8 = A12 = 0, A32 500).
std::shared_ptr<optionhubtest::ScriptedItem> marginTypeSetter() {
  auto item = std::make_shared<optionhubtest::ScriptedItem>();
  item->set = [raw = item.get()](const platform::Value& value, optionhub::StatusToken*) {
    raw->currentSettings()->setMarginType(value);
  };
  return item;
}

TEST_F(Items, CustomPaperIsRebuiltForTheMarginTypeOnARollPrinter) {
  const PMRect guaranteed{points(300), points(300), points(500), points(300)};
  runInChild([&] {
    optionhubtest::useScriptedItems(
        {{QDM_ITEM_CUSTOMPAPERSIZE, std::make_shared<Item_CUSTOMPAPERSIZE2>()},
         {QDM_ITEM_EDGETOEDGE, marginTypeSetter()}});
    Job job("roll");
    job.set("KLVQMediaSupply", "72");  // a roll that takes custom sizes
    QDMCUSTOMPAPERINFO poster{"Poster", "Poster", 30000, 40000};
    ASSERT_EQ(job.deviceMode(QDM_FUNC_SETITEM, QDM_ITEM_CUSTOMPAPERSIZE, &poster), QDM_RET_OK);
    EXPECT_EQ(job.ppdPaperName(), "");
    const auto [width, height] = job.paperSize();
    EXPECT_NEAR(width, points(30000), 1e-9);
    EXPECT_NEAR(height, points(40000), 1e-9);
    expectMargins(paperMargins(job), guaranteed, "custom paper");
    ASSERT_EQ(job.set(QDM_ITEM_EDGETOEDGE, 1), QDM_RET_OK);
    expectMargins(paperMargins(job), PMRect{0, 0, 0, 0}, "borderless custom paper");
    EXPECT_EQ(job.pageFormat->pageFormat->paper->paperID, "Poster");
    ASSERT_EQ(job.set(QDM_ITEM_EDGETOEDGE, 0), QDM_RET_OK);
    expectMargins(paperMargins(job), guaranteed, "bordered again");
  });
}

TEST_F(Items, CustomPaperCannotTurnBorderlessWithoutARoll) {
  runInChild([] {
    optionhubtest::useScriptedItems(
        {{QDM_ITEM_CUSTOMPAPERSIZE, std::make_shared<Item_CUSTOMPAPERSIZE2>()},
         {QDM_ITEM_EDGETOEDGE, marginTypeSetter()}});
    Job job("cut");
    QDMCUSTOMPAPERINFO card{"Card", "Card", 10000, 15000};
    ASSERT_EQ(job.deviceMode(QDM_FUNC_SETITEM, QDM_ITEM_CUSTOMPAPERSIZE, &card), QDM_RET_OK);
    EXPECT_EQ(job.set(QDM_ITEM_EDGETOEDGE, 1), QDM_RET_BADPARAMETER);
    EXPECT_EQ(job.setting("KLVQMarginType"), "0") << "a failed follow-up writes nothing back";
    EXPECT_EQ(job.pageFormat->pageFormat->paper->paperID, "Card");
  });
}

TEST_F(Items, CustomSizeLimitsComeFromTheMediaTables) {
  // Model 611 (table 1000): widths 20320 to 111760, lengths 12700 to
  // 1800000, the smallest width widened to 100 mm for the driver; model 352:
  // widths 8900 to 21590, lengths 12700 to 67600.
  struct Case {
    const char* queue;
    std::int32_t min[2];
    std::int32_t max[2];
  };
  for (const Case c : {Case{"roll", {10000, 12700}, {111760, 1800000}},
                       Case{"cut", {8900, 12700}, {21590, 67600}}}) {
    runInChild([&] {
      Job job(c.queue);
      std::int32_t size = 0, limits[2] = {};
      ASSERT_EQ(job.deviceMode(QDM_FUNC_GETSIZE, QDM_ITEM_CUSTOMPAPERSIZE_MIN, &size), QDM_RET_OK);
      EXPECT_EQ(size, 8);
      ASSERT_EQ(job.deviceMode(QDM_FUNC_GETITEM, QDM_ITEM_CUSTOMPAPERSIZE_MIN, limits), QDM_RET_OK);
      EXPECT_EQ(std::vector<std::int32_t>(limits, limits + 2),
                std::vector<std::int32_t>(c.min, c.min + 2));
      ASSERT_EQ(job.deviceMode(QDM_FUNC_GETITEM, QDM_ITEM_CUSTOMPAPERSIZE_MAX, limits), QDM_RET_OK);
      EXPECT_EQ(std::vector<std::int32_t>(limits, limits + 2),
                std::vector<std::int32_t>(c.max, c.max + 2));
      for (std::uint32_t code : {3u, 4u, 6u}) {
        EXPECT_EQ(job.deviceMode(code, QDM_ITEM_CUSTOMPAPERSIZE_MAX, limits), QDM_RET_NOTSUPPORTED);
      }
    });
  }
}

// A scripted item whose set changes only the output type (the real paper
// source items change more with it): the page format follows with the
// paper the model's tables name for the output type, A4's cut-sheet name on
// model 611 for output type 1.
TEST_F(Items, OutputTypeReselectsThePaperForTheModel) {
  runInChild([] {
    auto outputType = std::make_shared<optionhubtest::ScriptedItem>();
    outputType->set = [item = outputType.get()](const platform::Value& value,
                                                optionhub::StatusToken*) {
      item->currentSettings()->setOutputType(value);
    };
    optionhubtest::useScriptedItems({{QDM_ITEM_PAPERSOURCETYPE, outputType}});
    Job job("roll");
    ASSERT_EQ(job.set(QDM_ITEM_PAPERSOURCETYPE, 1), QDM_RET_OK);
    EXPECT_EQ(job.ppdPaperName(), "A4.Sheet");
  });
}

}  // namespace
