// The older interface's two item tables with the gate of each main item.
#include "v1/items/item_tables.h"

#include "v1/items/duplex_disc_items.h"
#include "v1/items/fixed_items.h"
#include "v1/items/media_colour_items.h"
#include "v1/items/paper_items.h"
#include "v1/items/quality_items.h"

namespace optionhub1 {

namespace {

using Caps = ZEPPrintCapabilities_ddi;
using Test = bool (Caps::*)() const;

// An empty std::function cannot be called: doing so throws std::bad_function_call. Code that
// evaluates a gate therefore has to test it for emptiness first and take empty as a pass.
const ItemGate always;  // no test: the item always passes

// Wraps a pointer to a const member function as a gate. The test runs when the gate is called, on
// the capability model passed in then, so building the table asks the model nothing.
ItemGate when(Test test) {
  return [test](const Caps& caps) { return (caps.*test)(); };
}

// Items 122 and 123: black adjustment with the axis control (monochrome UI
// type 16).
bool blackAdjustmentAxes(const Caps& caps) {
  // A missing UI type counts as a failed test, because is() is false for null. With black
  // adjustment supported, type 16 passes, while type 15 or no type fails. Items 72 to 74 need just
  // the first half of this test.
  return caps.isBlackAdjustmentSupported() && is(caps.pdeMonochromeUIType(), 16);
}

// Makes the single instance of an item class that the table will hold, stored as a pointer to
// ExtDDIItemClass. The class needs a default constructor, which is why the gray balances pass
// their key and limit from their own constructors.
template <class Item>
MainItemEntry entry(ItemGate gate) {
  return MainItemEntry{std::make_shared<Item>(), std::move(gate)};
}

}  // namespace

// Builds a fresh set of items at each call. The map orders itself by identifier, so the order of
// the lines has no effect. However, emplace keeps the first entry of a repeated identifier and
// silently drops the later one, so a number must not occur twice.
MainItemTable makeMainItemTable() {
  MainItemTable table;
  table.emplace(1, entry<Item_VERSION>(always));
  table.emplace(3, entry<Item_QKCARTRIDGE>(always));
  table.emplace(4, entry<Item_MEDIATYPE>(always));
  table.emplace(5, entry<Item_PRINTQUALITY>(always));
  table.emplace(6, entry<Item_AUTOTONECONTROL>(when(&Caps::isAutoToneControlSupported)));
  table.emplace(7, entry<Item_AUTOTONECONTROLPARAM>(when(&Caps::isAutoToneControlSupported)));
  table.emplace(8, entry<Item_PHOTOOPTIMIZER>(when(&Caps::isAutoToneControlSupported)));
  table.emplace(9, entry<Item_ILLUSTRETCH>(always));
  table.emplace(11, entry<Item_DMPAPERSIZEID>(always));
  // This gate says just that the model can print borderless. Items 22 and 23 have the same gate,
  // and on top of it they test the current margin type at each call.
  table.emplace(21, entry<Item_EDGETOEDGE>(when(&Caps::isBorderlessSupported)));
  table.emplace(22, entry<Item_EDGETOEDGE_CUTOFF_BORDER>(when(&Caps::isBorderlessSupported)));
  table.emplace(23, entry<Item_EDGETOEDGE_GUARANTEED_ON_PAPER>(when(&Caps::isBorderlessSupported)));
  table.emplace(24, entry<Item_EDGETOEDGE_AVAILABLE_MEDIATYPE>(when(&Caps::isBorderlessSupported)));
  table.emplace(25, entry<Item_3D>(when(&Caps::isThreeDSupported)));
  table.emplace(26, entry<Item_VIVID>(when(&Caps::isVividSupported)));
  table.emplace(28, entry<Item_EDGETOEDGE_EDGEOVERPRINT>(when(&Caps::isBorderlessSupported)));
  // The halftone and the intensity have no gate in this interface.
  table.emplace(29, entry<Item_HALFTONE>(always));
  // Items 30 and 68 are two views of one ticket value, KLVQIntent2, so a set through one changes
  // what the other answers.
  table.emplace(30, entry<Item_COLORMATCHING>(always));
  table.emplace(31, entry<Item_GAMMATABLE>(always));
  table.emplace(33, entry<Item_CDRPRINTER>(when(&Caps::isCDRPrintSupported)));
  table.emplace(34, entry<Item_CDRPRINT_AVAILABLE_MEDIATYPE>(when(&Caps::isCDRPrintSupported)));
  table.emplace(35, entry<Item_MANUFACTURER>(always));
  table.emplace(36, entry<Item_NOISEREDUCTION>(when(&Caps::isNoiseReductionSupported)));
  // The gate covers the model. Whether sensing can be switched on for the current media type is
  // decided inside the item.
  table.emplace(40, entry<Item_USEPRINTERMEDIATYPE>(when(&Caps::isMediaSenseSupported)));
  table.emplace(41, entry<Item_DUPLEX>(when(&Caps::isAutoDuplexSupported)));
  table.emplace(42, entry<Item_DUPLEXUNIT>(when(&Caps::isAutoDuplexSupported)));
  table.emplace(43, entry<Item_DUPLEXUNIT_MARGINTYPE>(when(&Caps::isAutoDuplexSupported)));
  table.emplace(44, entry<Item_BINDDIRECT>(when(&Caps::isStapleSupported)));
  table.emplace(45, entry<Item_ICCPROFILENAME>(always));
  table.emplace(46, entry<Item_ICCPROFILETYPE>(always));
  table.emplace(47, entry<Item_CORRECTIONMODE>(always));
  table.emplace(48, entry<Item_CDRPRINT_TRAYSIZEINFO>(when(&Caps::isCDRPrintSupported)));
  table.emplace(50, entry<Item_PAPERSOURCE>(always));
  table.emplace(54, entry<Item_GRAYSCALE>(always));
  table.emplace(62, entry<Item_BINDINGMARGIN>(when(&Caps::isStapleSupported)));
  table.emplace(66, entry<Item_CUSTOMPRINTQUALITY>(always));
  table.emplace(68, entry<Item_COLORMODE>(always));
  // Items 69 and 72 to 74 pass this gate by model. The current media type is checked later, in
  // checkMedia, which reports a status but does not withhold the value.
  table.emplace(69, entry<Item_DIRECTGRAYSCALE>(when(&Caps::isBlackAdjustmentSupported)));
  table.emplace(70, entry<Item_INTENSITY>(always));
  table.emplace(71, entry<Item_CONTRAST>(when(&Caps::isContrastSupported)));
  table.emplace(72, entry<Item_GRAYBALANCE_CYAN>(when(&Caps::isBlackAdjustmentSupported)));
  table.emplace(73, entry<Item_GRAYBALANCE_MAGENTA>(when(&Caps::isBlackAdjustmentSupported)));
  table.emplace(74, entry<Item_GRAYBALANCE_YELLOW>(when(&Caps::isBlackAdjustmentSupported)));
  table.emplace(82, entry<Item_PRINTER_BD>(always));
  table.emplace(83, entry<Item_MODE_BD>(always));
  table.emplace(84, entry<Item_ICCPROFILEPATH>(always));
  table.emplace(86, entry<Item_CDRPRINT_GUIDEMESSAGE>(when(&Caps::isCDRPrintSupported)));
  table.emplace(89, entry<Item_CALPATTERNPRINT_VER>(when(&Caps::isPatternPrintSupported)));
  table.emplace(90, entry<Item_CALPATTERNPRINT>(when(&Caps::isPatternPrintSupported)));
  // The two postcard sides have separate tests, so a model can offer one of items 91 and 92
  // without the other.
  table.emplace(
      91, entry<Item_HAGAKIMEDIA_ADDRESSSIDE>(when(&Caps::isAppPostCardAddressMediaSupported)));
  table.emplace(
      92, entry<Item_HAGAKIMEDIA_CONTENTSSIDE>(when(&Caps::isAppPostCardContentsMediaSupported)));
  table.emplace(96, entry<Item_LCPM>(when(&Caps::isLoyalCustomerSupported)));
  table.emplace(103, entry<Item_CLEARCOATING>(when(&Caps::isSpecialInkTypeSupported)));
  table.emplace(104, entry<Item_RESOLUTION>(always));
  table.emplace(105, entry<Item_MAGNIFYINGPOWER>(always));
  table.emplace(118, entry<Item_MEDIA_MARGINTYPE>(always));
  // The custom paper has no gate here. The get and set of item 119 ask isAvailableCustomPaper
  // themselves and report kRetNotAvailable.
  table.emplace(119, entry<Item_CUSTOMPAPERSIZE>(always));
  table.emplace(120, entry<Item_CUSTOMPAPERSIZE_MIN>(always));
  table.emplace(121, entry<Item_CUSTOMPAPERSIZE_MAX>(always));
  table.emplace(122, entry<Item_GRAYBALANCE_X>(blackAdjustmentAxes));
  table.emplace(123, entry<Item_GRAYBALANCE_Y>(blackAdjustmentAxes));
  return table;
}

// These identifiers overlap those of the main table: 1 is Item_MAC_MODELID here and Item_VERSION
// there. The two tables can therefore not be merged or searched as one.
MacItemTable makeMacItemTable() {
  MacItemTable table;
  table.emplace(1, std::make_shared<Item_MAC_MODELID>());
  table.emplace(2, std::make_shared<Item_MAC_BACKGROUNDPRINT>());
  return table;
}

}  // namespace optionhub1
