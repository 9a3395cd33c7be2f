// The roll job's routing and settings at print time. Nothing here stops a
// print or shows a message: a failing query counts as another destination,
// a failing paper query as zeros.
#include "roll_job_writer.h"

#include <cmath>
#include <optional>
#include <span>

#include "dialogshell/shell_helpers.h"
#include "platform/core/plist.h"
#include "platform/printing/dialog_host.h"
#include "platform/printing/print_session.h"
#include "printmodel/number.h"

namespace dialogpane {

using platform::Value;

namespace {

// A setting's number as the panels store it (signed 16-bit).
Value rollJobNumber(std::int64_t value) { return Value(static_cast<std::int16_t>(value)); }

}  // namespace

std::string decimalText(double value) { return Value(value).stringValue(); }

// Reads the panel's current settings, not the ticket, and narrows the value to 16 bits for
// comparison with the small codes used below.
std::int16_t RollJobWriter::stored(const char* key) const {
  return printmodel::shortValue(settings_.valueForKey(key));
}

// The order of the tests decides: a borderless paper yields 2 even if it is also oversize, and cut
// sheet is asked only when both earlier tests fail.
std::int32_t RollJobWriter::destinationSheetMarginType(ZEPTicket2& ticket) {
  if (ticket.isBorderlessPaperSize()) return 2;
  if (ticket.isOverSizePaperSize()) {
    PMRect hw{};
    ticket.hwMargins(&hw);
    // The margins are doubles, so they are compared within 0.00001: 8.500001 still gives 3, while
    // 8.51 ends at -1.
    if (std::abs(hw.bottom - 8.5) <= 1e-5) return 3;
    if (std::abs(hw.bottom - 14.17) <= 1e-5) return 4;
    return -1;
  }
  return ticket.isCutSheetPaperSize() ? 1 : 0;
}

// Sorts the job by the print session's destination. The result feeds writeJobTail, so a roll fit,
// when due, is done before that method reads the paper rectangle and margins. A job redirected to
// the preview skips the fit.
bool RollJobWriter::routeJob() {
  auto session = host_ != nullptr ? host_->printSession() : nullptr;
  auto settings = host_ != nullptr ? host_->printSettings() : nullptr;
  int destination = platform::kPMDestinationPrinter;
  // Session and settings are dereferenced only after both are found non-null. The destination
  // variable starts as the printer, so known must be tested with it; otherwise a failed query
  // would pass for a printer job.
  const bool known = session != nullptr && settings != nullptr &&
                     platform::PMSessionGetDestinationType(*session, settings.get(),
                                                           &destination) == platform::kPMNoError;
  if (known && destination == platform::kPMDestinationPrinter) {
    // The session itself is redirected here, so a job aimed at the printer leaves as PDF. Where
    // KLVQStartupPV is written, 2 goes with a result of true and 1 with false.
    if (stored("KLVQPrintPreviewChkBox") == 1) {
      ticket_.setVQSetting(rollJobNumber(2), "KLVQStartupPV");
      platform::PMSessionSetDestination(*session, settings.get(),
                                        platform::kPMDestinationProcessPDF, "application/pdf",
                                        platform::fileURLWithPath(kPreviewItemPath));
      return true;
    }
    ticket_.setVQSetting(rollJobNumber(1), "KLVQStartupPV");
    // Mapping type 2 on a paper that is not just suggested skips the roll fit; type 2 with a
    // suggested paper still gets it.
    const bool scaleToFit = ticket_.pageToPaperMappingType().intValue() == 2 &&
                            !ticket_.paperInfoIsSuggested().boolValue();
    if (!scaleToFit) prepareRollFit();
    return false;
  }
  if (known && destination == platform::kPMDestinationProcessPDF) {
    // A PDF-workflow item the user chose: only the preview's item counts.
    std::optional<std::string> location;
    // The location can be absent even when the call succeeds, so it is tested before use. The
    // match is on the last path component, so the item's folder does not matter.
    if (platform::PMSessionCopyDestinationLocation(*session, settings.get(), &location) ==
            platform::kPMNoError &&
        location && platform::lastPathComponentOfURL(*location) == kPreviewItemName) {
      ticket_.setVQCustomPMPrintSetting(rollJobNumber(2), "KLVQStartupPV");
      return true;
    }
    return false;
  }
  // A file, fax, the system preview, or a failed query.
  ticket_.setVQCustomPMPrintSetting(rollJobNumber(1), "KLVQStartupPV");
  return false;
}

// KLVQFitRollPaperWidth is handled first and can rule out the custom paper; after that, only
// expansion types 2 and 3 ask for one. KLVQStartupFL is written in every case.
void RollJobWriter::prepareRollFit() {
  auto setting = [this](const char* key) { return settings_.valueForKey(key); };
  const std::int16_t expansion = stored("KLVQExpansionType");
  const std::int16_t fit = stored("KLVQFitRollPaperWidth");
  bool makeCustomPaper = true;
  if (fit == 2 &&
      ticket_.paperWidthEqualToRollWidth(ticket_.paperID(), setting("KLVQRollPaperWidth"),
                                         setting("KLVQRotatePage90DegExecution"))) {
    // The page already is as wide as the roll.
    ticket_.setVQSetting(rollJobNumber(0), "KLVQCorrectOutputWidthSize");
    ticket_.setVQSetting(rollJobNumber(0), "KLVQCorrectOutputHeightSize");
    makeCustomPaper = false;
  } else if (fit == 3 && RunningOn109()) {
    ticket_.setVQCustomStringPMPrintSetting("False", "fit-to-page");
  }
  // The size comes from the ticket, the margins from the panel's settings. When the widths are
  // equal, both sizes were just set to 0, so no paper may be built from them.
  if (makeCustomPaper && (expansion == 2 || expansion == 3)) {
    PMRect margins{};
    margins.top = setting("KLVQDstSheetMgnTopPoint").doubleValue();
    margins.left = setting("KLVQDstSheetMgnLeftPoint").doubleValue();
    margins.bottom = setting("KLVQDstSheetMgnBtmPoint").doubleValue();
    margins.right = setting("KLVQDstSheetMgnRightPoint").doubleValue();
    ticket_.createRollFitcustomPaper(
        ticket_.vqSettingForKey("KLVQCorrectOutputWidthSize").doubleValue(),
        ticket_.vqSettingForKey("KLVQCorrectOutputHeightSize").doubleValue(), margins);
  }
  ticket_.setVQCustomPMPrintSetting(
      rollJobNumber(ticket_.vqSettingForKey("KLVQOpenDialogFromFL").boolValue() ? 2 : 1),
      "KLVQStartupFL");
}

// For expansion 1 the ticket sets up the scaling factor itself. Otherwise it is calculated from
// the paper rectangle and margins and written as text: with ticket type 1 for a job not handed to
// the preview, and with type 2 for one that is, except that expansion 4 keeps type 1.
void RollJobWriter::writeJobTail(bool handedToPreview) {
  PMRect rect{}, margins{};
  ticket_.paperRect(&rect);
  ticket_.destinationPaperMargins(&margins);
  const std::int16_t expansion = stored("KLVQExpansionType");
  auto writeFactor = [&](std::int16_t ticketType) {
    const double factor =
        ticket_.calculateBorderlessScalingFactor(rect, margins, ticketType, false);
    ticket_.setVQCustomStringPMPrintSetting(decimalText(factor), "cupsBorderlessScalingFactor");
  };
  if (expansion == 1) {
    ticket_.setUpCupsBorderlessScalingFactor();
    ticket_.setVQCustomPMPrintSetting(Value(1.0), "KLVQExpandRatio");
  }
  if (!handedToPreview && expansion != 1) writeFactor(1);
  if (handedToPreview) {
    // The preview application extends a borderless page itself.
    const PMRect extension = model_.overMarginRollExtension(stored("KLVQAmountOfExtension"));
    ticket_.setVQCustomPMPrintSetting(Value(extension.top), "KLVQAmountOfExtensionTop");
    ticket_.setVQCustomPMPrintSetting(Value(extension.bottom), "KLVQAmountOfExtensionBtm");
    ticket_.setVQCustomPMPrintSetting(Value(extension.left), "KLVQAmountOfExtensionLeft");
    ticket_.setVQCustomPMPrintSetting(Value(extension.right), "KLVQAmountOfExtensionRight");
    if (expansion == 1) {
      ticket_.setUpCupsBorderlessScalingFactor();
    } else if (expansion == 4) {
      writeFactor(1);
    } else {
      // Expansion 2 and 3 both get a type 2 factor here, but only 2 also gets an expand ratio of
      // 1.0.
      const double factor = ticket_.calculateBorderlessScalingFactor(rect, margins, 2, false);
      if (expansion == 2) ticket_.setVQCustomPMPrintSetting(Value(1.0), "KLVQExpandRatio");
      ticket_.setVQCustomStringPMPrintSetting(decimalText(factor), "cupsBorderlessScalingFactor");
    }
  }
  ticket_.setVQCustomPMPrintSetting(ticket_.paperID(), "KLVQDstSheetOriginalPaperID");
  ticket_.setVQCustomPMPrintSetting(Value(destinationSheetMarginType(ticket_)),
                                    "KLVQDstSheetMarginType");
  writeProfilePath();
  ticket_.setVQCustomPMPrintSetting(rollJobNumber(1), "KLVQNotPrintBtmMgnForFL");
  ticket_.setVQCustomPMPrintSetting(Value(true), "KLVQPrintFromPrintDialog");
}

void RollJobWriter::writeProfilePath() {
  // Without a profile dictionary nothing is written; with one, this
  // printer's entry or the empty string.
  const auto dictionaryText = ticket_.profileDictionaryStr();
  if (!dictionaryText) return;
  std::string path;
  auto printer = host_ != nullptr ? host_->PMPrinter() : nullptr;
  const auto printerID = printer != nullptr ? printer->printerID() : std::nullopt;
  // A view of the text, not a copy, so dictionaryText must stay alive until parsing is done.
  const std::span<const std::uint8_t> bytes(
      reinterpret_cast<const std::uint8_t*>(dictionaryText->data()), dictionaryText->size());
  if (auto parsed = platform::parsePropertyList(bytes, "profile dictionary");
      parsed.ok() && printerID)
    if (const auto* entry = (*parsed)[*printerID].asString()) path = *entry;
  ticket_.setVQCustomStringPMPrintSetting(path, "KLVQProfilePath");
}

}  // namespace dialogpane
