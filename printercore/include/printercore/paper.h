// Paper and roll tables and matching.
//
// Paper sizes are named by a numeric paper-size ID, by a page name (as the
// PPD and the printing manager know the page) or by a page rectangle in
// points. The built-in tables tie the three together in several naming
// families (standard names, the driver's second names, borderless, cut-sheet
// and oversize variants); the roll table lists roll widths. Table lengths are
// in hundredths of a millimetre. Everything here is constant data and pure
// functions, callable from any thread.
//
// Results: 0 on success, kQKPaperErrParam (-29000) when a required pointer is
// missing, kQKPaperErrNotFound (-29001) when nothing matches. Outputs are
// written only on success; a record's name is lent from the tables.
#pragma once

#include <cstdint>

#include "platform/printing/pm_rect.h"

struct QKPaper {
  const char* name;
  std::int64_t ID;  // paper-size ID (a 16-bit value)
  std::int64_t width;
  std::int64_t height;
  std::uint8_t flag;  // 1 for the nine base sizes A5..A2, B5..B3, Letter, Legal
};

// Width and height of a paper in hundredths of a millimetre.
struct QKPaperSize {
  std::int64_t width;
  std::int64_t height;
};

// Margin kinds of the paper tables.
inline constexpr std::int16_t kQKMarginStandard = 0;
inline constexpr std::int16_t kQKMarginCutSheet = 1;
inline constexpr std::int16_t kQKMarginBorderless = 2;
inline constexpr std::int16_t kQKMarginOversize3mm = 3;
inline constexpr std::int16_t kQKMarginOversize5mm = 4;

// Name types.
inline constexpr int kQKPaperNameStandard = 0;
inline constexpr int kQKPaperNameSecond = 1;

extern "C" {

void copy_qkpaper(QKPaper* destination, const QKPaper* source);

// By ID.
int QKPaperGetPaperSize(std::int16_t paperID, QKPaperSize* size);
int QKPaperFindWithQKPaperSize(std::int16_t paperID, QKPaper* paper, bool borderless);
int QKPaperGetPaperSizeAndMargin(std::int16_t paperID, QKPaperSize* size, std::int16_t marginKind);
int QKPaperFindWithQKPaperSizeAndMargin(std::int16_t paperID, QKPaper* paper,
                                        std::int16_t marginKind);
int QKPaperFindWithQKPaperSizeAndPaperNameType(std::int16_t paperID, QKPaper* paper,
                                               bool borderless, int nameType);
int QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelID(std::int16_t paperID, QKPaper* paper,
                                                         bool borderless, int nameType,
                                                         std::int16_t modelID);
int QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelIDAndMargin(std::int16_t paperID,
                                                                  QKPaper* paper,
                                                                  std::int16_t marginKind,
                                                                  int nameType,
                                                                  std::int16_t modelID);

// By name (compared ignoring case).
int QKPaperFindWithPaperName(const char* name, QKPaper* paper, bool borderless);
int QKPaperFindWithPaperNameAndPaperRect(const char* name, QKPaper* paper);
// Also reports the margin kind of the table that matched (kQKPaperErrParam in
// *marginKind when nothing matches).
int QKPaperFindWithPaperNameAndPaperRectAndMargin(const char* name, QKPaper* paper,
                                                  std::int16_t* marginKind);

// By rectangle: "exact" compares lengths in points truncated to hundredths;
// the "2" variants use the tolerance rule of QKPaperCompareLength.
int QKPaperFindBaseSizeWithPaperRect(const PMRect* rect, QKPaper* paper);
int QKPaperFindBaseSizeWithPaperRect2(const PMRect* rect, QKPaper* paper);
int QKPaperFindBaseSizeWithPaperRectAndMargin(const PMRect* rect, QKPaper* paper,
                                              std::int16_t marginKind);
int QKPaperFindBaseSizeWithPaperRectAndMargin2(const PMRect* rect, QKPaper* paper,
                                               std::int16_t marginKind);

// Comparisons.
bool QKPaperCompareRect(const PMRect* rect, std::int64_t width, std::int64_t height);
// -1, 0 or 1 per dimension; nothing is written when a pointer is missing.
void QKPaperComparePMRectsWithQKPaper(const PMRect* rect, const QKPaper* paper, int* widthResult,
                                      int* heightResult);
int QKPaperComparePMPaperRectWithDMSize(std::int16_t paperID, int* widthResult, int* heightResult,
                                        const PMRect* rect);
// The tolerance rule for lengths a (measured) and b (reference) in points:
// -1 when a < floor(b) - 0.1, +1 when a > ceil(b) + 0.1, else 0.
void QKPaperCompareLength(int* result, double a, double b);

// Rolls.
int QKRollFindWithQKRollID(std::int64_t rollID, std::int64_t* width);
int QKRollFindWithRollWidth(std::int64_t width, std::int16_t* rollID);

}  // extern "C"
