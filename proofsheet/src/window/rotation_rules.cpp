// The rotation rules of the preview window's set-up.
#include "proofsheet/window/rotation_rules.h"

namespace proofsheet {

RotationChoice rotationChoiceFor(const RotationFacts& facts) {
  RotationChoice choice;
  int rotate = facts.rotate;
  const bool cutSheets = facts.cut == 1;
  const bool bannerOnRoll = facts.banner == 2 && facts.cut == 2 && facts.noMarginPrint != 1;
  if (cutSheets || bannerOnRoll) {
    choice.rotateItemEnabled = false;
    choice.writeNoRotation = true;
    choice.writeUnturnedRollValues = true;
    choice.cutSheetControls = cutSheets;
    rotate = 1;
  }
  // A turned page must fit across the roll: its height (points) against
  // the roll's width (hundredths of a millimetre).
  if (facts.pdeEnable == 0 && rotate == 2 &&
      facts.documentPaperHeight * 2540 / 72 > facts.rollWidth) {
    choice.writeNoRotation = true;
    rotate = 1;
  }
  if (rotate == 2) {
    choice.rotateItemSelected = true;
    return choice;
  }
  const bool landscape =
      facts.pageWidth > 0 && facts.pageLength > 0 && facts.pageWidth >= facts.pageLength;
  const bool cannotTurn = facts.startFitRollPaperWidth == 1 && !facts.printerCanRotatePage;
  if (landscape || cannotTurn) {
    choice.rotateItemEnabled = false;
    choice.writeNoRotation = true;
  }
  return choice;
}

}  // namespace proofsheet
