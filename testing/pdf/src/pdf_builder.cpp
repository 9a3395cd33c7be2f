/*
 * Builds PDFs in two stages: the drawing calls record a plan for each page, and build() turns the
 * plans into qpdf objects and serialises them in memory. A page must be started first, since
 * settings and drawing go to the last page begun. Operators are appended to that page's content as
 * text, so later drawing covers earlier drawing and the graphics state carries over between calls.
 * Images and Separation spaces are named by their index in the page's lists, and build() derives
 * the same names from the same indices. write() saves what build() returns.
 */
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <charconv>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "suitetest/pdf_builder.h"

namespace suitetest {

namespace {

// A number without exponent, to ten decimals at most (a colour byte over
// 255 needs that many to come back as the same byte).
std::string number(double value) {
  char buffer[64];
  // PDF numbers have no exponent form, hence the fixed format. A value too long for the buffer,
  // such as 1e60, is reported as an error and thrown.
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
  if (error != std::errc()) {
    throw std::invalid_argument("number out of range");
  }
  std::string text(buffer, end);
  // The decimal point is still there at this step and stops the trimming, so the zeros of a whole
  // number survive: "100.0000000000" becomes "100." and then "100".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string boxText(PdfBox box) {
  return "[" + number(box.x1) + " " + number(box.y1) + " " + number(box.x2) + " " +
         number(box.y2) + "]";
}

std::string rectOperands(PdfBox rect) {
  // The operator "re" takes a corner and a size, not two corners: {100, 100, 300, 200} gives "100
  // 100 200 100".
  return number(rect.x1) + " " + number(rect.y1) + " " + number(rect.x2 - rect.x1) + " " +
         number(rect.y2 - rect.y1);
}

std::string colourOperands(PdfRgb colour) {
  // PDF colour channels run from 0 to 1: 255 becomes "1" and 51 becomes "0.2".
  return number(colour.red / 255.0) + " " + number(colour.green / 255.0) + " " +
         number(colour.blue / 255.0);
}

// [/Separation /colourant /DeviceRGB tint]: tint 0 shows white, tint 1 the
// alternate.
QPDFObjectHandle separationSpace(QPDF& pdf, const std::string& colourant, PdfRgb alternate) {
  // An exponential function with /N 1 is a straight line from /C0 to /C1: with a red alternate,
  // tint 0.5 gives 1 0.5 0.5, a light red.
  QPDFObjectHandle tint = QPDFObjectHandle::parse(
      "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [" + colourOperands(alternate) +
      "] /N 1 >>");
  QPDFObjectHandle space = QPDFObjectHandle::newArray();
  space.appendItem(QPDFObjectHandle::newName("/Separation"));
  space.appendItem(QPDFObjectHandle::newName("/" + colourant));
  space.appendItem(QPDFObjectHandle::newName("/DeviceRGB"));
  space.appendItem(pdf.makeIndirectObject(tint));
  return space;
}

}  // namespace

// The reference stays good until the next page is started, as the vector may then move its pages.
// Calling this before any page() throws.
PdfBuilder::PlannedPage& PdfBuilder::current() {
  if (pages_.empty()) {
    throw std::logic_error("PdfBuilder: start a page first");
  }
  return pages_.back();
}

PdfBuilder& PdfBuilder::page(PdfBox mediaBox) { return pageWithMediaBoxText(boxText(mediaBox)); }

PdfBuilder& PdfBuilder::pageWithMediaBoxText(std::string mediaBox) {
  pages_.push_back({});
  // The text is kept as it stands and not parsed here; cornerMarkers() and build() parse it, so a
  // malformed box shows up there.
  pages_.back().mediaBox = std::move(mediaBox);
  return *this;
}

PdfBuilder& PdfBuilder::cropBox(PdfBox box) {
  current().cropBox = box;
  return *this;
}

PdfBuilder& PdfBuilder::artBox(PdfBox box) {
  current().artBox = box;
  return *this;
}

PdfBuilder& PdfBuilder::rotate(int degrees) {
  // The last call wins, and 0 leaves /Rotate out of the page altogether.
  current().rotate = degrees;
  return *this;
}

PdfBuilder& PdfBuilder::rgbRect(PdfBox rect, PdfRgb colour) {
  // The fill colour is not restored afterwards, so text() that follows is drawn in it.
  current().content += colourOperands(colour) + " rg " + rectOperands(rect) + " re f\n";
  return *this;
}

PdfBuilder& PdfBuilder::greyRect(PdfBox rect, int grey) {
  current().content += number(grey / 255.0) + " g " + rectOperands(rect) + " re f\n";
  return *this;
}

PdfBuilder& PdfBuilder::separationRect(PdfBox rect, const std::string& colourant,
                                       PdfRgb alternate) {
  PlannedPage& page = current();
  // The name is taken before the entry is added, so the first is /CS0 and matches the index
  // build() uses. Using one colourant twice makes two spaces.
  const std::string name = "/CS" + std::to_string(page.separations.size());
  page.separations.push_back({colourant, alternate});
  // "cs" selects the space and "1 scn" the full tint. A later "rg" or "g" selects its own space
  // again, so nothing needs to be restored here.
  page.content += name + " cs 1 scn " + rectOperands(rect) + " re f\n";
  return *this;
}

PdfBuilder& PdfBuilder::image(PdfBox rect, int width, int height, std::vector<std::uint8_t> rgb,
                              std::optional<std::vector<std::uint8_t>> iccProfile) {
  // The signs are checked before the casts, which would turn a negative size into a huge one. A 2
  // × 2 image needs 12 bytes.
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    throw std::invalid_argument("PdfBuilder::image: width × height × 3 bytes wanted");
  }
  PlannedPage& page = current();
  const std::string name = "/Im" + std::to_string(page.images.size());
  page.images.push_back({width, height, std::move(rgb), std::move(iccProfile), std::nullopt});
  // An image fills the unit square, and this matrix stretches that square over rect: {100, 100,
  // 300, 200} gives "200 0 0 100 100 100 cm". q and Q keep the matrix from reaching later drawing.
  page.content += "q " + number(rect.x2 - rect.x1) + " 0 0 " + number(rect.y2 - rect.y1) + " " +
                  number(rect.x1) + " " + number(rect.y1) + " cm " + name + " Do Q\n";
  return *this;
}

