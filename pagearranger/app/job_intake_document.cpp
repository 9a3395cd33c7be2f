// The program's layout document until the layout model joins it
// (job_intake_document.h).
#include "job_intake_document.h"

#include <numeric>
#include <system_error>

#include "platform/graphics/pdf_document.h"

namespace pagearranger {

void JobIntakeDocument::addPDF(const std::string& path) {
  auto pdf = platform::PdfDocument::open(path);
  jobPages_.push_back(pdf.ok() ? pdf->pageCount() : 0);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

int JobIntakeDocument::pageCount() const { return std::accumulate(jobPages_.begin(), jobPages_.end(), 0); }

}  // namespace pagearranger
