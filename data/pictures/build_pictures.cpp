// pictures-build: draws the suite's pictures (guide pictures, icons, marks) from a plain
// description (pictures.txt, caretaker.txt) and writes each as an RGBA TIFF, or with
// --check compares the pictures already in the folder with what the
// description draws (exit 1 naming the first that differs or is missing).
//
// Description: "picture NAME WIDTH HEIGHT" starts a picture on white; the
// shape lines that follow draw on it in order (coordinates in pixels, origin
// top left):
//   tray X Y W H        a paper feeder: a grey box with a darker rim
//   card X Y W H SIDE   a sheet with a black outline; SIDE (top, left, bottom,
//                       right) carries the stamp box of the address side
//   face X Y W H        a sheet printed side down: light grey, hatched
//   arrow X1 Y1 X2 Y2   the feed direction: a thick blue line with a head
//   cross X Y W H       a red cross: what must not be done
//   rect X Y W H C      a rectangle filled with colour C
//   line X1 Y1 X2 Y2 N C  a line N pixels thick in colour C
//   ring CX CY R N C    a circle of radius R round (CX, CY), its line N thick
//   disc CX CY R C      a filled circle
//   resize X1 Y1 X2 Y2  a pointer for resizing: a black line with a head at
//                       both ends
// and these fill the whole picture (colours as RRGGBB), for icons and swatches:
//   solid C             one colour
//   frame C B N         colour C inside a border of N pixels of colour B; C
//                       "none" leaves the inside transparent (a frame laid
//                       over another view)
//   hgradient C1 C2     C1 at the left to C2 at the right
//   vgradient C1 C2     C1 at the top to C2 at the bottom
//   hues                the hue circle from left to right, light at the top,
//                       dark at the bottom
//   bars C1 C2 C3 C4    four vertical bars
//   grey                turns what is drawn so far into grey
//                       (0.3 R + 0.6 G + 0.1 B)
// "#" starts a comment.
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  // libtiff's RGBA raster order: red in the low byte, alpha in the high one.
  return r | (g << 8) | (b << 16) | (0xFFu << 24);
}
constexpr std::uint32_t kWhite = rgba(255, 255, 255);
constexpr std::uint32_t kBlack = rgba(0, 0, 0);
constexpr std::uint32_t kTray = rgba(190, 190, 190);
constexpr std::uint32_t kTrayRim = rgba(110, 110, 110);
constexpr std::uint32_t kFace = rgba(225, 225, 225);
constexpr std::uint32_t kBlue = rgba(30, 90, 200);
constexpr std::uint32_t kRed = rgba(210, 40, 40);

struct Picture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  void set(int x, int y, std::uint32_t color) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      pixels[static_cast<std::size_t>(y) * width + x] = color;
  }
  void fill(int x, int y, int w, int h, std::uint32_t color) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) set(i, j, color);
  }
  void frame(int x, int y, int w, int h, int thickness, std::uint32_t color) {
    fill(x, y, w, thickness, color);
    fill(x, y + h - thickness, w, thickness, color);
    fill(x, y, thickness, h, color);
    fill(x + w - thickness, y, thickness, h, color);
  }
  void line(double x1, double y1, double x2, double y2, int thickness, std::uint32_t color) {
    const double steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1;
    for (int s = 0; s <= steps; ++s) {
      const double t = s / steps;
      const int x = static_cast<int>(std::lround(x1 + (x2 - x1) * t));
      const int y = static_cast<int>(std::lround(y1 + (y2 - y1) * t));
      fill(x - thickness / 2, y - thickness / 2, thickness, thickness, color);
    }
  }
};

// A colour of the description, RRGGBB; its channels as doubles so that
// gradients round once, at the end.
struct Colour {
  double r = 0, g = 0, b = 0;
};

Colour colourOf(const std::string& hex) {
  std::size_t used = 0;
  const unsigned long v = hex.size() == 6 ? std::stoul(hex, &used, 16) : 0;
  if (used != 6) throw std::runtime_error("bad colour \"" + hex + "\"");
  return {static_cast<double>((v >> 16) & 0xFF), static_cast<double>((v >> 8) & 0xFF),
          static_cast<double>(v & 0xFF)};
}

Colour mix(const Colour& a, const Colour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

std::uint32_t rgbaOf(const Colour& c) {
  const auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(v)); };
  return rgba(channel(c.r), channel(c.g), channel(c.b));
}

// The hue circle at hue h (0..1), full saturation.
Colour hue(double h) {
  const double x = h * 6;
  const int sector = static_cast<int>(x) % 6;
  const double f = x - std::floor(x);
  switch (sector) {
    case 0:
      return {255, 255 * f, 0};
    case 1:
      return {255 * (1 - f), 255, 0};
    case 2:
      return {0, 255, 255 * f};
    case 3:
      return {0, 255 * (1 - f), 255};
    case 4:
      return {255 * f, 0, 255};
    default:
      return {255, 0, 255 * (1 - f)};
  }
}

