// NozzleCheckFinishingSheetController: the sheet shown after a nozzle-check
// pattern was printed. The pattern variant shows the two sample pictures
// ("OK": every nozzle fires; "NG": some miss) with an explanation under
// each and, when the printer's print count is known, the page range the
// pattern was printed in; the image-less variant shows text only and a help
// button for the initial check. The sheet reports only its return code
// (1 OK, 2 Cancel); the test-print view decides which answer asks for a
// cleaning.
//
// Texts: the TestPrint localisation under ("ZEPUtilityNozzleCheck",
// "ZEPUtilityCheckNozzleCheckPattern", ...); the three explanations are
// dictionaries by cartridge type, read at the sheet's cartridge type and at
// "Normal" when it has none or no entry.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityInformation.h"
#include "caretaker/VQUtilityLocalize.h"

namespace caretaker::testprint {

class NozzleCheckFinishingSheetController : public GuidanceSheetController {
 public:
  // Identifiers of the sheet's own controls.
  static constexpr const char* kOKImageKey = "zep_okImageView";
  static constexpr const char* kNGImageKey = "zep_ngImageView";
  static constexpr const char* kOKTextKey = "zep_okTextField";
  static constexpr const char* kNGTextKey = "zep_ngTextField";
  static constexpr const char* kPageRangeKey = "zep_printNumberField";

  // printNumber: the printer's total print count, -1 for no page range.
  NozzleCheckFinishingSheetController(std::shared_ptr<VQUtilityInformation> viewInfo,
                                      std::shared_ptr<VQPrinterInformation> printerInfo,
                                      std::shared_ptr<VQUtilityLocalize> localize,
                                      Text cartridgeType, bool imageLess, std::int64_t printNumber);
  std::string className() const override { return "NozzleCheckFinishingSheetController"; }

  const Text& zep_cartridgeType() const { return cartridgeType_; }
  bool zep_imageLess() const { return imageLess_; }
  std::int64_t zep_printNumber() const { return printNumber_; }

  // The page range of a print count: "%ld-%ld Pages" with the first and
  // last page of the block of 50 that the count's pattern fell in.
  static std::string pageRangeText(std::int64_t printCount);
  std::string getPrintNumber() const { return pageRangeText(printNumber_); }

  void awakeFromNib() override;

  // The controls (null when the variant or the data has none).
  platform::ui::ImageView* okImageView() const { return okImage_.get(); }
  platform::ui::ImageView* ngImageView() const { return ngImage_.get(); }
  platform::ui::TextField* okTextField() const { return okText_.get(); }
  platform::ui::TextField* ngTextField() const { return ngText_.get(); }
  platform::ui::TextField* printNumberField() const { return pageRange_.get(); }

 private:
  Text patternText(const char* key) const;
  Text explanation(const char* number) const;
  void createImageLessUI();
  void zepCreateUI_Normal();
  std::shared_ptr<platform::ui::ImageView> zepPrepareImageView(const char* entry, const char* key);
  std::shared_ptr<platform::ui::TextField> zepPrepareTextField(platform::ui::ImageView* image,
                                                               const char* number,
                                                               const char* key);
  double zepSheetWidthWithOKImageView() const;
  void zepPrepareMessage_Normal();
  void zepPlaceControls_Normal();

  std::shared_ptr<VQUtilityInformation> viewInfo_;
  std::shared_ptr<VQPrinterInformation> printerInfo_;
  std::shared_ptr<VQUtilityLocalize> localize_;
  Text cartridgeType_;
  bool imageLess_;
  std::int64_t printNumber_;
  std::shared_ptr<platform::ui::ImageView> okImage_, ngImage_;
  std::shared_ptr<platform::ui::TextField> okText_, ngText_, pageRange_;
};

}  // namespace caretaker::testprint
