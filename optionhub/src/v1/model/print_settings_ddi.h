// ZEPPrintSettings_ddi: one complete set of the print settings that the
// older interface's capability model validates and that its engine copies
// between the job ticket and the model. Twenty optional numbers (null when
// unset), each the numeric choice of the PPD option named beside it.
//
// Each field has a getter of its name and a setter "set" + capitalised name
// (vqPaperSize / setVQPaperSize). A copy shares nothing with its source
// that a setter could change.
#pragma once

#include <memory>
#include <string>

#include "printmodel/number.h"

// X(getter, setter) in the order of copyWithZone and description.
#define ZEP_PRINT_SETTINGS_DDI_FIELDS(X)       \
  X(cartridge, setCartridge)                   \
  X(grayScale, setGrayScale)                   \
  X(mediaType, setMediaType)                   \
  X(marginType, setMarginType)                 \
  X(printQuality, setPrintQuality)             \
  X(halftone, setHalftone)                     \
  X(mediaSupply, setMediaSupply)               \
  X(vqPaperSize, setVQPaperSize)               \
  X(sysDuplex, setSysDuplex)                   \
  X(duplexPrinting, setDuplexPrinting)         \
  X(banner, setBanner)                         \
  X(specialMode, setSpecialMode)               \
  X(duplexSurface, setDuplexSurface)           \
  X(dataDirection, setDataDirection)           \
  X(autoDupPrintChkBox, setAutoDupPrintChkBox) \
  X(grayScaleChkBox, setGrayScaleChkBox)       \
  X(paperGapCommand, setPaperGapCommand)       \
  X(clearCoatArea, setClearCoatArea)           \
  X(clearInkMode, setClearInkMode)             \
  X(stapleSide, setStapleSide)

class ZEPPrintSettings_ddi {
 public:
  // cartridge KLVQCartridge, grayScale KLVQGrayScale, mediaType
  // KLVQMediaType, marginType KLVQMarginType (1 borderless), printQuality
  // KLVQPrintQuality, halftone KLVQDitherPattern, mediaSupply
  // KLVQMediaSupply, vqPaperSize the paper-size ID of "PageSize", sysDuplex
  // the system duplex mode (1 none, 2 long edge, 3 short edge),
  // duplexPrinting KLVQDuplexPrinting, banner KLVQBanner, specialMode
  // KLVQSpecialMode, duplexSurface KLVQDuplexSurface, dataDirection
  // KLVQDataDirection, autoDupPrintChkBox KLVQAutoDuplexCheckBox,
  // grayScaleChkBox KLVQGrayScaleCheckBox, paperGapCommand
  // KLVQPaperGapCommand, clearCoatArea KLVQClearCoatArea, clearInkMode
  // KLVQClearInkMode, stapleSide KLVQStapleSide.
#define ZEP_DDI_DECLARE_FIELD(name, setter)                  \
  const printmodel::Number& name() const { return name##_; } \
  void setter(const printmodel::Number& value) { name##_ = value; }
  ZEP_PRINT_SETTINGS_DDI_FIELDS(ZEP_DDI_DECLARE_FIELD)
#undef ZEP_DDI_DECLARE_FIELD

  // A new object whose fields are set through the setters, in field order.
  std::shared_ptr<ZEPPrintSettings_ddi> copyWithZone() const;
  // For logs: "{\n", one "    <field> = <value>;\n" line per field in copy
  // order (null as "(null)"), "}\n".
  std::string description() const;

  bool operator==(const ZEPPrintSettings_ddi&) const = default;

 private:
#define ZEP_DDI_FIELD_MEMBER(name, setter) printmodel::Number name##_;
  ZEP_PRINT_SETTINGS_DDI_FIELDS(ZEP_DDI_FIELD_MEMBER)
#undef ZEP_DDI_FIELD_MEMBER
};
