// The rules of the printer list: which queues it lists, which debug mode a
// click on its maintenance button chooses, and the two checks a choice must
// pass before the list closes with OK.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "caretaker/VQUtilityPrinterModel.h"
#include "platform/printing/printers.h"

namespace caretaker {

// Debug modes of a main window.
inline constexpr int kDebugModeSimulation = 1;
inline constexpr int kDebugModeUserInterfaceCheck = 2;

// The debug mode of a maintenance click: Option+Shift gives simulation,
// Option+Command the user-interface check (Alt+Shift and Alt+Ctrl on a PC
// keyboard), each only with the developer folder; anything else 0.
int printerSelectDebugMode(std::uint32_t modifierFlags, bool hasDeveloperFolder);

// The answers of the queue and function checks.
inline constexpr std::string_view kQueueNoErr = "ZEPQueueNoErr";
inline constexpr std::string_view kRemoveQueue = "ZEPRemoveQueue";
inline constexpr std::string_view kQueueNone = "ZEPQueueNone";
inline constexpr std::string_view kSupportFunctionNone = "ZEPSupportFunctionNone";

// Makes the record of one scheduler printer (printerModelWithSelectedPrinter
// in the program).
using PrinterModelBuilder =
    std::function<std::optional<VQUtilityPrinterModel>(const platform::PrinterDescription&)>;

// The records of the printers whose make-and-model contains "Kelvo" (case
// matters), in the scheduler's order.
std::vector<VQUtilityPrinterModel> kelvoPrinterListArray(
    const std::vector<platform::PrinterDescription>& printers, const PrinterModelBuilder& build);
// The master-setup list: only the models named modelName, ignoring case.
void keepModelsNamed(std::vector<VQUtilityPrinterModel>& models, std::string_view modelName);
// Sorted by printer name, ascending or descending (byte order, as compare:).
void sortByPrinterName(std::vector<VQUtilityPrinterModel>& models, bool ascending);

// The queue still exists and still points at the device the record holds.
bool checkPrinterQueWithPrinterModel(const VQUtilityPrinterModel& model,
                                     const std::vector<platform::PrinterDescription>& printers);

// The utility has a function to offer for the printer: a model list exists
// and its panels are not just "MediaSetting" on a local queue.
bool checkExistPopupFunctionWithPrinterModel(const VQUtilityPrinterModel& model);
// The same, or media updates are available for it.
bool checkSupportFunctionWithPrinterModel(const VQUtilityPrinterModel& model);

}  // namespace caretaker
