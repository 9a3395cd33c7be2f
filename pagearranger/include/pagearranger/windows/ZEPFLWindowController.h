// The layout window's controllers. ZEPFLWindowController owns the zoom
// (commands, the toolbar's zoom box, the zoom dialog), the switch between
// cached and high-resolution page previews, the rulers' unit, the question
// before the window closes and the window frame kept between runs.
// ZEPFLLayoutWindowController adds the toolbar (LayoutToolbar, 21 item
// kinds), the rulers' visibility kept between runs, and what the layout
// document asks of its window (pagearranger::ZEPFLLayoutWindowController).
//
// The zoom is a percentage (100 actual size): the base view keeps it
// between 1 and 400, the zoom boxes between 10 and 400. Every zoom change
// sets the document's imageKeep to "the zoom is at most 100", so previews
// are drawn at high resolution above 100 %.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pagearranger/document/ZEPFLLayoutDocument.h"
#include "pagearranger/document/ZEPFLLayoutWindowController.h"
#include "pagearranger/views/ZEPFLView.h"
#include "pagearranger/windows/ZEPCMNScrollView.h"
#include "pagearranger/windows/ZEPFLToolBarItem.h"
#include "pagearranger/windows/ZEPFLZoom.h"
#include "pagekit/page_zoom.h"
#include "platform/core/preferences.h"
#include "platform/ui/menu.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window_controller.h"
#include "platform/ui/window_delegate.h"

namespace pagearranger::windows {

// What the window asks of the layout's base view beyond the shared zoom
// code (the editing view answers these; a base view without them is left
// alone).
class LayoutBaseViewHooks {
 public:
  virtual ~LayoutBaseViewHooks() = default;
  virtual void setParmWithDocument(ZEPFLLayoutDocument& document) = 0;
  // The application's context menus and cursors.
  virtual void setApplicationParts(ZEPFLApplicationParts parts) = 0;
  virtual void reloadData() = 0;
  // Whether the user is dragging a placed page or a handle.
  virtual bool isHandleOperation() const = 0;
};

// The zoom modes of setZoomMode: the layout's width, the whole layout.
inline constexpr std::int64_t kZoomFitWidth = 1;
inline constexpr std::int64_t kZoomFitWhole = 2;

// Ruler unit modes (the document's unit mode): 1 inches, others millimetres.
inline constexpr std::int32_t kInchUnitMode = 1;

class ZEPFLWindowController : public platform::ui::WindowController,
                              public platform::ui::WindowDelegate,
                              public ::pagearranger::ZEPFLLayoutWindowController {
 public:
  // The window comes from the nib of that name; the frame is kept in
  // defaults (not owned).
  ZEPFLWindowController(std::string nibName, platform::UserDefaults& defaults);
  std::string className() const override { return "ZEPFLWindowController"; }

  // Zoom limits 1 and 400; the zoom box's presets (right-to-left aligned
  // under that layout).
  void awakeFromNib() override;

  // --- zoom ----------------------------------------------------------------------------------
  void setZoom(double percent);
  // Fits once in the mode, then keeps the resulting ratio as a plain one.
  void setZoomMode(std::int64_t mode);
  // The zoom box shows the base view's ratio; the preview resolution
  // follows the box's number (fromText false) or the number of its text.
  void updateZoomOfToolbar(bool fromText);
  void updateHighResolutionSetting(double percent);
  void zoomIn(platform::ui::Object* sender = nullptr);
  void zoomOut(platform::ui::Object* sender = nullptr);
  void zoomActualSize(platform::ui::Object* sender = nullptr);
  void zoomMatchFormWidth(platform::ui::Object* sender = nullptr);
  void zoomPageAll(platform::ui::Object* sender = nullptr);
  // From a menu item: the zoom dialog; from the toolbar's zoom box: the
  // box's number. At least 10; a percentage equal to the current one after
  // rounding changes nothing.
  void showZoom(platform::ui::Object* sender);
  double zoomRatio() const;

  // --- menu commands -------------------------------------------------------------------------
  // Shows or hides the toolbar; the menu item is titled "MB_408" while it
  // shows, "MB_409" while hidden.
  void toggleToolbar(platform::ui::Object* sender);
  void showCustomizeToolbar(platform::ui::Object* sender = nullptr);
  void toggleHighResolutionView(platform::ui::Object* sender = nullptr);
  virtual void toggleRulerShown(platform::ui::Object* /*sender*/ = nullptr) {}
  bool validateMenuItem(platform::ui::MenuItem& item) override;
  // Zoom in while the rounded ratio is below 400, zoom out while above 10.
  bool validateUserInterfaceItem(const platform::ui::UserInterfaceItem& item) override;

  // --- window --------------------------------------------------------------------------------
  // Asks "AL_MSG_QUIT" with Cancel; closes for the first button only.
  bool windowShouldClose(platform::ui::Window& window) override;
  void saveWindowFrame();
  void loadWindowFrame();

  // --- the document's requests ---------------------------------------------------------------
  void updateView() override;
  void forceUpdateView();
  void reloadView() override;
  void setRulerUnits(std::int32_t unitMode) override;
  // Handed on to the base view.
  void setApplicationParts(ZEPFLApplicationParts parts);

  platform::UserDefaults& userDefaults() const { return defaults_; }
  LayoutBaseViewHooks* baseViewHooks() const;

  // Outlets (the nib's); layoutWindow_ is the window, shared with a
  // renderer that shows it.
  std::shared_ptr<platform::ui::Window> layoutWindow_;
  pagekit::ZEPCOMBaseView* baseView_ = nullptr;
  ZEPCMNScrollView* scrollView_ = nullptr;
  std::shared_ptr<platform::ui::View> zoomItemView_;
  ZoomComboBox* zoomComboBox_ = nullptr;
  ZEPFLLayoutDocument* layoutDocument_ = nullptr;

 private:
  platform::UserDefaults& defaults_;
};

class ZEPFLLayoutWindowController : public ZEPFLWindowController,
                                    public platform::ui::ToolbarDelegate {
 public:
  using ZEPFLWindowController::ZEPFLWindowController;
  std::string className() const override { return "ZEPFLLayoutWindowController"; }

  // The toolbar (unless the window has one), the rulers' visibility, the
  // stored frame.
  void awakeFromNib() override;

  void initializeFromDocument(ZEPFLLayoutDocument& document) override;
  // The first job: the whole layout fitted, the zoom box at 10 to 400.
  void initializeZoomRatio() override;
  void updateView() override;
  void toggleRulerShown(platform::ui::Object* sender = nullptr) override;
  void saveRulerVisible();
  void loadRulerVisible();
  bool isHandleOperation() const override;

  void windowWillClose(platform::ui::Window& window) override;
  void windowDidUpdate(platform::ui::Window&) override {}

  // --- toolbar -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::ToolbarItem> itemForItemIdentifier(
      platform::ui::Toolbar& toolbar, const std::string& identifier, bool willBeInserted) override;
  std::vector<std::string> defaultItemIdentifiers(platform::ui::Toolbar&) override;
  std::vector<std::string> allowedItemIdentifiers(platform::ui::Toolbar&) override;
  // The item of the table's index: labelled by its key; the zoom box's
  // view (viewItem) or the table's image and action sent to no target.
  std::shared_ptr<ZEPFLToolBarItem> setupItem(const std::string& identifier, std::size_t index,
                                              bool viewItem);
};

}  // namespace pagearranger::windows
