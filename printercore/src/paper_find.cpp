// Finding paper records by ID, by name and by rectangle. Tables are searched
// in table order and the first matching row wins.
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "paper_tables.h"
#include "platform/core/paper_units.h"
#include "platform/printing/pm_rect_geometry.h"
#include "printercore/status.h"
#include "text.h"

using printercore::paper::Table;

namespace {

// Model IDs from which the newer naming rules apply.
constexpr std::int16_t kFirstModelWithSpecialNames = 472;
// The test is "greater than", so 467 is the first model that gets the EnvYou6 record.
constexpr std::int16_t kLastModelWithoutEnvYou6 = 466;
constexpr std::int16_t kEnvYou6PaperID = 49;
// This relies on Oversize5mm being the last enumerator and on the values running from 0 without
// gaps. A table added after it would fall outside the name indexes.
constexpr std::size_t kTableCount = static_cast<std::size_t>(Table::Oversize5mm) + 1;

// Scans in table order, so the first row with the ID answers. The pointer refers to the constant
// tables and stays usable; a missing ID or an empty table gives null.
const QKPaper* findByID(Table table, std::int64_t paperID) {
  for (const QKPaper& row : printercore::paper::rows(table)) {
    if (row.ID == paperID) return &row;
  }
  return nullptr;
}

// Each table's rows by name ignoring ASCII case, built once (the tables are
// fixed): the PPD's paper list is matched name by name many times per Print
// press. A name a table repeats finds its first row, as a scan would.
using NameIndex = std::unordered_map<std::string, const QKPaper*>;

const NameIndex& nameIndex(Table table) {
  // The lambda fills the indexes for all the tables on the first name search. The stored row
  // pointers stay good because the tables are complete before rows() returns and do not change
  // later.
  static const std::array<NameIndex, kTableCount> indexes = [] {
    std::array<NameIndex, kTableCount> built;
    for (std::size_t i = 0; i < kTableCount; ++i) {
      for (const QKPaper& row : printercore::paper::rows(static_cast<Table>(i))) {
        // A row without a name is left out, so it can be found by ID or size but not by name.
        if (row.name != nullptr) built[i].emplace(printercore::asciiLowerCopy(row.name), &row);
      }
    }
    return built;
  }();
  return indexes[static_cast<std::size_t>(table)];
}

const QKPaper* findByName(Table table, std::string_view name) {
  const NameIndex& index = nameIndex(table);
  // The keys are stored in lower case, so the wanted name has to be lowered the same way before
  // the look-up.
  const auto found = index.find(printercore::asciiLowerCopy(name));
  return found != index.end() ? found->second : nullptr;
}

// Common end of the searches: it turns a null row into the not-found status and leaves *paper as
// it was. The copy is shallow, so the name in the result still points at the table's text and must
// not be freed.
int deliver(const QKPaper* found, QKPaper* paper) {
  if (found == nullptr) return kQKPaperErrNotFound;
  *paper = *found;
  return kPCNoErr;
}

// The table of a margin kind; false for another kind.
bool tableForMargin(std::int16_t marginKind, Table* table) {
  // Only five tables can be reached by margin kind; the second, special, fine-art and page-name
  // tables cannot. For an unknown kind *table stays unset, so callers have to test the result
  // first.
  switch (marginKind) {
    case kQKMarginStandard:
      *table = Table::Standard;
      return true;
    case kQKMarginCutSheet:
      *table = Table::CutSheet;
      return true;
    case kQKMarginBorderless:
      *table = Table::Borderless;
      return true;
    case kQKMarginOversize3mm:
      *table = Table::Oversize3mm;
      return true;
    case kQKMarginOversize5mm:
      *table = Table::Oversize5mm;
      return true;
    default:
      return false;
  }
}

// Goes the other way from tableForMargin, but several tables share one kind: the four borderless
// tables all report kQKMarginBorderless.
std::int16_t marginOf(Table table) {
  switch (table) {
    case Table::Borderless:
    case Table::BorderlessPageNames:
    case Table::BorderlessPageNames2:
    case Table::OlderBorderlessPageNames:
      return kQKMarginBorderless;
    case Table::CutSheet:
      return kQKMarginCutSheet;
    case Table::Oversize3mm:
      return kQKMarginOversize3mm;
    case Table::Oversize5mm:
      return kQKMarginOversize5mm;
    // Standard, Second, Special and the two fine-art tables end here.
    default:
      return kQKMarginStandard;
  }
}

// Name type 1 (second names) by ID. borderless decides between the two
// families; the model ID switches on the newer names.
const QKPaper* findSecondName(std::int64_t paperID, bool borderless, std::int16_t modelID) {
  // BorderlessPageNames2 holds just the four special IDs, so other IDs fall through to
  // BorderlessPageNames even for newer models. ID 44 gives "DMSIZE_A3_PLUS.FullBleed" for model
  // 472 and "329x483mm.FullBleed" for model 471.
  if (borderless) {
    if (modelID >= kFirstModelWithSpecialNames) {
      if (const QKPaper* row = findByID(Table::BorderlessPageNames2, paperID)) return row;
    }
    return findByID(Table::BorderlessPageNames, paperID);
  }
  // The same switch without borderless: ID 44 is "DMSIZE_A3_PLUS" from model 472 on and
  // "329x483mm" before.
  if (modelID >= kFirstModelWithSpecialNames) {
    if (const QKPaper* row = findByID(Table::Special, paperID)) return row;
  }
  // This has to come before the loop, because the second table also has a row for ID 49. Model 467
  // gets "EnvYou6", model 466 gets "98x190mm".
  if (modelID > kLastModelWithoutEnvYou6 && paperID == kEnvYou6PaperID) {
    return &printercore::paper::envYou6();
  }
  // The five A3+ fine-art IDs have no row in Second and are answered by FineArt1, so ID 68 comes
  // back as "DMSIZE_A3_PLUS_FINE_ART".
  for (const Table table : {Table::Second, Table::FineArt1, Table::FineArt2}) {
    if (const QKPaper* row = findByID(table, paperID)) return row;
  }
  return nullptr;
}

// Truncation to hundredths of a point, as the exact rectangle match does.
double truncatedPoints(double points) { return std::trunc(points * 100.0) / 100.0; }
double truncatedTablePoints(std::int64_t hundredthsOfMM) {
  return truncatedPoints(
      platform::units::pointsFromHundredths(static_cast<double>(hundredthsOfMM)));
}

// Uses the same rule as QKPaperCompareRect: both sides are cut to hundredths of a point, width is
// compared with width and height with height, and the origin is ignored.
bool exactMatch(const PMRect& rect, const QKPaper& row) {
  const platform::geometry::Size size = platform::rectOf(rect).size;
  return truncatedPoints(size.width) == truncatedTablePoints(row.width) &&
         truncatedPoints(size.height) == truncatedTablePoints(row.height);
}

}  // namespace

