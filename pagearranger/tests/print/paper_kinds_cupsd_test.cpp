// The paper-kind checks over a private scheduler's printers: a paper is a
// sheet, full-bleed or oversize paper by its PPD name on the first
// supported printer of the model that has it.
#include <gtest/gtest.h>

#include <string>

#include "pagearranger/print/print_setup.h"
#include "suitetest/fixture_files.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/temp_root.h"

namespace {

using namespace pagearranger;

constexpr const char* kModel = "Kelvo KLV-Layout Test";
constexpr const char* kUnsupportedModel = "Kelvo KLV-Other Test";

// A PPD of the model with the papers named below; KLVQPrintPreview makes the
// model one the layout supports.
std::string ppdText(const std::string& model, bool supported) {
  struct Size {
    const char* name;
    const char* dimension;
  };
  const Size sizes[] = {{"A4", "595.28 841.89"},
                        {"A3.Sheet", "841.89 1190.55"},
                        {"A2.FullBleed", "1190.55 1683.78"},
                        {"B0_OVERSIZE", "2919.69 4127.24"}};
  std::string text =
      "*PPD-Adobe: \"4.3\"\n*FileVersion: \"1.0\"\n*FormatVersion: \"4.3\"\n"
      "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*Manufacturer: \"Kelvo\"\n"
      "*ModelName: \"" + model + "\"\n*NickName: \"" + model + "\"\n"
      "*ShortNickName: \"" + model + "\"\n*PCFileName: \"KLVQTEST.PPD\"\n"
      "*Product: \"(" + model + ")\"\n*PSVersion: \"(3010.000) 705\"\n"
      "*ColorDevice: True\n*DefaultColorSpace: RGB\n*cupsVersion: 1.3\n";
  std::string pageSize = "*OpenUI *PageSize/Page Size: PickOne\n*DefaultPageSize: A4\n";
  std::string pageRegion = "*OpenUI *PageRegion/Page Region: PickOne\n*DefaultPageRegion: A4\n";
  std::string areas = "*DefaultImageableArea: A4\n";
  std::string dimensions = "*DefaultPaperDimension: A4\n";
  for (const auto& size : sizes) {
    const std::string name = size.name, dimension = size.dimension;
    const std::string code = "\"<</PageSize[" + dimension + "]/ImagingBBox null>>setpagedevice\"\n";
    pageSize += "*PageSize " + name + "/" + name + ": " + code;
    pageRegion += "*PageRegion " + name + "/" + name + ": " + code;
    const auto space = dimension.find(' ');
    areas += "*ImageableArea " + name + "/" + name + ": \"8.50 8.50 " +
             std::to_string(std::stod(dimension.substr(0, space)) - 8.5) + " " +
             std::to_string(std::stod(dimension.substr(space + 1)) - 8.5) + "\"\n";
    dimensions += "*PaperDimension " + name + "/" + name + ": \"" + dimension + "\"\n";
  }
  text += pageSize + "*CloseUI: *PageSize\n" + pageRegion + "*CloseUI: *PageRegion\n" + areas +
          dimensions;
  if (supported) {
    text += "*OpenUI *KLVQPrintPreview/Preview: PickOne\n*DefaultKLVQPrintPreview: 0\n"
            "*KLVQPrintPreview 0/Off: \"\"\n*KLVQPrintPreview 1/On: \"\"\n"
            "*CloseUI: *KLVQPrintPreview\n";
  }
  return text;
}

class PaperKinds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new suitetest::TempRoot("kelvo-paper-kinds");
    auto started = suitetest::PrivateCupsd::start();
    ASSERT_TRUE(started.ok()) << started.message();
    cupsd_ = std::move(started).value().release();
    for (const auto& [queue, model, supported] :
         {std::tuple{"layout", kModel, true}, std::tuple{"other", kUnsupportedModel, false}}) {
      const auto path = root_->path() / (std::string(queue) + ".ppd");
      suitetest::writeTextFile(path, ppdText(model, supported));
      auto added = cupsd_->addQueue(queue, path, "file:///dev/null");
      ASSERT_TRUE(added.ok()) << added.message();
    }
  }
  static void TearDownTestSuite() {
    delete cupsd_;
    delete root_;
  }

  static suitetest::TempRoot* root_;
  static suitetest::PrivateCupsd* cupsd_;
};

suitetest::TempRoot* PaperKinds::root_ = nullptr;
suitetest::PrivateCupsd* PaperKinds::cupsd_ = nullptr;

TEST_F(PaperKinds, ByThePPDNameOfTheFirstSupportedPrinterOfTheModel) {
  struct Case {
    const char* paper;
    const char* model;
    bool cut, fullBleed, overSize;
    const char* paperMet;  // what the sheet check leaves in its out-value
  };
  const Case cases[] = {
      {"A3.Sheet", kModel, true, false, false, "A3.Sheet"},
      {"A2.FullBleed", kModel, false, true, false, "A2.FullBleed"},
      {"B0_OVERSIZE", kModel, false, false, true, "B0_OVERSIZE"},
      {"A4", kModel, false, false, false, "A4"},
      // No such paper, no printer of the model, a model the layout does not
      // support: nothing met, the out-value as it was.
      {"A5", kModel, false, false, false, "untouched"},
      {"A3.Sheet", "Kelvo KLV-Nowhere", false, false, false, "untouched"},
      {"A3.Sheet", kUnsupportedModel, false, false, false, "untouched"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.paper) + " on " + c.model);
    platform::PMPaper met;
    met.paperID = "untouched";
    EXPECT_EQ(isCutPaper(c.paper, c.model, &met), c.cut);
    EXPECT_EQ(met.paperID, c.paperMet);
    EXPECT_EQ(isFullBleedPaper(c.paper, c.model), c.fullBleed);
    EXPECT_EQ(isOverSizePaper(c.paper, c.model), c.overSize);
  }
  // The sheet paper met is the printer's own, with its PPD size.
  platform::PMPaper sheet;
  ASSERT_TRUE(isCutPaper("A3.Sheet", kModel, &sheet));
  EXPECT_EQ(sheet.ppdPaperName, "A3.Sheet");
  EXPECT_NEAR(sheet.width, 841.89, 0.01);
  EXPECT_NEAR(sheet.height, 1190.55, 0.01);
}

}  // namespace
