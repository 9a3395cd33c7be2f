// The job ticket's operations that both device-mode libraries share: the
// caller's print objects (session, page format, print settings), the
// print-mode key, and what the ticket reads and writes of the page format
// and print settings that is no print option of its own: the paper's ID
// and name, borderless and custom papers, the custom paper's page format,
// the CUPS options for borderless scaling and resolution, and the system's
// duplex mode.
//
// All values live in the caller's objects, never in the ticket: the ticket
// is a view of the job.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/printing/pm_objects.h"
#include "printmodel/number.h"

namespace optionhub {

// The caller's print objects. Each may be missing (null); a ticket made for
// other print settings holds only those.
struct ZEPPrintingObjects {
  PMPrintSession session = nullptr;
  PMPageFormat pageFormat = nullptr;
  PMPrintSettings printSettings = nullptr;
};

class CupsIOTicketCommon {
 public:
  virtual ~CupsIOTicketCommon() = default;

  // The key the print mode is kept under ("KLVQPrintMode2" or "KLVQPrintMode").
  void setProperPrintModeKey(std::string key) { properPrintModeKey_ = std::move(key); }
  const std::string& properPrintModeKey() const { return properPrintModeKey_; }

  // The paper ID (16-bit) of the page format's paper: its PPD paper name in
  // the paper tables, the borderless names searched when the paper is
  // borderless; none for a paper without a PPD name or one the tables lack.
  printmodel::Number paperNameID() const;
  // The PPD paper name of the first paper of the current printer whose name
  // has that paper ID (looked up the same way); none otherwise.
  std::optional<std::string> paperName() const;
  // Whether the page format's unadjusted paper and page rectangles agree on
  // all four edges once each coordinate is multiplied by 100 and cut to an
  // integer (a page inset by 0.004 point is still borderless, 0.01 is not);
  // NO without a page format.
  bool isBorderlessPaperSize() const;
  // The printing manager's identifier of the page format's paper.
  std::optional<std::string> pageFormatPaperID() const;
  // For a page format whose paper has no paper ID only: the paper's
  // identifier, its name, and its width and height in points.
  bool paperInfoForUserCustom(std::string* paperID, std::string* name, double* width,
                              double* height) const;
  // Makes a custom paper for the current printer (margins top, left,
  // bottom, right in points), validates a page format of it with the
  // session and copies it into the job's page format; NO on any failure or
  // when the validation had to change the page format (the job's page
  // format is then unchanged).
  bool updatePageFormatForUserCustom(const std::string& paperID, const std::string& name,
                                     double width, double height, const PMRect& margins);

  // The CUPS options "cupsBorderlessScalingFactor" (the number's text) and
  // "Resolution" ("<h>x<v>dpi" of the two 16-bit values).
  void writeNonVQ_CupsBorderlessScalingFactor(const printmodel::Number& factor);
  void writeNonVQ_CupsResolutionH(const printmodel::Number& horizontal,
                                  const printmodel::Number& vertical);
  // The system's duplex mode (1 none, 2 long edge, 3 short edge); 1 when it
  // cannot be read.
  printmodel::Number readNonVQ_PMGetDuplex() const;

 protected:
  // Retains the objects of the record; false for a null record.
  bool initWithZEPPrintingObjects(const ZEPPrintingObjects* objects);

  platform::PrintSession* session() const {
    return pmPrintSession_ ? pmPrintSession_->session.get() : nullptr;
  }
  platform::PageFormat* pageFormat() const {
    return pmPageFormat_ ? pmPageFormat_->pageFormat.get() : nullptr;
  }
  platform::PrintSettings* printSettings() const {
    return pmPrintSettings_ ? pmPrintSettings_->settings.get() : nullptr;
  }
  // A page format of the paper, validated with the session and copied into
  // the job's page format. With mustStay, a validation that changes it
  // fails. False on any failure (the job's page format then unchanged).
  bool replaceJobPageFormat(const platform::PMPaper& paper, bool mustStay);
  // The print settings' text under the key (a number stored by other code
  // as its text); none without print settings or a value.
  std::optional<std::string> storedText(std::string_view key) const;
  // Stores the text under the key; nothing without print settings.
  void storeText(std::string_view key, const std::string& text);
  // The paper ID of a PPD paper name, borderless names searched when asked.
  static std::optional<std::int16_t> paperIDOfName(const std::string& name, bool borderless);

 private:
  platform::PMReference<PMPrintSession> pmPrintSession_;
  platform::PMReference<PMPageFormat> pmPageFormat_;
  platform::PMReference<PMPrintSettings> pmPrintSettings_;
  std::string properPrintModeKey_;
};

}  // namespace optionhub
