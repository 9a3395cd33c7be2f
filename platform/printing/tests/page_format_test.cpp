// Papers, page formats, their rectangles and their data representation.
#include "platform/printing/page_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/plist.h"

namespace {

using namespace platform;

// The tests make papers from a PPD or from given sizes, put them in page formats and check
// margins, rectangles and the property list form. Rectangles and margins share the type PMRect,
// whose members run top, left, bottom, right. Coordinates start at the top left corner of the
// printable page and grow downwards and to the right, so the paper's own top and left are
// negative. Turning the page format changes these rectangles but not the paper, and expectRect
// compares them side by side with a label for the failing case.
void expectRect(const PMRect& actual, const PMRect& expected, const char* what) {
  EXPECT_DOUBLE_EQ(actual.top, expected.top) << what;
  EXPECT_DOUBLE_EQ(actual.left, expected.left) << what;
  EXPECT_DOUBLE_EQ(actual.bottom, expected.bottom) << what;
  EXPECT_DOUBLE_EQ(actual.right, expected.right) << what;
}

// The ID and name are fixed texts and do not follow the width and height, so a paper of 1700.5 by
// 2000 still has the ID "Custom_100.00x200.00". EXPECT is used because an ASSERT cannot return
// from a function that yields a value.
PMPaper customPaper(double width, double height, PMRect margins) {
  PMPaper paper;
  EXPECT_EQ(PMPaperCreateCustom(*DialogPrinter::forPPDFile("x.ppd"), "Custom_100.00x200.00",
                                "Custom_100.00x200.00", width, height, margins, &paper),
            kPMNoError);
  return paper;
}

TEST(PageFormat, PPDPaperHasItsNameSizeAndMarginsFromTheImageableArea) {
  ppd::File ppd = ppd::open(PLATFORM_OPTIONS_FIXTURE);
  ASSERT_NE(ppd, nullptr);
  PMPaper paper;
  ASSERT_EQ(PMPaperCreateWithPPDPaperName(ppd.get(), "Letter", &paper), kPMNoError);
  // The paper's name is the text shown to people, while "Letter" remains the name by which the PPD
  // knows it.
  EXPECT_EQ(paper.name, "US Letter");
  std::string ppdName;
  EXPECT_EQ(PMPaperGetPPDPaperName(paper, &ppdName), kPMNoError);
  EXPECT_EQ(ppdName, "Letter");
  EXPECT_EQ(paper.width, 612);
  EXPECT_EQ(paper.height, 792);
  // The PPD measures its area from the lower left corner, so the top margin is 792 - 756 = 36 and
  // the right one 612 - 594 = 18. Left and bottom are taken directly as 18 and 36.
  PMRect margins{};
  EXPECT_EQ(PMPaperGetMargins(paper, &margins), kPMNoError);
  // ImageableArea "18 36 594 756": left, bottom, right, top.
  expectRect(margins, PMRect{36, 18, 36, 18}, "Letter margins");

  // Names the PPD does not list are refused, and so are the custom size form and the empty name.
  for (const char* missing : {"A3", "Custom.200x300", ""}) {
    EXPECT_EQ(PMPaperCreateWithPPDPaperName(ppd.get(), missing, &paper), kPMInvalidParameter)
        << missing;
  }
}

TEST(PageFormat, CustomPaperRefusesSizesThatAreNoLengths) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  struct Case {
    double width, height;
    PMRect margins;
  };
  // Zero, negative, infinite and NaN lengths are refused. In the last row each length is valid by
  // itself, but the margins use up the width: 100 - 50 - 50 = 0.
  const Case refused[] = {
      {0, 200, {0, 0, 0, 0}},     {100, -1, {0, 0, 0, 0}},   {inf, 200, {0, 0, 0, 0}},
      {100, nan, {0, 0, 0, 0}},   {100, 200, {-1, 0, 0, 0}}, {100, 200, {0, nan, 0, 0}},
      {100, 200, {0, 50, 0, 50}},  // nothing left to print on
  };
  for (const Case& c : refused) {
    PMPaper paper;
    // The marker shows that a refused call leaves the caller's paper as it was.
    paper.paperID = "untouched";
    EXPECT_EQ(PMPaperCreateCustom(*DialogPrinter::forPPDFile("x.ppd"), "id", "name", c.width,
                                  c.height, c.margins, &paper),
              kPMInvalidParameter)
        << c.width << "x" << c.height;
    EXPECT_EQ(paper.paperID, "untouched");
  }
  std::string ppdName;
  // A custom paper is valid without a PPD name, so asking for one reports a missing key, not a bad
  // parameter.
  EXPECT_EQ(PMPaperGetPPDPaperName(customPaper(100, 200, {1, 2, 3, 4}), &ppdName), kPMKeyNotFound);
}

