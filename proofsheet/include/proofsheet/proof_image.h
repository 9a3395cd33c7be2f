// The proof image of the print preview: one rendered page bitmap with the
// job's colour adjustments (cyan, magenta and yellow balance, contrast,
// brightness; for monochrome printing the grey or black-and-white conversion
// and the monochrome tone), which it applies once, just before the bitmap is
// first drawn, through a table of six 256-entry curves:
//
//   curve 0..2  red, green, blue: contrast, brightness, colour balance
//   curve 3..5  monochrome tone of red, green, blue
//
// The curves themselves are colourcurves' builders; this class decides which
// of them the job's values call for and runs every pixel through the table.
//
// The bitmap is rendered (proof_rendering.cpp) as the print path places the
// page on the paper (proof_page_placement.h). With soft proof on (an output
// profile that reads as an RGB ICC profile) its pixels hold the output
// profile's values, and drawInRect shows them converted back to sRGB; it
// can also show the fluorescent spot-colour areas alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "colourcurves/bitmap.h"
#include "colourcurves/curves.h"
#include "platform/core/pixel_buffer.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pdf_document.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/geometry.h"
#include "proofsheet/proof_page_placement.h"
#include "proofsheet/spot_colour_data.h"

namespace proofsheet {

// The six curves, red, green, blue, then the tone curves of red, green, blue.
using MCTTInfo = std::array<colourcurves::Curve, 6>;

// Channel masks of the colour curves.
inline constexpr unsigned kMCTRed = 1, kMCTGreen = 2, kMCTBlue = 4;
inline constexpr unsigned kMCTAllChannels = kMCTRed | kMCTGreen | kMCTBlue;

// The largest output profile read for soft proof; a larger file is no
// profile and the bitmap stays in generic RGB.
inline constexpr std::size_t kMaxOutputProfileBytes = std::size_t{16} << 20;

// The colour-matching mode for which the adjustments are simulated; with any
// other mode only the monochrome conversion shows.
inline constexpr const char* kVendorColorMatching = "AP_VendorColorMatching";

class ZEPPVProofImage {
 public:
  ZEPPVProofImage() = default;
  // Copies hold their own values; use copy() for the preview's copy.
  ZEPPVProofImage(const ZEPPVProofImage&) = delete;
  ZEPPVProofImage& operator=(const ZEPPVProofImage&) = delete;

  // A new proof image with the same output profile, matching mode,
  // monochrome value, type and tones, balances, contrast, brightness and
  // re-render request; no bitmap, table, job options or spot-colour data.
  std::unique_ptr<ZEPPVProofImage> copy() const;

  // The rendered page (RGBX8 or RGBA8; a Gray8 bitmap is drawn unadjusted).
  void setImageData(platform::PixelBuffer image) {
    imageData_ = std::move(image);
    bitmapProfile_.reset();
    screenImage_ = {};
    shownImage_ = {};
  }
  const platform::PixelBuffer& imageData() const { return imageData_; }
  // Why the last makeProofImageWithPDF drew a white page instead of the
  // page (a limit of the graphics layer or its drawing budget, as the
  // layer words it); empty when it drew the page.
  const std::string& drawingFailure() const { return drawingFailure_; }

  void setOutputProfile(std::optional<std::string> path) { outputProfile_ = std::move(path); }
  std::optional<std::string> outputProfile() const { return outputProfile_; }
  void setMatchingMode(std::string mode) { matchingMode_ = std::move(mode); }
  const std::string& matchingMode() const { return matchingMode_; }

