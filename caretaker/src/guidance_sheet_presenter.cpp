// The process-wide guidance sheet presenter and its stand-in, an alert
// sheet.
#include "caretaker/GuidanceSheetPresenter.h"
#include "platform/ui/sheet.h"

namespace caretaker {

namespace {

GuidanceSheetPresenter* installedPresenter = nullptr;

}  // namespace

GuidanceSheetPresenter& GuidanceSheetPresenter::current() {
  static AlertGuidanceSheetPresenter standIn;
  return installedPresenter != nullptr ? *installedPresenter : standIn;
}

void GuidanceSheetPresenter::setCurrent(GuidanceSheetPresenter* presenter) {
  installedPresenter = presenter;
}

std::shared_ptr<GuidanceSheetController> AlertGuidanceSheetPresenter::showGuidance(
    GuidanceSheetRequest request) {
  if (request.mainWindow == nullptr) return nullptr;
  auto alert = std::make_shared<platform::ui::Alert>();
  alert->setMessageText(request.messageString.value_or(""));
  alert->setInformativeText(request.informativeString.value_or(""));
  alert->addButtonWithTitle(request.okButtonTitle.value_or(""));
  // The alert's first button (1000) is the sheet's OK button: code 1.
  beginSheetModalForWindow(alert, *request.mainWindow, [didEnd = std::move(request.didEnd)](long) {
    if (didEnd) didEnd(nullptr, 1);
  });
  return nullptr;
}

}  // namespace caretaker
