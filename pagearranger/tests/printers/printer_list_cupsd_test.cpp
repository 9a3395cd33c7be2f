// The printer list's answers from the scheduler and the queues' PPDs: queues
// of a private scheduler whose PPDs carry (or lack) KLVQPrintPreview,
// "MaxMediaWidth", custom size limits, hardware margins and KLVQMediaSupply
// choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pagearranger/ZEPFLPrinterList.h"
#include "platform/core/system.h"
#include "suitetest/fixture_files.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/temp_root.h"

namespace {

using pagearranger::ZEPFLPrinterList;

// Sets the system version for one scope. The destructor calls the reset rather than restoring an
// earlier version, so two of these must not overlap. Without the reset, a version set by one case
// would stay in force for the tests that run after it.
class SystemVersion {
 public:
  explicit SystemVersion(platform::OSVersion version) { platform::setOSVersion(version); }
  ~SystemVersion() { platform::resetOSVersion(); }
};

// What varies between the test queues. A test names just the fields it depends on and the rest
// keep these defaults. Designated initializers must follow the order of declaration, so moving a
// field here breaks the calls that name it.
struct QueuePPD {
  std::string makeAndModel = {};
  bool printPreview = true;
  std::string maxMediaWidth = {};        // empty: no "MaxMediaWidth"
  std::vector<std::string> mediaSupply = {};  // empty: no KLVQMediaSupply
  // Shortest and longest custom page in points, pasted as one text into the Height parameter line:
  // 144.00 is 2 inches.
  std::string customHeights = "144.00 45000.00";
  // The bottom margin, which the tests ask for, is the second number: 14.17 here.
  std::string hwMargins = "8.50 14.17 8.50 30.00";  // left, bottom, right, top
};

// Joins a fixed A4 PPD with the parts the queue asks for. The model name goes into four places,
// among them ModelName and NickName, so a lookup finds the same text whichever of them it reads.
std::string ppdText(const QueuePPD& q) {
  std::string text =
      "*PPD-Adobe: \"4.3\"\n*FileVersion: \"1.0\"\n*FormatVersion: \"4.3\"\n"
      "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*Manufacturer: \"Kelvo\"\n"
      "*ModelName: \"" + q.makeAndModel + "\"\n*NickName: \"" + q.makeAndModel + "\"\n"
      "*ShortNickName: \"" + q.makeAndModel + "\"\n*PCFileName: \"KLVQTEST.PPD\"\n"
      "*Product: \"(" + q.makeAndModel + ")\"\n*PSVersion: \"(3010.000) 705\"\n"
      "*ColorDevice: True\n*DefaultColorSpace: RGB\n*cupsVersion: 1.3\n"
      "*OpenUI *PageSize/Page Size: PickOne\n*DefaultPageSize: A4\n"
      "*PageSize A4/A4: \"<</PageSize[595.28 841.89]/ImagingBBox null>>setpagedevice\"\n"
      "*CloseUI: *PageSize\n"
      "*OpenUI *PageRegion/Page Region: PickOne\n*DefaultPageRegion: A4\n"
      "*PageRegion A4/A4: \"<</PageSize[595.28 841.89]/ImagingBBox null>>setpagedevice\"\n"
      "*CloseUI: *PageRegion\n"
      "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"8.50 8.50 586.78 833.39\"\n"
      "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595.28 841.89\"\n"
      "*VariablePaperSize: True\n*CustomPageSize True: \"pop pop pop pop pop\"\n"
      "*ParamCustomPageSize Width: 1 points 288.00 3110.40\n"
      "*ParamCustomPageSize Height: 2 points " + q.customHeights + "\n"
      "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
      "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
      "*ParamCustomPageSize Orientation: 5 int 0 0\n"
      "*HWMargins: " + q.hwMargins + "\n";
  // An empty width leaves the whole line out, so the test covers a missing attribute and not one
  // with an empty value.
  if (!q.maxMediaWidth.empty()) text += "*MaxMediaWidth: \"" + q.maxMediaWidth + "\"\n";
  // Having the option at all is what marks a preview PPD. Its default choice is 0, and the support
  // test below still accepts such a queue.
  if (q.printPreview) {
    text += "*OpenUI *KLVQPrintPreview/Preview: PickOne\n*DefaultKLVQPrintPreview: 0\n"
            "*KLVQPrintPreview 0/Off: \"\"\n*KLVQPrintPreview 1/On: \"\"\n"
            "*CloseUI: *KLVQPrintPreview\n";
  }
  // The guard also protects front(), which must not be called on an empty vector.
  if (!q.mediaSupply.empty()) {
    text += "*OpenUI *KLVQMediaSupply/Paper Source: PickOne\n*DefaultKLVQMediaSupply: " +
            q.mediaSupply.front() + "\n";
    // Choices keep the vector's order and the first one is also the default, so the order in a
    // test case is part of its input.
    for (const auto& choice : q.mediaSupply) {
      text += "*KLVQMediaSupply " + choice + "/Supply " + choice + ": \"\"\n";
    }
    text += "*CloseUI: *KLVQMediaSupply\n";
  }
  return text;
}

class PrinterListQueues : public suitetest::PrivateCupsdTest {
 protected:
  // Writes the PPD under the temporary root and registers it with the private scheduler. The file
  // is named after the queue, so names must differ within a test. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void addQueue(const std::string& queue, const QueuePPD& ppd) {
    const auto path = root_.path() / (queue + ".ppd");
    suitetest::writeTextFile(path, ppdText(ppd));
    // The device is the null file, so the queue needs no real printer behind it.
    auto added = cupsd_->addQueue(queue, path, "file:///dev/null");
    ASSERT_TRUE(added.ok()) << added.message();
  }

