/*
 * Writes small PDFs by hand, as strings of object text, whose declared sizes or drawing work far
 * exceed their bytes. The page makers build a list of object bodies and pass it to rawPdf(),
 * directly or through onePage(), which puts the catalog, page tree, page and content in objects 1
 * to 4. An object's number is its place in that list plus one, so the references written into the
 * text depend on the order of the list. The functions share no state. deflateBomb() makes bare
 * stream data, which the caller wraps with stream().
 */
#include "suitetest/hostile_pdf.h"

#include <zlib.h>

#include <stdexcept>

namespace suitetest::hostile {

std::vector<std::uint8_t> rawPdf(const std::vector<std::string>& objects) {
  std::string pdf = "%PDF-1.7\n";
  std::vector<std::size_t> offsets;
  offsets.reserve(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before the object is appended, so it points at the first digit of its
    // number. The header is 9 bytes, which puts object 1 at offset 9.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // Object 0 is the head of the free list and is counted, hence size() + 1. A table entry must be
  // exactly 20 bytes, so the space before its newline matters.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    const std::string digits = std::to_string(offset);
    // Offsets are padded to ten digits: 9 becomes "0000000009".
    pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return {pdf.begin(), pdf.end()};
}

std::string stream(const std::string& dictionary, const std::string& data) {
  // /Length counts the data alone; the newline before "endstream" is not part of it.
  return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

std::vector<std::uint8_t> onePage(const std::string& content, const std::string& resources,
                                  std::vector<std::string> more, const std::string& pageKeys) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources " +
          resources + pageKeys + " >>",
      stream("", content)};
  // The extra objects follow the four fixed ones, so the first of them is object 5, the number
  // callers write in their resources.
  objects.insert(objects.end(), more.begin(), more.end());
  return rawPdf(objects);
}

std::string declaredImage(long width, long height) {
  return stream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                    std::to_string(height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                std::string(1, '\0'));
}

// One deflated run of 64 MiB of zeros, ended by a full flush so that copies
// of it follow one another in one deflate stream.
std::string deflateBomb(std::size_t inflated) {
  constexpr std::size_t kRun = std::size_t{64} << 20;
  z_stream z{};
  if (deflateInit(&z, 9) != Z_OK) throw std::runtime_error("deflateInit failed");
  std::string zeros(kRun, '\0');
  // 64 MiB / 512 gives 128 KiB of room. Deflate shrinks zeros by a little over 1000 to 1, to
  // roughly 64 KiB, so one call can take the whole input and finish the flush.
  std::string run(kRun / 512, '\0');
  z.next_in = reinterpret_cast<Bytef*>(zeros.data());
  z.avail_in = static_cast<uInt>(zeros.size());
  z.next_out = reinterpret_cast<Bytef*>(run.data());
  z.avail_out = static_cast<uInt>(run.size());
  // Input left over would mean a run shorter than kRun, and the count in the loop below would be
  // wrong.
  if (deflate(&z, Z_FULL_FLUSH) != Z_OK || z.avail_in != 0) {
    deflateEnd(&z);
    throw std::runtime_error("deflate failed");
  }
  run.resize(run.size() - z.avail_out);
  const std::string header = run.substr(0, 2);  // the zlib header, once
  // The header may stand just once at the front; repeated inside the stream, it would be read as
  // deflate data and break it.
  run.erase(0, 2);
  deflateEnd(&z);
  std::string bomb = header;
  // The size is rounded up to whole runs: 100 MiB asked for gives two runs, 128 MiB of zeros.
  for (std::size_t made = 0; made < inflated; made += kRun) bomb += run;
  // The last, empty block (no checksum follows: a reader stops at the limit
  // long before it would look for one).
  bomb += std::string("\x03\x00", 2);
  return bomb;
}

std::vector<std::uint8_t> manyPages(int count, int declared) {
  // The page tree must be object 2, but its /Kids list is not known until the pages are numbered,
  // so an empty string holds its place.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  objects.reserve(static_cast<std::size_t>(count) + 2);
  std::string kids;
  for (int i = 0; i < count; ++i) {
    kids += std::to_string(i + 3) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  }
  // The declared count is written as given, even where it disagrees with the number of kids.
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(declared) + " >>";
  return rawPdf(objects);
}

std::vector<std::uint8_t> manyObjects(int unused) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"};
  objects.reserve(static_cast<std::size_t>(unused) + 3);
  // These are objects 4 and up, each a one-number array with its own cross-reference entry.
  for (int i = 0; i < unused; ++i) objects.emplace_back("[" + std::to_string(i) + "]");
  return rawPdf(objects);
}

std::vector<std::uint8_t> finelyTiledPage(double step) {
  // to_string() writes six decimals, so 0.01 becomes "0.010000", and a step under half a millionth
  // would become zero. At 0.01 the page takes 61,200 × 79,200 cells, about 4.8 billion.
  const std::string side = std::to_string(step);
  return onePage("/Pattern cs /P scn 0 0 612 792 re f", "<< /Pattern << /P 5 0 R >> >>",
                 {stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 " +
                             side + " " + side + "] /XStep " + side + " /YStep " + side +
                             " /Resources << >>",
                         "0 0 0 rg 0 0 " + side + " " + side + " re f")});
}

std::vector<std::uint8_t> repeatedFormsPage(int depth) {
  // Object 5 + level is the form of that level; the last one draws a line.
  std::vector<std::string> forms;
  // With depth 2, object 5 draws object 6 ten times and object 6 strokes ten lines, 100 in all.
  // The file grows by one small object a level while the work grows tenfold.
  for (int level = 0; level < depth; ++level) {
    const bool last = level == depth - 1;
    std::string content;
    for (int i = 0; i < 10; ++i) content += last ? "0 0 m 612 792 l S\n" : "/F Do\n";
    // The name /F is looked up in the resources of the form being drawn, so the same name leads
    // one level deeper each time. Level 0 is object 5 and points to object 6.
    const std::string resources =
        last ? "<< >>" : "<< /XObject << /F " + std::to_string(6 + level) + " 0 R >> >>";
    forms.push_back(stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources " +
                               resources,
                           content));
  }
  return onePage("/F Do", "<< /XObject << /F 5 0 R >> >>", forms);
}

std::vector<std::uint8_t> repeatedImagePage(long side, int times) {
  std::string content;
  // q and Q undo the scaling after each draw; without them the matrices would multiply and the
  // second image would be far larger than the page.
  for (int i = 0; i < times; ++i) content += "q 612 0 0 792 0 0 cm /Im Do Q\n";
  return onePage(content, "<< /XObject << /Im 5 0 R >> >>", {declaredImage(side, side)});
}

}  // namespace suitetest::hostile
