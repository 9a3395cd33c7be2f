// The main window of a print queue and its function pop-up.
#include "caretaker/windows/VQUtilityWindowController.h"

#include "text_compare.h"
#include "caretaker/VQUtilityLocalize.h"
#include "caretaker/windows/offered_panels.h"
#include "caretaker/windows/printer_select_rules.h"
#include "caretaker/windows/ui_check_overrides.h"
#include "platform/ui/application_run.h"
#include "platform/ui/sheet.h"

namespace caretaker {
namespace {

namespace ui = platform::ui;

// The nib's layout: the window, the pop-up (pinned 36 from the leading
// edge and 6 from the top) and the box below it.
constexpr ui::Size kMainContentSize{640, 480};
constexpr double kPopUpLeading = 36;
constexpr double kPopUpTop = 6;
// Also the least size: zepMainWindowPopUpButtonWithStartIndex starts from this width and lets it
// grow for longer titles.
constexpr ui::Size kNibPopUpSize{180, 26};
constexpr double kBoxMargin = 20;
constexpr double kBoxGap = 10;

}  // namespace

VQUtilityWindowController::VQUtilityWindowController(VQUtilityPrinterModel model,
                                                     std::optional<std::string> startFunction,
                                                     int debugMode,
                                                     const MainWindowFunctionsMaker& makeFunctions,
                                                     Closed closed)
    : platform::ui::WindowController("MainWindow"),
      model_(std::move(model)),
      startFunction_(std::move(startFunction)),
      debugMode_(debugMode),
      closed_(std::move(closed)) {
  window_ = std::make_shared<ui::Window>(kMainContentSize);
  setWindow(window_);
  // The overrides must be in the model before the next lines, since the printer information, the
  // functions and the list of panels are all built from it.
  if (debugMode_ == kDebugModeUserInterfaceCheck) zepSetDebugParameterWithPrinterModel();
  information_ = std::make_unique<VQPrinterInformation>(model_);
  // Without a maker functions_ stays null; the methods below test for that, and the window then
  // has its pop-up and an empty box.
  if (makeFunctions) functions_ = makeFunctions(model_, *window_, debugMode_);
  currentPopUpTag_ = 0;
  popUpFunctions_ = offeredPanels(supportPanelNames(*information_),
                                  panelConnectionOf(model_, *information_));
  awakeFromNib();
}

VQUtilityWindowController::~VQUtilityWindowController() {
  // The window is held by a shared pointer and may outlive this controller, so it must not keep a
  // delegate that is gone.
  window_->setDelegate(nullptr);
  while (!mainBox_->subviews().empty()) mainBox_->subviews().back()->removeFromSuperview();
}

DirectorLink* VQUtilityWindowController::zep_director() const {
  return functions_ ? functions_->director() : nullptr;
}

void VQUtilityWindowController::zepSetDebugParameterWithPrinterModel() {
  // Runs before the director exists: the per-model file is looked up with
  // model number 0, so the general file is the one that counts.
  constexpr std::int64_t kNoModelYet = 0;
  // A setting that is absent leaves the model's own value in place.
  if (auto number = debugStringWithType(kNoModelYet, "PrinterNumber"))
    model_.zep_modelNumber = uiCheckIntegerOfValue(*number);
  // This setting can turn simplex on but not off: a value of 0 leaves the flag as the model had
  // it.
  if (auto simplex = debugStringWithType(kNoModelYet, "IsSimplex");
      simplex && uiCheckIntegerOfValue(*simplex) != 0)
    model_.zep_isSimplex = true;
}

// Builds the window's contents in a fixed order: pop-up and box, then the views, then the pop-up's
// entries, and the first panel last. Each step uses what the one before it left.
void VQUtilityWindowController::awakeFromNib() {
  window_->setTitle(model_.zep_printerName.value_or(""));
  window_->setDelegate(this);

  popUpButton_ = std::make_shared<ui::PopUpButton>(ui::Rect{
      {kPopUpLeading, kMainContentSize.height - kPopUpTop - kNibPopUpSize.height}, kNibPopUpSize});
  popUpButton_->setIdentifier("zep_popUpButton");
  // A window fitted to a function view keeps the pop-up at its top and
  // gives the box the difference.
  popUpButton_->setAutoresizingMask(ui::Autoresizing::MinYMargin);
  // The tag of an entry is its index in popUpFunctions_, which is how changeTo finds the panel's
  // name.
  popUpButton_->setAction("selectView:", [this](ui::Object*) {
    if (ui::MenuItem* item = popUpButton_->selectedItem()) selectView(item->tag());
  });
  // The y axis points up. The pop-up sits at 480 - 6 - 26 = 448, so the box ends at 438 and
  // measures 600 by 418 with its origin at (20, 20).
  const double boxTop = popUpButton_->frame().minY() - kBoxGap;
  mainBox_ = std::make_shared<ui::Box>(
      ui::Rect{{kBoxMargin, kBoxMargin}, {kMainContentSize.width - 2 * kBoxMargin, boxTop - kBoxMargin}});
  mainBox_->setIdentifier("zep_mainBox");
  mainBox_->setAutoresizingMask(ui::Autoresizing::WidthSizable | ui::Autoresizing::HeightSizable);
  window_->contentView()->addSubview(popUpButton_);
  window_->contentView()->addSubview(mainBox_);
  // Both frames are taken before the first panel is put in, while they still have the nib's
  // measures.
  defaultWindowRect_ = window_->frame();
  defaultViewRect_ = mainBox_->frame();

  if (functions_) {
    // The views must be prepared before hasViewForPanel is asked, and the list cut down before the
    // pop-up is filled: the tags given there are indexes into the final list.
    functions_->prepareViews(*mainBox_, popUpFunctions_);
    // A name in the model list that no view answers would be an entry
    // showing an empty box: it is not offered.
    std::erase_if(popUpFunctions_,
                  [this](const std::string& panel) { return !functions_->hasViewForPanel(panel); });
  }
  const long startIndex = zepMainWindowPopUpButtonWithStartIndex();
  // With no panels left the start index is 0 and lies outside the list; changePanel then gets an
  // empty name instead of a read past the end.
  const std::string startPanel =
      startIndex < static_cast<long>(popUpFunctions_.size())
          ? popUpFunctions_[static_cast<std::size_t>(startIndex)]
          : std::string();
  if (functions_) {
    functions_->prepareNotifier();
    functions_->changePanel(*mainBox_, startPanel);
  }
}

// Fills the pop-up, fits it to its titles and selects the start entry. Each entry is selected in
// turn so that the fit is made with its title showing: fitted widths of 150, 220 and 200 against
// the nib's 180 leave 220.
long VQUtilityWindowController::zepMainWindowPopUpButtonWithStartIndex() {
  const VQUtilityLocalize texts(model_.zep_modelNumber);
  ui::Rect kept = popUpButton_->frame();
  long startIndex = 0;
  for (std::size_t i = 0; i < popUpFunctions_.size(); ++i) {
    const std::string& panel = popUpFunctions_[i];
    popUpButton_->addItemWithTitle(texts.menuTitle(panel).value_or(panel));
    popUpButton_->lastItem()->setTag(static_cast<long>(i));
    popUpButton_->selectItemAtIndex(static_cast<long>(i));
    popUpButton_->sizeToFit();
    // Keep the widest frame, never narrower than the nib's pop-up.
    if (popUpButton_->frame().size.width > kept.size.width) kept = popUpButton_->frame();
    // Compared exactly, unlike in selectFunction, which ignores case. A start function that is not
    // offered leaves the first entry chosen.
    if (startFunction_ && panel == *startFunction_) startIndex = static_cast<long>(i);
  }
  // An index of -1 stands for no selection when the list is empty. Otherwise this undoes the loop,
  // which left the last entry selected.
  popUpButton_->selectItemAtIndex(popUpFunctions_.empty() ? -1 : startIndex);
  // Pinned at the top leading corner whatever the fitted height.
  kept.origin = {kPopUpLeading, kMainContentSize.height - kPopUpTop - kept.size.height};
  popUpButton_->setFrame(kept);
  currentPopUpTag_ = startIndex;
  return startIndex;
}

void VQUtilityWindowController::showWindow() {
  // The window comes first because the sheet is attached to it.
  window_->makeKeyAndOrderFront();
  if (isNotSupportPrinterFunctions()) showNotSupportPrinterFunctionsSheet();
}

// The common end of all panel changes. A tag outside the list is ignored. The pop-up's own
// selection is not moved here: a click has already moved it, and selectFunction does it itself.
void VQUtilityWindowController::changeTo(long tag) {
  if (tag < 0 || tag >= static_cast<long>(popUpFunctions_.size())) return;
  if (functions_) functions_->changePanel(*mainBox_, popUpFunctions_[static_cast<std::size_t>(tag)]);
  currentPopUpTag_ = tag;
}

void VQUtilityWindowController::selectView(long tag) { changeTo(tag); }

void VQUtilityWindowController::selectFunction(const std::string& name) {
  // The first match wins, and a name that is not offered changes nothing.
  for (std::size_t i = 0; i < popUpFunctions_.size(); ++i) {
    if (!equalIgnoringCase(popUpFunctions_[i], name)) continue;
    changeTo(static_cast<long>(i));
    popUpButton_->selectItemWithTag(static_cast<long>(i));
    return;
  }
}

// True while a sheet is up or the printer works. changeFunction, startMediaUpdateWithIsNewLaunch
// and startAutoPowerSetting then drop the request; it is not kept for later. The user's own choice
// in the pop-up does not pass through here.
bool VQUtilityWindowController::isGuarded() const {
  return window_->attachedSheet() != nullptr || (functions_ && functions_->isPrinterWorking());
}

void VQUtilityWindowController::changeFunction(const std::string& name) {
  if (!isGuarded()) selectFunction(name);
}

void VQUtilityWindowController::startMediaUpdateWithIsNewLaunch(bool isNewLaunch) {
  if (!isGuarded() && functions_) functions_->startMediaUpdate(isNewLaunch);
}

void VQUtilityWindowController::startAutoPowerSetting() {
  if (!isGuarded() && functions_) functions_->startAutoPowerSetting();
}

// Passed on without asking isGuarded, unlike the two starts above.
void VQUtilityWindowController::startMasterSetUpAlignmentWithFunction(int function) {
  if (functions_) functions_->startMasterSetUpAlignment(function);
}

void VQUtilityWindowController::showNotSupportPrinterFunctionsSheet() {
  const VQUtilityLocalize texts(information_->modelID());
  auto alert = std::make_shared<ui::Alert>();
  alert->setMessageText(
      texts.localizeStringWithKeyArray({"NotificationSheet", "ConnectionTypeAlert"}).value_or(""));
  alert->setInformativeText("");
  alert->addButtonWithTitle(texts.localizeStringWithKeyArray({"NotificationSheet", "BtnOK"}).value_or(""));
  // The return code is ignored: however the sheet ends, the window is closed, which leads on to
  // windowWillClose.
  ui::beginSheetModalForWindow(alert, *window_, [this](long) {
    ui::ApplicationRun::shared().closeWindow(*window_);
  });
}

void VQUtilityWindowController::windowWillClose(ui::Window&) {
  // Told before the owner, whose answer to the closing may destroy this controller and functions_
  // with it.
  if (functions_) functions_->windowWillClose();
  // The owner may let go of the controller when told: call a copy with
  // copies, and touch nothing after.
  if (const Closed closed = closed_)
    closed(model_.zep_queName.value_or(""), model_.zep_modelName.value_or(""));
}

}  // namespace caretaker
