// Marking PPD option choices into the PPD and the print settings.
#include "platform/printing/ppd_marking.h"

#include <strings.h>

#include <string>

namespace platform {
namespace {

// Marking one of these keywords also clears the mark of another option
// (PageSize and PageRegion, InputSlot and ManualFeed), so libcups must see
// every such mark even when the choice itself is marked already.
bool marksAnotherOption(const std::string& keyword) {
  for (const char* linked : {"PageSize", "PageRegion", "InputSlot", "ManualFeed", "AP_D_InputSlot"})
    if (::strcasecmp(keyword.c_str(), linked) == 0) return true;
  return false;
}

}  // namespace

ppd_option_t* PPDOptionIndex::option(ppd_file_t* ppd, const std::string& keyword) {
  auto known = options_.find(keyword);
  if (known == options_.end())
    known = options_.emplace(keyword, ppd::findOption(ppd, keyword.c_str())).first;
  return known->second;
}

ppd_choice_t* PPDOptionIndex::choice(ppd_option_t* option, const std::string& keyword,
                                     const std::string& choice) {
  std::string key = keyword;
  key += '\n';
  key += choice;
  if (auto known = choices_.find(key); known != choices_.end()) return known->second;
  // Only listed choices are kept: custom values, each another text, would
  // make the index grow with every one the dialog writes.
  ppd_choice_t* listed = ppd::findChoice(option, choice.c_str());
  if (listed != nullptr) choices_.emplace(std::move(key), listed);
  return listed;
}

bool markPPDOptionChoice(ppd_file_t* ppd, PrintSettings& settings, std::string_view keyword,
                         std::optional<std::string_view> choice, PPDOptionIndex* index) {
  if (!choice || !isValidPrintSettingsKey(keyword)) return false;
  const std::string key(keyword);
  const std::string value(*choice);
  ppd_option_t* option = nullptr;
  if (ppd != nullptr)
    option = index != nullptr ? index->option(ppd, key) : ppd::findOption(ppd, key.c_str());
  // Whether the marks may have changed: a listed choice that was not marked
  // yet, or any custom value (its value is not compared).
  bool marksChanged = false;
  // Whether libcups marked anything: re-marking a marked choice of a linked
  // or pick-many option may still clear another mark.
  bool marked = false;
  if (option != nullptr) {
    const ppd_choice_t* listed = index != nullptr ? index->choice(option, key, value)
                                                  : ppd::findChoice(option, value.c_str());
    if (listed != nullptr) {
      marksChanged = listed->marked == 0;
      // Re-marking a marked choice changes no mark, yet libcups would check
      // every constraint of the PPD again (ppdMarkOption ends in
      // ppdConflicts); the dialog re-applies unchanged settings often.
      marked = marksChanged || option->ui == PPD_UI_PICKMANY || marksAnotherOption(key);
      if (marked) ppd::markOption(ppd, key.c_str(), value.c_str());
    } else if (!value.empty() && ppd::findCustomOption(ppd, key.c_str()) != nullptr) {
      ppd::markOption(ppd, key.c_str(), ("Custom." + value).c_str());
      marksChanged = marked = true;
    } else {
      return false;
    }
  }
  const std::uint64_t before = settings.generation();
  const bool stored = settings.setValue(key, Value(value)).ok();
  // The settings' change numbers stand for the marks too (print_settings.h).
  if (marksChanged && settings.generation() == before) {
    settings.noteRelatedChange();
  } else if (marked) {
    settings.noteRelatedTouch();
  }
  return stored;
}

}  // namespace platform
