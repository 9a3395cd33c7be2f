// Whether the preview window offers turning the page by 90 degrees, and
// which rotation values the window's set-up writes back to the job: cut
// sheets and banners on a roll are never turned; a turned page longer than
// the roll is wide is turned back; a page at least as wide as it is long,
// or one the printer cannot turn while fitting to the roll is off, cannot
// be turned. The window controller finds the facts in the job's options
// and the printer's tables; the rules themselves are here.
#pragma once

#include <optional>

namespace proofsheet {

struct RotationFacts {
  int cut = 2;                   // 1 cut sheets, 2 roll
  int noMarginPrint = 0;         // 1 borderless
  int banner = 1;                // 2 banner printing on
  std::optional<int> pdeEnable;  // the print dialog's enable flag, when the job has it
  int rotate = 1;                // 1 none, 2 turned by 90 degrees
  double rollWidth = 0;          // hundredths of a millimetre
  double documentPaperHeight = 0;  // points
  // The page's width and length, hundredths of a millimetre (truncated).
  double pageWidth = 0;
  double pageLength = 0;
  int startFitRollPaperWidth = 1;  // 1 off, 2 on
  bool printerCanRotatePage = true;
};

struct RotationChoice {
  // The rotation pop-up's "rotate by 90 degrees" item.
  bool rotateItemEnabled = true;
  bool rotateItemSelected = false;
  // Rotation "1" (none) goes into the print settings.
  bool writeNoRotation = false;
  // Rotation value 1, roll-fit mode "1" and fitting to the roll width "1"
  // go to the job (cut sheets, and banners on a roll).
  bool writeUnturnedRollValues = false;
  // Cut sheets: the no-blank check box and the roll pop-up are disabled and
  // no-blank "1" goes to the job.
  bool cutSheetControls = false;
};

RotationChoice rotationChoiceFor(const RotationFacts& facts);

}  // namespace proofsheet
