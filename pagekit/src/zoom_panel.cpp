// ZEPPVZoom (zoom_panel.h) and its nib "Zoom".
#include "pagekit/zoom_panel.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

#include "platform/core/bundle.h"
#include "platform/ui/application.h"
#include "platform/ui/nib.h"
#include "platform/ui/screen.h"

namespace pagekit {

namespace {

using namespace platform::ui;

// Without a main bundle the key itself is returned, so callers get usable text and need no error
// path.
std::string localized(std::string_view key) {
  auto bundle = platform::Bundle::mainBundle();
  if (!bundle.ok()) return std::string(key);
  return (*bundle)->localizedString(key);
}

// The four-iterator form of std::equal also compares lengths, so a prefix does not match. The
// casts matter because std::tolower is undefined for negative char values.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool spotColourResolution600(std::string_view resolution, bool isFluorescenceSpotColor) {
  return isFluorescenceSpotColor && equalIgnoringCase(resolution, "600x600dpi");
}

// The panel: the label, the combo box and the range on one line, Cancel
// and OK below, right-aligned.
bool buildZoomNib(Nib& nib, Object* owner) {
  // The registry hands builders a plain Object, so an owner of another type is refused before
  // anything is built.
  auto* zoom = dynamic_cast<ZEPPVZoom*>(owner);
  if (zoom == nullptr) return false;
  auto panel = nib.window("panel", Size{320, 110});
  auto label = nib.make<TextField>("scalingLabel_", Rect{{20, 66}, {90, 17}});
  auto combo = nib.make<ZEPPVNumberComboBox>("zoomComboBox", Rect{{115, 62}, {90, 26}});
  auto range = nib.make<TextField>("scalingRange_", Rect{{210, 66}, {95, 17}});
  auto cancel = nib.make<Button>("cancel_", Rect{{130, 14}, {85, 32}});
  auto ok = nib.make<Button>("ok_", Rect{{220, 14}, {85, 32}});
  for (const auto& field : {label, range}) {
    field->setEditable(false);
    field->setSelectable(false);
    field->setBezeled(false);
  }
  label->setAlignment(TextAlignment::Right);
  cancel->setTarget(zoom);
  // The handlers hold the bare owner pointer, so the ZEPPVZoom must outlive any use of these
  // buttons.
  cancel->setAction("cancel:", [zoom](Object* sender) { zoom->cancel(sender); });
  // Escape presses Cancel, and Return presses OK below.
  cancel->setKeyEquivalent("\x1b");
  ok->setTarget(zoom);
  ok->setAction("ok:", [zoom](Object* sender) { zoom->ok(sender); });
  ok->setKeyEquivalent("\r");
  for (const std::shared_ptr<View>& view : std::initializer_list<std::shared_ptr<View>>{
           label, combo, range, cancel, ok})
    panel->contentView()->addSubview(view);
  // The owner shares the panel but keeps only bare pointers to the controls, which are therefore
  // usable only while the view tree keeps them. awakeFromNib dereferences them unchecked, so every
  // one must be set here.
  zoom->panel = panel;
  zoom->zoomComboBox = combo.get();
  zoom->scalingLabel_ = label.get();
  zoom->scalingRange_ = range.get();
  zoom->cancel_ = cancel.get();
  zoom->ok_ = ok.get();
  return true;
}

}  // namespace

// Registering the same table again does nothing. The lock covers both the set and the
// registration, so two threads calling this cannot both add the nib.
void registerZoomNib(const std::string& table) {
  static std::mutex lock;
  static std::set<std::string> registered;
  std::lock_guard guard(lock);
  if (!registered.insert(table).second) return;
  NibRegistry::shared().add(table, "Zoom", buildZoomNib);
}

ZEPPVZoom::ZEPPVZoom() { load(); }

// The resolution and the spot colour flag are set before load() because awakeFromNib derives the
// presets and the shown limit from them.
ZEPPVZoom::ZEPPVZoom(std::string resolution, bool isFluorescenceSpotColor)
    : isFluorescenceSpotColor_(isFluorescenceSpotColor), resolution_(std::move(resolution)) {
  load();
}

// A failed load leaves the panel null, which is the state show() tests for. The scale and the
// redraw flag are set here only after a successful load.
void ZEPPVZoom::load() {
  const NibRegistry& registry = NibRegistry::shared();
  if (!registry.loadNibNamed(registry.mainTable(), "Zoom", this)) {
    panel.reset();
    return;
  }
  scale_ = 0;
  redrawFlg_ = false;
}

// The resolution counts only for a fluorescence spot colour; otherwise an empty one is passed and
// the limit is 400.
float ZEPPVZoom::maximumRatio() const {
  return isFluorescenceSpotColor_ ? zoomMaxRatioWithResolution(resolution_, true)
                                  : zoomMaxRatioWithResolution({}, false);
}

