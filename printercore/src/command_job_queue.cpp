// What a queue's PPD gives for maintenance command jobs.
#include "printercore/command_job_queue.h"

#include <cstring>
#include <sstream>
#include <string_view>

namespace printercore {

namespace {

// The first word of a filter line's value: its source format.
std::string_view firstWord(const char* value) {
  // The result is a view into value, valid only while the PPD's string lives; for " a/b 0 f" it is
  // "a/b".
  if (value == nullptr) return {};
  std::string_view text(value);
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  return text.substr(0, text.find_first_of(" \t"));
}

}  // namespace

bool ppdNamesCommandFilter(ppd_file_t* ppd) {
  if (ppd == nullptr) return false;
  // libcups keeps the *cupsFilter lines in the filter list, and *cupsFilter2
  // lines as attributes only.
  for (int i = 0; i < ppd->num_filters; ++i)
    if (firstWord(ppd->filters[i]) == kCommandJobFormat) return true;
  // findNextAttr is not given the current attribute, so the search position is kept outside this
  // loop; another attribute search on the same PPD in the body could disturb it.
  for (ppd_attr_t* filter = platform::ppd::findAttr(ppd, "cupsFilter2", nullptr);
       filter != nullptr; filter = platform::ppd::findNextAttr(ppd, "cupsFilter2", nullptr))
    if (firstWord(filter->value) == kCommandJobFormat) return true;
  return false;
}

const std::vector<std::string>& commandJobQueueKeywords() {
  static const std::vector<std::string> keywords{"KLVQSNMPType", "KLVQOSVer",
                                                 "KLVQParamModuleType", "KLVQMediaType",
                                                 "KLVQMediaSupply"};
  return keywords;
}

// Keeps the order of commandJobQueueKeywords(). With a null PPD every keyword counts as lacked.
std::vector<std::string> commandJobQueueKeywordsLacked(ppd_file_t* ppd) {
  std::vector<std::string> lacked;
  for (const std::string& keyword : commandJobQueueKeywords()) {
    // A keyword may stand in the PPD as an option or as a plain attribute; either is enough,
    // whatever its value.
    const bool present =
        ppd != nullptr && (platform::ppd::findOption(ppd, keyword.c_str()) != nullptr ||
                           platform::ppd::findAttr(ppd, keyword.c_str(), nullptr) != nullptr);
    if (!present) lacked.push_back(keyword);
  }
  return lacked;
}

std::string joinedKeywords(const std::vector<std::string>& keywords) {
  std::ostringstream text;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    // The last keyword is joined with " and ", earlier ones with commas: A, B, C gives "A, B and
    // C", two give "A and B", and an empty list gives empty text.
    if (i > 0) text << (i + 1 == keywords.size() ? " and " : ", ");
    text << keywords[i];
  }
  return text.str();
}

}  // namespace printercore
