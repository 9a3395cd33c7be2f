// The spot-colour records, the pixel test and the rewrite of the spot-colour
// area display.
#include <algorithm>

#include "proofsheet/spot_colour_data.h"

namespace proofsheet {

namespace {

// Spot channels take only the values 0, 85, 170 and 255, so ranges of 8 either way never overlap
// and a pixel fits one row at most. Red is 255 in every row, which gives each the red range 247 to
// 255.
constexpr SpotColourTableRow kTable[] = {
    {"KLVQFluorescentSpotColorFF00FF", {255, 0, 255, 255}, {255, 134, 191, 255}},
    {"KLVQFluorescentSpotColorFF55FF", {255, 85, 255, 255}, {255, 147, 198, 255}},
    {"KLVQFluorescentSpotColorFFAAFF", {255, 170, 255, 255}, {255, 160, 205, 255}},
    {"KLVQFluorescentSpotColorFF00AA", {255, 0, 170, 255}, {255, 148, 176, 255}},
    {"KLVQFluorescentSpotColorFF55AA", {255, 85, 170, 255}, {255, 159, 179, 255}},
    {"KLVQFluorescentSpotColorFFAAAA", {255, 170, 170, 255}, {255, 170, 173, 255}},
    {"KLVQFluorescentSpotColorFF0055", {255, 0, 85, 255}, {255, 154, 154, 255}},
    {"KLVQFluorescentSpotColorFF5555", {255, 85, 85, 255}, {255, 156, 126, 255}},
    {"KLVQFluorescentSpotColorFFAA55", {255, 170, 85, 255}, {255, 178, 120, 255}},
    {"KLVQFluorescentSpotColorFF5500", {255, 85, 0, 255}, {255, 148, 64, 255}},
    {"KLVQFluorescentSpotColorFFAA00", {255, 170, 0, 255}, {255, 167, 39, 255}},
};

// How far a rendered value may stray from the spot colour and still count.
constexpr int kTolerance = 8;

// The sum is done in int and clamped before narrowing: 0 - 8 stored directly would wrap to 248.
std::uint8_t rangeMin(std::uint8_t value) {
  return static_cast<std::uint8_t>(std::max(0, value - kTolerance));
}
// Likewise 255 + 8 = 263 would wrap to 7 without the clamp.
std::uint8_t rangeMax(std::uint8_t value) {
  return static_cast<std::uint8_t>(std::min(255, value + kTolerance));
}

}  // namespace

std::span<const SpotColourTableRow> spotColourTable() { return kTable; }

std::vector<std::string> spotColourTableKeys() {
  std::vector<std::string> keys;
  for (const SpotColourTableRow& row : kTable) keys.emplace_back(row.key);
  return keys;
}

void ZEPPVSpotColorData::setSpotColorInfo(const std::vector<std::string>& keys) {
  // Record i belongs to keys[i]. An unknown key keeps its slot, so the indexes from matchingRecord
  // still line up with the caller's list.
  records_.assign(keys.size(), SpotColorInfo{});
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto row = std::find_if(std::begin(kTable), std::end(kTable),
                                  [&](const SpotColourTableRow& r) { return r.key == keys[i]; });
    if (row == std::end(kTable)) continue;  // an all-zero record never matches
    SpotColorInfo& record = records_[i];
    record.spot = row->spot;
    record.display = row->display;
    record.redMin = rangeMin(row->spot[0]);
    record.redMax = rangeMax(row->spot[0]);
    record.greenMin = rangeMin(row->spot[1]);
    record.greenMax = rangeMax(row->spot[1]);
    record.blueMin = rangeMin(row->spot[2]);
    record.blueMax = rangeMax(row->spot[2]);
  }
}

// Gives the first record whose ranges, ends included, hold all three channels. Once past the red
// floor, 250, 90, 5 matches the FF5500 row: red 247 to 255, green 77 to 93, blue 0 to 8.
std::optional<std::size_t> ZEPPVSpotColorData::matchingRecord(std::uint8_t red,
                                                              std::uint8_t green,
                                                              std::uint8_t blue) const {
  // Besides being a quick exit, this keeps a black pixel from matching the all-zero record of an
  // unknown key.
  if (red <= kSpotRedFloor) return std::nullopt;
  for (std::size_t j = 0; j < records_.size(); ++j) {
    const SpotColorInfo& r = records_[j];
    if (red >= r.redMin && red <= r.redMax && green >= r.greenMin && green <= r.greenMax &&
        blue >= r.blueMin && blue <= r.blueMax)
      return j;
  }
  return std::nullopt;
}

bool ZEPPVSpotColorData::replaceSpotColor(std::span<const std::uint8_t> source,
                                          std::size_t pixelCount, std::span<std::uint8_t> output,
                                          std::uint16_t mode) const {
  // Only the low byte counts here, and its low four bits choose the colour: 0x11 paints display
  // colours, 0x10 keeps the source colours, and 0x100 returns false with the output untouched.
  if ((mode & 0xFF) == 0) return false;
  // A buffer shorter than the count counts as missing (never read or
  // written past its end).
  if (pixelCount > source.size() / 4 || pixelCount > output.size() / 4) return false;
  const bool showDisplayColour = (mode & 0x0F) == 1;
  bool found = false;
  for (std::size_t i = 0; i < pixelCount; ++i) {
    const std::uint8_t* in = source.data() + 4 * i;
    std::uint8_t* out = output.data() + 4 * i;
    const auto record = matchingRecord(in[0], in[1], in[2]);
    if (record) {
      found = true;
      // The two arms yield one temporary array, which the const reference keeps alive for the copy
      // below.
      const auto& colour = showDisplayColour ? records_[*record].display : std::array{in[0], in[1], in[2], in[3]};
      std::copy_n(colour.begin(), 3, out);
    } else {
      std::fill_n(out, 3, std::uint8_t{255});
    }
    // Alpha is carried over for matched and whitened pixels alike. Source and output may be the
    // same buffer, as each pixel is tested and copied before it is overwritten.
    out[3] = in[3];
  }
  return found;
}

}  // namespace proofsheet
