// Printer-state reasons that carry stored settings, and saved-form files.
#include <devicelink/PPDKeywords.h>
#include <printercore/forms.h>
#include <suite/vendor.h>

#include <algorithm>

#include "filter_lines.h"

namespace devicelink {
namespace {

// The scheduler keeps at most this many bytes of a reason.
constexpr std::size_t kMaxReasonBytes = 254;

bool isReasonField(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// A whole reason as the suite writes them: fields and the dots between.
bool isReasonKeyword(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c == '.' || isReasonField(std::string_view(&c, 1));
  });
}

}  // namespace

std::vector<std::string> stateReasonKeywords(std::string_view kind,
                                             const platform::Dictionary& pairs) {
  const std::string head = std::string(SUITE_VENDOR_PREFIX) + std::string(kind);
  std::vector<std::string> keywords;
  std::string current = head;
  for (const auto& [keyword, value] : pairs) {
    const std::string text = value.stringValue();
    if (!isReasonField(keyword) || !isReasonField(text)) continue;
    const std::string pair = "." + keyword + "." + text;
    if (head.size() + pair.size() > kMaxReasonBytes) continue;
    if (current.size() + pair.size() > kMaxReasonBytes) {
      keywords.push_back(current);
      current = head;
    }
    current += pair;
  }
  keywords.push_back(current);
  return keywords;
}

void writeStateReasons(std::string_view kind, const platform::Dictionary& pairs,
                       const QueueReasonReader& readReasons) {
  const std::string head = std::string(SUITE_VENDOR_PREFIX) + std::string(kind);
  if (readReasons) {
    for (const std::string& reason : readReasons()) {
      // Reasons are read back from the scheduler, which splits a line at
      // blanks and commas: only one made of the suite's own characters is
      // cleared, so that the line names that reason alone.
      if (reason.rfind(head, 0) == 0 && isReasonKeyword(reason))
        writeFilterLine("STATE: -" + reason + "\n");
    }
  }
  for (const std::string& keyword : stateReasonKeywords(kind, pairs))
    writeFilterLine("STATE: +" + keyword + "\n");
}

bool deleteFormFiles(std::int16_t modelID, const platform::Array& names) {
  const auto folderPath = ZEPUtilCreateFormFileFolderPath(modelID);
  if (!folderPath || names.empty()) return false;
  bool result = false;
  for (const platform::Value& name : names) {
    const std::string text = name.stringValue();
    // A missing file is no failure: its list entry still goes.
    if (printercore::deleteFormFile(*folderPath, text) == printercore::FormFileDeletion::Refused)
      continue;
    result = ZEPUtilDeleteFormItem(modelID, text) == 0;
  }
  return result;
}

}  // namespace devicelink
