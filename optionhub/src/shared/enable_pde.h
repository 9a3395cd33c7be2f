// The print dialog's enable flag as both engines write it: KLVQPDEEnable =
// flag into the job's print settings and, when other print settings are
// given (not the job's own), into those as well through a ticket of their
// own. 0, or 3 for a flag other than 0 and 1 (nothing is written then).
#pragma once

#include <cstdint>

#include "optionhub/QKDeviceMode.h"
#include "shared/cups_io_ticket.h"

namespace optionhub {

template <class Ticket>
std::int32_t writeEnablePDE(Ticket& jobTicket, PMPrintSettings jobSettings,
                            PMPrintSettings otherSettings, std::uint32_t flag) {
  try {
    const bool validFlag = flag == 0 || flag == 1;
    if (!validFlag) return QDM_RET_BADPARAMETER;
    const printmodel::Number value(flag);
    if (otherSettings != nullptr && otherSettings != jobSettings) {
      const ZEPPrintingObjects others{nullptr, nullptr, otherSettings};
      if (auto ticket = Ticket::initWithZEPPrintingObjects(&others)) {
        ticket->writeVQPrintSettings(value, "KLVQPDEEnable");
      }
    }
    jobTicket.writeVQPrintSettings(value, "KLVQPDEEnable");
    return QDM_RET_OK;
  } catch (...) {
    return QDM_RET_BADPARAMETER;
  }
}

}  // namespace optionhub
