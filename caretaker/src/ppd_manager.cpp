// The PPD readers of the utility.
#include "caretaker/VQUtilityPPDManager.h"

#include "caretaker/VQPrinterInformation.h"
#include "platform/core/system.h"
#include "printercore/ppd.h"
#include "printercore/ppdx.h"
#include "printercore/settings.h"
#include "printercore/utils.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"

#include <cstdlib>

namespace caretaker {

namespace {
// A PPD opened for one reading and closed when it goes out of scope.
class OpenedPPD {
 public:
  // Copies the path into a std::string because openFile takes a C string and a view need not end
  // in a zero byte. With no path or an empty one nothing is opened and ppd_ stays null, so every
  // reader below tests get() before it uses the handle.
  explicit OpenedPPD(VQUtilityPPDManager::Text path) {
    if (path && !path->empty()) ppd_ = platform::ppd::openFile(std::string(*path).c_str());
  }
  ~OpenedPPD() {
    if (ppd_ != nullptr) platform::ppd::close(ppd_);
  }
  // Copying is deleted because two owners of one handle would both close it.
  OpenedPPD(const OpenedPPD&) = delete;
  OpenedPPD& operator=(const OpenedPPD&) = delete;
  ppd_file_t* get() const { return ppd_; }

 private:
  ppd_file_t* ppd_ = nullptr;
};

// Keeps an unreadable key apart from a stored zero: a false return from the library gives nullopt,
// while a key holding 0 gives 0.
std::optional<std::int64_t> longValue(ppd_file_t* ppd, const std::string& key) {
  long value = 0;
  if (!VQUtilsGetLongValueSettingsWithPPD(ppd, key.c_str(), &value)) return std::nullopt;
  return value;
}
}  // namespace

bool VQUtilityPPDManager::ppdOpenWithPPDPath(Text ppdPath) {
  // Closes the handle kept from an earlier call before ppd_ is overwritten, as it would otherwise
  // leak. A call without a path therefore also leaves the manager with no PPD open.
  ppdClose();
  if (!ppdPath || ppdPath->empty()) return false;
  ppd_ = platform::ppd::openFile(std::string(*ppdPath).c_str());
  return ppd_ != nullptr;
}

void VQUtilityPPDManager::ppdClose() {
  if (ppd_ != nullptr) platform::ppd::close(ppd_);
  // The null lets ppdClose run twice, or before anything was opened, without closing a handle
  // again.
  ppd_ = nullptr;
}

// Opens the file for this one call through OpenedPPD, as the other readers that take a path do;
// the handle kept in ppd_ is neither used nor changed.
std::optional<platform::Dictionary> VQUtilityPPDManager::loadInformationFromPPDWithKey(
    Text key, Text ppdPath) {
  if (!key) return std::nullopt;
  OpenedPPD ppd(ppdPath);
  if (ppd.get() == nullptr) return std::nullopt;
  return VQUtilsCopySettingsWithPPD(ppd.get(), std::string(*key).c_str());
}

std::optional<std::int64_t> VQUtilityPPDManager::savedNumberFromPPDWithKey(Text key,
                                                                           Text ppdPath) {
  if (!key) return std::nullopt;
  OpenedPPD ppd(ppdPath);
  if (ppd.get() == nullptr) return std::nullopt;
  return longValue(ppd.get(), std::string(*key));
}

std::optional<platform::Dictionary> VQUtilityPPDManager::savedNumberDicFromPPDWithKeys(
    const std::vector<std::string>& keys, Text ppdPath) {
  if (keys.empty()) return std::nullopt;
  OpenedPPD ppd(ppdPath);
  if (ppd.get() == nullptr) return std::nullopt;
  platform::Dictionary found;
  // Keys that cannot be read are left out, so the result may be smaller than the request: asked
  // for "A" and "B" with just "B" readable, it holds "B" alone. When none can be read the caller
  // gets nullopt, not an empty dictionary.
  for (const auto& key : keys)
    if (auto value = longValue(ppd.get(), key)) found.set(key, *value);
  if (found.empty()) return std::nullopt;
  return found;
}

std::optional<std::string> VQUtilityPPDManager::stringValueWithPPDKey(Text key, Text ppdPath) {
  if (!key) return std::nullopt;
  OpenedPPD ppd(ppdPath);
  if (ppd.get() == nullptr) return std::nullopt;
  const char* value = nullptr;
  if (!VQUtilsGetCharPtrValueSettingsWithPPD(ppd.get(), std::string(*key).c_str(), &value) ||
      value == nullptr)
    return std::nullopt;
  // Copied while the PPD is still open, so the returned text does not depend on the library's
  // pointer once the file is closed.
  const std::string text(value);
  // Decoded as ASCII: a value with other bytes has no ASCII reading.
  for (unsigned char c : text)
    if (c >= 0x80) return std::nullopt;
  return text;
}

std::optional<std::string> VQUtilityPPDManager::accountIDWithUserID(Text userID, Text ppdPath) {
  if (!userID) return std::nullopt;
  OpenedPPD ppd(ppdPath);
  if (ppd.get() == nullptr) return std::nullopt;
  char* accountID = nullptr;
  std::uint8_t length = 0;
  // Zero means success here, the reverse of the getters above that return true.
  if (VQUtilsCopyAccountIDWithPPD(ppd.get(), std::string(*userID).c_str(), &accountID, &length) !=
          0 ||
      accountID == nullptr)
    return std::nullopt;
  // The size comes from length, not from a terminating zero; as an 8-bit count it allows at most
  // 255 bytes.
  std::string id(accountID, length);
  // The buffer belongs to this caller and is freed after its bytes have been copied into id.
  std::free(accountID);
  return id;
}

std::optional<std::vector<std::string>> VQUtilityPPDManager::accountIDArrayWithUserID(
    Text userID, Text ppdPath) {
  if (!userID) return std::nullopt;
  OpenedPPD ppd(ppdPath);
  if (ppd.get() == nullptr) return std::nullopt;
  return VQUtilsCreateAccountIDArray(ppd.get(), std::string(*userID).c_str());
}

bool VQUtilityPPDManager::isRemoteInteractiveWithPrinterInformation(
    const VQPrinterInformation* information) {
  // The cheap tests on system version and remoteness come first, so the PPD is opened just for
  // printers that pass both.
  if (information == nullptr || !platform::osVersionIsAtLeast(10, 7)) return false;
  if (!information->isRemote()) return false;
  // The presence of the key decides, not its value: a stored 0 still gives true.
  return savedNumberFromPPDWithKey("KLVQDEVPDRInfo", information->ppdFilePath()).has_value();
}

int VQUtilityPPDManager::comparePPDOSVersionWithMajorVersion(int major, int minor, int bugfix,
                                                             Text ppdPath) {
  OpenedPPD ppd(ppdPath);
  // 5 is returned when no PPD could be opened, and the comparison is then not run.
  if (ppd.get() == nullptr) return 5;
  return ZEPUtilsCompareVersionWithPPD(major, minor, bugfix, ppd.get());
}

platform::Dictionary VQUtilityPPDManager::ppdLanguageDic() {
  return servicekit::ZEPMediaUpdateManager::supportPPDLocalizeDic();
}

}  // namespace caretaker