  suitetest::TempRoot root_;
};

TEST_F(PrinterListQueues, WidthComesFromTheTableElseFromMaxMediaWidthOfAPreviewPPD) {
  // Both of these PPDs carry the width used before 10.10. From 10.10 the answer becomes 1729.44 or
  // 3169.44, 0.30 more, while the 2000.50 of the third queue comes back unchanged.
  addQueue("narrow", {.makeAndModel = "Kelvo KLV-X1729", .maxMediaWidth = "1729.14"});
  addQueue("wide", {.makeAndModel = "Kelvo KLV-X3169", .maxMediaWidth = "3169.14"});
  addQueue("other", {.makeAndModel = "Kelvo KLV-X2000", .maxMediaWidth = "2000.50"});
  // This queue has the preview option without a width, and the next has a width without the
  // preview option. Both are refused, so a PPD must have the two together.
  addQueue("nowidth", {.makeAndModel = "Kelvo KLV-X0"});
  addQueue("nopreview",
           {.makeAndModel = "Kelvo KLV-X9", .printPreview = false, .maxMediaWidth = "1000.00"});
  // A table model whose PPD says otherwise: the table wins.
  addQueue("table", {.makeAndModel = "Kelvo KLV-T1000 Pro", .printPreview = false,
                     .maxMediaWidth = "1000.00"});
  // The width is checked even when answered is false, because a refusal still writes 4320.00.
  struct Case {
    platform::OSVersion system;
    const char* type;
    double width;
    bool answered;
  };
  const Case cases[] = {
      {{10, 9, 0}, "Kelvo KLV-X1729", 1729.14, true},
      {{10, 10, 0}, "Kelvo KLV-X1729", 1729.44, true},
      {{10, 10, 0}, "Kelvo KLV-X3169", 3169.44, true},
      {{10, 9, 0}, "Kelvo KLV-X3169", 3169.14, true},
      {{10, 15, 0}, "Kelvo KLV-X2000", 2000.50, true},
      {{10, 15, 0}, "Kelvo KLV-X0", 4320.00, false},
      {{10, 15, 0}, "Kelvo KLV-X9", 4320.00, false},
      {{10, 15, 0}, "Kelvo KLV-None", 4320.00, false},
      {{10, 15, 0}, "Kelvo KLV-T1000 Pro", 3169.44, true},
  };
  // The version object lives for one pass, so each case starts from a reset version. Starting the
  // width at -1 makes an output that was never written fail the comparison.
  for (const auto& c : cases) {
    SystemVersion system(c.system);
    double width = -1;
    EXPECT_EQ(ZEPFLPrinterList::widthMaxOnDevice(c.type, &width), c.answered) << c.type;
    EXPECT_DOUBLE_EQ(width, c.width) << c.type << " on " << c.system.toString();
  }
}

