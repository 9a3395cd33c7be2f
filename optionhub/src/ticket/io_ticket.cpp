// The job ticket's print options, page-format choices and conversions.
#include "io_ticket.h"

#include "conversion_table.h"
#include "platform/printing/print_settings_values.h"
#include "printercore/paper.h"
#include "shared/decimal_text.h"
#include "shared/option_keys.h"
#include "shared/paper_names.h"

using optionhub::StatusToken;
using printmodel::Number;

namespace optionhub2 {

namespace {

// Which column of a conversion row a value is compared in or taken from.
enum class Column { Ticket, DDI, Com };

bool matches(const QDMConvValue& entry, Column column, const Number& value) {
  switch (column) {
    case Column::Ticket:
      return entry.ticketValue == static_cast<std::int32_t>(value.intValue());
    case Column::DDI:
      return entry.ddiValue == static_cast<std::uint32_t>(value.intValue());
    case Column::Com:
      return entry.comValue == static_cast<std::int16_t>(value.intValue());
  }
  return false;
}

Number valueOf(const QDMConvValue& entry, Column column) {
  switch (column) {
    case Column::Ticket:
      return Number(entry.ticketValue);
    case Column::DDI:
      return Number(entry.ddiValue);
    case Column::Com:
      return Number(entry.comValue);
  }
  return {};
}

// The conversion: no row or a row without values passes the input; the
// first entry whose source column holds the input gives its target column;
// none found gives 0.
Number convert(const QDMConvTbl* row, Column from, Column to, const Number& value) {
  if (row == nullptr || row->values.empty()) return value;
  for (const auto& entry : row->values) {
    if (matches(entry, from, value)) return valueOf(entry, to);
  }
  return Number(0);
}

}  // namespace

}  // namespace optionhub2

using optionhub2::Column;

std::shared_ptr<OptionhubCupsIOTicket2> OptionhubCupsIOTicket2::initWithZEPPrintingObjects(
    const ZEPPrintingObjects* objects) {
  std::shared_ptr<OptionhubCupsIOTicket2> ticket(new OptionhubCupsIOTicket2());
  if (!ticket->CupsIOTicketCommon::initWithZEPPrintingObjects(objects)) return nullptr;
  return ticket;
}

void OptionhubCupsIOTicket2::writeVQPrintSettings(const Number& value, std::string_view key) {
  if (printSettings() == nullptr) return;
  const Number number = value.isNull() ? Number(0) : value;
  std::string text;
  if (key == "KLVQMediaType") {
    text = std::to_string(static_cast<std::uint32_t>(number.intValue()));
  } else if (optionhub::isSpotColourKey(key)) {
    if (number.intValue() == 1) {
      text = "False";
    } else if (number.intValue() == 2) {
      text = "True";
    } else {
      return;
    }
  } else {
    text = std::to_string(static_cast<std::int16_t>(number.intValue()));
  }
  platform::PMPrintSettingsSetValue(*printSettings(), key, platform::Value(text));
}

Number OptionhubCupsIOTicket2::readVQPrintSettingsForKey(std::string_view key) const {
  if (printSettings() == nullptr) return {};
  platform::Value stored;
  if (platform::PMPrintSettingsGetValue(*printSettings(), key, &stored) != platform::kPMNoError) {
    return {};
  }
  // The ticket writes text; a number stored by other code reads as its text.
  const std::string text = stored.isString() ? *stored.asString() : stored.stringValue();
  if (key == "KLVQMediaType") {
    const auto id = optionhub::parseWhole<std::uint32_t>(text);
    return id ? Number(*id) : Number();
  }
  if (optionhub::isSpotColourKey(key)) {
    if (text == "True") return Number(1);
    if (text == "False") return Number(0);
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
  if (platform::PMPrintSettingsGetValue(*printSettings(), "Duplex", &duplex) !=
      platform::kPMNoError) {
    return;
  }
  const char* choice = value == platform::kPMDuplexNoTumble ? "DuplexNoTumble"
                       : value == platform::kPMDuplexTumble ? "DuplexTumble"
                                                            : "None";
  platform::PMPrintSettingsSetValue(*printSettings(), "Duplex", platform::Value(choice));
}

bool OptionhubCupsIOTicket2::pageFormatPaperSize(double* width, double* height) const {
  if (width == nullptr || height == nullptr || pageFormat() == nullptr || !pageFormat()->paper) {
    return false;
  }
  *width = pageFormat()->paper->width;
  *height = pageFormat()->paper->height;
  return true;
}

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
  auto made = platform::PMCreatePageFormatWithPMPaper(paper);
  if (platform::PMCopyPageFormat(*made, *pageFormat()) != platform::kPMNoError) return false;
  bool changed = false;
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
  const auto wanted = static_cast<std::int16_t>(paperSize.intValue());
  for (const auto& paper : papers) {
    const auto id = paperIDOfName(paper.ppdPaperName, isBorderless);
    if (!id || *id != wanted) continue;
    if (!selectJobPaper(paper) && error != nullptr) {
      *error = optionhub::token(optionhub::kRetBadParameter);
    }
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
    if (paper.ppdPaperName != record.name || static_cast<std::int16_t>(record.ID) != wanted) {
      continue;
    }
    if (!selectJobPaper(paper)) fail();
    return;
  }
  fail();
}

Number OptionhubCupsIOTicket2::tblConvertTicketToDDI(std::string_view key,
                                                     const Number& ticketValue) const {
  return optionhub2::convert(optionhub2::conversionRowForKey(key), Column::Ticket, Column::DDI,
                             ticketValue);
}
Number OptionhubCupsIOTicket2::tblConvertTicketToCom(std::string_view key,
                                                     const Number& ticketValue) const {
  return optionhub2::convert(optionhub2::conversionRowForKey(key), Column::Ticket, Column::Com,
                             ticketValue);
}
Number OptionhubCupsIOTicket2::tblConvertDDIToTicket(std::string_view key,
                                                     const Number& ddiValue) const {
  return optionhub2::convert(optionhub2::conversionRowForKey(key), Column::DDI, Column::Ticket,
                             ddiValue);
}
Number OptionhubCupsIOTicket2::tblConvertDDIToCom(std::int64_t itemID,
                                                  const Number& ddiValue) const {
  return optionhub2::convert(optionhub2::conversionRowForItem(itemID), Column::DDI, Column::Com,
                             ddiValue);
}
Number OptionhubCupsIOTicket2::tblConvertComToTicket(std::string_view key,
                                                     const Number& comValue) const {
  return optionhub2::convert(optionhub2::conversionRowForKey(key), Column::Com, Column::Ticket,
                             comValue);
}
Number OptionhubCupsIOTicket2::tblConvertComToDDI(std::int64_t itemID,
                                                  const Number& comValue) const {
  return optionhub2::convert(optionhub2::conversionRowForItem(itemID), Column::Com, Column::DDI,
                             comValue);
}