// The whole-picture fills; false when the kind is not one of them.
bool fillPicture(Picture& p, const std::string& kind, std::istringstream& args) {
  static const std::vector<std::string> kFills = {"solid", "frame", "hgradient", "vgradient",
                                                  "hues",  "bars",  "grey"};
  if (std::find(kFills.begin(), kFills.end(), kind) == kFills.end()) return false;
  std::vector<std::string> words;
  for (std::string word; args >> word;) words.push_back(word);
  const auto need = [&](std::size_t n) {
    if (words.size() != n)
      throw std::runtime_error(p.name + ": \"" + kind + "\" takes " + std::to_string(n) +
                               " values");
  };
  const auto each = [&](auto colourAt) {
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const double tx = p.width > 1 ? static_cast<double>(x) / (p.width - 1) : 0;
        const double ty = p.height > 1 ? static_cast<double>(y) / (p.height - 1) : 0;
        p.set(x, y, colourAt(x, y, tx, ty));
      }
    }
  };
  if (kind == "solid") {
    need(1);
    const auto c = rgbaOf(colourOf(words[0]));
    each([&](int, int, double, double) { return c; });
  } else if (kind == "frame") {
    need(3);
    const auto inside = words[0] == "none" ? 0u : rgbaOf(colourOf(words[0]));
    const auto border = rgbaOf(colourOf(words[1]));
    const int n = std::stoi(words[2]);
    each([&](int x, int y, double, double) {
      return x < n || y < n || x >= p.width - n || y >= p.height - n ? border : inside;
    });
  } else if (kind == "hgradient" || kind == "vgradient") {
    need(2);
    const Colour from = colourOf(words[0]), to = colourOf(words[1]);
    const bool across = kind == "hgradient";
    each([&](int, int, double tx, double ty) { return rgbaOf(mix(from, to, across ? tx : ty)); });
  } else if (kind == "hues") {
    need(0);
    each([&](int, int, double tx, double ty) {
      const Colour c = hue(tx);
      return rgbaOf(ty < 0.5 ? mix(Colour{255, 255, 255}, c, ty * 2)
                             : mix(c, Colour{0, 0, 0}, (ty - 0.5) * 2));
    });
  } else if (kind == "bars") {
    need(4);
    std::vector<std::uint32_t> bars;
    for (const auto& w : words) bars.push_back(rgbaOf(colourOf(w)));
    each([&](int x, int, double, double) { return bars[std::min(3, x * 4 / p.width)]; });
  } else {  // grey
    need(0);
    for (auto& pixel : p.pixels) {
      const double r = pixel & 0xFF, g = (pixel >> 8) & 0xFF, b = (pixel >> 16) & 0xFF;
      const double v = 0.3 * r + 0.6 * g + 0.1 * b;
      pixel = rgbaOf({v, v, v});
    }
  }
  return true;
}

