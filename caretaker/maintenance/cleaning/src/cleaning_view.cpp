// The cleaning view's panel (a button, title and text per function) and
// the sheets that open each function.
#include "caretaker/answer_of.h"
#include "caretaker/maintenance/CleaningViewController.h"
#include "platform/ui/image.h"
#include "servicekit/Servicekit2.h"

namespace caretaker {

namespace ui = platform::ui;

namespace {

// Builds a panel with one row for each function the printer lists and opens the sheet that
// introduces a function when its button is pressed. createUI connects a button to an action by
// name, and the action picks a sheet and passes it to present together with the method that
// continues when the sheet ends. The button titles found while building are kept, because
// applyJobTitle later gives them to the print jobs. The current sheet is held by the view; ended
// ones wait in endedSheets_ until a later action or update releases them.
constexpr double kEmptyPanelHeight = 40;
constexpr const char* kCommandFilter = "PrinterControlTypeCommandFilter";

// Built on first use, so an opener can be set before any view exists. The one slot serves every
// view of this class.
HelpOpenerSlot& helpOpenerSlot() {
  static HelpOpenerSlot slot;
  return slot;
}

// Keeps a missing text missing instead of turning it into an empty string.
ViewController::Text textOf(const std::optional<std::string>& text) {
  return text ? ViewController::Text(*text) : std::nullopt;
}

}  // namespace

void CleaningViewController::setHelpOpener(HelpOpener opener) {
  helpOpenerSlot().set(std::move(opener));
}

// viewInfo and localize are copied into the base and moved only into the members. The base is
// initialized first, so moving them there would leave layout_ and texts_ empty.
CleaningViewController::CleaningViewController(
    std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo,
    std::shared_ptr<VQUtilityLocalizeCleaning> localize, View* mainView)
    : ViewController(viewInfo, std::move(printerInfo), localize, mainView),
      layout_(std::move(viewInfo)),
      texts_(std::move(localize)) {
  // The names must match the action strings in createUI and the help selectors given to the
  // sheets; a changed name has to change in both places.
  addAction("cleaning:", [this](ui::Object* sender) { cleaning(sender); });
  addAction("deepCleaning:", [this](ui::Object* sender) { deepCleaning(sender); });
  addAction("systemCleaning:", [this](ui::Object* sender) { systemCleaning(sender); });
  addAction("inkPlatenCleaning:", [this](ui::Object* sender) { inkPlatenCleaning(sender); });
  addAction("rollerCleaning:", [this](ui::Object* sender) { rollerCleaning(sender); });
  addAction("doSheetCleaning:", [this](ui::Object* sender) { doSheetCleaning(sender); });
  addAction("initialCheckHelpOpen", [this](ui::Object*) { initialCheckHelpOpen(); });
  addAction("deepCleaningInitialCheckHelpOpen",
            [this](ui::Object*) { deepCleaningInitialCheckHelpOpen(); });
  addAction("systemCleaningInitialCheckHelpOpen",
            [this](ui::Object*) { systemCleaningInitialCheckHelpOpen(); });
  // Without a main view the function view starts with zero size. It has to exist before createUI
  // runs, which reads and sets its frame.
  const ui::Size size = mainView != nullptr ? mainView->frame().size : ui::Size{};
  setZep_functionView(View::make(ui::makeRect(0, 0, size.width, size.height)));
  createUI();
}

// Without printer information or a function list no row is made and the panel keeps its starting
// height.
void CleaningViewController::createUI() {
  const VQPrinterInformation* printer = zep_printerInformation().get();
  const platform::Array* functions =
      printer != nullptr ? printer->cleaningSupportFunctions() : nullptr;
  // The starting height, to which every row adds what its constraints call returns: rows of 60 and
  // 70 give 40 + 60 + 70 = 170.
  double panelHeight = kEmptyPanelHeight;
  Button* prevButton = nullptr;
  TextField* prevTitle = nullptr;
  TextField* prevText = nullptr;
  const std::size_t count = functions != nullptr ? functions->size() : 0;
  for (std::size_t index = 0; index < count; ++index) {
    // An entry that is not a string gets an empty key but still takes its row. The rectangles are
    // looked up by index, so the later rows keep their places.
    const std::string* keyText = (*functions)[index].asString();
    const std::string key = keyText != nullptr ? *keyText : std::string();
    const std::optional<std::string> imageName =
        answerOf(layout_, &VQUtilityCleaningInformation::buttonImage, key);
    Button* button = buttonToViewWithFrame(
        answerOf(layout_, &VQUtilityCleaningInformation::functionButtonRectAtIndex, index),
        imageName ? ui::Image::named(*imageName) : nullptr, nullptr);
    const std::optional<std::string> title =
        answerOf(texts_, &VQUtilityLocalizeCleaning::buttonTitle, key);
    const std::optional<std::string> text =
        answerOf(texts_, &VQUtilityLocalizeCleaning::buttonText, key);
    TextField* titleField = makeTextFieldWithFrame(
        answerOf(layout_, &VQUtilityCleaningInformation::buttonTitleRectAtIndex, index),
        textOf(title), std::nullopt);
    TextField* textField = makeTextFieldWithFrame(
        answerOf(layout_, &VQUtilityCleaningInformation::textRectAtIndex, index), textOf(text),
        std::nullopt, nullptr, 0);

    // The function's action and the title its requests' jobs carry; other
    // keys get a button without an action.
    struct Row {
      const char* key;
      const char* action;
      std::optional<std::string>* name;
    };
    // The pointers lead to the name members that the end methods hand to applyJobTitle. The title
    // is stored as found, so a function without a title leaves its name empty.
    const Row rows[] = {{"ZEPUtilityCleaning", "cleaning:", &cleaningName_},
                        {"ZEPUtilityDeepCleaning", "deepCleaning:", &deepCleaningName_},
                        {"ZEPUtilitySystemCleaning", "systemCleaning:", &systemCleaningName_},
                        {"ZEPUtilityPlatenCleaning", "inkPlatenCleaning:", &platenCleaningName_},
                        {"ZEPUtilityRollerCleaning", "rollerCleaning:", &rollerCleaningName_},
                        {"ZEPUtilitySheetCleaning", "doSheetCleaning:", &sheetCleaningName_}};
    if (button != nullptr) {
      // Set for unknown keys too, so their buttons can still be told apart.
      button->setIdentifier(key);
      for (const Row& row : rows) {
        if (key != row.key) continue;
        *row.name = title;
        button->setTarget(this);
        button->setAction(row.action);
      }
      buttons_.push_back(button);
    }
    // Ties this row to the one before it; the three previous pointers are null for the first row.
    // They may move on only after this call.
    panelHeight += applyFunctionButtonConstraintsWithButton(button, titleField, textField,
                                                            prevButton, prevTitle, prevText);
    prevButton = button;
    prevTitle = titleField;
    prevText = textField;
  }
  // Changes the height alone; origin and width stay as the constructor set them.
  ui::Rect frame = zep_functionView()->frame();
  frame.size.height = panelHeight;
  zep_functionView()->setFrame(frame);
}

void CleaningViewController::setupView() { functionViewFit(); }

// ---- Help.

void CleaningViewController::openHelp(const std::optional<std::string>& anchor) const {
  // The anchor may be missing and is passed on as it is. Without printer information the opener is
  // not called.
  if (zep_printerInformation() != nullptr) helpOpenerSlot().open(anchor, *zep_printerInformation());
}
// This and the two methods below differ only in the anchor they ask the printer for. They run by
// name when a sheet's help button is pressed, as the sheets get this view as extra target.
void CleaningViewController::initialCheckHelpOpen() {
  openHelp(zep_printerInformation() ? zep_printerInformation()->initialCheckHelpAnchor()
                                    : std::nullopt);
}
void CleaningViewController::deepCleaningInitialCheckHelpOpen() {
  openHelp(zep_printerInformation()
               ? zep_printerInformation()->deepCleaningInitialCheckHelpAnchor()
               : std::nullopt);
}
void CleaningViewController::systemCleaningInitialCheckHelpOpen() {
  openHelp(zep_printerInformation()
               ? zep_printerInformation()->systemCleaningInitialCheckHelpAnchor()
               : std::nullopt);
}

// ---- Sheets.

void CleaningViewController::present(const std::shared_ptr<GuidanceSheetController>& sheet,
                                     EndMethod end) {
  // Binds the end of the sheet to a method of this view, and does so before the sheet is shown so
  // that its end finds the handler in place.
  sheet->setEndGuidance(this, [this, end](GuidanceSheetController& ended,
                                          platform::Dictionary* context) {
    (this->*end)(ended, context);
  });
  sheet->showGuidance();
  // Keeps the sheet alive once the caller's local pointer is gone, until clearGuidanceSheet takes
  // it over.
  setZep_guidanceSheet(sheet);
}

// Runs inside the end call of the sheet itself, and the end methods still read its return code
// afterwards. Dropping the last pointer here would destroy the sheet under them, so it is parked
// in endedSheets_ first.
void CleaningViewController::clearGuidanceSheet() {
  if (zep_guidanceSheet() != nullptr) endedSheets_.push_back(zep_guidanceSheet());
  setZep_guidanceSheet(nullptr);
}

// The printer's sheet type selects the class: no type gives the plain opening sheet, "Radio" and
// "CheckBox" their own sheets, and any other type opens nothing.
void CleaningViewController::showOpeningSheet(std::string_view function, const char* helpOpener,
                                              EndMethod end) {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  const std::optional<std::string> type = printer->cleaningSheetTypeWithFunction(function);
  const platform::Array* groups = printer->cleaningGroups(function);
  // An empty list counts as no groups, just like a missing one.
  const bool hasGroups = groups != nullptr && !groups->empty();
  std::shared_ptr<GuidanceSheetController> sheet;
  if (!type)
    sheet = std::make_shared<CleaningOpeningSheetController>(std::string(function), layout_,
                                                             printer, texts_, hasGroups);
  else if (*type == "Radio")
    sheet = std::make_shared<CleaningRadioTypeSheetController>(std::string(function), layout_,
                                                               printer, texts_);
  else if (*type == "CheckBox")
    sheet = std::make_shared<CleaningCheckTypeSheetController>(std::string(function), layout_,
                                                               printer, texts_);
  else
    return;
  sheet->setZep_mainWindow(zep_window());
  sheet->setExtraBezelStyleNumber(GuidanceSheetController::kHelpButtonBezelStyle);
  sheet->setExtraTarget(this);
  // Must be one of the names the constructor registered, since the target set above is this view.
  sheet->setExtraSelector(helpOpener);
  sheet->okButtonSetDefault();
  sheet->setHiddenExtraButton(printer->cleaningExtraBtnHideWithType(function));
  present(sheet, end);
}

// Asks once more before a group is cleaned. The answer goes to end, which finds the group on the
// sheet itself and not in the context. Without localized texts the sheet still opens, only without
// message and button titles.
void CleaningViewController::showConfirmation(std::string_view function,
                                              const std::optional<std::string>& group,
                                              EndMethod end) {
  const std::string fn(function);
  std::optional<std::string> message;
  std::optional<std::string> okTitle, cancelTitle;
  if (texts_ != nullptr) {
    const auto messages = texts_->localizeStringDicWithKeyArray({fn, "inkGroupConfirmation", "GuideMsg"});
    if (messages) {
      // The messages are keyed by group, and no group means the entry for all groups. A key
      // without an entry leaves the sheet without a message.
      const platform::Value* text = messages->find(group.value_or(kCleaningGroupAll));
      if (text != nullptr && text->isString()) message = *text->asString();
    }
    okTitle = texts_->localizeStringWithKeyArray({fn, "inkGroupConfirmation", "GuideBtnOK"});
    cancelTitle =
        texts_->localizeStringWithKeyArray({fn, "inkGroupConfirmation", "GuideBtnCancel"});
  }
  auto sheet = std::make_shared<GuidanceSheetController>(false, ui::Size{}, message, std::nullopt,
                                                         okTitle, cancelTitle, std::nullopt, 0,
                                                         std::nullopt);
  sheet->setZep_mainWindow(zep_window());
  // endConfirmation reads the group back from here once the user has agreed.
  sheet->setRepresentedObject(group ? platform::Value(*group) : platform::Value());
  sheet->setHiddenExtraButton(true);
  sheet->okButtonSetDefault();
  present(sheet, end);
}

// Sets the title on the service object, so it has to come before the request that should carry it.
// Queues of another control type are left as they are.
void CleaningViewController::applyJobTitle(const std::optional<std::string>& title) {
  if (maintenance() == nullptr || zep_printerInformation() == nullptr) return;
  if (zep_printerInformation()->controlType() == kCommandFilter) maintenance()->setJobTitle(title);
}

// ---- Button actions.

void CleaningViewController::cleaning(ui::Object*) {
  // A new flow starts here, outside the end calls of the earlier sheets, so the parked ones can
  // go. The other button actions begin the same way.
  endedSheets_.clear();
  showOpeningSheet("ZEPUtilityCleaning", "initialCheckHelpOpen",
                   &CleaningViewController::endCleaningOpening);
}

void CleaningViewController::deepCleaning(ui::Object*) {
  endedSheets_.clear();
  // A feature level of 20152 opens the general help page, 20153 the page for deep cleaning.
  // Without printer information the choice has no effect, as showOpeningSheet returns at once.
  const bool olderHelp = zep_printerInformation() != nullptr &&
                         zep_printerInformation()->printerFeatureLevel() < 20153;
  showOpeningSheet("ZEPUtilityDeepCleaning",
                   olderHelp ? "initialCheckHelpOpen" : "deepCleaningInitialCheckHelpOpen",
                   &CleaningViewController::endDeepCleaningOpening);
}

void CleaningViewController::systemCleaning(ui::Object*) {
  endedSheets_.clear();
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  // When the function is not tied to the ink level, the ordinary opening sheet is enough and no
  // status is needed.
  if (!printer->cleaningInterlockingRemainingInklevelWithFunction("ZEPUtilitySystemCleaning")) {
    zepSystemCleaningOpening();
    return;
  }
  // The sheet shows the printer's ink-detection setting: a simplex printer
  // that cannot answer shows it unknown, others are asked first.
  if (printer->isSimplex() && !printerIsRemoteInteractive(zep_director())) {
    // -1 stands for unknown, next to the 0 and 1 that update passes.
    zepSystemCleaningOpeningWithInkDetection(-1);
    return;
  }
  // No sheet opens yet. When the status request is done, update finds it in the printer history
  // and opens the sheet with the setting it reads.
  if (maintenance() != nullptr) maintenance()->updatePrinterStatusWithRequests(2);
}

void CleaningViewController::zepSystemCleaningOpening() {
  showOpeningSheet("ZEPUtilitySystemCleaning", "systemCleaningInitialCheckHelpOpen",
                   &CleaningViewController::endSystemCleaningOpening);
}

// Serves the "Radio" type alone, the one built here with an ink-detection value. A missing type
// also differs from "Radio" and ends the method.
void CleaningViewController::zepSystemCleaningOpeningWithInkDetection(std::int64_t inkDetection) {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr ||
      printer->cleaningSheetTypeWithFunction("ZEPUtilitySystemCleaning") != "Radio")
    return;
  auto sheet = std::make_shared<CleaningRadioTypeSheetController>(
      "ZEPUtilitySystemCleaning", layout_, printer, texts_, inkDetection);
  sheet->setZep_mainWindow(zep_window());
  sheet->setExtraBezelStyleNumber(GuidanceSheetController::kHelpButtonBezelStyle);
  sheet->setExtraTarget(this);
  sheet->setExtraSelector("systemCleaningInitialCheckHelpOpen");
  sheet->okButtonSetDefault();
  present(sheet, &CleaningViewController::endSystemCleaningOpening);
}

