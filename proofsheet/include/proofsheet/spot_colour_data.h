// The fluorescent spot colours chosen for one job: matching records built
// from the fixed table of the printer's spot colours, the test of a rendered
// pixel against them, the rewrite that shows only the spot-colour areas, and
// the search of a page for any matching pixel.
//
// The page search renders the page in horizontal bands (each at most
// 32,000,000 bytes) on an operation queue; the first band that finds a
// matching pixel sets the search's stop flag, which keeps later bands from
// being queued or rendered. Rendering is asked of a SpotColourBandRenderer,
// so the search does not depend on how pages are drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/pixel_buffer.h"

namespace proofsheet {

// A row of the built-in table: the job option key of a spot colour, the
// colour in the document (R, G, B, A) and the colour the preview shows for
// it.
struct SpotColourTableRow {
  std::string_view key;
  std::array<std::uint8_t, 4> spot;
  std::array<std::uint8_t, 4> display;
};
// The eleven fluorescent spot colours, in the table's order.
std::span<const SpotColourTableRow> spotColourTable();
// The keys of all eleven, in the table's order.
std::vector<std::string> spotColourTableKeys();

// Every table colour has red 255, so no pixel with red at or below this
// matches any record.
inline constexpr int kSpotRedFloor = 246;

// One matching record: the row's colours and, per channel, the inclusive
// range of values that counts as the spot colour.
struct SpotColorInfo {
  std::array<std::uint8_t, 4> spot{};
  std::array<std::uint8_t, 4> display{};
  std::uint8_t redMin = 0, redMax = 0;
  std::uint8_t greenMin = 0, greenMax = 0;
  std::uint8_t blueMin = 0, blueMax = 0;
  bool operator==(const SpotColorInfo&) const = default;
};

// A band of a page to render: the page scaled by (scaleX, scaleY) after it
// is moved down by offsetY points (so the band's bottom edge, offsetY points
// above the page's bottom edge, lands on the bitmap's bottom row), onto a
// width × height bitmap filled white, without antialiasing.
struct SpotColourBand {
  int page = 0;
  int index = 0;  // the band's number from the page's bottom, from 0
  double scaleX = 1, scaleY = 1;
  double offsetY = 0;
  int width = 0, height = 0;
};

class SpotColourBandRenderer {
 public:
  virtual ~SpotColourBandRenderer() = default;
  // The page's media box size in points (width, height); nothing when the
  // page has no usable box.
  struct BoxSize {
    double width = 0, height = 0;
  };
  virtual std::optional<BoxSize> mediaBoxSize(int page) const = 0;
  // The band's pixels: RGBX8 (or RGBA8) of band.width × band.height, rows top
  // first. Called from the search's worker threads, several at once.
  // Anything else is a band without spot colours: an empty buffer (the band
  // could not be rendered) or a grey one (no grey lies within a spot
  // colour's ranges).
  virtual platform::PixelBuffer renderBand(const SpotColourBand& band) const = 0;
};

// The band layout of a page at a resolution.
struct SpotColourBandLayout {
  std::int64_t width = 0;       // W, pixels
  std::int64_t height = 0;      // H, pixels
  std::int64_t bandRows = 0;    // B, rows of every band
  int bandCount = 0;
  double scaleX = 1, scaleY = 1;
  double bandHeightPoints = 0;  // h: band k starts k × h points above the bottom
};
// Nothing when the page has no pixels at that resolution, or when one band
// row alone exceeds the band budget (4 × W > 32,000,000 bytes).
std::optional<SpotColourBandLayout> spotColourBandLayout(double boxWidth, double boxHeight,
                                                         int resolution);

class ZEPPVSpotColorData {
 public:
  // The bytes one band's bitmap may take.
  static constexpr std::int64_t kBandBudgetBytes = 32'000'000;

  // One record per key, in order: a key of the table gets its row's colours
  // and ranges of the spot value ± 8 (limited to 0..255); any other key a
  // record that matches nothing.
  void setSpotColorInfo(const std::vector<std::string>& keys);
  std::span<const SpotColorInfo> spotColorInfo() const { return records_; }

  // The first record the pixel matches: its red byte above 246 and all three
  // bytes within the record's ranges.
  std::optional<std::size_t> matchingRecord(std::uint8_t red, std::uint8_t green,
                                            std::uint8_t blue) const;

  // Rewrites pixelCount 4-byte pixels of source into output: a matching
  // pixel keeps its colour, or becomes its record's display colour when the
  // mode's low four bits are 1; every other pixel becomes white; the fourth
  // byte is the source's. True when some pixel matched. Writes nothing and
  // answers false when a buffer holds fewer than pixelCount pixels or the
  // mode's low byte is 0.
  bool replaceSpotColor(std::span<const std::uint8_t> source, std::size_t pixelCount,
                        std::span<std::uint8_t> output, std::uint16_t mode) const;

  // True when some pixel of the page rendered at resolution dots per inch
  // matches a record. Blocks until the search's bands have finished; an
  // exception of the renderer reaches the caller then.
  bool isContainSpotColorPixelInPDFPage(const SpotColourBandRenderer& renderer, int page,
                                        int resolution) const;

  // The search's worker count (the platform's default when unset).
  void setConcurrency(std::optional<int> concurrency) { concurrency_ = concurrency; }
  // Told of every band the search queues, on the searching thread.
  void setBandObserver(std::function<void(const SpotColourBand&)> observer) {
    bandObserver_ = std::move(observer);
  }

 private:
  bool bandHasSpotColour(const platform::PixelBuffer& pixels, int width, int height) const;

  std::vector<SpotColorInfo> records_;
  std::optional<int> concurrency_;
  std::function<void(const SpotColourBand&)> bandObserver_;
};

}  // namespace proofsheet
