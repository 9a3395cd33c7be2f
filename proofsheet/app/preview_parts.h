// The parts of a preview document that the preview's window builds: the
// window controller (ZEPPVWindowController). The document already calls it
// where the preview's flow needs it; its work (the page views, the toolbar)
// comes with the preview window, so the bodies here are empty apart from
// the state the document itself reads. The layout model (ZEPPVData) is
// proofsheet_layout's.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>

#include "platform/ui/window_controller.h"
#include "proofsheet/layout/ZEPPVData.h"

namespace proofsheet {

class JobSettings;
class ZEPPVDocument;

class ZEPPVWindowController : public platform::ui::WindowController {
 public:
  explicit ZEPPVWindowController(std::shared_ptr<platform::ui::Window> window)
      : WindowController(std::move(window)) {}
  std::string className() const override { return "ZEPPVWindowController"; }

  void initializeFromDocument(ZEPPVDocument& /*document*/) {}
  void setRulerUnits(int /*unitMode*/) {}
  void updateView() {}
  void reloadView() {}
  void initializeZoomRatio() {}
  void initializeWindowNumber() {}
  void changeLayoutConstraints() {}
  void initializeIccProfilePopup() {}
  void updateUIItems() {}
  void setProfileMode(int /*mode*/) {}

  // Whether the document's source-profile scan runs: set by the scan thread
  // when it starts, cleared on the main thread when it ends.
  void setScanPDFFlag(bool scanning) { scanning_.store(scanning); }
  bool scanPDFFlag() const { return scanning_.load(); }

 private:
  std::atomic<bool> scanning_{false};
};

}  // namespace proofsheet