  // 0 colour, 1 monochrome (grey), 3 black and white; other values count as
  // colour in the pixel pass.
  void setMonochrome(std::int64_t value) { monochrome_ = value; }
  void setMonochromeType(std::int64_t value) { monochromeType_ = value; }
  void setMonochromeToneX(std::int64_t value) { monochromeToneX_ = value; }
  void setMonochromeToneY(std::int64_t value) { monochromeToneY_ = value; }
  void setCyanBalance(std::int64_t value) { cyanBalance_ = value; }
  void setMagentaBalance(std::int64_t value) { magentaBalance_ = value; }
  void setYellowBalance(std::int64_t value) { yellowBalance_ = value; }
  void setContrast(std::int64_t value) { contrast_ = value; }
  void setBrightness(std::int64_t value) { brightness_ = value; }
  // An absent value is no adjustment.
  std::optional<std::int64_t> monochrome() const { return monochrome_; }
  std::optional<std::int64_t> monochromeType() const { return monochromeType_; }
  std::optional<std::int64_t> monochromeToneX() const { return monochromeToneX_; }
  std::optional<std::int64_t> monochromeToneY() const { return monochromeToneY_; }
  std::optional<std::int64_t> cyanBalance() const { return cyanBalance_; }
  std::optional<std::int64_t> magentaBalance() const { return magentaBalance_; }
  std::optional<std::int64_t> yellowBalance() const { return yellowBalance_; }
  std::optional<std::int64_t> contrast() const { return contrast_; }
  std::optional<std::int64_t> brightness() const { return brightness_; }

  // The re-render request of the page image record.
  void setBool(bool value) { boolValue_ = value; }
  bool getBool() const { return boolValue_; }

  // Kept for the page rendering.
  void setSpotColorData(std::shared_ptr<const ZEPPVSpotColorData> data) {
    spotColorData_ = std::move(data);
  }
  const std::shared_ptr<const ZEPPVSpotColorData>& spotColorData() const { return spotColorData_; }
  void setSpotColorAreaDisplayMode(std::uint16_t mode) { spotColorReplaceMode_ = mode; }
  std::uint16_t spotColorAreaDisplayMode() const { return spotColorReplaceMode_; }

  // The job's placement values (none: the media box scaled onto the draw
  // rectangle).
  void setJobOptions(std::optional<ProofJobOptions> options) { jobOptions_ = std::move(options); }
  const std::optional<ProofJobOptions>& jobOptions() const { return jobOptions_; }

  // --- rendering (proof_rendering.cpp) ----------------------------------------
  // Renders `clip` (page points) of the page (from 0) into a new bitmap of
  // `size` pixels (each side rounded: plus a half, truncated); no bitmap
  // when a side rounds to nothing. A page that cannot be drawn leaves the
  // bitmap white.
  void makeProofImageWithPDF(const platform::PdfDocument* pdf, std::int64_t page,
                             platform::ui::Rect clip, platform::ui::Size size);
  // The rectangle, in bitmap pixels (y up from the bottom-left corner), onto
  // which the page's art box is drawn so that clip fills the bitmap; zero
  // without a page.
  static platform::ui::Rect getDrawRecWithPDF(const platform::PdfDocument* pdf, std::int64_t page,
                                              platform::ui::Rect clip, platform::ui::Size size);
  // The page placed into R of a white bitmap of width × height in device
  // RGB, and the white bands painted; the bitmap stays white when the page
  // cannot be drawn.
  platform::Bitmap drawPDF(const platform::PdfDocument* pdf, std::int64_t page, int width,
                           int height, platform::ui::Rect R, bool antialias) const;
  // The same, antialiasing off, with every pixel that is not a spot colour
  // turned white (the spot-colour area display's rewrite).
  platform::Bitmap drawPDFwithSpotColorApplied(const platform::PdfDocument* pdf,
                                               std::int64_t page, int width, int height,
                                               platform::ui::Rect R) const;
  // The output profile the bitmap's pixels are in (soft proof), or none
  // (generic RGB, shown as it is).
  const std::optional<platform::ColourProfile>& bitmapProfile() const { return bitmapProfile_; }
  // The output profile read for soft proof: an RGB ICC profile of at most
  // kMaxOutputProfileBytes, only read; none for anything else.
  static std::optional<platform::ColourProfile> readOutputProfile(const std::string& path);

