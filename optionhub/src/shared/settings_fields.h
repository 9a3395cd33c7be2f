// The settings object's fields that both engines move between the job
// ticket and the settings on every synchronisation, with their keys, in
// order, over a library's settings class (both name their getters and
// setters alike), and the ticket-to-settings step both engines begin a
// synchronisation with.
#pragma once

#include <array>
#include <string_view>

#include "printmodel/number.h"

namespace optionhub {

template <class Settings>
struct SettingsField {
  std::string_view key;
  const printmodel::Number& (Settings::*get)() const;
  void (Settings::*set)(const printmodel::Number&);
};

// The fifteen moved fields.
template <class Settings>
const std::array<SettingsField<Settings>, 15>& movedSettingsFields() {
  using S = Settings;
  static const std::array<SettingsField<S>, 15> fields = {{
      {"KLVQCartridge", &S::cartridge, &S::setCartridge},
      {"KLVQMediaType", &S::mediaType, &S::setMediaType},
      {"KLVQMarginType", &S::marginType, &S::setMarginType},
      {"KLVQMediaSupply", &S::mediaSupply, &S::setMediaSupply},
      {"KLVQPrintQuality", &S::printQuality, &S::setPrintQuality},
      {"KLVQDitherPattern", &S::halftone, &S::setHalftone},
      {"KLVQGrayScale", &S::grayScale, &S::setGrayScale},
      {"KLVQBanner", &S::banner, &S::setBanner},
      {"KLVQSpecialMode", &S::specialMode, &S::setSpecialMode},
      {"KLVQDuplexSurface", &S::duplexSurface, &S::setDuplexSurface},
      {"KLVQDataDirection", &S::dataDirection, &S::setDataDirection},
      {"KLVQGrayScaleCheckBox", &S::grayScaleChkBox, &S::setGrayScaleChkBox},
      {"KLVQPaperGapCommand", &S::paperGapCommand, &S::setPaperGapCommand},
      {"KLVQClearCoatArea", &S::clearCoatArea, &S::setClearCoatArea},
      {"KLVQClearInkMode", &S::clearInkMode, &S::setClearInkMode},
  }};
  return fields;
}

// Ticket to settings: the paper size is the ticket's paper ID, else the
// PPD's default paper; with the system's duplex control (UI type 1) the
// system duplex and the PPD's duplex printing, else the ticket's duplex
// printing and automatic-duplex check box; then the moved fields (none
// where the ticket holds none).
template <class Capabilities, class Ticket, class Settings>
void setTicketValuesToSettings(Capabilities& caps, const Ticket& ticket, Settings& settings) {
  const printmodel::Number paper = ticket.paperNameID();
  settings.setVQPaperSize(paper.isNull() ? caps.defValueForKey("PageSize") : paper);
  const printmodel::Number type = caps.pdeDuplexPrintingUIType();
  if (!type.isNull() && type.intValue() == 1) {
    settings.setSysDuplex(ticket.readNonVQ_PMGetDuplex());
    settings.setDuplexPrinting(caps.defValueForKey("KLVQDuplexPrinting"));
  } else {
    settings.setDuplexPrinting(ticket.readVQPrintSettingsForKey("KLVQDuplexPrinting"));
    settings.setAutoDupPrintChkBox(ticket.readVQPrintSettingsForKey("KLVQAutoDuplexCheckBox"));
  }
  for (const auto& field : movedSettingsFields<Settings>()) {
    (settings.*field.set)(ticket.readVQPrintSettingsForKey(field.key));
  }
}

}  // namespace optionhub
