// Small CUPS raster streams for tests of raster filters and print queues,
// made and read back with libcups' own raster API.
#pragma once

#include <cups/raster.h>

#include <cstring>
#include <string>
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

}  // namespace suitetest::raster
