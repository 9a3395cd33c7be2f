/*
 * Answers questions about a printer model given as its make-and-model text: whether it is
 * supported, its sheet limits, its hardware margin and its media supply. Support, greatest width
 * and least height come from the compiled table if it has the model; otherwise they, and always
 * the other values, come from the PPD file of the first installed printer of that model. For
 * support and size limits the PPD must carry the print preview keyword; the margin and supply
 * lookups do not ask for it. Nothing is cached here: each lookup fetches the printer list and
 * opens the PPD again.
 */
#include "pagearranger/ZEPFLPrinterList.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/system.h"

namespace pagearranger {

namespace {

// From 10.10 on the 24- and 44-inch rolls print a little wider.
constexpr std::uint32_t kLastVersionBefore1010 = 0x109F;

bool isLaterSystem() { return ZEPFLPrinterList::osVersion() > kLastVersionBefore1010; }

// The match is exact, and the row returned lies in the static table, so the pointer stays valid.
const SupportedPrinter* tableRow(const std::string& printerType) {
  const auto table = supportedPrinterTable();
  const auto found = std::find_if(table.begin(), table.end(), [&](const SupportedPrinter& row) {
    return printerType == row.makeAndModel;
  });
  return found == table.end() ? nullptr : &*found;
}

// Text without a leading number gives 0; null is not allowed, so callers check optional columns
// first.
double decimal(const char* text) { return std::strtod(text, nullptr); }

bool hasPrintPreview(ppd_file_t* ppd) {
  return platform::ppd::findOption(ppd, kPrintPreviewKeyword) != nullptr;
}

// The integer at the start of a choice name, as a number object reads it:
// leading blanks, a sign and digits; 0 when there is none.
long integerValue(const char* text) { return std::strtol(text, nullptr, 10); }

bool isPlainAscii(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    // Where char is signed, bytes above 0x7F are negative and would pass the comparison without
    // the cast.
    if (static_cast<unsigned char>(*c) > 0x7F) return false;
  }
  return true;
}

std::vector<platform::PrinterDescription> printerList() {
  auto printers = platform::copyPrinterList();
  if (!printers.ok()) return {};  // a list that cannot be made counts as empty
  return std::move(printers).value();
}

}  // namespace

// Packs the version so that versions compare as numbers: 10.9.5 gives 0x1095, 10.10.0 gives 0x10A0
// and 11.0.0 gives 0x1100. The major number is written as two decimal digits, the minor number is
// not, which puts 10.10 just above the limit 0x109F.
std::uint32_t ZEPFLPrinterList::osVersion() {
  const platform::OSVersion version = platform::osVersion();
  return static_cast<std::uint32_t>(version.major / 10 * 0x1000 + version.major % 10 * 0x100 +
                                    version.minor * 0x10 + version.patch);
}

// A printer without a description goes by its ID, and printerNameToPMPrinter matches against this
// same name.
std::string ZEPFLPrinterList::printerName(const Printer& printer) {
  return printer.info.empty() ? printer.id : printer.info;
}

// With several printers of one type the first in the list stands for all of them, so PPD values
// are those of that printer.
std::optional<ZEPFLPrinterList::Printer> ZEPFLPrinterList::printerTypeToPMPrinter(
    const std::string& printerType) {
  for (auto& printer : printerList()) {
    if (printer.makeAndModel == printerType) return printer;
  }
  return std::nullopt;
}

std::optional<ZEPFLPrinterList::Printer> ZEPFLPrinterList::printerNameToPMPrinter(
    const std::string& name) {
  for (auto& printer : printerList()) {
    if (printerName(printer) == name) return printer;
  }
  return std::nullopt;
}

// The model is written only when the printer is found; a null pointer is allowed for callers that
// need just the result.
std::optional<std::string> ZEPFLPrinterList::printerNameToModelName(const std::string& name,
                                                                    std::string* model) {
  const auto printer = printerNameToPMPrinter(name);
  if (!printer) return std::nullopt;
  if (model != nullptr) *model = printer->makeAndModel;
  return printer->makeAndModel;
}

// Null stands for every failure: no such printer, no path, a path of 1024 bytes or more, or a file
// that does not open. Callers must test it before use.
platform::ppd::File ZEPFLPrinterList::ppdOpenFileFromPrinterType(const std::string& printerType) {
  const auto printer = printerTypeToPMPrinter(printerType);
  if (!printer) return nullptr;
  const auto path = platform::copyPrinterPPDPath(printer->id);
  if (!path.ok() || path.value().native().size() >= 1024) return nullptr;
  return platform::ppd::open(path.value().c_str());
}

bool ZEPFLPrinterList::checkPrinterTypeFromPpd(const std::string& printerType) {
  const auto ppd = ppdOpenFileFromPrinterType(printerType);
  return ppd != nullptr && hasPrintPreview(ppd.get());
}

bool ZEPFLPrinterList::checkPrinterType(const std::string& printerType) {
  return tableRow(printerType) != nullptr || checkPrinterTypeFromPpd(printerType);
}

