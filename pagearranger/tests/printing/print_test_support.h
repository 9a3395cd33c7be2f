// What the layout printing tests share: a PPD of a roll printer written
// from lines (variants replace or add lines), and a capability accessor
// that answers from tables the test fills.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pagearranger/printing/ZEPFLPrintJobQueries.h"
#include "platform/printing/cups_ppd.h"
#include "suitetest/null_common_accessor.h"
#include "suitetest/temp_root.h"

namespace pagearranger::printingtest {

// Hardware margins: left 10, bottom 12, right 14, top 16. Custom sizes:
// width 72 to 2592, length 144 to 5000. A4 and A2 with 8.5-point margins,
// a name the paper tables do not know, and a cut-sheet variant.
inline std::string basePpdText(const std::string& pageSizes = "", const std::string& extra = "") {
  // The text starts right behind the opening delimiter because a PPD reader expects *PPD-Adobe on
  // the very first line; a line break there would put an empty line before it.
  std::string text = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KLVTEST.PPD"
*Manufacturer: "Kelvo"
*Product: "(KLV-Test)"
*ModelName: "Kelvo KLV-Test"
*ShortNickName: "Kelvo KLV-Test"
*NickName: "Kelvo KLV-Test"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*HWMargins: 10 12 14 16
*MaxMediaWidth: "2592"
*MaxMediaHeight: "5000"
*ParamCustomPageSize Width: 1 points 72 2592
*ParamCustomPageSize Height: 2 points 144 5000
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
*CustomPageSize True: "pop pop pop <</PageSize [5 -2 roll]>>setpagedevice"
)PPD";
  // A non-empty pageSizes replaces this whole block, not just the size choices. A variant must
  // therefore bring its own defaults, imageable areas and paper dimensions for each size it lists.
  if (pageSizes.empty()) {
    text += R"PPD(*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A2: "<</PageSize[1190 1684]>>setpagedevice"
*PageSize Odd.Size: "<</PageSize[500 700]>>setpagedevice"
*PageSize A4.Sheet: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "8.5 8.5 586.5 833.5"
*ImageableArea A2: "8.5 8.5 1181.5 1675.5"
*ImageableArea Odd.Size: "8.5 8.5 491.5 691.5"
*ImageableArea A4.Sheet: "8.5 8.5 586.5 833.5"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
*PaperDimension A2: "1190 1684"
*PaperDimension Odd.Size: "500 700"
*PaperDimension A4.Sheet: "595 842"
)PPD";
  } else {
    text += pageSizes;
  }
  text += R"PPD(*OpenUI *KLVQMediaSupply: PickOne
*DefaultKLVQMediaSupply: 70
*KLVQMediaSupply 70: ""
*KLVQMediaSupply 7: ""
*CloseUI: *KLVQMediaSupply
*OpenUI *Duplex: PickOne
*DefaultDuplex: None
*Duplex None: ""
*Duplex DuplexNoTumble: ""
*CloseUI: *Duplex
*OpenUI *KLVQQuality: PickOne
*DefaultKLVQQuality: 3
*KLVQQuality 2: ""
*KLVQQuality 3: ""
*KLVQQuality High: ""
*CloseUI: *KLVQQuality
)PPD";
  // The extra lines come last, after the closed option groups, so they can hold plain keywords
  // such as *KLVQRevisionDataA. Nothing is added between or after them; the caller supplies the
  // line ends.
  text += extra;
  return text;
}

