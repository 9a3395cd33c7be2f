// The free layout application's one document. Every job PDF the
// application receives is added to it; it owns the layout model, the
// selection handles, the grid and the preferences' values, holds the sheet
// as its print info (kept in step with the model's page size, orientation
// and margins), keeps the user's layout settings in the user defaults, and
// receives the edit commands of the layout window (edit_commands.cpp).
//
// There is no document file: the document is never edited and never saved.
// Undo keeps 5 levels; the history starts empty after the first job.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pagearranger/app/layout_job_receiver.h"
#include "pagearranger/document/ZEPFLLayoutWindowController.h"
#include "pagearranger/document/ZEPFLPreference.h"
#include "pagearranger/document/stored_configuration.h"
#include "pagearranger/layout/ZEPFLGridManager.h"
#include "pagearranger/layout/ZEPFLHandleManager.h"
#include "pagearranger/layout/ZEPFLLayoutData.h"
#include "pagearranger/layout/layout_host.h"
#include "platform/core/notification_center.h"
#include "platform/core/preferences.h"
#include "platform/printdialog/print_info.h"
#include "platform/ui/document.h"

namespace pagearranger {

// The English texts of the application's keys.
std::string localizedText(const std::string& key);

// What a person is told of a job that gave no pages, or some of whose pages
// could not be placed (the job named by its file); empty when all went well.
std::string jobProblemText(const std::string& job, const ZEPFLLayoutData::AddedJob& added);

// The notification of the preferences window's unit fields and steppers;
// its user info holds the control number under "cntlID".
inline constexpr const char* kChangedControlNotification = "FL_Changed_Control";

// The sheet as the layout sees it: size turned by the orientation, margins
// as 32-bit floats.
struct PaperSpec {
  Size size;
  float top = 0, bottom = 0, left = 0, right = 0;
};

// The commands the layout window sends, for validation.
enum class LayoutCommand {
  Undo, Redo, Cut, Copy, Paste, Delete, SelectAll, AutoLayout, PrintDocument, ToggleGridShown,
  BringToFront, SendToBack, BringForward, SendBackward, RotateLeft, RotateRight,
  AlignTop, AlignMiddle, AlignBottom, AlignLeft, AlignCenter, AlignRight, ShowFormatting, ShowHelp,
};

class ZEPFLLayoutDocument : public platform::ui::Document, public LayoutHost, public LayoutJobReceiver {
 public:
  // The sheet of a first start: "arch-d", 24 x 36 inches, margins 8.5.
  static constexpr long kSheetWidthTenthsOfMm = 6096;
  static constexpr long kSheetHeightTenthsOfMm = 9144;
  static constexpr float kSheetMargin = 8.5f;
  static constexpr double kNarrowestSheet = 283.46;  // 100 mm
  static constexpr long kUndoLevels = 5;

  ZEPFLLayoutDocument();
  ~ZEPFLLayoutDocument() override;
  std::string className() const override { return "ZEPFLLayoutDocument"; }

  // Set-up, once the window controller is attached.
  void setWindowController(std::shared_ptr<ZEPFLLayoutWindowController> controller);
  void awakeFromNib() override;
  std::string windowNibName() const override;
  // The layout window comes with the editing view; until then the document
  // is headless and sets itself up here, as its window's nib would have it.
  void makeWindowControllers() override { awakeFromNib(); }
  bool isDocumentEdited() const override { return false; }

  // LayoutHost.
  platform::ui::UndoManager& undoManager() override { return Document::undoManager(); }
  void updateView() override;
  void reloadView() override;
  std::int64_t frameType() const override { return frameVisible_ ? frameType_ : -1; }

  void updateZoomBaseSizeMode();
  // The unit mode of the user's locale, as the preview takes it: 0
  // (millimetres) where the locale measures in metric units, else 1
  // (inches). The stored configuration may replace it.
  static std::int32_t isMetric();
  std::int32_t unitMode() const { return unitMode_; }
  void setUnitMode(std::int32_t mode) { unitMode_ = mode; }
  bool frameVisible() const { return frameVisible_; }

  ZEPFLLayoutData& pageData() { return *layoutData_; }
  ZEPFLHandleManager& handleManager() { return handleManager_; }
  ZEPFLGridManager& gridManager() { return gridManager_; }
  ZEPFLPreference& preferences() { return *preferences_; }
  platform::PrintInfo& printInfo() { return *printInfo_; }
  // The same print info, for the print operation and panel that share it.
  const std::shared_ptr<platform::PrintInfo>& sharedPrintInfo() const { return printInfo_; }
  platform::UserDefaults& userDefaults() { return defaults_; }

  // The make and model of the scheduler's default printer, if any.
  std::optional<std::string> defaultPrinterType() const;
  static std::uint32_t osVersion();

  // Jobs (LayoutJobReceiver): the file's pages are added and arranged, then
  // the file is deleted.
  // A job whose file is no valid PDF, or some of whose pages have no size to
  // place them by, is told in an alert (and on stderr) naming the job.
  // With background drawing on (platform::BackgroundDrawing) the file is
  // read and opened off the main thread and its pages placed on the main
  // loop once it is open: a large file never holds up the menus.
  void addPDF(const std::string& path, std::function<void()> placed) override;
  using LayoutJobReceiver::addPDF;
  void autoLayout() override;

