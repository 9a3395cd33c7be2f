// What the preview asks of a job's settings (ZEPPVCupsOption: the job's
// options, its printer and PPD, its geometry). The intake and the document
// call only this interface; the program chooses the implementation through
// a JobSettingsFactory (cups_option_job_settings.h; tests use doubles).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/graphics/pdf_document.h"
#include "platform/ui/geometry.h"

namespace proofsheet {

class ZEPPVCupsOption;

// The printer's hardware margins, points.
struct HardwareMargins {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  bool operator==(const HardwareMargins&) const = default;
};

class JobSettings {
 public:
  virtual ~JobSettings() = default;

  // --- the printer check of the run-time hand-overs ---------------------------------
  // Makes the printing-manager printer of printerID; false when it cannot.
  virtual bool createPrinterWithID(const std::string& printerID) = 0;
  // Whether that printer's PPD has the main keyword KLVQPrintPreview.
  virtual bool previewOption() = 0;

  // --- intake of one job, in this order -----------------------------------------------
  // Creates the print session, settings and printer; answers the options as
  // a dictionary (name -> text).
  virtual platform::Dictionary cupsOptionToPrintSettings(const std::string& options) = 0;
  virtual void centerCheck(const platform::Dictionary& options) = 0;
  virtual void rotateCheck(const platform::Dictionary& options) = 0;
  virtual void noTBSpaceCheck(const platform::Dictionary& options) = 0;
  // The first page's boxes of the PDF at pdfPath as the intake read them
  // already: initializeWithOptions for that path does not read the file.
  virtual void useFirstPageOf(const std::string& /*pdfPath*/,
                              const platform::PdfPageBoxes& /*boxes*/) {}
  virtual void initializeWithOptions(const platform::Dictionary& options,
                                     const std::string& pdfPath) = 0;
  // The job's options that were out of range and count as not given
  // ("KEY=VALUE (REASON)"), once the options are read.
  virtual std::vector<std::string> refusedOptions() const { return {}; }
  // The job's title at the queue when it is printed again: the document's
  // name as handed over.
  virtual void setJobTitle(const std::string& /*title*/) {}
  // The page count of the PDF (0 when it cannot be opened).
  virtual std::uint64_t getPDFPage(const std::string& pdfPath) = 0;

  // --- geometry (points) ------------------------------------------------------------------
  virtual platform::ui::Rect documentPaperRect() const = 0;
  virtual platform::ui::Rect documentPageRect() const = 0;
  virtual HardwareMargins hwMarginSize() const = 0;
  virtual double maxCustomPaperHeight() const = 0;
  virtual double minCustomPaperHeight() const = 0;

  // --- colour ---------------------------------------------------------------------------
  virtual bool isApplicationColorMatchingMode() const = 0;
  virtual void setSrcProfDesc(const std::optional<std::string>& description) = 0;
  virtual std::optional<std::string> srcProfDesc() const = 0;
  // "0" switches application colour matching off.
  virtual void setAppMatchingMode(const std::string& mode) = 0;
  // Whether the job prints fluorescent spot colours.
  virtual bool isFluorescenceSpotColor() const = 0;

  // --- layout -----------------------------------------------------------------------------
  // The full settings the preview's layout model reads and writes its flags
  // into; none: the job is not laid out.
  virtual ZEPPVCupsOption* layoutOptions() { return nullptr; }
};

using JobSettingsFactory = std::function<std::unique_ptr<JobSettings>()>;

}  // namespace proofsheet
