#include "caretaker/settings/MediaPanel.h"

namespace caretaker {

MediaPanel::MediaPanel(std::shared_ptr<VQUtilityInformation> viewInfo,
                       std::shared_ptr<VQPrinterInformation> printerInfo,
                       std::shared_ptr<VQUtilityLocalize> localize, View* mainView)
    : ViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView),
      mainView_(mainView) {
  setZep_functionView(platform::ui::View::make(platform::ui::Rect{
      {0, 0}, mainView != nullptr ? mainView->frame().size : platform::ui::Size{}}));
}

DirectorLink* MediaPanel::director() const {
  if (zep_director() != nullptr) return zep_director();
  return mainView_ != nullptr ? directorOfWindow(mainView_->window()) : nullptr;
}

bool MediaPanel::statusRequestCancelled() const {
  const DirectorLink* link = director();
  return link != nullptr && link->isStatusRequestCancelled();
}

MediaMaintenance& MediaPanel::maintenance() {
  // The director sets the maintenance object after creation: the interface
  // follows the object set now.
  if (!injectedMaintenance_ &&
      (!mediaMaintenance_ || maintenanceUsed_ != zep_printerMaintenance())) {
    maintenanceUsed_ = zep_printerMaintenance();
    mediaMaintenance_ = mediaMaintenanceOf(maintenanceUsed_);
  }
  return *mediaMaintenance_;
}

}  // namespace caretaker
