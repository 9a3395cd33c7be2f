// OptionhubCupsIOTicket: the older interface's job ticket. Like the newer
// one it reads and writes the print options directly in the caller's print
// settings and page format (shared/cups_io_ticket.h), but every print
// option is kept in its 16-bit text form ("4", "-1", "2048"), the
// conversions use the older interface's table (conversion_table.h), and
// the paper choice of the page format reports whether a paper was missing
// ("not available") or a step failed ("bad parameter").
#pragma once

#include <memory>
#include <string_view>

#include "printmodel/number.h"
#include "shared/cups_io_ticket.h"
#include "shared/status_token.h"
#include "shared/ticket_conversions.h"

using optionhub::ZEPPrintingObjects;

class OptionhubCupsIOTicket final : public optionhub::CupsIOTicketCommon,
                                    public optionhub::TicketConversions {
 public:
  // A ticket over the record's objects (each retained); null for a null
  // record. No ticket exists without its objects.
  static std::shared_ptr<OptionhubCupsIOTicket> initWithZEPPrintingObjects(
      const ZEPPrintingObjects* objects);

  // Writes the 16-bit value's text under the key (a missing number writes
  // 0); nothing without print settings.
  void writeVQPrintSettings(const printmodel::Number& value, std::string_view key);
  // The key's text read as a 16-bit number (its leading digits); none when
  // the key is missing or the text has no number.
  printmodel::Number readVQPrintSettingsForKey(std::string_view key) const;
  // With a mode: sets the system's duplex mode (1 none, 2 long edge, 3 short
  // edge), and when that works and the print settings already hold a
  // "Duplex" value, rewrites it as "None", "DuplexNoTumble" or
  // "DuplexTumble" (other modes leave it). Without a mode: nothing.
  void writeNonVQ_PMSetDuplex(const printmodel::Number& mode);
  // Selects the first paper of the current printer whose PPD name has the
  // paper ID (borderless names when asked) and of which a page format can
  // be made: copies that page format into the job's and validates the
  // job's with the session. Through error: "not available" without a
  // current printer or papers, when no paper matches, or when copying or
  // validating reports that the paper cannot be used; "bad parameter" when
  // copying or validating fails otherwise. Nothing on success.
  void updatePageFormat(const printmodel::Number& paperID, bool isBorderless,
                        optionhub::StatusToken* error);

 private:
  OptionhubCupsIOTicket();
};
