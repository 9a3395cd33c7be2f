// The CUPS ticket: the print ticket over the print dialog's host callback
// object. Every value lives in the host's PPD marks and print settings (read
// on every call; only the paper answers are kept, and only while the print
// settings, page format and model settings they came from stand), so two
// tickets over one host see one job.
//
// Keys are of three kinds: PPD options (written as the converter's choice
// keyword and marked through the host, read as the marked choice), custom
// keys (a value string made from the number: "%u" for KLVQMediaType and
// KLVQCustomRollWidth, ten decimals for the document, sheet-margin,
// extension, output-correction and expand-ratio lengths, "%d" of the 16-bit
// value otherwise; read back from the print settings) and print-settings
// keys ("cupsBorderlessScalingFactor", the page-to-paper mapping keys ...).
// The paper and page-format queries read the job's page format (the
// document paper), the print settings' page-to-paper mapping (the
// destination paper) and the PPD's page sizes (cups_ticket_paper.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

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
  // The same over a given capability model (null: none) instead of one made
  // for the printer's queue: for a dialog on a bare PPD, and for tests.
  static std::shared_ptr<ZEPCupsCommonTicket2> initWithCallback(
      std::shared_ptr<const platform::ZEPPDEPluginCallback> callback,
      std::shared_ptr<ZEPPrintCapabilities2> printCapabilities);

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
  // Counts the changes of the host's print settings (their change number,
  // which the host also moves for a changed PPD mark) and of its page
  // format, as this ticket has seen them.
  std::uint64_t jobChangeNumber() const override;

  // --- paper and page-format queries (cups_ticket_paper.cpp) ---------------------
  std::optional<std::string> paperName() const override;
  std::optional<std::string> pageFormatPaperName() const override;
  printmodel::Number paperID() const override;
  printmodel::Number documentPaperID() const override;
  bool isBorderlessPaperSize() const override;
  bool isCutSheetPaperSize() const override;
  bool isOverSizePaperSize() const override;
  bool paperRect(PMRect* rect) const override;
  bool pageRect(PMRect* rect) const override;
  double pageFormatWidth() const override;
  double pageFormatHeight() const override;
  bool documentPaperRect(PMRect* rect) const override;
  bool documentPageRect(PMRect* rect) const override;
  bool pageFormatMargins(PMRect* rect) const override;
  bool destinationPaperMargins(PMRect* rect) const override;
  bool hwMargins(PMRect* rect) const override;
  bool maxPaperSize(float* width, float* height) const override;
  bool minPaperSize(float* width, float* height) const override;
  bool isTheSameSizeDocumentAndDestination() const override;
  bool paperWidthEqualToRollWidth(const printmodel::Number& paperSizeID,
                                  const printmodel::Number& rollWidthID,
                                  const printmodel::Number& rotate90State) const override;
  bool isTheSameSizeWithSupportedRegularSize(double width, double height,
                                             double* addSize) const override;
  bool createRollFitcustomPaper(double width, double height, PMRect margins) override;
  platform::Value paperSizeSysInfo(
      const std::vector<printmodel::Number>& candidates) const override;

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
  // The destination paper is the job's paper: mapping type 2 and the paper
  // information not a suggestion.
  bool usesDestinationPaper() const;
  // The paper name the borderless, cut-sheet and oversize tests look at.
  std::optional<std::string> paperNameForKindTests() const;
  // The answers of paperName and pageFormatPaperName as worked out afresh.
  std::optional<std::string> workOutPaperName() const;
  std::optional<std::string> workOutPageFormatPaperName() const;
  // The paper of the host's page format; nullopt without one.
  std::optional<platform::PMPaper> pageFormatPaper() const;

  // The paper-size ID of a paper name (nullopt: no name, the custom size);
  // null when the name is given without a paper rectangle or the lookup fails.
  printmodel::Number paperSizeIDOf(const std::optional<std::string>& name, bool haveRect) const;
  // The print-settings value under key read as a number of the key's kind;
  // null when there is none or it is not such a number.
  printmodel::Number printSettingsNumberForKey(std::string_view key) const;
  // The PPD's option of keyword; null when the PPD lacks it.
  ppd_option_t* ppdOption(ppd_file_t* ppd, const std::string& keyword) const;

  // Look-ups that cannot change while the ticket lives, asked many times per
  // validation and per Print: a paper name's paper-size ID in the paper
  // database (the lookup answers by the name alone), and the PPD's option of
  // a keyword (options are fixed once the PPD is open; the cache is tied to
  // the PPD it was filled from).
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  mutable std::unordered_map<std::string, printmodel::Number, StringHash, std::equal_to<>>
      paperSizeIDByName_;
  mutable std::unordered_map<std::string, ppd_option_t*, StringHash, std::equal_to<>>
      ppdOptionByKeyword_;
  mutable ppd_file_t* ppdOfOptionCache_ = nullptr;

  // The answers of vqCustomSettingForPPDOptionKey, each with the change
  // number of the print settings it was read from (0: the host had none).
  // The categorized tickets ask it on every read of a key they have not
  // yet taken a first value for, and most keys never get one (the job and
  // the PPD have nothing under them); the PPD's defaults are fixed, so an
  // answer holds while the print settings keep their change number. An
  // answer is worked out of the key's own value alone: after a change of
  // other keys it still holds while that value is the same text or still
  // missing (any other value is worked out again).
  struct KeptPPDOptionAnswer {
    std::uint64_t settingsGeneration = 0;
    printmodel::Number value = {};
    // The key's value it was worked out of: none when the key was missing,
    // the text when it was one; anything else is never taken again.
    std::optional<std::string> readText = {};
    bool readMissing = false;
  };
  // Whether kept was worked out of what the print settings hold under key now.
  bool readTheSameValue(const KeptPPDOptionAnswer& kept, std::string_view key) const;
  mutable std::unordered_map<std::string, KeptPPDOptionAnswer, StringHash, std::equal_to<>>
      ppdOptionAnswers_;
  // The change number of the host's print settings (0: none).
  std::uint64_t settingsGeneration() const;

  // The host's change of a PPD option to choice; whether it was taken. Every
  // panel's ticket category reads and writes the same keys when it is made
  // and shown, mostly writing what is already there. The change number the
  // settings (and, through the host, the PPD marks) had after the last
  // write of each key tells such a repeat: while it stands, nothing changed
  // since that write, and writing the same choice again would change
  // nothing either.
  bool changePPDOption(std::string_view key, std::string_view choice);
  struct KeptPPDOptionWrite {
    std::uint64_t settingsGeneration = 0;
    std::string choice = {};
    bool taken = false;
  };
  std::unordered_map<std::string, KeptPPDOptionWrite, StringHash, std::equal_to<>> ppdOptionWrites_;

  // The paper answers (names, IDs and the rectangles of the job's and the
  // document's paper) are asked dozens of times per Print and per
  // validation, while what they are worked out of seldom changes: three
  // values of the print settings (the page-to-paper mapping's type and
  // paper, and whether that paper is a suggestion) and the page format's
  // paper and orientation. The rest is fixed for the ticket's life: the
  // host's PPD, and the model's database, which the cut-sheet test of the
  // page format's paper asks (the model's own list of a supply's sizes,
  // which it may keep for good). Each answer is kept until one of those
  // changes; the settings' change number tells at once that none did.
  struct PaperInputs {
    std::uint64_t settingsGeneration = 0;  // 0: the host has no settings
    bool hasPageFormat = false;
    platform::PageFormat pageFormat = {};
    // The mapping's values in the settings (nullopt: missing), in the order
    // of kPaperMappingKeys.
    std::array<std::optional<platform::Value>, 3> mapping = {};
  };
  // A page size of the PPD as paperRect and pageRect answer it.
  struct PaperGeometry {
    PMRect paper = {};
    PMRect page = {};
  };
  struct PaperAnswers {
    std::optional<std::optional<std::string>> paperName = {};
    std::optional<std::optional<std::string>> pageFormatPaperName = {};
    std::optional<printmodel::Number> paperID = {};
    std::optional<printmodel::Number> documentPaperID = {};
    std::optional<std::optional<PaperGeometry>> paperGeometry = {};  // of paperName
  };
  // The kept answers, forgotten first when an input changed since they were
  // worked out.
  PaperAnswers& paperAnswers() const;
  bool paperInputsUnchanged() const;
  bool samePageFormat(const platform::PageFormat* pageFormat) const;
  // The PPD's page size of paperName; nullopt when there is none.
  std::optional<PaperGeometry> workOutPaperGeometry() const;
  const std::optional<PaperGeometry>& paperGeometry() const;
  mutable PaperInputs paperInputs_;
  mutable PaperAnswers paperAnswers_;
  mutable bool paperInputsKnown_ = false;
  // Takes a new number each time paperAnswers finds the inputs changed.
  mutable std::uint64_t paperInputsVersion_ = 0;

  std::shared_ptr<const platform::ZEPPDEPluginCallback> pdePluginCallbackObject_;
  ZEPTicketConverter2 tkConverter_;
  std::shared_ptr<ZEPPrintInfo_LSfw2> printInfo_;
  std::shared_ptr<ZEPPrintCapabilities2> printCapabilities_;
};
