// ZEPFLNumberComboBox (ZEPFLNumberComboBox.h).
#include "pagearranger/preferences/ZEPFLNumberComboBox.h"

#include "pagearranger/preferences/ZEPFLUnitUtility.h"

namespace pagearranger {

// Prepares a combo box for whole numbers: the base class wakes first, then format, range and value
// start at zero, and text gets no decimals.
void ZEPFLNumberComboBox::awakeFromNib() {
  ZEPPVNumberComboBox::awakeFromNib();
  setFormatString("%d");
  setNumberValueRange(0, 0);
  setNumberValue(0);
}

std::string ZEPFLNumberComboBox::replaceDecimalPoint(float value) {
  return ZEPFLUnitUtility::withLocaleDecimalSeparator(ZEPFLUnitUtility::fixed(value, 0));
}

}  // namespace pagearranger
