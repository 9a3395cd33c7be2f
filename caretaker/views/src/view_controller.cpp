// The function view base: fields, hooks, the two common sheets, job titles
// and the settings refresh. The control factories are in
// view_controller_controls.cpp, the constraint layout in
// view_controller_layout.cpp.
#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/ViewController.h"
#include "platform/ui/sheet.h"
#include "servicekit/Servicekit2.h"

namespace caretaker {

ViewController::ViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                               std::shared_ptr<VQPrinterInformation> printerInfo,
                               std::shared_ptr<VQUtilityLocalize> localize, View* /*mainView*/)
    : viewInfo_(std::move(viewInfo)),
      printerInfo_(std::move(printerInfo)),
      localize_(std::move(localize)) {}

ViewController::~ViewController() = default;

std::int32_t ViewController::printerModelID() const {
  return printerInfo_ != nullptr ? printerInfo_->modelID() : 0;
}

void ViewController::update(const platform::Notification& notification) {
  notifiedEvent_ = notification;
}

void ViewController::notifyEvent(const platform::Notification* event) {
  if (director_ != nullptr) director_->notify(event, *this);
}

// ---- Sheets.

void ViewController::showRemoveQueueSheet() {
  platform::ui::Window* window = functionView_ != nullptr ? functionView_->window() : nullptr;
  if (window == nullptr) return;
  const VQUtilityLocalize localize(printerModelID());
  auto alert = std::make_shared<platform::ui::Alert>();
  alert->setMessageText(
      localize.localizeStringWithKeyArray({"NotificationSheet", "RemoveQueueAlert"}).value_or(""));
  alert->setInformativeText("");
  alert->addButtonWithTitle(
      localize.localizeStringWithKeyArray({"NotificationSheet", "BtnOK"}).value_or(""));
  // Whatever the button, the window closes. The sheet ends on this window,
  // so the window is still there when the completion runs.
  beginSheetModalForWindow(alert, *window, [window](long) { window->close(); });
}

void ViewController::showSimplexAlert() {
  const VQUtilityLocalize localize(0);
  GuidanceSheetRequest request;
  request.hidePrinterImage = false;
  request.messageString =
      localize.localizeStringWithKeyArray({"NotificationSheet", "SimplexAlert"});
  request.okButtonTitle = localize.localizeStringWithKeyArray({"NotificationSheet", "BtnOK"});
  request.extraBezelStyle = 0;
  request.hiddenCancelButton = true;
  // The end target is this view, which keeps the sheet until it ends (the
  // subclasses release it in simplexAlertDidEnd).
  request.didEnd = [this](GuidanceSheetController* sheet, long returnCode) {
    simplexAlertDidEnd(sheet, returnCode);
  };
  showGuidanceOfView(*this, std::move(request));
}

// ---- Job titles and the settings refresh.

std::optional<std::string> ViewController::applySettingJobName() const {
  return VQUtilityLocalize(printerModelID()).zepLocalizeStringJobTitleApplySettings();
}

std::optional<std::string> ViewController::getStatusJobName() const {
  return VQUtilityLocalize(printerModelID()).zepLocalizeStringJobTitleGetStatus();
}

void ViewController::updateRemotePPDSettings() {
  if (maintenance_ == nullptr) return;
  if (printerInfo_ != nullptr && printerInfo_->controlType() == kPrinterControlTypeCommandFilter)
    maintenance_->setJobTitle(getStatusJobName());
  maintenance_->updatePrinterSettingInformation();
}

}  // namespace caretaker
