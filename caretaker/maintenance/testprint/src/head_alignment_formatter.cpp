// The head-alignment value formatter (see HeadAlignmentFormatter.h).
#include "caretaker/testprint/HeadAlignmentFormatter.h"

#include <limits>

#include "platform/ui/application.h"

namespace caretaker::testprint {

// The integer text begins with, read as a scanner reads it (spaces, sign,
// ASCII digits); saturated at the 64-bit limits; none when no digit
// follows.
std::optional<std::int64_t> scanLeadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // A plus or minus is consumed either way, but only the minus changes the result; a sign with no
  // digit behind it yields no number at the next test.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // The test comes before the multiplication, so the product cannot overflow: after
    // 922337203685477580 a 7 still gives the exact limit and an 8 saturates. Once at kLimit the
    // value stays there, and since it is not negative, the final negation cannot overflow either.
    value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
  }
  return negative ? -value : value;
}

std::string signedValueText(std::int64_t value) {
  return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

namespace {

bool isSignOrEmpty(std::string_view text) { return text.empty() || text == "+" || text == "-"; }

HeadAlignmentFormatter::PartialAnswer refuse() {
  platform::ui::Application::shared().beep();
  return {};
}

}  // namespace

std::string HeadAlignmentFormatter::stringForObjectValue(const platform::Value& value) const {
  if (value.isNumber()) return signedValueText(value.intValue());
  if (value.isString()) {
    // Text such as "5" is shown as "+5" and "7 mm" as "+7"; text with no leading number, such as a
    // lone sign, is shown as it stands.
    if (auto number = scanLeadingInteger(*value.asString())) return signedValueText(*number);
    return *value.asString();
  }
  return "";
}

std::string HeadAlignmentFormatter::editingStringForObjectValue(const platform::Value& value) const {
  // While the value is edited, text comes back exactly as stored, so no plus appears that was not
  // typed; a number still gets its sign.
  if (value.isString()) return *value.asString();
  if (value.isNumber()) return signedValueText(value.intValue());
  return "";
}

std::optional<platform::Value> HeadAlignmentFormatter::getObjectValue(std::string_view text) const {
  // An unfinished entry is a legal value here and skips the range test, so code that reads the
  // result must expect a lone sign or empty text.
  if (isSignOrEmpty(text)) return platform::Value(std::string(text));
  const auto value = scanLeadingInteger(text);
  if (!value || *value < minValue_ || *value > maxValue_) return std::nullopt;
  // The rest of the text must begin an integer from every later position, down to the last
  // character: "+12" passes through "12" and "2", while "12a" fails at "a". The result stays text
  // and is not turned into a number.
  for (std::size_t start = 1; start < text.size(); ++start)
    if (!scanLeadingInteger(text.substr(start))) return std::nullopt;
  return platform::Value(std::string(text));
}

HeadAlignmentFormatter::PartialAnswer HeadAlignmentFormatter::isPartialStringValid(
    std::string_view proposed, Range proposedSelection, std::string_view /*original*/,
    Range originalSelection) const {
  if (isSignOrEmpty(proposed)) return PartialAnswer{true, std::nullopt, proposedSelection};
  // A sign only at the first position.
  if (proposed.find_first_of("+-", 1) != std::string_view::npos) return refuse();
  if (!scanLeadingInteger(proposed)) return refuse();
  // The old caret and the new one enclose what was just typed or pasted, so the text splits into
  // prefix, inserted part and suffix without comparing it with the original.
  const std::size_t start = originalSelection.location;
  const std::size_t caret = proposedSelection.location;
  // Nothing inserted (a deletion, say).
  if (caret == start) return PartialAnswer{true, std::nullopt, proposedSelection};
  if (start > caret || caret > proposed.size()) return refuse();
  const std::string_view inserted = proposed.substr(start, caret - start);
  const auto typed = scanLeadingInteger(inserted);
  if (!typed) {
    // A sign typed in front of existing digits is accepted as it is; anywhere else, inserted text
    // without a number is refused.
    if ((inserted == "+" || inserted == "-") && start == 0)
      return PartialAnswer{true, std::nullopt, proposedSelection};
    return refuse();
  }
  // With "+0" before a typed 5 the prefix shrinks to "+", giving "+5". A prefix of "10" scans as
  // 10 and stays whole, and value_or(1) keeps a prefix without a number from counting as zero.
  std::string prefix(proposed.substr(0, start));
  // "0", "+0" and "-0" lose their zero: the typed digits replace it.
  if (const std::size_t zero = prefix.find('0');
      zero != std::string::npos && scanLeadingInteger(prefix).value_or(1) == 0)
    prefix.erase(zero);
  // Printing the scanned number again drops leading zeros and trailing text: a pasted "007"
  // becomes "7" and "3mm" becomes "3".
  const std::string middle = std::to_string(*typed);
  const std::string_view suffix = proposed.substr(caret);
  // No zero in front of other digits.
  if (*typed == 0 && scanLeadingInteger(suffix)) return refuse();
  const std::string candidate = prefix + middle + std::string(suffix);
  std::int64_t divisor = 1;
  // The divisor ends as ten to the power of maxDecimals_ - 1, and the second condition stops it
  // before it overflows. With maxDecimals_ at 3 it is 100, so 99 and -99 divide to 0 and pass,
  // while 100 is refused.
  for (std::int64_t d = 1; d < maxDecimals_ && divisor < std::numeric_limits<std::int64_t>::max() / 10; ++d)
    divisor *= 10;
  const std::int64_t value = scanLeadingInteger(candidate).value_or(0);
  if (value / divisor != 0 || value > maxValue_ || value < minValue_) return refuse();
  // The rebuilt text is handed back as a replacement with accepted false, even when it equals the
  // proposed text. The caret goes behind the inserted digits, counted in the new text because
  // prefix and middle may have become shorter.
  return PartialAnswer{false, candidate,
                       Range{prefix.size() + middle.size(), originalSelection.length}};
}

bool HeadAlignmentFormatter::isPartialStringValid(std::string_view partial) {
  // The whole text is judged as if pasted into an empty field. A replacement equal to the input
  // counts as valid, since the full check reports plain digits that way; "007" fails because its
  // replacement is "7".
  const PartialAnswer answer =
      isPartialStringValid(partial, Range{partial.size(), 0}, "", Range{0, 0});
  return answer.accepted || (answer.replacement && *answer.replacement == partial);
}

platform::ui::PartialStringCheck HeadAlignmentFormatter::checkPartialString(
    std::string_view proposed, Range proposedSelection, std::string_view original,
    Range originalSelection) {
  PartialAnswer answer =
      isPartialStringValid(proposed, proposedSelection, original, originalSelection);
  return platform::ui::PartialStringCheck{answer.accepted, std::move(answer.replacement),
                                          answer.selection};
}

}  // namespace caretaker::testprint
