// The two ticket categories: what each panel writes into the job and reads
// back from it.
//
// ZEPTicketCategoryA2 holds the quality, media and layout keys:
// updateFromCurrentSettings copies the current-settings store into the job
// (PPD marks through the host, custom keys as value strings, strings into
// the print settings), hands the copied settings to the capability model,
// marks the resolution and writes the borderless scaling factor;
// restoreValues reads the job back into the store. Its borderless
// computation (setUpCupsBorderlessScalingFactor,
// calculateBorderlessScalingFactor) lives in borderless_scaling.cpp.
//
// ZEPTicketCategoryB2 holds the colour keys and copies them both ways; the
// colour panel wraps it around a read-only category-A ticket, so colour
// changes never rewrite the quality/media keys.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogshell/resource.h"
#include "printmodel/categorized_ticket.h"
#include "printmodel/print_capabilities.h"
#include "printmodel/ticket_converter.h"

class ZEPTicketCategoryA2 : public ZEPCategorizeTicket2 {
 public:
  // The settings category and the ticket to wrap; useMetricSystem: the
  // store's staple margin is in millimetres (else inches). The per-model
  // resource (and the converter of the quality slider and halftone radio)
  // exists only with a capability model and the extension's bundle.
  static std::shared_ptr<ZEPTicketCategoryA2> initWithCurrentSettings(
      std::shared_ptr<ZEPCurrentSettings2> currentSettings, std::shared_ptr<ZEPTicket2> ticket,
      std::shared_ptr<ZEPPrintCapabilities2> printCapabilities, bool useMetricSystem);

  // The 45 keys written as value strings and read from the print settings.
  std::span<const std::string_view> ppdCustomOptionKeys() const override;

  void updateFromCurrentSettings() override;
  void restoreValues() override { restoreValues(true); }
  // restoreWrapped: restore the wrapped ticket first.
  void restoreValues(bool restoreWrapped);

  // The borderless scaling factor of the current settings, written into the
  // print settings as "cupsBorderlessScalingFactor" (borderless_scaling.cpp).
  void setUpCupsBorderlessScalingFactor() override;
  // The factor for a destination paper rectangle and margins; with
  // doWriteTicketType 1 or 2 it also writes the sheet and document margins,
  // the document size and paper (1: also the ratio and its decisions).
  double calculateBorderlessScalingFactor(PMRect paper, PMRect margin,
                                          std::int16_t doWriteTicketType,
                                          bool isCalculating) override;

  // KLVQPrintMode2 when the model has a default for it, else KLVQPrintMode.
  const std::string& printModeMappedKey() const { return printModeMappedKey_; }

 private:
  ZEPTicketCategoryA2(std::shared_ptr<ZEPCurrentSettings2> currentSettings,
                      std::shared_ptr<ZEPTicket2> ticket)
      : ZEPCategorizeTicket2(std::move(currentSettings), std::move(ticket)) {}
  void initializeAttributes();
  // The store's entry (null without a store).
  printmodel::Number stored(std::string_view key) const;
  // The model's ID is at least 386 and not 422.
  bool isNewModel() const;
  // Row 49 of the update: print quality and halftone for the print mode.
  void updatePrintQuality(const printmodel::Number& printMode, ZEPPrintSettings2& copied);
  // Restoring: the margin type (borderless papers) and the cartridge.
  void restoreMarginType(ZEPPrintSettings2& copied);
  void restoreCartridge(ZEPPrintSettings2& copied);
  // The staple margin as a whole number of 0.01 mm.
  std::int64_t stapleMarginInHundredths() const;
  // The copies themselves.
  void writeStoreToJob();
  void readJobIntoStore();
  // True when the model's memo knew the outcome of this copy from the store
  // and job as they are and it has been taken; otherwise start holds what
  // the copy starts from when it may be remembered.
  bool tookRememberedCopy(ZEPTicketCopyMemo::Direction direction,
                          std::optional<ZEPTicketCopyMemo::Start>& start);
  // Records the copy that ran from start when it left the job unchanged.
  void rememberCopy(std::optional<ZEPTicketCopyMemo::Start>& start);

  std::shared_ptr<ZEPPrintCapabilities2> printCapabilities_;
  std::shared_ptr<ZEPResource2> resource_;
  std::optional<ZEPTicketConverter2> tkConverter_;
  bool useMetricSystem_ = true;
  bool isRestoreValuesCalledForTheFirstTime_ = true;
  std::string printModeMappedKey_ = "KLVQPrintMode";
};

class ZEPTicketCategoryB2 : public ZEPCategorizeTicket2 {
 public:
  static std::shared_ptr<ZEPTicketCategoryB2> initWithCurrentSettings(
      std::shared_ptr<ZEPCurrentSettings2> currentSettings, std::shared_ptr<ZEPTicket2> ticket,
      std::shared_ptr<ZEPPrintCapabilities2> printCapabilities);

  // The 12 colour keys written as 16-bit value strings.
  std::span<const std::string_view> ppdCustomOptionKeys() const override;

  void updateFromCurrentSettings() override;
  void restoreValues() override { restoreValues(true); }
  void restoreValues(bool restoreWrapped);

  std::int64_t colorAdjustMode() const { return colorAdjustMode_; }
  std::int64_t blackAdjustment() const { return blackAdjustment_; }
  std::int64_t monochromeAdjustment() const { return monochromeAdjustment_; }

 private:
  ZEPTicketCategoryB2(std::shared_ptr<ZEPCurrentSettings2> currentSettings,
                      std::shared_ptr<ZEPTicket2> ticket)
      : ZEPCategorizeTicket2(std::move(currentSettings), std::move(ticket)) {}
  void initializeAttributes();
  bool matchingMethodOnQualityPanel() const;

  std::shared_ptr<ZEPPrintCapabilities2> printCapabilities_;
  // 1 selects KLVQContrast instead of KLVQBalanceK.
  std::int64_t colorAdjustMode_ = 0;
  // Only 1 lets the monochrome keys through.
  std::int64_t blackAdjustment_ = 10;
  // 16 selects the X/Y axis keys, anything else the tone key.
  std::int64_t monochromeAdjustment_ = 0;
  bool isRestoreValuesCalledForTheFirstTime_ = true;
};
