// What both media panels share: the function view the size of the main
// view, the director found through the main view's window, and the
// maintenance object's answers as one interface (the window's Servicekit2,
// or a test's scripted answers). Layout: the panel's layout class (made
// for the two panels in media_panel.cpp).
#pragma once

#include <memory>

#include "caretaker/FunctionViewController.h"
#include "caretaker/settings/media_maintenance.h"

namespace caretaker {

template <class Layout>
class MediaPanel : public FunctionViewController<Layout, VQUtilityLocalize> {
 public:
  MediaPanel(std::shared_ptr<VQUtilityInformation> viewInfo,
             std::shared_ptr<VQPrinterInformation> printerInfo,
             std::shared_ptr<VQUtilityLocalize> localize, platform::ui::View* mainView);

  // Tests give scripted answers; by default the object the director set.
  void setMediaMaintenance(std::unique_ptr<MediaMaintenance> maintenance) {
    mediaMaintenance_ = std::move(maintenance);
    injectedMaintenance_ = mediaMaintenance_ != nullptr;
  }

 protected:
  // The director set on the view, else the main view's window's.
  DirectorLink* director() const;
  // The director's status sheet was cancelled by the user.
  bool statusRequestCancelled() const;
  MediaMaintenance& maintenance();

 private:
  platform::ui::View* mainView_ = nullptr;
  std::unique_ptr<MediaMaintenance> mediaMaintenance_;
  std::shared_ptr<servicekit::Servicekit2> maintenanceUsed_;
  bool injectedMaintenance_ = false;
};

}  // namespace caretaker
