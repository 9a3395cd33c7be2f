// The printer information's maintenance sections: cleaning, test print and
// head alignment with its pages and columns.
#include "caretaker/VQPrinterInformation.h"

#include "list_values.h"
#include "text_compare.h"

namespace caretaker {

namespace {
using Text = VQPrinterInformation::Text;
constexpr std::string_view kCleaning = "Cleaning";
constexpr std::string_view kRoller = "ZEPUtilityRollerCleaning";
constexpr std::string_view kTestPrint = "TestPrint";
// Used in two roles: as the node directly under kTestPrint, and as a flag inside a cleaning
// function's node.
constexpr std::string_view kNozzleCheck = "ZEPUtilityNozzleCheck";
// Not a panel of its own: it is read below kTestPrint, and the manual and auto kinds are nodes
// below it in turn.
constexpr std::string_view kHeadAlignment = "ZEPUtilityHeadAlignment";
constexpr std::string_view kManualAlignment = "ZEPUtilityHeadAlignment_Manual";
constexpr std::string_view kAutoAlignment = "ZEPUtilityHeadAlignment_Auto";
}  // namespace

// ---- Cleaning.
const platform::Array* VQPrinterInformation::cleaningSupportFunctions() const {
  return supportFunctionsOf(kCleaning);
}
// The path is "Cleaning", the function, then the group key; a missing function already turns into
// null inside functionValue.
const platform::Array* VQPrinterInformation::cleaningGroups(Text function) const {
  return arrayOf(functionValue(kCleaning, function, "ZEPUtilityCleaningGroup"));
}
// Returned as a plain value, with no shape imposed; isDefaultCleaningRadioTypeWithFunction reads
// the same value as a dictionary.
const platform::Value* VQPrinterInformation::cleaningGroupDefaultWithFunction(
    Text function) const {
  return functionValue(kCleaning, function, "Default");
}
// Treats the function's "Default" as a dictionary from group name to flag. With a default of
// {"Black": true}, the group "Black" gives true. No group, or a default that is not a dictionary,
// gives false.
bool VQPrinterInformation::isDefaultCleaningRadioTypeWithFunction(Text function,
                                                                  Text group) const {
  const auto* defaults = dictionaryOf(cleaningGroupDefaultWithFunction(function));
  return group && defaults && flagOf(defaults->find(*group));
}
std::optional<std::string> VQPrinterInformation::cleaningSheetTypeWithFunction(
    Text function) const {
  return stringCopyOf(functionValue(kCleaning, function, "Type"));
}
bool VQPrinterInformation::cleaningHasCustomTextWithFunction(Text function) const {
  return flagOf(functionValue(kCleaning, function, "TextField"));
}
// The flag sits in the cleaning function's node; testPrintNeedCleaning reads its counterpart in
// the other direction, from the test print's node.
bool VQPrinterInformation::cleaningNeedNozzleCheck(Text function) const {
  return flagOf(functionValue(kCleaning, function, kNozzleCheck));
}
bool VQPrinterInformation::cleaningInterlockingRemainingInklevelWithFunction(
    Text function) const {
  return flagOf(functionValue(kCleaning, function, "RemainingInkLevelSetting"));
}
bool VQPrinterInformation::cleaningExtraBtnHideWithType(Text function) const {
  return flagOf(functionValue(kCleaning, function, "ZEPUtilityCleaningExtraBtnHide"));
}
// The platen and sheet images have fixed paths under the cleaning panel, so neither getter takes a
// function.
std::optional<std::string> VQPrinterInformation::platenCleaningBMP() const {
  return stringCopyOf(valueAt({kCleaning, "ZEPUtilityPlatenCleaning", "Image"}));
}
std::optional<std::string> VQPrinterInformation::sheetCleaningBMP() const {
  return stringCopyOf(valueAt({kCleaning, "ZEPUtilitySheetCleaning", "Image"}));
}
std::optional<std::string> VQPrinterInformation::rollerCleaningType() const {
  return stringCopyOf(valueAt({kCleaning, kRoller, "Type"}));
}
// An option adds one level to the path: "Cleaning", roller, option, "Page" instead of "Cleaning",
// roller, "Page". There is no fallback between the two, so an option without its own "Page" does
// not get the shared count.
std::int32_t VQPrinterInformation::rollerCleaningSheetCountWithOption(Text option) const {
  return int32Of(option ? valueAt({kCleaning, kRoller, *option, "Page"})
                        : valueAt({kCleaning, kRoller, "Page"}));
}
// Follows the same two paths as the sheet count, with "Number" as the last key, and likewise does
// not fall back from the option to the shared value.
std::int32_t VQPrinterInformation::rollerCleaningQKLNumberWithOption(Text option) const {
  return int32Of(option ? valueAt({kCleaning, kRoller, *option, "Number"})
                        : valueAt({kCleaning, kRoller, "Number"}));
}
// The choices and the default feeder come from "SelectFeederRollerCleaning", while the manual
// feeder below has a node of its own. The default is not checked against the choices.
const platform::Array* VQPrinterInformation::rollerCleaningSelectFeederRadioArray() const {
  return arrayOf(valueAt({kCleaning, kRoller, "SelectFeederRollerCleaning", "Radio"}));
}
std::optional<std::string> VQPrinterInformation::rollerCleaningDefaultFeeder() const {
  return stringCopyOf(valueAt({kCleaning, kRoller, "SelectFeederRollerCleaning", "Default"}));
}
std::optional<std::string> VQPrinterInformation::rollerCleaningManualFeeder() const {
  return stringCopyOf(valueAt({kCleaning, kRoller, "ManualFeederRollerCleaning", "Feeder"}));
}

// ---- Test print.
const platform::Array* VQPrinterInformation::testPrintSupportFunctions() const {
  return supportFunctionsOf(kTestPrint);
}
// Reads the flag from the node directly under the test print panel, as functionValue does; it does
// not go through testPrintFunctionNode, which looks for alignment kinds one level deeper.
bool VQPrinterInformation::testPrintNeedCleaning(Text function) const {
  return flagOf(functionValue(kTestPrint, function, "ZEPUtilityCleaning"));
}
bool VQPrinterInformation::testPrintIsHiddenWhenSimplexWithFunction(Text function) const {
  return flagOf(functionValue(kTestPrint, function, "HideWhenSimplex"));
}
std::optional<std::string> VQPrinterInformation::nozzleCheckPatternType() const {
  return stringCopyOf(valueAt({kTestPrint, kNozzleCheck, "Type"}));
}
// Picks the pattern page for a cartridge type and falls back to "Normal" when no type is given,
// when the type has no entry, or when its entry is not a dictionary. With just a "Normal" page
// present, every type therefore gets that page.
const platform::Dictionary* VQPrinterInformation::nozzleCheckPatternPageDictionaryWithcartridgeType(
    Text cartridgeType) const {
  const auto* patterns =
      dictionaryAt({kTestPrint, kNozzleCheck, "ZEPUtilityCheckNozzleCheckPattern"});
  if (patterns == nullptr) return nullptr;
  if (cartridgeType) {
    if (const auto* page = dictionaryOf(patterns->find(*cartridgeType))) return page;
  }
  return dictionaryOf(patterns->find("Normal"));
}
// The cartridge type chooses the page first and the entry is then looked up in that page alone. An
// entry missing from a type's own page is not searched for in "Normal" but gives nullopt.
std::optional<std::string> VQPrinterInformation::nozzleCheckPatternBMP(Text entry,
                                                                       Text cartridgeType) const {
  const auto* page = nozzleCheckPatternPageDictionaryWithcartridgeType(cartridgeType);
  if (page == nullptr || !entry) return std::nullopt;
  const auto* pattern = dictionaryOf(page->find(*entry));
  return pattern ? stringCopyOf(pattern->find("Image")) : std::nullopt;
}
bool VQPrinterInformation::updatePrintNumber() const {
  return flagOf(valueAt({kTestPrint, kNozzleCheck, "ZEPUtilityUpdatePrintNumber"}));
}

// Resolves a function name to its node for the sheet getters below. The nozzle check lies directly
// under the test print panel; any other name is taken as an alignment kind, one level deeper under
// "ZEPUtilityHeadAlignment".
const platform::Dictionary* VQPrinterInformation::testPrintFunctionNode(Text function) const {
  if (!function) return nullptr;
  if (*function == kNozzleCheck) return dictionaryAt({kTestPrint, kNozzleCheck});
  return dictionaryAt({kTestPrint, kHeadAlignment, *function});
}

namespace {
// Reads one key of one sheet inside a function's node. A null node is accepted, so the getters can
// pass the result of testPrintFunctionNode without a check.
const platform::Value* sheetValue(const platform::Dictionary* node, std::string_view sheet,
                                  std::string_view key) {
  const auto* sheetNode = node ? dictionaryOf(node->find(sheet)) : nullptr;
  return sheetNode ? sheetNode->find(key) : nullptr;
}
}  // namespace

// The feeder choices are the "Radio" array of the sheet, and the default below is the "Default" of
// the same sheet. Both start from testPrintFunctionNode, so they work for the nozzle check and for
// alignment kinds alike.
const platform::Array* VQPrinterInformation::testPrintFeederSheetSelectableFeederArrayWithFunction(
    Text function) const {
  return arrayOf(sheetValue(testPrintFunctionNode(function), "SelectFeederSheet", "Radio"));
}
// Handed on as a plain value, so the caller decides how to read it; null means that the function,
// the sheet or the key is missing.
const platform::Value* VQPrinterInformation::testPrintFeederSheetDefaultFeederWithFunction(
    Text function) const {
  return sheetValue(testPrintFunctionNode(function), "SelectFeederSheet", "Default");
}
// Same lookup as for the feeders, but in "SelectInkCartridgeSheet", so a function can offer one
// choice without the other.
const platform::Array*
VQPrinterInformation::testPrintInkCartridgeSheetSelectableCartridgeArrayWithFunction(
    Text function) const {
  return arrayOf(sheetValue(testPrintFunctionNode(function), "SelectInkCartridgeSheet", "Radio"));
}
const platform::Value*
VQPrinterInformation::testPrintInkCartridgeSheetDefaultCartridgeWithFunction(
    Text function) const {
  return sheetValue(testPrintFunctionNode(function), "SelectInkCartridgeSheet", "Default");
}
const platform::Dictionary* VQPrinterInformation::testPrintSelectMediaSheetInfoWithFunction(
    Text function) const {
  // Limited to the nozzle check and the auto and manual alignments. Another function gets null
  // even if its node has a "SelectMediaSheet", a limit the feeder and cartridge sheets do not
  // have.
  if (!function ||
      (*function != kNozzleCheck && *function != kAutoAlignment && *function != kManualAlignment))
    return nullptr;
  const auto* node = testPrintFunctionNode(function);
  return node ? dictionaryOf(node->find("SelectMediaSheet")) : nullptr;
}

// ---- Head alignment.
const platform::Array* VQPrinterInformation::headAlignmentSupportFunctions() const {
  // The alignment kinds are listed under "ZEPUtilityHeadAlignmentType" and not under
  // "ZEPUtilitySupportFunction", which is why supportFunctionsOf is not used here.
  return arrayOf(valueAt({kTestPrint, kHeadAlignment, "ZEPUtilityHeadAlignmentType"}));
}
// Tests just that a value exists for the kind, whatever it holds. The test of kind comes first
// because the path dereferences it.
bool VQPrinterInformation::headAlignmentFunctionType(Text kind) const {
  return kind && valueAt({kTestPrint, kHeadAlignment, *kind}) != nullptr;
}
std::optional<std::string> VQPrinterInformation::headAlignmentCustomTypeWithFunctionType(
    Text kind) const {
  // The conditional keeps a missing kind from being dereferenced while the path is built; the
  // caller then gets nullopt, as for a missing text.
  return kind ? stringCopyOf(valueAt({kTestPrint, kHeadAlignment, *kind, "Type"})) : std::nullopt;
}
std::optional<std::string> VQPrinterInformation::regiRequestSupportTypeWithFunction(
    Text kind) const {
  return kind ? stringCopyOf(valueAt({kTestPrint, kHeadAlignment, *kind, "RegiRequestSupportType"}))
              : std::nullopt;
}
// This flag belongs to one kind, while the cancel button flag that follows sits one level higher
// and applies to no kind in particular.
bool VQPrinterInformation::headAlignmentManualExtraBtnHideWithAlignmentType(Text kind) const {
  return kind && flagOf(valueAt({kTestPrint, kHeadAlignment, *kind,
                                 "ZEPUtilityHeadAlignmentExtraBtnHide"}));
}
bool VQPrinterInformation::headAlignmentManualCancelBtnHide() const {
  return flagOf(valueAt({kTestPrint, kHeadAlignment, "ZEPUtilityHeadAlignmentCancelBtnHide"}));
}
bool VQPrinterInformation::headAlignmentPTHInvalidShiftKey() const {
  return flagOf(
      valueAt({kTestPrint, kHeadAlignment, "ZEPUtilityHeadAlignmentPTHInvalidShiftKey"}));
}
bool VQPrinterInformation::firstRegiFlag() const {
  return flagOf(valueAt({kTestPrint, kHeadAlignment, "ZEPUtilityFirstRegi"}));
}
// Read from inside the auto alignment's node, as is the type that follows, and not from the
// alignment level where the flags above are kept.
bool VQPrinterInformation::headAlignmentSemiAuto() const {
  return flagOf(
      valueAt({kTestPrint, kHeadAlignment, kAutoAlignment, "ZEPUtilityHeadAlignment_SemiAuto"}));
}
std::optional<std::string> VQPrinterInformation::testPrintFroDType() const {
  return stringCopyOf(
      valueAt({kTestPrint, kHeadAlignment, kAutoAlignment, "ZEPUtilityHeadAlignment_FroDType"}));
}
// The guidance flag belongs to the "ZEPUtilityHeadAlignmentCheck" node and is found nowhere else
// by this getter.
bool VQPrinterInformation::feederGuidance() const {
  return flagOf(valueAt(
      {kTestPrint, kHeadAlignment, "ZEPUtilityHeadAlignmentCheck", "ZEPUtilityFeederGuidance"}));
}

namespace {
// The page list of an alignment kind: the cartridge type's when the kind has
// one, else "Normal".
const platform::Array* pageList(const platform::Dictionary* kindNode, Text cartridgeType) {
  if (kindNode == nullptr) return nullptr;
  if (cartridgeType) {
    // An entry that exists for the type but is not an array also falls through to "Normal".
    if (const auto* pages = arrayOf(kindNode->find(*cartridgeType))) return pages;
  }
  return arrayOf(kindNode->find("Normal"));
}
}  // namespace

// Counts the pages of the list that pageList picks. A count of 3 means that pages 1 to 3 are in
// range for headAlignmentPageDictionaryWithPage, provided the same kind and cartridge type are
// passed to both.
std::int64_t VQPrinterInformation::headAlignmentManualSheetCountWithAlignmentType(
    Text kind, Text cartridgeType) const {
  if (!kind) return 0;
  const auto* pages = pageList(dictionaryAt({kTestPrint, kHeadAlignment, *kind}), cartridgeType);
  return pages ? static_cast<std::int64_t>(pages->size()) : 0;
}

// The common entry point for the page getters below. Pages are numbered from 1: in a list of
// three, page 1 is element 0 and page 3 is element 2, while pages 0 and 4 give null.
const platform::Dictionary* VQPrinterInformation::headAlignmentPageDictionaryWithPage(
    std::int64_t page, Text kind, Text cartridgeType) const {
  // Page 0 has to be stopped here: it would pass the size test below, and page - 1 would then turn
  // into a huge index.
  if (!kind || page < 1) return nullptr;
  const auto* pages = pageList(dictionaryAt({kTestPrint, kHeadAlignment, *kind}), cartridgeType);
  // The cast is there for an unsigned comparison with size(); page is known to be at least 1 by
  // now, so it keeps its value.
  if (pages == nullptr || static_cast<std::uint64_t>(page) > pages->size()) return nullptr;
  // The result points into the page list itself and not to a copy, so it must not be used after
  // that list is gone.
  return dictionaryOf(&(*pages)[static_cast<std::size_t>(page - 1)]);
}

// Asks for the page in the manual alignment with the "Normal" cartridge type, whatever cartridge
// is in use.
bool VQPrinterInformation::bandRegiCancelBtnHideWithPage(std::int64_t page) const {
  const auto* pageNode = headAlignmentPageDictionaryWithPage(page, kManualAlignment, "Normal");
  // A page that does not exist answers true, so the button counts as hidden there; the other flags
  // in this part answer false when their node is missing.
  return pageNode == nullptr || flagOf(pageNode->find("ZEPUtilityBandRegiCancelBtnHide"));
}

// ---- Page geometry.
Size VQPrinterInformation::headAlignmentSheetSize(std::int64_t page, Text kind,
                                                  Text cartridgeType) const {
  const auto* pageNode = headAlignmentPageDictionaryWithPage(page, kind, cartridgeType);
  // A missing page gives a default Size, so the caller cannot tell it from a page that stores the
  // same size.
  return pageNode ? sizeFromFirstTwo(pageNode->find("Size")) : Size{};
}
// Splits the page's "Set" text at commas, so "A,B" gives the names A and B. Such a name can be
// passed as the column to the getters below when the same page holds a dictionary under it.
std::optional<std::vector<std::string>> VQPrinterInformation::headAlignmentSheetColumnsWithPage(
    std::int64_t page, Text kind, Text cartridgeType) const {
  const auto* pageNode = headAlignmentPageDictionaryWithPage(page, kind, cartridgeType);
  return pageNode ? namesSplitAtCommas(pageNode->find("Set")) : std::nullopt;
}
platform::ui::ControlSize VQPrinterInformation::headAlignmentSheetControlSizeWithPage(
    std::int64_t page, Text kind, Text cartridgeType) const {
  using platform::ui::ControlSize;
  const auto* pageNode = headAlignmentPageDictionaryWithPage(page, kind, cartridgeType);
  const auto text = pageNode ? stringOf(pageNode->find("ControlSize")) : std::nullopt;
  // The comparison ignores case. "Small" gives Small and "Minimum" gives Mini; a missing page, a
  // missing text or any other word ends in Regular.
  if (text && equalIgnoringCase(*text, "Small")) return ControlSize::Small;
  if (text && equalIgnoringCase(*text, "Minimum")) return ControlSize::Mini;
  return ControlSize::Regular;
}
// The names found here are keys of the same page: headAlignmentSheetHorizontalLineRectWithLineName
// looks a line name up directly in that page to get its rectangle.
std::optional<std::vector<std::string>>
VQPrinterInformation::headAlignmentSheetArrayWithHorizontalLine(std::int64_t page, Text kind,
                                                                Text cartridgeType) const {
  const auto* pageNode = headAlignmentPageDictionaryWithPage(page, kind, cartridgeType);
  return pageNode ? namesSplitAtCommas(pageNode->find("HorizontalLine")) : std::nullopt;
}
// Takes the line name as a key directly in the page, beside "Size" and "Border", with no level of
// its own for lines. Without a page or a name the result is a default Rect.
Rect VQPrinterInformation::headAlignmentSheetHorizontalLineRectWithLineName(
    Text lineName, std::int64_t page, Text kind, Text cartridgeType) const {
  const auto* pageNode = headAlignmentPageDictionaryWithPage(page, kind, cartridgeType);
  return pageNode && lineName ? rectFromFirstTwo(pageNode->find(*lineName)) : Rect{};
}
Rect VQPrinterInformation::headAlignmentSheetCaptionRect(std::int64_t page, std::int64_t index,
                                                         Text kind, Text cartridgeType) const {
  const auto* pageNode = headAlignmentPageDictionaryWithPage(page, kind, cartridgeType);
  // Captions are counted from 0 although pages are counted from 1. A negative index must be
  // stopped before the cast, since -1 would become the largest size_t.
  if (pageNode == nullptr || index < 0) return {};
  return rectFromFirstTwo(elementAt(pageNode->find("Caption"), static_cast<std::size_t>(index)));
}
Rect VQPrinterInformation::headAlignmentSheetBorderRect(std::int64_t page, Text kind,
                                                        Text cartridgeType) const {
  const auto* pageNode = headAlignmentPageDictionaryWithPage(page, kind, cartridgeType);
  return pageNode ? rectFromFirstTwo(pageNode->find("Border")) : Rect{};
}

// Serves the column getters that follow: page, then the column's dictionary, then the key. Null
// covers a page out of range, no column name, a column that is not a dictionary and a missing key,
// so those getters cannot tell these cases apart.
const platform::Value* VQPrinterInformation::columnValue(std::int64_t page, Text column,
                                                         Text kind, Text cartridgeType,
                                                         std::string_view key) const {
  const auto* pageNode = headAlignmentPageDictionaryWithPage(page, kind, cartridgeType);
  if (pageNode == nullptr || !column) return nullptr;
  const auto* columnNode = dictionaryOf(pageNode->find(*column));
  return columnNode ? columnNode->find(key) : nullptr;
}

std::int32_t VQPrinterInformation::headAlignmentSheetSliderType(std::int64_t page, Text column,
                                                                Text kind,
                                                                Text cartridgeType) const {
  return int32Of(columnValue(page, column, kind, cartridgeType, "SliderType"));
}
// A missing text gives nullopt before any conversion, so the caller can tell a column without a
// colour from one whose colour was converted.
std::optional<Colour> VQPrinterInformation::headAlignmentSheetColor(std::int64_t page,
                                                                    Text column, Text kind,
                                                                    Text cartridgeType) const {
  const auto text = stringOf(columnValue(page, column, kind, cartridgeType, "Color"));
  if (!text) return std::nullopt;
  return colourFromString(text);
}
// The slider and the text field of a column have separate rectangles under separate keys; neither
// is worked out from the other.
Rect VQPrinterInformation::headAlignmentSheetSliderRect(std::int64_t page, Text column,
                                                        Text kind, Text cartridgeType) const {
  return rectFromFirstTwo(columnValue(page, column, kind, cartridgeType, "Slider"));
}
Rect VQPrinterInformation::headAlignmentSheetTextFieldRect(std::int64_t page, Text column,
                                                           Text kind, Text cartridgeType) const {
  return rectFromFirstTwo(columnValue(page, column, kind, cartridgeType, "TextField"));
}
// The default, maximum and minimum are three independent lookups. Nothing here checks that the
// default lies between the other two or that the minimum is the smaller, so a caller who needs
// that must test it.
std::int32_t VQPrinterInformation::headAlignmentSheetSettingDefault(std::int64_t page,
                                                                    Text column, Text kind,
                                                                    Text cartridgeType) const {
  return int32Of(columnValue(page, column, kind, cartridgeType, "Default"));
}
std::int32_t VQPrinterInformation::headAlignmentSheetSettingMax(std::int64_t page, Text column,
                                                                Text kind,
                                                                Text cartridgeType) const {
  return int32Of(columnValue(page, column, kind, cartridgeType, "Maximum"));
}
std::int32_t VQPrinterInformation::headAlignmentSheetSettingMin(std::int64_t page, Text column,
                                                                Text kind,
                                                                Text cartridgeType) const {
  return int32Of(columnValue(page, column, kind, cartridgeType, "Minimum"));
}
bool VQPrinterInformation::headAlignmentSheetNeedScaleCharacter(std::int64_t page, Text column,
                                                                Text kind,
                                                                Text cartridgeType) const {
  return flagOf(columnValue(page, column, kind, cartridgeType, "Character"));
}
std::int32_t VQPrinterInformation::headAlignmentSheetRectCenterLine(std::int64_t page,
                                                                    Text column, Text kind,
                                                                    Text cartridgeType) const {
  return int32Of(columnValue(page, column, kind, cartridgeType, "CenterLine"));
}
// Falls back to 1.0, the factor that leaves a height unchanged; 0, as in the integer getters,
// would shrink it to nothing.
double VQPrinterInformation::headAlignmentSheetHeightMagnification(std::int64_t page,
                                                                   Text column, Text kind,
                                                                   Text cartridgeType) const {
  const auto* value = columnValue(page, column, kind, cartridgeType, "HeightMagnification");
  return value ? value->doubleValue() : 1.0;
}
std::int32_t VQPrinterInformation::headAlignmentSheetAlphaPattern(std::int64_t page,
                                                                  Text column, Text kind,
                                                                  Text cartridgeType) const {
  return int32Of(columnValue(page, column, kind, cartridgeType, "AlphaPattern"));
}
// Hides a single column of a page, so it needs the same page, kind and cartridge type as the other
// getters for that column.
bool VQPrinterInformation::simpleHeadAlignmentPatternHide(std::int64_t page, Text column,
                                                          Text kind, Text cartridgeType) const {
  return flagOf(columnValue(page, column, kind, cartridgeType, "Hidden"));
}

}  // namespace caretaker
