// Printer information of the print dialog: everything the capability model
// and the print ticket learn about the queue, through the abstract class
// ZEPPrintInfo2 (print_info_base.h).
//
// ZEPCupsPrintInfo2 reads the print dialog host (its open PPD, printer and
// print settings, on every call, never cached) through the shared PPD
// readers (ppd_readers.h); ZEPPrintInfo_LSfw2 takes option and choice names from the
// localized strings framework instead of the PPD's translations.
//
// Strings read from the PPD: keywords and attribute values must be ASCII,
// translation texts and ICC profile paths UTF-8; a value that is not valid
// in its encoding reads as nil. Paths in PPD attributes (cupsICCProfile,
// APPrinterUtilityPath) are the original platform's and are answered mapped
// through the platform path table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/bundle.h"
#include "platform/printing/dialog_host.h"
#include "printercore/ppd.h"
#include "printmodel/number.h"
#include "printmodel/option_titles.h"
#include "printmodel/print_info_base.h"
#include "printmodel/ticket_converter.h"

class ZEPCupsPrintInfo2 : public ZEPPrintInfo2 {
 public:
  // Null when the change information cannot be read from the host's PPD
  // (no PPD, or one that is not the driver's own).
  static std::shared_ptr<ZEPCupsPrintInfo2> initWithCallback(
      std::shared_ptr<const platform::ZEPPDEPluginCallback> callback);

  // The value of the first attribute of that keyword; nullopt when absent or
  // not ASCII.
  std::optional<std::string> attributeForKey(std::string_view keyword) const;

  std::optional<std::string> optionLocalizedNameForKey(std::string_view key) const override;
  std::optional<std::string> choiceLocalizedNameForKey(
      std::string_view key, const printmodel::Number& value) const override;
  printmodel::StringList choiceLocalizedNamesForKey(std::string_view key) const override;
  printmodel::Number defChoiceForKey(std::string_view key) const override;
  printmodel::NumberList choicesForKey(std::string_view key) const override;
  printmodel::Number modelID() const override;
  std::optional<std::string> product() const override;
  std::optional<std::string> nameTblPath() const override;
  printmodel::Number tableSwitchInfo() const override;
  printmodel::Number profileIDWithName(std::optional<std::string_view> name) const override;
  std::optional<std::string> printerUtilityPath() const override;
  std::optional<std::string> deviceURI() const override;
  std::optional<std::string> queueName() const override;
  printmodel::StringList profilePaths() const override;
  printmodel::StringList paperNames() const override;
  std::optional<std::string> defPaperName() const override;
  printmodel::Number db_profile_spec() const override;
  printmodel::Number combinedDBModelID() const override;
  std::optional<std::string> profileConvTableName() const override;
  printmodel::Number helpBundleType() const override;
  std::optional<std::string> helpBundleURL() const override;
  printmodel::Number utilPrefType() const override;
  printmodel::Number ioCapability() const override;
  printmodel::Number popDBTime() const override;
  printmodel::StringList duplexes() const override;
  std::optional<std::string> defDuplex() const override;
  bool isReportLevelsSupported() const override;
  printmodel::Number imageProcessingType() const override;
  printmodel::Number paramModuleType() const override;
  printmodel::Number snmpType() const override;
  printmodel::Number pageToPaperScaleToFit() const override;
  printmodel::Number suggestedPaper() const override;
  printmodel::Number paperSourceSizeErrSupported() const override;
  printmodel::Number statusType() const override;
  printmodel::Number xrmpType() const override;
  std::optional<std::string> defColorModel() const override;

 protected:
  explicit ZEPCupsPrintInfo2(std::shared_ptr<const platform::ZEPPDEPluginCallback> callback)
      : callback_(std::move(callback)) {}
  bool readChangeInfo();

  ppd_file_t* ppd() const { return callback_->ppdFile(); }
  // The attribute's integer value as a number; null when absent.
  printmodel::Number integerAttribute(std::string_view keyword) const;
  const ZEPTicketConverter2& converter() const { return tkConverter_; }

 private:
  std::shared_ptr<const platform::ZEPPDEPluginCallback> callback_;
  ZEPTicketConverter2 tkConverter_;
  tagChangeInfo ppdAttrChangeInfo_{};
  // The default choices asked so far (null for keys the PPD has no option
  // of), for the PPD they were read from: the ticket and the model ask the
  // same few hundred times while the dialog is open.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };
  mutable std::unordered_map<std::string, printmodel::Number, KeyHash, std::equal_to<>>
      defaultChoices_;
  mutable const ppd_file_t* defaultChoicesPPD_ = nullptr;
  // The model ID of the PPD's product, kept for the PPD it was read from
  // (asked for many times per Print press).
  mutable printmodel::Number modelID_;
  mutable const ppd_file_t* modelIDPPD_ = nullptr;
};

struct VQPPDLookupCache;
struct VQPPDTextFile;

class ZEPPrintInfo_LSfw2 : public ZEPCupsPrintInfo2 {
 public:
  static std::shared_ptr<ZEPPrintInfo_LSfw2> initWithCallback(
      std::shared_ptr<const platform::ZEPPDEPluginCallback> callback);

  // The option's title from the framework's "KLVQPDETitle" table, for the
  // keywords of the option title table only (compared without regard to
  // case); nil for any other keyword.
  std::optional<std::string> optionLocalizedNameForKey(std::string_view key) const override;
  // The framework's text of (keyword, number); for "KLVQMediaType" the 32-bit
  // media ID is first made the PPD's 16-bit ID (its low 16 bits when that
  // fails).
  std::optional<std::string> choiceLocalizedNameForKey(
      std::string_view key, const printmodel::Number& value) const override;
  // The texts of choicesForKey, skipping numbers without one; nil when none.
  printmodel::StringList choiceLocalizedNamesForKey(std::string_view key) const override;
  // The names are read from the kept copy of the PPD file at ppdPath, the
  // file the host's PPD was opened from (the dialog's other readers share
  // it, localized once), instead of the host's own PPD; nothing changes
  // when that file does not open.
  void readNamesFromPPDFile(const char* ppdPath);
  // That kept file (null while the names come from the host's PPD) and the
  // model it was opened for.
  const std::shared_ptr<VQPPDTextFile>& namesFile() const { return namesFile_; }
  std::int16_t namesModelID() const { return modelID_; }

  ~ZEPPrintInfo_LSfw2() override;

 private:
  using ZEPCupsPrintInfo2::ZEPCupsPrintInfo2;
  // A choice's name through the strings framework, with the look-up cache given.
  std::optional<std::string> choiceName(std::string_view key,
                                        const printmodel::Number& value) const;
  // The PPD the names are read from and its look-up cache.
  ppd_file_t* namesPPD() const;
  VQPPDLookupCache& namesLookups() const;
  std::int16_t modelID_ = 0;
  std::shared_ptr<const platform::Bundle> fwBundle_;  // null when the framework is not installed
  // What the names are made from, prepared with the first name and kept
  // (the dialog asks dozens when it opens): the model-type databases and
  // the host's PPD localized.
  std::unique_ptr<VQPPDLookupCache> lookups_;
  // The kept PPD file the names are read from instead; null for the host's.
  std::shared_ptr<VQPPDTextFile> namesFile_;
};

namespace printmodel {
// The profile type of a colour model: the integer value from its fourth
// character on ("RGB16" -> 16); 0 for a missing or shorter name.
std::int16_t profileTypeOfColorModel(const std::optional<std::string>& colorModel);
}  // namespace printmodel
