// The program's acts on the layout window (window_acts.h).
#include "pagearranger/windows/window_acts.h"

#include <charconv>
#include <sstream>

#include "platform/ui/acts.h"

namespace pagearranger::windows {

namespace {

// The whole word must be used up: "12" and "-5" pass, while "12x", "+5", an empty word and a
// number too large for long do not.
bool isWholeNumber(const std::string& word) {
  long value = 0;
  const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), value);
  return problem == std::errc() && end == word.data() + word.size();
}

// The acts of the widget model on a view of the window (the editing view
// is "layoutView"), with the number of words each takes at least and at
// most (drag takes any number of points).
struct ViewActShape {
  // Both counts include the verb: drag's 4 are the verb, the view and two points.
  const char* verb;
  std::size_t fewest, most;
  const char* takes;
};
constexpr ViewActShape kViewActs[] = {
    {"drag", 4, 64, "a view and two or more points X,Y, then keys held"},
    {"key", 3, 4, "a view and a key name, then keys held"},
    {"rightclick", 2, 4, "a view, then a point X,Y and keys held, each when wanted"},
    // The print panel's sheet (and any other control of the window).
    {"click", 2, 3, "a control, then keys held"},
    {"select", 3, 64, "a pop-up and the value its item carries"},
};

// The pointer leads into the constant table and stays valid. Null means the verb has no entry
// there, as with "zoom" or "print".
const ViewActShape* viewActShape(const std::string& verb) {
  for (const ViewActShape& shape : kViewActs)
    if (verb == shape.verb) return &shape;
  return nullptr;
}

}  // namespace

// Looks at the verb alone; parseWindowAct checks the rest. The test for an empty act must come
// first, since act[0] is read after it.
bool isWindowAct(const WindowAct& act) {
  return !act.empty() && (act[0] == "zoom" || act[0] == "toolbar" || act[0] == "menu" ||
                          act[0] == "print" || viewActShape(act[0]) != nullptr);
}

// Fails in two ways. Text that is no window act leaves error untouched, so that a caller can try
// it as something else; a known verb with the wrong words fills error when one is given.
std::optional<WindowAct> parseWindowAct(const std::string& text, std::string* error) {
  std::istringstream words(text);
  WindowAct act;
  for (std::string word; words >> word;) act.push_back(word);
  if (!isWindowAct(act)) return std::nullopt;
  if (const ViewActShape* shape = viewActShape(act[0])) {
    if (act.size() >= shape->fewest && act.size() <= shape->most) return act;
    if (error != nullptr) *error = "\"" + text + "\" takes " + shape->takes;
    return std::nullopt;
  }
  if (act[0] == "print") {
    if (act.size() == 1) return act;
    if (error != nullptr) *error = "\"" + text + "\" takes nothing more";
    return std::nullopt;
  }
  // Here the verb is zoom, toolbar or menu, and each takes one more word. "zoom 150" passes, "zoom
  // 150%" does not, and a toolbar identifier is not checked against the table.
  const bool wellFormed = act.size() == 2 && (act[0] == "toolbar" || isWholeNumber(act[1]));
  if (!wellFormed) {
    if (error != nullptr)
      *error = "\"" + text + "\" takes " +
               (act[0] == "toolbar" ? "one item identifier" : "one whole number");
    return std::nullopt;
  }
  return act;
}

// Expects an act that parseWindowAct returned: act[0], and act[1] for a zoom, are read without
// looking at the size.
platform::Status runWindowAct(ZEPFLWindowController& controller, const WindowAct& act) {
  platform::ui::Window* window = controller.window();
  if (window == nullptr) return platform::Status::failure("no layout window for \"" + act[0] + "\"");
  if (act[0] == "zoom") {
    if (controller.zoomComboBox_ == nullptr || !platform::ui::enter(*controller.zoomComboBox_, act[1]))
      return platform::Status::failure("the zoom box refused \"" + act[1] + "\"");
    return platform::Status::success();
  }
  if (act[0] == "print") {
    // The print command, as the File menu's Print sends it to the document.
    if (controller.layoutDocument_ == nullptr ||
        !controller.layoutDocument_->tryToPerform("print:", nullptr))
      return platform::Status::failure("the layout has no print command");
    return platform::Status::success();
  }
  // Toolbar, menu and view acts go on as one line of text, rejoined with single spaces whatever
  // spacing was typed.
  std::string text = act[0];
  for (std::size_t i = 1; i < act.size(); ++i) text += " " + act[i];
  return platform::ui::performAct(*window, text);
}

// The zoom line is there even without a zoom box, then with nothing after the colon. Other lines
// are left out when their object is missing, and without a toolbar the text ends early.
std::string windowDumpText(ZEPFLWindowController& controller) {
  std::ostringstream out;
  out << "zoom: " << (controller.zoomComboBox_ ? controller.zoomComboBox_->stringValue() : "")
      << "\n";
  if (controller.layoutDocument_ != nullptr)
    out << "previews: " << (controller.layoutDocument_->imageKeep() ? "cached" : "high resolution")
        << "\n";
  if (controller.scrollView_ != nullptr)
    out << "rulers: " << (controller.scrollView_->rulersVisible() ? "shown" : "hidden") << "\n";
  platform::ui::Window* window = controller.window();
  if (window == nullptr || window->toolbar() == nullptr) return out.str();
  out << "toolbar: " << (window->toolbar()->isVisible() ? "shown" : "hidden") << "\n";
  for (const auto& item : window->toolbar()->items()) {
    // Validated first, so that the dump tells the item's state now and not that of an earlier
    // validation.
    item->validate();
    out << "  " << item->itemIdentifier() << (item->isEnabled() ? "" : " (disabled)") << "\n";
  }
  return out.str();
}

}  // namespace pagearranger::windows
