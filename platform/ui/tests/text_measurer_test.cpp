// The fixed text measurer and the label sizes built on it: the panels'
// height arithmetic rests on these figures.
#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/text_field.h"

namespace {

using platform::ui::FixedTextMeasurer;
using platform::ui::Font;

TEST(FixedTextMeasurer, WidthsFollowTheCharacterClasses) {
  const FixedTextMeasurer measurer;
  struct Case {
    const char* text;
    double size;
    double width;  // hand-computed: 0.5 em per character, 1 em wide, 0 marks
  };
  const Case cases[] = {
      {"Hello", 13, 5 * 6.5},
      {"\xE6\x97\xA5\xE6\x9C\xAC", 13, 2 * 13},           // two wide ideographs
      {"e\xCC\x81", 10, 5},                               // e + combining acute: one character
      {"\xE2\x80\x8F-50", 10, 3 * 5},                     // a right-to-left mark takes no room
      {"\xEF\xBC\xA1" "b", 10, 10 + 5},                   // full-width A, then b
      {"", 13, 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(measurer.lineWidth(c.text, Font::systemFont(c.size)), c.width) << c.text;
}

TEST(FixedTextMeasurer, LineHeightsAreTheLabelHeights) {
  const FixedTextMeasurer measurer;
  // ceil(1.25 x size): 13 -> 16.25 -> 17, 11 -> 13.75 -> 14, 10 -> 12.5 -> 13.
  EXPECT_EQ(measurer.lineHeight(Font::systemFont(13)), 17);
  EXPECT_EQ(measurer.lineHeight(Font::boldSystemFont(13)), 17);
  EXPECT_EQ(measurer.lineHeight(Font::systemFont(11)), 14);
  EXPECT_EQ(measurer.lineHeight(Font::systemFont(10)), 13);
}

TEST(FixedTextMeasurer, WrapsGreedilyAtTheAllowedPlaces) {
  const FixedTextMeasurer measurer;
  struct Case {
    const char* text;
    double maxWidth;
    std::vector<std::string> lines;
  };
  // At 10 points a character is 5 wide.
  const Case cases[] = {
      // "aaaa bbbb" is 9 characters = 45; the trailing space hangs.
      {"aaaa bbbb cccc", 45, {"aaaa bbbb", "cccc"}},
      {"aaaa bbbb cccc", 44, {"aaaa", "bbbb", "cccc"}},
      {"well-known", 30, {"well-", "known"}},
      {"abcdefghij", 20, {"abcd", "efgh", "ij"}},  // a word longer than the line
      {"a\nb\rc\xE2\x80\xA8" "d", 0, {"a", "b", "c", "d"}},
      {"a\r\nb", 0, {"a", "b"}},
      // Wide characters break between each other: 2 per 20 points.
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 20, {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E"}},
      {"", 50, {""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(measurer.lines(c.text, Font::systemFont(10), c.maxWidth), c.lines) << c.text;
}

// measure keeps its answers: asked in turn for texts that differ only in
// the font's size, the width or a character, each answer is still its own.
TEST(FixedTextMeasurer, MeasuresEachTextFontAndWidthOnItsOwnWhenAskedAgain) {
  const FixedTextMeasurer measurer;
  struct Case {
    const char* text;
    Font font;
    double maxWidth;
    platform::ui::Size size;  // hand-computed: 0.5 em a character
  };
  const Case cases[] = {
      {"aaaa bbbb", Font::systemFont(10), 0, {45, 13}},
      {"aaaa bbbb", Font::systemFont(10), 30, {20, 26}},  // a word a line
      {"aaaa bbbb", Font::systemFont(13), 0, {58.5, 17}},
      {"aaaa bbbbb", Font::systemFont(10), 0, {50, 13}},
      {"aaaa", Font::systemFont(10), 0, {20, 13}},
      {"aaaa\nbb", Font::systemFont(11), 0, {22, 28}},
  };
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases)
      EXPECT_EQ(measurer.measure(c.text, c.font, c.maxWidth), c.size)
          << c.text << " at " << c.font.size << " in " << c.maxWidth << ", round " << round;
}

TEST(TextField, LabelsFitTheirTextWithinTheirInsets) {
  platform::ui::Application::shared().reset();
  auto label = platform::ui::TextField::labelWithString("Media Type:");
  label->sizeToFit();
  // 11 characters x 6.5 = 71.5, plus the label insets 2 + 2; one 13-point line.
  EXPECT_EQ(label->frame().size, (platform::ui::Size{75.5, 17}));

  // At 11 points (5.5 a character) in a 104-point field: 100 points of text,
  // so "aaaa aaaa aaaa aaaa" (19 characters = 104.5) takes two lines.
  label->setFont(Font::systemFont(11));
  label->setStringValue("aaaa aaaa aaaa aaaa");
  EXPECT_EQ(label->fittedHeight(104), 2 * 14);
  EXPECT_EQ(label->fittedHeight(108.5), 14);
}

// A fitted height is measured against a bounding height (the 640 points of
// the utility's sheets, a function view's height): a text that needs more
// is cut at it, one that needs less keeps its own height.
TEST(TextField, FittedHeightsStopAtTheBoundingHeight) {
  platform::ui::Application::shared().reset();
  auto label = platform::ui::TextField::labelWithString("aaaa aaaa aaaa aaaa");
  label->setFont(Font::systemFont(11));
  struct Case {
    double width;
    double boundingHeight;
    double height;
  };
  // 104 points: two 14-point lines (28); 108.5: one line; 30 points (26 of
  // text, 22 for "aaaa"): a word a line, four lines (56).
  const Case cases[] = {
      {104, 640, 28}, {104, 28, 28}, {104, 27.5, 27.5}, {104, 14, 14}, {104, 0, 0},
      {104, -5, 0},   {108.5, 640, 14}, {108.5, 10, 10}, {30, 640, 56}, {30, 50, 50},
  };
  for (const Case& c : cases)
    EXPECT_EQ(label->fittedHeight(c.width, c.boundingHeight), c.height)
        << c.width << " in " << c.boundingHeight;
  // Without a bounding height a long text keeps its whole height: 2 of 300
  // characters a line at 16 points of text, 300 lines.
  label->setStringValue(std::string(300, 'a') + " " + std::string(300, 'a'));
  EXPECT_EQ(label->fittedHeight(20), 300 * 14);
}

}  // namespace
