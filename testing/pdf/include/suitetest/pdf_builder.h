// Test PDFs, built with qpdf and the same byte for byte on every run.
//
//   auto bytes = suitetest::PdfBuilder()
//                    .page({0, 0, 595, 842})
//                    .rgbRect({100, 100, 200, 200}, {255, 0, 0})
//                    .build();
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace suitetest {

// A box as a PDF writes it: [x1 y1 x2 y2].
struct PdfBox {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
};

// A colour in bytes (0 … 255 per channel).
struct PdfRgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

class PdfBuilder {
 public:
  // The colours of cornerMarkers(): each corner of the media box has its own.
  static constexpr PdfRgb kTopLeftMarker{255, 0, 0};
  static constexpr PdfRgb kTopRightMarker{0, 255, 0};
  static constexpr PdfRgb kBottomLeftMarker{0, 0, 255};
  static constexpr PdfRgb kBottomRightMarker{255, 255, 0};

  // Starts a page with this media box.
  PdfBuilder& page(PdfBox mediaBox);
  // Starts a page whose media box is written as this text (for boxes no
  // PdfBox can hold, such as a number too large for a double).
  PdfBuilder& pageWithMediaBoxText(std::string mediaBox);
  // Settings of the current page.
  PdfBuilder& cropBox(PdfBox box);
  PdfBuilder& artBox(PdfBox box);
  PdfBuilder& rotate(int degrees);

  // Drawing on the current page, in its coordinates.
  PdfBuilder& rgbRect(PdfBox rect, PdfRgb colour);
  PdfBuilder& greyRect(PdfBox rect, int grey);
  // A rectangle in a Separation colour of this name at full tint, whose
  // alternate is DeviceRGB: the colour a reader without the colourant shows.
  PdfBuilder& separationRect(PdfBox rect, const std::string& colourant, PdfRgb alternate);
  // An image of width × height RGB pixels (top row first), stretched over
  // rect; in an ICCBased space with the given profile, or DeviceRGB without.
  PdfBuilder& image(PdfBox rect, int width, int height, std::vector<std::uint8_t> rgb,
                    std::optional<std::vector<std::uint8_t>> iccProfile = std::nullopt);
  // An image of width × height tints (one byte each, 255 full) in a
  // Separation colour of this name with a DeviceRGB alternate.
  PdfBuilder& separationImage(PdfBox rect, int width, int height, std::vector<std::uint8_t> tints,
                              const std::string& colourant, PdfRgb alternate);
  // A line of Helvetica text at (x, y).
  PdfBuilder& text(double x, double y, double size, const std::string& line);
  PdfBuilder& strokeLine(double x1, double y1, double x2, double y2, double width);
  // A square of `size` in each corner of the media box, coloured as the
  // kMarker constants say.
  PdfBuilder& cornerMarkers(double size);
  // Content operators written as they stand (for damaged content).
  PdfBuilder& rawContent(const std::string& operators);
  // The page's content stream is marked FlateDecode but holds no such data.
  PdfBuilder& undecodableContent();

  // Encrypts the file (AES-256, owner password "owner"); with the empty
  // user password every reader opens it, with another only who knows it.
  PdfBuilder& encrypted(std::string userPassword = "");

  std::vector<std::uint8_t> build() const;
  void write(const std::filesystem::path& path) const;

 private:
  struct PlannedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    std::optional<std::vector<std::uint8_t>> iccProfile;
    // For a Separation image: its colourant and alternate.
    std::optional<std::pair<std::string, PdfRgb>> separation;
  };
  struct PlannedSeparation {
    std::string colourant;
    PdfRgb alternate;
  };
  struct PlannedPage {
    std::string mediaBox;
    std::optional<PdfBox> cropBox;
    std::optional<PdfBox> artBox;
    int rotate = 0;
    std::string content;
    std::vector<PlannedImage> images;
    std::vector<PlannedSeparation> separations;
    bool usesFont = false;
    bool undecodable = false;
  };
  PlannedPage& current();

  std::vector<PlannedPage> pages_;
  std::optional<std::string> userPassword_;
};

// Damaged copies of a PDF.
// The first `keep` bytes.
std::vector<std::uint8_t> truncatedPdf(const std::vector<std::uint8_t>& pdf, std::size_t keep);
// Every offset of the cross-reference table pointing to the wrong place, as
// when a file was edited without updating it (readers rebuild the table).
std::vector<std::uint8_t> pdfWithBrokenCrossReferences(const std::vector<std::uint8_t>& pdf);

}  // namespace suitetest
