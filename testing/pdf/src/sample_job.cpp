/*
 * Builds a multi-page text PDF in memory with PdfBuilder, and copies the pages of an in-memory PDF
 * into a new file with qpdf.
 */
#include "suitetest/sample_job.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <string>

#include "suitetest/pdf_builder.h"

namespace suitetest {

std::shared_ptr<const std::vector<std::uint8_t>> sampleTextJob(int pages) {
  PdfBuilder builder;
  for (int page = 1; page <= pages; ++page) {
    builder.page({0, 0, kSampleJobPageWidth, kSampleJobPageHeight}).cornerMarkers(20);
    // Baselines run from 780 down to 780 - 29 * 22 = 142, which stays above the rectangle's 110.
    for (int row = 0; row < 30; ++row)
      builder.text(60, 780 - row * 22.0, 11,
                   "Page " + std::to_string(page) + ", line " + std::to_string(row) +
                       ": the quick brown fox jumps over the lazy dog");
    builder.rgbRect({60, 60, 300, 110}, {30, 120, 200}).strokeLine(60, 160, 540, 160, 1.5);
  }
  return std::make_shared<const std::vector<std::uint8_t>>(builder.build());
}

void copyPagesWithQpdf(const std::vector<std::uint8_t>& job, const std::filesystem::path& path) {
  QPDF source;
  // qpdf reads from this buffer without copying it, so job must stay unchanged until write() is
  // done.
  source.processMemoryFile("job", reinterpret_cast<const char*>(job.data()), job.size());
  QPDF copy;
  copy.emptyPDF();
  QPDFPageDocumentHelper pages(copy);
  for (auto& page : QPDFPageDocumentHelper(source).getAllPages()) pages.addPage(page, false);
  QPDFWriter writer(copy, path.c_str());
  writer.write();
}

}  // namespace suitetest
