// The abstract printer information: everything the capability model asks
// about the queue. Every operation answers nil (null, nullopt, NO) and
// updatePrintInfo does nothing, unless a subclass answers it: the print
// dialog's (print_info.h) and the device-mode libraries' own.
//
// Header only, and needing nothing but the PPD and value types, so that a
// library can derive from it without linking the capability model.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"
#include "printmodel/number.h"

class ZEPPrintInfo2 {
 public:
  virtual ~ZEPPrintInfo2() = default;

  // The 42 operations, in the order of the class's method list.
  virtual void updatePrintInfo() {}
  virtual std::optional<std::string> optionLocalizedNameForKey(std::string_view /*key*/) const {
    return std::nullopt;
  }
  virtual std::optional<std::string> choiceLocalizedNameForKey(
      std::string_view /*key*/, const printmodel::Number& /*value*/) const {
    return std::nullopt;
  }
  virtual printmodel::StringList choiceLocalizedNamesForKey(std::string_view /*key*/) const {
    return std::nullopt;
  }
  virtual std::optional<std::string> choiceLocalizedPaperSizeNameForKey(
      std::string_view /*key*/, const printmodel::Number& /*value*/) const {
    return std::nullopt;
  }
  virtual printmodel::Number defChoiceForKey(std::string_view /*key*/) const { return {}; }
  virtual printmodel::NumberList choicesForKey(std::string_view /*key*/) const {
    return std::nullopt;
  }
  virtual printmodel::Number modelID() const { return {}; }
  virtual std::optional<std::string> product() const { return std::nullopt; }
  virtual std::optional<std::string> nameTblPath() const { return std::nullopt; }
  virtual printmodel::Number tableSwitchInfo() const { return {}; }
  virtual printmodel::Number profileIDWithName(std::optional<std::string_view> /*name*/) const {
    return {};
  }
  virtual std::optional<std::string> printerUtilityPath() const { return std::nullopt; }
  virtual std::optional<std::string> deviceURI() const { return std::nullopt; }
  virtual std::optional<std::string> queueName() const { return std::nullopt; }
  virtual printmodel::StringList profilePaths() const { return std::nullopt; }
  virtual std::optional<std::string> profilePathWithName(std::string_view /*name*/) const {
    return std::nullopt;
  }
  virtual printmodel::StringList paperNames() const { return std::nullopt; }
  virtual std::optional<std::string> defPaperName() const { return std::nullopt; }
  virtual printmodel::StringList paperLocalizedNames() const { return std::nullopt; }
  virtual printmodel::Number db_profile_spec() const { return {}; }
  virtual printmodel::Number combinedDBModelID() const { return {}; }
  virtual std::optional<std::string> profileConvTableName() const { return std::nullopt; }
  virtual printmodel::Number helpBundleType() const { return {}; }
  virtual std::optional<std::string> helpBundleURL() const { return std::nullopt; }
  virtual printmodel::Number utilPrefType() const { return {}; }
  virtual printmodel::Number ioCapability() const { return {}; }
  virtual printmodel::Number popDBTime() const { return {}; }
  virtual printmodel::StringList duplexes() const { return std::nullopt; }
  virtual std::optional<std::string> defDuplex() const { return std::nullopt; }
  virtual platform::Value utilsValueSettingsWithPPD(ppd_file_t* /*ppd*/) const { return {}; }
  virtual bool isReportLevelsSupported() const { return false; }
  virtual printmodel::Number imageProcessingType() const { return {}; }
  virtual printmodel::Number paramModuleType() const { return {}; }
  virtual printmodel::Number snmpType() const { return {}; }
  virtual printmodel::Number productType() const { return {}; }
  virtual printmodel::Number pageToPaperScaleToFit() const { return {}; }
  virtual printmodel::Number suggestedPaper() const { return {}; }
  virtual printmodel::Number paperSourceSizeErrSupported() const { return {}; }
  virtual printmodel::Number statusType() const { return {}; }
  virtual printmodel::Number xrmpType() const { return {}; }
  virtual std::optional<std::string> defColorModel() const { return std::nullopt; }
};
