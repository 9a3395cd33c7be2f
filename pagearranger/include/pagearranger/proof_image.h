// The free layout application's proof image: the colour settings of a page
// preview and the bitmap rendered with them. The page preview asks it to
// render one clip of a PDF page at a pixel size; it draws the page into an
// RGB or grey bitmap as its colour mode says, applies the treatment the mode
// names, keeps the output profile's bytes with the rendering when the
// settings match through that profile, and draws the bitmap into a view.
// Two proof images compare equal (isSameProofSetting) when a cached
// rendering of one still fits the other's settings.
//
// Pages are drawn by a ProofPageSource, so the proof image does not depend
// on how PDF pages are rendered.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/pixel_buffer.h"
#include "platform/core/value.h"
#include "platform/graphics/bitmap.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/geometry.h"

namespace pagearranger {

// A page drawn onto a bitmap: page point p lands at (p.x × scaleX + originX,
// p.y × scaleY + originY) in the bitmap's pixels, counted from its bottom-left
// corner upward. The bitmap is width × height of format (RGBX8 or Gray8),
// white where the page does not draw, rows top first.
struct ProofPageRender {
  int page = 0;  // from 0
  platform::PixelFormat format = platform::PixelFormat::RGBX8;
  int width = 0, height = 0;
  double scaleX = 1, scaleY = 1;
  double originX = 0, originY = 0;
};

// The job's PDF as the proof image sees it.
class ProofPageSource {
 public:
  virtual ~ProofPageSource() = default;
  virtual int pageCount() const = 0;
  // The page's bounds (the size the preview lays the page out at) and its
  // media box; nothing for a page without a usable box.
  virtual std::optional<platform::ui::Rect> pageBounds(int page) const = 0;
  virtual std::optional<platform::ui::Rect> mediaBox(int page) const = 0;
  // The rendered bitmap, or an empty buffer when the page cannot be drawn.
  virtual platform::PixelBuffer render(const ProofPageRender& request) const = 0;
  // Why the last render answered an empty buffer, when the source knows
  // (a limit of the graphics layer or its drawing budget); empty otherwise.
  virtual std::string renderFailure() const { return {}; }
};

class ZEPFLProofImage {
 public:
  // Matching mode 2: colours matched through the output profile.
  static constexpr std::int64_t kMatchThroughProfile = 2;

  ZEPFLProofImage() = default;
  ZEPFLProofImage(const ZEPFLProofImage&) = delete;
  ZEPFLProofImage& operator=(const ZEPFLProofImage&) = delete;

  // The settings: output profile and the fifteen integers; no rendering,
  // no profile data, no isNewImgcore.
  std::unique_ptr<ZEPFLProofImage> copy() const;

  // Settings (plain values).
  std::optional<std::string> outputProfile;  // a URL string
  std::int64_t colorMode = 0;
  std::int64_t matchingMode = 0;
  std::int64_t cyanBalance = 0, magentaBalance = 0, yellowBalance = 0;
  std::int64_t saturation = 0, contrast = 0, brightness = 0;
  std::int64_t grayAdjust = 0, grayAdjustXAxis = 0, grayAdjustYAxis = 0;
  std::int64_t highlight = 0, shadow = 0, gamma = 0, tone = 0;
  bool isNewImgcore = false;

  // True when a rendering made with other's settings fits this one's: never
  // across colour modes; within one, the settings the mode compares.
  bool isSameProofSetting(const ZEPFLProofImage& other) const;
  bool isSameColorAdjustSetting(const std::optional<std::string>& profile,
                                std::int64_t cyan, std::int64_t magenta, std::int64_t yellow,
                                std::int64_t saturationValue, std::int64_t contrastValue,
                                std::int64_t brightnessValue, std::int64_t grayAdjustValue,
                                std::int64_t grayAdjustX, std::int64_t grayAdjustY,
                                std::int64_t highlightValue, std::int64_t shadowValue,
                                std::int64_t gammaValue, std::int64_t toneValue) const;

  // Renders clip (page points) of page at size (pixels), treats and keeps
  // the result. No rendering when the rounded size has no pixels.
  void makeProofImageWithPDF(const ProofPageSource* pdf, int page, platform::ui::Rect clip,
                             platform::ui::Size size);
  // The current rendering (empty when there is none), which carries the
  // profile bytes kept with it (Bitmap::iccProfile).
  const platform::Bitmap& imageData() const { return imageData_; }
  // Why the last makeProofImageWithPDF left the page white (the page
  // source's reason); empty when it drew the page.
  const std::string& drawingFailure() const { return drawingFailure_; }

  // Draws the rendering scaled into rect; nothing when there is none.
  void drawInRect(platform::ui::GraphicsContext& context, platform::ui::Rect rect) const;

  // Reads the output profile's bytes when the settings match through it
  // (colour mode 1, 4, 8 or 11 and matching mode 2); otherwise none.
  void readProfileData();
  const std::optional<platform::Data>& profileData() const { return profileData_; }
  // The file-system path of a file URL naming an existing file that is not
  // a folder.
  static std::optional<std::filesystem::path> getColorProfilePathWithName(const std::string& url);

  // The rectangle, in bitmap pixels, the page's bounds are drawn onto so
  // that clip fills a bitmap of size.
  static platform::ui::Rect getDrawRec(const platform::ui::Size& pageBounds,
                                       platform::ui::Rect clip, platform::ui::Size pixelSize);

  // The treatments, on the current rendering.
  void bitmapColorAdjust();
  void bitmapBlackConversion();

 private:
  bool rendersGrey() const;
  void createImage(const ProofPageSource* pdf, int page, platform::ui::Rect clip,
                   platform::ui::Size size, platform::PixelFormat format);
  void adjustColours(bool withBalances);

  platform::Bitmap imageData_;
  std::string drawingFailure_;
  std::optional<platform::Data> profileData_;
};

}  // namespace pagearranger
