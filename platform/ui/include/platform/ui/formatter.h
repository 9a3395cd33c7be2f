// Formatters: the check a text field asks before it takes an edit.
//
// A field being typed into asks checkPartialString with the text as it
// would read after each keystroke, where the caret would be, and the text
// and selection before the keystroke. The answer takes the edit, refuses
// it (the field keeps its text), or refuses it with a replacement: the
// field then shows the replacement with its selection instead (a formatter
// that rewrites what is typed, "+0" then 1 giving "+1"). A formatter that
// refuses may beep (Application::beep, which counts the beeps, so tests see
// each refusal). The whole-text form isPartialStringValid is what simple
// formatters give; the full check asks it by default.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

// A stretch of a field's text, in bytes of its UTF-8; a caret is a
// stretch of length 0.
struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;
  bool operator==(const TextRange&) const = default;
};

// The answer of a formatter's typing check.
struct PartialStringCheck {
  bool accepted = false;
  // With a refusal: the text and selection the field takes instead.
  std::optional<std::string> replacement;
  TextRange replacementSelection;
};

class Formatter {
 public:
  virtual ~Formatter() = default;
  virtual bool isPartialStringValid(std::string_view partial) = 0;
  // The full check of an edit: proposed is the text after it with the
  // caret at proposedSelection; original and originalSelection are the
  // text and selection before it. By default the whole-text form.
  virtual PartialStringCheck checkPartialString(std::string_view proposed,
                                                TextRange proposedSelection,
                                                std::string_view original,
                                                TextRange originalSelection);
};

// A formatter of numbers, written and read in the C locale. Its partial
// check takes everything; subclasses narrow it.
class NumberFormatter : public Formatter {
 public:
  bool isPartialStringValid(std::string_view) override { return true; }
};

}  // namespace platform::ui
