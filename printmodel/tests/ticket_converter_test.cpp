// Choice keywords <-> numbers by key kind, and the panel's two mappings.
#include "printmodel/ticket_converter.h"

#include <gtest/gtest.h>

namespace {

using printmodel::Number;

TEST(TicketConverter, ChoiceToNumberByKeyKind) {
  struct Case {
    const char* key;
    const char* choice;
    // A null Number here means the choice must come back as unreadable, which is different from 0.
    Number expected;
  };
  const Case cases[] = {
      {"KLVQMediaType", "4294967295", Number(4294967295u)},  // unsigned, not -1
      {"KLVQCustomRollWidth", "60960", Number(60960u)},
      {"KLVQMediaSupply", "4294967295", Number()},  // does not fit 16 bits: unreadable
      {"KLVQMediaSupply", "70", Number(std::int16_t{70})},
      {"KLVQMediaSupply", "-3", Number(std::int16_t{-3})},
      {"KLVQMediaSupply", "Auto", Number(std::int16_t{0})},  // not a number: 0
      {"KLVQPINPrinting", "True", Number(std::int16_t{2})},
      {"KLVQPINPrinting", "False", Number(std::int16_t{1})},
      {"KLVQPINPrinting", "true", Number(std::int16_t{1})},  // exact comparison
      {"KLVQFluorescentSpotColorFFAA00", "True", Number(std::int16_t{2})},
      {"KLVQFSValueFFAA00", "True", Number(std::int16_t{0})},  // not a Boolean key
  };
  ZEPTicketConverter2 converter;
  for (const auto& c : cases) {
    const Number n = converter.choiceNumberForKey(c.key, c.choice);
    EXPECT_EQ(n, c.expected) << c.key << " " << c.choice;
    // The ASSERT ends the test before a null result could be dereferenced by asInteger() below.
    if (!c.expected.isNull()) {
      ASSERT_FALSE(n.isNull()) << c.key << " " << c.choice;
      // Signedness is checked apart from the value, so that a 32-bit unsigned key and a 16-bit
      // signed key cannot be swapped unnoticed.
      EXPECT_EQ(n.asInteger()->isSigned, c.expected.asInteger()->isSigned)
          << c.key << " " << c.choice;
    }
  }
  // An absent choice gives null, whereas unreadable text such as "Auto" gives 0 under a 16-bit
  // key.
  EXPECT_TRUE(converter.choiceNumberForKey("KLVQMediaType", std::nullopt).isNull());
}

TEST(TicketConverter, NumberToChoice) {
  ZEPTicketConverter2 converter;
  // Taken as 32 unsigned bits, -1 is 4294967295, so both numbers yield the same text.
  EXPECT_EQ(converter.choiceStringForKey("KLVQMediaType", Number(-1)), "4294967295");
  EXPECT_EQ(converter.choiceStringForKey("KLVQMediaType", Number(4294967295u)), "4294967295");
  // Writing wraps where reading refuses: 70000 - 65536 = 4464, but a choice too large for 16 bits
  // reads as null.
  EXPECT_EQ(converter.choiceStringForKey("KLVQMediaSupply", Number(70000)), "4464");  // 16-bit
  // The number stays a digit in this direction; "True" is turned into 2 only when reading.
  EXPECT_EQ(converter.choiceStringForKey("KLVQPINPrinting", Number(2)), "2");
  EXPECT_EQ(converter.choiceStringForKey("KLVQPINPrinting", Number()), std::nullopt);
  EXPECT_EQ(converter.resolutionString(600, 1200), "600x1200dpi");
}

TEST(TicketConverter, SliderAndRadioTables) {
  ZEPTicketConverter2 converter;
  // Each pair satisfies quality = 25 - 5 * position, so position 2 gives 15, and the loop checks
  // both directions.
  const std::pair<int, int> slider[] = {{1, 20}, {2, 15}, {3, 10}, {4, 5}, {5, 0}};
  for (const auto& [position, quality] : slider) {
    EXPECT_EQ(converter.printQualityFromPQSlider(position), Number(quality));
    EXPECT_EQ(converter.printQualitySliderFromPQ(quality), Number(position));
  }
  // 0 and 6 lie just beyond the slider's ends.
  for (const Number& outside : {Number(0), Number(6), Number()}) {
    EXPECT_TRUE(converter.printQualityFromPQSlider(outside).isNull());
    EXPECT_TRUE(converter.halftoneFromHTRadio(outside).isNull());
  }
  // 12 falls between the listed 10 and 15 and must not snap to the nearer position.
  EXPECT_TRUE(converter.printQualitySliderFromPQ(12).isNull());
  EXPECT_EQ(converter.halftoneFromHTRadio(2), Number(2595));
  EXPECT_EQ(converter.halftoneRadioFromHT(2560), Number(1));
  EXPECT_TRUE(converter.halftoneRadioFromHT(3072).isNull());
}

}  // namespace