// Uses a sheet class of its own, with no group list and no help selector. Its end sends the
// request without a confirmation.
void CleaningViewController::inkPlatenCleaning(ui::Object*) {
  endedSheets_.clear();
  auto sheet =
      std::make_shared<PlatenOpeningSheetController>(layout_, zep_printerInformation(), texts_);
  sheet->setZep_mainWindow(zep_window());
  sheet->okButtonSetDefault();
  present(sheet, &CleaningViewController::endPlatenCleaningOpening);
}

void CleaningViewController::doSheetCleaning(ui::Object*) {
  endedSheets_.clear();
  auto sheet =
      std::make_shared<SheetCleaningSheetController>(layout_, zep_printerInformation(), texts_);
  sheet->setZep_mainWindow(zep_window());
  sheet->okButtonSetDefault();
  present(sheet, &CleaningViewController::endSheetCleaningOpening);
}

// A roller cleaning runs in pages: a page's sheet leads to a request, and update opens the next
// page until the sheet count is reached. A missing or different feeder type opens nothing.
void CleaningViewController::rollerCleaning(ui::Object*) {
  endedSheets_.clear();
  currentPage_ = 0;
  const std::optional<std::string> type =
      zep_printerInformation() ? zep_printerInformation()->rollerCleaningType() : std::nullopt;
  if (type == "ZEPUtilityFixedFeeder") {
    // Forgets a feeder chosen in an earlier run, which would otherwise go into the texts, the
    // manual feeder test and the request.
    feederString_.reset();
    zepRollerCleaning(1);
  } else if (type == "ZEPUtilitySelectFeeder") {
    zepSelectFeederSheetOpen();
  }
}

}  // namespace caretaker
