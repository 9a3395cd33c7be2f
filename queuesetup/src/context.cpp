// The generator context, the device-information table and the media data.
#include "queuesetup/context.h"

#include <cstring>
#include <filesystem>

#include "accessors/capacities.h"
#include "accessors/common_accessor_factory.h"
#include "accessors/media_name_accessor_factory.h"
#include "accessors/pop_header_accessor_factory.h"
#include "failure_report.h"
#include "platform/core/bundle.h"
#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "printercore/model.h"
#include "printercore/ppd.h"
#include "printercore/resource_paths.h"
#include "printercore/utils.h"
#include "queuesetup/translations.h"
#include "statuskit/Statuskit.h"

namespace queuesetup {

namespace {

constexpr const char* kToolBundle = "/Library/Printers/Kelvo/QKPrinter/Utilities/Queuesetup.app";
constexpr const char* kMediaPrefix = "custom-media-type-kelvo-";
// Must equal the length of the prefix above, because buildFileList uses it to cut off the prefix.
// Change the two together.
constexpr std::size_t kMediaPrefixLength = 24;

std::optional<std::filesystem::path> deviceInfoTablePath() {
  auto bundle = platform::Bundle::mainBundle();
  // The installed tool bundle is tried when the running program has no bundle of its own. It is
  // not tried when the main bundle opens but lacks the table.
  if (!bundle.ok()) bundle = platform::Bundle::open(platform::resolvePath(kToolBundle));
  if (!bundle.ok()) return std::nullopt;
  return (*bundle)->resourcePath("DeviceInfo", "tbl");
}

// Says where the bundle was looked for and how to point the tool at the
// suite's data, so that a person running the tool from the build tree (where
// the data lies under build/install) knows what to set.
void noteToolBundleMissing() {
  AutoSetupNoteFailure(
      "the tool's bundle with DeviceInfo.tbl is not installed: looked for %s; "
      "the folder of the suite's data is %s (%s selects it)",
      AutoSetupQuoted(platform::resolvePath(kToolBundle).string(), kQuotedPathBytes).c_str(),
      AutoSetupQuoted(platform::installDir().string(), kQuotedPathBytes).c_str(),
      platform::kInstallDirEnvironmentVariable);
}

// Reads one number of a table row. A missing key, a value that is not an integer and one outside
// 16 bits, such as 70000, all give 0, so callers cannot tell these from a stored 0.
std::int16_t number16(const platform::Dictionary& row, std::string_view key) {
  const platform::Value* value = row.find(key);
  if (value == nullptr || value->asInteger() == nullptr) return 0;
  const std::int64_t n = value->intValue();
  return n < INT16_MIN || n > INT16_MAX ? 0 : static_cast<std::int16_t>(n);
}

}  // namespace

AutoSetupContext::AutoSetupContext() = default;
AutoSetupContext::~AutoSetupContext() = default;

// True under the same conditions that make AutoSetupLoadMediaData read the queue's PPD: a printer
// ID and module type 2. Before the device information is set it returns false.
bool AutoSetupContext::usesQueuePPD() const {
  return printerID != nullptr && deviceInfo != nullptr && deviceInfo->paramModuleType == 2;
}

// Reads the model's row from DeviceInfo.tbl. The structure is reset first, so after a failure it
// holds default values and nothing from an earlier model. Each failure leaves a note that tells
// the causes apart, as the status is the same for all.
int AutoSetupReadDeviceInfoTable(std::int16_t modelID, AutoSetupDeviceInfo* info) {
  *info = AutoSetupDeviceInfo{};
  const auto path = deviceInfoTablePath();
  if (!path) {
    noteToolBundleMissing();
    return kAutoSetupFailed;
  }
  auto table = platform::readPropertyListFile(*path);
  if (!table.ok() || !table->isDictionary()) {
    AutoSetupNoteFailure("DeviceInfo.tbl cannot be read");
    return kAutoSetupFailed;
  }
  // Rows are keyed by the model ID as decimal text, so model 617 is found under "617".
  const platform::Value* entry = table->asDictionary()->find(std::to_string(modelID));
  if (entry == nullptr || !entry->isDictionary()) {
    AutoSetupNoteFailure("model %d has no row in DeviceInfo.tbl", modelID);
    return kAutoSetupFailed;
  }
  const platform::Dictionary& row = *entry->asDictionary();
  AutoSetupDeviceInfo& d = *info;
  // No missing key is reported from here on: the field simply becomes 0. Code that reads these
  // fields has to accept 0 as the answer of a row that says nothing.
  d.colorAdjustMode = number16(row, "colorAdjustMode");
  d.monochromeAdjustMode = number16(row, "monochromeAdjustMode");
  d.amountOfExtension = number16(row, "amountOfExtension");
  d.mediaSense = number16(row, "mediaSense");
  d.extddiSupport = number16(row, "extddiSupport");
  d.extddiStapleSupport = number16(row, "extddiStapleSupport");
  d.extddiSupportApp = number16(row, "extddiSupportApp");
  d.supplyHandling = number16(row, "supplyHandling");
  d.vivid = number16(row, "vivid");
  d.icon = number16(row, "icon");
  d.ancientCDR = number16(row, "ancientCDR");
  d.photoPreset = number16(row, "photoPreset");
  d.generalPreset = number16(row, "generalPreset");
  d.ica = number16(row, "ica");
  d.duplexUI = number16(row, "duplexUI");
  d.utility = number16(row, "utility");
  d.commonICC = number16(row, "commonICC");
  d.alm = number16(row, "alm");
  d.notForcePMDetection = number16(row, "notForcePMDetection");
  d.imageProcessingType = number16(row, "imageProcessingType");
  d.paramModuleType = number16(row, "paramModuleType");
  d.snmpType = number16(row, "snmpType");
  d.hddSupported = number16(row, "hddSupported");
  d.productType = number16(row, "productType");
  d.rollOptionSupported = number16(row, "rollOptionSupported");
  d.statusType = number16(row, "statusType");
  d.renderingType = number16(row, "renderingType");
  // The key has to match the table letter by letter, including this spelling. Correcting it on one
  // side alone would turn the field into 0 without any error.
  d.threeSidedBorderlessSuported = number16(row, "threeSidedBorderlessSuported");
  d.pinPrintingSuported = number16(row, "pinPrintingSuported");
  d.automaticCuttingSupported = number16(row, "automaticCuttingSupported");
  d.printCenteredSupported = number16(row, "printCenteredSupported");
  d.noSpacesTopBtmSupported = number16(row, "noSpacesTopBtmSupported");
  return kAutoSetupNoErr;
}

// Fills a new structure and hands it over only on success, so on failure the caller's pointer
// keeps what it had.
int AutoSetupLoadDeviceInfo(std::int16_t modelID, std::unique_ptr<AutoSetupDeviceInfo>* info) {
  auto created = std::make_unique<AutoSetupDeviceInfo>();
  const int status = AutoSetupReadDeviceInfoTable(modelID, created.get());
  if (status != kAutoSetupNoErr) return status;
  *info = std::move(created);
  return kAutoSetupNoErr;
}

// Gathers the inputs of one run in a new context, which the caller receives only when all of it
// succeeded. The old PPD, printer ID, query result and printer media data are kept as plain
// pointers and must outlive the context. The device information is moved in and is gone for the
// caller even on failure.
int AutoSetupCreateContext(std::unique_ptr<AutoSetupContext>* context, const char* modelName,
                           std::int16_t modelID, std::int64_t uriFlags, const char* deviceURI,
                           const char* ppdPath, ppd_file_t* oldPPD, const char* printerID,
                           std::uint8_t discFlag, AutoSetupDeviceQueryResult* queryResult,
                           std::unique_ptr<AutoSetupDeviceInfo> deviceInfo,
                           const platform::Data* printerMediaData) {
  auto created = std::make_unique<AutoSetupContext>();
  created->modelName = modelName;
  created->modelID = modelID;
  // Takes the model table's spelling, which AutoSetupFindNameTablePath later needs for the folder
  // name. The name given stands in when the ID is not found.
  created->modelTableName = QKUtilsCreateDeviceIDWithModelID(modelID).value_or(modelName);
  // Flags describe the URI, so without a URI they are cleared.
  created->uriFlags = deviceURI != nullptr ? uriFlags : 0;
  created->deviceURI = deviceURI;
  created->ppdPath = ppdPath;
  created->oldPPD = oldPPD;
  created->printerID = printerID;
  created->discFlag = discFlag;
  created->queryResult = queryResult;
  created->deviceInfo = std::move(deviceInfo);
  created->printerMediaData = printerMediaData;
  // Here the translation list is tied to the model, and the writers add to it as they go. A
  // failure drops the half-built context.
  const int status = AutoSetupCreateTranslationList(modelID, &created->translations);
  if (status != kAutoSetupNoErr) return status;
  *context = std::move(created);
  return kAutoSetupNoErr;
}

namespace {

// The database group of a model: Commandtables2-group.plist of its group
// bundle names the table ID and conversion name under ChangeInfo, or the
// group's table ID alone under Groups.
std::unique_ptr<AutoSetupDatabaseGroupInfo> readDatabaseGroup(const std::string& folder,
                                                              std::int16_t modelID) {
  auto file =
      platform::readPropertyListFile(std::filesystem::path(folder) / "Commandtables2-group.plist");
  // A missing or unreadable group file gives null, which the caller treats as the model having no
  // group.
  if (!file.ok() || !file->isDictionary()) return nullptr;
  const platform::Dictionary& root = *file->asDictionary();
  const std::string key = std::to_string(modelID);
  auto info = std::make_unique<AutoSetupDatabaseGroupInfo>();
  // ChangeInfo is tried first because it can supply the conversion name as well. A row whose
  // TableID is missing, not an integer or out of range does not end the search; Groups is tried
  // next.
  if (const platform::Value* changes = root.find("ChangeInfo");
      changes && changes->isDictionary()) {
    if (const platform::Value* row = changes->asDictionary()->find(key);
        row && row->isDictionary()) {
      const platform::Value* id = row->asDictionary()->find("TableID");
      const platform::Value* name = row->asDictionary()->find("ConvName");
      // The range is checked before the cast, since an ID beyond 16 bits would otherwise wrap
      // round to that of another table.
      if (id != nullptr && id->asInteger() != nullptr && id->intValue() >= INT16_MIN &&
          id->intValue() <= INT16_MAX) {
        info->tableID = static_cast<std::int16_t>(id->intValue());
        // The conversion name is optional: without a string here it stays empty and the row still
        // counts.
        if (name != nullptr && name->isString()) info->convName = *name->asString();
        return info;
      }
    }
  }
  if (const platform::Value* groups = root.find("Groups"); groups && groups->isDictionary()) {
    // Here the value under the model's key is the table ID itself, not a dictionary, and the
    // conversion name stays empty.
    const platform::Value* id = groups->asDictionary()->find(key);
    if (id != nullptr && id->asInteger() != nullptr && id->intValue() >= INT16_MIN &&
        id->intValue() <= INT16_MAX) {
      info->tableID = static_cast<std::int16_t>(id->intValue());
      return info;
    }
  }
  return nullptr;
}

// Accepts printable ASCII without quotation marks, up to 64 bytes: 64 pass and 65 do not. An empty
// name passes too, which groups found through Groups rely on.
bool isSafeConvName(const std::string& name) {
  for (unsigned char c : name)
    if (c < 0x20 || c >= 0x7F || c == '"') return false;
  return name.size() <= 64;
}

}  // namespace

// Creates the interpreter on first use and keeps it in the context, which remains its owner;
// callers must not delete the result. If creation gives null, null is returned and the next call
// tries again.
statuskit::Statuskit* AutoSetupStatusInterpreter(AutoSetupContext* context) {
  if (context->statusInterpreter == nullptr)
    context->statusInterpreter =
        statuskit::Statuskit::initWithModelID(static_cast<std::uint16_t>(context->modelID));
  return context->statusInterpreter.get();
}

// Decides between a database group and a folder of its own for the model. With a usable group the
// group information is stored and the folder is left alone; otherwise the folder is looked up.
// loadDatabaseMedia needs that folder, so this has to run before the media data is loaded.
void AutoSetupFindNameTablePath(AutoSetupContext* context) {
  char* groupPath = VQUtilsCreateDBGroupTblPathWithModelID(context->modelID);
  if (groupPath == nullptr) return;
  // Copied and freed at once, so the return inside the group branch has nothing to release.
  const std::string group(groupPath);
  std::free(groupPath);
  if (VQUtilsDoesPathExist(group.c_str(), false)) {
    // A group bundle whose group data cannot be read is treated as no group,
    // so that the PPD never names a group it cannot describe.
    auto info = readDatabaseGroup(group, context->modelID);
    // The name is checked before the context is touched, so a rejected group leaves no trace and
    // the search goes on to the name table.
    if (info != nullptr && isSafeConvName(info->convName)) {
      context->hasDatabaseGroup = 1;
      context->databaseGroupInfo = std::move(info);
      return;
    }
  }
  context->hasDatabaseGroup = 0;
  // The folder is named after the model table's own spelling of the model:
  // the name given may differ in case, and the file system minds case.
  context->nameTableFolder = VQUtilsCreateNameTblPath(context->modelTableName, std::nullopt);
  // Two spellings of the same folder are kept: the real location, from which files are opened, and
  // the one under the standard install path.
  if (context->nameTableFolder)
    context->nameTablePath = AutoSetupOriginalInstallPath(*context->nameTableFolder);
}

// Turns a path under the actual install folder into the one it would have under
// /Library/Printers/Kelvo. Paths from elsewhere come back unchanged.
std::string AutoSetupOriginalInstallPath(const std::string& path) {
  const std::string installed = platform::installDir().string();
  // The character after the prefix must be a slash or the end. With an install folder of /opt/q,
  // /opt/q/a becomes /Library/Printers/Kelvo/a, but /opt/qx/a is left alone.
  if (!installed.empty() && path.starts_with(installed) &&
      (path.size() == installed.size() || path[installed.size()] == '/'))
    return "/Library/Printers/Kelvo" + path.substr(installed.size());
  return path;
}

namespace {

// The media lists of a header accessor, bounded by the context's capacity.
int fillMediaLists(AutoSetupContext* context, POPHeaderAccessorBase* header) {
  // Guarantees at compile time that the vectors below have room for the largest count the context
  // accepts plus the leading count entry.
  static_assert(accessors::kTOLMListCapacity + 1 >= kMaxMedia + 1);
  std::vector<accessors::ListName> names(accessors::kTOLMListCapacity + 1);
  std::vector<unsigned int> ids(accessors::kTOLMListCapacity + 1);
  std::vector<std::int16_t> numbers(accessors::kTOLMListCapacity + 1);
  const int status = header->GetTOLMIDListWithModelID(names.data(), ids.data(), numbers.data());
  if (status != 0) return status;
  // Element 0 of the number list is the count and the entries start at 1.
  const int count = numbers[0];
  // Checked before any copying, because the count comes from media data and the loop below uses it
  // to index both the vectors and the context's arrays.
  if (count < 0 || static_cast<std::size_t>(count) > kMaxMedia ||
      static_cast<std::size_t>(count) > accessors::kTOLMListCapacity)
    return kAutoSetupFailed;
  // The names keep the count as text in element 0, while IDs and numbers start at 0. With two
  // media the names are "2", first, second, and the IDs sit at 0 and 1. Other code must add 1 for
  // names alone.
  context->mediaNames.assign(1, std::to_string(count));
  for (int i = 1; i <= count; ++i) {
    // A name that fills its buffer might lack a terminator, and the string built next would then
    // read past its end.
    names[i][sizeof names[i] - 1] = '\0';
    context->mediaNames.emplace_back(names[i]);
    context->mediaIDs[i - 1] = ids[i];
    context->mediaNumbers[i - 1] = numbers[i];
  }
  context->mediaIDCount = static_cast<std::uint32_t>(count);
  context->mediaCount = static_cast<std::int16_t>(count);
  return kAutoSetupNoErr;
}

// The file list of the accessor factories: the folder, the header when
// wanted, the .mdx and then the .mdn files of the media that have both.
int buildFileList(AutoSetupContext* context, bool withHeader) {
  // Expects the name table folder to be set and the media lists to be filled. It builds the file
  // list and at the same time drops media without both files, so lists and files describe the same
  // media.
  const std::string resolved = *context->nameTableFolder;
  context->mediaFiles.clear();
  // The first entry is the folder with a trailing slash, and the entries after it are bare file
  // names.
  context->mediaFiles.push_back(resolved + "/");
  if (withHeader) context->mediaFiles.push_back("pop-header.pop");
  std::vector<std::string> kept;
  int keptCount = 0;
  for (int i = 0; i < context->mediaCount; ++i) {
    const std::string& keyword = context->mediaNames[static_cast<std::size_t>(i) + 1];
    const std::size_t at = keyword.find(kMediaPrefix);
    // One keyword without the prefix fails the whole list. The lists may already be partly
    // compacted then, so they are not to be used after a failure.
    if (at == std::string::npos) return kAutoSetupFailed;
    // What follows the prefix is the base name of the files: custom-media-type-kelvo-matte gives
    // matte.mdx and matte.mdn.
    const std::string suffix = keyword.substr(at + kMediaPrefixLength);
    const std::string mdx = suffix + ".mdx";
    const std::string mdn = suffix + ".mdn";
    if (!VQUtilsDoesPathExist((resolved + "/" + mdx).c_str(), false) ||
        !VQUtilsDoesPathExist((resolved + "/" + mdn).c_str(), false))
      continue;
    context->mediaFiles.push_back(mdx);
    kept.push_back(mdn);
    // Moves the kept medium forward in place. keptCount is never above i, so no entry that is
    // still to be read gets overwritten.
    context->mediaNames[static_cast<std::size_t>(keptCount) + 1] = keyword;
    context->mediaIDs[static_cast<std::size_t>(keptCount)] =
        context->mediaIDs[static_cast<std::size_t>(i)];
    context->mediaNumbers[static_cast<std::size_t>(keptCount)] =
        context->mediaNumbers[static_cast<std::size_t>(i)];
    ++keptCount;
  }
  // Cuts off the names left over from dropped media, and the counts below follow. The ID and
  // number arrays keep stale entries past the new count.
  context->mediaNames.resize(static_cast<std::size_t>(keptCount) + 1);
  context->mediaNames[0] = std::to_string(keptCount);
  context->mediaCount = static_cast<std::int16_t>(keptCount);
  context->mediaIDCount = static_cast<std::uint32_t>(keptCount);
  // The second group follows in the same order as the first. For media a and b with the header the
  // list is folder, pop-header.pop, a.mdx, b.mdx, a.mdn, b.mdn.
  context->mediaFiles.insert(context->mediaFiles.end(), kept.begin(), kept.end());
  return kAutoSetupNoErr;
}

// Presents the file list as the array of C strings the factories take. The pointers belong to the
// strings passed in, so that vector must not change or go away while they are in use.
struct FilePointers {
  std::vector<const char*> pointers;
  explicit FilePointers(const std::vector<std::string>& files) {
    for (const std::string& file : files) pointers.push_back(file.c_str());
  }
};

// Sets the difference to 1 when the printer's media data should replace the installed data. That
// needs equal dates, together with media areas that differ or cannot be determined. Only a date
// that cannot be read is an error.
int compareHeaders(POPHeaderAccessorBase* installed, POPHeaderAccessorBase* printer,
                   int* difference) {
  *difference = 0;
  long long installedDate = 0, printerDate = 0;
  if (int status = installed->GetModifiedDate(&installedDate); status != 0) return status;
  if (int status = printer->GetModifiedDate(&printerDate); status != 0) return status;
  // Headers with different dates are not compared further, and the difference stays 0, which keeps
  // the installed data.
  if (installedDate != printerDate) return 0;
  // 10 stands for no area, both as the starting value and as an answer. Equal dates with areas 1
  // and 2 give a difference of 1, areas 1 and 1 give 0, and 10 on either side gives 1.
  std::int16_t installedArea = 10, printerArea = 10;
  if (installed->GetMediaArea(&installedArea) != 0 || installedArea == 10) {
    *difference = 1;
    return 0;
  }
  if (printer->GetMediaArea(&printerArea) != 0 || printerArea == 10) {
    *difference = 1;
    return 0;
  }
  *difference = installedArea == printerArea ? 0 : 1;
  return 0;
}

// Loads the media of a model whose parameters come from the command tables, so the factories get a
// model ID and no files.
int loadCommandTableMedia(AutoSetupContext* context) {
  context->accessor = CommonAccessorFactory::newInstance(context->modelID, nullptr, 0);
  context->mediaNameAccessor =
      MediaNameAccessorFactory::MediaNameAccessorInstance(nullptr, 0, context->modelID);
  if (context->accessor == nullptr || context->mediaNameAccessor == nullptr)
    return kAutoSetupFailed;
  QkNameData* nameInfo = context->accessor->GetLPQKNAMEINFO();
  if (nameInfo == nullptr) return kAutoSetupFailed;
  // The table switch has to be set before the media are asked for, as the query below runs on the
  // selected table. Defaults gathered earlier are dropped with it.
  context->accessor->SetTableSwitchInfo(nameInfo->defaultTableSwitch);
  context->defaultValues.clear();
  accessors::ValueList values{};
  const int status =
      context->accessor->GetAvailableValues(accessors::kItemMediaType, values, nullptr);
  if (status != 0) return status;
  // Element 0 is the count. It is checked against the capacity before it is used as the loop
  // bound.
  if (values[0] < 0 || static_cast<std::size_t>(values[0]) > kMaxMedia) return kAutoSetupFailed;
  context->mediaIDCount = static_cast<std::uint32_t>(values[0]);
  context->mediaCount = values[0];
  context->mediaNames.assign(1, std::to_string(values[0]));
  for (int i = 0; i < values[0]; ++i) {
    // Going through an unsigned 16-bit value avoids sign extension: -1 becomes 65535 and not
    // 4294967295. The number list keeps the signed value.
    context->mediaIDs[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(values[i + 1]);
    context->mediaNumbers[static_cast<std::size_t>(i)] = values[i + 1];
    // This route has no media keywords, but the empty names keep the list at count plus one
    // entries, as other code indexes it.
    context->mediaNames.emplace_back();
  }
  return kAutoSetupNoErr;
}

// Loads the media from the PPD of an existing queue. The context keeps that PPD open, since the
// header and accessors are made from it and AutoSetupWriteQueueProfiles reads it later.
int loadQueueMedia(AutoSetupContext* context) {
  auto path = VQUtilsCreatePPDPathWithPrinterID(context->printerID);
  if (!path) return kAutoSetupFailed;
  context->queuePPD = platform::ppd::open(path->c_str());
  if (!context->queuePPD) return kAutoSetupFailed;
  context->installedMediaHeader =
      POPHeaderAccessorFactory::POPHeaderAccessorInstance(context->queuePPD.get());
  if (context->installedMediaHeader == nullptr) return kAutoSetupFailed;
  if (fillMediaLists(context, context->installedMediaHeader.get()) != kAutoSetupNoErr)
    return kAutoSetupFailed;
  context->accessor = CommonAccessorFactory::newInstance(context->modelID, context->queuePPD.get());
  context->mediaNameAccessor = MediaNameAccessorFactory::MediaNameAccessorInstance(
      context->queuePPD.get(), context->modelID);
  if (context->accessor == nullptr || context->mediaNameAccessor == nullptr)
    return kAutoSetupFailed;
  context->mediaDataSource = 0;
  return kAutoSetupNoErr;
}

// Loads the media from the installed database, or from the data the printer supplied when
// compareHeaders prefers it. Without a folder from AutoSetupFindNameTablePath it fails at once.
int loadDatabaseMedia(AutoSetupContext* context) {
  if (!context->nameTableFolder) return kAutoSetupFailed;
  const std::string folder = *context->nameTableFolder + "/";
  const char* headerFiles[] = {folder.c_str(), "pop-header.pop"};
  context->installedMediaHeader =
      POPHeaderAccessorFactory::POPHeaderAccessorInstance(headerFiles, 2, context->modelID);
  if (context->installedMediaHeader == nullptr) return kAutoSetupFailed;
  if (context->printerMediaData != nullptr && !context->printerMediaData->empty()) {
    // The factories take a pointer to non-const bytes. The bytes still belong to the printer media
    // data held by the caller.
    auto* bytes = const_cast<unsigned char*>(context->printerMediaData->data());
    const auto length = static_cast<long long>(context->printerMediaData->size());
    context->printerMediaHeader =
        POPHeaderAccessorFactory::POPHeaderAccessorInstance(bytes, length, context->modelID);
    // Printer data that yields no header is not an error: the installed database is used as if
    // none had been given.
    if (context->printerMediaHeader != nullptr) {
      int difference = 0;
      const int status = compareHeaders(context->installedMediaHeader.get(),
                                        context->printerMediaHeader.get(), &difference);
      if (status != 0) return status;
      if (difference == 1) {
        // The lists come from the printer's header, but the files are still those of the installed
        // folder, so buildFileList drops media the printer knows and the folder lacks.
        if (int s = fillMediaLists(context, context->printerMediaHeader.get()); s != 0) return s;
        // No header file is listed here, because the printer's bytes passed to the factories take
        // its place.
        if (int s = buildFileList(context, false); s != 0) return s;
        FilePointers files(context->mediaFiles);
        context->accessor = CommonAccessorFactory::newInstance(
            context->modelID, files.pointers.data(), files.pointers.size(), bytes, length);
        context->mediaNameAccessor = MediaNameAccessorFactory::MediaNameAccessorInstance(
            files.pointers.data(), files.pointers.size(), bytes, length, context->modelID);
        // 1 records that the printer's data was chosen; the other routes that set this field use
        // 0.
        context->mediaDataSource = 1;
        if (context->accessor == nullptr || context->mediaNameAccessor == nullptr)
          return kAutoSetupFailed;
        return kAutoSetupNoErr;
      }
    }
  }
  // The installed header describes the media here, so its file is listed as well and no bytes are
  // passed.
  if (int s = fillMediaLists(context, context->installedMediaHeader.get()); s != 0) return s;
  if (int s = buildFileList(context, true); s != 0) return s;
  FilePointers files(context->mediaFiles);
  context->accessor = CommonAccessorFactory::newInstance(context->modelID, files.pointers.data(),
                                                         files.pointers.size());
  context->mediaNameAccessor = MediaNameAccessorFactory::MediaNameAccessorInstance(
      files.pointers.data(), files.pointers.size(), context->modelID);
  context->mediaDataSource = 0;
  if (context->accessor == nullptr || context->mediaNameAccessor == nullptr)
    return kAutoSetupFailed;
  return kAutoSetupNoErr;
}

}  // namespace

// Chooses the source by module type: 1 for the command tables, 2 for the queue's PPD or the
// database. The device information must be set. A type of 0, as read from a row without the key,
// fails like any other value.
int AutoSetupLoadMediaData(AutoSetupContext* context) {
  switch (context->deviceInfo->paramModuleType) {
    case 1:
      return loadCommandTableMedia(context);
    case 2:
      // A printer ID means that a queue exists, and its PPD is then preferred to the database. If
      // it cannot be read, the call fails and does not fall back.
      return context->printerID != nullptr ? loadQueueMedia(context) : loadDatabaseMedia(context);
    default:
      return kAutoSetupFailed;
  }
}

// Drops the accessors, the headers and the file list. The queue PPD, the media names, IDs, numbers
// and counts stay in the context. It may be called twice, since resetting an empty pointer does
// nothing.
int AutoSetupReleaseMediaData(AutoSetupContext* context) {
  context->accessor.reset();
  context->installedMediaHeader.reset();
  context->printerMediaHeader.reset();
  context->mediaNameAccessor.reset();
  // Cleared last, after the accessors that were created from pointers into these strings are gone.
  context->mediaFiles.clear();
  return kAutoSetupNoErr;
}

}  // namespace queuesetup
