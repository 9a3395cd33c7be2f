// The job ticket's print options and page-format choices.
#include "io_ticket.h"

#include "platform/printing/print_settings_values.h"
#include "printercore/paper.h"
#include "shared/decimal_text.h"
#include "shared/item_helpers.h"
#include "shared/option_keys.h"
#include "shared/paper_names.h"

using optionhub::StatusToken;
using printmodel::Number;

std::shared_ptr<OptionhubCupsIOTicket2> OptionhubCupsIOTicket2::initWithZEPPrintingObjects(
    const ZEPPrintingObjects* objects) {
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<OptionhubCupsIOTicket2> ticket(new OptionhubCupsIOTicket2());
  // The base class must be named here, because the static function of the same name hides its
  // initialiser.
  if (!ticket->CupsIOTicketCommon::initWithZEPPrintingObjects(objects)) return nullptr;
  return ticket;
}

void OptionhubCupsIOTicket2::writeVQPrintSettings(const Number& value, std::string_view key) {
  if (printSettings() == nullptr) return;
  // A missing number becomes 0, which the numeric keys store as "0". The True/False keys ignore 0,
  // so their earlier text stays in place.
  const Number number = value.isNull() ? Number(0) : value;
  std::string text;
  if (key == "KLVQMediaType") {
    // The unsigned cast keeps the high media IDs positive: -1 is stored as "4294967295", which the
    // reader parses back as an unsigned value.
    text = std::to_string(static_cast<std::uint32_t>(number.intValue()));
  } else if (optionhub::isSpotColourKey(key) || key == optionhub::kSpotColourSwitchKey) {
    // Boolean options: the PPD's choices are "True" and "False", so a job
    // carries nothing else.
    if (number.intValue() == 1) {
      text = "False";
    } else if (number.intValue() == 2) {
      text = "True";
    } else {
      return;
    }
  } else {
    // Only the low 16 bits survive, read as signed: 65541 is stored as "5" and 40000 as "-25536".
    text = std::to_string(static_cast<std::int16_t>(number.intValue()));
  }
  storeText(key, text);
}

// The key is tested in the same groups as in writeVQPrintSettings, since the text alone does not
// tell which number it stands for. A change to one method's text forms needs the matching change
// in the other.
Number OptionhubCupsIOTicket2::readVQPrintSettingsForKey(std::string_view key) const {
  const auto stored = storedText(key);
  if (!stored) return {};
  const std::string& text = *stored;
  if (key == "KLVQMediaType") {
    const auto id = optionhub::parseWhole<std::uint32_t>(text);
    return id ? Number(*id) : Number();
  }
  // Spot colours do not read back as the number written: 2 is stored as "True" and returns as 1,
  // while 1 is stored as "False" and returns as 0. Passing a read value straight back to the
  // writer would therefore turn a colour that is on off.
  if (optionhub::isSpotColourKey(key)) {
    if (text == "True") return Number(1);
    if (text == "False") return Number(0);
    return {};
  }
  if (key == optionhub::kSpotColourSwitchKey) {
    // Read back as the choice numbers the items compare (2 on, 1 off).
    if (text == "True") return Number(optionhub::kChoiceOn);
    if (text == "False") return Number(optionhub::kChoiceOff);
    return {};
  }
  const auto value = optionhub::parseWhole<std::int16_t>(text);
  return value ? Number(*value) : Number();
}

void OptionhubCupsIOTicket2::writeNonVQ_PMSetDuplex(const Number& mode) {
  if (printSettings() == nullptr) return;
  const auto value = static_cast<std::uint32_t>(mode.intValue());
  if (platform::PMSetDuplex(*printSettings(), value) != platform::kPMNoError) return;
  platform::Value duplex;
  // The old value is fetched only to learn whether the job has a "Duplex" entry. Without one the
  // method stops, so the entry is updated but never added.
  if (platform::PMPrintSettingsGetValue(*printSettings(), "Duplex", &duplex) !=
      platform::kPMNoError) {
    return;
  }
  // Every mode other than the two tumble settings ends as "None".
  const char* choice = value == platform::kPMDuplexNoTumble ? "DuplexNoTumble"
                       : value == platform::kPMDuplexTumble ? "DuplexTumble"
                                                            : "None";
  platform::PMPrintSettingsSetValue(*printSettings(), "Duplex", platform::Value(choice));
}

