// ZEPResource2: a model's resource property list in the dialog extension's
// bundle ("<model ID>.plist" among its resources), with the print-mode
// mapping that the quality/media settings read and the help-bundle entry.
//
// The list's form:
//   PrintMode: { "<margin type><print mode><cartridge as 2 digits>":
//                  { "<media type>": { PrintQuality: n, DitherPattern: n } } }
//   Help:      { Bundled: Boolean, BundleName: "<file name in the help folder>" }
// A model without a list of its own is served with no print-mode mappings
// and no help entry; that is no error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/bundle.h"
#include "platform/core/value.h"

namespace dialogshell {

// The bundle that holds the dialog extension's classes. On Linux a class
// lives in a shared object, so this is the bundle whose Contents/Linux (or,
// flat, Linux) folder holds the shared object this library was loaded from;
// when the library is not inside a bundle (it is installed with the other
// shared libraries, or linked into a test) it is the installed dialog
// extension, "/Library/Printers/Kelvo/QKPrinter/PDEs/Dialogpane.bundle"
// through the path table. Null when neither is a bundle.
std::shared_ptr<const platform::Bundle> bundleHoldingExtensionClasses();

// The installed dialog extension's original path.
inline constexpr const char* kDialogExtensionBundlePath =
    "/Library/Printers/Kelvo/QKPrinter/PDEs/Dialogpane.bundle";

}  // namespace dialogshell

class ZEPResource2 {
 public:
  // Keeps the bundle and the model ID (a number value) and reads the model's
  // list. Never null: a missing bundle or list leaves the resource empty.
  static std::shared_ptr<ZEPResource2> initWithPDEBundle(
      std::shared_ptr<const platform::Bundle> bundle, const platform::Value& modelID);

  // Reads "<model ID>.plist" of the bundle; on success it replaces the kept
  // list, otherwise (missing, unreadable, not a dictionary) the kept list
  // stays. Answers YES always.
  bool updatePrinterInfo();

  // PrintMode -> key of (margin type, print mode, cartridge) -> media type's
  // decimal string; a null value when any level is missing.
  platform::Value printModeForIDs(const platform::Value& printMode,
                                  const platform::Value& cartridge,
                                  const platform::Value& marginType,
                                  const platform::Value& mediaType) const;

  // Help/BundleName, or nullopt.
  std::optional<std::string> helpBundleName() const;
  // Help/Bundled; NO when absent.
  bool isHelpBundledWithDriver() const;
  // "<help folder>/<bundle name>", made once; nullopt without a name or a
  // help folder. The URL is that path.
  std::optional<std::string> helpBundleURL();
  std::optional<std::string> helpBundleStringPath();
  // The help bundle at that path, opened once; null without one.
  std::shared_ptr<const platform::Bundle> helpBundle();
  // The help bundle's CFBundleHelpBookName, or nullopt.
  std::optional<std::string> helpBookName();

  // The model's list; a null value when the model has none.
  const platform::Value& printerInfo() const;
  // Whether the reader was made with a bundle.
  bool hasBundle() const { return bundle_ != nullptr; }

 private:
  ZEPResource2() = default;

  std::shared_ptr<const platform::Bundle> bundle_;
  platform::Value modelID_;
  // The parsed list, shared with every resource reader of the same unchanged
  // file in the process; null when the model has no list.
  std::shared_ptr<const platform::Value> printerInfo_;
  std::shared_ptr<const platform::Bundle> helpBundle_;
  std::optional<std::string> helpBundleURLPath_;
  std::optional<std::string> helpBundleStringPath_;
};

namespace dialogshell {
// The PrintMode key: "%01d%01d%02d" of margin type, print mode and cartridge,
// each taken as a signed 16-bit number (0, 3, 12 -> "0312").
std::string printModeKey(std::int16_t marginType, std::int16_t printMode, std::int16_t cartridge);
}  // namespace dialogshell