// The table is searched for all the types before any PPD is opened, so one known model spares the
// file access. An empty list gives false.
bool ZEPFLPrinterList::checkPrinterTypes(const std::vector<std::string>& printerTypes) {
  for (const auto& type : printerTypes) {
    if (tableRow(type) != nullptr) return true;
  }
  return std::any_of(printerTypes.begin(), printerTypes.end(), checkPrinterTypeFromPpd);
}

// The width is written on every path; false says that it is only the default.
bool ZEPFLPrinterList::widthMaxOnDevice(const std::string& printerType, double* width) {
  const bool later = isLaterSystem();
  if (const auto* row = tableRow(printerType)) {
    // A row without an older width gives 0 on older systems and still returns true.
    if (later) {
      *width = decimal(row->laterSystemWidth);
    } else {
      *width = row->olderSystemWidth != nullptr ? decimal(row->olderSystemWidth) : 0;
    }
    return true;
  }
  if (const auto ppd = ppdOpenFileFromPrinterType(printerType); ppd && hasPrintPreview(ppd.get())) {
    if (const auto* attr = platform::ppd::findAttr(ppd.get(), "MaxMediaWidth", nullptr);
        attr != nullptr && attr->value != nullptr) {
      const std::string value = attr->value;
      *width = decimal(value.c_str());
      // The text is compared before rounding can play a part; these two widths grow by 0.3 points
      // on later systems, and others are taken as the PPD has them.
      if (later && value == "1729.14") *width = 1729.44;
      if (later && value == "3169.14") *width = 3169.44;
      return true;
    }
  }
  *width = kDefaultMaximumWidth;
  return false;
}

// True even when the default was used, so the result does not tell where the value came from.
// Index 1 of the custom limits is the length, index 0 the width.
bool ZEPFLPrinterList::heightMinOnDevice(const std::string& printerType, double* heightMin) {
  if (const auto* row = tableRow(printerType)) {
    *heightMin = decimal(row->minimumHeight);
    return true;
  }
  const auto ppd = ppdOpenFileFromPrinterType(printerType);
  *heightMin = ppd && hasPrintPreview(ppd.get()) ? ppd->custom_min[1] : kDefaultMinimumHeight;
  return true;
}

// The table is not consulted here, so even a model it lists gets the default when its PPD is
// missing or lacks the keyword.
bool ZEPFLPrinterList::heightMaxOnDevice(const std::string& printerType, double* heightMax) {
  const auto ppd = ppdOpenFileFromPrinterType(printerType);
  *heightMax = ppd && hasPrintPreview(ppd.get()) ? ppd->custom_max[1] : kDefaultMaximumHeight;
  return true;
}

// On false the margin is left untouched, so callers set their own default first.
bool ZEPFLPrinterList::getHwBottomMarginFromPpd(const std::string& printerType, double* margin) {
  const auto ppd = ppdOpenFileFromPrinterType(printerType);
  if (!ppd) return false;
  // HWMargins: left, bottom, right, top.
  *margin = ppd->custom_margins[1];
  return true;
}

// The values keep the order of the PPD's choices, which getCutPaperMediaSupplyIDFromPpd depends
// on. A null file or an unknown keyword gives an empty list.
std::vector<long> ZEPFLPrinterList::ChoiceForKey(const char* keyword, ppd_file_t* ppd) {
  std::vector<long> values;
  ppd_option_t* option = ppd != nullptr ? platform::ppd::findOption(ppd, keyword) : nullptr;
  if (option == nullptr) return values;
  for (int i = 0; i < option->num_choices; ++i) {
    const char* name = option->choices[i].choice;
    // Names with other characters are left out, so there can be fewer values than choices; a plain
    // name without a leading number still adds a 0.
    if (isPlainAscii(name)) values.push_back(integerValue(name));
  }
  return values;
}

// Without a PPD the ID is not written. A roll as first choice, or no choices, gives the roll and
// false.
bool ZEPFLPrinterList::getCutPaperMediaSupplyIDFromPpd(const std::string& printerType,
                                                       unsigned* supplyID) {
  const auto ppd = ppdOpenFileFromPrinterType(printerType);
  if (!ppd) return false;
  const auto values = ChoiceForKey("KLVQMediaSupply", ppd.get());
  if (values.empty() || values.front() == kRollMediaSupply) {
    *supplyID = kRollMediaSupply;
    return false;
  }
  bool sawTray = false;
  bool sawCutSheet = false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const long value = values[i];
    // A roll further down the list ends the search with the roll, even if a tray and the cut sheet
    // supply were met before it.
    if (i > 0 && value == kRollMediaSupply) {
      *supplyID = kRollMediaSupply;
      return true;
    }
    // Both flags are needed for the cut sheet supply, in either order: 72 together with
    // kCutSheetMediaSupply gives it, while 72 alone falls back to the roll.
    if (value == 72 || value == 73 || value == 74) sawTray = true;
    if (value == kCutSheetMediaSupply) sawCutSheet = true;
  }
  *supplyID = sawTray && sawCutSheet ? kCutSheetMediaSupply : kRollMediaSupply;
  return true;
}

}  // namespace pagearranger
