// The print ticket: the one object through which the dialog extension writes
// the user's choices into the job and reads them back.
//
// ZEPTicket2 is the interface; every operation has a harmless base answer
// (nothing written, YES, nil, 0.0 or an untouched rectangle), which the
// concrete tickets override. Numbers are number objects (null for nil);
// strings that may be nil are optional.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/printing/pm_rect.h"
#include "printmodel/current_settings.h"
#include "printmodel/number.h"

class ZEPTicket2 {
 public:
  ZEPTicket2() = default;
  explicit ZEPTicket2(std::shared_ptr<ZEPCurrentSettings2> currentSettings)
      : currentSettings_(std::move(currentSettings)) {}
  virtual ~ZEPTicket2() = default;

  virtual void setResolutionHV(const printmodel::Number&, const printmodel::Number&) {}
  virtual void setCupsBorderlessScalingFactor(const printmodel::Number&) {}
  virtual bool setVQCustomSetting(const printmodel::Number&, std::string_view) { return true; }
  virtual bool setVQCustomStringSetting(std::optional<std::string_view>, std::string_view) {
    return true;
  }
  virtual printmodel::Number vqCustomSettingForKey(std::string_view) const { return {}; }
  virtual printmodel::Number vqCustomSettingForPPDOptionKey(std::string_view) const { return {}; }
  virtual platform::Value vqCustomStringSettingForKey(std::string_view) const { return {}; }

  virtual std::optional<std::string> paperName() const { return std::nullopt; }
  virtual printmodel::Number paperID() const { return {}; }
  virtual printmodel::Number documentPaperID() const { return {}; }
  virtual bool isBorderlessPaperSize() const { return false; }
  virtual bool paperRect(PMRect*) const { return true; }
  virtual bool pageRect(PMRect*) const { return true; }
  virtual double pageFormatHeight() const { return 0.0; }
  virtual double pageFormatWidth() const { return 0.0; }
  virtual bool documentPaperRect(PMRect*) const { return true; }
  virtual bool documentPageRect(PMRect*) const { return true; }
  virtual bool pageFormatMargins(PMRect*) const { return true; }
  virtual bool destinationPaperMargins(PMRect*) const { return true; }
  virtual bool hwMargins(PMRect*) const { return true; }
  virtual bool maxPaperSize(float*, float*) const { return true; }
  virtual bool minPaperSize(float*, float*) const { return true; }
  virtual double calculateBorderlessScalingFactor(PMRect /*paper*/, PMRect /*margin*/,
                                                  std::int16_t /*doWriteTicketType*/,
                                                  bool /*isCalculating*/) {
    return 1.0;
  }
  virtual bool paperWidthEqualToRollWidth(const printmodel::Number&, const printmodel::Number&,
                                          const printmodel::Number&) const {
    return true;
  }
  virtual bool isTheSameSizeDocumentAndDestination() const { return true; }
  virtual bool isTheSameSizeWithSupportedRegularSize(double, double, double*) const { return true; }
  virtual bool createRollFitcustomPaper(double, double, PMRect) { return true; }
  virtual platform::Value paperSizeSysInfo(const std::vector<printmodel::Number>&) const {
    return {};
  }
  virtual void setUpCupsBorderlessScalingFactor() {}
  virtual std::optional<std::string> colorMatchingMode() const { return std::nullopt; }
  virtual std::optional<std::string> profileDictionaryStr() const { return std::nullopt; }
  virtual bool isMirrorMode() const { return true; }
  virtual bool setVQSetting(const printmodel::Number&, std::string_view) { return true; }
  virtual printmodel::Number vqSettingForKey(std::string_view) const { return {}; }
  virtual bool setVQStringSetting(std::optional<std::string_view>, std::string_view) {
    return true;
  }
  virtual std::optional<std::string> vqStringSettingForKey(std::string_view) const {
    return std::nullopt;
  }
  virtual bool setVQCustomPMPrintSetting(const printmodel::Number&, std::string_view) {
    return true;
  }
  virtual bool setVQCustomStringPMPrintSetting(std::optional<std::string_view>, std::string_view) {
    return true;
  }
  virtual std::optional<std::string> defaultDocumentTitle() const { return std::nullopt; }
  virtual std::optional<std::string> correctedStringWithByte(std::optional<std::string_view>,
                                                             unsigned) const {
    return std::nullopt;
  }
  virtual void updateFromCurrentSettings() {}
  virtual void restoreValues() {}
  // A number that changes whenever the job the ticket reads and writes
  // changes (its values, marks or page format); 0 when the ticket cannot
  // tell, and then every read must be taken as new.
  virtual std::uint64_t jobChangeNumber() const { return 0; }
  virtual printmodel::Number orientation() const { return {}; }
  virtual printmodel::Number systemDuplex() const { return {}; }
  virtual printmodel::Number pageToPaperMappingType() const { return {}; }
  virtual printmodel::Number paperInfoIsSuggested() const { return {}; }
  virtual bool isCutSheetPaperSize() const { return true; }
  virtual bool isOverSizePaperSize() const { return true; }
  virtual std::optional<std::string> pageFormatPaperName() const { return std::nullopt; }
  bool isReadOnly() const { return isReadOnly_; }
  void setReadOnly(bool readOnly) { isReadOnly_ = readOnly; }

  const std::shared_ptr<ZEPCurrentSettings2>& currentSettings() const { return currentSettings_; }

 protected:
  bool isReadOnly_ = false;
  std::shared_ptr<ZEPCurrentSettings2> currentSettings_;
};

// The common ticket: no fields and no operations of its own.
class ZEPCommonTicket2 : public ZEPTicket2 {
 public:
  using ZEPTicket2::ZEPTicket2;
};
