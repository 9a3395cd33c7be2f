// The CUPS ticket: the print ticket over the print dialog's host callback
// object. Every value lives in the host's PPD marks and print settings (read
// on every call, never cached), so two tickets over one host see one job.
//
// Keys are of three kinds: PPD options (written as the converter's choice
// keyword and marked through the host, read as the marked choice), custom
// keys (a value string made from the number: "%u" for KLVQMediaType and
// KLVQCustomRollWidth, ten decimals for the document, sheet-margin,
// extension, output-correction and expand-ratio lengths, "%d" of the 16-bit
// value otherwise; read back from the print settings) and print-settings
// keys ("cupsBorderlessScalingFactor", the page-to-paper mapping keys ...).
// The paper and page-format queries are answered with the base answers for
// now.
#pragma once

#include <memory>

#include "platform/printing/dialog_host.h"
#include "printmodel/print_capabilities.h"
#include "printmodel/print_info.h"
#include "printmodel/ticket.h"
#include "printmodel/ticket_converter.h"

class ZEPCupsCommonTicket2 : public ZEPCommonTicket2 {
 public:
  // Keeps the host; makes the converter, the printer information over the
  // same host and, when the printer has an ID and its queue a PPD path, the
  // capability model (without one the ticket works without it).
  static std::shared_ptr<ZEPCupsCommonTicket2> initWithCallback(
      std::shared_ptr<const platform::ZEPPDEPluginCallback> callback);

  void setResolutionHV(const printmodel::Number& horizontal,
                       const printmodel::Number& vertical) override;
  void setCupsBorderlessScalingFactor(const printmodel::Number& factor) override;
  bool setVQCustomSetting(const printmodel::Number& value, std::string_view key) override;
  bool setVQCustomStringSetting(std::optional<std::string_view> value,
                                std::string_view key) override;
  printmodel::Number vqCustomSettingForKey(std::string_view key) const override;
  printmodel::Number vqCustomSettingForPPDOptionKey(std::string_view key) const override;
  platform::Value vqCustomStringSettingForKey(std::string_view key) const override;
  std::optional<std::string> colorMatchingMode() const override;
  std::optional<std::string> profileDictionaryStr() const override;
  bool isMirrorMode() const override;
  bool setVQSetting(const printmodel::Number& value, std::string_view key) override;
  printmodel::Number vqSettingForKey(std::string_view key) const override;
  bool setVQCustomPMPrintSetting(const printmodel::Number& value, std::string_view key) override;
  bool setVQCustomStringPMPrintSetting(std::optional<std::string_view> value,
                                       std::string_view key) override;
  std::optional<std::string> defaultDocumentTitle() const override;
  std::optional<std::string> correctedStringWithByte(std::optional<std::string_view> string,
                                                     unsigned maxBytes) const override;
  printmodel::Number orientation() const override;
  printmodel::Number systemDuplex() const override;
  printmodel::Number pageToPaperMappingType() const override;
  printmodel::Number paperInfoIsSuggested() const override;

  // The value stored in the print settings under key; null when the host has
  // no print settings or nothing is stored.
  platform::Value readNonPPDSettingsFromPrintSettingsForKey(std::string_view key) const;
  // Stores value under key when the host has print settings and value is
  // not null; a refused write is ignored.
  void writeNonPPDSettingsToPrintSettings(const platform::Value& value, std::string_view key);

  const std::shared_ptr<ZEPPrintCapabilities2>& printCapabilities() const {
    return printCapabilities_;
  }

 private:
  ZEPCupsCommonTicket2() = default;
  // The value string of a custom key; nullopt when none can be made.
  std::optional<std::string> customValueString(const printmodel::Number& value,
                                               std::string_view key) const;

  std::shared_ptr<const platform::ZEPPDEPluginCallback> pdePluginCallbackObject_;
  ZEPTicketConverter2 tkConverter_;
  std::shared_ptr<ZEPPrintInfo_LSfw2> printInfo_;
  std::shared_ptr<ZEPPrintCapabilities2> printCapabilities_;
};