PdfBuilder& PdfBuilder::separationImage(PdfBox rect, int width, int height,
                                        std::vector<std::uint8_t> tints,
                                        const std::string& colourant, PdfRgb alternate) {
  if (width <= 0 || height <= 0 ||
      tints.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("PdfBuilder::separationImage: width × height bytes wanted");
  }
  PlannedPage& page = current();
  const std::string name = "/Im" + std::to_string(page.images.size());
  // The tints travel in the field rgb, one byte a pixel instead of three; the separation entry is
  // what tells build() to give the image a one-channel space.
  PlannedImage planned{width, height, std::move(tints), std::nullopt, std::make_pair(colourant, alternate)};
  page.images.push_back(std::move(planned));
  page.content += "q " + number(rect.x2 - rect.x1) + " 0 0 " + number(rect.y2 - rect.y1) + " " +
                  number(rect.x1) + " " + number(rect.y1) + " cm " + name + " Do Q\n";
  return *this;
}

PdfBuilder& PdfBuilder::text(double x, double y, double size, const std::string& line) {
  PlannedPage& page = current();
  // Tells build() to add /F1 to the page's resources; without it the name below would lead
  // nowhere.
  page.usesFont = true;
  std::string escaped;
  for (char c : line) {
    // Parentheses delimit a PDF string and a backslash escapes, so each gets a backslash: "a(b)"
    // becomes "a\(b\)". Other bytes pass unchanged and are read in WinAnsi encoding, where a UTF-8
    // letter outside ASCII shows as several characters.
    if (c == '(' || c == ')' || c == '\\') escaped += '\\';
    escaped += c;
  }
  page.content += "BT /F1 " + number(size) + " Tf " + number(x) + " " + number(y) + " Td (" +
                  escaped + ") Tj ET\n";
  return *this;
}

PdfBuilder& PdfBuilder::strokeLine(double x1, double y1, double x2, double y2, double width) {
  // Sets black itself, since the stroke colour is separate from the fill colour the rectangles
  // set.
  current().content += "0 G " + number(width) + " w " + number(x1) + " " + number(y1) + " m " +
                       number(x2) + " " + number(y2) + " l S\n";
  return *this;
}

PdfBuilder& PdfBuilder::cornerMarkers(double size) {
  PlannedPage& page = current();
  // The box is read back from its text, so this works for both ways of starting a page, if the
  // text is an array of four numbers with the lower left corner first.
  QPDFObjectHandle box = QPDFObjectHandle::parse(page.mediaBox);
  const double x1 = box.getArrayItem(0).getNumericValue();
  const double y1 = box.getArrayItem(1).getNumericValue();
  const double x2 = box.getArrayItem(2).getNumericValue();
  const double y2 = box.getArrayItem(3).getNumericValue();
  // PDF's y axis points up, so the top edge is y2. On {0, 0, 595, 842} with size 20 the top left
  // marker is {0, 822, 20, 842}.
  rgbRect({x1, y2 - size, x1 + size, y2}, kTopLeftMarker);
  rgbRect({x2 - size, y2 - size, x2, y2}, kTopRightMarker);
  rgbRect({x1, y1, x1 + size, y1 + size}, kBottomLeftMarker);
  rgbRect({x2 - size, y1, x2, y1 + size}, kBottomRightMarker);
  return *this;
}

PdfBuilder& PdfBuilder::rawContent(const std::string& operators) {
  // The newline keeps the last operator apart from whatever is appended next.
  current().content += operators + "\n";
  return *this;
}

PdfBuilder& PdfBuilder::undecodableContent() {
  // This just sets a flag, so its place among the drawing calls does not matter; build() drops
  // whatever was drawn on the page.
  current().undecodable = true;
  return *this;
}

