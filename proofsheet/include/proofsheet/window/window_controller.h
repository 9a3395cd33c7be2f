// ZEPPVWindowController: the controller of one preview window. The
// preview document owns one per job and loads it with the window of the nib
// "Preview" (window_controller_nib.cpp builds the window's views). It fills
// the side column (roll width, rotation, centring, no blank at top and
// bottom, spot-colour areas, soft proof, ICC source profile) from the job,
// turns zoom commands into calls on the page container, pages through the
// job when the user scrolls past a page's end, and prints: confirmation,
// the final rotation, centring and blank values written back, the print
// file written and the job handed back to the scheduler.
//
// The window chrome is here too (toolbar.cpp, menus.cpp): the toolbar and
// its delegate, the validation of menu and toolbar items, the web help,
// the window frame and ruler visibility kept in the user defaults, and the
// side column's constraints.
//
// Job values are the texts of the job's options: "1" off and "2" on unless
// said otherwise; the rotation value is 1 (none) or 2 (turned by 90
// degrees).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pagekit/number_combo_box.h"
#include "platform/core/notification_center.h"
#include "platform/core/result.h"
#include "platform/core/value.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/scroller.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window_controller.h"
#include "platform/ui/window_delegate.h"
#include "proofsheet/page_kit.h"
#include "proofsheet/window/page_container.h"

namespace platform {
class UserDefaults;
}

