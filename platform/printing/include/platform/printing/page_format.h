// The printing manager's papers and page formats.
//
// A paper is a size with margins (the part the printer cannot reach), in
// points: either one of the PPD's page sizes, which knows its PPD paper
// name, or a custom paper made for a printer, which has none. A page format
// is a paper and an orientation. Its rectangles are "unadjusted": in points,
// relative to the top-left corner of the printable page, in the order top,
// left, bottom, right (PMRect), so the paper rectangle starts at minus the
// margins:
//   paper  = (-top margin, -left margin, height - top margin, width - left margin)
//   page   = (0, 0, height - top - bottom margin, width - left - right margin)
// In landscape the paper is turned a quarter turn: width and height swap and
// the margins move round (left becomes top).
//
// A page format's data representation is an XML property list whose
// dictionary carries the paper under "com.apple.print.subTicket.paper_info_ticket"
// (paper name, PPD paper name and both unadjusted rectangles as arrays of
// four numbers); a page format is made back from it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/dialog_printer.h"
#include "platform/printing/pm_rect.h"
#include "platform/printing/pm_status.h"

namespace platform {

inline constexpr const char* kPMPaperInfoTicketKey = "com.apple.print.subTicket.paper_info_ticket";
inline constexpr const char* kPMUnadjustedPaperRectKey =
    "com.apple.print.PaperInfo.PMUnadjustedPaperRect";
inline constexpr const char* kPMUnadjustedPageRectKey =
    "com.apple.print.PaperInfo.PMUnadjustedPageRect";
inline constexpr const char* kPMPaperNameKey = "com.apple.print.PaperInfo.PMPaperName";
inline constexpr const char* kPMPPDPaperNameKey = "com.apple.print.PaperInfo.ppd.PMPaperName";
inline constexpr const char* kPMOrientationKey = "com.apple.print.PageFormat.PMOrientation";

enum PMOrientation : std::uint16_t { kPMPortrait = 1, kPMLandscape = 2 };

// Data formats of a page format's data representation; both are XML.
enum PMDataFormat : std::uint32_t { kPMDataFormatXMLDefault = 0, kPMDataFormatXMLMinimal = 1 };

struct PMPaper {
  std::string paperID;       // the PPD paper name, or the custom paper's ID
  std::string name;          // the name shown to users
  std::string ppdPaperName;  // empty for a custom paper
  double width = 0;          // points
  double height = 0;
  PMRect margins{0, 0, 0, 0};  // points the printer cannot reach on each side
};

// The PPD page size `ppdPaperName` as a paper (margins from its imageable
// area); kPMInvalidParameter when the PPD has no such size.
PMStatus PMPaperCreateWithPPDPaperName(ppd_file_t* ppd, std::string_view ppdPaperName,
                                       PMPaper* paper);
// A custom paper for printer. Width and height must be finite and positive,
// margins finite, not negative and leave a printable area; otherwise
// kPMInvalidParameter.
PMStatus PMPaperCreateCustom(const DialogPrinter& printer, std::string_view paperID,
                             std::string_view name, double width, double height,
                             const PMRect& margins, PMPaper* paper);
// The paper's PPD paper name; kPMKeyNotFound for a custom paper.
PMStatus PMPaperGetPPDPaperName(const PMPaper& paper, std::string* ppdPaperName);
PMStatus PMPaperGetMargins(const PMPaper& paper, PMRect* margins);
// Whether a width and height with these margins (points) leave a printable
// area: finite positive lengths, finite margins that are not negative and
// that leave something between them.
bool PMPaperHasPrintableArea(double width, double height, const PMRect& margins);
// Whether two papers are the same (identifiers, names, size and margins).
bool PMPaperEqual(const PMPaper& a, const PMPaper& b);

class PageFormat {
 public:
  std::optional<PMPaper> paper;
  PMOrientation orientation = kPMPortrait;
};

std::shared_ptr<PageFormat> PMCreatePageFormatWithPMPaper(const PMPaper& paper);
// kPMInvalidPageFormat when the page format has no paper.
PMStatus PMGetPageFormatPaper(const PageFormat& pageFormat, PMPaper* paper);
PMStatus PMGetOrientation(const PageFormat& pageFormat, PMOrientation* orientation);
PMStatus PMSetOrientation(PageFormat& pageFormat, std::uint16_t orientation);
PMStatus PMGetUnadjustedPaperRect(const PageFormat& pageFormat, PMRect* rect);
PMStatus PMGetUnadjustedPageRect(const PageFormat& pageFormat, PMRect* rect);

// The page format as the dictionary its data representation holds (the
// orientation and the paper information ticket), without the bytes.
Dictionary PMPageFormatCopyDictionaryRepresentation(const PageFormat& pageFormat);
// The page format as XML property-list bytes (format 0 or 1).
PMStatus PMPageFormatCreateDataRepresentation(const PageFormat& pageFormat, PMDataFormat format,
                                              Data* data);
// A page format from such bytes; kPMInvalidParameter when they are not one.
PMStatus PMPageFormatCreateWithDataRepresentation(const Data& data,
                                                  std::shared_ptr<PageFormat>* pageFormat);

}  // namespace platform
