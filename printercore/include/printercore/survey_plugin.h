// The interface of the usage-survey program's plug-in, as Printercore calls
// it. The plug-in belongs to the separately installed survey program; this
// header is all a plug-in needs to implement it (with
// KELVO_PLUGIN_PRINCIPAL_CLASS of platform/core/plugin_export.h). Only plain C
// types cross it.
#pragma once

#include <cstdint>
#include <string_view>

class TallylibInterface {
 public:
  static constexpr char kInterfaceIdentifier[] = "org.kelvo.tallyworks.Tallylib";
  static constexpr std::uint32_t kInterfaceVersion = 1;

  virtual ~TallylibInterface() = default;
  // Whether the survey is active (Printercore asks with kind 1).
  virtual bool isSupported(int kind) = 0;
  // Hands over one record as text; true when accepted. Printercore passes
  // option 1.
  virtual bool writeAppInfoWithContents(const char* contents, const char* name, int option) = 0;
};

// Where the survey program installs its plug-in (an original platform path,
// resolved through platform/core/paths.h).
inline constexpr std::string_view kTallylibBundlePath =
    "/Library/Application Support/Kelvo/Tallyworks/Plugins/Tallylib.bundle";
