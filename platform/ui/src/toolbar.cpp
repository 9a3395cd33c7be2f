// Toolbars: items from the delegate, visibility, display mode,
// customisation and the saved configuration.
#include "platform/ui/toolbar.h"

#include <algorithm>
#include <utility>

#include "platform/ui/application.h"
#include "platform/ui/sheet.h"
#include "platform/ui/toolbar_customization.h"
#include "platform/ui/user_act.h"
#include "platform/ui/view_observer.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

// These keys are the stored format: restoreConfiguration looks them up by the same text, so
// renaming one loses that part of configurations already saved.
constexpr const char* kIsShownKey = "TB Is Shown";
constexpr const char* kDisplayModeKey = "TB Display Mode";
constexpr const char* kItemIdentifiersKey = "TB Item Identifiers";

// Standard items are built without asking the delegate and are accepted even when its allowed list
// leaves them out.
bool isStandardItem(const std::string& identifier) {
  return identifier == kToolbarSpaceItemIdentifier || identifier == kToolbarFlexibleSpaceItemIdentifier;
}

}  // namespace

// --- ToolbarItem ----------------------------------------------------------------------

void ToolbarItem::setLabel(std::string label) {
  label_ = std::move(label);
  ViewObserver::notify(*this, Change::Label);
}

void ToolbarItem::setView(std::shared_ptr<View> view) {
  view_ = std::move(view);
  holdViewWithinLimits();
}

void ToolbarItem::setMinSize(Size size) {
  minSize_ = size;
  holdViewWithinLimits();
}

void ToolbarItem::setMaxSize(Size size) {
  maxSize_ = size;
  holdViewWithinLimits();
}

// Called after each change of view or limit, so the order in which these are set does not matter
// for the limits.
void ToolbarItem::holdViewWithinLimits() {
  if (view_ == nullptr) return;
  // A maximum of 0 or less means no limit, and the minimum is applied last, so it wins a conflict.
  // A length of 200 with limits 50 and 120 becomes 120; with limits 150 and 120 it becomes 150.
  const auto within = [](double length, double min, double max) {
    if (max > 0) length = std::min(length, max);
    return std::max(length, min);
  };
  const Size now = view_->frame().size;
  const Size held{within(now.width, minSize_.width, maxSize_.width),
                  within(now.height, minSize_.height, maxSize_.height)};
  if (held != now) view_->setFrameSize(held);
}

void ToolbarItem::setEnabled(bool enabled) {
  // Validation may run often; observers hear only of real changes.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  ViewObserver::notify(*this, Change::Enabled);
}

void ToolbarItem::validate() {
  // An item without an action keeps the enabled state it was given by setEnabled.
  if (action_.empty()) return;
  Responder* target = Application::shared().targetForAction(action_, target_, this);
  // With no responder to take the action the item is disabled; otherwise the responder decides.
  setEnabled(target != nullptr && target->validateUserInterfaceItem({action_, tag_, this}));
}

bool ToolbarItem::performAction() {
  assertMainThread();
  UserAct act;
  // Checked again right before sending, so the state left by an earlier validation pass is not
  // relied on.
  validate();
  if (!enabled_ || action_.empty()) return false;
  return Application::shared().sendAction(action_, target_, this);
}

// --- Toolbar ----------------------------------------------------------------------------

Toolbar::Toolbar(std::string identifier) : identifier_(std::move(identifier)) {}

Toolbar::~Toolbar() = default;

platform::UserDefaults& Toolbar::defaults() const {
  return defaults_ != nullptr ? *defaults_ : platform::UserDefaults::standard();
}

// Gives null when the identifier is not standard and there is no delegate, or the delegate
// supplies nothing; callers must check. The item is tied to this toolbar only when it will be
// inserted.
std::shared_ptr<ToolbarItem> Toolbar::makeItem(const std::string& identifier, bool willBeInserted) {
  std::shared_ptr<ToolbarItem> item;
  if (isStandardItem(identifier))
    item = std::make_shared<ToolbarItem>(identifier);
  else if (delegate_ != nullptr)
    item = delegate_->itemForItemIdentifier(*this, identifier, willBeInserted);
  if (item != nullptr && willBeInserted) item->toolbar_ = this;
  return item;
}

