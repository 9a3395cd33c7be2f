// PageProcessingPDE at print time. shouldPrint settles the job when the
// panel was never shown; on roll printers without a hard disk it decides
// whether the job goes to the printer or, as PDF, to the preview
// application's PDF-workflow item, and writes the settings the print path
// and the preview read. It never stops a print.
#include "dialogpane/page_processing_pde.h"
#include "dialogshell/shell_helpers.h"
#include "page_processing_values.h"
#include "platform/core/plist.h"
#include "platform/printing/print_session.h"
#include "printmodel/number.h"

using platform::Value;
using printmodel::shortValue;
using namespace page_processing;

namespace page_processing {

std::string decimalText(double value) { return Value(value).stringValue(); }

}  // namespace page_processing

void PageProcessingPDE::settleBeforePrint() {
  ZEPPrintCapabilities2& model = *printCapabilities_;
  dialogpane::synchronizeMarginType(*ticket_, *currentSettings_, model);
  if (model.isOutputTypeRollSupported()) {
    if (ticket_->paperID().intValue() != kCustomID) {
      dialogpane::reconcileMediaSupply(*ticket_, *currentSettings_, model);
    } else {
      // A custom size takes the default supply when it is borderless, and
      // when free layout leaves out the bottom margin on a cut-sheet supply.
      const Value defaultSupply = model.defValueForKey("KLVQMediaSupply");
      if (!isPageToPaperScaleToFit() && stored("KLVQMarginType") == 1)
        currentSettings_->setValue(defaultSupply, "KLVQMediaSupply");
      if (ticket_->vqSettingForKey("KLVQNotPrintBtmMgnForFL").intValue() == 2 &&
          model.isCurrentMediaSupplyCutPaperSupported())
        currentSettings_->setValue(defaultSupply, "KLVQMediaSupply");
    }
  }
  currentSettings_->validateSettingsWithUpdatedID(0);
  ticket_->updateFromCurrentSettings();
}

bool PageProcessingPDE::routeJob() {
  const auto& host = pdePluginCallbackObject_;
  auto session = host != nullptr ? host->printSession() : nullptr;
  auto settings = host != nullptr ? host->printSettings() : nullptr;
  int destination = platform::kPMDestinationPrinter;
  const bool known = session != nullptr && settings != nullptr &&
                     platform::PMSessionGetDestinationType(*session, settings.get(),
                                                           &destination) == platform::kPMNoError;
  if (known && destination == platform::kPMDestinationPrinter) {
    if (stored("KLVQPrintPreviewChkBox") == 1) {
      ticket_->setVQSetting(storedNumber(2), "KLVQStartupPV");
      platform::PMSessionSetDestination(*session, settings.get(),
                                        platform::kPMDestinationProcessPDF, "application/pdf",
                                        platform::fileURLWithPath(kPreviewItemPath));
      return true;
    }
    ticket_->setVQSetting(storedNumber(1), "KLVQStartupPV");
    if (!isPageToPaperScaleToFit()) prepareRollFit();
    return false;
  }
  if (known && destination == platform::kPMDestinationProcessPDF) {
    // A PDF-workflow item the user chose: only the preview's item counts.
    std::optional<std::string> location;
    if (platform::PMSessionCopyDestinationLocation(*session, settings.get(), &location) ==
            platform::kPMNoError &&
        location && platform::lastPathComponentOfURL(*location) == kPreviewItemName) {
      ticket_->setVQCustomPMPrintSetting(storedNumber(2), "KLVQStartupPV");
      return true;
    }
    return false;
  }
  // A file, fax, the system preview, or a failed query.
  ticket_->setVQCustomPMPrintSetting(storedNumber(1), "KLVQStartupPV");
  return false;
}

