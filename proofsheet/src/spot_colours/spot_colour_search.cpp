// The search of a page for spot-colour pixels, band by band on an operation
// queue.
#include <atomic>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/operation_queue.h"
#include "proofsheet/spot_colour_data.h"

namespace proofsheet {

namespace {

// Rounding as the page geometry does it: add a half and truncate.
double roundHalfUp(double value) { return std::trunc(value + 0.5); }

}  // namespace

std::optional<SpotColourBandLayout> spotColourBandLayout(double boxWidth, double boxHeight,
                                                         int resolution) {
  if (!std::isfinite(boxWidth) || !std::isfinite(boxHeight) || resolution <= 0)
    return std::nullopt;
  const double width = roundHalfUp(roundHalfUp(boxWidth) * resolution / 72.0);
  const double height = roundHalfUp(roundHalfUp(boxHeight) * resolution / 72.0);
  if (width <= 0 || height <= 0) return std::nullopt;
  // A single row over the budget would give bands of no rows: no search.
  if (4 * width > static_cast<double>(ZEPPVSpotColorData::kBandBudgetBytes)) return std::nullopt;
  const double bandRows = std::min(
      static_cast<double>(ZEPPVSpotColorData::kBandBudgetBytes / (4 * static_cast<std::int64_t>(width))),
      height);
  // Bands are numbered by an int.
  const double bandCount = std::ceil(height / bandRows);
  if (bandCount > std::numeric_limits<int>::max()) return std::nullopt;

  SpotColourBandLayout layout;
  layout.width = static_cast<std::int64_t>(width);
  layout.height = static_cast<std::int64_t>(height);
  layout.bandRows = static_cast<std::int64_t>(bandRows);
  layout.bandCount = static_cast<int>(bandCount);
  const double bandWidthPoints = width * 72.0 / resolution;
  layout.bandHeightPoints = 72.0 * static_cast<double>(layout.bandRows) / resolution;
  layout.scaleX = width / roundHalfUp(bandWidthPoints);
  layout.scaleY = static_cast<double>(layout.bandRows) / roundHalfUp(layout.bandHeightPoints);
  return layout;
}

bool ZEPPVSpotColorData::bandHasSpotColour(const platform::PixelBuffer& pixels, int width,
                                           int height) const {
  if (pixels.width() != width || pixels.height() != height ||
      platform::bytesPerPixel(pixels.format()) != 4)
    return false;
  const auto bytes = pixels.bytes();
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
    // Most pixels fail on red alone; the records are tried only for the rest.
    if (bytes[i] <= kSpotRedFloor) continue;
    if (matchingRecord(bytes[i], bytes[i + 1], bytes[i + 2])) return true;
  }
  return false;
}

bool ZEPPVSpotColorData::isContainSpotColorPixelInPDFPage(const SpotColourBandRenderer& renderer,
                                                          int page, int resolution) const {
  const auto box = renderer.mediaBoxSize(page);
  if (!box) return false;
  const auto layout = spotColourBandLayout(box->width, box->height, resolution);
  if (!layout) return false;

  // One flag per search: set once by the first band that finds a pixel,
  // read by the queuing loop below and by every band of this search.
  // The queue is made after it, so its destructor (which waits for the
  // bands) runs first.
  std::atomic<bool> found{false};
  platform::OperationQueue queue(concurrency_);
  for (int k = 0; static_cast<std::int64_t>(k) * layout->bandRows < layout->height &&
                  !found.load();
       ++k) {
    SpotColourBand band;
    band.page = page;
    band.index = k;
    band.scaleX = layout->scaleX;
    band.scaleY = layout->scaleY;
    band.offsetY = k * layout->bandHeightPoints;
    band.width = static_cast<int>(layout->width);
    band.height = static_cast<int>(layout->bandRows);
    if (bandObserver_) bandObserver_(band);
    queue.add([this, &renderer, band, &found] {
      if (found.load()) return;
      const platform::PixelBuffer pixels = renderer.renderBand(band);
      if (found.load()) return;
      if (bandHasSpotColour(pixels, band.width, band.height)) found.store(true);
    });
  }
  queue.waitUntilAllOperationsAreFinished();
  return found.load();
}

}  // namespace proofsheet