  // Applies the adjustments when any is set (the first time only: the pass
  // clears them), then draws the whole bitmap into rect as one image, in
  // sRGB for the screen. Where rect is smaller on the screen (the context's
  // current transform, then windowScale window units a view unit) than the
  // bitmap's pixels, the bitmap is averaged down to that size first, so
  // that thin lines stay visible at low zooms. Nothing is drawn without a
  // bitmap.
  void drawInRect(platform::ui::GraphicsContext& context, platform::ui::Rect rect,
                  double windowScale = 1);
  // The pixels drawInRect puts into the draw list.
  const platform::PixelBuffer& screenImage();

  // The pixel pass: builds the table and gives the bitmap its adjusted copy,
  // then clears the balances, contrast, brightness and monochrome value.
  void DrawRectFromColorOption();

  // The curve builders, on the colour curves the channel mask selects.
  void initMCTTable(unsigned mask);
  void updateMCTTable(unsigned mask);
  void updateMCTTableContrast(unsigned mask);
  void updateMCTTableBrightness(unsigned mask);
  void updateMCTTableColorBalance(unsigned mask);
  // All three tone curves, whatever the mask.
  void updateMCTMonochromeToneTable(unsigned mask);
  // The intensity curve (the print dialog's colour preview shares it).
  static void updateMCTTableIntensity(colourcurves::Curve* curve,
                                      std::optional<double> intensity) {
    colourcurves::updateMCTTableIntensity(curve, intensity);
  }
  const MCTTInfo& mctTable() const { return table_; }

  // Runs every pixel of bitmap through the table (the pass's inner step):
  // with monochrome 1 or 3 the luminance through a colour curve and then a
  // tone curve, otherwise each channel through its colour curve.
  void applyTable(colourcurves::Bitmap& bitmap) const;

 private:
  // Calls walk(adjust), where walk calls adjust(r, g, b) on every pixel's
  // colour bytes and adjust runs them through the table: with monochrome 1
  // or 3 the luminance through a colour curve and then a tone curve,
  // otherwise each channel through its colour curve.
  template <class Walk>
  void applyTableWith(Walk&& walk) const {
    const auto& t = table_;
    if (monochrome_ && (*monochrome_ == 1 || *monochrome_ == 3)) {
      walk([&t](std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
        const double luminance = kLumaRed * r + kLumaGreen * g + kLumaBlue * b;
        const auto y = static_cast<std::uint8_t>(static_cast<unsigned>(luminance) & 0xFF);
        r = t[3][t[0][y]];
        g = t[4][t[1][y]];
        b = t[5][t[2][y]];
      });
    } else {
      walk([&t](std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
        r = t[0][r];
        g = t[1][g];
        b = t[2][b];
      });
    }
  }
  // Luminance weights of the grey conversion: 4899, 9617 and 1868 / 16384.
  static constexpr double kLumaRed = 0.29901123046875;
  static constexpr double kLumaGreen = 0.58697509765625;
  static constexpr double kLumaBlue = 0.114013671875;

 private:
  bool needsAdjusting() const;

  platform::PixelBuffer imageData_;
  // Set by drawPDF, which answers a white page when the page cannot be drawn.
  mutable std::string drawingFailure_;
  // The output profile imageData_ is in, and imageData_ converted to sRGB
  // (made when first drawn).
  std::optional<platform::ColourProfile> bitmapProfile_;
  platform::PixelBuffer screenImage_;
  // screenImage_ averaged down to the size it was last drawn at, and the
  // pixels it was made from.
  platform::PixelBuffer shownImage_;
  const std::uint8_t* shownFrom_ = nullptr;
  std::optional<ProofJobOptions> jobOptions_;
  bool boolValue_ = false;
  std::optional<std::string> outputProfile_;
  std::string matchingMode_;
  MCTTInfo table_{};
  std::optional<std::int64_t> monochrome_, monochromeType_, monochromeToneX_, monochromeToneY_;
  std::optional<std::int64_t> cyanBalance_, magentaBalance_, yellowBalance_;
  std::optional<std::int64_t> contrast_, brightness_;
  std::shared_ptr<const ZEPPVSpotColorData> spotColorData_;
  std::uint16_t spotColorReplaceMode_ = 0;
};

}  // namespace proofsheet