TEST_F(PrinterListQueues, SupportIsTheTableOrAPreviewPPDAndHeightsComeFromThePPD) {
  addQueue("preview", {.makeAndModel = "Kelvo KLV-X1", .customHeights = "144.00 45000.00",
                       .hwMargins = "8.50 14.17 8.50 30.00"});
  // The heights 100.00 and 9000.00 must not show up in any answer. This PPD has no preview option,
  // so 576.00 and 51023.63 are expected in their place.
  addQueue("plain", {.makeAndModel = "Kelvo KLV-X2", .printPreview = false,
                     .customHeights = "100.00 9000.00", .hwMargins = "1 2 3 4"});
  addQueue("table", {.makeAndModel = "Kelvo KLV-T1000 Pro", .printPreview = false,
                     .customHeights = "100.00 9000.00"});

  EXPECT_TRUE(ZEPFLPrinterList::checkPrinterType("Kelvo KLV-X1"));
  EXPECT_FALSE(ZEPFLPrinterList::checkPrinterType("Kelvo KLV-X2"));
  EXPECT_TRUE(ZEPFLPrinterList::checkPrinterType("Kelvo KLV-T1000 Pro"));
  EXPECT_FALSE(ZEPFLPrinterList::checkPrinterType("Kelvo KLV-None"));
  // One supported model is enough, even when it comes after an unsupported one. An empty list has
  // none and is refused.
  EXPECT_TRUE(ZEPFLPrinterList::checkPrinterTypes({"Kelvo KLV-X2", "Kelvo KLV-X1"}));
  EXPECT_FALSE(ZEPFLPrinterList::checkPrinterTypes({"Kelvo KLV-X2", "Kelvo KLV-None"}));
  EXPECT_FALSE(ZEPFLPrinterList::checkPrinterTypes({}));

  struct Case {
    const char* type;
    double heightMin, heightMax;
  };
  // Just the preview queue answers with its own PPD's limits. The other rows share the same pair
  // of numbers, whether the model is in the table, has a plain PPD or has no queue.
  const Case cases[] = {
      {"Kelvo KLV-X1", 144.00, 45000.00},
      {"Kelvo KLV-X2", 576.00, 51023.63},
      // The table gives the shortest print; the longest is never in it.
      {"Kelvo KLV-T1000 Pro", 576.00, 51023.63},
      {"Kelvo KLV-None", 576.00, 51023.63},
  };
  // Both height calls return true even for a model without a queue. That differs from
  // widthMaxOnDevice, which returns false when it falls back.
  for (const auto& c : cases) {
    double heightMin = -1, heightMax = -1;
    EXPECT_TRUE(ZEPFLPrinterList::heightMinOnDevice(c.type, &heightMin));
    EXPECT_TRUE(ZEPFLPrinterList::heightMaxOnDevice(c.type, &heightMax));
    EXPECT_NEAR(heightMin, c.heightMin, 1e-9) << c.type;
    EXPECT_NEAR(heightMax, c.heightMax, 1e-9) << c.type;
  }

  double margin = -1;
  EXPECT_TRUE(ZEPFLPrinterList::getHwBottomMarginFromPpd("Kelvo KLV-X1", &margin));
  EXPECT_NEAR(margin, 14.17, 1e-4);
  // The margin is read from this PPD although it lacks the preview option, so it does not depend
  // on support. Of "1 2 3 4" the second number is the bottom.
  EXPECT_TRUE(ZEPFLPrinterList::getHwBottomMarginFromPpd("Kelvo KLV-X2", &margin));
  EXPECT_NEAR(margin, 2, 1e-9);
  // Put back to -1 so the last check proves that a failed lookup leaves the caller's value alone.
  margin = -1;
  EXPECT_FALSE(ZEPFLPrinterList::getHwBottomMarginFromPpd("Kelvo KLV-None", &margin));
  EXPECT_EQ(margin, -1);
}

