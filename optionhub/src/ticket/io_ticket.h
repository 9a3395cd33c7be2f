// OptionhubCupsIOTicket2: the engine's job ticket. It reads and writes the
// print options of the caller's job directly in the caller's print settings
// and page format, so every change made through the interface is part of
// the job when it prints.
//
// Print options are kept as text in the print settings:
//   KLVQMediaType      the unsigned 32-bit media ID in decimal ("4294967295");
//   the eleven spot-colour keys  "True" (written for 2, read as 1) or
//                      "False" (written for 1, read as 0);
//   KLVQFluorescenceSpotColor  "True" (written for 2, read as 2) or
//                      "False" (written for 1, read as 1);
//   every other key    the signed 16-bit value in decimal.
// The ticket also chooses and rebuilds the page format's paper, and carries
// the key conversion table (conversion_table.h) with the six conversions
// of shared/ticket_conversions.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "printmodel/number.h"
#include "shared/cups_io_ticket.h"
#include "shared/status_token.h"
#include "shared/ticket_conversions.h"
#include "ticket/conversion_table.h"

using optionhub::ZEPPrintingObjects;

class OptionhubCupsIOTicket2 final : public optionhub::CupsIOTicketCommon,
                                     public optionhub::TicketConversions {
 public:
  // A ticket over the record's objects (each retained); null for a null record.
  static std::shared_ptr<OptionhubCupsIOTicket2> initWithZEPPrintingObjects(
      const ZEPPrintingObjects* objects);

  // --- print options -------------------------------------------------------
  // Writes the number's text under the key (a missing number writes 0; a
  // spot-colour key and the spot-colour switch take only 1 and 2; nothing is written without print
  // settings).
  void writeVQPrintSettings(const printmodel::Number& value, std::string_view key);
  // The key's number; none when the print settings hold no value for it or
  // the text does not read as one.
  printmodel::Number readVQPrintSettingsForKey(std::string_view key) const;
  // Sets the system's duplex mode (1 none, 2 long edge, 3 short edge); when
  // that works and the print settings hold a "Duplex" value, it becomes
  // "None", "DuplexNoTumble" or "DuplexTumble" to match.
  void writeNonVQ_PMSetDuplex(const printmodel::Number& mode);

  // --- paper and page format ---------------------------------------------------
  // The page format's paper size in points; NO when it cannot be read.
  bool pageFormatPaperSize(double* width, double* height) const;
  // Whether the page format's paper is a custom paper (no PPD paper name).
  bool isCustomPaperSize() const;
  // Whether paperName is a borderless paper name.
  bool isFullBleedPaperSize() const;
  // Selects the first paper of the current printer whose PPD name has the
  // paper ID (borderless names when asked): copies a page format of it into
  // the job's and validates the job's page format with the session.
  // "Bad parameter" through error when no paper matches or a step fails.
  void updatePageFormat(const printmodel::Number& paperSize, bool isBorderless,
                        optionhub::StatusToken* error);
  // The same with the paper the model's tables name for the output type
  // (cut-sheet names for output type 1) and the model.
  void updatePageFormatWithOutputType(const printmodel::Number& paperSize,
                                      const printmodel::Number& outputType,
                                      const printmodel::Number& modelID,
                                      optionhub::StatusToken* error);

 private:
  OptionhubCupsIOTicket2() : TicketConversions(optionhub2::conversionTable()) {}
  // Copies a page format of the paper into the job's and validates it.
  bool selectJobPaper(const platform::PMPaper& paper);
};
