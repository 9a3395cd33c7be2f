// Change information: the database profile (KLVQDBProfileSpec), table ID, name-table path,
// converter name and (for foreign PPDs) ICC profile path that the capability accessors start from.
#include <cstring>

#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "platform/printing/printers.h"
#include "printercore/model.h"
#include "printercore/ppd.h"
#include "printercore/resource_paths.h"
#include "printercore/status.h"
#include "text.h"

namespace {

constexpr std::string_view kMakerPrefix = "Kelvo ";
constexpr const char* kWorksetBlock = "APLWORKSET";
constexpr std::string_view kLocalFileURLPrefix = "file://localhost";

const char* attribute(ppd_file_t* ppd, const char* keyword) {
  ppd_attr_t* attr = platform::ppd::findAttr(ppd, keyword, nullptr);
  return attr != nullptr ? attr->value : nullptr;
}

// A path as the PPD or a module names it. Paths of the original platform
// ("/Library/...") are mapped through the path table; others are used as
// given. Empty when the table refuses the path.
std::string localPath(std::string_view path) {
  if (path.substr(0, 9) == "/Library/") return platform::resolvePath(path).string();
  return std::string(path);
}

// Copies a path into a fixed field; a path that does not fit is left out
// rather than cut, since a cut path names another file.
void copyPath(char* field, std::size_t size, std::string_view path) {
  if (path.size() < size) printercore::copyTruncated(field, size, path);
}

void clearTextFields(tagChangeInfo* info) {
  std::memset(info->nameTblPath, 0, sizeof info->nameTblPath);
  std::memset(info->convName, 0, sizeof info->convName);
  std::memset(info->iccProfilePath, 0, sizeof info->iccProfilePath);
}

// Removes prefix from both ends of text, as often as it occurs there.
std::string trimBothEnds(std::string text, std::string_view prefix) {
  while (!prefix.empty() && text.size() >= prefix.size() &&
         text.compare(0, prefix.size(), prefix) == 0) {
    text.erase(0, prefix.size());
  }
  while (!prefix.empty() && text.size() >= prefix.size() &&
         text.compare(text.size() - prefix.size(), prefix.size(), prefix) == 0) {
    text.erase(text.size() - prefix.size());
  }
  return text;
}

// The version of the printer module that a foreign PPD names in its
// workset block; empty when any step fails.
std::string printerModuleVersion(const std::string& ppdPath) {
  std::optional<platform::Value> workset;
  if (VQUtilsCopyNamedDictFromPPD(ppdPath.c_str(), kWorksetBlock, &workset) != kPCNoErr) return {};
  const std::string* url = (*workset)["Printer Module URL"].asString();
  if (url == nullptr) return {};
  std::string infoPath = *url + "Contents/Info.plist";
  if (infoPath.compare(0, kLocalFileURLPrefix.size(), kLocalFileURLPrefix) == 0) {
    infoPath.erase(0, kLocalFileURLPrefix.size());
  }
  const std::string local = localPath(infoPath);
  if (local.empty()) return {};
  auto info = platform::readPropertyListFile(local);
  if (!info) return {};
  const std::string* version = (*info)["CFBundleShortVersionString"].asString();
  return version != nullptr ? *version : std::string();
}

int readForeign(std::string_view printerID, const std::string& ppdPath, tagChangeInfo* info) {
  info->dbProfileSpec = 0;
  auto printer = platform::lookupPrinter(printerID);
  if (!printer) return kPCErrGeneric;
  const std::string modelName = trimBothEnds(printer->makeAndModel, kMakerPrefix);
  if (modelName.empty()) return kPCErrGeneric;

  const std::string version = printerModuleVersion(ppdPath);
  if (version.empty()) return kPCErrGeneric;

  copyPath(info->nameTblPath, sizeof info->nameTblPath,
           VQUtilsCreateNameTblPath(modelName, version).value_or(std::string()));
  const std::string iccPath =
      VQUtilsCreateICCProfilePathWithDeviceID(modelName).value_or(std::string());
  copyPath(info->iccProfilePath, sizeof info->iccProfilePath, iccPath);
  info->tableID = QKUtilsGetModelIDWithDeviceID(modelName);
  return info->iccProfilePath[0] != '\0' ? kPCNoErr : kPCErrGeneric;
}

}  // namespace

extern "C" int VQUtilsReadChangeInfoFromPPDForCUPS(ppd_file_t* ppd, tagChangeInfo* info) {
  if (ppd == nullptr || info == nullptr || !VQUtilsIsCUPSPPD(ppd)) return kVQErrMissingArgument;
  clearTextFields(info);

  // A number too large for its field is as unreadable as no number: it is
  // never wrapped into another one.
  const char* profileSpec = attribute(ppd, "KLVQDBProfileSpec");
  info->dbProfileSpec = 0;
  if (profileSpec != nullptr) {
    const auto specifier = printercore::parseLeadingNumberOf<std::int32_t>(profileSpec);
    if (!specifier) return kPCErrGeneric;
    info->dbProfileSpec = *specifier;
  }

  const char* tableID = attribute(ppd, "KLVQTableID");
  if (tableID == nullptr || tableID[0] == '\0') tableID = attribute(ppd, "cupsModelNumber");
  if (tableID != nullptr) {
    const auto id = printercore::parseLeadingNumberOf<std::int16_t>(tableID);
    if (!id) return kPCErrGeneric;
    info->tableID = *id;
  }

  if (const char* nameTable = attribute(ppd, "KLVQNameTblPath")) {
    copyPath(info->nameTblPath, sizeof info->nameTblPath, localPath(nameTable));
  } else if (char* modelName = VQUtilsCreateModelNameFromProduct(attribute(ppd, "Product"))) {
    copyPath(info->nameTblPath, sizeof info->nameTblPath,
             VQUtilsCreateNameTblPath(modelName, std::nullopt).value_or(std::string()));
    std::free(modelName);
  }

  if (const char* convName = attribute(ppd, "KLVQConvName")) {
    printercore::copyTruncated(info->convName, sizeof info->convName, convName);
  }
  return kPCNoErr;
}

int VQUtilsReadChangeInfoFromPPD(std::string_view printerID, tagChangeInfo* info) {
  if (printerID.empty() || info == nullptr) return kVQErrMissingArgument;
  const auto path = VQUtilsCreatePPDPathWithPrinterID(printerID);
  if (!path) return kVQErrMissingArgument;
  platform::ppd::File ppd = platform::ppd::open(path->c_str());
  if (!ppd) return kPCErrGeneric;
  if (VQUtilsIsCUPSPPD(ppd.get())) {
    return VQUtilsReadChangeInfoFromPPDForCUPS(ppd.get(), info) == kPCNoErr ? kPCNoErr
                                                                            : kPCErrGeneric;
  }
  clearTextFields(info);
  return readForeign(printerID, *path, info);
}
