// The tool's entry: command line, device-URI classification, the run.
#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "failure_report.h"
#include "printercore/model.h"
#include "printercore/utils.h"
#include "queuesetup/context.h"
#include "queuesetup/paper_sizes.h"
#include "queuesetup/query.h"
#include "queuesetup/text_encoding.h"
#include "writers.h"

namespace queuesetup {

namespace {

// Counted in characters, not bytes: runSteps cuts the model name to this length before the lookup,
// and the same cut name goes into the context.
constexpr std::size_t kModelNameCharacters = 256;
// The reason printed for a refused device URI, as the printing system knows it.
constexpr const char* kRefusedURIReason = "Inappropriate device-uri for the driver";

// Returns a pointer into the given string, so the result lives only as long as that string.
// "/usr/bin/tool" gives "tool"; a path without a slash comes back whole.
const char* baseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

}  // namespace

// argc counts the program name, so 3 or 4 means two or three real arguments. runSteps reads
// argv[1] and argv[2] only after this check has passed.
int AutoSetupCheckUsage(int argc, const char* const* argv) {
  if (argc == 3 || argc == 4) return kAutoSetupNoErr;
  // argc can be 0 and argv[0] null; the empty string keeps strrchr from getting a null pointer.
  std::printf("Usage: %s device_uri, ppd_path\n", baseName(argc > 0 && argv[0] ? argv[0] : ""));
  return kAutoSetupFailed;
}

// 0 doubles as "unknown model": a null name yields it here, and runSteps stops the run on it.
std::int16_t AutoSetupModelIDFromModelName(const char* modelName) {
  if (modelName == nullptr) return 0;
  return QKUtilsGetModelIDWithDeviceID(modelName);
}

bool AutoSetupDeviceURIIsSafe(const char* deviceURI) {
  if (deviceURI == nullptr) return false;
  for (const char* c = deviceURI; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    // Byte 0x7F (DEL) and everything above it is refused along with the control characters; a
    // space, 0x20, passes this loop.
    if (byte < 0x20 || byte >= 0x7F || byte == '"') return false;
  }
  char scheme[64], user[256], host[256], resource[1024];
  int port = 0;
  // Errors of httpSeparateURI are negative, while its warnings, such as an unknown scheme, are
  // positive. Comparing with >= therefore lets vendor schemes through.
  return httpSeparateURI(HTTP_URI_CODING_ALL, deviceURI, scheme, sizeof scheme, user, sizeof user,
                         host, sizeof host, &port, resource, sizeof resource) >= HTTP_URI_STATUS_OK;
}

std::string AutoSetupServiceScheme(std::string_view uri) {
  const std::size_t tcp = uri.rfind("._tcp");
  if (tcp == std::string_view::npos) return {};
  // The search covers only the part before "._tcp", or it would find the "._" of "._tcp" itself.
  const std::size_t dot = uri.substr(0, tcp).rfind("._");
  if (dot == std::string_view::npos) return {};
  const std::string type(uri.substr(dot + 1, tcp + 5 - (dot + 1)));
  if (type == "_ipp._tcp" || type == "_ipps._tcp") return "ipp";
  if (type == "_printer._tcp") return "lpd";
  if (type == "_riousbprint._tcp") return "riousbprint";
  if (type == "_pdl-datastream._tcp") return "socket";
  return {};
}

// Returns a set of flag bits that runSteps tests against the kURI masks; 0 has no bit set and so
// refuses the URI. The answer depends on the scheme, the device's SNMP and status types and, for
// ipp, the system version.
std::int64_t AutoSetupClassifyDeviceURI(const char* deviceURI, const AutoSetupDeviceInfo& info) {
  if (deviceURI == nullptr) return 0;
  char schemeBuffer[64], user[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, deviceURI, schemeBuffer, sizeof schemeBuffer, user,
                      sizeof user, host, sizeof host, &port, resource,
                      sizeof resource) < HTTP_URI_STATUS_OK ||
      schemeBuffer[0] == '\0')
    return 0;
  std::string scheme = schemeBuffer;
  if (scheme == "ipps") scheme = "ipp";
  if (scheme == "mdns" || scheme == "dnssd") {
    const std::string mapped = AutoSetupServiceScheme(deviceURI);
    // Without a known service type the scheme stays "mdns" or "dnssd", matches no case below and
    // ends in 0.
    if (!mapped.empty()) scheme = mapped;
  }
  const bool snmp = info.snmpType != 0;
  const bool status2 = info.statusType == 2;
  if (scheme == "usb" || scheme == "bluetooth" || scheme == "kelvovqnetwork" ||
      scheme == "kelvovqfirewire")
    return 15;
  if (scheme == "riousbprint") return snmp || status2 ? 15 : 11;
  if (scheme == "ipp") {
    // SNMP is tested first and decides alone: on 10.8 a device with both SNMP and status type 2
    // gets 7, though status type 2 by itself would give 15.
    if (snmp) return isSystemAtLeast(10, 9, 0) ? 15 : 7;
    if (status2) return isSystemAtLeast(10, 7, 0) ? 15 : 7;
    return isSystemAtLeast(10, 7, 0) ? 9 : 1;
  }
  if (scheme == "lpd") return 17;
  if (scheme == "smb") return 1;
  // Reads as nested choices: SNMP gives 1, otherwise status type 2 gives 17, otherwise the URI is
  // refused.
  if (scheme == "socket") return snmp ? 1 : status2 ? 17 : 0;
  return 0;
}

