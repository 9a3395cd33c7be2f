// The generator context of the queue setup tool: what one run knows about the
// model, the printer and the old PPD, read by every PPD writer.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accessors/common_accessor.h"
#include "accessors/media_name_accessor.h"
#include "accessors/pop_header_accessor.h"
#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"
#include "queuesetup/ppd_output.h"
#include "queuesetup/run.h"

namespace statuskit {
class Statuskit;
}  // namespace statuskit

namespace queuesetup {

// Status codes of the tool.
inline constexpr int kAutoSetupNoErr = 0;
inline constexpr int kAutoSetupFailed = -1;
inline constexpr int kAutoSetupNoMemory = -108;
inline constexpr int kAutoSetupNoSection = -1278;

// Run modes (generatorMode).
inline constexpr std::int16_t kQueueMode = 0;
inline constexpr std::int16_t kGeneratorModePPDGen = 1000;
inline constexpr std::int16_t kGeneratorModePPDCI6 = 1006;

// Device-URI flags.
inline constexpr std::int64_t kURIAccepted = 1;
inline constexpr std::int64_t kURIFullQuery = 2;
inline constexpr std::int64_t kURIUtilityAllowed = 4;
inline constexpr std::int64_t kURIReportLevels = 8;
inline constexpr std::int64_t kURIIdentityQuery = 16;

// The media lists hold at most this many media; more is a failure.
inline constexpr std::size_t kMaxMedia = 177;

// One model's row of DeviceInfo.tbl, in the table's key order.
struct AutoSetupDeviceInfo {
  std::int16_t colorAdjustMode = 0;
  std::int16_t monochromeAdjustMode = 0;
  std::int16_t amountOfExtension = 0;
  std::int16_t mediaSense = 0;
  std::int16_t extddiSupport = 0;
  std::int16_t extddiStapleSupport = 0;
  std::int16_t extddiSupportApp = 0;
  std::int16_t supplyHandling = 0;
  std::int16_t vivid = 0;
  std::int16_t icon = 0;
  std::int16_t ancientCDR = 0;
  std::int16_t photoPreset = 0;
  std::int16_t generalPreset = 0;
  std::int16_t ica = 0;
  std::int16_t duplexUI = 0;
  std::int16_t utility = 0;
  std::int16_t commonICC = 0;
  std::int16_t alm = 0;
  std::int16_t notForcePMDetection = 0;
  std::int16_t imageProcessingType = 0;
  std::int16_t paramModuleType = 0;
  std::int16_t snmpType = 0;
  std::int16_t hddSupported = 0;
  std::int16_t productType = 0;
  std::int16_t rollOptionSupported = 0;
  std::int16_t statusType = 0;
  std::int16_t renderingType = 0;
  std::int16_t threeSidedBorderlessSuported = 0;
  std::int16_t pinPrintingSuported = 0;
  std::int16_t automaticCuttingSupported = 0;
  std::int16_t printCenteredSupported = 0;
  std::int16_t noSpacesTopBtmSupported = 0;
};

// What the printer query found (all optional).
struct AutoSetupDeviceQueryResult {
  std::int32_t destination = 0;
  bool destinationKnown = false;
  std::int32_t headRegion = 0;
  bool headRegionKnown = false;
  std::optional<std::string> serialNumber;
  bool hasOptionBin = true;
  bool managementProtocolSupported = false;
};

// The database group of a model: the table ID and conversion-table name its
// PPD names under KLVQTableID and KLVQConvName.
struct AutoSetupDatabaseGroupInfo {
  std::int16_t tableID = 0;
  std::string convName;
};

class AutoSetupTranslationList;

struct AutoSetupContext {
  AutoSetupContext();
  ~AutoSetupContext();
  AutoSetupContext(const AutoSetupContext&) = delete;
  AutoSetupContext& operator=(const AutoSetupContext&) = delete;

