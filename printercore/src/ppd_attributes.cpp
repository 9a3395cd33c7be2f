// A queue's PPD, the driver's-own test and single attributes.
#include <cstring>

#include "platform/printing/printers.h"
#include "printercore/ppd.h"
#include "text.h"

namespace {

// PC file names of the driver's own PPDs begin with this.
constexpr std::string_view kOwnPCFileNamePrefix = "KLVQ";

// A null option matches the keyword's first attribute whatever its option. The returned pointer
// refers to the PPD's own storage, so it is valid only while that PPD stays open.
const char* attributeValue(ppd_file_t* ppd, const char* keyword) {
  if (ppd == nullptr || keyword == nullptr) return nullptr;
  ppd_attr_t* attr = platform::ppd::findAttr(ppd, keyword, nullptr);
  return attr != nullptr ? attr->value : nullptr;
}

}  // namespace

std::optional<std::string> VQUtilsCreatePPDPathWithPrinterID(std::string_view printerID) {
  auto path = platform::copyPrinterPPDPath(printerID);
  if (!path) return std::nullopt;
  return path->string();
}

// A queue without a PPD, or with one that cannot be opened, gives false here. The null case of
// VQUtilsIsCUPSPPD, which gives true, is therefore never reached from this function.
bool VQUtilsIsCUPSQueue(std::string_view printerID) {
  const auto path = VQUtilsCreatePPDPathWithPrinterID(printerID);
  if (!path) return false;
  platform::ppd::File ppd = platform::ppd::open(path->c_str());
  if (!ppd) return false;
  return VQUtilsIsCUPSPPD(ppd.get());
}

extern "C" {

bool VQUtilsIsCUPSPPD(ppd_file_t* ppd) {
  if (ppd == nullptr || ppd->pcfilename == nullptr) return true;
  // The comparison is case-sensitive: "KLVQ1.PPD" passes, "klvq1.PPD" does not. A shorter name
  // such as "KLV" is compared whole and fails.
  return std::string_view(ppd->pcfilename).substr(0, kOwnPCFileNamePrefix.size()) ==
         kOwnPCFileNamePrefix;
}

bool VQUtilsGetCharPtrValueSettingsWithPPD(ppd_file_t* ppd, const char* keyword,
                                           const char** value) {
  if (value == nullptr) return false;
  const char* found = attributeValue(ppd, keyword);
  if (found == nullptr) return false;
  *value = found;
  // An attribute with an empty value still counts as found, unlike in
  // VQUtilsGetCharValueSettingsWithPPD.
  return true;
}

bool VQUtilsGetLongValueSettingsWithPPD(ppd_file_t* ppd, const char* keyword, long* value) {
  if (value == nullptr) return false;
  const char* found = attributeValue(ppd, keyword);
  if (found == nullptr) return false;
  *value = printercore::parseLeadingLong(found);
  // True means that the attribute exists, not that its text is a number.
  return true;
}

bool VQUtilsGetCharValueSettingsWithPPD(ppd_file_t* ppd, const char* keyword) {
  const char* found = attributeValue(ppd, keyword);
  return found != nullptr && found[0] != '\0';
}

}  // extern "C"
