// Categorized tickets: the wrapper each panel puts around the shared print
// ticket. ZEPCategorizeTicket2 forwards the whole ticket interface to the
// ticket it wraps, with two additions:
//  - key routing: a key the category lists in ppdCustomOptionKeys is written
//    and read the custom way (a value string made straight from the number,
//    read back from the print settings), every other key the PPD-option way;
//  - first read from the print settings: on 10.15 and later, the first read
//    of a PPD option key takes the value the job's print settings hold under
//    it (else the PPD default), marks it as the option's choice through the
//    host and remembers the key; later reads answer the marked choice.
// A categorized ticket may wrap another (the colour panel's colour ticket
// wraps a read-only quality/media ticket); each layer routes with its own
// list and keeps its own record of first reads.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "printmodel/ticket.h"

class ZEPCategorizeTicket2 : public ZEPTicket2 {
 public:
  ZEPCategorizeTicket2(std::shared_ptr<ZEPCurrentSettings2> currentSettings,
                       std::shared_ptr<ZEPTicket2> ticket);

  // The keys routed the custom way; none in this class. Every routed call
  // asks, so a category answers a list that lives as long as the program.
  virtual std::span<const std::string_view> ppdCustomOptionKeys() const { return {}; }

  // --- routed by ppdCustomOptionKeys ---------------------------------------------
  bool setVQSetting(const printmodel::Number& value, std::string_view key) override;
  printmodel::Number vqSettingForKey(std::string_view key) const override;
  bool setVQStringSetting(std::optional<std::string_view> value, std::string_view key) override;
  std::optional<std::string> vqStringSettingForKey(std::string_view key) const override;
  // A custom key into the print settings, any other key as a string setting.
  bool setVQStringPMPrintSetting(std::optional<std::string_view> value, std::string_view key);

