// Comparing lengths and rectangles with the papers' fixed tolerance.
#include <cmath>

#include "paper_tables.h"
#include "platform/core/paper_units.h"
#include "platform/printing/pm_rect_geometry.h"
#include "printercore/status.h"

namespace printercore {

// A table length in points, untruncated.
double tablePoints(std::int64_t hundredthsOfMM) {
  // For example, 21000 (210 mm) gives about 595.2756 points.
  return platform::units::pointsFromHundredths(static_cast<double>(hundredthsOfMM));
}

// -1 when measured < floor(reference) - 0.1, +1 when measured >
// ceil(reference) + 0.1, else 0.
int compareWithTolerance(double measured, double reference) {
  // With a reference of 595.28, the bounds are 594.9 and 596.1, so lengths rounded either way to
  // 595 or 596 both count as equal.
  if (measured < std::floor(reference) - 0.1) return -1;
  if (measured > std::ceil(reference) + 0.1) return 1;
  return 0;
}

}  // namespace printercore

extern "C" {

bool QKPaperCompareRect(const PMRect* rect, std::int64_t width, std::int64_t height) {
  if (rect == nullptr) return false;
  // Both sides are cut to hundredths before the comparison: 595.2756 and 595.279 both become
  // 595.27 and match, while a rectangle rounded to 595 does not.
  const auto truncated = [](double points) { return std::trunc(points * 100.0) / 100.0; };
  const auto table = [](std::int64_t v) {
    return std::trunc(printercore::tablePoints(v) * 100.0) / 100.0;
  };
  const platform::geometry::Size size = platform::rectOf(*rect).size;
  // Only the size counts, not the origin, and a rotated sheet does not match.
  return truncated(size.width) == table(width) && truncated(size.height) == table(height);
}

void QKPaperComparePMRectsWithQKPaper(const PMRect* rect, const QKPaper* paper, int* widthResult,
                                      int* heightResult) {
  // Any null argument leaves both results untouched.
  if (rect == nullptr || paper == nullptr || widthResult == nullptr || heightResult == nullptr)
    return;
  const platform::geometry::Size size = platform::rectOf(*rect).size;
  *widthResult = printercore::compareWithTolerance(size.width, printercore::tablePoints(paper->width));
  *heightResult =
      printercore::compareWithTolerance(size.height, printercore::tablePoints(paper->height));
}

int QKPaperComparePMPaperRectWithDMSize(std::int16_t paperID, int* widthResult, int* heightResult,
                                        const PMRect* rect) {
  if (rect == nullptr || widthResult == nullptr || heightResult == nullptr) return kQKPaperErrParam;
  QKPaper paper;
  // The reference is the standard table's row. When the ID is missing there, the results stay
  // unwritten.
  if (QKPaperFindWithQKPaperSize(paperID, &paper, false) != kPCNoErr) return kQKPaperErrNotFound;
  QKPaperComparePMRectsWithQKPaper(rect, &paper, widthResult, heightResult);
  return kPCNoErr;
}

void QKPaperCompareLength(int* result, double a, double b) {
  // The arguments are not interchangeable, since only b is rounded: 595 against 595.9 gives 0, but
  // 595.9 against 595 gives 1.
  if (result != nullptr) *result = printercore::compareWithTolerance(a, b);
}

}  // extern "C"
