/*
 * Builds the error information dictionaries from constant tables: one for codes the printer
 * reports, one for statuses raised on the computer's side, one for job types. Each lookup scans
 * its table for the code; the two error lookups share infoOf, so their dictionaries have the same
 * shape. They differ on a miss, where a printer code gets a general error and the other two
 * lookups give null.
 */
#include "error_tables.h"

#include <suite/vendor.h>

#include <string>

#include "statuskit/StatuskitKeys.h"

namespace statuskit {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

constexpr std::int32_t kEventError = 1;
constexpr std::int32_t kEventReasons = 2;

// vendorReason must not be null in any row, because infoOf appends it to a std::string without a
// test; standardReason may be.
struct ErrorEntry {
  std::int64_t code;
  std::int32_t eventCode;
  const char* message;
  const char* standardReason;  // an IPP printer-state-reason, or null
  const char* vendorReason;    // appended to the vendor prefix and "-"
};

// Printer error codes as the printer reports them in "ERR".
constexpr ErrorEntry kPrinterErrors[] = {
    {1, kEventError, "The printer's cover is open.", "cover-open-error", "cover-open-error"},
    {2, kEventError, "Paper is jammed in the printer.", "media-jam-error", "paper-jam-error"},
    {3, kEventReasons, "The printer is out of paper.", "media-empty-warning", "paper-out-warning"},
    {4, kEventError, "An ink cartridge is empty.", "marker-supply-empty-error", "ink-out-error"},
    {5, kEventError, "The waste ink tank is full.", "marker-waste-full-error",
     "waste-ink-full-error"},
    {6, kEventReasons, "Ink is low.", "marker-supply-low-warning", "ink-low-warning"},
    {7, kEventError, "The printer needs service.", nullptr, "service-call-error"},
    {8, kEventReasons, "The paper does not match the paper settings.", nullptr,
     "paper-mismatch-warning"},
};

// Module statuses that the status library raises itself.
constexpr ErrorEntry kDriverErrors[] = {
    {768, kEventError, "The printer is not responding.", "offline-report", "not-responding-error"},
    {774, kEventError, "A communication error occurred.", nullptr, "communication-error"},
    {785, kEventError, "The printer is in use by another computer.", nullptr, "printer-busy-error"},
    {25, kEventError, "The printer could not be prepared for the request.", nullptr,
     "request-failed-error"},
    {24, kEventError, "The request was cancelled.", nullptr, "request-cancelled-error"},
    {787, kEventError, "The printer cannot carry out this function.", nullptr,
     "unsupported-function-error"},
};

// Its code is not used: infoOf gets the reported code as the state, so the number the printer sent
// is kept.
constexpr ErrorEntry kUnknownPrinterError{0, kEventError, "The printer reported an error.", nullptr,
                                          "printer-error"};

struct JobTypeEntry {
  std::uint16_t jobType;
  const char* message;
};

// A job type left out of this table has no default message, and errorInfo then answers null when
// no printer error is active.
constexpr JobTypeEntry kJobTypes[] = {
    {16, "Cleaning the print head."},           {32, "Printing a nozzle check pattern."},
    {33, "Printing a head alignment pattern."}, {34, "Adjusting the print head alignment."},
    {48, "Changing the printer settings."},     {80, "Agitating the ink."},
    {160, "Reading the printer status."},       {161, "Reading the ink levels."},
    // 165: the PPD update, the keyword save and the account-ID save, each of
    // which writes to the queue (the ink counter reset is 48).
    {165, "Saving settings to the queue."},     {167, "Turning the printer off."},
    {176, "Reading the media information."},    {177, "Updating the media information."},
    {179, "Correcting the media information."},
};

// Code 2 gives event code 1, state 2, the paper jam message, the standard reason "media-jam-error"
// and the vendor prefix followed by "-paper-jam-error".
Value infoOf(const ErrorEntry& entry, std::int64_t state) {
  const std::string vendorReason = std::string(SUITE_VENDOR_PREFIX) + "-" + entry.vendorReason;
  Dictionary info{{kStatuskitErrorInfoEventCode, entry.eventCode},
                  {kStatuskitErrorInfoState, state},
                  {kStatuskitErrorInfoMessage, entry.message}};
  // Left out when there is no standard reason, as for code 7, so readers must expect the key to be
  // missing.
  if (entry.standardReason) info.set(kStatuskitErrorInfoStdReasons, Array{entry.standardReason});
  info.set(kStatuskitErrorInfoReasons, Array{vendorReason});
  // The same reason under a second key, because the queue setup tool looks it up by that name.
  info.set(kZEPStatusErrorInfoReasons, Array{vendorReason});
  return Value(std::move(info));
}

}  // namespace

// Code 99 is not in the table and gives the general message with state 99. The tables are kept
// apart: a 24 reported by the printer is such an unknown error, not the cancelled request of the
// other table.
Value printerErrorInfo(std::int64_t code) {
  for (const auto& entry : kPrinterErrors)
    if (entry.code == code) return infoOf(entry, code);
  return infoOf(kUnknownPrinterError, code);
}

// Null on a miss lets the caller tell an unknown status from a known one.
Value driverErrorInfo(std::int64_t code) {
  for (const auto& entry : kDriverErrors)
    if (entry.code == code) return infoOf(entry, code);
  return Value();
}

// Event code 0 marks a plain message. No reasons are set, which sets it apart from the error
// dictionaries.
Value jobTypeInfo(std::uint16_t jobType) {
  for (const auto& entry : kJobTypes) {
    if (entry.jobType == jobType)
      return Value(Dictionary{{kStatuskitErrorInfoEventCode, 0},
                              {kStatuskitErrorInfoState, 0},
                              {kStatuskitErrorInfoMessage, entry.message}});
  }
  return Value();
}

}  // namespace statuskit