void Toolbar::setDelegate(ToolbarDelegate* delegate) {
  delegate_ = delegate;
  items_.clear();
  if (delegate_ == nullptr) return;
  // A successful restore has already filled the items and notified the observers, so the defaults
  // are used only when it fails.
  if (autosaves_ && restoreConfiguration()) return;
  for (const auto& identifier : delegate_->defaultItemIdentifiers(*this))
    if (auto item = makeItem(identifier, true)) items_.push_back(std::move(item));
  ViewObserver::notify(*this, Change::Items);
}

std::vector<std::string> Toolbar::itemIdentifiers() const {
  std::vector<std::string> identifiers;
  for (const auto& item : items_) identifiers.push_back(item->itemIdentifier());
  return identifiers;
}

void Toolbar::insertItemWithItemIdentifier(const std::string& identifier, long index) {
  if (delegate_ == nullptr) return;
  const auto allowed = delegate_->allowedItemIdentifiers(*this);
  if (!isStandardItem(identifier) && std::find(allowed.begin(), allowed.end(), identifier) == allowed.end())
    return;
  auto item = makeItem(identifier, true);
  if (item == nullptr) return;
  // Out-of-range positions are pulled in: with 3 items, 10 appends and -1 inserts at the front.
  index = std::clamp(index, 0L, static_cast<long>(items_.size()));
  items_.insert(items_.begin() + index, std::move(item));
  ViewObserver::notify(*this, Change::Items);
  saveConfiguration();
}

void Toolbar::removeItemAtIndex(long index) {
  if (index < 0 || index >= static_cast<long>(items_.size())) return;
  items_.erase(items_.begin() + index);
  ViewObserver::notify(*this, Change::Items);
  saveConfiguration();
}

void Toolbar::moveItem(long from, long to) {
  const long count = static_cast<long>(items_.size());
  if (from < 0 || from >= count) return;
  // The target is the item's final position, counted after its removal: moving 0 to 2 in A, B, C
  // gives B, C, A.
  to = std::clamp(to, 0L, count - 1);
  if (to == from) return;
  // Holding a second reference keeps the item alive while erase drops the one in the list.
  auto item = items_[from];
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(item));
  ViewObserver::notify(*this, Change::Items);
  saveConfiguration();
}

void Toolbar::useDefaultItems() {
  if (delegate_ == nullptr) return;
  // The delegate's items as a new delegate's, then kept.
  const bool autosaves = std::exchange(autosaves_, false);
  // Autosaving is off during this call; otherwise setDelegate would bring back the saved
  // configuration instead of the defaults. The save afterwards then overwrites the old one.
  setDelegate(delegate_);
  autosaves_ = autosaves;
  saveConfiguration();
}

void Toolbar::setVisible(bool visible) {
  visible_ = visible;
  ViewObserver::notify(*this, Change::Visible);
  saveConfiguration();
}

void Toolbar::setDisplayMode(ToolbarDisplayMode mode) {
  displayMode_ = mode;
  ViewObserver::notify(*this, Change::DisplayMode);
  saveConfiguration();
}

void Toolbar::setAutosavesConfiguration(bool autosaves) {
  autosaves_ = autosaves;
  // Turning autosaving on replaces the present items at once if a valid configuration is stored;
  // if not, they stay as they are.
  if (autosaves_ && delegate_ != nullptr) restoreConfiguration();
}

void Toolbar::runCustomizationPalette(Object* /*sender*/) {
  if (!allowsCustomization_ || customizing_) return;
  if (window_ != nullptr && delegate_ != nullptr) {
    auto sheet = std::make_unique<ToolbarCustomizationSheet>(*this, [this] { endCustomizationPalette(); });
    // The window's sheet ends through the sheet's Done button (or
    // endCustomizationPalette); the completion has nothing left to do.
    if (!beginSheet(sheet->window(), *window_, nullptr)) return;
    // Kept only once the sheet has begun; if beginSheet refuses, the toolbar does not enter
    // customising and a later call may try again.
    sheet_ = std::move(sheet);
  }
  // While this is set saveConfiguration does nothing, so changes made during customising are
  // written once, at the end.
  customizing_ = true;
  ViewObserver::notify(*this, Change::Customizing);
}

