// ZEPPrintSettings2: the capability model's unit of work, forty numeric
// settings, each a number object (null when unset). The quality/media
// settings category copies the current settings into one, the dependency
// cascade corrects it in place, and the category copies the result back.
//
// Each field has a getter of its name and a setter "set" + capitalised name
// (vqPaperSize / setVQPaperSize). A copy (copy construction or
// copyWithZone) is independent of the original.
#pragma once

#include <memory>
#include <string>

#include "printmodel/number.h"

// X(getter, setter, store key or nullptr) in the order of copyWithZone and
// description: fields 1-12 and 15/16 as the copy lists them, then 17-40.
// The store key is the current-settings key the quality/media category reads
// and writes the field under; fields without one are set by the model or the
// ticket only.
#define ZEP_PRINT_SETTINGS_FIELDS(X)                                           \
  X(cartridge, setCartridge, "KLVQCartridge")                                  \
  X(grayScale, setGrayScale, "KLVQGrayScale")                                  \
  X(mediaType, setMediaType, "KLVQMediaType")                                  \
  X(marginType, setMarginType, "KLVQMarginType")                               \
  X(printQuality, setPrintQuality, "KLVQPrintQuality")                         \
  X(halftone, setHalftone, "KLVQDitherPattern")                                \
  X(mediaSupply, setMediaSupply, "KLVQMediaSupply")                            \
  X(vqPaperSize, setVQPaperSize, "PageSize")                                   \
  X(sysDuplex, setSysDuplex, "Duplex")                                         \
  X(duplexPrinting, setDuplexPrinting, "KLVQDuplexPrinting")                   \
  X(banner, setBanner, "KLVQBanner")                                           \
  X(specialMode, setSpecialMode, "KLVQSpecialMode")                            \
  X(duplexSurface, setDuplexSurface, nullptr)                                  \
  X(dataDirection, setDataDirection, nullptr)                                  \
  X(autoDupPrintChkBox, setAutoDupPrintChkBox, "KLVQAutoDuplexCheckBox")       \
  X(grayScaleChkBox, setGrayScaleChkBox, "KLVQGrayScaleCheckBox")              \
  X(paperGapCommand, setPaperGapCommand, "KLVQPaperGapCommand")                \
  X(clearCoatArea, setClearCoatArea, "KLVQClearCoatArea")                      \
  X(clearInkMode, setClearInkMode, "KLVQClearInkMode")                         \
  X(stapleSide, setStapleSide, "KLVQStapleSide")                               \
  X(dryingTimePage, setDryingTimePage, "KLVQDryingTimePage")                   \
  X(headHeight, setHeadHeight, "KLVQHeadHeight")                               \
  X(paperVacuum, setPaperVacuum, "KLVQPaperAdsorptionSetting")                 \
  X(uniDirPrint, setUniDirPrint, "KLVQUnidirPrint")                            \
  X(uniDirPrintChkBox, setUniDirPrintChkBox, "KLVQUnidirPrintCheckBox")        \
  X(printPurpose, setPrintPurpose, "KLVQPrintPurpose")                         \
  X(cancelMarginReg, setCancelMarginReg, "KLVQCancelMarginRegulation")         \
  X(cancelMarginRegChkBox, setCancelMarginRegChkBox, "KLVQCancelMgnRegChkBox") \
  X(overSize, setOverSize, nullptr)                                            \
  X(outputType, setOutputType, "KLVQOutputType")                               \
  X(rollWidth, setRollWidth, "KLVQRollPaperWidth")                             \
  X(fitRoll, setFitRoll, "KLVQFitRollPaperWidth")                              \
  X(dryingTimeScan, setDryingTimeScan, "KLVQDryingTimeScan")                   \
  X(rollPaperSafetyMgn, setRollPaperSafetyMgn, "KLVQRollPaperSafetyMgn")       \
  X(cutSpeed, setCutSpeed, "KLVQCutSpeed")                                     \
  X(autoCut, setAutoCut, "KLVQAutomaticCutting")                               \
  X(bannerPrinting, setBannerPrinting, "KLVQBannerPrinting")                   \
  X(bannerPrintingChkBox, setBannerPrintingChkBox, "KLVQBannerPrintingChkBox") \
  X(customRollWidth, setCustomRollWidth, nullptr)                              \
  X(outputBin, setOutputBin, "KLVQMediaOutput")

class ZEPPrintSettings2 {
 public:
#define ZEP_DECLARE_FIELD(name, setter, key)                 \
  const printmodel::Number& name() const { return name##_; } \
  void setter(const printmodel::Number& value) { name##_ = value; }
  ZEP_PRINT_SETTINGS_FIELDS(ZEP_DECLARE_FIELD)
#undef ZEP_DECLARE_FIELD

  // An independent copy.
  std::shared_ptr<ZEPPrintSettings2> copyWithZone() const {
    return std::make_shared<ZEPPrintSettings2>(*this);
  }
  // For logs: "{", one "<field> = <value>;" line per field, "}".
  std::string description() const;

  bool operator==(const ZEPPrintSettings2&) const = default;

 private:
#define ZEP_FIELD_MEMBER(name, setter, key) printmodel::Number name##_;
  ZEP_PRINT_SETTINGS_FIELDS(ZEP_FIELD_MEMBER)
#undef ZEP_FIELD_MEMBER
};
