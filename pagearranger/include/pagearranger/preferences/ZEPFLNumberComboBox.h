// ZEPFLNumberComboBox: the layout window's numeric combo box (its zoom
// boxes). It is the preview's numeric combo box (digits and one decimal
// separator, the value clamped to its range and shown through a format
// with one whole number) but starts without a range: its users set one.
#pragma once

#include <string>

#include "pagekit/number_combo_box.h"

namespace pagearranger {

class ZEPFLNumberComboBox : public pagekit::ZEPPVNumberComboBox {
 public:
  using ZEPPVNumberComboBox::ZEPPVNumberComboBox;
  std::string className() const override { return "ZEPFLNumberComboBox"; }

  // The value 0 shown as a plain whole number; the range is empty (0 to 0)
  // until the user of the box sets it.
  void awakeFromNib() override;

  // The value as a whole number ("%.0f"), with "," for "." in a
  // decimal-comma locale.
  static std::string replaceDecimalPoint(float value);
};

}  // namespace pagearranger
