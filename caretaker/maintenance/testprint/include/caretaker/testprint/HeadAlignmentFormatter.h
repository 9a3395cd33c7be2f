// HeadAlignmentFormatter: formats and checks the value typed next to a
// slider of the manual head-alignment sheet: a small signed integer shown
// with an explicit plus sign for positive values ("+3", "0", "-2"). As the
// user types, anything that would not read as a value in range is refused
// with a beep; an accepted keystroke may come back rewritten (a leading
// zero dropped: "+0" then 1 gives "+1") with the caret after the typed
// digits.
//
// Texts are UTF-8; positions count bytes. Integers are read as a scanner
// reads them: leading spaces, an optional sign, digits (ASCII only: other
// digits and marks read as no integer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/ui/formatter.h"

namespace platform::ui {
class TextField;
}

namespace caretaker::testprint {

// The integer a text begins with, read as a scanner reads it (leading
// spaces, an optional sign, ASCII digits), saturated at the 64-bit limits;
// none when no digit follows.
std::optional<std::int64_t> scanLeadingInteger(std::string_view text);
// A setting value as the sheet shows it: "+v" above 0, else "v".
std::string signedValueText(std::int64_t value);

class HeadAlignmentFormatter : public platform::ui::Formatter {
 public:
  using Range = platform::ui::TextRange;
  // The answer of the typing check: accepted as proposed; or refused, with
  // a replacement the field takes instead (text and selection) when there
  // is one, else the field keeps its text (and the formatter beeped).
  struct PartialAnswer {
    bool accepted = false;
    std::optional<std::string> replacement;
    Range selection;
  };

  std::int64_t maxValue() const { return maxValue_; }
  void setMaxValue(std::int64_t value) { maxValue_ = value; }
  std::int64_t minValue() const { return minValue_; }
  void setMinValue(std::int64_t value) { minValue_ = value; }
  // The value must have fewer digits than this (2: -9 to 9).
  std::int64_t maxDecimals() const { return maxDecimals_; }
  void setMaxDecimals(std::int64_t value) { maxDecimals_ = value; }
  platform::ui::TextField* controlObject() const { return controlObject_; }
  void setControlObject(platform::ui::TextField* field) { controlObject_ = field; }
  bool isEditText() const { return false; }

  // A number v: "+v" when positive, else "v"; a text that begins with an
  // integer: that integer so formatted; another text as it is; anything
  // else: "".
  std::string stringForObjectValue(const platform::Value& value) const;
  // A text as it is, a number formatted, anything else "".
  std::string editingStringForObjectValue(const platform::Value& value) const;
  // The final check: the text itself becomes the object value when "",
  // "+", "-", or an integer in range of which every suffix after the first
  // character also begins with an integer.
  std::optional<platform::Value> getObjectValue(std::string_view text) const;
  // The typing check: proposed is the text after the keystroke, the caret
  // at proposedSelection.location; original and its selection before it.
  PartialAnswer isPartialStringValid(std::string_view proposed, Range proposedSelection,
                                     std::string_view original, Range originalSelection) const;
  // The whole-text form: the text as a paste over everything.
  bool isPartialStringValid(std::string_view partial) override;
  // The fields' full check: the typing check above, so a field takes the
  // rewritten text with its caret.
  platform::ui::PartialStringCheck checkPartialString(std::string_view proposed,
                                                      Range proposedSelection,
                                                      std::string_view original,
                                                      Range originalSelection) override;

 private:
  std::int64_t maxValue_ = 7;
  std::int64_t minValue_ = -7;
  std::int64_t maxDecimals_ = 2;
  platform::ui::TextField* controlObject_ = nullptr;  // not owned
};

}  // namespace caretaker::testprint
