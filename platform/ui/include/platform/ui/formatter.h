// Formatters: the check a text field asks before it takes an edit.
//
// A field being typed into asks isPartialStringValid with the text as it
// would read after each keystroke; NO keeps the previous text. A formatter
// that refuses may beep (Application::beep, which counts the beeps, so
// tests see each refusal).
#pragma once

#include <string>
#include <string_view>

namespace platform::ui {

class Formatter {
 public:
  virtual ~Formatter() = default;
  virtual bool isPartialStringValid(std::string_view partial) = 0;
};

// A formatter of numbers, written and read in the C locale. Its partial
// check takes everything; subclasses narrow it.
class NumberFormatter : public Formatter {
 public:
  bool isPartialStringValid(std::string_view) override { return true; }
};

}  // namespace platform::ui
