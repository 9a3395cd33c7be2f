// NewAccessor: margins and custom-size limits, from the media tables alone.
// A custom size that only the driver allows is measured at the printer's
// limit and the answer is stretched to the real size.
#include <algorithm>

#include "new_accessor.h"

namespace {

// Tells for which model IDs GetDriverSupportUserDefSize may lower the minimum width. The ranges
// include both ends: 479 is in, 480 is out, and 638 counts while 640 does not.
bool driverWidensMinimum(std::int16_t id) {
  auto in = [id](int low, int high) { return id >= low && id <= high; };
  return in(472, 479) || in(501, 508) || in(538, 549) || in(574, 578) || in(581, 585) ||
         in(611, 618) || in(625, 630) || id == 638 || id == 639 || id == 650 || id == 652 ||
         id == 653 || id == 655 || in(665, 670) || in(675, 680);
}

// Writes the sides that the answer carries with flag 1 (first item of the
// four: left, then right, top, bottom).
void readRect(const tagRVAL& answer, std::int16_t firstItem, PMRect* rect) {
  // The sides may come in any order, and entries of other items are passed over. A side with no
  // flagged entry keeps what the caller had in rect, since nothing is cleared here.
  for (int i = 0; i < answer.wCount; ++i) {
    const tagQkQuery& q = answer.lpQK[i];
    if (q.flag != 1) continue;
    // The low 16 bits are read as a signed number, so a stored 65526 would give -10 and a margin
    // can be negative.
    const double v = static_cast<std::int16_t>(q.value);
    if (q.channel == firstItem) rect->left = v;
    if (q.channel == firstItem + 1) rect->right = v;
    if (q.channel == firstItem + 2) rect->top = v;
    if (q.channel == firstItem + 3) rect->bottom = v;
  }
}

}  // namespace

// The query leaves its answer in the tables and DoGetRVAL hands it out, so the two calls must stay
// together in this order. On a failing status the margin is left untouched.
int NewAccessor::GetOverMargin(std::int16_t duplex, std::int16_t paperSize, std::int16_t,
                               std::int16_t, std::int16_t extension, PMRect* margin) {
  if (!tables_ || margin == nullptr) return -1;
  if (const int status = tables_->DoGetOverMargin(duplex, paperSize, extension); status != 0)
    return status;
  readRect(tables_->DoGetRVAL(), accessors::kItemOverMarginLeft, margin);
  return 0;
}

int NewAccessor::GetOverMarginRoll(std::int16_t duplex, std::int16_t rollWidth,
                                   std::int16_t extension, PMRect* margin) {
  if (!tables_ || margin == nullptr) return -1;
  if (const int status = tables_->DoGetOverMarginRoll(duplex, rollWidth, extension); status != 0)
    return status;
  readRect(tables_->DoGetRVAL(), accessors::kItemOverMarginLeft, margin);
  return 0;
}

// Works as GetOverMargin does, but the oversize answer numbers its four sides from an item of its
// own. With the other first item readRect would match the wrong entries or none.
int NewAccessor::GetOverSizeMargin(std::int16_t outputType, PMRect* margin) {
  if (!tables_ || margin == nullptr) return -1;
  if (const int status = tables_->DoGetOverSizeMargin(outputType); status != 0) return status;
  readRect(tables_->DoGetRVAL(), accessors::kItemOverSizeMarginLeft, margin);
  return 0;
}

// Returns -1 without tables, which GetEnumMargin and GetEnumMarginExt rely on as their own check
// before they reach enumMargin.
int NewAccessor::GetPrinterSupportUserDefSize(tagQKPaperSize* paper) {
  if (!tables_ || paper == nullptr) return -1;
  if (const int status = tables_->DoGetAvailableValues(); status != 0) return status;
  accessors::mediadb::copyCustomLimits(*tables_->DoGetRVAL().lpQKPAPERSIZE, paper);
  return 0;
}

// Starts from the printer's limits and changes at most the minimum width. For a listed model a
// minimum of 10050 becomes 10000, while 9000 stays as it is.
int NewAccessor::GetDriverSupportUserDefSize(tagQKPaperSize* paper) {
  if (const int status = GetPrinterSupportUserDefSize(paper); status != 0) return status;
  if (driverWidensMinimum(modelID_) && paper->customMinWidth >= 10001)
    paper->customMinWidth = 10000;
  return 0;
}