PdfBuilder& PdfBuilder::encrypted(std::string userPassword) {
  // An empty password still fills the optional, which is how build() tells encryption with an
  // empty password from no encryption.
  userPassword_ = std::move(userPassword);
  return *this;
}

// Works from the plans without changing them, so a builder can be built, extended and built again;
// each call starts from a new, empty document.
std::vector<std::uint8_t> PdfBuilder::build() const {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  pdf.emptyPDF();
  QPDFPageDocumentHelper document(pdf);
  for (const PlannedPage& planned : pages_) {
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    if (planned.usesFont) {
      QPDFObjectHandle font = QPDFObjectHandle::parse(
          "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
      QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
      // The resource name must be the /F1 that text() writes into the content.
      fonts.replaceKey("/F1", pdf.makeIndirectObject(font));
      resources.replaceKey("/Font", fonts);
    }
    if (!planned.separations.empty()) {
      QPDFObjectHandle spaces = QPDFObjectHandle::newDictionary();
      for (std::size_t i = 0; i < planned.separations.size(); ++i) {
        const PlannedSeparation& separation = planned.separations[i];
        // The index gives back the name separationRect() wrote, so the order of the list must not
        // change in between.
        spaces.replaceKey("/CS" + std::to_string(i),
                          separationSpace(pdf, separation.colourant, separation.alternate));
      }
      resources.replaceKey("/ColorSpace", spaces);
    }
    if (!planned.images.empty()) {
      QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
      for (std::size_t i = 0; i < planned.images.size(); ++i) {
        const PlannedImage& image = planned.images[i];
        QPDFObjectHandle stream = pdf.newStream(
            std::string(image.rgb.begin(), image.rgb.end()));
        // The handle refers to the stream's own dictionary, so the keys set below land in the
        // stream without being put back.
        QPDFObjectHandle dict = stream.getDict();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        dict.replaceKey("/Width", QPDFObjectHandle::newInteger(image.width));
        dict.replaceKey("/Height", QPDFObjectHandle::newInteger(image.height));
        dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        if (image.separation) {
          dict.replaceKey("/ColorSpace",
                          separationSpace(pdf, image.separation->first, image.separation->second));
        } else if (image.iccProfile) {
          QPDFObjectHandle profile = pdf.newStream(
              std::string(image.iccProfile->begin(), image.iccProfile->end()));
          // An ICC stream must state its number of channels. It is fixed at 3 to fit the RGB
          // pixels, so the profile passed to image() has to be an RGB one.
          profile.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(3));
          QPDFObjectHandle space = QPDFObjectHandle::newArray();
          space.appendItem(QPDFObjectHandle::newName("/ICCBased"));
          space.appendItem(profile);
          dict.replaceKey("/ColorSpace", space);
        } else {
          dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
        }
        xobjects.replaceKey("/Im" + std::to_string(i), stream);
      }
      resources.replaceKey("/XObject", xobjects);
    }
    QPDFObjectHandle contents = pdf.newStream(planned.content);
    if (planned.undecodable) {
      // The filter is named as if it had already been applied; qpdf does not compress the text.
      // Its first bytes are no zlib header, so inflating it fails.
      contents.replaceStreamData("this is no deflated data", QPDFObjectHandle::newName("/FlateDecode"),
                                 QPDFObjectHandle::newNull());
    }
    QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    // qpdf keeps a real number as its text, so a box value too large for a double reaches the file
    // as written.
    page.replaceKey("/MediaBox", QPDFObjectHandle::parse(planned.mediaBox));
    if (planned.cropBox) page.replaceKey("/CropBox", QPDFObjectHandle::parse(boxText(*planned.cropBox)));
    if (planned.artBox) page.replaceKey("/ArtBox", QPDFObjectHandle::parse(boxText(*planned.artBox)));
    if (planned.rotate != 0) page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(planned.rotate));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", contents);
    // false adds the page after those already there, which keeps the order of the page() calls.
    document.addPage(QPDFPageObjectHelper(page), false);
  }
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  // Replaces the file identifier, which otherwise changes from run to run, with a fixed one; it
  // has to be set before write().
  writer.setStaticID(true);
  if (userPassword_) {
    writer.setStaticAesIV(true);
    // The flags grant each permission, full printing included, so a reader that opens the file
    // with the user password meets no further limits.
    writer.setR6EncryptionParameters(userPassword_->c_str(), "owner", true, true, true, true, true, true,
                                     qpdf_r3p_full, true);
  }
  writer.write();
  // getBuffer() is valid after write() and hands over ownership; the bytes are copied into the
  // result before the buffer is freed.
  std::unique_ptr<Buffer> buffer(writer.getBuffer());
  return {buffer->getBuffer(), buffer->getBuffer() + buffer->getSize()};
}

void PdfBuilder::write(const std::filesystem::path& path) const {
  // Built before the file is opened, so an exception from build() leaves an existing file as it
  // was.
  const std::vector<std::uint8_t> bytes = build();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also ends up here: the stream stays in its failed state and the write does
  // nothing.
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace suitetest
