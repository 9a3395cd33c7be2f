// The parts of a preview document that the preview's window and layout
// build: the preview data model (ZEPPVData) and the window controller
// (ZEPPVWindowController). The document already calls them where the
// preview's flow needs them; their work (the pages laid out on virtual
// paper, the page views, the toolbar) comes with the preview window, so the
// bodies here are empty apart from the state the document itself reads.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>

#include "platform/ui/window_controller.h"

namespace proofsheet {

class JobSettings;
class ZEPPVDocument;

class ZEPPVData {
 public:
  void initializeFromDocument(ZEPPVDocument& /*document*/) {}
  void AddPDF(const std::filesystem::path& /*pdf*/, JobSettings& /*settings*/) {}
  void updateFromCupsOption(JobSettings& /*settings*/) {}
  bool containFluorescenceSpotColor() const { return false; }
};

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
