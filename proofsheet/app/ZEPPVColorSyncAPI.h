// The RGB display and output-device profiles installed on the system, for
// the preview's ICC profile choice.
//
// Where they are looked for, in this order (each folder's files in name
// order, sub-folders and profile bundles included; files named *.icc or
// *.icm):
//   /Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles   (path table)
//   /System/Library/ColorSync/Profiles                         (path table)
//   color/icc of the XDG data folders: $XDG_DATA_HOME (~/.local/share),
//   then each of $XDG_DATA_DIRS (/usr/local/share:/usr/share); with
//   KELVO_ROOT set only <home of the path table>/.local/share.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/core/value.h"

namespace proofsheet {

class ZEPPVColorSyncAPI {
 public:
  // Entries {"URL" path, "DSC" description, "CLASS" ("mntr", "prtr"),
  // "COLORSPACE" ("RGB ")} of the profiles whose colour space is RGB and
  // whose class is display or output device.
  static platform::Array arrayOfAllIccProfiles();

  // The folders above, in order.
  static std::vector<std::filesystem::path> profileFolders();
};

}  // namespace proofsheet
