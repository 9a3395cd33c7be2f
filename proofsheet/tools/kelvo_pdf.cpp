// kelvo-pdf: looks at PDFs the way the print preview does.
//
//   kelvo-pdf info FILE                          pages, boxes and turns
//   kelvo-pdf render FILE PAGE DPI OUT.png       a page as the preview draws it
//   kelvo-pdf rotate FILE left|right|half OUT.pdf  every page turned
//   kelvo-pdf spots FILE [--dpi N] [KEY...]      per page, whether it holds
//                                                a spot colour (all of the
//                                                table's unless keys are
//                                                given; 300 dpi unless set)
//
// Each command is one function in the table below.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/file_io.h"
#include "platform/graphics/pdf_document.h"
#include "png_output.h"
#include "proofsheet/pdf_converter.h"
#include "proofsheet/pdf_spot_colour_band_renderer.h"
#include "proofsheet/spot_colour_data.h"

namespace {

using Arguments = std::vector<std::string>;

std::string describe(const std::optional<platform::PdfRect>& box) {
  if (!box) {
    return "none";
  }
  char text[160];
  std::snprintf(text, sizeof text, "%g %g %g %g", box->minX(), box->minY(), box->maxX(),
                box->maxY());
  return text;
}

std::optional<double> parseNumber(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') {
    return std::nullopt;
  }
  return value;
}

int info(const Arguments& args) {
  auto document = platform::PdfDocument::open(args[0]);
  if (!document) {
    std::cerr << "kelvo-pdf: " << document.message() << "\n";
    return 1;
  }
  std::cout << "pages: " << document->pageCount() << "\n";
  for (int i = 0; i < document->pageCount(); ++i) {
    const platform::PdfPageBoxes& page = document->page(i);
    std::cout << "page " << i + 1 << ": media [" << describe(page.mediaBox) << "] crop ["
              << describe(page.cropBox) << "] art [" << describe(page.artBox)
              << "] rotate " << page.rotate << "\n";
  }
  return 0;
}

int render(const Arguments& args) {
  const auto page = parseNumber(args[1]);
  const auto dpi = parseNumber(args[2]);
  if (!page || !dpi || *dpi <= 0) {
    std::cerr << "kelvo-pdf: PAGE is a page number from 1, DPI a positive number\n";
    return 2;
  }
  auto document = platform::PdfDocument::open(args[0]);
  if (!document) {
    std::cerr << "kelvo-pdf: " << document.message() << "\n";
    return 1;
  }
  const int index = static_cast<int>(*page) - 1;
  if (index < 0 || index >= document->pageCount()) {
    std::cerr << "kelvo-pdf: the document has " << document->pageCount() << " pages\n";
    return 1;
  }
  auto bitmap = document->render(
      index, platform::RenderRequest::wholePage(document->page(index), *dpi, *dpi));
  if (!bitmap) {
    std::cerr << "kelvo-pdf: " << bitmap.message() << "\n";
    return 1;
  }
  if (auto written = kelvopdf::writeFastPng(*bitmap, args[3]); !written) {
    std::cerr << "kelvo-pdf: " << written.message() << "\n";
    return 1;
  }
  std::cout << args[3] << ": " << bitmap->width() << " x " << bitmap->height() << "\n";
  return 0;
}

int rotate(const Arguments& args) {
  using proofsheet::ZEPPVPDFConverter;
  const std::string& turn = args[1];
  const int mode = turn == "left"    ? ZEPPVPDFConverter::kLeft
                   : turn == "right" ? ZEPPVPDFConverter::kRight
                   : turn == "half"  ? ZEPPVPDFConverter::kReverse
                                     : 0;
  if (mode == 0) {
    std::cerr << "kelvo-pdf: turn left, right or half\n";
    return 2;
  }
  if (auto document = platform::PdfDocument::open(args[0]); !document) {
    std::cerr << "kelvo-pdf: " << document.message() << "\n";
    return 1;
  }
  auto converter = ZEPPVPDFConverter::initWithURL(args[0]);
  if (!converter) {
    std::cerr << "kelvo-pdf: " << args[0] << " cannot be read\n";
    return 1;
  }
  auto answer = converter->createRotateDateWithMode(mode);
  converter->releaseToConverter();
  if (!answer || answer->empty()) {
    std::cerr << "kelvo-pdf: the turned copy could not be made\n";
    return 1;
  }
  if (auto written = platform::writeFileAtomically(args[2], *answer, 0644); !written) {
    std::cerr << "kelvo-pdf: " << written.message() << "\n";
    return 1;
  }
  std::cout << args[2] << ": " << answer->size() << " bytes\n";
  return 0;
}

// The preview searches at 600 dpi for jobs printed at 600x600dpi, at 300
// otherwise.
constexpr int kDefaultSpotResolution = 300;

int spots(const Arguments& args) {
  int resolution = kDefaultSpotResolution;
  std::vector<std::string> keys;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] != "--dpi") {
      keys.push_back(args[i]);
      continue;
    }
    const auto dpi = i + 1 < args.size() ? parseNumber(args[i + 1]) : std::nullopt;
    if (!dpi || *dpi < 1 || *dpi > 100000 || *dpi != static_cast<int>(*dpi)) {
      std::cerr << "kelvo-pdf: --dpi takes a whole number of dots per inch\n";
      return 2;
    }
    resolution = static_cast<int>(*dpi);
    ++i;
  }
  if (keys.empty()) keys = proofsheet::spotColourTableKeys();

  auto document = platform::PdfDocument::open(args[0]);
  if (!document) {
    std::cerr << "kelvo-pdf: " << document.message() << "\n";
    return 1;
  }
  const proofsheet::PdfSpotColourBandRenderer renderer(std::move(document.value()));
  proofsheet::ZEPPVSpotColorData data;
  data.setSpotColorInfo(keys);
  for (int page = 0; page < renderer.pageCount(); ++page) {
    const bool found = data.isContainSpotColorPixelInPDFPage(renderer, page, resolution);
    std::cout << "page " << page + 1 << ": " << (found ? "YES" : "NO") << "\n";
  }
  return 0;
}

constexpr std::size_t kAnyNumber = std::numeric_limits<std::size_t>::max();

struct Command {
  std::string_view name;
  std::string_view usage;
  std::size_t minArguments;
  std::size_t maxArguments;
  int (*run)(const Arguments&);
};

constexpr Command kCommands[] = {
    {"info", "info FILE", 1, 1, info},
    {"render", "render FILE PAGE DPI OUT.png", 4, 4, render},
    {"rotate", "rotate FILE left|right|half OUT.pdf", 3, 3, rotate},
    {"spots", "spots FILE [--dpi N] [KEY...]", 1, kAnyNumber, spots},
};

void printUsage(std::ostream& out) {
  out << "usage: kelvo-pdf COMMAND ARGUMENTS..., where COMMAND ARGUMENTS is one of\n";
  for (const Command& command : kCommands) {
    out << "  kelvo-pdf " << command.usage << "\n";
  }
  out << "  kelvo-pdf --help\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    printUsage(std::cerr);
    return 2;
  }
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h") {
    printUsage(std::cout);
    return 0;
  }
  const Arguments args(argv + 2, argv + argc);
  for (const Command& command : kCommands) {
    if (command.name == name) {
      if (args.size() < command.minArguments || args.size() > command.maxArguments) {
        std::cerr << "usage: kelvo-pdf " << command.usage << "\n";
        return 2;
      }
      return command.run(args);
    }
  }
  std::cerr << "kelvo-pdf: no command " << name << "\n";
  printUsage(std::cerr);
  return 2;
}
