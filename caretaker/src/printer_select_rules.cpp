/*
 * Decides which queues a printer selection offers, in what order, and whether a chosen one can
 * still be used. Queue descriptions become model records through a builder the caller supplies,
 * and those records can then be narrowed by name and sorted in place. The remaining checks compare
 * a record with the current queues, or consult its model list to see if it has functions to show.
 * Nothing is kept between calls.
 */
#include "caretaker/windows/printer_select_rules.h"

#include <algorithm>

#include "caretaker/VQPrinterInformation.h"
#include "platform/ui/application.h"
#include "text_compare.h"

namespace caretaker {
namespace {

namespace Modifier = platform::ui::ModifierFlag;
constexpr std::uint32_t kModifierKeys =
    Modifier::Shift | Modifier::Control | Modifier::Option | Modifier::Command;

}  // namespace

// Other flags are masked off first, but the combination must match exactly: Option, Shift and
// Command together give 0.
int printerSelectDebugMode(std::uint32_t modifierFlags, bool hasDeveloperFolder) {
  if (!hasDeveloperFolder) return 0;
  switch (modifierFlags & kModifierKeys) {
    case Modifier::Option | Modifier::Shift: return kDebugModeSimulation;
    case Modifier::Option | Modifier::Command: return kDebugModeUserInterfaceCheck;
    default: return 0;  // normal
  }
}

std::vector<VQUtilityPrinterModel> kelvoPrinterListArray(
    const std::vector<platform::PrinterDescription>& printers, const PrinterModelBuilder& build) {
  std::vector<VQUtilityPrinterModel> models;
  for (const platform::PrinterDescription& printer : printers) {
    // The match is case-sensitive and may lie anywhere in the text. Other makers are skipped
    // before build runs, so it does no work for them.
    if (printer.makeAndModel.find("Kelvo") == std::string::npos) continue;
    if (auto model = build(printer)) models.push_back(std::move(*model));
  }
  return models;
}

void keepModelsNamed(std::vector<VQUtilityPrinterModel>& models, std::string_view modelName) {
  // A record without a model name is compared as an empty name.
  std::erase_if(models, [modelName](const VQUtilityPrinterModel& model) {
    return !equalIgnoringCase(model.zep_modelName.value_or(""), modelName);
  });
}

void sortByPrinterName(std::vector<VQUtilityPrinterModel>& models, bool ascending) {
  // A stable sort keeps queues with equal names in their earlier order, in both directions.
  std::stable_sort(models.begin(), models.end(),
                   [ascending](const VQUtilityPrinterModel& a, const VQUtilityPrinterModel& b) {
                     const std::string& left = a.zep_printerName ? *a.zep_printerName : std::string();
                     const std::string& right = b.zep_printerName ? *b.zep_printerName : std::string();
                     return ascending ? left < right : right < left;
                   });
}

bool checkPrinterQueWithPrinterModel(const VQUtilityPrinterModel& model,
                                     const std::vector<platform::PrinterDescription>& printers) {
  // Without a queue name or URI there is nothing to compare, so the record counts as not matching.
  if (!model.zep_queName || !model.zep_printerURI) return false;
  const auto printer = std::find_if(printers.begin(), printers.end(), [&](const auto& printer) {
    return printer.id == *model.zep_queName;
  });
  if (printer == printers.end() || !model.zep_ppdFilePath) return false;
  // The URI is found as the record found it (the PPD's, else the
  // scheduler's), so that the two compare like with like.
  const auto uri = queueDeviceURI(*model.zep_ppdFilePath, *printer);
  return uri && *uri == *model.zep_printerURI;
}

bool checkExistPopupFunctionWithPrinterModel(const VQUtilityPrinterModel& model) {
  // A model without a list has no popup functions, so the panels are not consulted.
  if (!printerInfoFileWithModelNumber(model.zep_modelNumber)) return false;
  const VQPrinterInformation information(model);
  const platform::Array* panels = information.supportPanels();
  const bool onlyMediaSetting = panels != nullptr && panels->size() == 1 &&
                                (*panels)[0].asString() != nullptr &&
                                *(*panels)[0].asString() == "MediaSetting";
  // Only a local queue whose sole panel is "MediaSetting" is turned down; a missing panel list
  // still gives true.
  return !(onlyMediaSetting && !information.isRemote());
}

bool checkSupportFunctionWithPrinterModel(const VQUtilityPrinterModel& model) {
  return model.zep_isMediaUpdateAvailable || checkExistPopupFunctionWithPrinterModel(model);
}

}  // namespace caretaker
