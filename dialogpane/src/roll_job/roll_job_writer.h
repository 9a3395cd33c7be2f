// What a roll printer's job carries when Print is pressed. The job goes to
// the printer or, as PDF, to the preview application's PDF-workflow item;
// a job printed at once may first be fitted to the roll on a custom paper;
// then the settings the print path and the preview application read are
// written: the borderless extensions and scaling factor, the destination
// sheet's paper and margin kind, the custom profile path and two markers.
//
// The page processing panel writes this on roll printers without a hard
// disk, the additional settings panel on roll printers with one; the
// settings come from the panel's ticket and current settings.
#pragma once

#include <cstdint>
#include <string>

#include "printmodel/current_settings.h"
#include "printmodel/print_capabilities.h"
#include "printmodel/ticket.h"

namespace platform {
class ZEPPDEPluginCallback;
}

namespace dialogpane {

inline constexpr char kPreviewItemPath[] = "/Library/PDF Services/Kelvo lumaTRAVE Preview";
inline constexpr char kPreviewItemName[] = "Kelvo lumaTRAVE Preview";

class RollJobWriter {
 public:
  // The host may be null (no session: the job counts as not printed to a
  // printer).
  RollJobWriter(ZEPTicket2& ticket, ZEPCurrentSettings2& settings, ZEPPrintCapabilities2& model,
                const platform::ZEPPDEPluginCallback* host)
      : ticket_(ticket), settings_(settings), model_(model), host_(host) {}

  // Routes the job and writes its settings.
  void write() { writeJobTail(routeJob()); }

  // The kind of the job's paper as the layout applications read it: 2
  // borderless; for an oversize paper 3 or 4 by the printer's bottom margin
  // (8.5 or 14.17 points), -1 for another; 1 cut sheet; 0 otherwise.
  static std::int32_t destinationSheetMarginType(ZEPTicket2& ticket);

 private:
  // Where the job goes; true when the preview application takes it.
  bool routeJob();
  // A job printed at once: the page fitted to the roll's width.
  void prepareRollFit();
  void writeJobTail(bool handedToPreview);
  void writeProfilePath();
  std::int16_t stored(const char* key) const;

  ZEPTicket2& ticket_;
  ZEPCurrentSettings2& settings_;
  ZEPPrintCapabilities2& model_;
  const platform::ZEPPDEPluginCallback* host_;
};

// A double as the job's text settings carry it.
std::string decimalText(double value);

}  // namespace dialogpane
