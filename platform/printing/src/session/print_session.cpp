// The print session: its current printer, that printer's PPD and papers, and
// page formats validated against it.
#include "platform/printing/print_session.h"

#include <cctype>

#include "platform/printing/printers.h"

namespace platform {

// Replaces the printer only after both checks pass, so a failed call keeps the previous one. The
// ID's form is checked separately to tell the two errors apart: "a/b" is kPMInvalidParameter,
// while a well-formed name without a queue is kPMInvalidPrinter.
PMStatus PrintSession::setCurrentPrinter(std::string_view printerID) {
  if (!isValidPrinterID(printerID)) return kPMInvalidParameter;
  // This asks the scheduler, so an unreachable scheduler also ends in kPMInvalidPrinter.
  if (!lookupPrinter(printerID).ok()) return kPMInvalidPrinter;
  printer_ = DialogPrinter::forQueue(std::string(printerID));
  return kPMNoError;
}

Result<PrinterPPDCopy::Copy> PrintSession::currentPrinterPPD() {
  if (printer_ == nullptr || !printer_->printerID()) {
    return Result<PrinterPPDCopy::Copy>::failure("the session has no current printer");
  }
  return ppdCopy_.refresh(*printer_->printerID());
}

// The session keeps ownership of the returned file. A later call may close it, when the copy
// changed or could not be refreshed, so callers should fetch it again and not hold it, or choices
// found in it, across calls.
ppd_file_t* PrintSession::openCurrentPrinterPPD() {
  auto copy = currentPrinterPPD();
  if (!copy.ok()) {
    openPPD_.reset();
    return nullptr;
  }
  // The PPD is parsed again only when the copy's generation moved on. Otherwise the same open file
  // comes back with whatever marks it has by then. A failed open leaves openPPD_ null, so the next
  // call tries again even with an unchanged generation.
  if (openPPD_ == nullptr || openGeneration_ != copy->generation) {
    openPPD_ = ppd::open(copy->path.c_str());
    openGeneration_ = copy->generation;
    // defaultPaper reads the marked PageSize choice, and a freshly opened PPD has no marks until
    // its defaults are marked.
    if (openPPD_ != nullptr) ppd::markDefaults(openPPD_.get());
  }
  return openPPD_.get();
}

PMStatus PrintSession::createPaperList(std::vector<PMPaper>* papers) {
  if (papers == nullptr) return kPMInvalidParameter;
  if (printer_ == nullptr) return kPMInvalidPrintSession;
  ppd_file_t* ppd = openCurrentPrinterPPD();
  if (ppd == nullptr) return kPMInvalidPrinter;
  // The list is built aside and moved out at the end, so the caller's vector is untouched on every
  // error return. A PPD without a PageSize option gives success and an empty list.
  std::vector<PMPaper> list;
  if (ppd_option_t* pageSize = ppd::findOption(ppd, "PageSize")) {
    for (int i = 0; i < pageSize->num_choices; ++i) {
      PMPaper paper;
      // The custom size ("Custom") is no page size of its own and is skipped.
      if (PMPaperCreateWithPPDPaperName(ppd, pageSize->choices[i].choice, &paper) == kPMNoError) {
        list.push_back(std::move(paper));
      }
    }
  }
  *papers = std::move(list);
  return kPMNoError;
}

PMStatus PrintSession::defaultPaper(PMPaper* paper) {
  if (paper == nullptr) return kPMInvalidParameter;
  if (printer_ == nullptr) return kPMInvalidPrintSession;
  ppd_file_t* ppd = openCurrentPrinterPPD();
  if (ppd == nullptr) return kPMInvalidPrinter;
  // This is the PPD's own default as long as no other PageSize was marked in the shared open file
  // since it was opened.
  ppd_choice_t* marked = ppd::findMarkedChoice(ppd, "PageSize");
  if (marked == nullptr) return kPMInvalidPageFormat;
  return PMPaperCreateWithPPDPaperName(ppd, marked->choice, paper) == kPMNoError
             ? kPMNoError
             : kPMInvalidPageFormat;
}

PMStatus PMSessionDefaultPageFormat(PrintSession& session,
                                    std::shared_ptr<PageFormat>* pageFormat) {
  if (pageFormat == nullptr) return kPMInvalidParameter;
  PMPaper paper;
  if (const PMStatus status = session.defaultPaper(&paper); status != kPMNoError) return status;
  *pageFormat = PMCreatePageFormatWithPMPaper(paper);
  return kPMNoError;
}

// A paper with a PPD name is looked up again in the current printer's PPD, a paper without one is
// kept if it has a printable area, and the default paper replaces the rest. On an error neither
// the format nor the changed flag is written.
PMStatus PMSessionValidatePageFormat(PrintSession& session, PageFormat& pageFormat, bool* changed) {
  if (changed == nullptr) return kPMInvalidParameter;
  if (session.currentPrinter() == nullptr) return kPMInvalidPrintSession;
  ppd_file_t* ppd = session.openCurrentPrinterPPD();
  if (ppd == nullptr) return kPMInvalidPrinter;
  // A named paper that this PPD does not know goes straight to the default paper: the
  // printable-area branch is tried only for papers without a PPD name.
  if (pageFormat.paper && !pageFormat.paper->ppdPaperName.empty()) {
    PMPaper refreshed;
    if (PMPaperCreateWithPPDPaperName(ppd, pageFormat.paper->ppdPaperName, &refreshed) ==
        kPMNoError) {
      *changed = !PMPaperEqual(refreshed, *pageFormat.paper);
      // Must follow the comparison above, which still needs the old paper and an intact refreshed
      // one.
      pageFormat.paper = std::move(refreshed);
      return kPMNoError;
    }
  } else if (pageFormat.paper &&
             PMPaperHasPrintableArea(pageFormat.paper->width, pageFormat.paper->height,
                                     pageFormat.paper->margins)) {
    *changed = false;
    return kPMNoError;
  }
  // Reached with no paper at all, with a name unknown to the PPD, or with a nameless paper that
  // has no printable area.
  PMPaper fallback;
  if (const PMStatus status = session.defaultPaper(&fallback); status != kPMNoError) {
    return status;
  }
  pageFormat.paper = std::move(fallback);
  *changed = true;
  return kPMNoError;
}

PMStatus PMCopyPageFormat(const PageFormat& source, PageFormat& destination) {
  destination.paper = source.paper;
  destination.orientation = source.orientation;
  return kPMNoError;
}

}  // namespace platform

