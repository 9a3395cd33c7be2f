// The print dialog's extension interface: what a dialog extension bundle's
// principal class and its panels answer to the dialog host.
//
// An extension bundle names its principal class (NSPrincipalClass) and this
// interface (PDEInterfaceIdentifier, PDEInterfaceVersion) in its
// Info.plist, and exports the class through KELVO_PLUGIN_PRINCIPAL_CLASS
// (platform/core/plugin_export.h). The host checks both before it makes an
// object, sends it initWithBundle and then PDEPanelsForType with the print
// dialog's type and its host callback object.
//
// Host and extension link the platform libraries as shared objects, so they
// share one notification centre and one ui::Application.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bundle.h"
#include "platform/core/value.h"
#include "platform/printing/dialog_host.h"
#include "platform/ui/fwd.h"
#include "suite/vendor.h"

namespace platform {

// The printing system's identifier of the print dialog.
inline constexpr const char* kPrintDialogTypeIdentifier = "BDB091F4-E57F-11D3-B5CC-0050E4603277";

// The Info.plist keys that name the interface an extension implements.
inline constexpr const char* kPDEInterfaceIdentifierKey = "PDEInterfaceIdentifier";
inline constexpr const char* kPDEInterfaceVersionKey = "PDEInterfaceVersion";

// The print dialog's notifications (object nil, default centre, main thread).
inline constexpr const char* kPMPrintDestinationPaperDidChangeNotification =
    "PMPrintDestinationPaperDidChangeNotification";
inline constexpr const char* kPMPrintDuplexChangedNotification = "PMPrintDuplexChangedNotification";
inline constexpr const char* kPMPageFormatInfoChangedNotification =
    "PMPageFormatInfoChangedNotification";
inline constexpr const char* kPMPrintColorMatchingTypeDidChangeNotification =
    "PMPrintColorMatchingTypeDidChangeNotification";

// One panel of an extension: the operations the dialog calls on it, on the
// main thread, in the order the host documents (print_dialog.h).
class PDEPanel {
 public:
  virtual ~PDEPanel() = default;
  // The panel's view, loaded on the first call; null when it cannot be.
  virtual ui::View* panelView() = 0;
  // The title of the panel in the dialog; nullopt when it has none.
  virtual std::optional<std::string> panelName() = 0;
  virtual std::string panelKind() = 0;
  // The PPD option keywords the panel shows; the dialog's generic pane
  // shows the others.
  virtual std::vector<std::string> supportedPPDOptionKeys() = 0;
  virtual void willShow() = 0;
  // NO keeps the panel shown.
  virtual bool shouldHide() = 0;
  virtual bool saveValuesAndReturnError() = 0;
  virtual bool restoreValuesAndReturnError() = 0;
  // A PPD option the panel lists changed outside the extension.
  virtual void PPDOptionKeyValueDidChange(std::string_view keyword, std::string_view choice) = 0;
  virtual void printWindowWillClose(bool willPrint) = 0;
  // NO keeps the dialog open.
  virtual bool shouldPrint() = 0;
  // YES when the panel could not show its help and the dialog should show
  // its own; NO when the panel opened its help page.
  virtual bool shouldShowHelp() = 0;
  // Option display name -> choice display name, with "Summary Display
  // Order" -> the option names in order.
  virtual Dictionary summaryInfo() = 0;
};

class PDEPlugIn {
 public:
  static constexpr char kInterfaceIdentifier[] = SUITE_VENDOR_PREFIX ".print.pde.PDEPlugIn";
  static constexpr std::uint32_t kInterfaceVersion = 1;
  virtual ~PDEPlugIn() = default;

  virtual bool initWithBundle(std::shared_ptr<const Bundle> bundle) = 0;
  // The panels for a dialog type; nullopt is nil (no panel at all).
  virtual std::optional<std::vector<std::shared_ptr<PDEPanel>>> PDEPanelsForType(
      std::string_view type, std::shared_ptr<const ZEPPDEPluginCallback> host) = 0;
};

}  // namespace platform
