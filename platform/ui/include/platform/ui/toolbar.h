// A window's toolbar: items made by its delegate from identifiers, shown
// or hidden, in a display mode, customised by the user, and kept in the
// user defaults under "NSToolbar Configuration <identifier>" (a dictionary:
// "TB Is Shown" 0 or 1, "TB Display Mode", "TB Item Identifiers").
//
//   auto toolbar = std::make_shared<Toolbar>("KelvoLumaTRAVEPreview");
//   toolbar->setDelegate(&controller);       // not owned
//   toolbar->setAutosavesConfiguration(true); // restores what was saved
//   window->setToolbar(toolbar);
//
// A saved configuration that is damaged (not a dictionary, identifiers not
// a list of texts, or an identifier the delegate does not allow) gives the
// default items. Items sending an action to no target are validated as
// menu items are (ToolbarItem::validate) after each user act.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/preferences.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"
#include "platform/ui/menu.h"
#include "platform/ui/object.h"
#include "platform/ui/view.h"

namespace platform::ui {

class Toolbar;
class ToolbarCustomizationSheet;
class Window;

class ToolbarItem : public Object {
 public:
  explicit ToolbarItem(std::string itemIdentifier) : itemIdentifier_(std::move(itemIdentifier)) {}
  std::string className() const override { return "ToolbarItem"; }

  const std::string& itemIdentifier() const { return itemIdentifier_; }
  const std::string& label() const { return label_; }
  void setLabel(std::string label);
  // The label in the customisation palette (the label when not set).
  const std::string& paletteLabel() const { return paletteLabel_.empty() ? label_ : paletteLabel_; }
  void setPaletteLabel(std::string label) { paletteLabel_ = std::move(label); }
  const std::string& toolTip() const { return toolTip_; }
  void setToolTip(std::string toolTip) { toolTip_ = std::move(toolTip); }
  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(std::shared_ptr<Image> image) { image_ = std::move(image); }
  // An item may show a view (a combo box) instead of an image, between a
  // minimum and a maximum size, and a menu item when only labels show. The
  // view's frame size is held within the limits (a zero length of the
  // maximum: no maximum along it) whenever the view or a limit is set.
  const std::shared_ptr<View>& view() const { return view_; }
  void setView(std::shared_ptr<View> view);
  Size minSize() const { return minSize_; }
  void setMinSize(Size size);
  Size maxSize() const { return maxSize_; }
  void setMaxSize(Size size);
  const std::shared_ptr<MenuItem>& menuFormRepresentation() const { return menuForm_; }
  void setMenuFormRepresentation(std::shared_ptr<MenuItem> item) { menuForm_ = std::move(item); }
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }

  Responder* target() const { return target_; }
  void setTarget(Responder* target) { target_ = target; }
  const std::string& action() const { return action_; }
  void setAction(std::string selector) { action_ = std::move(selector); }

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Sets the enabling: an item with an action is enabled when a target is
  // found (Application::targetForAction) and it agrees
  // (validateUserInterfaceItem); an item without one keeps its enabling.
  virtual void validate();
  // The user's click: validated, then (enabled) the action sent as one
  // user act. False when refused or nobody performed it.
  bool performAction();

  Toolbar* toolbar() const { return toolbar_; }

 private:
  friend class Toolbar;
  void holdViewWithinLimits();
  std::string itemIdentifier_;
  std::string label_;
  std::string paletteLabel_;
  std::string toolTip_;
  std::shared_ptr<Image> image_;
  std::shared_ptr<View> view_;
  Size minSize_;
  Size maxSize_;
  std::shared_ptr<MenuItem> menuForm_;
  long tag_ = 0;
  Responder* target_ = nullptr;  // not owned
  std::string action_;
  bool enabled_ = true;
  Toolbar* toolbar_ = nullptr;
};

// The standard items every toolbar may hold without its delegate.
inline constexpr const char* kToolbarSpaceItemIdentifier = "NSToolbarSpaceItem";
inline constexpr const char* kToolbarFlexibleSpaceItemIdentifier = "NSToolbarFlexibleSpaceItem";

