// The printers the free layout application works with, and their limits.
//
// Every answer comes first from the built-in table of supported models
// (data/supported-printers.txt) and otherwise from the queue's PPD file, so
// models newer than the table work when their PPD carries KLVQPrintPreview.
// A printer type is a queue's make and model as the scheduler reports it
// (printer-make-and-model); a printer name is the name shown to users (its
// printer-info, else its queue name). Both are compared exactly. Nothing is
// cached: every question walks the scheduler's printer list and opens the
// PPD again. Lengths are points.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/printing/cups_ppd.h"
#include "platform/printing/printers.h"

namespace pagearranger {

// One row of the supported-model table; the lengths as the table keeps
// them (decimal text).
struct SupportedPrinter {
  const char* makeAndModel;
  const char* olderSystemWidth;  // before 10.10; null: the model had none
  const char* laterSystemWidth;  // 10.10 and later
  const char* minimumHeight;
};

// The 54 rows of the table, in file order.
std::span<const SupportedPrinter> supportedPrinterTable();

// Defaults when neither the table nor a PPD answers.
inline constexpr double kDefaultMaximumWidth = 4320.00;
inline constexpr double kDefaultMinimumHeight = 576.00;
inline constexpr double kDefaultMaximumHeight = 51023.63;  // 18 metres
inline constexpr double kDefaultHardwareBottomMargin = 8.5;
// The PPD option that marks a model of the family.
inline constexpr const char* kPrintPreviewKeyword = "KLVQPrintPreview";
// KLVQMediaSupply's value that stands for the roll.
inline constexpr unsigned kRollMediaSupply = 70;
// The value for cut sheets on models that feed them from a tray.
inline constexpr unsigned kCutSheetMediaSupply = 7;

class ZEPFLPrinterList {
 public:
  using Printer = platform::PrinterDescription;

  // Whether any table row names a type of the list; otherwise whether any
  // type, in order, passes checkPrinterTypeFromPpd.
  static bool checkPrinterTypes(const std::vector<std::string>& printerTypes);
  static bool checkPrinterType(const std::string& printerType);
  // Whether the type's PPD opens and has the option KLVQPrintPreview.
  static bool checkPrinterTypeFromPpd(const std::string& printerType);

  // The widest print: the table's width for the running system (0 for a
  // row without an older-system width before 10.10), else the PPD's
  // "MaxMediaWidth" when it has KLVQPrintPreview (the narrower 24- and
  // 44-inch values corrected from 10.10 on), answering true; otherwise
  // 4320.00 and false.
  static bool widthMaxOnDevice(const std::string& printerType, double* width);
  // The table's shortest print, else the PPD's smallest custom page height
  // when it has KLVQPrintPreview, else 576.00. Always true.
  static bool heightMinOnDevice(const std::string& printerType, double* heightMin);
  // The PPD's largest custom page height when it has KLVQPrintPreview, else
  // 51023.63 (the table is not asked). Always true.
  static bool heightMaxOnDevice(const std::string& printerType, double* heightMax);
  // The PPD's hardware bottom margin; false and *margin untouched when no
  // PPD opens.
  static bool getHwBottomMarginFromPpd(const std::string& printerType, double* margin);
  // The KLVQMediaSupply value for cut sheets (7 when the PPD offers 7 beside
  // a tray of 72, 73 or 74, else 70); false and *supplyID untouched when no
  // PPD opens. The callers preset *supplyID to 70 and read only it.
  static bool getCutPaperMediaSupplyIDFromPpd(const std::string& printerType, unsigned* supplyID);
  // The integer value of each choice name of the option, in PPD order
  // (names that are not plain ASCII are skipped); empty when it is missing.
  static std::vector<long> ChoiceForKey(const char* keyword, ppd_file_t* ppd);

  // The PPD of the first queue of that type, open; null when there is none.
  static platform::ppd::File ppdOpenFileFromPrinterType(const std::string& printerType);
  // The first printer of the scheduler's list with that make and model.
  static std::optional<Printer> printerTypeToPMPrinter(const std::string& printerType);
  // The first printer of the list whose name (printer-info, else queue
  // name) is the given one.
  static std::optional<Printer> printerNameToPMPrinter(const std::string& printerName);
  // The make and model of the first printer of that name, also copied into
  // *model when given; nullopt when no printer matched.
  static std::optional<std::string> printerNameToModelName(const std::string& printerName,
                                                           std::string* model);
  // The name users see for a printer.
  static std::string printerName(const Printer& printer);

  // The running system's version code: major / 10 x 0x1000 + major % 10 x
  // 0x100 + minor x 0x10 + patch (10.10.0 is 0x10A0, 11.0 is 0x1100).
  static std::uint32_t osVersion();
};

}  // namespace pagearranger
