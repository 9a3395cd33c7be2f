// FunctionViewController: the base of a function view whose panel has a
// layout class and a texts class of its own (the view creator gives each
// panel's view those objects as their base classes). layout() and texts()
// give them as the panel's classes, null when the view holds none or one
// of another class (tests give some views plain objects). The constructor
// also makes the function view: a FunctionView (a plain view unless the
// panel draws one of its own) at the origin, the size of the main view it
// was given.
//
//   class PowerSettingViewController
//       : public FunctionViewController<VQUtilityPowerSettingInformation,
//                                       VQUtilityLocalize> { ... };
#pragma once

#include <memory>

#include "caretaker/ViewController.h"
#include "platform/ui/view.h"

namespace caretaker {

template <class Layout, class Texts, class FunctionView = platform::ui::View>
class FunctionViewController : public ViewController {
 public:
  FunctionViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                         std::shared_ptr<VQPrinterInformation> printerInfo,
                         std::shared_ptr<VQUtilityLocalize> localize, View* mainView)
      : ViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView) {
    const platform::ui::Size size =
        mainView != nullptr ? mainView->frame().size : platform::ui::Size{};
    setZep_functionView(std::make_shared<FunctionView>(platform::ui::Rect{{0, 0}, size}));
  }

 protected:
  const Layout* layout() const { return dynamic_cast<const Layout*>(zep_viewInformation().get()); }
  const Texts* texts() const { return dynamic_cast<const Texts*>(zep_localizeInformation().get()); }
};

}  // namespace caretaker
