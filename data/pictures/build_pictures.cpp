// pictures-build: writes the dialog extension's pictures and icons as TIFF
// files from their readable recipes (pictures.txt).
//
//   pictures-build RECIPES FOLDER
#include <tiffio.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Colour {
  double r = 0, g = 0, b = 0;
};

Colour colourOf(const std::string& hex) {
  const unsigned long v = std::stoul(hex, nullptr, 16);
  return {static_cast<double>((v >> 16) & 0xFF), static_cast<double>((v >> 8) & 0xFF),
          static_cast<double>(v & 0xFF)};
}

Colour mix(const Colour& a, const Colour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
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

// The colour of pixel (x, y) of a w x h picture by the recipe's words.
bool pixel(const std::vector<std::string>& recipe, int x, int y, int w, int h, Colour* out) {
  const std::string& kind = recipe[0];
  const double tx = w > 1 ? static_cast<double>(x) / (w - 1) : 0;
  const double ty = h > 1 ? static_cast<double>(y) / (h - 1) : 0;
  if (kind == "solid" && recipe.size() >= 2) {
    *out = colourOf(recipe[1]);
  } else if (kind == "frame" && recipe.size() >= 4) {
    const int n = std::stoi(recipe[3]);
    const bool border = x < n || y < n || x >= w - n || y >= h - n;
    *out = colourOf(border ? recipe[2] : recipe[1]);
  } else if (kind == "hgradient" && recipe.size() >= 3) {
    *out = mix(colourOf(recipe[1]), colourOf(recipe[2]), tx);
  } else if (kind == "vgradient" && recipe.size() >= 3) {
    *out = mix(colourOf(recipe[1]), colourOf(recipe[2]), ty);
  } else if (kind == "hues") {
    const Colour c = hue(tx);
    *out =
        ty < 0.5 ? mix(Colour{255, 255, 255}, c, ty * 2) : mix(c, Colour{0, 0, 0}, (ty - 0.5) * 2);
  } else if (kind == "bars" && recipe.size() >= 5) {
    *out = colourOf(recipe[1 + std::min(3, x * 4 / w)]);
  } else {
    return false;
  }
  return true;
}

bool writePicture(const std::filesystem::path& path, int w, int h,
                  const std::vector<std::string>& recipe) {
  const bool grey = recipe.back() == "grey";
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 4);
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (tiff == nullptr) return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
  TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, h);
  bool ok = true;
  for (int y = 0; y < h && ok; ++y) {
    for (int x = 0; x < w; ++x) {
      Colour c;
      if (!pixel(recipe, x, y, w, h, &c)) ok = false;
      if (grey) c.r = c.g = c.b = 0.3 * c.r + 0.6 * c.g + 0.1 * c.b;
      std::uint8_t* p = row.data() + static_cast<std::size_t>(x) * 4;
      p[0] = static_cast<std::uint8_t>(std::lround(c.r));
      p[1] = static_cast<std::uint8_t>(std::lround(c.g));
      p[2] = static_cast<std::uint8_t>(std::lround(c.b));
      p[3] = 255;
    }
    if (ok && TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) < 0) ok = false;
  }
  TIFFClose(tiff);
  return ok;
}

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) == "--help") {
    std::fprintf(argc == 2 ? stdout : stderr, "usage: pictures-build RECIPES FOLDER\n");
    return argc == 2 ? 0 : 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "pictures-build: cannot read %s\n", argv[1]);
    return 1;
  }
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (trim(line).empty() || trim(line)[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '|');) fields.push_back(trim(field));
    int w = 0, h = 0;
    std::vector<std::string> recipe;
    std::stringstream words(fields.size() == 3 ? fields[2] : std::string());
    for (std::string word; words >> word;) recipe.push_back(word);
    if (fields.size() != 3 || std::sscanf(fields[1].c_str(), "%dx%d", &w, &h) != 2 || w <= 0 ||
        h <= 0 || recipe.empty() ||
        !writePicture(std::filesystem::path(argv[2]) / (fields[0] + ".tiff"), w, h, recipe)) {
      std::fprintf(stderr, "pictures-build: %s:%d: cannot make \"%s\"\n", argv[1], lineNumber,
                   line.c_str());
      return 1;
    }
  }
  return 0;
}