namespace {

// The size to query and, when it differs, the real size to stretch back to.
struct Measured {
  long query;
  bool stretched = false;
};

// Picks the size the tables can answer for. With driverMin 10000 and printerMin 10050, a value of
// 10020 is queried as 10050 and marked for stretching; 10050 itself is queried as it is. A value
// outside the driver's limits, such as 9990, also goes through unchanged, so the tables decide on
// it.
Measured measure(long value, long driverMin, long printerMin, long printerMax, long driverMax) {
  if (driverMin <= value && value < printerMin) return {printerMin, true};
  if (printerMax < value && value <= driverMax) return {printerMax, true};
  return {value, false};
}

}  // namespace

int NewAccessor::GetEnumMargin(long width, long height, std::int16_t outputType,
                               std::int16_t paperSize, std::int16_t, std::int16_t, std::int16_t,
                               std::int16_t marginType, std::int16_t duplex, std::int16_t,
                               std::int16_t, tagQKPaperSize** paper) {
  // Both records are filled from the same tables, and the driver's can differ from the printer's
  // only in its minimum width.
  tagQKPaperSize printer{}, driver{};
  if (const int status = GetPrinterSupportUserDefSize(&printer); status != 0) return status;
  if (const int status = GetDriverSupportUserDefSize(&driver); status != 0) return status;
  const Measured w = measure(width, driver.customMinWidth, printer.customMinWidth,
                             printer.customMaxWidth, driver.customMaxWidth);
  const Measured h = measure(height, driver.customMinHeight, printer.customMinHeight,
                             printer.customMaxHeight, driver.customMaxHeight);
  return enumMargin(width, height, w.query, h.query, w.stretched, h.stretched, outputType,
                    paperSize, marginType, duplex, paper);
}

int NewAccessor::GetEnumMarginExt(long width, long height, std::int16_t outputType,
                                  std::int16_t paperSize, std::int16_t, std::int16_t, std::int16_t,
                                  std::int16_t marginType, std::int16_t duplex, std::int16_t,
                                  std::int16_t, tagQKPaperSize** paper) {
  tagQKPaperSize printer{};
  if (const int status = GetPrinterSupportUserDefSize(&printer); status != 0) return status;
  // Unlike measure, this pulls in a size however far out it lies: with limits 1000 to 2000, a
  // width of 2500 is queried as 2000 and stretched by 500. std::clamp needs the minimum not to
  // exceed the maximum.
  const long qw = std::clamp<long>(width, printer.customMinWidth, printer.customMaxWidth);
  const long qh = std::clamp<long>(height, printer.customMinHeight, printer.customMaxHeight);
  return enumMargin(width, height, qw, qh, qw != width, qh != height, outputType, paperSize,
                    marginType, duplex, paper);
}

// Uses tables_ unchecked, so a caller must have passed GetPrinterSupportUserDefSize first.
int NewAccessor::enumMargin(long width, long height, long queryWidth, long queryHeight,
                            bool stretchWidth, bool stretchHeight, std::int16_t outputType,
                            std::int16_t paperSize, std::int16_t marginType, std::int16_t duplex,
                            tagQKPaperSize** paper) {
  tagQKPaperSize* record = nullptr;
  const int status = tables_->DoGetEnumMargin(queryWidth, queryHeight, outputType, paperSize,
                                              marginType, duplex, &record);
  // A status of 0 with no record is also returned as it is, and *paper is then not written.
  if (status != 0 || record == nullptr) return status;
  if (stretchWidth) {
    // Only the printable area takes up the difference, so the margins stay as measured. For width
    // 10020 queried as 10050, a printable width of 9850 becomes 9820.
    record->printableWidth += width - queryWidth;
    record->paperWidth = width;
  }
  if (stretchHeight) {
    record->printableHeight += height - queryHeight;
    record->paperHeight = height;
  }
  if (paperSize == 192) {
    // Comes after the stretching on purpose of order: these fixed values replace the printable
    // size worked out above, while a stretched paper size stays.
    record->topMargin = 10;
    record->leftMargin = 10;
    record->printableWidth = 11980;
    record->printableHeight = 11980;
  }
  if (paper != nullptr) *paper = record;
  return status;
}

// No limits are applied and nothing is stretched; width and height reach the tables as given.
int NewAccessor::GetEnumMarginRoll(long width, long height, std::int16_t rollWidth,
                                   std::int16_t marginType, std::int16_t duplex,
                                   tagQKPaperSize** paper) {
  if (!tables_) return -1;
  return tables_->DoGetEnumMarginRoll(width, height, rollWidth, marginType, duplex, paper);
}