TEST(PageFormat, UnadjustedRectanglesInBothOrientations) {
  // 100 x 200 points, margins top 1, left 2, bottom 3, right 4.
  auto pageFormat = PMCreatePageFormatWithPMPaper(customPaper(100, 200, {1, 2, 3, 4}));
  PMRect paper{}, page{};
  // The paper starts one top margin above and one left margin beside the page, at -1 and -2, and
  // ends at 200 - 1 = 199 and 100 - 2 = 98. The page is what the margins leave: 200 - 1 - 3 = 196
  // high and 100 - 2 - 4 = 94 wide.
  ASSERT_EQ(PMGetUnadjustedPaperRect(*pageFormat, &paper), kPMNoError);
  ASSERT_EQ(PMGetUnadjustedPageRect(*pageFormat, &page), kPMNoError);
  expectRect(paper, PMRect{-1, -2, 199, 98}, "portrait paper");
  expectRect(page, PMRect{0, 0, 196, 94}, "portrait page");

  // After turning, the left margin 2 is on top and the bottom margin 3 on the left. The paper
  // therefore ends at 100 - 2 = 98 and 200 - 3 = 197, and the page is 94 high and 196 wide.
  ASSERT_EQ(PMSetOrientation(*pageFormat, kPMLandscape), kPMNoError);
  ASSERT_EQ(PMGetUnadjustedPaperRect(*pageFormat, &paper), kPMNoError);
  ASSERT_EQ(PMGetUnadjustedPageRect(*pageFormat, &page), kPMNoError);
  // Turned: 200 wide, 100 high; the left margin is now on top.
  expectRect(paper, PMRect{-2, -3, 98, 197}, "landscape paper");
  expectRect(page, PMRect{0, 0, 94, 196}, "landscape page");

  // A refused orientation must not replace the landscape set before.
  EXPECT_EQ(PMSetOrientation(*pageFormat, 3), kPMInvalidParameter);
  PMOrientation orientation{};
  EXPECT_EQ(PMGetOrientation(*pageFormat, &orientation), kPMNoError);
  EXPECT_EQ(orientation, kPMLandscape);

  // A page format may exist without a paper; the calls that need one then report an invalid page
  // format.
  PageFormat empty;
  EXPECT_EQ(PMGetUnadjustedPaperRect(empty, &paper), kPMInvalidPageFormat);
  PMPaper none;
  EXPECT_EQ(PMGetPageFormatPaper(empty, &none), kPMInvalidPageFormat);
}

TEST(PageFormat, DataRepresentationCarriesThePaperInfoTicketAndReadsBack) {
  for (PMOrientation orientation : {kPMPortrait, kPMLandscape}) {
    // Fractions and unequal top and bottom margins make swapped or rounded values show up after
    // the round trip.
    auto pageFormat = PMCreatePageFormatWithPMPaper(customPaper(1700.5, 2000, {5, 3, 8.5, 3}));
    pageFormat->orientation = orientation;
    Data data;
    ASSERT_EQ(PMPageFormatCreateDataRepresentation(*pageFormat, kPMDataFormatXMLMinimal, &data),
              kPMNoError);
    auto plist = parsePropertyList(data, "test");
    ASSERT_TRUE(plist.ok() && plist->isDictionary());
    const Value& ticket = (*plist)[kPMPaperInfoTicketKey];
    ASSERT_TRUE(ticket.isDictionary());
    PMRect paperRect{};
    PMGetUnadjustedPaperRect(*pageFormat, &paperRect);
    // The ticket stores the rectangle as it is turned, as an array in the order top, left, bottom,
    // right.
    EXPECT_EQ(ticket[kPMUnadjustedPaperRectKey],
              Value(Array{Value(paperRect.top), Value(paperRect.left), Value(paperRect.bottom),
                          Value(paperRect.right)}));
    EXPECT_TRUE(ticket[kPMUnadjustedPageRectKey].isArray());

    std::shared_ptr<PageFormat> back;
    ASSERT_EQ(PMPageFormatCreateWithDataRepresentation(data, &back), kPMNoError);
    EXPECT_EQ(back->orientation, orientation);
    ASSERT_TRUE(back->paper.has_value());
    EXPECT_EQ(back->paper->paperID, "Custom_100.00x200.00");
    // The width must be 1700.5 in landscape too, where the stored rectangle is 2000 wide, so
    // reading has to undo the turn.
    EXPECT_DOUBLE_EQ(back->paper->width, 1700.5);
    EXPECT_DOUBLE_EQ(back->paper->height, 2000);
    expectRect(back->paper->margins, PMRect{5, 3, 8.5, 3}, "margins after the round trip");
  }
}

TEST(PageFormat, DataRepresentationThatIsNoPageFormatIsRefused) {
  const char* bad[] = {
      "not a property list",
      "<plist><array/></plist>",
      // A paper rectangle of three numbers.
      "<plist><dict><key>com.apple.print.PageFormat.PMOrientation</key><integer>1</integer>"
      "<key>com.apple.print.subTicket.paper_info_ticket</key><dict>"
      "<key>com.apple.print.PaperInfo.PMUnadjustedPaperRect</key><array><real>0</real>"
      "<real>0</real><real>10</real></array>"
      "<key>com.apple.print.PaperInfo.PMUnadjustedPageRect</key><array><real>0</real>"
      "<real>0</real><real>10</real><real>10</real></array></dict></dict></plist>",
      // A page larger than its paper.
      "<plist><dict><key>com.apple.print.PageFormat.PMOrientation</key><integer>1</integer>"
      "<key>com.apple.print.subTicket.paper_info_ticket</key><dict>"
      "<key>com.apple.print.PaperInfo.PMUnadjustedPaperRect</key><array><real>0</real>"
      "<real>0</real><real>10</real><real>10</real></array>"
      "<key>com.apple.print.PaperInfo.PMUnadjustedPageRect</key><array><real>0</real>"
      "<real>0</real><real>20</real><real>10</real></array></dict></dict></plist>",
      // An orientation that is none (one text in two pieces, hence the parentheses).
      ("<plist><dict><key>com.apple.print.PageFormat.PMOrientation</key><integer>7</integer>"
       "</dict></plist>"),
  };
  for (const char* text : bad) {
    // Data takes just the characters of the text, without the closing null character.
    const std::string_view view(text);
    std::shared_ptr<PageFormat> pageFormat;
    EXPECT_EQ(PMPageFormatCreateWithDataRepresentation(Data(view.begin(), view.end()), &pageFormat),
              kPMInvalidParameter)
        << text;
    // A refusal leaves the result pointer null, so no half-read page format gets out.
    EXPECT_EQ(pageFormat, nullptr);
  }
}

}  // namespace
