// Validation of the preview's toolbar items that show a view.
#include "pagekit/view_toolbar_item.h"

#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/document.h"
#include "platform/ui/window.h"
#include "platform/ui/window_controller.h"

namespace pagekit {

using platform::ui::Control;

// An item that shows a view leaves its enabled state to the controls inside that view; an item
// without one takes the ordinary validation of the base class.
void ZEPPVViewToolbarItem::validate() {
  if (view() != nullptr) {
    viewItemValidate();
  } else {
    ToolbarItem::validate();
  }
}

void ZEPPVViewToolbarItem::viewItemValidate() {
  for (const auto& subview : view()->subviews()) {
    // Subviews that are not controls are skipped and keep whatever state they have.
    auto* control = dynamic_cast<Control*>(subview.get());
    if (control == nullptr) continue;
    const std::string& action = control->action();
    const platform::ui::UserInterfaceItem item{action, control->tag(), control};
    bool enabled = false;
    // The first choice is the target the application finds for the action. Its answer is final:
    // the document is not asked when a target refuses.
    if (platform::ui::Responder* target =
            platform::ui::Application::shared().targetForAction(action, control->target(), control)) {
      enabled = target->validateUserInterfaceItem(item);
    } else {
      // Without a target the window's document decides. Any missing link on the way from window to
      // controller to document, an empty action or an action the document does not respond to
      // leaves the control disabled.
      const platform::ui::Window* window = control->window();
      const platform::ui::WindowController* controller =
          window != nullptr ? window->windowController() : nullptr;
      platform::ui::Document* document = controller != nullptr ? controller->document() : nullptr;
      enabled = document != nullptr && !action.empty() && document->respondsTo(action) &&
                document->validateUserInterfaceItem(item);
    }
    control->setEnabled(enabled);
  }
}

}  // namespace pagekit
