// Small CUPS raster streams for tests of raster filters and print queues,
// made and read back with libcups' own raster API.
#pragma once

#include <cups/raster.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace suitetest::raster {

struct Page {
  cups_page_header2_t header{};
  std::string pixels;  // cupsBytesPerLine * cupsHeight bytes
};

// A page of width x height pixels in 8-bit grey (1 colour) or 8-bit RGB
// (3 colours), filled with a pattern that differs from line to line.
inline Page makePage(unsigned width, unsigned height, unsigned colours = 1, unsigned seed = 0) {
  Page page;
  cups_page_header2_t& h = page.header;
  std::strcpy(h.MediaClass, "PwgRaster");
  h.HWResolution[0] = h.HWResolution[1] = 300;
  h.PageSize[0] = width * 72 / 300;
  h.PageSize[1] = height * 72 / 300;
  h.cupsWidth = width;
  h.cupsHeight = height;
  h.cupsBitsPerColor = 8;
  h.cupsBitsPerPixel = 8 * colours;
  h.cupsBytesPerLine = width * colours;
  h.cupsColorOrder = CUPS_ORDER_CHUNKED;
  h.cupsColorSpace = colours == 1 ? CUPS_CSPACE_SW : CUPS_CSPACE_SRGB;
  h.cupsNumColors = colours;
  h.NumCopies = 1;
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < h.cupsBytesPerLine; ++x) {
      // Blank runs and repeated lines too, so compression has work to do.
      page.pixels += static_cast<char>(y % 4 == 0 ? 0xFF : (x * 7 + y * 13 + seed) & 0xFF);
    }
  }
  return page;
}

inline ssize_t appendToString(void* context, unsigned char* bytes, std::size_t size) {
  static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), size);
  return static_cast<ssize_t>(size);
}

// A raster stream holding the pages.
inline std::string makeRaster(const std::vector<Page>& pages,
                              cups_mode_t mode = CUPS_RASTER_WRITE_COMPRESSED) {
  std::string stream;
  cups_raster_t* raster = cupsRasterOpenIO(appendToString, &stream, mode);
  for (Page page : pages) {
    cupsRasterWriteHeader2(raster, &page.header);
    cupsRasterWritePixels(raster, reinterpret_cast<unsigned char*>(page.pixels.data()),
                          static_cast<unsigned>(page.pixels.size()));
  }
  cupsRasterClose(raster);
  return stream;
}

struct StringReader {
  std::string_view bytes;
  static ssize_t read(void* context, unsigned char* buffer, std::size_t size) {
    auto* self = static_cast<StringReader*>(context);
    const std::size_t n = std::min(size, self->bytes.size());
    std::memcpy(buffer, self->bytes.data(), n);
    self->bytes.remove_prefix(n);
    return static_cast<ssize_t>(n);
  }
};

// The pages of a raster stream, as far as they can be read whole.
inline std::vector<Page> readRaster(std::string_view stream) {
  std::vector<Page> pages;
  StringReader reader{stream};
  cups_raster_t* raster = cupsRasterOpenIO(StringReader::read, &reader, CUPS_RASTER_READ);
  if (!raster) return pages;
  Page page;
  while (cupsRasterReadHeader2(raster, &page.header)) {
    const unsigned lineBytes = page.header.cupsBytesPerLine;
    page.pixels.assign(std::size_t{lineBytes} * page.header.cupsHeight, '\0');
    unsigned y = 0;
    for (; y < page.header.cupsHeight; ++y) {
      auto* line =
          reinterpret_cast<unsigned char*>(page.pixels.data()) + std::size_t{y} * lineBytes;
      if (cupsRasterReadPixels(raster, line, lineBytes) != lineBytes) break;
    }
    if (y < page.header.cupsHeight) break;
    pages.push_back(page);
  }
  cupsRasterClose(raster);
  return pages;
}