// A PPD written into a test folder and opened.
class PpdFile {
 public:
  explicit PpdFile(const std::string& text) : root_("fl-printing") {
    path_ = root_.path() / "test.ppd";
    // The stream is a temporary that is flushed and closed at the end of this statement. Giving it
    // a name would leave it open, and the next line could read an incomplete file.
    std::ofstream(path_) << text;
    file_ = platform::ppd::open(path_.c_str());
  }
  // The handle stays owned by file_, so it must not be used after this object is gone.
  ppd_file_t* get() const { return file_.get(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  // Members are destroyed in reverse order: declared first, the folder outlives the open PPD. The
  // constructor also relies on root_ being ready before path_ is derived from it.
  suitetest::TempRoot root_;
  std::filesystem::path path_;
  platform::ppd::File file_;
};

// Each answer is looked up at the time of the call, so a test may change the public tables between
// two queries. A missing entry gives -1 and leaves the output untouched; success gives 0.
class ScriptedAccessor : public suitetest::NullCommonAccessor {
 public:
  std::map<std::int16_t, std::vector<std::int16_t>> values;         // item -> available values
  std::map<std::int16_t, std::int16_t> defaults;                    // item -> default
  std::map<std::int16_t, std::vector<std::int16_t>> paperSizesBySupply;
  std::optional<tagQKPaperSize> customSizes;  // GetMediaSupplyInfo's block; none: it fails
  std::optional<PMRect> overMarginRoll;       // hundredths; none: it fails

  int GetAvailableValues(std::int16_t item, std::int16_t* list, std::int16_t*) override {
    return fill(values, item, list);
  }
  int GetDefaultValue(std::int16_t item, std::int16_t* value) override {
    const auto found = defaults.find(item);
    if (found == defaults.end()) return -1;
    *value = found->second;
    return 0;
  }
  int GetPaperSizeListForMediaSupply(std::int16_t supply, std::int16_t* list) override {
    return fill(paperSizesBySupply, supply, list);
  }
  // Points at a zeroed member rather than a local, so the block stays valid for as long as the
  // accessor lives.
  tagRVAL GetRVAL() override { return {0, nullptr, &block_}; }
  int GetMediaSupplyInfo(std::int16_t supply, std::int16_t*, std::int16_t* papers,
                         tagQKPaperSize* paper) override {
    if (!customSizes || paper == nullptr) return -1;
    *paper = *customSizes;
    // The count is cleared first because a supply without a table entry still succeeds here, with
    // an empty list. fill alone would leave papers unwritten in that case. Unlike paper, papers is
    // not checked for null.
    papers[0] = 0;
    if (auto found = paperSizesBySupply.find(supply); found != paperSizesBySupply.end())
      fill(paperSizesBySupply, supply, papers);
    return 0;
  }
  int GetOverMarginRoll(std::int16_t, std::int16_t, std::int16_t, PMRect* margin) override {
    if (!overMarginRoll) return -1;
    *margin = *overMarginRoll;
    return 0;
  }

 private:
  // Writes the count to list[0] and the values behind it: {3, 7} becomes 2, 3, 7. The caller's
  // array needs room for one element more than the table entry, as no size is passed. A key with
  // an empty vector writes 0 and succeeds, while an unknown key fails.
  static int fill(const std::map<std::int16_t, std::vector<std::int16_t>>& table, std::int16_t key,
                  std::int16_t* list) {
    const auto found = table.find(key);
    if (found == table.end()) return -1;
    list[0] = static_cast<std::int16_t>(found->second.size());
    for (std::size_t i = 0; i < found->second.size(); ++i) list[i + 1] = found->second[i];
    return 0;
  }
  tagQKPaperSize block_{};
};

// A page format of the PPD's page size.
inline std::shared_ptr<platform::PageFormat> ppdPageFormat(ppd_file_t* ppd, const char* name) {
  platform::PMPaper paper;
  // EXPECT is used because ASSERT returns without a value and cannot compile in a function that
  // returns one. After a failure the code therefore runs on with the paper as it is.
  EXPECT_EQ(platform::PMPaperCreateWithPPDPaperName(ppd, name, &paper), platform::kPMNoError);
  return platform::PMCreatePageFormatWithPMPaper(paper);
}

// A missing key and a value that is not a string both read "(none)", so a check against that text
// does not tell them apart.
inline std::string text(const platform::PrintSettings& settings, const char* key) {
  const platform::Value* value = settings.values().find(key);
  return value != nullptr && value->asString() != nullptr ? *value->asString() : "(none)";
}

// A print being prepared: the PPD, the accessor (offering A4 and A2 on the
// roll supply 70), the print settings and the document's page formats.
class PrintFixture : public ::testing::Test {
 protected:
  explicit PrintFixture(const std::string& ppdText = basePpdText()) : ppd_(ppdText) {
    accessor_.paperSizesBySupply[70] = {3, 7};
  }
  // Built anew on each call, so a test can replace settings_ or the page formats and the next call
  // sees them. The settings object is shared, which lets get() read what a calculation wrote. The
  // PPD and the accessor are passed as plain pointers, so the result must not outlive the fixture.
  ZEPFLPrintJobQueries queries() {
    ZEPFLPrintSources sources;
    sources.printSettings = settings_;
    sources.ppd = ppd_.get();
    sources.accessor = &accessor_;
    sources.cutSizePageFormat = cutSize_;
    sources.documentSizePageFormat = documentSize_;
    return ZEPFLPrintJobQueries(sources);
  }
  // A failed ASSERT leaves only this helper; the calling test continues.
  void set(const char* key, platform::Value value) {
    ASSERT_TRUE(settings_->setValue(key, std::move(value)).ok());
  }
  std::string get(const char* key) const { return text(*settings_, key); }

  PpdFile ppd_;
  ScriptedAccessor accessor_;
  std::shared_ptr<platform::PrintSettings> settings_ = std::make_shared<platform::PrintSettings>();
  // Both stay null until a test assigns them; the roll fit tests point them at the same format.
  std::shared_ptr<platform::PageFormat> cutSize_, documentSize_;
};

}  // namespace pagearranger::printingtest