  // --- forwarded unchanged ---------------------------------------------------------------
  std::optional<std::string> paperName() const override { return ticket_->paperName(); }
  printmodel::Number paperID() const override { return ticket_->paperID(); }
  printmodel::Number documentPaperID() const override { return ticket_->documentPaperID(); }
  bool paperRect(PMRect* rect) const override { return ticket_->paperRect(rect); }
  bool pageRect(PMRect* rect) const override { return ticket_->pageRect(rect); }
  double pageFormatWidth() const override { return ticket_->pageFormatWidth(); }
  double pageFormatHeight() const override { return ticket_->pageFormatHeight(); }
  bool documentPaperRect(PMRect* rect) const override { return ticket_->documentPaperRect(rect); }
  bool documentPageRect(PMRect* rect) const override { return ticket_->documentPageRect(rect); }
  bool pageFormatMargins(PMRect* rect) const override { return ticket_->pageFormatMargins(rect); }
  bool destinationPaperMargins(PMRect* rect) const override {
    return ticket_->destinationPaperMargins(rect);
  }
  bool hwMargins(PMRect* rect) const override { return ticket_->hwMargins(rect); }
  bool maxPaperSize(float* width, float* height) const override {
    return ticket_->maxPaperSize(width, height);
  }
  bool minPaperSize(float* width, float* height) const override {
    return ticket_->minPaperSize(width, height);
  }
  double calculateBorderlessScalingFactor(PMRect paper, PMRect margin,
                                          std::int16_t doWriteTicketType,
                                          bool isCalculating) override {
    return ticket_->calculateBorderlessScalingFactor(paper, margin, doWriteTicketType,
                                                     isCalculating);
  }
  void setUpCupsBorderlessScalingFactor() override { ticket_->setUpCupsBorderlessScalingFactor(); }
  bool paperWidthEqualToRollWidth(const printmodel::Number& paperSizeID,
                                  const printmodel::Number& rollWidthID,
                                  const printmodel::Number& rotate90State) const override {
    return ticket_->paperWidthEqualToRollWidth(paperSizeID, rollWidthID, rotate90State);
  }
  bool isTheSameSizeDocumentAndDestination() const override {
    return ticket_->isTheSameSizeDocumentAndDestination();
  }
  bool isTheSameSizeWithSupportedRegularSize(double width, double height,
                                             double* addSize) const override {
    return ticket_->isTheSameSizeWithSupportedRegularSize(width, height, addSize);
  }
  bool createRollFitcustomPaper(double width, double height, PMRect margins) override {
    return ticket_->createRollFitcustomPaper(width, height, margins);
  }
  platform::Value paperSizeSysInfo(
      const std::vector<printmodel::Number>& candidates) const override {
    return ticket_->paperSizeSysInfo(candidates);
  }
  bool isBorderlessPaperSize() const override { return ticket_->isBorderlessPaperSize(); }
  std::optional<std::string> colorMatchingMode() const override {
    return ticket_->colorMatchingMode();
  }
  std::optional<std::string> profileDictionaryStr() const override {
    return ticket_->profileDictionaryStr();
  }
  bool isMirrorMode() const override { return ticket_->isMirrorMode(); }
  std::optional<std::string> defaultDocumentTitle() const override {
    return ticket_->defaultDocumentTitle();
  }
  std::optional<std::string> correctedStringWithByte(std::optional<std::string_view> string,
                                                     unsigned maxBytes) const override {
    return ticket_->correctedStringWithByte(string, maxBytes);
  }
  bool setVQCustomSetting(const printmodel::Number& value, std::string_view key) override {
    return ticket_->setVQCustomSetting(value, key);
  }
  bool setVQCustomPMPrintSetting(const printmodel::Number& value, std::string_view key) override {
    return ticket_->setVQCustomPMPrintSetting(value, key);
  }
  printmodel::Number vqCustomSettingForKey(std::string_view key) const override {
    return ticket_->vqCustomSettingForKey(key);
  }
  printmodel::Number vqCustomSettingForPPDOptionKey(std::string_view key) const override {
    return ticket_->vqCustomSettingForPPDOptionKey(key);
  }
  bool setVQCustomStringSetting(std::optional<std::string_view> value,
                                std::string_view key) override {
    return ticket_->setVQCustomStringSetting(value, key);
  }
  bool setVQCustomStringPMPrintSetting(std::optional<std::string_view> value,
                                       std::string_view key) override {
    return ticket_->setVQCustomStringPMPrintSetting(value, key);
  }
  platform::Value vqCustomStringSettingForKey(std::string_view key) const override {
    return ticket_->vqCustomStringSettingForKey(key);
  }
  void setResolutionHV(const printmodel::Number& horizontal,
                       const printmodel::Number& vertical) override {
    ticket_->setResolutionHV(horizontal, vertical);
  }
  void setCupsBorderlessScalingFactor(const printmodel::Number& factor) override {
    ticket_->setCupsBorderlessScalingFactor(factor);
  }
  printmodel::Number orientation() const override { return ticket_->orientation(); }
  printmodel::Number systemDuplex() const override { return ticket_->systemDuplex(); }
  printmodel::Number pageToPaperMappingType() const override {
    return ticket_->pageToPaperMappingType();
  }
  printmodel::Number paperInfoIsSuggested() const override {
    return ticket_->paperInfoIsSuggested();
  }
  bool isCutSheetPaperSize() const override { return ticket_->isCutSheetPaperSize(); }
  bool isOverSizePaperSize() const override { return ticket_->isOverSizePaperSize(); }
  std::optional<std::string> pageFormatPaperName() const override {
    return ticket_->pageFormatPaperName();
  }
  std::uint64_t jobChangeNumber() const override { return ticket_->jobChangeNumber(); }

  const std::shared_ptr<ZEPTicket2>& ticket() const { return ticket_; }

 protected:
  bool isCustomKey(std::string_view key) const;

  // A round of reads (a restore reads a hundred keys) asks the system
  // version once: while a round lives, first reads take the answer it was
  // begun with.
  class ReadRound {
   public:
    explicit ReadRound(const ZEPCategorizeTicket2& ticket);
    ~ReadRound();
    ReadRound(const ReadRound&) = delete;
    ReadRound& operator=(const ReadRound&) = delete;

   private:
    const ZEPCategorizeTicket2& ticket_;
    std::optional<bool> outer_;
  };

 private:
  // Whether first reads take the print settings' value (10.15 and later).
  bool readsPrintSettingsFirst() const;

  std::shared_ptr<ZEPTicket2> ticket_;
  // The system version's answer for the round of reads under way, if any.
  mutable std::optional<bool> roundOn1015OrLater_;
  // PPD option keys already read once under the 10.15 rule (grows only;
  // asked on every read, hence a set).
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };
  mutable std::unordered_set<std::string, KeyHash, std::equal_to<>> initReadKeys_;
  // The routed keys hashed (every routed call asks), with the list they were
  // hashed from: a category answering per state answers another list, which
  // is hashed anew.
  mutable std::span<const std::string_view> hashedCustomKeys_;
  mutable std::unordered_set<std::string_view, KeyHash, std::equal_to<>> customKeys_;
};