TEST_F(PrinterListQueues, CutSheetSupplyNeedsSevenBesideATray) {
  struct Case {
    std::vector<std::string> choices;
    unsigned supply;
    bool answer;
  };
  // The flag and the number are separate answers: 70 comes with true for {7, 5} and with false for
  // {70, 7}. A 7 beside nothing but 70 is not enough, and {7, 5} gives 70 although the PPD does
  // not list it.
  const Case cases[] = {
      {{"7", "72"}, 7, true},   {{"7", "5"}, 70, true},   {{"5", "70", "7"}, 70, true},
      {{"70", "7"}, 70, false}, {{}, 70, false},          {{"74", "3", "7"}, 7, true},
      {{"73", "7", "70"}, 70, true},
  };
  // Each case gets its own model name, since the lookup goes by model. All queues exist before the
  // first question, so every lookup has to pick its own among seven.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    addQueue("supply" + std::to_string(i),
             {.makeAndModel = "Kelvo KLV-Supply" + std::to_string(i),
              .mediaSupply = cases[i].choices});
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // No case expects 0, so a supply that was not written is noticed.
    unsigned supply = 0;
    EXPECT_EQ(ZEPFLPrinterList::getCutPaperMediaSupplyIDFromPpd(
                  "Kelvo KLV-Supply" + std::to_string(i), &supply),
              cases[i].answer)
        << "case " << i;
    EXPECT_EQ(supply, cases[i].supply) << "case " << i;
  }
  // A model without a queue leaves the number untouched, whereas a queue that is found but refused
  // still gets 70.
  unsigned untouched = 123;
  EXPECT_FALSE(ZEPFLPrinterList::getCutPaperMediaSupplyIDFromPpd("Kelvo KLV-None", &untouched));
  EXPECT_EQ(untouched, 123u);
}

// Two queues share one model, so the model alone cannot tell them apart and the answer must be the
// first in the list, twin_a.
TEST_F(PrinterListQueues, LookupsFindTheFirstQueueOfTheList) {
  addQueue("twin_a", {.makeAndModel = "Kelvo KLV-Twin"});
  addQueue("twin_b", {.makeAndModel = "Kelvo KLV-Twin"});
  const auto first = ZEPFLPrinterList::printerTypeToPMPrinter("Kelvo KLV-Twin");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->id, "twin_a");
  // The name is taken from the printer that was found, not written out here, so the round trip
  // holds whatever text the scheduler shows for the queue.
  const auto byName = ZEPFLPrinterList::printerNameToPMPrinter(ZEPFLPrinterList::printerName(*first));
  ASSERT_TRUE(byName.has_value());
  EXPECT_EQ(byName->id, "twin_a");
  std::string model;
  // The model comes back twice, as the return value and through the pointer, and both are checked.
  EXPECT_EQ(ZEPFLPrinterList::printerNameToModelName(ZEPFLPrinterList::printerName(*first), &model),
            "Kelvo KLV-Twin");
  EXPECT_EQ(model, "Kelvo KLV-Twin");
  EXPECT_FALSE(ZEPFLPrinterList::printerNameToModelName("no such printer", &model).has_value());
  EXPECT_FALSE(ZEPFLPrinterList::printerTypeToPMPrinter("Kelvo KLV-None").has_value());
}

// Needs no scheduler: the PPD is opened straight from a file, and the query works on that open
// PPD.
TEST(ChoiceForKey, ReadsTheIntegerOfEachPlainChoiceName) {
  suitetest::TempRoot root;
  std::string text = ppdText({.makeAndModel = "Kelvo KLV-X1", .mediaSupply = {"26", "28", "7"}});
  // Adds an option with a negative choice and one without digits, next to a plain number.
  text += "*OpenUI *KLVQOdd/Odd: PickOne\n*DefaultKLVQOdd: 5\n*KLVQOdd 5/Five: \"\"\n"
          "*KLVQOdd -3/Minus: \"\"\n"
          "*KLVQOdd Auto/Automatic: \"\"\n*CloseUI: *KLVQOdd\n";
  const auto path = root.path() / "choices.ppd";
  suitetest::writeTextFile(path, text);
  const auto ppd = platform::ppd::open(path.c_str());
  ASSERT_NE(ppd, nullptr);
  EXPECT_EQ(ZEPFLPrinterList::ChoiceForKey("KLVQMediaSupply", ppd.get()),
            (std::vector<long>{26, 28, 7}));
  // The sign of -3 is kept, and Auto, which has no digits, reads as 0 instead of being dropped.
  // The result therefore has one entry for each choice, in the PPD's order.
  EXPECT_EQ(ZEPFLPrinterList::ChoiceForKey("KLVQOdd", ppd.get()), (std::vector<long>{5, -3, 0}));
  EXPECT_TRUE(ZEPFLPrinterList::ChoiceForKey("KLVQMissing", ppd.get()).empty());
}

}  // namespace
