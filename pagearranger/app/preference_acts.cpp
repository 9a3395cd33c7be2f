// The preferences and Formatting acts (preference_acts.h).
#include "pagearranger/app/preference_acts.h"

#include <algorithm>
#include <map>

#include "pagearranger/preferences/ZEPFLFormat.h"
#include "platform/ui/application.h"
#include "platform/ui/event.h"
#include "platform/ui/testing.h"

namespace pagearranger {

namespace {

using namespace platform::ui;

// Only the characters 0 to 9 count, so signs and spaces fail. An empty word fails too, which is
// how "grid=" and "divisions=" without a value are refused.
bool isDigits(const std::string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A length as the fields take it: digits with at most one "." or ",".
bool isLength(const std::string& word) {
  // Either sign may serve as the decimal mark, but only once: "12,5" and ".5" pass, "1.2,3" has
  // two and fails, and "." fails because no digit is left after the marks are removed.
  const auto separators = std::count_if(word.begin(), word.end(), [](char c) { return c == '.' || c == ','; });
  std::string digits = word;
  std::erase_if(digits, [](char c) { return c == '.' || c == ','; });
  return separators <= 1 && isDigits(digits);
}

// The choices of each key; empty for typed values.
const std::map<std::string, std::vector<std::string>, std::less<>>& preferenceKeys() {
  // The order of the choices matters: choiceIndex turns a position into the matrix column, switch
  // state or menu item to use, so "off" is 0 and "on" is 1. A new key also needs its own branch in
  // runPreferencesAct, whose last branch would otherwise treat it as order.
  static const std::map<std::string, std::vector<std::string>, std::less<>> keys = {
      {"unit", {"mm", "inch"}},
      {"grid", {}},
      {"interval", {}},
      {"divisions", {}},
      {"color", {"0", "1", "2", "3", "4", "5", "6"}},
      {"style", {"0", "1", "2"}},
      {"frames", {"off", "on"}},
      {"order", {"upperright", "upperleft"}},
  };
  return keys;
}

// Cuts at the first "=", so "grid=5" gives "grid" and "5". A word without one gets an empty value,
// which the check then refuses.
std::pair<std::string, std::string> splitPair(const std::string& word) {
  const auto equals = word.find('=');
  if (equals == std::string::npos) return {word, {}};
  return {word.substr(0, equals), word.substr(equals + 1)};
}

// The key has to be in the table, as the lookup is used without a test; checkPreferencesAct sees
// to that first. An unlisted value would give the number of choices, one past the last.
long choiceIndex(const std::string& key, const std::string& value) {
  const auto& choices = preferenceKeys().find(key)->second;
  return static_cast<long>(std::find(choices.begin(), choices.end(), value) - choices.begin());
}

// The user clicks into the field, replaces its text and presses Return.
void typeAndReturn(TextField& field, const std::string& text) {
  if (field.window() != nullptr) field.window()->makeFirstResponder(&field);
  field.setStringValue("");
  type(field, text);
  deliverEvent(field, keyEvent(EventType::KeyDown, FunctionKey::Return, KeyCode::Return));
}

}  // namespace

bool checkFormatAct(const LayoutAct& act, std::string* error) {
  // act[0] is the act's own name, so "format 50 left" has size 3. The size is tested first because
  // the later terms read act[1] and act[2].
  const bool valid = (act.size() == 2 || act.size() == 3) && isDigits(act[1]) &&
                     (act.size() == 2 || act[2] == "left" || act[2] == "right");
  if (!valid && error != nullptr) *error = "\"format\" takes a whole percentage and left or right";
  return valid;
}

// Looks at every pair before any is applied, so one bad pair leaves the preferences as they were.
bool checkPreferencesAct(const LayoutAct& act, std::string* error) {
  const auto fail = [error](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (act.size() < 2) return fail("\"preferences\" takes KEY=VALUE pairs");
  for (std::size_t i = 1; i < act.size(); ++i) {
    const auto [key, value] = splitPair(act[i]);
    const auto found = preferenceKeys().find(key);
    if (found == preferenceKeys().end())
      return fail("\"preferences\" knows unit, grid, interval, divisions, color, style, frames and order");
    const auto& choices = found->second;
    // Keys without a list of choices take typed numbers: whole ones for divisions, lengths for
    // grid and interval.
    const bool valid = choices.empty()
                           ? (key == "divisions" ? isDigits(value) : isLength(value))
                           : std::find(choices.begin(), choices.end(), value) != choices.end();
    if (!valid) return fail("\"preferences\": no value \"" + value + "\" for " + key);
  }
  return true;
}

void runFormatAct(ZEPFLLayoutDocument& document, const LayoutAct& act) {
  if (!checkFormatAct(act, nullptr) || !document.validateMenuItem(LayoutCommand::ShowFormatting))
    return;
  // As the document's Formatting command, with the user's acts while the
  // panel is up.
  ZEPFLFormat format;
  // When the panel cannot be prepared the act ends without effect.
  if (!format.prepare(document.handleManager(), document.unitMode(),
                      document.pageData().displaySize()))
    return;
  {
    // The inner braces end the modal session before the panel is closed below.
    const auto session = Application::shared().beginModalSessionForWindow(*format.panel_);
    format.scaleText_->setStringValue("");
    type(*format.scaleText_, act[1]);
    // A rotation asked for while the switch is disabled is passed over, and the scale is still
    // applied.
    if (act.size() == 3 && format.rotateSwitch_->isEnabled()) {
      // A click flips the switch, so it is clicked only when not yet on.
      if (format.rotateSwitch_->state() != 1) click(*format.rotateSwitch_);
      click(*format.rotateMatrix_, 0, act[2] == "left" ? 1 : 0);
    }
    click(*format.ok_);
  }
  format.panel_->close();
  // Redraws only when the panel's work asks for it.
  if (format.redrawFlag()) document.updateView();
}

void runPreferencesAct(ZEPFLLayoutDocument& document, const LayoutAct& act) {
  if (!checkPreferencesAct(act, nullptr)) return;
  document.showConfiguration();
  ZEPFLPreference& window = document.preferences();
  // Pairs are applied in the order given, so put unit= before the lengths meant in it.
  for (std::size_t i = 1; i < act.size(); ++i) {
    const auto [key, value] = splitPair(act[i]);
    if (key == "unit") {
      click(*window.unitMatrix_, 0, static_cast<int>(choiceIndex(key, value)));
    } else if (key == "grid") {
      typeAndReturn(*window.gridLineText_, value);
    } else if (key == "interval") {
      typeAndReturn(*window.autoLayoutIntervalsText_, value);
    } else if (key == "divisions") {
      typeAndReturn(*window.gridCountText_, value);
    } else if (key == "frames") {
      // The state is compared first, because clicking a box that is already right would turn it
      // the wrong way.
      if (window.doPrint_->state() != choiceIndex(key, value)) click(*window.doPrint_);
    } else {
      PopUpButton* popup = key == "color"   ? window.gridColorPopup_
                           : key == "style" ? window.objectFrameTypePopup_
                                            : window.orderPopup_;
      if (MenuItem* item = popup->itemAtIndex(choiceIndex(key, value))) choose(*popup, *item);
    }
  }
  window.close();
}

}  // namespace pagearranger
