// Paper names through the printer's paper list, and option texts through the
// PPD's translations.
#include <charconv>
#include <string>

#include "paper_name_tables.h"
#include "phrasebook/phrasebook.h"
#include "phrasebook_internal.h"
#include "platform/printing/papers.h"
#include "printercore/media_ids.h"

namespace phrasebook {
namespace {

constexpr int16_t kYou6EnvelopeID = 49;
constexpr int16_t kFirstVariantID = 501;
constexpr size_t kMaxKeywordLength = 255;

const char* firstName(std::span<const PaperNameRow> table, int16_t id) {
  for (const PaperNameRow& row : table)
    if (row.id == id) return row.name;
  return nullptr;
}

// Later rows override earlier ones here, unlike in firstName, so the order of rows in the tables
// matters.
const char* lastName(std::span<const PaperNameRow> table, int16_t id) {
  const char* name = nullptr;
  for (const PaperNameRow& row : table)
    if (row.id == id) name = row.name;
  return name;
}

}  // namespace

std::vector<std::string> paperNameCandidates(int16_t paperSizeID) {
  std::vector<std::string> names;
  // Table A decides whether the ID is known at all: without a row there, names in the other tables
  // are not used.
  const char* systemName = firstName(paperTableA(), paperSizeID);
  if (systemName == nullptr) return names;
  names.push_back(systemName);
  for (auto table : {paperTableB(), paperTableC(), paperTableD(), paperTableF()})
    if (const char* name = lastName(table, paperSizeID)) names.push_back(name);
  // Table E counts only from ID 501 up; for a lower ID, a row there is ignored.
  if (paperSizeID >= kFirstVariantID)
    if (const char* name = lastName(paperTableE(), paperSizeID)) names.push_back(name);
  if (paperSizeID == kYou6EnvelopeID) names.push_back("EnvYou6");
  return names;
}

std::optional<std::string> paperNameFromPapers(bool flag,
                                               const std::vector<platform::Paper>& papers,
                                               int16_t paperSizeID) {
  const std::vector<std::string> candidates = paperNameCandidates(paperSizeID);
  if (candidates.empty()) return std::nullopt;
  // Papers form the outer loop, so the printer's order decides between several matches, not the
  // order of the candidates.
  for (const platform::Paper& paper : papers) {
    // The paper ID is compared only when the paper has no PPD name; it is not a second try after a
    // PPD name failed to match.
    const std::string& name = !paper.ppdPaperName.empty() ? paper.ppdPaperName : paper.paperID;
    if (name.empty()) continue;
    for (const std::string& candidate : candidates)
      if (equalsIgnoringCase(name, candidate))
        return flag ? std::optional<std::string>(paper.localizedName) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace phrasebook

using namespace phrasebook;

std::optional<std::string> createPaperSizeLocalizedNameFromPMPaper(bool flag,
                                                                   std::string_view printerID,
                                                                   int16_t paperSizeID) {
  // Tested first so that the print queue is not asked for its papers when the ID has no names to
  // match.
  if (paperNameCandidates(paperSizeID).empty()) return std::nullopt;
  auto papers = platform::copyPaperList(printerID);
  if (!papers.ok()) return std::nullopt;
  return paperNameFromPapers(flag, *papers, paperSizeID);
}

std::optional<std::string> createLocalizedNameFromPPD(std::string_view keyword, int16_t value,
                                                      ppd_file_t* ppd) {
  if (ppd == nullptr || keyword.empty() || keyword.size() > kMaxKeywordLength) return std::nullopt;
  // The PPD is localized on each call; callers that have done so already use nameFromLocalizedPPD
  // directly.
  if (!platform::localizePPD(ppd)) return std::nullopt;
  return phrasebook::nameFromLocalizedPPD(keyword, value, ppd);
}

std::optional<std::string> phrasebook::nameFromLocalizedPPD(std::string_view keyword, int16_t value,
                                                            ppd_file_t* ppd) {
  if (ppd == nullptr || keyword.empty() || keyword.size() > kMaxKeywordLength) return std::nullopt;

  if (equalsIgnoringCase(keyword, "KLVQPDETitle")) {
    const char* mainKeyword = nullptr;
    // For a title, value is not a choice but a number in table G; the first row with it gives the
    // option's main keyword.
    for (const PaperNameRow& row : keywordTableG())
      if (row.id == value) {
        mainKeyword = row.name;
        break;
      }
    if (mainKeyword == nullptr) return std::nullopt;
    ppd_option_t* option = platform::ppd::findOption(ppd, mainKeyword);
    if (option == nullptr) return std::nullopt;
    // Copied, so the answer stays valid after the PPD is closed.
    return std::string(option->text);
  }

  std::string choiceName = std::to_string(value);
  if (equalsIgnoringCase(keyword, "KLVQMediaType")) {
    // When the conversion returns 0, the choice is sought under the decimal form of mediaID32; on
    // any other result the value itself, such as "5", stays the choice name.
    ZEPMediaID2Record record{value, 0};
    if (ZEPUtilsConvertMediaID2(ppd, &record, 1) == 0)
      choiceName = std::to_string(record.mediaID32);
  }
  // A string_view need not end in a null character, which the C string passed to findOption must
  // have.
  const std::string optionName(keyword);
  ppd_option_t* option = platform::ppd::findOption(ppd, optionName.c_str());
  if (option == nullptr) return std::nullopt;
  ppd_choice_t* choice = platform::ppd::findChoice(option, choiceName.c_str());
  if (choice == nullptr) return std::nullopt;
  return std::string(choice->text);
}
