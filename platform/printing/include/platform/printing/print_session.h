// The print session of a program that prints without the print dialog: its
// current printer (a queue of the scheduler, named by the program) and what
// the printing manager answers about that printer and the job's page format.
//
//   platform::PrintSession session;
//   if (session.setCurrentPrinter("klv_s1000") != kPMNoError) ...;
//   std::shared_ptr<PageFormat> pageFormat;
//   PMSessionDefaultPageFormat(session, &pageFormat);   // the queue's default paper
//   bool changed = false;
//   PMSessionValidatePageFormat(session, *pageFormat, &changed);
//
// The current printer's PPD is a private copy refreshed from the scheduler
// whenever it is asked for (printer_ppd_copy.h: fetched again only when the
// queue's PPD changed), so a queue changed between two calls is followed.
//
// Validating a page format with the session means, on this system: a paper
// of the current printer (a PPD page size it has) is refreshed from the
// printer's PPD; a custom paper (one without a PPD paper name) whose size
// and margins leave a printable area passes as it is; anything else (a paper
// the printer does not have, no paper, an unprintable custom paper) becomes
// the printer's default paper. "Changed" tells whether the page format's
// paper is now different from before.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/dialog_printer.h"
#include "platform/printing/page_format.h"
#include "platform/printing/pm_status.h"
#include "platform/printing/printer_ppd_copy.h"

namespace platform {

// The print session's destination: the printer, a PDF file ("Save as
// PDF", the location names the file) or a PDF-workflow item that is handed
// the job as PDF (the location names the item).
inline constexpr int kPMDestinationPrinter = 1;
inline constexpr int kPMDestinationFile = 2;
inline constexpr int kPMDestinationProcessPDF = 5;

class PrintSettings;

class PrintSession {
 public:
  // Where the session's job goes: kPMDestinationPrinter until set otherwise.
  int destinationType() const { return destinationType_; }
  const std::string& destinationMIMEType() const { return destinationMIMEType_; }
  // The destination's location (a file URL) for the PDF-workflow item.
  const std::optional<std::string>& destinationLocation() const { return destinationLocation_; }
  void setDestination(int type, std::string mimeType, std::optional<std::string> location);
  // Makes the queue the current printer. kPMInvalidParameter for a name that
  // cannot name a queue, kPMInvalidPrinter for a queue the scheduler does not
  // know; the current printer is then unchanged.
  PMStatus setCurrentPrinter(std::string_view printerID);
  // The current printer; null before one is set.
  std::shared_ptr<DialogPrinter> currentPrinter() const { return printer_; }

  // The current printer's PPD as a local file, brought up to date with the
  // scheduler: its path and a generation that changes whenever the file is
  // replaced or the current printer changes. A failure without a current
  // printer, or when the queue (no longer) has a PPD.
  Result<PrinterPPDCopy::Copy> currentPrinterPPD();

  // The current printer's PPD, open and marked with its defaults (brought
  // up to date first), lent until the next call; null when there is none.
  ppd_file_t* openCurrentPrinterPPD();

  // The current printer's papers: its PPD page sizes in PPD order (the
  // custom size is no paper).
  PMStatus createPaperList(std::vector<PMPaper>* papers);
  // The current printer's default paper (the PPD's default page size).
  PMStatus defaultPaper(PMPaper* paper);

 private:
  std::shared_ptr<DialogPrinter> printer_;
  int destinationType_ = kPMDestinationPrinter;
  std::string destinationMIMEType_;
  std::optional<std::string> destinationLocation_;
  PrinterPPDCopy ppdCopy_;
  ppd::File openPPD_;
  std::uint64_t openGeneration_ = 0;
};

// A page format of the current printer's default paper, portrait.
PMStatus PMSessionDefaultPageFormat(PrintSession& session, std::shared_ptr<PageFormat>* pageFormat);
// Validates the page format with the session as described above;
// kPMInvalidPrintSession without a current printer, kPMInvalidPrinter when
// its PPD cannot be had (the page format is then unchanged).
PMStatus PMSessionValidatePageFormat(PrintSession& session, PageFormat& pageFormat, bool* changed);
// The session's destination type; the print settings are the job's (this
// system keeps the destination in the session, so they are only checked to
// be there). kPMInvalidParameter for a missing argument.
PMStatus PMSessionGetDestinationType(const PrintSession& session, const PrintSettings* settings,
                                     int* type);
// Sets where the job goes: kPMDestinationPrinter (no MIME type or location
// needed), kPMDestinationFile with "application/pdf" and the file's URL, or
// kPMDestinationProcessPDF with "application/pdf" and the workflow item's
// file URL. kPMInvalidParameter for another type, a file or PDF destination
// without a file URL, or missing settings.
PMStatus PMSessionSetDestination(PrintSession& session, PrintSettings* settings, int type,
                                 std::string_view mimeType,
                                 std::optional<std::string_view> location);
// The destination's location URL; kPMInvalidParameter for a missing
// argument, kPMKeyNotFound when the destination has none (the printer).
PMStatus PMSessionCopyDestinationLocation(const PrintSession& session,
                                          const PrintSettings* settings,
                                          std::optional<std::string>* url);
// A file URL of a POSIX path ("file://" and the path with the characters
// outside the unreserved set and "/" percent-encoded) and back: the path of
// a file URL (nullopt for anything else), and its last path component.
std::string fileURLWithPath(std::string_view path);
std::optional<std::string> pathOfFileURL(std::string_view url);
std::optional<std::string> lastPathComponentOfURL(std::string_view url);

// Copies the paper and orientation of source into destination.
PMStatus PMCopyPageFormat(const PageFormat& source, PageFormat& destination);

}  // namespace platform
