// The source-profile scan of a spooled PDF: whether any page draws a named
// object (the "Do" operator with an XObject of the page's resources), and
// the description of the first ICC profile such an object's colour space
// embeds, in page order. An object drawn in a device colour space counts as
// sRGB: its description is the one of the system's "sRGB Profile.icc".
//
// The preview runs one scan at a time, under the application-wide lock
// (ZEPPVController::spoolPdfScan); the scanner itself keeps its results in
// its own fields.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace proofsheet {

class ZEPPVPDFScanner {
 public:
  // Scans the PDF at path (a file-system path). A PDF that cannot be opened,
  // or a page whose content stream cannot be read, leaves the fields as they
  // were.
  void scanPDFWithURL(const std::filesystem::path& path);

  // The source profile's description; none before a scan that found a
  // drawn object.
  const std::optional<std::string>& srcProfileDescription() const { return srcProfileDescription_; }
  bool isImObj() const { return isImObj_; }

 private:
  std::optional<std::string> srcProfileDescription_;
  bool isImObj_ = false;
};

// The system sRGB profile the scanner names for device colour spaces.
inline constexpr const char* kSystemSRGBProfile = "/System/Library/ColorSync/Profiles/sRGB Profile.icc";

}  // namespace proofsheet
