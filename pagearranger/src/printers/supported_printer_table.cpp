// The supported-model table, compiled from data/supported-printers.txt.
#include "pagearranger/ZEPFLPrinterList.h"

namespace pagearranger {

namespace {

constexpr SupportedPrinter kSupportedPrinters[] = {
#include "supported_printer_rows.inc"
};

}  // namespace

std::span<const SupportedPrinter> supportedPrinterTable() { return kSupportedPrinters; }

}  // namespace pagearranger