namespace {

// Both sides have to lie within the tolerance, each judged on its own.
bool toleranceMatch(const PMRect& rect, const QKPaper& row) {
  const platform::geometry::Size size = platform::rectOf(rect).size;
  return printercore::compareWithTolerance(size.width, printercore::tablePoints(row.width)) == 0 &&
         printercore::compareWithTolerance(size.height, printercore::tablePoints(row.height)) == 0;
}

// Several papers can fit one rectangle, so row order decides. An A4 rectangle gives iso-a4 and not
// the A4 art papers of the same size further down. A tolerant search for 360 x 504 points fits
// both ID 55 and ID 51, whose height is about 504.57 points, and returns 55 because it stands
// earlier.
int findByRect(const PMRect* rect, QKPaper* paper, Table table, bool tolerant) {
  if (rect == nullptr || paper == nullptr) return kQKPaperErrParam;
  for (const QKPaper& row : printercore::paper::rows(table)) {
    if (tolerant ? toleranceMatch(*rect, row) : exactMatch(*rect, row)) return deliver(&row, paper);
  }
  return kQKPaperErrNotFound;
}

}  // namespace

extern "C" {

// Copies the record but not the text of its name; both records then point at the same characters.
// A null on either side makes it do nothing.
void copy_qkpaper(QKPaper* destination, const QKPaper* source) {
  if (destination != nullptr && source != nullptr) *destination = *source;
}

int QKPaperGetPaperSize(std::int16_t paperID, QKPaperSize* size) {
  if (size == nullptr) return kQKPaperErrParam;
  // Only the standard table is asked, so the size is the plain one without any oversize margin.
  const QKPaper* row = findByID(Table::Standard, paperID);
  if (row == nullptr) return kQKPaperErrNotFound;
  *size = QKPaperSize{row->width, row->height};
  return kPCNoErr;
}

int QKPaperFindWithQKPaperSize(std::int16_t paperID, QKPaper* paper, bool borderless) {
  if (paper == nullptr) return kQKPaperErrParam;
  // The borderless table covers fewer papers than the standard one: ID 1 (iso-a5) is found without
  // borderless and not found with it.
  return deliver(findByID(borderless ? Table::Borderless : Table::Standard, paperID), paper);
}

int QKPaperFindWithQKPaperSizeAndMargin(std::int16_t paperID, QKPaper* paper,
                                        std::int16_t marginKind) {
  if (paper == nullptr) return kQKPaperErrParam;
  Table table;
  // An unknown margin kind counts as not found, unlike a null paper, which is a parameter error.
  if (!tableForMargin(marginKind, &table)) return kQKPaperErrNotFound;
  return deliver(findByID(table, paperID), paper);
}

int QKPaperGetPaperSizeAndMargin(std::int16_t paperID, QKPaperSize* size, std::int16_t marginKind) {
  if (size == nullptr) return kQKPaperErrParam;
  // The search fills a local record, so *size is written only on success. For an oversize kind it
  // is the enlarged size: A4 with the 3 mm kind gives 21600 x 30300.
  QKPaper paper;
  const int status = QKPaperFindWithQKPaperSizeAndMargin(paperID, &paper, marginKind);
  if (status == kPCNoErr) *size = QKPaperSize{paper.width, paper.height};
  return status;
}

int QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelID(std::int16_t paperID, QKPaper* paper,
                                                         bool borderless, int nameType,
                                                         std::int16_t modelID) {
  if (paper == nullptr) return kQKPaperErrParam;
  // Standard names do not depend on the model, so modelID matters only for the second names.
  if (nameType == kQKPaperNameStandard)
    return QKPaperFindWithQKPaperSize(paperID, paper, borderless);
  if (nameType != kQKPaperNameSecond) return kQKPaperErrParam;
  return deliver(findSecondName(paperID, borderless, modelID), paper);
}

int QKPaperFindWithQKPaperSizeAndPaperNameType(std::int16_t paperID, QKPaper* paper,
                                               bool borderless, int nameType) {
  // Without a model ID the older names apply.
  return QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelID(paperID, paper, borderless, nameType,
                                                              0);
}

int QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelIDAndMargin(std::int16_t paperID,
                                                                  QKPaper* paper,
                                                                  std::int16_t marginKind,
                                                                  int nameType,
                                                                  std::int16_t modelID) {
  if (paper == nullptr) return kQKPaperErrParam;
  if (nameType == kQKPaperNameStandard) {
    return QKPaperFindWithQKPaperSizeAndMargin(paperID, paper, marginKind);
  }
  if (nameType != kQKPaperNameSecond) return kQKPaperErrParam;
  // Second names exist only for the standard and borderless kinds. The cut-sheet and oversize
  // tables carry one name per row, so those kinds give the same record for either name type.
  switch (marginKind) {
    case kQKMarginStandard:
      return deliver(findSecondName(paperID, false, modelID), paper);
    case kQKMarginBorderless:
      return deliver(findSecondName(paperID, true, modelID), paper);
    case kQKMarginCutSheet:
    case kQKMarginOversize3mm:
    case kQKMarginOversize5mm:
      return QKPaperFindWithQKPaperSizeAndMargin(paperID, paper, marginKind);
    default:
      return kQKPaperErrNotFound;
  }
}

int QKPaperFindWithPaperName(const char* name, QKPaper* paper, bool borderless) {
  if (name == nullptr || paper == nullptr) return kQKPaperErrParam;
  const std::string_view wanted(name);
  // With borderless set, only the borderless tables are searched, so a plain name such as "iso-a4"
  // is not found.
  if (borderless) {
    for (const Table table : {Table::Borderless, Table::BorderlessPageNames,
                              Table::BorderlessPageNames2, Table::OlderBorderlessPageNames}) {
      if (const QKPaper* row = findByName(table, wanted)) return deliver(row, paper);
    }
    return kQKPaperErrNotFound;
  }
  // The special rows repeat four rows of the standard table unchanged, so it makes no difference
  // to the record which of the two answers.
  if (const QKPaper* row = findByName(Table::Special, wanted)) return deliver(row, paper);
  // This record belongs to no table, so the name indexes cannot find it and it needs its own test.
  if (printercore::equalsIgnoringCase(wanted, "EnvYou6")) {
    return deliver(&printercore::paper::envYou6(), paper);
  }
  for (const Table table : {Table::Standard, Table::Second, Table::FineArt1, Table::FineArt2,
                            Table::CutSheet, Table::Oversize3mm, Table::Oversize5mm}) {
    if (const QKPaper* row = findByName(table, wanted)) return deliver(row, paper);
  }
  return kQKPaperErrNotFound;
}

int QKPaperFindWithPaperNameAndPaperRectAndMargin(const char* name, QKPaper* paper,
                                                  std::int16_t* marginKind) {
  if (name == nullptr || paper == nullptr) return kQKPaperErrParam;
  const std::string_view wanted(name);
  // The margin kind is optional. It is taken from the table that held the name, not from the
  // record.
  const auto report = [&](const QKPaper* row, std::int16_t kind) {
    if (marginKind != nullptr) *marginKind = kind;
    return deliver(row, paper);
  };
  // The table order settles which margin kind is reported when a name occurs more than once, so
  // reordering these lists can change the answer.
  for (const Table table : {Table::Standard, Table::Borderless, Table::Special}) {
    if (const QKPaper* row = findByName(table, wanted)) return report(row, marginOf(table));
  }
  if (printercore::equalsIgnoringCase(wanted, "EnvYou6")) {
    return report(&printercore::paper::envYou6(), kQKMarginStandard);
  }
  for (const Table table : {Table::Second, Table::BorderlessPageNames, Table::BorderlessPageNames2,
                            Table::OlderBorderlessPageNames, Table::FineArt1, Table::FineArt2,
                            Table::CutSheet, Table::Oversize3mm, Table::Oversize5mm}) {
    if (const QKPaper* row = findByName(table, wanted)) return report(row, marginOf(table));
  }
  // After a failed search the margin kind holds an error code, so callers have to check the status
  // before using it. The early return for null arguments leaves it untouched.
  if (marginKind != nullptr) *marginKind = static_cast<std::int16_t>(kQKPaperErrParam);
  return kQKPaperErrNotFound;
}

int QKPaperFindWithPaperNameAndPaperRect(const char* name, QKPaper* paper) {
  return QKPaperFindWithPaperNameAndPaperRectAndMargin(name, paper, nullptr);
}

int QKPaperFindBaseSizeWithPaperRect(const PMRect* rect, QKPaper* paper) {
  // The exact variant: both sides have to agree to the hundredth of a point.
  return findByRect(rect, paper, Table::Standard, false);
}

int QKPaperFindBaseSizeWithPaperRect2(const PMRect* rect, QKPaper* paper) {
  // The tolerant variant also accepts rectangles rounded to whole points, such as 595 x 842 for
  // A4.
  return findByRect(rect, paper, Table::Standard, true);
}

int QKPaperFindBaseSizeWithPaperRectAndMargin(const PMRect* rect, QKPaper* paper,
                                              std::int16_t marginKind) {
  Table table;
  if (!tableForMargin(marginKind, &table)) {
    // findByRect is not reached here, so its null check is repeated; null arguments then give the
    // parameter error whatever the margin kind is.
    return rect == nullptr || paper == nullptr ? kQKPaperErrParam : kQKPaperErrNotFound;
  }
  // The oversize tables hold enlarged sizes, so for those kinds the rectangle has to be that of
  // the enlarged sheet.
  return findByRect(rect, paper, table, false);
}

int QKPaperFindBaseSizeWithPaperRectAndMargin2(const PMRect* rect, QKPaper* paper,
                                               std::int16_t marginKind) {
  Table table;
  // Treats an unknown kind as the exact variant does; the two differ only in the tolerance passed
  // to findByRect.
  if (!tableForMargin(marginKind, &table)) {
    return rect == nullptr || paper == nullptr ? kQKPaperErrParam : kQKPaperErrNotFound;
  }
  return findByRect(rect, paper, table, true);
}

}  // extern "C"
