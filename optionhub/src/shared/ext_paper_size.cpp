/*
 * Renders a custom paper's ID, display name, width and height as one line of text, with (null) for
 * a missing one.
 */
#include "ext_paper_size.h"

namespace optionhub {

std::string ExtPaperSize::description() const {
  // The quotes keep an empty string, shown as "", distinct from an absent one.
  const auto text = [](const std::optional<std::string>& s) {
    return s ? "\"" + *s + "\"" : std::string("(null)");
  };
  const auto number = [](const platform::Value& v) {
    return v.isNull() ? std::string("(null)") : v.stringValue();
  };
  return "{customPaperID = " + text(customPaperID_) +
         "; customDispName = " + text(customDispName_) + "; customWidth = " + number(customWidth_) +
         "; customHeight = " + number(customHeight_) + ";}";
}

}  // namespace optionhub