  const char* modelName = nullptr;
  std::int16_t modelID = 0;
  // The model table's own spelling of the model's name (the name given is
  // matched without regard to case): installed files are named after it.
  std::string modelTableName;
  std::int64_t hasDatabaseGroup = 0;
  std::unique_ptr<AutoSetupDatabaseGroupInfo> databaseGroupInfo;
  std::unique_ptr<AutoSetupDeviceInfo> deviceInfo;
  std::int16_t generatorMode = 0;
  std::int64_t uriFlags = 0;
  const char* deviceURI = nullptr;
  const char* ppdPath = nullptr;
  std::optional<std::string> nameTablePath;    // as the PPD names it (/Library/...)
  std::optional<std::string> nameTableFolder;  // the same folder on this system
  ppd_file_t* oldPPD = nullptr;
  std::unique_ptr<AutoSetupTranslationList> translations;
  const char* printerID = nullptr;
  std::uint8_t discFlag = 0;
  std::unique_ptr<CommonAccessor> accessor;
  // The accessor's default values as answered so far (cleared whenever its
  // table switch changes).
  std::map<std::int16_t, std::int16_t> defaultValues;
  std::unique_ptr<POPHeaderAccessorBase> installedMediaHeader;
  std::unique_ptr<POPHeaderAccessorBase> printerMediaHeader;
  std::unique_ptr<MediaNameAccessor> mediaNameAccessor;
  // Entry 0 holds the media count in decimal, entries 1..n the keywords.
  std::vector<std::string> mediaNames;
  std::uint32_t mediaIDCount = 0;
  std::array<std::uint32_t, kMaxMedia> mediaIDs{};
  std::int16_t mediaCount = 0;
  std::array<std::int16_t, kMaxMedia> mediaNumbers{};
  std::vector<std::string> mediaFiles;
  AutoSetupDeviceQueryResult* queryResult = nullptr;
  const platform::Data* printerMediaData = nullptr;
  std::int16_t mediaDataSource = 0;
  platform::ppd::File queuePPD;
  std::int32_t oversizeKind = 3;
  // The model's status interpreter, made at its first use (its texts file is
  // read once a run, not once a question).
  std::shared_ptr<::statuskit::Statuskit> statusInterpreter;

  // Standard output of the run: the PPD is kept here and written only when
  // the whole run succeeds.
  PPDOutput output;

  bool generatedMode() const { return generatorMode != kQueueMode; }
  // The tool was given a printer ID and the model uses the media database:
  // media data, profiles and data blocks come from that queue's PPD.
  bool usesQueuePPD() const;
};

int AutoSetupCheckUsage(int argc, const char* const* argv);
std::int16_t AutoSetupModelIDFromModelName(const char* modelName);
int AutoSetupLoadDeviceInfo(std::int16_t modelID, std::unique_ptr<AutoSetupDeviceInfo>* info);
int AutoSetupReadDeviceInfoTable(std::int16_t modelID, AutoSetupDeviceInfo* info);
std::int64_t AutoSetupClassifyDeviceURI(const char* deviceURI, const AutoSetupDeviceInfo& info);
// The refused-URI rule of the tool: a URI libcups cannot split, or one
// holding a quotation mark, a control character or a non-ASCII byte.
bool AutoSetupDeviceURIIsSafe(const char* deviceURI);
// The URI with the password of its user information left out
// ("ipp://bob:secret@host/" gives "ipp://bob@host/"); any other URI as it is.
std::string AutoSetupURIWithoutPassword(std::string_view uri);

// Context and media data (context.cpp).
int AutoSetupCreateContext(std::unique_ptr<AutoSetupContext>* context, const char* modelName,
                           std::int16_t modelID, std::int64_t uriFlags, const char* deviceURI,
                           const char* ppdPath, ppd_file_t* oldPPD, const char* printerID,
                           std::uint8_t discFlag, AutoSetupDeviceQueryResult* queryResult,
                           std::unique_ptr<AutoSetupDeviceInfo> deviceInfo,
                           const platform::Data* printerMediaData);
void AutoSetupFindNameTablePath(AutoSetupContext* context);
// The model's status interpreter (made once a run); nullptr when it cannot be made.
::statuskit::Statuskit* AutoSetupStatusInterpreter(AutoSetupContext* context);
// A path below the installed-data folder in the form PPDs carry it
// ("/Library/Printers/Kelvo/..."); any other path as it stands.
std::string AutoSetupOriginalInstallPath(const std::string& path);
int AutoSetupLoadMediaData(AutoSetupContext* context);
int AutoSetupReleaseMediaData(AutoSetupContext* context);

// The PPD writer (layout.cpp).
int AutoSetupWritePPD(AutoSetupContext* context, std::int16_t modelID);

}  // namespace queuesetup