void drawShape(Picture& p, const std::string& kind, std::istringstream& args) {
  int x = 0, y = 0, w = 0, h = 0;
  if (fillPicture(p, kind, args)) return;
  if (kind == "tray") {
    args >> x >> y >> w >> h;
    p.fill(x, y, w, h, kTray);
    p.frame(x, y, w, h, 2, kTrayRim);
  } else if (kind == "card") {
    std::string side;
    args >> x >> y >> w >> h >> side;
    p.fill(x, y, w, h, kWhite);
    p.frame(x, y, w, h, 1, kBlack);
    const int stamp = std::max(4, std::min(w, h) / 5);
    int sx = x + w - stamp - 3, sy = y + 3;  // "top": the top right corner
    if (side == "left") sx = x + 3, sy = y + 3;
    if (side == "bottom") sx = x + 3, sy = y + h - stamp - 3;
    if (side == "right") sx = x + w - stamp - 3, sy = y + h - stamp - 3;
    p.frame(sx, sy, stamp, stamp, 1, kRed);
  } else if (kind == "face") {
    args >> x >> y >> w >> h;
    p.fill(x, y, w, h, kFace);
    p.frame(x, y, w, h, 1, kBlack);
    for (int d = 6; d < w + h; d += 6)
      for (int i = 0; i <= d; ++i)
        if (i < w && d - i < h && i % 2 == 0) p.set(x + i, y + d - i, kTrayRim);
  } else if (kind == "arrow") {
    int x2 = 0, y2 = 0;
    args >> x >> y >> x2 >> y2;
    p.line(x, y, x2, y2, 3, kBlue);
    const double angle = std::atan2(y2 - y, x2 - x);
    for (double turn : {2.6, -2.6})
      p.line(x2, y2, x2 + 8 * std::cos(angle + turn), y2 + 8 * std::sin(angle + turn), 3, kBlue);
  } else if (kind == "resize") {
    int x2 = 0, y2 = 0;
    args >> x >> y >> x2 >> y2;
    p.line(x, y, x2, y2, 1, kBlack);
    const double angle = std::atan2(y2 - y, x2 - x);
    for (double turn : {2.4, -2.4}) {
      p.line(x2, y2, x2 + 4 * std::cos(angle + turn), y2 + 4 * std::sin(angle + turn), 1, kBlack);
      p.line(x, y, x - 4 * std::cos(angle + turn), y - 4 * std::sin(angle + turn), 1, kBlack);
    }
  } else if (kind == "cross") {
    args >> x >> y >> w >> h;
    p.line(x, y, x + w, y + h, 3, kRed);
    p.line(x + w, y, x, y + h, 3, kRed);
  } else if (kind == "rect") {
    std::string c;
    args >> x >> y >> w >> h >> c;
    if (!args.fail()) p.fill(x, y, w, h, rgbaOf(colourOf(c)));
  } else if (kind == "line") {
    int x2 = 0, y2 = 0, n = 0;
    std::string c;
    args >> x >> y >> x2 >> y2 >> n >> c;
    if (!args.fail()) p.line(x, y, x2, y2, n, rgbaOf(colourOf(c)));
  } else if (kind == "ring" || kind == "disc") {
    double cx = 0, cy = 0, r = 0, n = 0;
    std::string c;
    args >> cx >> cy >> r;
    if (kind == "ring") args >> n;
    args >> c;
    if (!args.fail()) {
      const auto colour = rgbaOf(colourOf(c));
      // Pixel centres within the ring's line (or the disc).
      for (int j = 0; j < p.height; ++j) {
        for (int i = 0; i < p.width; ++i) {
          const double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy);
          if (kind == "disc" ? d <= r : std::abs(d - r) <= n / 2) p.set(i, j, colour);
        }
      }
    }
  } else {
    throw std::runtime_error(p.name + ": unknown shape \"" + kind + "\"");
  }
  if (args.fail()) throw std::runtime_error(p.name + ": shape \"" + kind + "\" lacks a number");
}

std::vector<Picture> readDescription(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<Picture> pictures;
  std::string line;
  while (std::getline(in, line)) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind)) continue;
    if (kind == "picture") {
      Picture p;
      words >> p.name >> p.width >> p.height;
      if (words.fail() || p.width <= 0 || p.height <= 0 || p.width > 1024 || p.height > 1024)
        throw std::runtime_error("bad picture line: " + line);
      p.pixels.assign(static_cast<std::size_t>(p.width) * p.height, kWhite);
      pictures.push_back(std::move(p));
    } else if (pictures.empty()) {
      throw std::runtime_error("a shape before the first picture: " + line);
    } else {
      drawShape(pictures.back(), kind, words);
    }
  }
  return pictures;
}

bool writeTIFF(const Picture& p, const std::filesystem::path& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (tiff == nullptr) return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(p.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(p.height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  const std::uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
  TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(p.height));
  std::vector<std::uint8_t> row(static_cast<std::size_t>(p.width) * 4);
  bool ok = true;
  for (int y = 0; y < p.height && ok; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t c = p.pixels[static_cast<std::size_t>(y) * p.width + x];
      for (int k = 0; k < 4; ++k) row[static_cast<std::size_t>(x) * 4 + k] = (c >> (8 * k)) & 0xFF;
    }
    ok = TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) >= 0;
  }
  TIFFClose(tiff);
  return ok;
}

bool sameAsFile(const Picture& p, const std::filesystem::path& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return false;
  std::uint32_t width = 0, height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  bool same = static_cast<int>(width) == p.width && static_cast<int>(height) == p.height;
  if (same) {
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    same = TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0) &&
           raster == p.pixels;
  }
  TIFFClose(tiff);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = "usage: pictures-build [--check] DESCRIPTION FOLDER\n";
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << usage;
    return 0;
  }
  const bool check = !args.empty() && args[0] == "--check";
  if (check) args.erase(args.begin());
  if (args.size() != 2) {
    std::cerr << usage;
    return 2;
  }
  TIFFSetWarningHandler(nullptr);
  try {
    const auto pictures = readDescription(args[0]);
    const std::filesystem::path folder = args[1];
    for (const auto& p : pictures) {
      const auto path = folder / (p.name + ".tiff");
      if (check && !sameAsFile(p, path)) {
        std::cerr << path.string() << " is missing or not what " << args[0]
                  << " draws; run the pictures-data target\n";
        return 1;
      }
      if (!check && !writeTIFF(p, path)) {
        std::cerr << "cannot write " << path.string() << "\n";
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "pictures-build: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