namespace platform {

// Stores what it is given without checks; PMSessionSetDestination does the checking before it
// calls this.
void PrintSession::setDestination(int type, std::string mimeType,
                                  std::optional<std::string> location) {
  destinationType_ = type;
  destinationMIMEType_ = std::move(mimeType);
  destinationLocation_ = std::move(location);
}

PMStatus PMSessionGetDestinationType(const PrintSession& session, const PrintSettings* settings,
                                     int* type) {
  if (settings == nullptr || type == nullptr) return kPMInvalidParameter;
  *type = session.destinationType();
  return kPMNoError;
}

PMStatus PMSessionSetDestination(PrintSession& session, PrintSettings* settings, int type,
                                 std::string_view mimeType,
                                 std::optional<std::string_view> location) {
  if (settings == nullptr) return kPMInvalidParameter;
  // A location given for the printer is dropped, so an earlier file's URL does not linger and
  // PMSessionCopyDestinationLocation then reports kPMKeyNotFound.
  if (type == kPMDestinationPrinter) {
    session.setDestination(type, std::string(mimeType), std::nullopt);
    return kPMNoError;
  }
  // The other two types need a location that pathOfFileURL can decode. The decoded path only
  // serves as the test; the URL is stored as it was passed. A refusal keeps the previous
  // destination.
  if ((type != kPMDestinationProcessPDF && type != kPMDestinationFile) || !location ||
      !pathOfFileURL(*location))
    return kPMInvalidParameter;
  session.setDestination(type, std::string(mimeType), std::string(*location));
  return kPMNoError;
}

PMStatus PMSessionCopyDestinationLocation(const PrintSession& session,
                                          const PrintSettings* settings,
                                          std::optional<std::string>* url) {
  if (settings == nullptr || url == nullptr) return kPMInvalidParameter;
  *url = session.destinationLocation();
  // The caller's url has been overwritten by now, so with kPMKeyNotFound it is empty and does not
  // hold its former value.
  return url->has_value() ? kPMNoError : kPMKeyNotFound;
}

std::string fileURLWithPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // The bytes must be unsigned: isalnum is undefined for negative values, and the shift below has
  // to give an index from 0 to 15. A space, 0x20, picks kHex[2] and kHex[0] and becomes "%20".
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
  return url;
}

std::optional<std::string> pathOfFileURL(std::string_view url) {
  constexpr std::string_view kScheme = "file://";
  if (url.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  url.remove_prefix(kScheme.size());
  if (url.empty() || url.front() != '/') return std::nullopt;  // a host is not ours
  std::string path;
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (url[i] != '%') {
      path += url[i];
      continue;
    }
    // Both digits must lie inside the URL: in "/a%2" the "%" is at 2 and 2 + 2 reaches the size 4,
    // so it is refused. The digit checks also keep stoi from throwing, or from accepting a sign or
    // a space.
    if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(url[i + 2])))
      return std::nullopt;
    const char code = static_cast<char>(std::stoi(std::string(url.substr(i + 1, 2)), nullptr, 16));
    // "%00" is refused because a path used as a C string would end there.
    if (code == '\0') return std::nullopt;
    path += code;
    // Skips the two digits; the loop's own step passes the "%".
    i += 2;
  }
  return path;
}

// The path is decoded before it is split, so an encoded slash separates too: "/a%2Fb" gives "b".
// Trailing slashes are dropped first, so "/a/b%20c/" gives "b c", and the root "/" gives an empty
// string.
std::optional<std::string> lastPathComponentOfURL(std::string_view url) {
  auto path = pathOfFileURL(url);
  if (!path) return std::nullopt;
  while (path->size() > 1 && path->back() == '/') path->pop_back();
  const auto slash = path->rfind('/');
  return slash == std::string::npos ? *path : path->substr(slash + 1);
}

}  // namespace platform
