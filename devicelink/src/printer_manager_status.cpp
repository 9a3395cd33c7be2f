// The printer manager's status refreshes, its queries of the latest status
// and the media-resource downloads with their getters.
#include <devicelink/PPDKeywords.h>
#include <devicelink/UtilityKeys.h>
#include <devicelink/VQPrinterManager.h>
#include <platform/core/file_io.h>
#include <platform/core/paths.h>
#include <printerio/TQKStatusHandler.h>
#include <suite/vendor.h>

#include "plugin_status_reasons.h"

#include <array>
#include <vector>

namespace devicelink {
namespace {

// Refreshes the printer's status, downloads media resources and answers queries about both.
// Refreshes run through statusBody, which reads one status group and passes on the resulting
// reasons. A download request first empties resource_, then its worker stores what arrives; the
// getters combine that with the request kept in jobParam_ and let a local override file win.
// resourceLock_ guards both dictionaries and is not held during printer traffic. The remaining
// queries ask statusHandler_ or creator_ and fall back to no value, 0 or false when the object is
// missing or the call fails.
constexpr const char* kPopHeaderKey = "ZEPUtilityPopHeader";
constexpr const char* kHostMediaInfoKey = "ZEPUtilityHostMediaInfo";
constexpr const char* kHostMediaNameKey = "ZEPUtilityHostMediaName";
constexpr const char* kICCProfileKey = "ZEPUtilityICCProfile";
constexpr const char* kICCProfileNameKey = "ZEPUtilityICCProfileName";

// Developer overrides of downloaded resources, read from the user's own
// developer-aids folder.
constexpr const char* kOverrideFolder = "~/Library/Caches/Kelvo/QKPrinter/MagicWords/";
// Far above any resource a printer holds; a larger file is no override.
constexpr std::size_t kMaxOverrideBytes = 64u << 20;

// Gives no value when the path does not resolve or the file cannot be read within the size limit.
// An empty Data is still a value, and popHeader treats it differently from a missing file.
std::optional<platform::Data> readOverride(const char* name) {
  const auto path = platform::resolvePath(std::string(kOverrideFolder) + name);
  if (path.empty()) return std::nullopt;
  auto bytes = platform::readFile(path, kMaxOverrideBytes);
  if (!bytes) return std::nullopt;
  return std::move(bytes.value());
}

// One row ties the code the status handler reports to the name and the number given out for it.
// Numbers are not unique: 0x43 and 0x4555 both have 12, so a number cannot be turned back into a
// code.
struct HeadRegion {
  std::uint32_t code;
  const char* name;
  std::uint32_t eid;
};

// Head-region codes (characters packed big-endian) with their names and
// numbers; "ASI" is decided by the supported regions (below).
constexpr std::array<HeadRegion, 36> kHeadRegions{{
    {0, "ZEPUtilityHRI_DF", 0},
    {0x30, "ZEPUtilityHRIID_Unknown", 0},
    {0x31, "ZEPUtilityHRIID_SA", 1},
    {0x32, "ZEPUtilityHRIID_NA", 2},
    {0x33, "ZEPUtilityHRIID_Japan", 3},
    {0x34, "ZEPUtilityHRIID_RGEB", 4},
    {0x35, "ZEPUtilityHRIID_RGWO", 5},
    {0x36, "ZEPUtilityHRIID_OTHER", 6},
    {0x37, "ZEPUtilityHRIID_ASIA", 7},
    {0x38, "ZEPUtilityHRIID_China", 8},
    {0x39, "ZEPUtilityHRIID_PAM", 9},
    {0x41, "ZEPUtilityHRIID_ASIACN", 10},
    {0x42, "ZEPUtilityHRIID_RGXT", 11},
    {0x43, "ZEPUtilityHRIID_EU", 12},
    {0x44, "ZEPUtilityHRIID_WEEU", 13},
    {0x45, "ZEPUtilityHRIID_OCEANIA", 14},
    {0x46, "ZEPUtilityHRIID_RGXT2", 15},
    {0x3130, "ZEPUtilityHRIID_RGXTNEW", 16},
    {0x3131, "ZEPUtilityHeadRegionID_Korea", 17},
    {0x3132, "ZEPUtilityHeadRegionID_RGLP01", 18},
    {0x3133, "ZEPUtilityHeadRegionID_ASIA_NoCK", 19},
    {0x3134, "ZEPUtilityHRIID_RGXT3", 20},
    {0x3135, "ZEPUtilityHRIID_RGXT4_LATIN", 21},
    {0x3136, "ZEPUtilityHRIID_RGXT_Korea", 22},
    {0x3137, "ZEPUtilityHRIID_RGXT4_ASIA_NoCK", 23},
    {0x3138, "ZEPUtilityHRIID_RGXT5_China", 24},
    {0x3139, "ZEPUtilityHRIID_RGXT6_RGEB", 25},
    {0x3141, "ZEPUtilityHRIID_RGXT7_LATIN", 26},
    {0x3142, "ZEPUtilityHRIID_RGXT4_Korea", 27},
    {0x3143, "ZEPUtilityHRIID_NoASIACN", 28},
    {0x4555, "ZEPUtilityHRI_EU", 12},
    {0x4A50, "ZEPUtilityHRI_JP", 3},
    {0x415349, "ZEPUtilityHRI_ASI", 10},
    {0x43484E, "ZEPUtilityHRI_CHN", 8},
    {0x4F5448, "ZEPUtilityHRI_OTH", 6},
    {0x50414D, "ZEPUtilityHRI_PAM", 9},
}};
// The bytes 0x41, 0x53 and 0x49 are the letters A, S and I. The table row for this code serves
// only the name look-up, because headRegionNumber handles the code before it searches the table.
constexpr std::uint32_t kRegionASI = 0x415349;
constexpr std::uint32_t kRegionCHN = 0x43484E;

// Returns a pointer into the constant table, which stays valid for the whole run, or null for a
// code without a row. Code 0 has a row of its own and is therefore found.
const HeadRegion* findHeadRegion(std::uint32_t code) {
  for (const HeadRegion& region : kHeadRegions)
    if (region.code == code) return &region;
  return nullptr;
}

// Types outside -1 and 1 to 6 share the default name; that includes 0.
const char* cartridgeName(std::int32_t type) {
  switch (type) {
    case -1:
      return "ZEPUtilityCartridgeNO";
    case 1:
      return "ZEPUtilityCartridgeCL";
    case 2:
      return "ZEPUtilityCartridgeBK";
    case 3:
      return "ZEPUtilityCartridgePHOTO";
    case 4:
      return "ZEPUtilityCartridgeBK_CL";
    case 5:
      return "ZEPUtilityCartridgeBK_PHOTO";
    case 6:
      return "ZEPUtilityCartridgePHOTO_CL";
    default:
      return "ZEPUtilityCartridgeUK";
  }
}

// Reasons that publish the printer's current settings after a general
// status refresh, by the kind of zepPrinterPPDParamForUtility.
constexpr std::array<std::pair<int, const char*>, 3> kSettingReasonKinds{{
    {1, kReasonKindAutoPower},
    {2, kReasonKindSilent},
    {3, kReasonKindCustom},
}};

}  // namespace

// --- head regions and cartridges (pure table look-ups) ----------------------

std::string headRegionName(std::uint32_t code) {
  // A code without a row gets the "UK" name, while code 0 gets the "DF" name from its row.
  const HeadRegion* region = findHeadRegion(code);
  return region ? region->name : "ZEPUtilityHRI_UK";
}

std::uint32_t headRegionNumber(std::uint32_t code, const std::vector<std::int64_t>& supported) {
  // The number for ASI depends on the other regions the printer supports. With 0x43484E in the
  // list it is 7, the number of row 0x37; without it, or with an empty list, it is 10.
  if (code == kRegionASI) {
    for (std::int64_t region : supported)
      if (region == kRegionCHN) return 7;
    return 10;
  }
  const HeadRegion* region = findHeadRegion(code);
  // 0 stands for an unknown code, but rows 0 and 0x30 also carry it, so callers cannot tell these
  // cases apart.
  return region ? region->eid : 0;
}

std::string cartridgeTypeName(std::int32_t type) { return cartridgeName(type); }

// --- status refreshes ---------------------------------------------------------

void VQPrinterManager::statusBody(const char* target) {
  // Without a connection nothing is published and the ink level flag keeps its value.
  if (!jobManager_->startConnection()) return;
  jobManager_->updateStatus(*creator_, target, false);
  // Read while the connection is still open; the flag, the reasons and the settings below all
  // depend on this one answer.
  const bool done = jobManager_->isJobDone();
  // The status handler says the levels can be checked whenever its update
  // runs, and the read's flow has ended that update by now: a read that
  // ended done is the answer it gave.
  if (done) inkLevelCheckAfterRead_.store(true);
  jobManager_->stopConnection();
  // The plug-in's values reach its caller as the filter's reach the
  // queue: as the reasons the read set, before the request's end.
  if (done && statusReasons_)
    notifier_->postStatusReasons(statusReasons_->reasons(), statusReasons_->markerNames());
  // The string_view compares the text; comparing the bare pointers would test addresses instead.
  // Ink and print number refreshes end here.
  if (!done || std::string_view(target) != "GeneralStatus") return;
  // The printer's current settings, as the queue's PPD holds them, become
  // reasons that a remote utility reads.
  for (const auto& [kind, reasonKind] : kSettingReasonKinds) {
    // A kind without keywords is skipped and the others still go out. Outside the command filter
    // zepPrinterSavePPDParamToPSR returns at once, so no reasons are written there.
    if (const auto keywords = zepPrinterPPDParamForUtility(kind))
      zepPrinterSavePPDParamToPSR(reasonKind, *keywords);
  }
}

void VQPrinterManager::zepPrinterUpdatePrinterStatus() { statusBody("GeneralStatus"); }
void VQPrinterManager::zepPrinterUpdateInkLevel() { statusBody("InkStatus"); }
void VQPrinterManager::zepPrinterUpdatePrintNumber() { statusBody("PrintNumberStatus"); }

void VQPrinterManager::updatePrinterStatus() {
  // The lambda returns true whatever happens, because statusBody has no result. A failed
  // connection or read therefore does not show in the worker's outcome.
  request(160, [this] {
    zepPrinterUpdatePrinterStatus();
    return true;
  });
}

void VQPrinterManager::updateInkLevel() {
  // The code depends on whether the job manager reports a local job; a missing job manager counts
  // as not local.
  const bool local = jobManager_ && jobManager_->isLocalJob();
  request(local ? 161 : 160, [this] {
    zepPrinterUpdateInkLevel();
    return true;
  });
}

void VQPrinterManager::updatePrintNumber() {
  request(160, [this] {
    zepPrinterUpdatePrintNumber();
    return true;
  });
}

void VQPrinterManager::updateDriverSetting() {
  // The worker frame alone: in the command filter it refreshes the
  // saved-form list.
  request(160, [this] {
    zepPrinterUpdateDriverSetting();
    return true;
  });
}

// --- media resources -----------------------------------------------------------

void VQPrinterManager::resourceRequest(std::int32_t code, const char* jobName, Worker worker) {
  // Checked before the job name is set, so an unusable manager keeps the name of its previous job.
  if (!isUsable()) return;
  zepPrinterSetJobName(jobName);
  request(code, [this, worker = std::move(worker)] {
    {
      // Cleared inside the worker, so the earlier download stays readable until the new job runs.
      // The inner scope must end before worker() is called, because the download workers take this
      // lock again.
      std::lock_guard lock(resourceLock_);
      resource_ = platform::Dictionary{};
    }
    return worker();
  });
}

void VQPrinterManager::updatePopHeader() {
  // This request has no parameters and leaves jobParam_ as the last media request set it.
  resourceRequest(176, ZEPUtilityUpdatePopHeader, [this] {
    zepPrinterUpdatePopHeader();
    return true;
  });
}

void VQPrinterManager::updateHostMediaInfo(const platform::Dictionary& request) {
  resourceRequest(177, ZEPUtilityUpdateMDX, [this, request] {
    zepPrinterUpdateHostMediaInfo(request);
    return true;
  });
}

void VQPrinterManager::updateHostMediaName(const platform::Dictionary& request) {
  resourceRequest(177, ZEPUtilityUpdateMDN, [this, request] {
    zepPrinterUpdateHostMediaName(request);
    return true;
  });
}

void VQPrinterManager::updateICCProfile(const platform::Dictionary& request) {
  resourceRequest(177, ZEPUtilityUpdateICCProfile, [this, request] {
    zepPrinterUpdateICCProfile(request);
    return true;
  });
}

// Reads through updateCapability() and sets only the service, unlike the other downloads, which
// also set a command.
void VQPrinterManager::zepPrinterUpdatePopHeader() {
  if (!jobManager_->startConnection()) return;
  creator_->setService("media");
  const auto data = jobManager_->updateCapability(*creator_);
  // Both a finished job and data are required. Otherwise the key stays missing, since the request
  // emptied resource_ beforehand, and popHeader() finds nothing.
  if (jobManager_->isJobDone() && data) {
    std::lock_guard lock(resourceLock_);
    resource_.set(kPopHeaderKey, *data);
  }
  jobManager_->stopConnection();
}

void VQPrinterManager::mediaResourceBody(const char* function, const platform::Dictionary& request,
                                         const char* key) {
  {
    // Stored before connecting, so the getters return this request's parameters even when the
    // download fails.
    std::lock_guard lock(resourceLock_);
    jobParam_ = request;
  }
  if (!jobManager_->startConnection()) return;
  creator_->setService("media");
  creator_->setCommand(function, request);
  const auto data = jobManager_->updateResourceData(*creator_);
  if (jobManager_->isJobDone() && data) {
    // The lock covers only the store; getters are not blocked while the printer is being read.
    std::lock_guard lock(resourceLock_);
    resource_.set(key, *data);
  }
  jobManager_->stopConnection();
}

void VQPrinterManager::zepPrinterUpdateHostMediaInfo(const platform::Dictionary& request) {
  mediaResourceBody(ZEPUtilityUpdateMDX, request, kHostMediaInfoKey);
}

void VQPrinterManager::zepPrinterUpdateHostMediaName(const platform::Dictionary& request) {
  mediaResourceBody(ZEPUtilityUpdateMDN, request, kHostMediaNameKey);
}

void VQPrinterManager::zepPrinterUpdateICCProfile(const platform::Dictionary& request) {
  {
    std::lock_guard lock(resourceLock_);
    jobParam_ = request;
  }
  if (!jobManager_->startConnection()) return;
  // A working copy, so that each pass can swap in a single profile name while the request's other
  // entries stay the same.
  platform::Dictionary param = request;
  const platform::Array* names = request.get(kICCProfileNameKey).asArray();
  // The conditional yields a temporary array that the range-for keeps alive for the whole loop.
  // Without a name list it is empty, and the connection opens and closes with no download.
  for (const platform::Value& name : names ? *names : platform::Array{}) {
    // One profile per download; a failed one does not stop the others.
    param.erase(kICCProfileNameKey);
    // Each pass overwrites the previous name, so the command carries exactly one profile.
    param.set("ZEPUtilityIccName", name);
    creator_->setService("media");
    creator_->setCommand(ZEPUtilityUpdateICCProfile, param);
    const auto data = jobManager_->updateResourceData(*creator_);
    if (jobManager_->isJobDone() && data) {
      std::lock_guard lock(resourceLock_);
      // Profiles are stored under their own names, not under kICCProfileKey. If A fails and B
      // arrives, resource_ holds only B; a name listed twice keeps the later download.
      resource_.set(name.stringValue(), *data);
    }
  }
  jobManager_->stopConnection();
}

std::optional<platform::Data> VQPrinterManager::popHeader() const {
  // The override is tried before the downloaded header. An empty override file makes the answer
  // "no header", even if one was downloaded.
  if (auto override = readOverride("Dummy_PopHeader")) {
    if (override->empty()) return std::nullopt;
    return override;
  }
  std::lock_guard lock(resourceLock_);
  // The data is copied into the result while the lock is held, so a later download cannot change
  // what the caller has.
  if (const platform::Data* data = resource_.get(kPopHeaderKey).asData()) return *data;
  return std::nullopt;
}

namespace {
// On a shared key the second dictionary wins. The first is taken by value, so the caller's own
// copy is not changed.
platform::Dictionary mergedWith(platform::Dictionary first, const platform::Dictionary& second) {
  for (const auto& [key, value] : second) first.set(key, value);
  return first;
}
}  // namespace

// Starts from the request's parameters and lays the downloaded resource over them, so without a
// successful download the result holds parameters only. An override replaces just the entry under
// key. The file is read after the lock is released.
platform::Dictionary VQPrinterManager::resourceWithOverride(const char* overrideName,
                                                            const char* key) const {
  platform::Dictionary info;
  {
    std::lock_guard lock(resourceLock_);
    info = mergedWith(jobParam_, resource_);
  }
  if (auto override = readOverride(overrideName)) info.set(key, std::move(*override));
  return info;
}

platform::Dictionary VQPrinterManager::hostMediaInfo() const {
  return resourceWithOverride("Dummy_MDX", kHostMediaInfoKey);
}

platform::Dictionary VQPrinterManager::hostMediaName() const {
  return resourceWithOverride("Dummy_MDN", kHostMediaNameKey);
}

// Returns the request's paper type entries, where present, plus a nested dictionary of profiles by
// name.
platform::Dictionary VQPrinterManager::iccProfile() const {
  platform::Dictionary profile;
  platform::Dictionary profiles;
  platform::Dictionary param;
  {
    std::lock_guard lock(resourceLock_);
    // Both dictionaries are copied under one lock, so the disk access below runs without it.
    param = jobParam_;
    profiles = resource_;
  }
  for (const char* key : {ZEPUtilityPaperType, ZEPUtilityCustomPaperType}) {
    if (const platform::Value* value = param.find(key)) profile.set(key, *value);
  }
  if (auto override = readOverride("Dummy_ICC")) {
    // An override discards all downloaded profiles, and its bytes are set for each requested name.
    // If the request had no name list, the nested dictionary ends up empty.
    profiles = platform::Dictionary{};
    if (const platform::Array* names = param.get(kICCProfileNameKey).asArray()) {
      for (const platform::Value& name : *names) profiles.set(name.stringValue(), *override);
    }
  }
  // Set in every case, so callers find the key even when no profile arrived.
  profile.set(kICCProfileKey, std::move(profiles));
  return profile;
}

std::string VQPrinterManager::currentJob() const {
  std::lock_guard lock(resourceLock_);
  return jobName_;
}

// --- queries -------------------------------------------------------------------

std::optional<std::string> VQPrinterManager::modelName() const {
  if (!statusHandler_) return std::nullopt;
  const platform::Value name = statusHandler_->CreateDeviceIDMDL();
  // asString() gives null when the handler returned something other than text, and that becomes no
  // value.
  if (const std::string* text = name.asString()) return *text;
  return std::nullopt;
}

bool VQPrinterManager::isDiskSupported() const {
  std::uint8_t flag = 0;
  // Two conditions have to hold: the call returns 0, which means success, and the flag it filled
  // in is not zero.
  return statusHandler_ && statusHandler_->GetCDRPrintingSupportInfo(&flag) == 0 && flag != 0;
}

std::optional<std::string> VQPrinterManager::headRegion() const {
  std::uint32_t code = 0;
  // A failed call gives no value; a successful call with an unknown code still gives the "UK"
  // name.
  if (!statusHandler_ || statusHandler_->GetPrintHeadRegionInfomation(&code) != 0)
    return std::nullopt;
  return headRegionName(code);
}

std::optional<std::string> VQPrinterManager::cartridgeType() const {
  std::int32_t type = 0;
  if (!statusHandler_ || statusHandler_->GetQKDMCartridgeType(&type) != 0) return std::nullopt;
  return cartridgeTypeName(type);
}

bool VQPrinterManager::handlerSaysInkLevelsCheckable() const {
  std::int32_t kind = 0, flag = 0;
  return statusHandler_ && statusHandler_->GetInkLevelCheckCapability(&kind, &flag) == 0 &&
         kind == 1 && flag == 1;
}

bool VQPrinterManager::isInkLevelCheckAvailable() const {
  // Either source is enough: while the flag set by statusBody after a finished read is true, a
  // negative answer from the handler does not matter.
  return handlerSaysInkLevelsCheckable() || inkLevelCheckAfterRead_.load();
}

namespace {
// Asks twice: first with a null buffer to learn the count, then with a buffer of that size. A
// failed call or a count of 0 or less gives an empty list, which also keeps a negative count out
// of the size conversion.
std::vector<std::int64_t> supportedRegionCodes(printerio::TQKStatusHandler& handler) {
  std::int32_t count = 0;
  if (handler.GetSupportHeadRegions(&count, nullptr) != 0 || count <= 0) return {};
  std::vector<std::int32_t> codes(static_cast<std::size_t>(count));
  if (handler.GetSupportHeadRegions(&count, codes.data()) != 0) return {};
  // The second call may change count. If the buffer holds 3 codes and the call now reports 5, the
  // list stays at 3; if it reports 2, the unfilled last entry is dropped.
  codes.resize(static_cast<std::size_t>(std::min<std::int32_t>(count, codes.size())));
  return {codes.begin(), codes.end()};
}
}  // namespace

std::uint32_t VQPrinterManager::eidHeadRegion() const {
  std::uint32_t code = 0;
  if (!statusHandler_ || statusHandler_->GetPrintHeadRegionInfomation(&code) != 0) return 0;
  // The supported regions affect the result only when the code is ASI, but they are queried for
  // other codes as well.
  return headRegionNumber(code, supportedRegionCodes(*statusHandler_));
}

// Generates queries that differ only in the handler method called. A mask of 0 can mean that
// nothing is reported, that the call failed or that there is no handler.
#define DEVICELINK_EID_QUERY(method, handlerMethod)                                \
  std::uint32_t VQPrinterManager::method() const {                                 \
    std::uint32_t mask = 0;                                                        \
    return statusHandler_ && statusHandler_->handlerMethod(&mask) == 0 ? mask : 0; \
  }
DEVICELINK_EID_QUERY(eidInkLowColor, GetEIDInkLowInfo)
DEVICELINK_EID_QUERY(eidInkOutColor, GetEIDInkOutInfo)
DEVICELINK_EID_QUERY(eidInkUnknownColor, GetEIDInkUnknownInfo)
#undef DEVICELINK_EID_QUERY

bool VQPrinterManager::isTotalPrintNumberAvailable() const {
  // Asks for the same counter as totalPrintNumber(), so callers can tell a real 0 from a failed
  // query.
  std::int32_t number = 0;
  return statusHandler_ && statusHandler_->GetPrintNumber(17, &number) == 0;
}

std::uint64_t VQPrinterManager::totalPrintNumber() const {
  std::int32_t number = 0;
  if (!statusHandler_ || statusHandler_->GetPrintNumber(17, &number) != 0) return 0;
  // Going through the unsigned 32-bit type keeps a counter above the signed range positive: -1
  // becomes 4294967295 instead of the largest 64-bit number.
  return static_cast<std::uint32_t>(number);
}

std::optional<platform::Array> VQPrinterManager::supportHeadRegions() const {
  if (!statusHandler_) return std::nullopt;
  const auto codes = supportedRegionCodes(*statusHandler_);
  // An empty list is reported as no value, whether the query failed or the printer named no
  // regions.
  if (codes.empty()) return std::nullopt;
  platform::Array names;
  // Codes without a table row still add the "UK" name, so the array has one entry per code, in the
  // handler's order.
  for (std::int64_t code : codes)
    names.emplace_back(headRegionName(static_cast<std::uint32_t>(code)));
  return names;
}

bool VQPrinterManager::isFunctionInfoSupported() const {
  return statusHandler_ && statusHandler_->FunctionInfoIsSupported();
}
bool VQPrinterManager::isMaintenanceInfoSupported() const {
  return statusHandler_ && statusHandler_->MaintenanceInfoIsSupported();
}
bool VQPrinterManager::isRegiRequestSupported() const {
  return statusHandler_ && statusHandler_->RegiRequestIsSupported();
}
bool VQPrinterManager::isFeederAvailable(std::int32_t feeder, std::int32_t type) const {
  // Answered by the command creator, not by the status handler, so it works without one.
  return creator_ && creator_->isFeederAvailable(feeder, type);
}

}  // namespace devicelink
