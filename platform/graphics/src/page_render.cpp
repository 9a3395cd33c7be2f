// Drawing a page into a bitmap through Poppler's page renderer.
//
// Poppler draws the page's crop box at a resolution per axis, turned by the
// page's /Rotate plus a turn the caller asks for, into a window of pixels
// counted from the crop box's top-left corner. The layer asks for the
// opposite of the page's turn, so Poppler's pixels stand as the page's own
// coordinates do, and for the one window of pixels the bitmap shows. Its
// pixels are then copied into the bitmap, turned and mirrored as the
// request's transform says: since the transform is axis aligned with the
// same scale as the render, each bitmap pixel takes exactly one of
// Poppler's, stepping by one pixel along a row. Poppler's ARGB32 is BGRA in
// memory and its Gray8 rows are padded to 4 bytes, so the copy also
// reorders the bytes and drops the padding. What lies outside the crop box
// or the clip stays white.
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-rectangle.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "pdf_document_impl.h"

namespace platform::graphics_detail {

namespace {

// How one axis of the page maps onto the bitmap: onto its x axis (0) or
// y axis (1), by a factor and an offset (bitmap = factor × page + offset).
struct AxisMap {
  int bitmapAxis = 0;
  double factor = 1;
  double offset = 0;
  int sign() const { return factor > 0 ? 1 : -1; }
  double pixelsPerUnit() const { return std::fabs(factor); }
};

// The bitmap positions (whole pixels, 0 … size-1) whose centres map into
// the page interval [low, high); empty when first > last.
struct PixelRange {
  double first = 0;
  double last = -1;
  bool empty() const { return first > last; }
};

PixelRange pixelsCovering(const AxisMap& map, double low, double high, int size) {
  PixelRange range;
  // A pixel w covers page value (w + 0.5 - offset) / factor.
  if (map.factor > 0) {
    range.first = std::ceil(low * map.factor + map.offset - 0.5);
    range.last = std::ceil(high * map.factor + map.offset - 0.5) - 1;
  } else {
    range.first = std::floor(high * map.factor + map.offset - 0.5) + 1;
    range.last = std::floor(low * map.factor + map.offset - 0.5);
  }
  range.first = std::max(range.first, 0.0);
  range.last = std::min(range.last, static_cast<double>(size) - 1);
  return range;
}

bool fitsInInt(double value) {
  return std::isfinite(value) && value >= std::numeric_limits<int>::min() &&
         value <= std::numeric_limits<int>::max();
}

// The bytes of one band Poppler draws (see renderPage): 4 MiB for a light
// page, up to 256 MiB for a page whose content takes long to go over.
constexpr std::size_t kBandBytes = std::size_t{4} << 20;
constexpr std::size_t kLargestBandBytes = std::size_t{256} << 20;

// Every band goes over the whole page's content again, so a page of much
// content is drawn in few bands: as many bytes a band as the page inflates
// to, plus a byte for each image pixel it declares (a rough measure of one
// pass's work).
std::size_t bandBytesFor(const PageWork& work) {
  const std::uint64_t pass = work.inflatedBytes + work.imagePixels;
  return static_cast<std::size_t>(
      std::clamp<std::uint64_t>(pass, kBandBytes, kLargestBandBytes));
}

poppler::rotation_enum oppositeTurn(int rotate) {
  switch (rotate) {
    case 90: return poppler::rotate_270;
    case 180: return poppler::rotate_180;
    case 270: return poppler::rotate_90;
    default: return poppler::rotate_0;
  }
}

}  // namespace

Status checkRenderRequest(const PdfPageBoxes& boxes, const RenderRequest& request,
                          const GraphicsLimits& limits) {
  if (!boxes.hasBox()) {
    return Status::failure("the page has no usable media box");
  }
  if (request.format != PixelFormat::RGBX8 && request.format != PixelFormat::Gray8) {
    return Status::failure("pages are rendered as RGBX8 or Gray8");
  }
  const int maxSide = std::min(limits.maxRenderSide, PixelBuffer::kMaxSide);
  if (request.width <= 0 || request.height <= 0 || request.width > maxSide ||
      request.height > maxSide) {
    return Status::failure("a render of " + std::to_string(request.width) + " × " +
                           std::to_string(request.height) + " pixels is refused");
  }
  const std::size_t bytes = static_cast<std::size_t>(request.width) *
                            static_cast<std::size_t>(request.height) *
                            static_cast<std::size_t>(bytesPerPixel(request.format));
  if (bytes > limits.maxRenderBytes || bytes > PixelBuffer::kMaxBytes) {
    return Status::failure("a render of " + std::to_string(bytes) +
                           " bytes is larger than the limit");
  }
  if (!request.transform.isAxisAligned()) {
    return Status::failure("only axis-aligned transforms are rendered");
  }
  if (request.clip && !request.clip->isUsable()) {
    return Status::failure("the clip rectangle is empty or not finite");
  }
  return Status::success();
}

Result<Bitmap> renderPage(PdfDocument::Impl& document, int pageIndex,
                          const RenderRequest& request) {
  const PdfPageBoxes& boxes = document.boxesOf(pageIndex);
  if (Status checked = checkRenderRequest(boxes, request, document.limits); !checked) {
    return checked;
  }
  // What the page declares is measured before Poppler goes over it.
  const Result<PageWork>& work = document.workOf(pageIndex);
  if (!work) {
    return work.status();
  }
  Bitmap bitmap(request.width, request.height, request.format, 255);

  // The part of the page that is drawn: its crop box, cut to the clip.
  std::optional<PdfRect> shown = *boxes.cropBox;
  if (request.clip) {
    shown = intersection(*shown, *request.clip);
  }
  if (!shown) {
    return bitmap;
  }

  const AffineTransform& t = request.transform;
  const bool swapsAxes = t.a == 0;
  const AxisMap pageX = swapsAxes ? AxisMap{1, t.b, t.ty} : AxisMap{0, t.a, t.tx};
  const AxisMap pageY = swapsAxes ? AxisMap{0, t.c, t.tx} : AxisMap{1, t.d, t.ty};
  const int size[2] = {request.width, request.height};
  const PixelRange alongX =
      pixelsCovering(pageX, shown->minX(), shown->maxX(), size[pageX.bitmapAxis]);
  const PixelRange alongY =
      pixelsCovering(pageY, shown->minY(), shown->maxY(), size[pageY.bitmapAxis]);
  if (alongX.empty() || alongY.empty()) {
    return bitmap;
  }

  // Poppler's pixel (i, j) counts from the top-left corner of its crop box:
  // i = floor((x - left) × kx), j = floor((top - y) × ky). Along a bitmap
  // axis w these are i = sign × w + i0 and j = -sign × w + j0.
  const poppler::page& page = *document.drawnPage(pageIndex);
  const poppler::rectf crop = page.page_rect(poppler::crop_box);
  const double left = crop.left();
  const double top = crop.bottom();  // rectf's "bottom" is its larger y
  const double kx = pageX.pixelsPerUnit();
  const double ky = pageY.pixelsPerUnit();
  const double i0 = std::floor(pageX.sign() * (0.5 - pageX.offset) - left * kx);
  const double j0 = std::floor(top * ky - pageY.sign() * (0.5 - pageY.offset));
  const double iFirst = pageX.sign() * alongX.first + i0;
  const double iLast = pageX.sign() * alongX.last + i0;
  const double jFirst = -pageY.sign() * alongY.first + j0;
  const double jLast = -pageY.sign() * alongY.last + j0;
  const double iMin = std::min(iFirst, iLast);
  const double jMin = std::min(jFirst, jLast);
  const double windowWidth = std::fabs(iLast - iFirst) + 1;
  const double windowHeight = std::fabs(jLast - jFirst) + 1;
  if (!fitsInInt(iMin) || !fitsInInt(jMin) || !fitsInInt(iMin + windowWidth) ||
      !fitsInInt(jMin + windowHeight) || !fitsInInt(72.0 * kx) || !fitsInInt(72.0 * ky)) {
    return Status::failure("the page lies too far outside Poppler's coordinates");
  }

  poppler::page_renderer renderer;
  renderer.set_render_hint(poppler::page_renderer::antialiasing, request.antialias);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing,
                           request.antialias && request.textAntialias);
  renderer.set_image_format(request.format == PixelFormat::Gray8 ? poppler::image::format_gray8
                                                                  : poppler::image::format_argb32);