  // The sheet.
  void initPrintInfo();
  static PaperSpec paperSpecWithPrintInfo(platform::PrintInfo* printInfo);
  void updateLayoutSize();
  // The page-setup hook: refuses a sheet outside the printer's limits with
  // "AL_MSG_UNSUPPORTEDPAPERSIZE", else makes it the document's sheet.
  bool shouldChangePrintInfo(std::shared_ptr<platform::PrintInfo> printInfo);
  void updateHwMargin(const std::string& printerType);
  // The layout keeps no paper of its own beyond the sheet: these answer NO
  // and change nothing; a named custom paper has no size.
  bool setDocumentPaper() { return setDocumentPaperUndo(); }
  bool setRollPaperUndo() { return false; }
  bool setFeedUndo() { return false; }
  bool setDocumentPaperUndo() { return false; }
  bool setMediaTypeUndo() { return false; }
  Size getCustumPaperSizeWithName(const std::string& /*name*/) const { return {0, 0}; }

  // The stored configuration.
  void saveConfiguration();
  void loadConfiguration();
  void saveGridVisible();
  void loadGridVisible();

  // The preferences window's actions.
  void showConfiguration();
  void selectUnitMode();
  void selectGridColor();
  void clickDoPrint();
  void selectObjectFrame();
  void selectOrder();
  void changedCustomControl(const platform::Notification& notification);

  // Undo brackets and edit commands (edit_commands.cpp).
  void updateViewSetting();
  void executeAutoLayout();
  void reselectHandleForUndo(const PageList& pages);
  void setPageNoForUndo(std::int64_t pageNo, const HandleRef& handle);
  bool isObjectSelected() const { return !handleManager_.selectObjectArray().empty(); }
  bool isObjectExists() const;

  void undoObject();
  void redoObject();
  void cut();
  void copy();
  void paste();
  void deleteSelection();
  void selectAll();
  void toggleGridShown();
  void bringToFront();
  void sendToBack();
  void bringForward();
  void sendBackward();
  void rotateLeft();
  void rotateRight();
  void alignObjectToTop();
  void alignObjectToMiddle();
  void alignObjectToBottom();
  void alignObjectToLeft();
  void alignObjectToCenter();
  void alignObjectToRight();
  void showFormatting();
  // Opens the online manual in the application's first preferred
  // localization (the help address is built even when it has no code).
  void zepFLShowHelp();
  static std::string helpURL(const std::string& localization, const std::string& bundleVersion);
  static std::optional<std::string> webManualLanguageStringWithAppLanguage(
      const std::string& localization);

  // Whether the command is enabled now (and, for the grid switch, its check
  // mark in *checked).
  // (The widget model's validation by menu item stays available beside these.)
  using Responder::validateMenuItem;
  using Responder::validateUserInterfaceItem;
  bool validateMenuItem(LayoutCommand command, bool* checked = nullptr);
  bool validateUserInterfaceItem(LayoutCommand command);

  // The commands as actions of the responder chain ("cut:",
  // "alignObjectToTop:", ...), which the layout window's menu and toolbar
  // items send to no target; validated by the command's rule
  // (responder_actions.cpp).
  void registerResponderActions();
  static std::optional<LayoutCommand> commandForAction(std::string_view selector);
  bool validateUserInterfaceItem(const platform::ui::UserInterfaceItem& item) override;
  // As validateUserInterfaceItem, and ticks the grid switch while the grid
  // shows.
  bool validateMenuItem(platform::ui::MenuItem& item) override;

  // Page previews kept at a fixed resolution between redraws (YES, the
  // start), or drawn at high resolution after the visible area (NO).
  bool imageKeep() const { return imageKeep_; }
  void setImageKeep(bool keep) { imageKeep_ = keep; }
  std::optional<std::string> isKeepImageStr() const override { return imageKeep_ ? "YES" : "NO"; }
  // The default colour settings: colour mode 1, matching mode 3, gamma 1,
  // tone 3, nothing else adjusted (a plain RGB rendering of each page).
  std::unique_ptr<ZEPFLProofImage> imageProperty() const override;

 private:
  enum class Alignment { Top, Middle, Bottom, Left, Center, Right };
  void align(Alignment alignment);
  void rotateSelection(bool left);
  void showUnsupportedPaperAlert();
  void showJobProblem(const std::string& job, const ZEPFLLayoutData::AddedJob& added);
  // addPDF's second step, once the file is open.
  void placeOpenedJob(const std::string& path, const ZEPFLLayoutData::OpenedJob& job,
                      const std::function<void()>& placed);

  bool frameVisible_ = true;
  std::int64_t frameType_ = 0;
  std::unique_ptr<ZEPFLLayoutData> layoutData_;
  ZEPFLHandleManager handleManager_;
  ZEPFLGridManager gridManager_;
  bool isFirstPDF_ = false;
  std::unique_ptr<ZEPFLPreference> preferences_;
  std::shared_ptr<platform::PrintInfo> printInfo_;
  std::shared_ptr<ZEPFLLayoutWindowController> controller_;
  std::int32_t unitMode_ = isMetric();
  bool imageKeep_ = true;
  platform::UserDefaults defaults_;
  // Tells a job opened in the background whether this document still exists.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace pagearranger
