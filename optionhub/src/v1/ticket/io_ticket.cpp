// The older interface's job ticket: print options in 16-bit text and the
// page format's paper.
#include "io_ticket.h"

#include "platform/printing/print_settings_values.h"
#include "printercore/ppd.h"
#include "v1/ticket/conversion_table.h"

using optionhub::StatusToken;
using printmodel::Number;

namespace {

// The printing manager's status for a paper that cannot be used; copying
// or validating a page format that reports it means the paper is missing.
constexpr platform::PMStatus kPMPaperNotUsable = -29001;

// The text conversions take a PPD that they do not read; the ticket has no
// PPD of its own, so this empty one stands in.
ppd_file_t* unreadPPD() {
  static ppd_file_t placeholder{};
  return &placeholder;
}

}  // namespace

OptionhubCupsIOTicket::OptionhubCupsIOTicket() : TicketConversions(optionhub1::conversionTable()) {}

std::shared_ptr<OptionhubCupsIOTicket> OptionhubCupsIOTicket::initWithZEPPrintingObjects(
    const ZEPPrintingObjects* objects) {
  std::shared_ptr<OptionhubCupsIOTicket> ticket(new OptionhubCupsIOTicket());
  if (!ticket->CupsIOTicketCommon::initWithZEPPrintingObjects(objects)) return nullptr;
  return ticket;
}

void OptionhubCupsIOTicket::writeVQPrintSettings(const Number& value, std::string_view key) {
  if (printSettings() == nullptr) return;
  std::string text;
  const auto number = static_cast<std::int16_t>(value.isNull() ? 0 : value.intValue());
  if (!VQUtilsCreatePPDCFValueFromVQShortValue(unreadPPD(), number, &text)) return;
  storeText(key, text);
}

Number OptionhubCupsIOTicket::readVQPrintSettingsForKey(std::string_view key) const {
  const auto stored = storedText(key);
  if (!stored) return {};
  const std::string& text = *stored;
  std::int16_t number = 0;
  if (!VQUtilsGetVQShortValueWithPPDCFValue(unreadPPD(), text, &number)) return {};
  return Number(number);
}

void OptionhubCupsIOTicket::writeNonVQ_PMSetDuplex(const Number& mode) {
  if (printSettings() == nullptr || mode.isNull()) return;
  const auto value = static_cast<std::uint32_t>(mode.intValue());
  if (platform::PMSetDuplex(*printSettings(), value) != platform::kPMNoError) return;
  platform::Value duplex;
  if (platform::PMPrintSettingsGetValue(*printSettings(), "Duplex", &duplex) !=
      platform::kPMNoError) {
    return;
  }
  const char* choice = value == platform::kPMDuplexNone       ? "None"
                       : value == platform::kPMDuplexNoTumble ? "DuplexNoTumble"
                       : value == platform::kPMDuplexTumble   ? "DuplexTumble"
                                                              : nullptr;
  if (choice == nullptr) return;
  platform::PMPrintSettingsSetValue(*printSettings(), "Duplex", platform::Value(choice));
}

void OptionhubCupsIOTicket::updatePageFormat(const Number& paperID, bool isBorderless,
                                             StatusToken* error) {
  const auto report = [error](std::string_view status) {
    if (error != nullptr) *error = optionhub::token(status);
  };
  std::vector<platform::PMPaper> papers;
  if (session() == nullptr || session()->currentPrinter() == nullptr ||
      session()->createPaperList(&papers) != platform::kPMNoError || papers.empty()) {
    return report(optionhub::kRetNotAvailable);
  }
  const auto wanted = static_cast<std::int16_t>(paperID.intValue());
  for (const auto& paper : papers) {
    const auto id = paperIDOfName(paper.ppdPaperName, isBorderless);
    if (!id || *id != wanted) continue;
    auto made = platform::PMCreatePageFormatWithPMPaper(paper);
    if (made == nullptr) continue;  // no page format of this paper: try the next
    if (pageFormat() == nullptr) return report(optionhub::kRetBadParameter);
    platform::PMStatus status = platform::PMCopyPageFormat(*made, *pageFormat());
    if (status == platform::kPMNoError) {
      bool changed = false;
      status = platform::PMSessionValidatePageFormat(*session(), *pageFormat(), &changed);
    }
    if (status == platform::kPMNoError) return;
    return report(status == kPMPaperNotUsable ? optionhub::kRetNotAvailable
                                              : optionhub::kRetBadParameter);
  }
  report(optionhub::kRetNotAvailable);
}
