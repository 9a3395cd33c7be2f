// The account-ID list: "user=ID-ID,user=ID,..." kept as the KLVQUTILAccountID
// block of a queue's PPD.
//
// A user's entry is found by its exact name (the text before the entry's
// first "="), never by a containment test, and names and IDs that hold the
// list's separators are refused: otherwise a user named "b" could read or
// replace the entry of "ab", and a user named "x=1,y" could plant an entry for
// "y".
#include <cstdlib>
#include <cstring>
#include <string>

#include "printercore/ppdx.h"
#include "printercore/status.h"

namespace printercore {

namespace {

constexpr char kEntrySeparator = ',';
constexpr char kNameSeparator = '=';
constexpr char kIDSeparator = '-';

bool hasControlCharacter(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return true;
  }
  return false;
}

bool isUsableName(std::string_view name) {
  return !name.empty() && name.find_first_of(",=") == std::string_view::npos &&
         !hasControlCharacter(name);
}

// The IDs of one entry: "-"-separated IDs, none of them empty.
bool isUsableIDList(std::string_view ids) {
  if (ids.empty() || ids.find_first_of(",=") != std::string_view::npos ||
      hasControlCharacter(ids)) {
    return false;
  }
  return ids.front() != kIDSeparator && ids.back() != kIDSeparator &&
         ids.find("--") == std::string_view::npos;
}

std::vector<std::string_view> splitEntries(std::string_view list) {
  std::vector<std::string_view> entries;
  while (!list.empty()) {
    const std::size_t comma = list.find(kEntrySeparator);
    const std::string_view entry = list.substr(0, comma);
    if (!entry.empty()) entries.push_back(entry);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return entries;
}

bool isEntryOf(std::string_view entry, std::string_view userName) {
  const std::size_t equals = entry.find(kNameSeparator);
  return equals != std::string_view::npos && entry.substr(0, equals) == userName;
}

// The list's text: the block up to its terminating zero byte.
std::optional<std::string> readList(ppd_file_t* ppd) {
  auto block = ppdxRead(ppd, kPPDXAccountIDBaseName);
  if (!block) return std::nullopt;
  std::string text(block->begin(), block->end());
  if (const std::size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  return text;
}

int storeIDs(ppd_file_t* ppd, const char* userName, std::string_view ids) {
  if (userName == nullptr) return kPCErrBadParam;
  const std::string list = readList(ppd).value_or("");
  auto updated = accountListWithEntry(list, userName, ids);
  if (!updated) return kPCErrBadParam;
  // Written with its terminating zero, as readers of the list expect.
  return ppdxWriteData2(kPPDXAccountIDBaseName, updated->c_str(), updated->size() + 1);
}

}  // namespace

platform::Result<std::string> accountListWithEntry(std::string_view list, std::string_view userName,
                                                   std::string_view ids) {
  if (!isUsableName(userName)) return platform::Result<std::string>::failure("unusable user name");
  if (!isUsableIDList(ids)) return platform::Result<std::string>::failure("unusable account ID");
  // Readers hand the IDs out with an 8-bit length: longer ones could be
  // stored but never read back.
  if (ids.size() > kMaxAccountIDBytes)
    return platform::Result<std::string>::failure("account ID longer than 255 bytes");
  std::string updated;
  for (const std::string_view entry : splitEntries(list)) {
    if (isEntryOf(entry, userName)) continue;
    updated += entry;
    updated += kEntrySeparator;
  }
  updated += userName;
  updated += kNameSeparator;
  updated += ids;
  return updated;
}

std::optional<std::string> accountIDsInList(std::string_view list, std::string_view userName,
                                            AccountEntry which) {
  if (!isUsableName(userName)) return std::nullopt;
  std::optional<std::string_view> found;
  for (const std::string_view entry : splitEntries(list)) {
    if (!isEntryOf(entry, userName)) continue;
    found = entry.substr(userName.size() + 1);
    if (which == AccountEntry::First) break;
  }
  if (!found || found->empty()) return std::nullopt;
  return std::string(*found);
}

bool isAccountID(std::string_view text) {
  if (text.empty() || text.size() > kLongestAccountID) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
      return false;
  return true;
}

std::string accountIDRefusal(std::string_view text) {
  if (isAccountID(text)) return {};
  // Shown as it came only when short and printable: the refusal ends up in
  // a job's message, which is short.
  constexpr std::size_t kShown = kLongestAccountID + 4;
  std::string shown;
  for (const char c : text.substr(0, kShown)) {
    const auto u = static_cast<unsigned char>(c);
    shown += (u < 0x20 || u >= 0x7F) ? '?' : c;
  }
  if (text.size() > kShown) shown += "... (" + std::to_string(text.size()) + " bytes)";
  return "Account IDs are 1 to 20 letters (A-Z, a-z) or digits: \"" + shown + "\" is not one.";
}

}  // namespace printercore

int VQUtilsStoreAccountIDWithPPD(ppd_file_t* ppd, const char* userName, const char* accountID) {
  if (accountID == nullptr) return kPCErrBadParam;
  return printercore::storeIDs(ppd, userName, accountID);
}

int VQUtilsStoreAccountID(ppd_file_t* ppd, const char* userName,
                          const std::vector<std::string>& accountIDs) {
  if (accountIDs.empty()) return kPCErrBadParam;
  std::string joined;
  for (const std::string& id : accountIDs) {
    // Each ID on its own: one holding "-" would read back as two.
    if (id.empty() || id.find('-') != std::string::npos) return kPCErrBadParam;
    if (!joined.empty()) joined += '-';
    joined += id;
  }
  return printercore::storeIDs(ppd, userName, joined);
}

int VQUtilsCopyAccountIDWithPPD(ppd_file_t* ppd, const char* userName, char** accountID,
                                std::uint8_t* length) {
  if (accountID != nullptr) *accountID = nullptr;
  if (length != nullptr) *length = 0;
  if (userName == nullptr || accountID == nullptr || length == nullptr) return kPCErrGeneric;
  const auto list = printercore::readList(ppd);
  if (!list) return kPCErrGeneric;
  const auto ids = printercore::accountIDsInList(*list, userName);
  if (!ids || ids->size() > UINT8_MAX) return kPCErrGeneric;
  char* copy = static_cast<char*>(std::malloc(ids->size() + 1));
  if (copy == nullptr) return kPCErrGeneric;
  std::memcpy(copy, ids->c_str(), ids->size() + 1);
  *accountID = copy;
  *length = static_cast<std::uint8_t>(ids->size());
  return kPCNoErr;
}

std::optional<std::vector<std::string>> VQUtilsCreateAccountIDArray(ppd_file_t* ppd,
                                                                    const char* userName) {
  if (userName == nullptr) return std::nullopt;
  const auto list = printercore::readList(ppd);
  if (!list) return std::nullopt;
  // Of several entries of the user, the last one counts here.
  const auto ids = printercore::accountIDsInList(*list, userName, printercore::AccountEntry::Last);
  if (!ids) return std::nullopt;
  std::vector<std::string> split;
  std::string_view rest = *ids;
  while (true) {
    const std::size_t dash = rest.find('-');
    split.emplace_back(rest.substr(0, dash));
    if (dash == std::string_view::npos) break;
    rest.remove_prefix(dash + 1);
  }
  return split;
}
