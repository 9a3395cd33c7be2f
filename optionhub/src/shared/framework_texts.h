// Display texts of options and choices from the localized strings framework
// (Phrasebook2), as the device-mode libraries' printer information gives
// them: by the printer's model ID, from the PPD's translations or the
// framework's own tables, else through the printer's queue.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bundle.h"
#include "platform/printing/cups_ppd.h"

namespace optionhub {

class FrameworkTexts {
 public:
  // For a model; the framework's bundle is found by its identifier (among
  // the bundles opened, else at its installed place). Without the framework
  // every text is none.
  static FrameworkTexts forModel(std::int16_t modelID);

  // The option's title: its number in the option-name table (keys compared
  // without regard to case), looked up in the "KLVQPDETitle" table; none for
  // keys outside the table.
  std::optional<std::string> optionName(std::string_view key, ppd_file_t* ppd,
                                        const std::optional<std::string>& printerID) const;
  // The text of (key, number): from the PPD, else through the queue.
  std::optional<std::string> choiceName(std::string_view key, std::int16_t number, ppd_file_t* ppd,
                                        const std::optional<std::string>& printerID) const;
  // A paper size's text: from the PPD, else the framework's model tables.
  // The texts of "PageSize" come from the model tables alone (the PPD has
  // none to give), so each is looked up once and kept: a lookup reads the
  // framework's tables anew, about a millisecond, and a list of papers
  // names a dozen.
  std::optional<std::string> paperSizeName(std::string_view key, std::int16_t number,
                                           ppd_file_t* ppd) const;

 private:
  std::int16_t modelID_ = 0;
  std::shared_ptr<const platform::Bundle> bundle_;
  // The "PageSize" texts looked up so far, by paper number (shared by the
  // copies of this object, which are for the same model).
  std::shared_ptr<std::map<std::int16_t, std::optional<std::string>>> pageSizeNames_ =
      std::make_shared<std::map<std::int16_t, std::optional<std::string>>>();
};

// The number of an option key in the framework's "KLVQPDETitle" table, as
// the device-mode libraries search it (its first 40 rows); none for other
// keys.
std::optional<std::int16_t> optionNameNumber(std::string_view key);

}  // namespace optionhub
