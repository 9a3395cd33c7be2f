// Sample model 611's print dialog as the benchmarks open it: the local PPD
// from the source tree's fixtures, the resources from its data/install, and
// the quality/media panel (the first panel) shown. Shared by the dialogpane
// and ui-qt benchmarks so that both measure the very same dialog.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "dialogpane/panel_factory.h"
#include "dialogpane/quality_media_pde.h"
#include "platform/core/paths.h"
#include "platform/printing/dialog_host.h"

namespace benchdialog {

struct Model611Dialog {
  std::shared_ptr<platform::PrintDialogHost> host;
  PDEPlugIn2 plugIn;
  std::vector<std::shared_ptr<platform::PDEPanel>> panels;
  std::shared_ptr<QualityMediaPDE2> qualityMedia;
};

// False when the dialog or its quality/media panel (with its view) did not
// come up; `sourceRoot` is the checkout the fixtures are read from.
inline bool openModel611Dialog(Model611Dialog& dialog, const std::filesystem::path& sourceRoot) {
  ::setenv(platform::kInstallDirEnvironmentVariable, (sourceRoot / "data/install").c_str(), 1);
  auto host = platform::PrintDialogHost::openLocalPPDFile(
      sourceRoot / "testing/fixtures/ppd/kelvo-klv-s1000-pro.ppd");
  if (!host.ok()) return false;
  dialog.host = std::move(host).value();
  auto panels = dialog.plugIn.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, dialog.host);
  if (!panels || panels->empty()) return false;
  dialog.panels = *panels;
  dialog.qualityMedia = std::dynamic_pointer_cast<QualityMediaPDE2>(panels->front());
  if (dialog.qualityMedia == nullptr || dialog.qualityMedia->panelView() == nullptr) return false;
  dialog.qualityMedia->willShow();
  return true;
}

// As openModel611Dialog, and false too when the panel has no media type pop-up.
inline bool openModel611DialogWithMediaPopup(Model611Dialog& dialog,
                                             const std::filesystem::path& sourceRoot) {
  return openModel611Dialog(dialog, sourceRoot) &&
         dialog.qualityMedia->outlets().mediaTypePopup != nullptr;
}

}  // namespace benchdialog
