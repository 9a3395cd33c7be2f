// VQUtilityPrinterModel: one print queue of the suite as the utility sees it,
// and the connection rules that decide, from the queue's device URI, a few
// PPD values and fixed tables of model numbers, whether the utility supports
// the printer, whether it is "simplex" (its status cannot be read back) and
// whether media updates are available.
//
// The record builder (printerModelWithSelectedPrinter and its helpers) is
// what the application delegate calls for a queue named by a launch or
// listed in the printer list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/printing/printers.h"

namespace caretaker {

inline constexpr std::string_view kPrinterControlTypeCommandFilter =
    "PrinterControlTypeCommandFilter";

struct VQUtilityPrinterModel {
  std::optional<platform::PrinterDescription> printer;
  std::optional<std::string> zep_queName;
  std::optional<std::string> zep_printerURI;
  std::optional<std::string> zep_modelName;
  std::optional<std::string> zep_printerName;
  std::optional<std::string> zep_interfaceName;
  std::optional<std::string> zep_controlType;
  std::optional<std::string> zep_ppdFilePath;
  std::int64_t zep_modelNumber = 0;
  bool zep_isRemote = false;
  bool zep_isSimplex = false;
  bool zep_isMediaUpdateAvailable = false;
  std::int32_t zep_cdrSupport = 0;

  // ---- Class methods: the connection rules.
  // The Bonjour service type: the text between the last "._" before the last
  // "._tcp" and that "._tcp"; none when either is missing.
  static std::optional<std::string> serviceTypeWithDeviceURI(std::optional<std::string_view> uri);
  static bool isLPRUnSupportedPrinterWithPrinterNumber(std::int64_t modelNumber);
  static bool isExcludedPrinterWithPrinterNumber(std::int64_t modelNumber);
  // Supported or not; the flags are written only when a URI is given.
  static bool isSupportConnectionWithDeviceURI(std::optional<std::string_view> deviceURI,
                                               std::int64_t modelNumber,
                                               std::optional<std::string_view> ppdPath,
                                               bool isDebug, bool* isSimplex,
                                               bool* isMediaUpdateAvailable);
  // The printer answers status requests.
  static bool printerIsInteractiveWithModelID(std::int64_t modelNumber,
                                              std::optional<std::string_view> printerURI,
                                              std::optional<std::string_view> ppdPath);
};

// ---- The record builder (the application delegate's operations).

// The developer folder "Kelvo/QKPrinter/MagicWords" under the caches folder:
// the local domain's before system 10.7, the user's own from 10.7 on.
std::string developerFolderPath();
// The developer folder exists (the utility's simulation debug mode).
bool isSimulatDebugMode();

// The make-and-model without its first six characters (the maker prefix);
// none for none and for a text of six characters or fewer, which names no
// model.
std::optional<std::string> modelNameWithMakeAndModel(std::optional<std::string_view> makeAndModel);
// The queue's PPD as a local file; none on failure.
std::optional<std::string> zepPPDPathWithQueName(std::optional<std::string_view> queName);
// The main bundle's per-model list "<number>ZEPPrinterInfo.plist"; none when
// there is none.
std::optional<platform::Dictionary> printerInfoFileWithModelNumber(std::int64_t modelNumber);
// The queue's device URI: the PPD's "KLVQDeviceURI" when it holds one, else
// the scheduler's device-uri of the queue (a PPD the driver program wrote
// for "lpadmin -m" leaves the key empty); none when neither names one.
std::optional<std::string> queueDeviceURI(std::string_view ppdPath,
                                          const platform::PrinterDescription& printer);
// The record for a queue; none when it is not usable (no PPD, no device URI,
// no model name, unsupported connection, no readable per-model list, or
// scheduler texts that are not clean UTF-8).
std::optional<VQUtilityPrinterModel> printerModelWithSelectedPrinter(
    const std::optional<platform::PrinterDescription>& printer);
// The same for a queue name (looked up in the scheduler); the reason when
// there is no record.
struct PrinterModelLookup {
  std::optional<VQUtilityPrinterModel> model;
  std::string reason;  // empty when there is a record
};
PrinterModelLookup printerModelWithQueName(std::string_view queName);
// The same for a scheduler printer already at hand.
PrinterModelLookup printerModelLookup(const platform::PrinterDescription& printer);
// The record of a scheduler printer, as the printer list and the launcher
// ask for it: when there is none, why is reported once (report_once.h), so
// that a queue left out is not left out without a word.
std::optional<VQUtilityPrinterModel> printerModelReportingWhyNot(
    const platform::PrinterDescription& printer);
// CD-R support: from 10.7 on the PPD's KLVQDEVCDRInfo (-1 and absent give
// 1); before, Printercore's answer for the model name (-1 gives 1, failure 1).
std::int32_t zepGetCDRInfoWithModelName(std::optional<std::string_view> modelName,
                                        std::optional<std::string_view> queName);
std::int32_t zepCDRInfoWithPrinterModel(const std::optional<VQUtilityPrinterModel>& model);

}  // namespace caretaker