// A page of a raster stream seen through a coarse grid, for pages too large
// to keep whole (a sheet of A3 at 360 dpi in 16-bit RGB is 145 MB): the
// header and the colour of every step-th pixel of every step-th line, as
// 8-bit RGB (the high byte of a 16-bit colour; grey and ink spaces turned
// into light). Only chunked pixels of 1 or 3 colours are read.
struct SampledPage {
  cups_page_header2_t header{};
  unsigned step = 1;
  unsigned columns = 0, rows = 0;
  std::vector<std::array<std::uint8_t, 3>> rgb;  // rows x columns

  // The colour of the sample nearest to pixel (x, y), y from the top line.
  std::array<std::uint8_t, 3> at(unsigned x, unsigned y) const {
    const unsigned column = std::min(x / step, columns - 1), row = std::min(y / step, rows - 1);
    return rgb[std::size_t{row} * columns + column];
  }
};

// One colour of a pixel's chunk, 0..255.
inline std::uint8_t sampledChannel(const unsigned char* pixel, unsigned index, unsigned bits) {
  if (bits == 16) {
    std::uint16_t value;  // cupsRasterReadPixels gives 16-bit colours in the host's order
    std::memcpy(&value, pixel + 2 * index, 2);
    return static_cast<std::uint8_t>(value >> 8);
  }
  return pixel[index];
}

inline std::array<std::uint8_t, 3> sampledColour(const cups_page_header2_t& h,
                                                 const unsigned char* pixel) {
  const unsigned bits = h.cupsBitsPerColor;
  const bool ink = h.cupsColorSpace == CUPS_CSPACE_K || h.cupsColorSpace == CUPS_CSPACE_CMY;
  std::array<std::uint8_t, 3> rgb{};
  for (unsigned i = 0; i < 3; ++i) {
    const std::uint8_t value = sampledChannel(pixel, h.cupsNumColors == 1 ? 0 : i, bits);
    rgb[i] = ink ? static_cast<std::uint8_t>(255 - value) : value;
  }
  return rgb;
}

// The pages of a raster stream, as far as they can be read whole, each
// sampled every `step` pixels; empty when a page's pixels are of a kind not
// read here.
inline std::vector<SampledPage> readSampledRaster(std::string_view stream, unsigned step) {
  std::vector<SampledPage> pages;
  StringReader reader{stream};
  cups_raster_t* raster = cupsRasterOpenIO(StringReader::read, &reader, CUPS_RASTER_READ);
  if (!raster) return pages;
  SampledPage page;
  page.step = step;
  while (cupsRasterReadHeader2(raster, &page.header)) {
    const cups_page_header2_t& h = page.header;
    const bool readable = h.cupsColorOrder == CUPS_ORDER_CHUNKED &&
                          (h.cupsNumColors == 1 || h.cupsNumColors == 3) &&
                          (h.cupsBitsPerColor == 8 || h.cupsBitsPerColor == 16) &&
                          h.cupsBitsPerPixel == h.cupsBitsPerColor * h.cupsNumColors;
    if (!readable || h.cupsWidth == 0 || h.cupsHeight == 0) break;
    page.columns = (h.cupsWidth + step - 1) / step;
    page.rows = (h.cupsHeight + step - 1) / step;
    page.rgb.assign(std::size_t{page.columns} * page.rows, {});
    const unsigned pixelBytes = h.cupsBitsPerPixel / 8;
    std::vector<unsigned char> line(h.cupsBytesPerLine);
    unsigned y = 0;
    for (; y < h.cupsHeight; ++y) {
      if (cupsRasterReadPixels(raster, line.data(), h.cupsBytesPerLine) != h.cupsBytesPerLine)
        break;
      if (y % step != 0) continue;
      for (unsigned column = 0; column < page.columns; ++column)
        page.rgb[std::size_t{y / step} * page.columns + column] =
            sampledColour(h, line.data() + std::size_t{column} * step * pixelBytes);
    }
    if (y < h.cupsHeight) break;
    pages.push_back(page);
  }
  cupsRasterClose(raster);
  return pages;
}

}  // namespace suitetest::raster
