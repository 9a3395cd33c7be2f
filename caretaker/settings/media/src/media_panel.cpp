/*
 * Holds what the two media panels share: the way to the director and to the maintenance interface.
 * The template bodies live here and are instantiated at the end for the two layout types in use,
 * so a panel with another layout type needs its own line there.
 */
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/settings/MediaPanel.h"

namespace caretaker {

template <class Layout>
MediaPanel<Layout>::MediaPanel(std::shared_ptr<VQUtilityInformation> viewInfo,
                               std::shared_ptr<VQPrinterInformation> printerInfo,
                               std::shared_ptr<VQUtilityLocalize> localize,
                               platform::ui::View* mainView)
    : FunctionViewController<Layout, VQUtilityLocalize>(std::move(viewInfo), std::move(printerInfo),
                                                        std::move(localize), mainView),
      mainView_(mainView) {}

template <class Layout>
DirectorLink* MediaPanel<Layout>::director() const {
  // The panel's own link comes first; the main view's window serves while none is set, for
  // instance during construction. The result can be null.
  if (this->zep_director() != nullptr) return this->zep_director();
  return mainView_ != nullptr ? directorOfWindow(mainView_->window()) : nullptr;
}

template <class Layout>
bool MediaPanel<Layout>::statusRequestCancelled() const {
  const DirectorLink* link = director();
  return link != nullptr && link->isStatusRequestCancelled();
}

template <class Layout>
MediaMaintenance& MediaPanel<Layout>::maintenance() {
  // The director sets the maintenance object after creation: the interface
  // follows the object set now.
  if (!injectedMaintenance_ &&
      (!mediaMaintenance_ || maintenanceUsed_ != this->zep_printerMaintenance())) {
    maintenanceUsed_ = this->zep_printerMaintenance();
    mediaMaintenance_ = mediaMaintenanceOf(maintenanceUsed_);
  }
  // Do not keep this reference: a later call replaces the wrapper when the maintenance object has
  // changed. An injected one is never replaced.
  return *mediaMaintenance_;
}

// The two media panels: media information and media setting.
template class MediaPanel<VQUtilityViewInformation>;
template class MediaPanel<VQUtilityFunctionButtonInformation>;

}  // namespace caretaker
