// A small stand-in for the job's full settings (ZEPPVCupsOption), enough for
// the intake and the document: the options as libcups parses them, the
// printer check over the queue's PPD, the page count, application colour
// matching from KLVQColorMatchingMode ("1" on) and the source profile's
// description. Its geometry is empty and it writes nothing back. The
// complete job settings replace it behind JobSettings.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "job_settings.h"

namespace proofsheet {

class StandInJobSettings final : public JobSettings {
 public:
  static std::unique_ptr<JobSettings> make() { return std::make_unique<StandInJobSettings>(); }

  bool createPrinterWithID(const std::string& printerID) override;
  bool previewOption() override;

  platform::Dictionary cupsOptionToPrintSettings(const std::string& options) override;
  void centerCheck(const platform::Dictionary&) override {}
  void rotateCheck(const platform::Dictionary&) override {}
  void noTBSpaceCheck(const platform::Dictionary&) override {}
  void initializeWithOptions(const platform::Dictionary& options,
                             const std::string& pdfPath) override;
  std::uint64_t getPDFPage(const std::string& pdfPath) override;

  platform::ui::Rect documentPaperRect() const override { return {}; }
  platform::ui::Rect documentPageRect() const override { return {}; }
  HardwareMargins hwMarginSize() const override { return {}; }
  double maxCustomPaperHeight() const override { return 0; }
  double minCustomPaperHeight() const override { return 0; }

  bool isApplicationColorMatchingMode() const override { return appMatching_ == "1"; }
  void setSrcProfDesc(const std::optional<std::string>& description) override {
    srcProfDesc_ = description;
  }
  std::optional<std::string> srcProfDesc() const override { return srcProfDesc_; }
  void setAppMatchingMode(const std::string& mode) override { appMatching_ = mode; }
  bool isFluorescenceSpotColor() const override { return false; }

 private:
  std::optional<std::filesystem::path> ppdPath_;
  std::string appMatching_ = "0";
  std::optional<std::string> srcProfDesc_;
};

}  // namespace proofsheet