  // Bitmap pixel (u, v), v counted up from the bottom row, takes Poppler's
  // pixel (i, j) of the window; one of u and v moves i, the other j.
  const int bpp = bytesPerPixel(request.format);
  const int iAlongU = pageX.bitmapAxis == 0 ? pageX.sign() : 0;
  const int iAlongV = pageX.bitmapAxis == 1 ? pageX.sign() : 0;
  const int jAlongU = pageY.bitmapAxis == 0 ? -pageY.sign() : 0;
  const int jAlongV = pageY.bitmapAxis == 1 ? -pageY.sign() : 0;
  const auto& uRange = pageX.bitmapAxis == 0 ? alongX : alongY;
  const auto& vRange = pageX.bitmapAxis == 0 ? alongY : alongX;
  const auto iOffset = static_cast<std::ptrdiff_t>(i0 - iMin);
  const auto jOffset = static_cast<std::ptrdiff_t>(j0 - jMin);
  const auto iAt = [&](int u, int v) { return iAlongU * u + iAlongV * v + iOffset; };
  const auto jAt = [&](int u, int v) { return jAlongU * u + jAlongV * v + jOffset; };

  // Poppler draws the window in bands of rows. A band's buffers (Poppler's
  // and the copy its C++ interface answers) are small enough to be reused
  // from band to band; the whole window's would be fresh memory on every
  // render, whose first touch costs more than going over a light page's
  // content once per band. A heavy page gets larger bands (bandBytesFor).
  const int width = static_cast<int>(windowWidth);
  const int height = static_cast<int>(windowHeight);
  const int bandRows = static_cast<int>(std::clamp<std::size_t>(
      bandBytesFor(work.value()) / (static_cast<std::size_t>(width) * 4), 1, INT_MAX));
  PixelBuffer& pixels = bitmap.mutablePixels();
  for (int bandTop = 0; bandTop < height; bandTop += bandRows) {
    const int rows = std::min(bandRows, height - bandTop);
    const poppler::image band = renderer.render_page(
        &page, 72.0 * kx, 72.0 * ky, static_cast<int>(iMin), static_cast<int>(jMin) + bandTop, width,
        rows, oppositeTurn(boxes.rotate));
    if (!band.is_valid() || band.width() != width || band.height() != rows) {
      return Status::failure("Poppler could not render page " + std::to_string(pageIndex + 1));
    }
    // The bitmap pixels whose j lies in the band: j moves by ±1 along one
    // bitmap axis, so they are a run along that axis.
    int u0 = static_cast<int>(uRange.first), u1 = static_cast<int>(uRange.last);
    int v0 = static_cast<int>(vRange.first), v1 = static_cast<int>(vRange.last);
    int& runStart = jAlongU != 0 ? u0 : v0;
    int& runEnd = jAlongU != 0 ? u1 : v1;
    const int along = jAlongU != 0 ? jAlongU : jAlongV;
    const auto first = static_cast<std::ptrdiff_t>(bandTop - jOffset) * along;
    const auto last = static_cast<std::ptrdiff_t>(bandTop + rows - 1 - jOffset) * along;
    runStart = static_cast<int>(std::max<std::ptrdiff_t>(runStart, std::min(first, last)));
    runEnd = static_cast<int>(std::min<std::ptrdiff_t>(runEnd, std::max(first, last)));

    const std::ptrdiff_t stride = band.bytes_per_row();
    const std::ptrdiff_t step = jAlongU * stride + iAlongU * bpp;
    const auto* source = reinterpret_cast<const std::uint8_t*>(band.const_data());
    for (int v = v0; v <= v1 && u0 <= u1; ++v) {
      std::uint8_t* out = pixels.mutableRow(request.height - 1 - v).data() +
                          static_cast<std::ptrdiff_t>(u0) * bpp;
      const std::uint8_t* in = source + (jAt(u0, v) - bandTop) * stride + iAt(u0, v) * bpp;
      if (request.format == PixelFormat::Gray8 && step == 1) {
        // Upright and not mirrored: the run is one stretch of Poppler's row.
        std::memcpy(out, in, static_cast<std::size_t>(u1 - u0 + 1));
      } else if (request.format == PixelFormat::Gray8) {
        for (int u = u0; u <= u1; ++u, in += step) {
          *out++ = *in;
        }
      } else {
        for (int u = u0; u <= u1; ++u, in += step, out += 4) {
          out[0] = in[2];
          out[1] = in[1];
          out[2] = in[0];
          out[3] = 255;
        }
      }
    }
  }
  return bitmap;
}

}  // namespace platform::graphics_detail
