// The process-wide guidance sheet presenter, the one that shows a
// GuidanceSheetController, and the function views' way of showing one.
#include "caretaker/GuidanceSheetController.h"
#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/ViewController.h"

namespace caretaker {

namespace {

GuidanceSheetPresenter* installedPresenter = nullptr;

}  // namespace

GuidanceSheetPresenter& GuidanceSheetPresenter::current() {
  static GuidanceSheetControllerPresenter sheetPresenter;
  return installedPresenter != nullptr ? *installedPresenter : sheetPresenter;
}

void GuidanceSheetPresenter::setCurrent(GuidanceSheetPresenter* presenter) {
  installedPresenter = presenter;
}

std::shared_ptr<GuidanceSheetController> GuidanceSheetControllerPresenter::showGuidance(
    GuidanceSheetRequest request) {
  auto sheet = std::make_shared<GuidanceSheetController>(
      request.hidePrinterImage, request.sheetSize, std::move(request.messageString),
      std::move(request.informativeString), std::move(request.okButtonTitle),
      std::move(request.cancelButtonTitle), std::move(request.extraButtonTitle),
      request.extraBezelStyle, std::move(request.extra2ButtonTitle));
  sheet->setZep_mainWindow(request.mainWindow);
  if (request.okButtonIsDefault) sheet->okButtonSetDefault();
  if (request.hiddenExtraButton) sheet->setHiddenExtraButton(true);
  if (request.hiddenCancelButton) sheet->setHiddenCancelButton(true);
  // The end target may release the sheet, and with it this selector, while
  // it runs: the call runs on a copy of the target of its own.
  auto didEnd = std::make_shared<const std::function<void(GuidanceSheetController*, long)>>(
      std::move(request.didEnd));
  sheet->setEndGuidance(request.endReceiver,
                        [didEnd](GuidanceSheetController& ended, platform::Dictionary*) {
                          const auto target = didEnd;
                          if (*target) (*target)(&ended, ended.returnCode());
                        });
  sheet->showGuidance();
  return sheet;
}

void showGuidanceOfView(ViewController& view, GuidanceSheetRequest request) {
  request.mainWindow = view.zep_window();
  request.endReceiver = &view;
  request.okButtonIsDefault = true;
  request.hiddenExtraButton = true;
  view.setZep_guidanceSheet(GuidanceSheetPresenter::current().showGuidance(std::move(request)));
}

}  // namespace caretaker
