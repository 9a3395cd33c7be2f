// The connection rules and the printer model record builder.
#include "caretaker/VQUtilityPrinterModel.h"

#include <cctype>
#include <filesystem>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/report_once.h"
#include "platform/core/paths.h"
#include "platform/core/system.h"
#include "platform/core/text_encoding.h"
#include "printercore/model.h"
#include "printercore/ppd.h"
#include "printercore/settings.h"

namespace caretaker {

namespace {

// Both ends belong to the range, so a single model is written with equal ends, as in {650, 650}.
struct NumberRange {
  int first, last;
};

// Models that cannot be driven over plain LPR-style connections.
constexpr NumberRange kLPRUnsupported[] = {
    {462, 463}, {472, 479}, {501, 508}, {538, 549}, {574, 578}, {581, 589},
    {611, 618}, {625, 630}, {638, 639}, {650, 650}, {652, 653}, {655, 655},
    {665, 670}, {675, 680}};
// This range also stands in the table above, so an excluded model is an LPR-unsupported one too.
constexpr NumberRange kExcluded[] = {{472, 479}};

// N is deduced from the table passed in, so a range can be added to a table without keeping a
// separate length in step.
template <std::size_t N>
bool inRanges(const NumberRange (&ranges)[N], std::int64_t modelNumber) {
  // Model numbers are compared as 16-bit values.
  const auto number = static_cast<std::int16_t>(modelNumber);
  // Both limits match: 479 falls in {472, 479}, while 480 falls in no range. Because of the cut to
  // 16 bits, 66008 (65536 + 472) is treated as 472.
  for (const auto& range : ranges)
    if (number >= range.first && number <= range.last) return true;
  return false;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char above 0x7F can give.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The URI's scheme, lower-cased: the letters, digits, "+", "-" and "." before
// the first ":", starting with a letter. None when the text has no scheme.
std::optional<std::string> schemeOf(std::string_view uri) {
  const std::size_t colon = uri.find(':');
  // A colon in first place would mean an empty scheme, and rejecting it here also makes reading
  // uri[0] below valid.
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  if (!std::isalpha(static_cast<unsigned char>(uri[0]))) return std::nullopt;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(uri[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  return lowered(uri.substr(0, colon));
}

// The PPD inputs of both rules.
struct PPDInputs {
  std::int64_t snmpType = 0;
  std::int64_t managementType = 0;
  bool olderThan109 = false;  // a missing version counts as not older
};

// Reads the PPD anew on each call. A key with no saved number becomes 0, which matches none of the
// tests for 1 in the rules below.
PPDInputs readPPDInputs(std::optional<std::string_view> ppdPath) {
  PPDInputs in;
  in.managementType =
      VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQNMMPType", ppdPath).value_or(0);
  in.snmpType = VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQSNMPType", ppdPath).value_or(0);
  // Only the result -1 sets the flag, so equal, newer and any other result all leave it false.
  in.olderThan109 =
      VQUtilityPPDManager::comparePPDOSVersionWithMajorVersion(10, 9, 0, ppdPath) == -1;
  return in;
}

// What one connection allows. The fields are filled by position in the braces below, so their
// order must not change.
struct ConnectionAnswer {
  bool supported, simplex, mediaUpdate;
};

// Shared by plain IPP URIs and discovered IPP services. With snmpType 1 the link is two-way unless
// the PPD is older than 10.9, and media update is available either way. With any other snmpType
// the link is simplex, and media update depends on managementType being 1.
ConnectionAnswer ippAnswer(const PPDInputs& in) {
  if (in.snmpType == 1) return {true, in.olderThan109, true};
  return {true, true, in.managementType == 1};
}

// Expects a scheme already lowered by schemeOf, since the comparison is exact.
bool isDirectScheme(const std::string& scheme) {
  return scheme == "kelvovqnetwork" || scheme == "qknp" || scheme == "bluetooth" ||
         scheme == "kelvovqfirewire";
}

// Refuses control characters, tab and newline included, before checking that the bytes decode as
// UTF-8. The loop variable is unsigned so that UTF-8 bytes from 0x80 up are not negative and
// mistaken for control characters. An empty text passes the loop.
bool isCleanText(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return platform::decodeText(platform::Data(text.begin(), text.end()),
                              platform::TextEncoding::Utf8)
      .ok();
}

}  // namespace

std::optional<std::string> VQUtilityPrinterModel::serviceTypeWithDeviceURI(
    std::optional<std::string_view> uri) {
  if (!uri) return std::nullopt;
  const std::size_t tcp = uri->rfind("._tcp");
  if (tcp == std::string_view::npos) return std::nullopt;
  const std::string_view before = uri->substr(0, tcp);
  const std::size_t mark = before.rfind("._");
  if (mark == std::string_view::npos) return std::nullopt;
  return std::string(before.substr(mark + 2));
}

bool VQUtilityPrinterModel::isLPRUnSupportedPrinterWithPrinterNumber(std::int64_t modelNumber) {
  return inRanges(kLPRUnsupported, modelNumber);
}

bool VQUtilityPrinterModel::isExcludedPrinterWithPrinterNumber(std::int64_t modelNumber) {
  return inRanges(kExcluded, modelNumber);
}

// Picks an answer by scheme, or by service type for discovered queues, and hands out its parts. A
// model number in the LPR-unsupported table only matters for the socket, lpd and smb schemes and
// their discovered counterparts. Either output pointer may be null.
bool VQUtilityPrinterModel::isSupportConnectionWithDeviceURI(
    std::optional<std::string_view> deviceURI, std::int64_t modelNumber,
    std::optional<std::string_view> ppdPath, bool isDebug, bool* isSimplex,
    bool* isMediaUpdateAvailable) {
  // Returns before the outputs are written, so a caller must give them starting values.
  if (!deviceURI) return false;
  const PPDInputs in = readPPDInputs(ppdPath);
  const bool lprUnsupported = isLPRUnSupportedPrinterWithPrinterNumber(modelNumber);
  // Stays in force for a scheme that no branch names: such a connection counts as supported,
  // simplex and without media update.
  ConnectionAnswer answer{true, true, false};  // any other scheme
  const auto scheme = schemeOf(*deviceURI);
  if (!scheme) {
    answer = {true, true, false};
  } else if (*scheme == "usb") {
    answer = {true, false, true};
  } else if (isDirectScheme(*scheme) || *scheme == "riousbprint") {
    answer = {true, false, false};
  } else if (*scheme == "ipp" || *scheme == "ipps") {
    answer = ippAnswer(in);
  } else if (*scheme == "socket" || *scheme == "lpd" || *scheme == "smb") {
    // For a model in the table, debug mode alone makes the connection supported and opens media
    // update. It stays simplex in both modes.
    answer = lprUnsupported ? ConnectionAnswer{isDebug, true, isDebug}
                            : ConnectionAnswer{true, true, false};
  } else if (*scheme == "mdns" || *scheme == "dnssd") {
    // A discovered URI says nothing of the protocol in its scheme, so the service type decides.
    // Without one the queue is unsupported, whereas an unlisted service type is accepted as
    // simplex. For a listed model over "printer" or "pdl-datastream", debug mode also turns
    // simplex off, unlike the socket branch.
    const auto service = serviceTypeWithDeviceURI(deviceURI);
    if (!service) answer = {false, true, false};
    else if (*service == "riousbprint") answer = {true, false, false};
    else if (*service == "ipp" || *service == "ipps") answer = ippAnswer(in);
    else if (*service == "printer" || *service == "pdl-datastream")
      answer = lprUnsupported ? ConnectionAnswer{isDebug, !isDebug, isDebug}
                              : ConnectionAnswer{true, true, false};
    else answer = {true, true, false};
  }
  if (isSimplex) *isSimplex = answer.simplex;
  if (isMediaUpdateAvailable) *isMediaUpdateAvailable = answer.mediaUpdate;
  return answer.supported;
}

// Answers for two-way use without regard to debug mode. Here an LPR-unsupported model over socket
// or lpd counts as interactive, though the connection rule above calls that link unsupported
// outside debug mode.
bool VQUtilityPrinterModel::printerIsInteractiveWithModelID(
    std::int64_t modelNumber, std::optional<std::string_view> printerURI,
    std::optional<std::string_view> ppdPath) {
  if (!printerURI) return false;
  const auto scheme = schemeOf(*printerURI);
  if (!scheme) return false;
  const bool lprUnsupported = isLPRUnSupportedPrinterWithPrinterNumber(modelNumber);
  // A lambda, so that the PPD is read only when an IPP connection is met.
  auto ippInteractive = [&] {
    const PPDInputs in = readPPDInputs(ppdPath);
    return in.snmpType == 1 && !in.olderThan109;
  };
  if (*scheme == "usb" || isDirectScheme(*scheme)) return true;
  // "riousbprint" is compared exactly.
  if (printerURI->substr(0, printerURI->find(':')) == "riousbprint") return true;
  if (*scheme == "ipp" || *scheme == "ipps") return ippInteractive();
  if (*scheme == "socket" || *scheme == "lpd") return lprUnsupported;
  if (*scheme == "mdns" || *scheme == "dnssd") {
    const auto service = serviceTypeWithDeviceURI(printerURI);
    if (!service) return false;
    if (*service == "riousbprint") return true;
    if (*service == "ipp" || *service == "ipps") return ippInteractive();
    if (*service == "printer" || *service == "pdl-datastream") return lprUnsupported;
  }
  return false;
}

// From 10.7 on the folder is looked for in the user's own Library, before that in the system-wide
// one.
std::string developerFolderPath() {
  const char* original = platform::osVersionIsAtLeast(10, 7)
                             ? "~/Library/Caches/Kelvo/QKPrinter/MagicWords"
                             : "/Library/Caches/Kelvo/QKPrinter/MagicWords";
  return platform::resolvePath(original).string();
}

// Debug mode is on when the folder exists; its contents are not looked at. Passing an error code
// makes a missing or unreachable folder give false instead of an exception.
bool isSimulatDebugMode() {
  std::error_code error;
  const std::string path = developerFolderPath();
  return !path.empty() && std::filesystem::is_directory(path, error);
}

// "Kelvo QK100" gives "QK100", as "Kelvo " with its space is six characters. A text of exactly six
// characters gives none, so a returned name is never empty.
std::optional<std::string> modelNameWithMakeAndModel(
    std::optional<std::string_view> makeAndModel) {
  // The maker prefix is six characters, whatever they are; a shorter text
  // (any launch may name such a queue) has no model name.
  constexpr std::size_t kMakerPrefixLength = 6;
  if (!makeAndModel || makeAndModel->size() <= kMakerPrefixLength) return std::nullopt;
  return std::string(makeAndModel->substr(kMakerPrefixLength));
}

std::optional<std::string> zepPPDPathWithQueName(std::optional<std::string_view> queName) {
  if (!queName) return std::nullopt;
  return VQUtilsCreatePPDPathWithPrinterID(*queName);
}

// Passes on only the list itself. A caller that must tell an unreadable list from a missing one
// needs loadMainBundleList, as buildRecord does.
std::optional<platform::Dictionary> printerInfoFileWithModelNumber(std::int64_t modelNumber) {
  return loadMainBundleList(printerInfoResourceName(modelNumber)).information;
}

std::optional<std::string> queueDeviceURI(std::string_view ppdPath,
                                          const platform::PrinterDescription& printer) {
  // A queue made with "lpadmin -m" has a PPD the driver program wrote
  // without knowing the connection (an empty KLVQDeviceURI); the scheduler
  // knows it. A value in the PPD still wins: peers and stored settings are
  // keyed by it.
  if (auto stored = VQUtilityPPDManager::stringValueWithPPDKey("KLVQDeviceURI", ppdPath);
      stored && !stored->empty())
    return stored;
  // An empty URI from the scheduler counts as none, so a returned URI always has text.
  if (!printer.deviceURI.empty()) return printer.deviceURI;
  return std::nullopt;
}

namespace {
// Why a queue whose model the model table does not know (model number 0)
// has no record, in the words of its PPD: the model it names, or the
// model-name lines it lacks (the scheduler then calls the queue "Bad PPD
// File", which says nothing of what is wrong).
std::string unknownModelReason(const std::string& ppdPath, const std::string& makeAndModel,
                               const std::string& modelName) {
  const auto nickName = VQUtilityPPDManager::stringValueWithPPDKey("NickName", ppdPath);
  const auto ppdModelName = VQUtilityPPDManager::stringValueWithPPDKey("ModelName", ppdPath);
  // Both lines must be missing or empty for this wording; one of them is enough to count as naming
  // a model.
  if ((!nickName || nickName->empty()) && (!ppdModelName || ppdModelName->empty()))
    return "the queue's PPD names no model: it has neither *NickName nor *ModelName (the "
           "scheduler calls it \"" +
           makeAndModel + "\")";
  return "the queue's PPD names the model \"" + modelName + "\" (make and model \"" +
         makeAndModel + "\"), which is not in the suite's model table";
}

// Fills the record step by step and stops at the first obstacle. Each early return leaves
// out.model empty and sets out.reason, and the record is moved into out only at the very end, so
// callers never see a half-filled one.
PrinterModelLookup buildRecord(const platform::PrinterDescription& printer) {
  PrinterModelLookup out;
  // Checked first, because these texts go into the record and into the reasons built below.
  for (const std::string* text : {&printer.id, &printer.info, &printer.makeAndModel})
    if (!isCleanText(*text)) {
      out.reason = "the scheduler's texts for the queue are not clean UTF-8";
      return out;
    }
  VQUtilityPrinterModel model;
  model.zep_queName = printer.id;
  model.zep_printerName = printer.info;
  model.zep_ppdFilePath = zepPPDPathWithQueName(printer.id);
  if (!model.zep_ppdFilePath) {
    out.reason = "the queue has no PPD";
    return out;
  }
  // Kept in a plain string from here on: the record's optional is only
  // filled once the URI is known.
  const std::optional<std::string> deviceURI = queueDeviceURI(*model.zep_ppdFilePath, printer);
  if (!deviceURI) {
    out.reason = "neither the queue's PPD (KLVQDeviceURI) nor the scheduler names its device URI";
    return out;
  }
  model.zep_printerURI = *deviceURI;
  // A URI without a scheme is no obstacle; the interface name then just stays unset.
  if (auto scheme = schemeOf(*deviceURI)) model.zep_interfaceName = *scheme;
  model.zep_modelName = modelNameWithMakeAndModel(printer.makeAndModel);
  if (!model.zep_modelName) {
    out.reason = "the queue's make and model names no model";
    return out;
  }
  // The lookup is given the model name without its maker prefix. A result of 0 means the model
  // table does not know it, which the reasons below rely on.
  model.zep_modelNumber = QKUtilsGetModelIDWithDeviceID(*model.zep_modelName);
  bool simplex = false, mediaUpdate = false;
  // The answer is kept but acted on only after the model list is loaded, so an unknown model is
  // reported as such and not as a connection problem.
  const bool supported = VQUtilityPrinterModel::isSupportConnectionWithDeviceURI(
      *deviceURI, model.zep_modelNumber, model.zep_ppdFilePath, isSimulatDebugMode(), &simplex,
      &mediaUpdate);
  const LoadedList modelList = loadMainBundleList(printerInfoResourceName(model.zep_modelNumber));
  if (!modelList.information) {
    // An unreadable list is tested first, since it is the more exact cause even when the model
    // number is 0.
    if (modelList.unreadable)
      out.reason = "the model list " + *modelList.unreadable + " cannot be read";
    else if (model.zep_modelNumber == 0)
      out.reason =
          unknownModelReason(*model.zep_ppdFilePath, printer.makeAndModel, *model.zep_modelName);
    else
      out.reason = "no model list for model " + std::to_string(model.zep_modelNumber);
    return out;
  }
  if (!supported) {
    out.reason = "the connection " + *deviceURI + " is not supported";
    return out;
  }
  model.zep_isRemote = printer.remote;
  model.zep_isSimplex = simplex;
  model.zep_isMediaUpdateAvailable = mediaUpdate;
  model.zep_controlType = std::string(kPrinterControlTypeCommandFilter);
  model.printer = printer;
  out.model = std::move(model);
  return out;
}
}  // namespace

// Gives the record alone and drops the reason; printerModelLookup keeps both.
std::optional<VQUtilityPrinterModel> printerModelWithSelectedPrinter(
    const std::optional<platform::PrinterDescription>& printer) {
  if (!printer) return std::nullopt;
  return buildRecord(*printer).model;
}

PrinterModelLookup printerModelLookup(const platform::PrinterDescription& printer) {
  return buildRecord(printer);
}

std::optional<VQUtilityPrinterModel> printerModelReportingWhyNot(
    const platform::PrinterDescription& printer) {
  PrinterModelLookup lookup = buildRecord(printer);
  if (!lookup.model) reportOnce("the queue \"" + printer.id + "\" is left out: " + lookup.reason);
  // The explicit move is needed, as returning a member of a local would copy it.
  return std::move(lookup.model);
}

PrinterModelLookup printerModelWithQueName(std::string_view queName) {
  auto printer = platform::lookupPrinter(queName);
  // The queue must be known to the platform before a record is tried; otherwise the reason names
  // the queue asked for.
  if (!printer) return {std::nullopt, "no queue " + std::string(queName)};
  return buildRecord(*printer);
}

// The source depends on the system: from 10.7 on the queue's PPD is read and modelName is ignored,
// before that the model is looked up and queName is ignored. When no value can be had the result
// is 1, and a stored -1 also becomes 1.
std::int32_t zepGetCDRInfoWithModelName(std::optional<std::string_view> modelName,
                                        std::optional<std::string_view> queName) {
  auto oneForMinusOne = [](std::int64_t value) {
    return value == -1 ? 1 : static_cast<std::int32_t>(value);
  };
  if (platform::osVersionIsAtLeast(10, 7)) {
    const auto ppdPath = zepPPDPathWithQueName(queName);
    if (!ppdPath) return 1;
    const auto value = VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQDEVCDRInfo", *ppdPath);
    return value ? oneForMinusOne(*value) : 1;
  }
  std::int32_t value = 0;
  // A nonzero return is treated as failure, so value is used only after a 0.
  if (!modelName || QKUtilsGetCDRSupportInfo(*modelName, &value) != 0) return 1;
  return oneForMinusOne(value);
}

std::int32_t zepCDRInfoWithPrinterModel(const std::optional<VQUtilityPrinterModel>& model) {
  // No model gives 0, unlike a model without a stored value, which gives 1.
  if (!model) return 0;
  return zepGetCDRInfoWithModelName(model->zep_modelName, model->zep_queName);
}

}  // namespace caretaker
