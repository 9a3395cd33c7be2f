// pde-host's answers to the dialog's modal alerts and windows: the
// --answers list in order, each presentation recorded with what it showed.
#include <string>

#include "harness.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/testing.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace pdehost {

using platform::ui::Button;
using platform::ui::Presentation;

// Hands out the answers in order, for alerts and windows alike. The check comes before the read,
// and used_ moves only when an answer is taken.
long AnswersPresenter::next(const std::string& what) {
  if (used_ >= answers_.size())
    throw MissingAnswer("no answer left for the " + what + " (give one more in --answers)");
  return answers_[used_++];
}

long AnswersPresenter::runAlert(platform::ui::Alert& alert) {
  Presentation shown;
  shown.kind = Presentation::Kind::Alert;
  shown.message = alert.messageText();
  shown.informative = alert.informativeText();
  for (const auto& button : alert.buttons()) shown.buttons.push_back(button->title());
  shown.showsSuppression = alert.showsSuppressionButton();
  shown.showsHelp = alert.showsHelp();
  shown.helpAnchor = alert.helpAnchor();
  // Recorded before the answer is fetched, so an alert that nothing answers still appears in the
  // history when the exception leaves.
  history_.push_back(shown);
  const long answer = next("alert \"" + alert.messageText() + "\"");
  // An alert with no buttons listed counts as having one, so 1000 is accepted for it. With two
  // buttons the valid answers are 1000 and 1001.
  const long buttons = static_cast<long>(alert.buttons().empty() ? 1 : alert.buttons().size());
  if (answer < 1000 || answer >= 1000 + buttons)
    throw MissingAnswer("the alert \"" + alert.messageText() + "\" has no button " +
                        std::to_string(answer));
  // The last entry is still this alert, since nothing after the push adds another.
  history_.back().result = answer;
  return answer;
}

long AnswersPresenter::runModalWindow(platform::ui::Window& window) {
  using namespace platform::ui;
  Presentation shown;
  shown.kind = Presentation::Kind::Window;
  // The title stands in when the window has no identifier.
  shown.name = !window.identifier().empty() ? window.identifier() : window.title();
  View& content = *window.contentView();
  if (auto* field = find<TextField>(content, "messageTextField"))
    shown.message = field->stringValue();
  if (auto* field = find<TextField>(content, "informativeTextField"))
    shown.informative = field->stringValue();
  // The position ties a button to its code: 0 to 1000 and 1 to 1001. A missing button stays null
  // in its place, so the other keeps its code.
  Button* buttons[2] = {find<Button>(content, "defaultButton"),
                        find<Button>(content, "alternateButton")};
  for (Button* button : buttons)
    if (button != nullptr && !button->isHidden()) shown.buttons.push_back(button->title());
  if (auto* box = find<Button>(content, "suppressionButton"))
    shown.showsSuppression = !box->isHidden();
  if (auto* help = find<Button>(content, "helpButton")) shown.showsHelp = !help->isHidden();
  if (auto* picture = find<ImageView>(content, "imageView"); picture && picture->image())
    shown.picture = picture->image()->name();
  history_.push_back(shown);
  // The index is kept because the click below runs the button's action: if that brings up another
  // modal, the history grows, and neither the last entry nor a reference would surely be this
  // window.
  const std::size_t index = history_.size() - 1;
  const long answer = next("window \"" + shown.name + "\"");
  // Any other answer, or a button that is absent or cannot be clicked, ends in MissingAnswer.
  Button* pressed = answer == 1000 ? buttons[0] : answer == 1001 ? buttons[1] : nullptr;
  if (pressed == nullptr || !click(*pressed))
    throw MissingAnswer("the window \"" + shown.name + "\" has no button " +
                        std::to_string(answer));
  // Clicking must have ended the modal. The code returned is the one the window's own action set,
  // not the answer that chose the button.
  const auto code = Application::shared().pendingModalCode();
  if (!code)
    throw MissingAnswer("the window \"" + shown.name + "\" did not end with " +
                        std::to_string(answer));
  history_[index].result = *code;
  return *code;
}

}  // namespace pdehost
