// The preview window's toolbar items (ZEPPVViewToolbarItem). An item that
// shows a view (the zoom box) validates the controls in it, each by the
// target of its action: the responder the application finds for it, else
// the document of the control's window when the document has the action;
// a control that neither takes is disabled.
#pragma once

#include <string>

#include "platform/ui/toolbar.h"

namespace pagekit {

class ZEPPVViewToolbarItem : public platform::ui::ToolbarItem {
 public:
  using ToolbarItem::ToolbarItem;
  std::string className() const override { return "ZEPPVViewToolbarItem"; }
  // viewItemValidate with a view, the inherited validation without.
  void validate() override;
  void viewItemValidate();
};

}  // namespace pagekit