void Toolbar::endCustomizationPalette() {
  if (!customizing_) return;
  // Cleared before the sheet ends, so a nested call returns at once, and before saveConfiguration,
  // which would otherwise skip the write.
  customizing_ = false;
  if (sheet_ != nullptr) {
    // Ends the window's sheet only if it is this toolbar's own, leaving any other sheet attached.
    if (window_ != nullptr && window_->attachedSheet() == sheet_->window().get()) endSheet(*window_, 0);
    // The sheet's Done button may be what runs now: the sheet is kept
    // until the next one ends or the toolbar goes.
    retiredSheet_ = std::move(sheet_);
  }
  ViewObserver::notify(*this, Change::Customizing);
  saveConfiguration();
}

void Toolbar::validateVisibleItems() {
  if (!visible_) return;
  for (const auto& item : items_) item->validate();
}

// Needs a delegate; both callers check for one first. The identifiers are all checked before any
// item is made, so a false result leaves the toolbar unchanged.
bool Toolbar::restoreConfiguration() {
  const platform::Value saved = defaults().object(configurationKey());
  const platform::Dictionary* configuration = saved.asDictionary();
  if (configuration == nullptr) return false;
  // Identifiers: a list of texts, each one the delegate allows. Anything
  // else is a damaged configuration: the default items stay.
  std::vector<std::string> identifiers;
  const platform::Array* list = configuration->get(kItemIdentifiersKey).asArray();
  if (list == nullptr) return false;
  const auto allowed = delegate_->allowedItemIdentifiers(*this);
  for (const auto& value : *list) {
    const std::string* identifier = value.asString();
    if (identifier == nullptr) return false;
    if (!isStandardItem(*identifier) && std::find(allowed.begin(), allowed.end(), *identifier) == allowed.end())
      return false;
    identifiers.push_back(*identifier);
  }
  std::vector<std::shared_ptr<ToolbarItem>> items;
  for (const auto& identifier : identifiers)
    if (auto item = makeItem(identifier, true)) items.push_back(std::move(item));
  // An identifier for which the delegate gives no item is dropped without failing the rest. An
  // empty saved list is valid and gives an empty toolbar, not the defaults.
  items_ = std::move(items);
  // saveConfiguration writes 1 or 0, but a boolean is read as well; any other kind of value leaves
  // the visibility as it was.
  if (const platform::Value& shown = configuration->get(kIsShownKey); shown.isNumber() || shown.isBool())
    visible_ = shown.isBool() ? *shown.asBool() : shown.intValue() != 0;
  if (const platform::Value& mode = configuration->get(kDisplayModeKey); mode.isInteger()) {
    const auto value = mode.intValue();
    // Checked before the cast so that a stored 7, say, cannot become a mode; the current mode then
    // stays.
    if (value >= 0 && value <= 3) displayMode_ = static_cast<ToolbarDisplayMode>(value);
  }
  ViewObserver::notify(*this, Change::Items);
  ViewObserver::notify(*this, Change::Visible);
  return true;
}

void Toolbar::saveConfiguration() const {
  // Without autosaving nothing is written, which lets the other methods call this after every
  // change without checking first.
  if (!autosaves_ || customizing_) return;
  platform::Array identifiers;
  for (const auto& item : items_) identifiers.emplace_back(item->itemIdentifier());
  platform::Dictionary configuration;
  configuration.set(kIsShownKey, platform::Value(visible_ ? 1 : 0));
  configuration.set(kDisplayModeKey, platform::Value(static_cast<int>(displayMode_)));
  configuration.set(kItemIdentifiersKey, platform::Value(std::move(identifiers)));
  // A failed write keeps the configuration of this run; the next start
  // shows the defaults.
  (void)defaults().set(configurationKey(), platform::Value(std::move(configuration)));
}

}  // namespace platform::ui