void ZEPPVZoom::awakeFromNib() {
  const std::vector<std::string> presets =
      zoomItemsWithResolution(resolution_, isFluorescenceSpotColor_);
  const auto limit = static_cast<long>(maximumRatio());
  panel->setTitle(localized("ZM_TITLE"));
  // The colon follows the title; the strings table's "TITLE_COLON" is a
  // format ("%@:") that places the title itself.
  const std::string colon = localized("TITLE_COLON");
  const std::string scaling = localized("ZM_TXT_SCALING");
  // With the format "%@:" the text "Scaling" becomes "Scaling:". A table entry without a
  // placeholder is simply appended.
  scalingLabel_->setStringValue(colon.find("%@") != std::string::npos ? applyFormat(colon, scaling)
                                                                      : scaling + colon);
  scalingRange_->setStringValue(applyFormat(localized("ZM_TXT_RANGE"), std::to_string(limit)));
  cancel_->setTitle(localized("ZM_BTN_CANCEL"));
  ok_->setTitle(localized("ZM_BTN_OK"));
  // Right-to-left layouts swap the alignments of the two texts and turn the combo box round; the
  // frames stay where the builder put them.
  if (Application::shared().userInterfaceLayoutDirection() == LayoutDirection::RightToLeft) {
    scalingLabel_->setAlignment(TextAlignment::Left);
    scalingRange_->setAlignment(TextAlignment::Right);
    zoomComboBox->setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
    zoomComboBox->setAlignment(TextAlignment::Right);
  }
  zoomComboBox->removeAllItems();
  const std::string itemFormat = localized("SCALING_FORMAT_STR");
  for (const std::string& preset : presets) zoomComboBox->addItem(applyFormat(itemFormat, preset));
  // Centred on the main screen.
  const Rect screen = Screen::main().visibleFrame();
  const Size size = panel->contentSize();
  // Half of the space left over goes on each side: a panel of 320 by 110 on a visible frame of
  // 1440 by 900 at the origin lands at (560, 395). Adding the frame's origin keeps this right when
  // the visible area does not begin at 0.
  panel->setFrame(Rect{{screen.origin.x + (screen.size.width - size.width) / 2,
                        screen.origin.y + (screen.size.height - size.height) / 2},
                       size},
                  false);
}

// Blocks in a modal loop until a button handler stops it, then closes the panel. True means OK was
// pressed and the new scale may be used; without a panel the answer is false at once.
bool ZEPPVZoom::show(float currentRatio) {
  if (!panel) return false;
  zoomComboBox->setFormatString(localized("SCALING_FORMAT_INT"));
  zoomComboBox->setNumberValueRange(maximumRatio(), kMinimumRatio);
  // The current ratio is set after the range because setting a range clamps the stored value. A
  // page shown at 500 with a limit of 400 thus still opens with 500 in the box.
  zoomComboBox->setOutRangeValue(currentRatio);
  Application::shared().runModalForWindow(*panel);
  panel->close();
  return redrawFlg_;
}

void ZEPPVZoom::ok(Object*) {
  // The scale comes from the text in the box, not from its clamped number value. The percent sign
  // added by the format is removed first, so "150%" is read as 150.
  std::string text = zoomComboBox->stringValue();
  if (const auto percent = text.find('%'); percent != std::string::npos) text.erase(percent, 1);
  // Not clamped here: the window controller and the page container do.
  scale_ = static_cast<float>(leadingNumberOfText(text));
  // The flag must be set before the modal loop stops, since show() returns it afterwards.
  redrawFlg_ = true;
  Application::shared().stopModalWithCode(1);
}

// The scale keeps its earlier value, so callers must go by the result of show().
void ZEPPVZoom::cancel(Object*) {
  redrawFlg_ = false;
  Application::shared().stopModalWithCode(0);
}

// The presets are bare numbers as text; awakeFromNib puts each through the localized format. 800
// is offered only where the limit is 833, because it would exceed the other limits of 400 and 416.
std::vector<std::string> ZEPPVZoom::zoomItemsWithResolution(std::string_view resolution,
                                                            bool isFluorescenceSpotColor) {
  std::vector<std::string> items{"10", "25", "50", "75", "100", "150", "200", "400"};
  if (spotColourResolution600(resolution, isFluorescenceSpotColor)) items.push_back("800");
  return items;
}

// Keep these limits at or above the largest preset of zoomItemsWithResolution for the same
// arguments: 400 and 416 admit 400, and 833 admits 800.
float ZEPPVZoom::zoomMaxRatioWithResolution(std::string_view resolution,
                                            bool isFluorescenceSpotColor) {
  if (!isFluorescenceSpotColor) return 400;
  return spotColourResolution600(resolution, isFluorescenceSpotColor) ? 833 : 416;
}

}  // namespace pagekit