class ToolbarDelegate {
 public:
  virtual ~ToolbarDelegate() = default;
  // The item for an identifier (null: none); willBeInserted is false for
  // the customisation palette's copy.
  virtual std::shared_ptr<ToolbarItem> itemForItemIdentifier(Toolbar& toolbar,
                                                             const std::string& identifier,
                                                             bool willBeInserted) = 0;
  virtual std::vector<std::string> defaultItemIdentifiers(Toolbar& toolbar) = 0;
  virtual std::vector<std::string> allowedItemIdentifiers(Toolbar& toolbar) = 0;
};

enum class ToolbarDisplayMode : int { Default = 0, IconAndLabel = 1, IconOnly = 2, LabelOnly = 3 };

class Toolbar : public Object {
 public:
  explicit Toolbar(std::string identifier);
  std::string className() const override { return "Toolbar"; }

  const std::string& toolbarIdentifier() const { return identifier_; }
  // The user-defaults key of the saved configuration.
  std::string configurationKey() const { return "NSToolbar Configuration " + identifier_; }

  ToolbarDelegate* delegate() const { return delegate_; }
  // Makes the items: the saved ones when the configuration is autosaved
  // and sound, else the delegate's defaults.
  void setDelegate(ToolbarDelegate* delegate);

  const std::vector<std::shared_ptr<ToolbarItem>>& items() const { return items_; }
  std::vector<std::string> itemIdentifiers() const;
  // Inserts the delegate's item for identifier at index (clamped); nothing
  // for an identifier it does not allow.
  void insertItemWithItemIdentifier(const std::string& identifier, long index);
  void removeItemAtIndex(long index);

  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  ToolbarDisplayMode displayMode() const { return displayMode_; }
  void setDisplayMode(ToolbarDisplayMode mode);
  bool allowsUserCustomization() const { return allowsCustomization_; }
  void setAllowsUserCustomization(bool allows) { allowsCustomization_ = allows; }

  // Keeps the configuration in defaults (the standard user defaults unless
  // set) and restores what was kept.
  bool autosavesConfiguration() const { return autosaves_; }
  void setAutosavesConfiguration(bool autosaves);
  void setUserDefaults(platform::UserDefaults* defaults) { defaults_ = defaults; }

  // The customisation sheet: while it runs, the user inserts, removes and
  // moves items and picks the display mode (the methods of this class);
  // ending it saves the configuration. On a toolbar of a window it is a
  // sheet of that window (toolbar_customization.h).
  void runCustomizationPalette(Object* sender = nullptr);
  bool customizationPaletteIsRunning() const { return customizing_; }
  void endCustomizationPalette();

  // Every item's validate (after each user act, through its window).
  void validateVisibleItems();

  // --- customisation: moving, the defaults again, the sheet ----------------
  ~Toolbar() override;
  // Moves the item at from to index to (clamped); nothing when from is
  // out of range.
  void moveItem(long from, long to);
  // The delegate's default items again.
  void useDefaultItems();
  // The window showing the toolbar (Window::setToolbar sets it; not owned).
  Window* window() const { return window_; }
  void setWindow(Window* window) { window_ = window; }
  // The sheet while the palette runs on a window, else null.
  ToolbarCustomizationSheet* customizationSheet() const { return sheet_.get(); }

 private:
  Window* window_ = nullptr;
  std::unique_ptr<ToolbarCustomizationSheet> sheet_;
  std::unique_ptr<ToolbarCustomizationSheet> retiredSheet_;  // the last one ended

 private:
  std::shared_ptr<ToolbarItem> makeItem(const std::string& identifier, bool willBeInserted);
  bool restoreConfiguration();
  void saveConfiguration() const;
  platform::UserDefaults& defaults() const;

  std::string identifier_;
  ToolbarDelegate* delegate_ = nullptr;  // not owned
  std::vector<std::shared_ptr<ToolbarItem>> items_;
  bool visible_ = true;
  ToolbarDisplayMode displayMode_ = ToolbarDisplayMode::Default;
  bool allowsCustomization_ = false;
  bool autosaves_ = false;
  bool customizing_ = false;
  platform::UserDefaults* defaults_ = nullptr;  // not owned; null: the standard ones
};

}  // namespace platform::ui
