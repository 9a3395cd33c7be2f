// The two item tables with the gate of each main item.
#include "items/item_tables.h"

#include "items/borderless_items.h"
#include "items/built_items.h"
#include "items/colour_adjustment_items.h"
#include "items/colour_management_items.h"
#include "items/colour_mode_items.h"
#include "items/duplex_items.h"
#include "items/fixed_items.h"
#include "items/media_paper_items.h"
#include "items/paper_source_items.h"
#include "items/quality_items.h"
#include "items/roll_items.h"
#include "items/clear_and_spot_ink_items.h"

namespace optionhub2 {

namespace {

using Test = bool (ZEPPrintCapabilities_ddi2::*)() const;

// Builds the maps from item number to item object that an engine works with. An entry of the main
// table pairs its item with a gate, which is only stored here and runs later against the
// GateContext it is given; the Mac table holds bare items. The ForEngine functions choose between
// these builders and the makers set for tests. An empty gate means "passes", so whoever runs a
// gate must check for emptiness first: calling an empty std::function throws.
const ItemGate always;  // no test: the item always passes
ItemGate when(Test test) {
  // Only the member pointer is captured, not its result, so the gate asks the capabilities afresh
  // at each call and one table can serve changing answers.
  return [test](const GateContext& c) { return (c.capabilities.*test)(); };
}
// The negated form of when, for an item that gives way to a newer one; item 70 uses it.
ItemGate unless(Test test) {
  return [test](const GateContext& c) { return !(c.capabilities.*test)(); };
}

// Items 122 and 123: black adjustment with the axis control (monochrome UI
// type 16).
bool blackAdjustmentAxes(const GateContext& c) {
  // The UI type is read only once black adjustment is known to be supported. Items 72 to 74 ask
  // for the support alone, so with UI type 16 they pass together with 122 and 123.
  return c.capabilities.isBlackAdjustmentSupported() &&
         c.capabilities.pdeMonochromeUIType().intValue() == 16;
}

// Item 127: the printer information gives a product type other than 0.
bool productTypeGiven(const GateContext& c) {
  const auto type = c.printInfo.productType();
  // A missing type fails the gate just as type 0 does.
  return !type.isNull() && type.intValue() != 0;
}

// Makes a new item object at each call, so two tables built by makeMainItemTable share no items.
// The gate arrives by value, which lets the shared "always" be copied and the copy moved into the
// entry.
template <class Item>
MainItemEntry entry(ItemGate gate) {
  return MainItemEntry{std::make_shared<Item>(), std::move(gate)};
}

// The static is created at first use and starts with both makers empty, so the library's tables
// apply until a test sets others.
ItemTableMakers& testMakers() {
  static ItemTableMakers makers;
  return makers;
}

}  // namespace

// The keys are the item numbers by which an item is looked up. emplace keeps the first entry for a
// key and ignores a later one without any sign, so a new item needs a number not used here yet.
// The order of the lines has no effect, since the map sorts by key.
MainItemTable makeMainItemTable() {
  MainItemTable table;
  table.emplace(1, entry<Item_VERSION2>(always));
  table.emplace(3, entry<Item_QKCARTRIDGE2>(always));
  table.emplace(4, entry<Item_MEDIATYPE2>(always));
  table.emplace(5, entry<Item_PRINTQUALITY2>(always));
  // Items 6, 7 and 8 share this test and so pass or fail together.
  table.emplace(6, entry<Item_AUTOTONECONTROL2>(
                       when(&ZEPPrintCapabilities_ddi2::isAutoToneControlSupported)));
  table.emplace(7, entry<Item_AUTOTONECONTROLPARAM2>(
                       when(&ZEPPrintCapabilities_ddi2::isAutoToneControlSupported)));
  table.emplace(
      8, entry<Item_PHOTOOPTIMIZER2>(when(&ZEPPrintCapabilities_ddi2::isAutoToneControlSupported)));
  table.emplace(9, entry<Item_ILLUSTRETCH2>(always));
  table.emplace(11, entry<Item_DMPAPERSIZEID2>(always));
  // The borderless group is 21 to 24 and 28; one test governs all five.
  table.emplace(21,
                entry<Item_EDGETOEDGE2>(when(&ZEPPrintCapabilities_ddi2::isBorderlessSupported)));
  table.emplace(22, entry<Item_EDGETOEDGE_CUTOFF_BORDER2>(
                        when(&ZEPPrintCapabilities_ddi2::isBorderlessSupported)));
  table.emplace(23, entry<Item_EDGETOEDGE_GUARANTEED_ON_PAPER2>(
                        when(&ZEPPrintCapabilities_ddi2::isBorderlessSupported)));
  table.emplace(24, entry<Item_EDGETOEDGE_AVAILABLE_MEDIATYPE2>(
                        when(&ZEPPrintCapabilities_ddi2::isBorderlessSupported)));
  table.emplace(25, entry<Item_3D2>(when(&ZEPPrintCapabilities_ddi2::isThreeDSupported)));
  table.emplace(26, entry<Item_VIVID2>(when(&ZEPPrintCapabilities_ddi2::isVividSupported)));
  table.emplace(28, entry<Item_EDGETOEDGE_EDGEOVERPRINT2>(
                        when(&ZEPPrintCapabilities_ddi2::isBorderlessSupported)));
  table.emplace(29, entry<Item_HALFTONE2>(when(&ZEPPrintCapabilities_ddi2::isHalfToneSupported)));
  table.emplace(30, entry<Item_COLORMATCHING2>(always));
  table.emplace(31, entry<Item_GAMMATABLE2>(always));
  // Items 33, 34, 48 and 86 hang on the same disc-printing test, though their numbers lie apart.
  table.emplace(33, entry<Item_CDRPRINTER2>(when(&ZEPPrintCapabilities_ddi2::isCDRPrintSupported)));
  table.emplace(34, entry<Item_CDRPRINT_AVAILABLE_MEDIATYPE2>(
                        when(&ZEPPrintCapabilities_ddi2::isCDRPrintSupported)));
  table.emplace(35, entry<Item_MANUFACTURER2>(always));
  table.emplace(
      36, entry<Item_NOISEREDUCTION2>(when(&ZEPPrintCapabilities_ddi2::isNoiseReductionSupported)));
  table.emplace(40, entry<Item_USEPRINTERMEDIATYPE2>(
                        when(&ZEPPrintCapabilities_ddi2::isMediaSenseSupported)));
  // Items 41 to 43 follow automatic duplex, while the binding items 44 and 62 follow the staple
  // test and can pass without it.
  table.emplace(41, entry<Item_DUPLEX2>(when(&ZEPPrintCapabilities_ddi2::isAutoDuplexSupported)));
  table.emplace(42,
                entry<Item_DUPLEXUNIT2>(when(&ZEPPrintCapabilities_ddi2::isAutoDuplexSupported)));
  table.emplace(43, entry<Item_DUPLEXUNIT_MARGINTYPE2>(
                        when(&ZEPPrintCapabilities_ddi2::isAutoDuplexSupported)));
  table.emplace(44, entry<Item_BINDDIRECT2>(when(&ZEPPrintCapabilities_ddi2::isStapleSupported)));
  table.emplace(45, entry<Item_ICCPROFILENAME2>(always));
  table.emplace(46, entry<Item_ICCPROFILETYPE2>(always));
  table.emplace(47, entry<Item_CORRECTIONMODE2>(always));
  table.emplace(48, entry<Item_CDRPRINT_TRAYSIZEINFO2>(
                        when(&ZEPPrintCapabilities_ddi2::isCDRPrintSupported)));
  table.emplace(50, entry<Item_PAPERSOURCE2>(always));
  table.emplace(54, entry<Item_GRAYSCALE2>(always));
  table.emplace(62,
                entry<Item_BINDINGMARGIN2>(when(&ZEPPrintCapabilities_ddi2::isStapleSupported)));
  table.emplace(66, entry<Item_CUSTOMPRINTQUALITY2>(always));
  table.emplace(68, entry<Item_COLORMODE2>(always));
  table.emplace(69, entry<Item_DIRECTGRAYSCALE2>(
                        when(&ZEPPrintCapabilities_ddi2::isBlackAdjustmentSupported)));
  // Item 70 passes only without the new brightness and item 124 only with it, so for the same
  // capabilities exactly one of the two is open.
  table.emplace(
      70, entry<Item_INTENSITY2>(unless(&ZEPPrintCapabilities_ddi2::isNewBrightnessSupported)));
  table.emplace(71, entry<Item_CONTRAST2>(when(&ZEPPrintCapabilities_ddi2::isContrastSupported)));
  table.emplace(72, entry<Item_GRAYBALANCE_CYAN2>(
                        when(&ZEPPrintCapabilities_ddi2::isBlackAdjustmentSupported)));
  table.emplace(73, entry<Item_GRAYBALANCE_MAGENTA2>(
                        when(&ZEPPrintCapabilities_ddi2::isBlackAdjustmentSupported)));
  table.emplace(74, entry<Item_GRAYBALANCE_YELLOW2>(
                        when(&ZEPPrintCapabilities_ddi2::isBlackAdjustmentSupported)));
  table.emplace(82, entry<Item_PRINTER_BD2>(always));
  table.emplace(83, entry<Item_MODE_BD2>(always));
  table.emplace(84, entry<Item_ICCPROFILEPATH2>(always));
  table.emplace(86, entry<Item_CDRPRINT_GUIDEMESSAGE2>(
                        when(&ZEPPrintCapabilities_ddi2::isCDRPrintSupported)));
  table.emplace(89, entry<Item_CALPATTERNPRINT_VER2>(
                        when(&ZEPPrintCapabilities_ddi2::isPatternPrintSupported)));
  table.emplace(
      90, entry<Item_CALPATTERNPRINT2>(when(&ZEPPrintCapabilities_ddi2::isPatternPrintSupported)));
  // The two postcard sides have separate tests, so one side can be offered without the other.
  table.emplace(91, entry<Item_HAGAKIMEDIA_ADDRESSSIDE2>(
                        when(&ZEPPrintCapabilities_ddi2::isAppPostCardAddressMediaSupported)));
  table.emplace(92, entry<Item_HAGAKIMEDIA_CONTENTSSIDE2>(
                        when(&ZEPPrintCapabilities_ddi2::isAppPostCardContentsMediaSupported)));
  table.emplace(96, entry<Item_LCPM2>(when(&ZEPPrintCapabilities_ddi2::isLoyalCustomerSupported)));
  table.emplace(
      103, entry<Item_CLEARCOATING2>(when(&ZEPPrintCapabilities_ddi2::isSpecialInkTypeSupported)));
  table.emplace(104, entry<Item_RESOLUTION2>(always));
  table.emplace(105, entry<Item_MAGNIFYINGPOWER2>(always));
  table.emplace(118, entry<Item_MEDIA_MARGINTYPE2>(always));
  // Items 119 to 121 have no gate. Item 11 refuses the custom paper ID and leaves custom sizes to
  // item 119.
  table.emplace(119, entry<Item_CUSTOMPAPERSIZE2>(always));
  table.emplace(120, entry<Item_CUSTOMPAPERSIZE_MIN2>(always));
  table.emplace(121, entry<Item_CUSTOMPAPERSIZE_MAX2>(always));
  table.emplace(122, entry<Item_GRAYBALANCE_X2>(blackAdjustmentAxes));
  table.emplace(123, entry<Item_GRAYBALANCE_Y2>(blackAdjustmentAxes));
  table.emplace(124,
                entry<Item_BRIGHTNESS>(when(&ZEPPrintCapabilities_ddi2::isNewBrightnessSupported)));
  table.emplace(125,
                entry<Item_FILTERID>(when(&ZEPPrintCapabilities_ddi2::isAppFilterIDSupported)));
  table.emplace(126, entry<Item_CANCELSAFETYPAPERMARGIN>(
                         when(&ZEPPrintCapabilities_ddi2::isCancelMarginRegulationSupported)));
  // This is the one gate that reads the printer information; the other tests ask the capabilities.
  table.emplace(127, entry<Item_PRODUCTTYPE>(productTypeGiven));
  table.emplace(128, entry<Item_AUTOMATIC_CUTTING>(
                         when(&ZEPPrintCapabilities_ddi2::isAutomaticCuttingSupported)));
  table.emplace(
      129, entry<Item_NOSPACESTOPBTM>(when(&ZEPPrintCapabilities_ddi2::isNoSpacesTopBtmSupported)));
  table.emplace(
      130, entry<Item_PRINTCENTERED>(when(&ZEPPrintCapabilities_ddi2::isPrintCenteredSupported)));
  table.emplace(131, entry<Item_ROTATEPAGE_90DEG>(
                         when(&ZEPPrintCapabilities_ddi2::isRotatePage90DegSupported)));
  table.emplace(132, entry<Item_FIT_ROLLPAPERWIDTH>(
                         when(&ZEPPrintCapabilities_ddi2::isFitRollPaperWidthSupported)));
  table.emplace(
      133, entry<Item_BANNERPRINTING>(when(&ZEPPrintCapabilities_ddi2::isBannerPrintingSupported)));
  // Items 134 and 135, the roll width and its size, open and close together.
  table.emplace(
      134, entry<Item_ROLLPAPERWIDTH>(when(&ZEPPrintCapabilities_ddi2::isRollPaperWidthSupported)));
  table.emplace(135, entry<Item_ROLLPAPERWIDTH_SIZE>(
                         when(&ZEPPrintCapabilities_ddi2::isRollPaperWidthSupported)));
  // Item 11 asks this same test when it decides whether the page format has to follow the output
  // type.
  table.emplace(136, entry<Item_PAPERSOURCETYPE>(
                         when(&ZEPPrintCapabilities_ddi2::isOutputTypeRollSupported)));
  table.emplace(137, entry<Item_PRINTAFTERRECEPTION>(
                         when(&ZEPPrintCapabilities_ddi2::isPrintAfterReceptionSupported)));
  table.emplace(
      138, entry<Item_PRINTPURPOSE>(when(&ZEPPrintCapabilities_ddi2::isPrintPurposeSupported)));
  table.emplace(139, entry<Item_SPOTCOLORMENU>(
                         when(&ZEPPrintCapabilities_ddi2::isfluorescencePanelTypeSupported)));
  table.emplace(140, entry<Item_SPOTCOLORITEMS>(
                         when(&ZEPPrintCapabilities_ddi2::isfluorescencePanelTypeSupported)));
  return table;
}

// The Mac numbers are a separate range: 1 is the model ID here but the version in the main table,
// so a number means nothing without its table.
MacItemTable makeMacItemTable() {
  MacItemTable table;
  table.emplace(1, std::make_shared<Item_MAC_MODELID2>());
  table.emplace(2, std::make_shared<Item_MAC_BACKGROUNDPRINT2>());
  table.emplace(3, std::make_shared<Item_MAC_DISABLE_PDEGUIDE>());
  table.emplace(4, std::make_shared<Item_MAC_ENABLE_PDEGUIDE>());
  table.emplace(5, std::make_shared<Item_MAC_PAPERSOURCELIST>());
  return table;
}

// Replaces both makers at once. Passing only a main maker therefore clears an earlier Mac maker,
// and a default-constructed argument brings back both library tables. Tables already built are not
// touched.
void setItemTableMakersForTesting(ItemTableMakers makers) { testMakers() = std::move(makers); }

// The maker is looked up at each call, so a test has to set it before the engine asks for its
// table.
MainItemTable makeMainItemTableForEngine() {
  return testMakers().main ? testMakers().main() : makeMainItemTable();
}

// Falls back on its own: with only a main maker set, the Mac table is still the library's.
MacItemTable makeMacItemTableForEngine() {
  return testMakers().mac ? testMakers().mac() : makeMacItemTable();
}

}  // namespace optionhub2
