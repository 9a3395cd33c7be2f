/*
 * Checks the PPD text helpers at their exact limits, in bytes, characters and line length.
 */
#include "queuesetup/ppd_output.h"

#include <gtest/gtest.h>

namespace queuesetup {
namespace {

TEST(PPDOutput, CutsAtCharacterBoundaries) {
  // "é" is two bytes: a cut in its middle steps back before it.
  EXPECT_EQ(cutAtCharacter("ab\xC3\xA9", 3), "ab");
  EXPECT_EQ(cutAtCharacter("ab\xC3\xA9", 4), "ab\xC3\xA9");
  // Byte 5 falls inside the second three-byte character, so the cut drops back to 3.
  EXPECT_EQ(cutAtCharacter("\xE3\x81\x82\xE3\x81\x82", 5), "\xE3\x81\x82");
  EXPECT_EQ(firstCharacters("\xE3\x81\x82x\xE3\x81\x82", 2), "\xE3\x81\x82x");
  EXPECT_EQ(characterCount("a\xE3\x81\x82"), 2u);
}

TEST(PPDOutput, FindsTheFirstOverlongLine) {
  std::string text = "*A: 1\n" + std::string(255, 'x') + "\n";
  EXPECT_EQ(PPDOutput::firstOverlongLine(text), std::string::npos);
  // The newline is not counted: 255 bytes pass, 256 do not. Lines count from 1, making this one 3.
  text += std::string(256, 'y') + "\n";
  std::size_t line = 0;
  EXPECT_NE(PPDOutput::firstOverlongLine(text, &line), std::string::npos);
  EXPECT_EQ(line, 3u);
}

}  // namespace
}  // namespace queuesetup