void PageProcessingPDE::prepareRollFit() {
  auto setting = [this](const char* key) { return currentSettings_->valueForKey(key); };
  const std::int16_t expansion = stored("KLVQExpansionType");
  const std::int16_t fit = stored("KLVQFitRollPaperWidth");
  bool makeCustomPaper = true;
  if (fit == 2 &&
      ticket_->paperWidthEqualToRollWidth(ticket_->paperID(), setting("KLVQRollPaperWidth"),
                                          setting("KLVQRotatePage90DegExecution"))) {
    ticket_->setVQSetting(storedNumber(0), "KLVQCorrectOutputWidthSize");
    ticket_->setVQSetting(storedNumber(0), "KLVQCorrectOutputHeightSize");
    makeCustomPaper = false;
  } else if (fit == 3 && RunningOn109()) {
    ticket_->setVQCustomStringPMPrintSetting("False", "fit-to-page");
  }
  if (makeCustomPaper && (expansion == 2 || expansion == 3)) {
    PMRect margins{};
    margins.top = setting("KLVQDstSheetMgnTopPoint").doubleValue();
    margins.left = setting("KLVQDstSheetMgnLeftPoint").doubleValue();
    margins.bottom = setting("KLVQDstSheetMgnBtmPoint").doubleValue();
    margins.right = setting("KLVQDstSheetMgnRightPoint").doubleValue();
    ticket_->createRollFitcustomPaper(
        ticket_->vqSettingForKey("KLVQCorrectOutputWidthSize").doubleValue(),
        ticket_->vqSettingForKey("KLVQCorrectOutputHeightSize").doubleValue(), margins);
  }
  ticket_->setVQCustomPMPrintSetting(
      storedNumber(ticket_->vqSettingForKey("KLVQOpenDialogFromFL").boolValue() ? 2 : 1),
      "KLVQStartupFL");
}

void PageProcessingPDE::writeJobTail(bool handedToPreview) {
  PMRect rect{}, margins{};
  ticket_->paperRect(&rect);
  ticket_->destinationPaperMargins(&margins);
  const std::int16_t expansion = stored("KLVQExpansionType");
  auto writeFactor = [&](std::int16_t ticketType) {
    const double factor =
        ticket_->calculateBorderlessScalingFactor(rect, margins, ticketType, false);
    ticket_->setVQCustomStringPMPrintSetting(decimalText(factor), "cupsBorderlessScalingFactor");
  };
  if (expansion == 1) {
    ticket_->setUpCupsBorderlessScalingFactor();
    ticket_->setVQCustomPMPrintSetting(Value(1.0), "KLVQExpandRatio");
  }
  if (!handedToPreview && expansion != 1) writeFactor(1);
  if (handedToPreview) {
    const PMRect extension =
        printCapabilities_->overMarginRollExtension(stored("KLVQAmountOfExtension"));
    ticket_->setVQCustomPMPrintSetting(Value(extension.top), "KLVQAmountOfExtensionTop");
    ticket_->setVQCustomPMPrintSetting(Value(extension.bottom), "KLVQAmountOfExtensionBtm");
    ticket_->setVQCustomPMPrintSetting(Value(extension.left), "KLVQAmountOfExtensionLeft");
    ticket_->setVQCustomPMPrintSetting(Value(extension.right), "KLVQAmountOfExtensionRight");
    if (expansion == 1) {
      ticket_->setUpCupsBorderlessScalingFactor();
    } else if (expansion == 4) {
      writeFactor(1);
    } else {
      const double factor = ticket_->calculateBorderlessScalingFactor(rect, margins, 2, false);
      if (expansion == 2) ticket_->setVQCustomPMPrintSetting(Value(1.0), "KLVQExpandRatio");
      ticket_->setVQCustomStringPMPrintSetting(decimalText(factor), "cupsBorderlessScalingFactor");
    }
  }
  ticket_->setVQCustomPMPrintSetting(ticket_->paperID(), "KLVQDstSheetOriginalPaperID");
  ticket_->setVQCustomPMPrintSetting(Value(static_cast<std::int32_t>(marginKindOfPaper(false))),
                                     "KLVQDstSheetMarginType");
  if (const auto dictionaryText = ticket_->profileDictionaryStr()) {
    std::string path;
    auto printer =
        pdePluginCallbackObject_ != nullptr ? pdePluginCallbackObject_->PMPrinter() : nullptr;
    const auto printerID = printer != nullptr ? printer->printerID() : std::nullopt;
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(dictionaryText->data()), dictionaryText->size());
    if (auto parsed = platform::parsePropertyList(bytes, "profile dictionary");
        parsed.ok() && printerID)
      if (const auto* entry = (*parsed)[*printerID].asString()) path = *entry;
    ticket_->setVQCustomStringPMPrintSetting(path, "KLVQProfilePath");
  }
  ticket_->setVQCustomPMPrintSetting(storedNumber(1), "KLVQNotPrintBtmMgnForFL");
  ticket_->setVQCustomPMPrintSetting(Value(true), "KLVQPrintFromPrintDialog");
}

bool PageProcessingPDE::shouldPrint() {
  if (!controlsIsInited_) settleBeforePrint();
  ticket_->updateFromCurrentSettings();
  const ZEPPrintCapabilities2& model = *printCapabilities_;
  if (!model.isHDDSupported() && model.isOutputTypeRollSupported()) writeJobTail(routeJob());
  shouldPrintFinished_ = true;
  return true;
}