bool OptionhubCupsIOTicket2::pageFormatPaperSize(double* width, double* height) const {
  // Both outputs are left untouched when this fails, so the caller has to check the result before
  // using them.
  if (width == nullptr || height == nullptr || pageFormat() == nullptr || !pageFormat()->paper) {
    return false;
  }
  *width = pageFormat()->paper->width;
  *height = pageFormat()->paper->height;
  return true;
}

// A missing page format or paper gives false, so false does not prove that a PPD paper is
// selected.
bool OptionhubCupsIOTicket2::isCustomPaperSize() const {
  return pageFormat() != nullptr && pageFormat()->paper &&
         pageFormat()->paper->ppdPaperName.empty();
}

bool OptionhubCupsIOTicket2::isFullBleedPaperSize() const {
  const auto name = paperName();
  return name && optionhub::isBorderlessPaperName(*name);
}

bool OptionhubCupsIOTicket2::selectJobPaper(const platform::PMPaper& paper) {
  // The new page format is copied into the job's first, and the job's is
  // then validated with the session.
  if (session() == nullptr || pageFormat() == nullptr) return false;
  // Building the format separately leaves the job's own page format unchanged until the copy
  // below.
  auto made = platform::PMCreatePageFormatWithPMPaper(paper);
  if (platform::PMCopyPageFormat(*made, *pageFormat()) != platform::kPMNoError) return false;
  bool changed = false;
  // Validation may adjust the page format, and the flag reporting that is ignored: only the status
  // decides success.
  return platform::PMSessionValidatePageFormat(*session(), *pageFormat(), &changed) ==
         platform::kPMNoError;
}

void OptionhubCupsIOTicket2::updatePageFormat(const Number& paperSize, bool isBorderless,
                                              StatusToken* error) {
  std::vector<platform::PMPaper> papers;
  if (session() == nullptr || session()->createPaperList(&papers) != platform::kPMNoError) {
    if (error != nullptr) *error = optionhub::token(optionhub::kRetBadParameter);
    return;
  }
  // Paper IDs are compared as signed 16-bit numbers, so 65547 would look for paper 11.
  const auto wanted = static_cast<std::int16_t>(paperSize.intValue());
  for (const auto& paper : papers) {
    const auto id = paperIDOfName(paper.ppdPaperName, isBorderless);
    // A name without an ID in the requested bordered or borderless set is skipped, so the same
    // size can match different papers depending on isBorderless.
    if (!id || *id != wanted) continue;
    if (!selectJobPaper(paper) && error != nullptr) {
      *error = optionhub::token(optionhub::kRetBadParameter);
    }
    // The first match ends the search even when selecting it failed; later papers with the same ID
    // are not tried. On success the caller's error is left as it was.
    return;
  }
  if (error != nullptr) *error = optionhub::token(optionhub::kRetBadParameter);
}

void OptionhubCupsIOTicket2::updatePageFormatWithOutputType(const Number& paperSize,
                                                            const Number& outputType,
                                                            const Number& modelID,
                                                            StatusToken* error) {
  const auto fail = [&] {
    if (error != nullptr) *error = optionhub::token(optionhub::kRetBadParameter);
  };
  const auto wanted = static_cast<std::int16_t>(paperSize.intValue());
  QKPaper record{};
  const std::int16_t marginKind =
      outputType.intValue() == 1 ? kQKMarginCutSheet : kQKMarginStandard;
  // The model's table turns size, margin kind and model into one paper name; a nonzero result
  // means no record. The null check has to come before the loop, which compares that name with
  // each PPD name.
  if (QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelIDAndMargin(
          wanted, &record, marginKind, kQKPaperNameSecond,
          static_cast<std::int16_t>(modelID.intValue())) != 0 ||
      record.name == nullptr) {
    return fail();
  }
  std::vector<platform::PMPaper> papers;
  if (session() == nullptr || session()->createPaperList(&papers) != platform::kPMNoError) {
    return fail();
  }
  for (const auto& paper : papers) {
    // The record's ID does not change during the loop, so if it differs from the wanted size every
    // paper is skipped and the call ends in the failure below.
    if (paper.ppdPaperName != record.name || static_cast<std::int16_t>(record.ID) != wanted) {
      continue;
    }
    if (!selectJobPaper(paper)) fail();
    return;
  }
  fail();
}