namespace {

// Lets a unique_ptr own the libcups PPD, so each early return of runSteps closes it.
struct PPDCloser {
  void operator()(ppd_file_t* ppd) const {
    if (ppd != nullptr) platform::ppd::close(ppd);
  }
};

}  // namespace

namespace {

// The old PPD of queue mode, or none with the reason noted.
std::unique_ptr<ppd_file_t, PPDCloser> openOldPPD(const char* path) {
  std::unique_ptr<ppd_file_t, PPDCloser> ppd(platform::ppd::openFile(path));
  if (ppd == nullptr) {
    int line = 0;
    const ppd_status_t error = platform::ppd::lastError(&line);
    AutoSetupNoteFailure("the PPD %s cannot be read: %s (line %d)", AutoSetupQuoted(path).c_str(),
                         platform::ppd::errorString(error), line);
    return nullptr;
  }
  // Queue mode has no model argument; this field supplies the name, so a PPD without it cannot be
  // used.
  if (ppd->shortnickname == nullptr || ppd->shortnickname[0] == '\0') {
    AutoSetupNoteFailure("the PPD %s names no model (no ShortNickName)",
                         AutoSetupQuoted(path).c_str());
    return nullptr;
  }
  return ppd;
}

// The whole run but the last check of the PPD text.
int runSteps(int argc, const char* const* argv, std::unique_ptr<AutoSetupContext>* made) {
  if (int status = AutoSetupCheckUsage(argc, argv); status != kAutoSetupNoErr) {
    AutoSetupNoteFailure("wrong number of arguments (%d, where 2 or 3 are wanted)", argc - 1);
    return status;
  }

  std::int16_t mode = kQueueMode;
  const char* modelNameArgument = nullptr;
  const char* deviceURI = nullptr;
  const char* ppdPath = nullptr;
  const char* printerID = nullptr;
  // Stays 1 in queue mode; the generator modes set it to 1 only when "CDR" is the third argument.
  std::uint8_t discFlag = 1;
  std::unique_ptr<ppd_file_t, PPDCloser> oldPPD;

  if (std::strcmp(argv[1], "-ppdgen") == 0 || std::strcmp(argv[1], "-ppdci6") == 0) {
    mode = std::strcmp(argv[1], "-ppdgen") == 0 ? kGeneratorModePPDGen : kGeneratorModePPDCI6;
    modelNameArgument = argv[2];
    discFlag = argc == 4 && std::strcmp(argv[3], "CDR") == 0 ? 1 : 0;
  } else {
    deviceURI = argv[1];
    ppdPath = argv[2];
    printerID = argc == 4 ? argv[3] : nullptr;
    oldPPD = openOldPPD(ppdPath);
    if (oldPPD == nullptr) return kAutoSetupFailed;
    // Points into the old PPD's own memory, which stays valid because oldPPD lives to the end of
    // this function.
    modelNameArgument = oldPPD->shortnickname;
  }
  const std::string modelName(firstCharacters(modelNameArgument, kModelNameCharacters));
  const std::int16_t modelID = AutoSetupModelIDFromModelName(modelName.c_str());
  if (modelID == 0) {
    AutoSetupNoteFailure("unknown model %s", AutoSetupQuoted(modelName).c_str());
    return kAutoSetupFailed;
  }
  std::unique_ptr<AutoSetupDeviceInfo> deviceInfo;
  if (int status = AutoSetupLoadDeviceInfo(modelID, &deviceInfo); status != kAutoSetupNoErr)
    return status;

  std::int64_t uriFlags = 0;
  std::unique_ptr<AutoSetupDeviceQueryResult> queryResult;
  std::optional<platform::Data> mediaCapability;
  if (mode == kQueueMode) {
    // Clearing the lowest bit makes one test cover models 462 and 463. The 14 characters compared
    // are the whole of "kelvovqnetwork", so this is a prefix match.
    if (std::strncmp(deviceURI, "kelvovqnetwork", 14) == 0 && (modelID & ~1) == 462) {
      AutoSetupNoteFailure("model %d is not set up over the vendor network scheme", modelID);
      return kAutoSetupFailed;
    }
    // A URI that libcups cannot split, or that holds a quotation mark, a
    // control character or a non-ASCII byte, would change the PPD's lines.
    if (AutoSetupDeviceURIIsSafe(deviceURI))
      uriFlags = AutoSetupClassifyDeviceURI(deviceURI, *deviceInfo);
    // A URI that failed the character check left uriFlags at 0, so both kinds of refusal end here
    // with one message.
    if ((uriFlags & kURIAccepted) == 0) {
      AutoSetupNoteFailure("%s", kRefusedURIReason);
      return kAutoSetupFailed;
    }
    // A third argument naming a printer replaces the device query; without it, the query runs only
    // if the classification set one of the two query bits.
    if (printerID == nullptr && (uriFlags & (kURIFullQuery | kURIIdentityQuery)) != 0) {
      queryResult = std::make_unique<AutoSetupDeviceQueryResult>();
      const bool requestMedia = (modelID & ~1) != 462 && deviceInfo->paramModuleType == 2;
      const bool checkOptionBin = deviceInfo->rollOptionSupported == 1;
      // The identity bit wins if both query bits are set.
      const bool identityOnly = (uriFlags & kURIIdentityQuery) != 0;
      AutoSetupQueryDevice(deviceURI, queryResult.get(), modelID, deviceInfo.get(),
                           &mediaCapability, requestMedia, checkOptionBin, identityOnly);
    }
  }

  // A reference to the caller's pointer: the context must outlive this function because
  // AutoSetupRun takes the output from it.
  std::unique_ptr<AutoSetupContext>& context = *made;
  // deviceInfo is moved away here, so every read of it has to come before this call.
  if (int status = AutoSetupCreateContext(&context, modelName.c_str(), modelID, uriFlags, deviceURI,
                                          ppdPath, oldPPD.get(), printerID, discFlag,
                                          queryResult.get(), std::move(deviceInfo),
                                          mediaCapability ? &*mediaCapability : nullptr);
      status != kAutoSetupNoErr) {
    AutoSetupNoteFailedStep("context", status);
    return status;
  }
  AutoSetupFindNameTablePath(context.get());
  // A failure does not return at once: the release and the clearing of oldPPD below must run on
  // both paths.
  int status = AutoSetupLoadMediaData(context.get());
  if (status != kAutoSetupNoErr) {
    // A model whose media data is missing or unreadable must not end without
    // a word.
    AutoSetupNoteFailedStep("media data", status);
  } else {
    context->generatorMode = mode;
    context->oversizeKind = AutoSetupOversizeMarginKind(context.get());
    status = AutoSetupWritePPD(context.get(), modelID);
  }
  AutoSetupReleaseMediaData(context.get());
  // The old PPD closes when this returns: nothing may read it afterwards.
  context->oldPPD = nullptr;
  return status;
}

}  // namespace

// On success the PPD text goes to ppdText, which may be null; on failure ppdText is left untouched
// and one failure line goes to stderr.
int AutoSetupRun(int argc, const char* const* argv, std::string* ppdText) {
  AutoSetupResetFailureReport();
  std::unique_ptr<AutoSetupContext> context;
  int status = runSteps(argc, argv, &context);
  std::string ppd;
  if (status == kAutoSetupNoErr) {
    // The texts of main lines go out in the encoding the PPD declares.
    ppd = AutoSetupEncodeMainTexts(context->output.take());
    // Every line is measured: libcups refuses a whole PPD with one line too
    // long.
    std::size_t line = 0;
    // Measured after the encoding, since the limit is in bytes and encoding can change a line's
    // length.
    if (PPDOutput::firstOverlongLine(ppd, &line) != std::string::npos) {
      AutoSetupNoteFailure("PPD line %zu is longer than %zu bytes", line, kMaxPPDLineBytes);
      status = kAutoSetupFailed;
    }
  }
  if (status != kAutoSetupNoErr) {
    std::fputs(AutoSetupTakeFailureLine(status).c_str(), stderr);
    return status;
  }
  if (ppdText != nullptr) *ppdText = std::move(ppd);
  return status;
}

}  // namespace queuesetup
