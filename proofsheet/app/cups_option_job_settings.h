// The preview's job settings: JobSettings answered by ZEPPVCupsOption (the
// job's options, its queue and PPD, its geometry and write-back). Alerts
// and the request to end go through ZEPPVAlert and the application
// (ZEPPVAlertHost).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ZEPPVAlert.h"
#include "job_settings.h"
#include "proofsheet/job_settings/cups_option.h"

namespace proofsheet {

class CupsOptionJobSettings final : public JobSettings {
 public:
  CupsOptionJobSettings();
  static std::unique_ptr<JobSettings> make() { return std::make_unique<CupsOptionJobSettings>(); }

  // The full settings, for the job-settings dump and the write-back.
  const ZEPPVCupsOption& cupsOption() const { return cupsOption_; }
  ZEPPVCupsOption& cupsOption() { return cupsOption_; }

  bool createPrinterWithID(const std::string& printerID) override;
  bool previewOption() override;

  platform::Dictionary cupsOptionToPrintSettings(const std::string& options) override;
  void centerCheck(const platform::Dictionary& options) override;
  void rotateCheck(const platform::Dictionary& options) override;
  void noTBSpaceCheck(const platform::Dictionary& options) override;
  void useFirstPageOf(const std::string& pdfPath, const platform::PdfPageBoxes& boxes) override;
  void initializeWithOptions(const platform::Dictionary& options,
                             const std::string& pdfPath) override;
  std::uint64_t getPDFPage(const std::string& pdfPath) override;
  std::vector<std::string> refusedOptions() const override { return cupsOption_.refusedOptions(); }
  void setJobTitle(const std::string& title) override { cupsOption_.setJobTitle(title); }

  platform::ui::Rect documentPaperRect() const override;
  platform::ui::Rect documentPageRect() const override;
  HardwareMargins hwMarginSize() const override;
  double maxCustomPaperHeight() const override { return cupsOption_.maxCustomPaperHeight(); }
  double minCustomPaperHeight() const override { return cupsOption_.minCustomPaperHeight(); }

  bool isApplicationColorMatchingMode() const override {
    return cupsOption_.isApplicationColorMatchingMode();
  }
  void setSrcProfDesc(const std::optional<std::string>& description) override {
    srcProfDesc_ = description;
  }
  std::optional<std::string> srcProfDesc() const override { return srcProfDesc_; }
  void setAppMatchingMode(const std::string& mode) override {
    cupsOption_.setAppMatchingMode(mode);
  }
  bool isFluorescenceSpotColor() const override { return cupsOption_.isFluorescenceSpotColor(); }
  ZEPPVCupsOption* layoutOptions() override { return &cupsOption_; }

 private:
  // Declared before the settings, which keep a pointer to it.
  ZEPPVAlertHost host_;
  ZEPPVCupsOption cupsOption_;
  // The printer of the printer check (createPrinterWithID).
  std::optional<std::string> checkedPrinter_;
  std::optional<std::string> srcProfDesc_;
};

}  // namespace proofsheet
