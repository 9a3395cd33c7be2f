// One preview document per accepted job: it owns the job's settings and the
// preview data model, shows the window of the nib "Preview" with its
// configuration panel, and, when the job uses application colour matching,
// scans the spooled PDF for its source profile on a thread of its own
// before it deletes the spool file with its job folder. The spool file is
// deleted exactly once: right after loading without application colour
// matching, else at the end of the scan. A preview document is never
// edited, so closing it never asks to save.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "job_settings.h"
#include "opened_job_pdf.h"
#include "platform/core/value.h"
#include "platform/ui/document.h"
#include "platform/ui/matrix.h"
#include "platform/ui/text_field.h"
#include "preview_parts.h"
#include "proofsheet/proof_image.h"

namespace proofsheet {

// The user-defaults key of the preview's configuration: {"UnitMode",
// "IccProfileMode"}.
inline constexpr const char* kPreviewConfigurationKey = "PreviewConfiguration";

class ZEPPVDocument : public platform::ui::Document,
                      public std::enable_shared_from_this<ZEPPVDocument> {
 public:
  // init: the unit mode from the locale (0 millimetres when it is metric,
  // else 1 inches), images kept.
  ZEPPVDocument();
  ~ZEPPVDocument() override;
  std::string className() const override { return "ZEPPVDocument"; }

  // Null without job settings.
  static std::shared_ptr<ZEPPVDocument> initWithCupsOption(std::unique_ptr<JobSettings> settings);

  std::string windowNibName() const override { return "Preview"; }
  // Loads "Preview" with this document as the owner.
  void makeWindowControllers() override;
  void awakeFromNib() override;
  void localizedConfiguration();
  bool isDocumentEdited() const override { return false; }

  // --- job values, set at intake ------------------------------------------------------
  void setPageNumber(std::uint64_t count) { pageNumber_ = count; }
  std::uint64_t pageNumber() const { return pageNumber_; }
  void setDocumentPaperSize(platform::ui::Rect rect) { paperRect_ = rect; }
  platform::ui::Rect documentPaperSize() const { return paperRect_; }
  void setDocumentPageSize(platform::ui::Rect rect) { pageRect_ = rect; }
  platform::ui::Rect documentPageSize() const { return pageRect_; }
  void setHWMarginSize(HardwareMargins margins) { hwMarginSize_ = margins; }
  HardwareMargins hwMarginSize() const { return hwMarginSize_; }
  void setMaxCustomPaperHeight(double height) { maxCustomPaperHeight_ = height; }
  double maxCustomPaperHeight() const { return maxCustomPaperHeight_; }
  void setMinCustomPaperHeight(double height) { minCustomPaperHeight_ = height; }
  double minCustomPaperHeight() const { return minCustomPaperHeight_; }
  void setOrientationRequested(std::int64_t value) { orientationRequested_ = value; }
  std::int64_t orientationRequestedValue() const { return orientationRequested_; }
  // The file's bytes as the intake read them, shared by the layout's page
  // records; none until set.
  void setPrintData(platform::PdfDocument::Bytes bytes) { printData_ = std::move(bytes); }
  const platform::PdfDocument::Bytes& printData() const { return printData_; }
  void setDocumentName(std::string name) { documentName_ = std::move(name); }
  const std::string& documentName() const { return documentName_; }

  JobSettings& cupsOption() const { return *cupsOption_; }
  ZEPPVData& previewData() const { return *previewData_; }
  ZEPPVData& pageData() const { return *previewData_; }
  ZEPPVWindowController* windowController() const { return controller; }

  bool imageKeep() const { return imageKeep_; }
  void setImageKeep(bool keep) { imageKeep_ = keep; }
  std::string isKeepImage() const { return imageKeep_ ? "YES" : "NO"; }
  static bool isMetric();
  void updateView();
  void reloadView();

  // --- the configuration panel ----------------------------------------------------------
  int unitMode() const { return unitMode_; }
  int iccProfileMode() const { return iccProfileMode_; }
  void showConfiguration();
  void selectunitMode();
  void selectIccProfileMode();
  void loadConfiguration();
  void saveConfiguration() const;

  // --- the spooled PDF ------------------------------------------------------------------
  // Hands the PDF to the preview data model; with application colour
  // matching starts the scan thread, else deletes the spool file at once;
  // then updates the views and shows the window. The document the intake
  // opened is the layout's (none: the file is opened here), with the
  // preview copy it turned (none: turned here when the job asks for it).
  void addPDF(const std::filesystem::path& pdf,
              std::shared_ptr<const platform::PdfDocument> opened = nullptr,
              std::optional<ZEPPVData::TurnedCopy> turned = std::nullopt);
  // A page's content detected in the background: the layout is made again
  // on a later turn of the main loop, once for all the pages detected until
  // then.
  void contentDetected();
  // The scan thread's work (scanSpoolPDF:) and its end on the main loop.
  void scanSpoolPDF(const std::filesystem::path& pdf);
  void endScanSpoolPDF(const std::filesystem::path& pdf);
  // Whether the spool file has been deleted (once) and the job taken in
  // completely (loaded, and scanned when it had to be).
  bool spoolDeleted() const { return spoolDeleted_.load(); }

  bool isShowSpotColorNotExistsAlertMessage() const;

  // Prints the job as its window shows it, without the confirmation: the
  // same steps as the window's Print button after it
  // (ZEPPVWindowController::printAsShown). Answers whether the scheduler
  // took the job.
  bool printLaidOutJob();

  // Told (on the main loop) once the job is taken in completely.
  void setTakenInHandler(std::function<void(ZEPPVDocument&)> handler) {
    takenIn_ = std::move(handler);
  }

  // Shows a window of the document's other than its own (the configuration
  // panel) on the screen the program shows its windows on.
  void setShowWindowHandler(std::function<void(const std::shared_ptr<platform::ui::Window>&)> handler) {
    showWindow_ = std::move(handler);
  }

  // Scan threads still running in the process (the program waits for them
  // before it ends).
  static int runningScans();

  // --- outlets (the nib "Preview") ------------------------------------------------------
  std::shared_ptr<platform::ui::Window> previewWindow_;
  platform::ui::Matrix* unitMatrix_ = nullptr;
  std::shared_ptr<platform::ui::Window> configPanel_;
  platform::ui::TextField* unitLabel_ = nullptr;
  ZEPPVWindowController* controller = nullptr;
  platform::ui::TextField* colorMatchingIccProfileField_ = nullptr;
  platform::ui::Matrix* iccProfileMatrix_ = nullptr;

 private:
  // What the layout's page records ask of the document.
  class PageHost : public PreviewPageDocument {
   public:
    explicit PageHost(ZEPPVDocument& document) : document_(document) {}
    void updateView() override { document_.updateView(); }
    void contentDetected() override { document_.contentDetected(); }
    PMRect hwMarginSize() const override;
    std::optional<std::string> isKeepImage() const override { return document_.isKeepImage(); }
    ZEPPVCupsOption* jobOptions() const override;
    // Made anew from the job's settings at each ask.
    const ZEPPVProofImage* imageProperty() const override;

   private:
    ZEPPVDocument& document_;
    mutable std::unique_ptr<ZEPPVProofImage> imageProperty_;
  };

  void deleteSpoolFile(const std::filesystem::path& pdf);

  std::unique_ptr<JobSettings> cupsOption_;
  int unitMode_ = 0;
  std::string documentName_;
  std::uint64_t pageNumber_ = 0;
  platform::ui::Rect paperRect_;
  platform::ui::Rect pageRect_;
  HardwareMargins hwMarginSize_;
  double maxCustomPaperHeight_ = 0;
  double minCustomPaperHeight_ = 0;
  bool imageKeep_ = true;
  std::unique_ptr<ZEPPVData> previewData_;
  platform::PdfDocument::Bytes printData_;
  PageHost pageHost_{*this};
  std::int64_t orientationRequested_ = 0;
  int iccProfileMode_ = 0;
  std::atomic<bool> spoolDeleted_{false};
  // A layout for the pages' detected contents is posted and not made yet.
  bool layoutPending_ = false;
  std::function<void(ZEPPVDocument&)> takenIn_;
  std::function<void(const std::shared_ptr<platform::ui::Window>&)> showWindow_;
};

}  // namespace proofsheet
