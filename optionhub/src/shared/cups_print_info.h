// The printer information of a device-mode library: what the capability
// model asks about the caller's print session's current printer, read from
// that printer's PPD, which this object opens and keeps open.
//
// Made from the session alone. The PPD is the current printer's, fetched as
// the printing manager gives it (a private copy the session keeps up to date
// with the scheduler) and opened at once; updatePrintInfo follows the
// session: it reopens the PPD only when the session's current printer or its
// PPD changed, so a call that finds nothing changed keeps the open PPD and
// the capability model keeps its accessors (ppdOpenings() tells the two
// cases apart). The capability model works on this object's PPD without
// owning it, so the PPD stays open until this object ends or reopens it.
//
// Numbers read from the PPD: KLVQMediaType's choices are unsigned 32-bit
// media IDs; the Boolean keys read "True" as 2 and "False" as 1 (for the
// option defaults: KLVQFluorescenceSpotColor and the eleven spot-colour
// keys; for the choice lists: KLVQFluorescenceSpotColor only); every other
// key's choices and attribute values are signed 16-bit. Texts that do not
// parse are none (or are skipped in a list).
//
// The display texts of the localized strings framework, which the
// libraries' subclasses give instead of the PPD's, are framework_texts.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printing/pm_objects.h"
#include "printercore/ppd.h"
#include "printmodel/print_info_base.h"

namespace optionhub {

class CupsPrintInfoCommon : public ZEPPrintInfo2 {
 public:
  ~CupsPrintInfoCommon() override;

  // The open PPD, lent; null when it cannot be had.
  ppd_file_t* ppd() const { return ppdFile_.get(); }
  const std::string& ppdFilePath() const { return ppdFilePath_; }
  // The printing manager's identifier of the current printer (its queue).
  const std::optional<std::string>& printerID() const { return printerID_; }
  // How many times the PPD was opened or closed: unchanged after an
  // updatePrintInfo that found nothing changed.
  std::uint64_t ppdOpenings() const { return ppdOpenings_; }

  void updatePrintInfo() override;
  printmodel::Number modelID() const override;
  printmodel::Number defChoiceForKey(std::string_view key) const override;
  printmodel::NumberList choicesForKey(std::string_view key) const override;
  std::optional<std::string> choiceLocalizedNameForKey(
      std::string_view key, const printmodel::Number& value) const override;
  printmodel::StringList choiceLocalizedNamesForKey(std::string_view key) const override;
  std::optional<std::string> nameTblPath() const override;
  printmodel::Number db_profile_spec() const override;
  printmodel::Number combinedDBModelID() const override;
  std::optional<std::string> profileConvTableName() const override;
  printmodel::Number tableSwitchInfo() const override;
  printmodel::Number profileIDWithName(std::optional<std::string_view> name) const override;
  std::optional<std::string> profilePathWithName(std::string_view name) const override;
  printmodel::StringList paperNames() const override;
  printmodel::StringList paperLocalizedNames() const override;
  std::optional<std::string> defPaperName() const override;
  printmodel::Number utilPrefType() const override;
  printmodel::Number imageProcessingType() const override;
  printmodel::Number paramModuleType() const override;
  printmodel::Number snmpType() const override;
  printmodel::Number productType() const override;
  printmodel::Number paperSourceSizeErrSupported() const override;
  printmodel::Number pageToPaperScaleToFit() const override { return printmodel::Number(1); }
  printmodel::Number suggestedPaper() const override { return printmodel::Number(true); }

  // The integer value of a PPD main keyword; none when absent. (The base's
  // form that takes a PPD stays visible beside it.)
  using ZEPPrintInfo2::utilsValueSettingsWithPPD;
  printmodel::Number utilsValueSettingsWithPPD(std::string_view keyword) const;
  // The display texts of the named choices, after localizing the PPD
  // (missing choices skipped; none when nothing is found).
  std::optional<std::string> ppdOptionLocalizedNameForKey(std::string_view key,
                                                          std::string_view choice) const;
  printmodel::StringList ppdOptionLocalizedNamesForKey(
      std::string_view key, const std::vector<std::string>& choices) const;
  // The option's default choice as a number (see the header's rules).
  printmodel::Number ppdOptionDefChoiceForKey(std::string_view key) const;
  printmodel::StringList ppdOptionChoicesForKey(std::string_view key) const;
  // The first attribute of that name, its value as a signed 16-bit number.
  printmodel::Number ppdAttrForKey(std::string_view key) const;

  // How this library reads and writes a key's choices as numbers: the
  // number of a choice keyword (list: a choice of a list rather than the
  // default), the keyword of a number, and the 16-bit number that names a
  // value in the display-text tables. By default the rules of the header;
  // the older interface's library keeps every key in 16-bit form.
  virtual printmodel::Number choiceNumber(std::string_view key, std::string_view text,
                                          bool list) const;
  virtual std::string choiceKeyword(std::string_view key, const printmodel::Number& value) const;
  virtual std::int16_t textNumber(std::string_view key, const printmodel::Number& value) const;

 protected:
  CupsPrintInfoCommon() = default;
  // Keeps the session and opens its current printer's PPD; false when the
  // session has no current printer (with an identifier).
  bool initWithPMPrintSession(PMPrintSession session);
  // The current printer's papers; empty when they cannot be had. Read from
  // the session once per opened PPD: the list changes only with the PPD, and
  // asking the session again would ask the scheduler again.
  const std::vector<platform::PMPaper>& currentPaperList() const;

 private:
  // Opens the PPD of the session's current printer anew (or leaves none).
  void openCurrentPPD();
  void closePPD();

  platform::PMReference<PMPrintSession> pmPrintSession_;
  std::string ppdFilePath_;
  platform::ppd::File ppdFile_;
  std::optional<std::string> printerID_;
  std::uint64_t ppdGeneration_ = 0;  // the session's copy this PPD was opened from
  std::uint64_t ppdOpenings_ = 0;
  // The papers of the open PPD, once asked for (reset when it is reopened).
  mutable std::optional<std::vector<platform::PMPaper>> paperList_;
};

// The number a choice or attribute text stands for under the key; none when
// it does not parse (see the header's rules). `list` selects the rule of the
// choice lists.
printmodel::Number choiceNumberForKey(std::string_view key, std::string_view text, bool list);
// The key's 16-bit value of a number for text lookups: for KLVQMediaType the
// 16-bit media ID the PPD pairs with the 32-bit one (its low 16 bits when the
// PPD has none).
std::int16_t textLookupNumber(ppd_file_t* ppd, std::string_view key,
                              const printmodel::Number& value);

}  // namespace optionhub