namespace proofsheet {

class ZEPPVCupsOption;
class ZEPPVData;
class ZEPPVDocument;

// The user-defaults keys of the window.
inline constexpr const char* kPreviewWindowFrameKey = "PreviewWindowFrame";
inline constexpr const char* kPreviewRulerVisibleKey = "PreviewRulerVisible";
// The toolbar's identifier (and the name its configuration is kept under).
inline constexpr const char* kPreviewToolbarIdentifier = "KelvoLumaTRAVEPreview";
// The toolbar's items.
inline constexpr const char* kZoomInItem = "PVToolbarZoomInItem";
inline constexpr const char* kZoomOutItem = "PVToolbarZoomOutItem";
inline constexpr const char* kZoomItem = "PVToolbarZoomItem";
inline constexpr const char* kZoomWideItem = "PVToolbarZoomWideItem";
inline constexpr const char* kZoomAllItem = "PVToolbarZoomAllItem";
inline constexpr const char* kHelpItem = "PVToolbarHelpItem";
// The sRGB profile a job without a source profile is given.
inline constexpr const char* kSRGBProfilePath = "/System/Library/ColorSync/Profiles/sRGB Profile.icc";
// The zoom presets of a job without fluorescent spot colours.
inline constexpr float kPreviewMaxZoom = 400;

// A window frame kept in the user defaults, fitted into the screen: a frame
// past the screen's right edge moves left (or takes the screen's width when
// it cannot), one left of the screen moves right, one below moves up, one
// above moves down (each taking the screen's extent when it does not fit).
platform::ui::Rect fittedWindowFrame(platform::ui::Rect frame, platform::ui::Rect screen);

// The manual's two-letter language code of a localisation ("en" "EN",
// "zh-Hans" "SC"); none for a localisation the manual does not have.
std::optional<std::string> webManualLanguageStringWithAppLanguage(std::string_view localization);
// The web help's address for a localisation and the application's version.
std::string previewHelpURL(std::string_view localization, std::string_view bundleVersion);

class ZEPPVWindowController : public platform::ui::WindowController,
                              public platform::ui::WindowDelegate,
                              public platform::ui::ToolbarDelegate {
 public:
  // init: observes "CloseWindow" (any sender); no scan runs.
  explicit ZEPPVWindowController(std::shared_ptr<platform::ui::Window> window);
  ~ZEPPVWindowController() override;
  std::string className() const override { return "ZEPPVWindowController"; }

  // --- called by the document ------------------------------------------------------------
  // The document's model becomes the page container's page source.
  void initializeFromDocument(ZEPPVDocument& document);
  // "Ruler_in" when non-zero, else "Ruler_mm", on the page scroll view.
  void setRulerUnits(int unitMode);
  void updateView();
  void reloadView();
  // reloadView, then redisplay.
  void reload();
  // The model refreshed with the job's options.
  void update();
  ZEPPVData* previewData();
  // The page first fits entirely, then stays at that ratio.
  void initializeZoomRatio();
  void initializeWindowNumber();
  void initializeIccProfilePopup();
  void updateUIItems();
  void setProfileMode(int mode);
  // While set (a spool scan runs), printing is refused.
  void setScanPDFFlag(bool scanning) { scanning_.store(scanning); }
  bool scanPDFFlag() const { return scanning_.load(); }

  // The window's set-up (the nib's views in place, the document known).
  void awakeFromNib() override;

  // --- actions ---------------------------------------------------------------------------
  void showZoom(platform::ui::Object* sender);
  void zoomIn(platform::ui::Object* sender = nullptr);
  void zoomOut(platform::ui::Object* sender = nullptr);
  void zoomMatchFormWidth(platform::ui::Object* sender = nullptr);
  void zoomPageAll(platform::ui::Object* sender = nullptr);
  void toggleHighResolutionView(platform::ui::Object* sender = nullptr);
  void centeringCheck(platform::ui::Object* sender = nullptr);
  void noTBSpaceCheck(platform::ui::Object* sender = nullptr);
  void spotColorAreaDisplay(platform::ui::Object* sender = nullptr);
  void softProof(platform::ui::Object* sender = nullptr);
  void rotatePopUp(platform::ui::Object* sender = nullptr);
  void rollPaperPopUpButton(platform::ui::Object* sender = nullptr);
  void selectIccProfilePopUp(platform::ui::Object* sender = nullptr);
  // The confirmation with the number of copies, then printAsShown().
  void runPrint(platform::ui::Object* sender = nullptr);
  // Prints the job as the window shows it: the rotation, centring and
  // no-blank choices written back, the print file written, the roll-fit
  // correction and the rotation for the print settings set, the job sent
  // (which closes the window). The Print button and the scripted print both
  // come here. A print file that cannot be written shows
  // "AL_MSG_PRINT_FAILED" with the reason; answers whether the scheduler
  // took the job.
  bool printAsShown();
  // The vertical scroller at its end shows the next page, at its start the
  // previous one.
  void didScroll();
  // Keeps page images while the ratio is at most 100.
  void updateHighResolutionSetting(float ratio);

  // --- window delegate, "CloseWindow" ----------------------------------------------------
  bool windowShouldClose(platform::ui::Window& window) override;
  void windowWillClose(platform::ui::Window& window) override;
  void closeWindow(const platform::Notification& notification);

  // --- toolbar (toolbar.cpp) -------------------------------------------------------------
  std::shared_ptr<platform::ui::ToolbarItem> itemForItemIdentifier(
      platform::ui::Toolbar& toolbar, const std::string& identifier, bool willBeInserted) override;
  std::vector<std::string> defaultItemIdentifiers(platform::ui::Toolbar& toolbar) override;
  std::vector<std::string> allowedItemIdentifiers(platform::ui::Toolbar& toolbar) override;
  // The window's toolbar, made when the window has none.
  void makeToolbar();
  void toggleToolbar(platform::ui::Object* sender);
  void showCustomizeToolbar(platform::ui::Object* sender = nullptr);

  // --- menus, help, frame, rulers, layout (menus.cpp) ------------------------------------
  bool validateMenuItem(platform::ui::MenuItem& item) override;
  bool validateUserInterfaceItem(const platform::ui::UserInterfaceItem& item) override;
  void zepPVShowHelp(platform::ui::Object* sender = nullptr);
  void toggleRulerShown(platform::ui::Object* sender = nullptr);
  void saveWindowFrame(const std::string& key);
  void loadWindowFrame(const std::string& key);
  void saveRulerVisible();
  void loadRulerVisible();
  void changeLayoutConstraints();
  void changeLayoutConstraintsForDirectionRightToLeft();
  // The largest zoom of this window's job (ZEPPVZoom's limits).
  float zoomMaxRatio() const;
  // The job's resolution and whether it prints fluorescent spot colours.
  std::string jobResolution() const;
  bool isFluorescenceSpotColor() const;

  // The user defaults the window keeps its frame and rulers in (the
  // application's domain).
  static platform::UserDefaults& defaults();

  // --- outlets (the nib "Preview") -------------------------------------------------------
  ZEPPVNumberComboBox* zoomComboBox = nullptr;
  std::shared_ptr<platform::ui::View> zoomItemView;
  ZEPPVBaseView* baseView = nullptr;
  ZEPCOMScrollView* scrollView = nullptr;
  ZEPPVDocument* document = nullptr;
  platform::ui::Scroller* verticalScroll_ = nullptr;
  platform::ui::Button* softProofButton = nullptr;  // the soft-proof check box
  platform::ui::TextField* profileName = nullptr;
  platform::ui::Button* spotColorAreaButton = nullptr;
  platform::ui::Button* noTBSpaceButton = nullptr;
  platform::ui::Button* centerPrintButton = nullptr;
  platform::ui::Button* _runPrintButton = nullptr;
  platform::ui::TextField* rollPaperWidthToPreview = nullptr;
  platform::ui::TextField* layoutSelected = nullptr;
  ZEPPVCupsOption* _cupsOption = nullptr;
  platform::ui::PopUpButton* _rollPaperPopUpButton = nullptr;
  std::vector<std::string> rollPaperSizeList;
  platform::ui::PopUpButton* rotatePopUpButton = nullptr;  // the rotation pop-up
  std::optional<std::string> profilePath_;
  platform::ui::TextField* iccProfileField_ = nullptr;
  platform::ui::PopUpButton* iccProfilePopUp_ = nullptr;
  platform::Array allProfiles_;

 private:
  // The combo box shows the container's ratio unclamped; the resolution
  // setting follows the box's value.
  void showRatio();
  // The ratio of the fit mode, then kept as a free ratio.
  void fitThenKeep(std::int64_t mode);
  bool rightToLeft() const;
  // The job's page width and length, hundredths of a millimetre.
  std::pair<double, double> pageSizeOfJob() const;
  void setUpRotation();
  void setUpSoftProof();

  std::atomic<bool> scanning_{false};
  platform::ScopedObserver closeObserver_;
  platform::ScopedObserver scrollObserver_;
};

}  // namespace proofsheet

namespace platform::ui {
class Nib;
}

namespace proofsheet {

// Fills the preview window of the nib "Preview" (900 x 700 points) with its
// views (the page scroll view holding the page container, the side column,
// the zoom box) and makes its controller, wired to the document; the
// controller is woken after the views it uses.
std::shared_ptr<ZEPPVWindowController> buildPreviewWindow(platform::ui::Nib& nib,
                                                          std::shared_ptr<platform::ui::Window> window,
                                                          ZEPPVDocument& document);

}  // namespace proofsheet

namespace proofsheet {

// One user act on a preview window, named by text (the program's --do):
// "zoom N" types N into the zoom box and sends it, "scroll start" and
// "scroll end" scroll the page scroll view to its top or bottom (paging
// there as the user would); any other act is the widget model's
// (platform/ui/acts.h: click, select, type, ...).
platform::Status performPreviewAct(ZEPPVWindowController& controller, std::string_view act);

}  // namespace proofsheet
