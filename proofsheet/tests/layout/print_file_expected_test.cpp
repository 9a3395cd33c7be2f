// The print files of the fixture jobs read back through qpdf and compared
// with the reviewed files proofsheet/tests/expected/printfile-*.txt, which
// list per page the media box, the placement matrix of the page's form
// XObject and its clip, worked out by hand (the arithmetic is in each file).
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "print_file_fixture.h"
#include "proofsheet/layout/ZEPPVData.h"
#include "suitetest/temp_root.h"

namespace proofsheet {
namespace {


using test::kA4Height;
using test::kA4Width;

// Follows the page's content: the current matrix through q, Q and cm, the
// clip of each "re ... W", and the matrix and clip at the form's Do.
class PlacementReader : public QPDFObjectHandle::ParserCallbacks {
 public:
  void handleObject(QPDFObjectHandle object) override {
    if (!object.isOperator()) {
      operands_.push_back(object.isNumber() ? object.getNumericValue() : 0);
      return;
    }
    const std::string op = object.getOperatorValue();
    if (op == "q") {
      stack_.push_back({ctm_, clip_});
    } else if (op == "Q" && !stack_.empty()) {
      std::tie(ctm_, clip_) = stack_.back();
      stack_.pop_back();
    } else if (op == "cm" && operands_.size() == 6) {
      const Transform next{operands_[0], operands_[1], operands_[2],
                           operands_[3], operands_[4], operands_[5]};
      ctm_ = next.then(ctm_);
    } else if (op == "re" && operands_.size() == 4) {
      rect_ = platform::ui::makeRect(operands_[0], operands_[1], operands_[2], operands_[3]);
    } else if (op == "W" && rect_) {
      clip_ = mappedBounds(ctm_, *rect_);
    } else if (op == "Do") {
      placement = ctm_;
      placementClip = clip_;
    }
    if (op != "W") operands_.clear();
  }
  void handleEOF() override {}
  Transform placement;
  std::optional<Rect> placementClip;

 private:
  Transform ctm_;
  std::optional<Rect> clip_;
  std::optional<Rect> rect_;
  std::vector<double> operands_;
  std::vector<std::pair<Transform, std::optional<Rect>>> stack_;
};

std::string fixed(std::initializer_list<double> values) {
  std::string text;
  for (double value : values) {
    char number[32];
    std::snprintf(number, sizeof number, "%.4f", value == 0 ? 0.0 : value);
    text += (text.empty() ? "" : " ") + std::string(number);
  }
  return text;
}

std::string describe(const std::filesystem::path& file) {
  QPDF pdf;
  pdf.processFile(file.c_str());
  std::ostringstream out;
  int number = 0;
  for (auto& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    const auto box = page.getMediaBox().getArrayAsRectangle();
    PlacementReader reader;
    page.parseContents(&reader);
    const Transform& t = reader.placement;
    out << "page " << ++number << ": mediaBox " << fixed({box.llx, box.lly, box.urx, box.ury})
        << "; placement " << fixed({t.a, t.b, t.c, t.d, t.tx, t.ty}) << "; clip ";
    if (const auto& c = reader.placementClip) {
      out << fixed({c->origin.x, c->origin.y, c->size.width, c->size.height}) << "\n";
    } else {
      out << "none\n";
    }
  }
  return out.str();
}

std::string expectedLines(const std::string& name) {
  std::ifstream in(std::string(PRINT_FILE_EXPECTED) + "/printfile-" + name + ".txt");
  std::string lines;
  for (std::string line; std::getline(in, line);)
    if (!line.starts_with("#")) lines += line + "\n";
  return lines;
}

// The two descriptions agree word by word, numbers to 0.0002 (the file
// writes numbers with a few decimals, so a product may differ in the last).
std::string spacedOut(std::string text) {
  for (std::size_t at = text.find(';'); at != std::string::npos; at = text.find(';', at + 3))
    text.replace(at, 1, " ; ");
  return text;
}

void expectSameDescription(const std::string& expected, const std::string& actual) {
  std::istringstream left(spacedOut(expected)), right(spacedOut(actual));
  std::string a, b;
  while (true) {
    const bool moreLeft = static_cast<bool>(left >> a);
    const bool moreRight = static_cast<bool>(right >> b);
    ASSERT_EQ(moreLeft, moreRight) << actual;
    if (!moreLeft) return;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    if (endA != a.c_str() && *endA == '\0' && endB != b.c_str() && *endB == '\0') {
      EXPECT_NEAR(x, y, 0.0002) << actual;
    } else {
      ASSERT_EQ(a, b) << actual;
    }
  }
}

TEST(PrintFileExpected, TheFixtureJobsPrintAsWorkedOutByHand) {
  suitetest::TempRoot root;
  struct Case {
    const char* name;
    const char* fit;
    bool mirror;
    bool landscapeRect;
  };
  const Case cases[] = {
      {"roll-fit", "2", false, false},       {"roll-fit-mirror", "2", true, false},
      {"borderless-fit", "3", false, false}, {"own-size-mirror", "1", true, false},
      {"landscape-rect", "2", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZEPPVCupsOption job;
    test::setUpA4RollJob(job, c.fit, c.mirror, c.landscapeRect);
    suitetest::PdfBuilder builder;
    for (int i = 0; i < 2; ++i) builder.page({0, 0, kA4Width, kA4Height}).cornerMarkers(20);
    ZEPPVData model;
    model.AddPDF(std::make_shared<const std::vector<std::uint8_t>>(builder.build()), &job);
    model.updateFromCupsOption(&job);
    auto file = model.pageData()->pdfSave(job);
    ASSERT_TRUE(file.ok()) << file.message();
    const std::string expected = expectedLines(c.name);
    ASSERT_FALSE(expected.empty());
    expectSameDescription(expected, describe(*file));
  }
}

}  // namespace
}  // namespace proofsheet
