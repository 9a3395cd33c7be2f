// The head-alignment value formatter as tables: keystrokes into a field
// (accepted, rewritten with the caret after the typed digits, or refused
// with a beep), the display and editing texts, the final check, and bad
// input (signs inside, other digits, direction marks, a megabyte).
#include <gtest/gtest.h>

#include "caretaker/testprint/AlignmentTextField.h"
#include "caretaker/testprint/HeadAlignmentFormatter.h"
#include "platform/ui/text_field_delegate.h"
#include "platform/ui/application.h"

namespace testprinttest {
namespace {

using caretaker::testprint::HeadAlignmentFormatter;
using Range = HeadAlignmentFormatter::Range;

// A field's text and caret, typed into as the text system does: the
// inserted text replaces the selection, then the formatter answers.
struct Field {
  // Text and caret persist from one keystroke to the next, so a refused keystroke leaves both as
  // they were and the next one starts from there.
  std::string text;
  std::size_t caret = 0;
  int beeps = 0;

  // Inserts at the caret, asks the formatter, then follows one of three answers: accepted takes
  // the proposal, a replacement takes the formatter's own text and caret, and neither leaves the
  // field untouched. The caret counts bytes of the std::string and must not exceed the text's
  // length, because insert throws beyond it.
  void type(HeadAlignmentFormatter& formatter, const std::string& inserted) {
    std::string proposed = text;
    proposed.insert(caret, inserted);
    // The beep count belongs to the shared application and keeps growing across cases, so the
    // difference around the call is what this keystroke caused.
    const int before = platform::ui::Application::shared().beepCount();
    // The formatter gets the state after the insertion and the state before it, so it can judge
    // the result as well as what was typed. Both ranges have length 0, a bare caret.
    const auto answer = formatter.isPartialStringValid(
        proposed, Range{caret + inserted.size(), 0}, text, Range{caret, 0});
    beeps += platform::ui::Application::shared().beepCount() - before;
    if (answer.accepted) {
      text = proposed;
      caret += inserted.size();
    } else if (answer.replacement) {
      // For "+0" with the caret at 2, typing "1" proposes "+01"; the expected answer is the
      // replacement "+1" with the caret at 2, not the 3 that plain insertion would give.
      text = *answer.replacement;
      caret = answer.selection.location;
    }
  }
};

TEST(HeadAlignmentFormatter, Keystrokes) {
  struct Case {
    const char* what;
    std::string start;
    std::size_t caret;
    std::vector<std::string> typed;
    std::string text;
    std::size_t endCaret;
    int beeps;
  };
  const std::string megabyte(1 << 20, '1');
  // A rewrite without a beep and a refusal with one look alike in the text alone, so the rows
  // state caret and beeps too. The "0" before "3" row expects the caret back at 0 and one beep.
  const Case cases[] = {
      {"8 is above the maximum", "", 0, {"8"}, "", 0, 1},
      {"7 is taken", "", 0, {"7"}, "7", 1, 0},
      {"minus, then 7", "", 0, {"-", "7"}, "-7", 2, 0},
      {"5 after a plus", "+", 1, {"5"}, "+5", 2, 0},
      {"1 after +0 replaces the zero", "+0", 2, {"1"}, "+1", 2, 0},
      {"a zero in front of 3", "3", 0, {"0"}, "3", 0, 1},
      {"12 pasted at once", "", 0, {"12"}, "", 0, 1},
      {"a sign and a digit after a digit", "3", 1, {"-5"}, "3", 1, 1},
      {"a sign inside", "-3", 1, {"+"}, "-3", 1, 1},
      {"full-width digit", "", 0, {"\uff15"}, "", 0, 1},
      {"Arabic-Indic digit after a digit", "3", 1, {"\u0665"}, "3", 1, 1},
      {"a direction mark", "3", 1, {"\u200f"}, "3", 1, 1},
      {"a megabyte of digits", "", 0, {megabyte}, "", 0, 1},
      {"two keystrokes past the range", "", 0, {"-", "8"}, "-", 1, 1}};
  for (const Case& c : cases) {
    HeadAlignmentFormatter formatter;
    Field field{c.start, c.caret};
    // One formatter and one field serve all keystrokes of a row. With "-" then "8" the sign is
    // accepted first, and the refused digit falls back to "-" with the caret at 1, not to the
    // empty start.
    for (const std::string& keys : c.typed) field.type(formatter, keys);
    EXPECT_EQ(field.text, c.text) << c.what;
    EXPECT_EQ(field.caret, c.endCaret) << c.what;
    EXPECT_EQ(field.beeps, c.beeps) << c.what;
  }
}

TEST(HeadAlignmentFormatter, TwelveIsRefusedEvenWithALargerMaximum) {
  HeadAlignmentFormatter formatter;
  // With a maximum of 20 the number 12 is within range, so the refusal here cannot come from the
  // range check.
  formatter.setMaxValue(20);
  Field field;
  field.type(formatter, "12");
  EXPECT_EQ(field.text, "");
  EXPECT_EQ(field.beeps, 1);
}

TEST(HeadAlignmentFormatter, DisplayAndEditingTexts) {
  HeadAlignmentFormatter formatter;
  struct Case {
    platform::Value value;
    const char* shown;
    const char* editing;
  };
  // The two texts part where a value starts with a number but holds more: "3 steps" is shown as
  // "+3" yet edited as it stands. A text without a number passes through both ways, and a missing
  // value or an array gives an empty text.
  const Case cases[] = {{platform::Value(0), "0", "0"},
                        {platform::Value(4), "+4", "+4"},
                        {platform::Value(-4), "-4", "-4"},
                        {platform::Value("3 steps"), "+3", "3 steps"},
                        {platform::Value("abc"), "abc", "abc"},
                        {platform::Value(), "", ""},
                        {platform::Value(platform::Array{}), "", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(formatter.stringForObjectValue(c.value), c.shown) << c.shown;
    EXPECT_EQ(formatter.editingStringForObjectValue(c.value), c.editing) << c.editing;
  }
}

TEST(HeadAlignmentFormatter, TheFinalCheck) {
  HeadAlignmentFormatter formatter;
  struct Case {
    const char* text;
    bool accepted;
  };
  // An empty text and a lone sign pass although they hold no digit, so whoever reads the value
  // must cope with them. A wrong character after a valid start, as in "5a", fails the whole text.
  const Case cases[] = {{"", true},    {"+", true},   {"-", true},  {"+5", true}, {"-7", true},
                        {"7", true},   {"8", false},  {"-8", false}, {"5a", false},
                        {"x", false},  {"+5-", false}};
  for (const Case& c : cases) {
    const auto value = formatter.getObjectValue(c.text);
    EXPECT_EQ(value.has_value(), c.accepted) << c.text;
    if (value) {
      // The result stays a text and is not turned into a number: "+5" keeps its plus sign.
      EXPECT_EQ(*value, platform::Value(c.text)) << "the text itself";
    }
  }
}

}  // namespace
}  // namespace testprinttest

namespace testprinttest {
namespace {

// The value sheet hears the field's end of editing whenever it loses the
// focus, marked as a resign rather than a text movement.
class EndRecorder : public platform::ui::TextFieldDelegate {
 public:
  // Stores a copy of the dictionary, so the test can look at it after the call has returned.
  void controlTextDidEndEditing(platform::ui::TextField&, const platform::Dictionary& info) override {
    ends.push_back(info);
  }
  std::vector<platform::Dictionary> ends;
};

TEST(AlignmentTextField, LeavingTheFieldAlwaysEndsItsEditingForTheDelegate) {
  caretaker::testprint::AlignmentTextField field;
  EndRecorder recorder;
  field.setDelegate(&recorder);
  // No text was typed and no editing was begun beforehand, yet giving up the focus must still
  // report exactly one end.
  EXPECT_TRUE(field.resignFirstResponder());
  ASSERT_EQ(recorder.ends.size(), 1u);
  EXPECT_EQ(recorder.ends[0].get("resignResponder").intValue(), 17);
  // The key has to be missing altogether; a zero under it would still be found.
  EXPECT_EQ(recorder.ends[0].find(platform::ui::kTextMovementKey), nullptr);
  // Locals are destroyed in reverse order, so the recorder goes before the field. Clearing the
  // delegate keeps the field from holding a pointer to a dead object meanwhile.
  field.setDelegate(nullptr);
}

}  // namespace
}  // namespace testprinttest
