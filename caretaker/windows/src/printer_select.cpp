// The printer list and its texts.
#include "caretaker/windows/VQUtilityPrinterSelect.h"

#include <algorithm>

#include "platform/printing/printers.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sheet.h"

namespace caretaker {
namespace {

namespace ui = platform::ui;

constexpr std::string_view kFunction = "PrinterSelectWindow";
// Names the table's column; objectValueForTableColumn compares against it to know which cells to
// fill.
constexpr std::string_view kNameColumn = "prtName";
// Used by the column's prototype and by the table's first sort descriptor, so that both speak of
// the same key.
constexpr std::string_view kSortKey = "zep_printerName";

// The nib's layout: the window, the table's scroll view and the buttons
// (the maintenance button's width before retitling is the least width of
// both buttons).
constexpr ui::Size kContentSize{380, 250};
constexpr double kMargin = 20;
constexpr double kButtonSpacing = 12;
constexpr double kNibButtonWidth = 110;
constexpr double kButtonHeight = 32;

// Title, final width and position are set in awakeFromNib; the frame here gives the least width
// and the height.
std::shared_ptr<ui::Button> pushButton(const std::string& identifier) {
  auto button = ui::Button::pushButton("", ui::Rect{{0, 0}, {kNibButtonWidth, kButtonHeight}});
  button->setIdentifier(identifier);
  return button;
}

}  // namespace

// ---- texts

VQUtilityLocalizePrinterSelect::VQUtilityLocalizePrinterSelect()
    : VQUtilityLocalize(0, OwnList{"ZEPLocalizeSelectInfo"}) {}

// The window, column and button titles below come through here. A missing text becomes an empty
// string, so a gap in the texts shows as a blank title and not as a failure.
std::string VQUtilityLocalizePrinterSelect::text(std::string_view key) const {
  return zepLocalizeStringForFunction(kFunction, key).value_or("");
}
std::string VQUtilityLocalizePrinterSelect::windowTitle() const { return text("PrinterSelectWindowTitle"); }
std::string VQUtilityLocalizePrinterSelect::nameColumnTitle() const { return text("ColumnName"); }
std::string VQUtilityLocalizePrinterSelect::kindColumnTitle() const { return text("ColumnKind"); }
std::string VQUtilityLocalizePrinterSelect::okButtonTitle() const { return text("BtnOK"); }
std::string VQUtilityLocalizePrinterSelect::cancelButtonTitle() const { return text("BtnCancel"); }
std::string VQUtilityLocalizePrinterSelect::maintenanceButtonTitle() const {
  return text("BtnMaintenance");
}
std::string VQUtilityLocalizePrinterSelect::alertMessageTitle() const { return text("AlertMessage"); }

// ---- environment

PrinterSelectEnvironment PrinterSelectEnvironment::system() {
  PrinterSelectEnvironment environment;
  // A printer list that could not be had is treated like an empty one.
  environment.printers = [] {
    auto printers = platform::copyPrinterList();
    return printers ? std::move(*printers) : std::vector<platform::PrinterDescription>{};
  };
  environment.printerModel = printerModelReportingWhyNot;
  environment.supportsFunction = checkSupportFunctionWithPrinterModel;
  environment.hasDeveloperFolder = isSimulatDebugMode;
  // The flags belong to the event being handled, so they must be asked for during the click
  // itself. Without a current event no modifier counts as pressed.
  environment.modifierFlags = []() -> std::uint32_t {
    const ui::Event* event = ui::Application::shared().currentEvent();
    return event ? event->modifierFlags : 0;
  };
  return environment;
}

// ---- the list

VQUtilityPrinterSelect::VQUtilityPrinterSelect(PrinterSelectEnvironment environment, Closed closed)
    : environment_(std::move(environment)), closed_(std::move(closed)) {}

// The window and the table hold plain pointers to this object and may outlive it through other
// references. Both are still null if awakeFromNib has not run, hence the tests.
VQUtilityPrinterSelect::~VQUtilityPrinterSelect() {
  if (window_) window_->setDelegate(nullptr);
  if (table_) {
    table_->setDataSource(nullptr);
    table_->setDelegate(nullptr);
  }
}

std::shared_ptr<VQUtilityPrinterSelect> VQUtilityPrinterSelect::make(
    PrinterSelectEnvironment environment, Closed closed) {
  std::shared_ptr<VQUtilityPrinterSelect> list(
      new VQUtilityPrinterSelect(std::move(environment), std::move(closed)));
  // Called on the finished object and not from the constructor, where a call of
  // kelvoPrinterListArray could not reach a derived class's version.
  list->awakeFromNib();
  return list;
}

void VQUtilityPrinterSelect::awakeFromNib() {
  window_ = std::make_shared<ui::Window>(kContentSize);
  window_->setTitle(texts_.windowTitle());
  window_->setDelegate(this);

  // Buttons: retitled, fitted, never narrower than the nib's button.
  cancelButton_ = pushButton("cancelButton");
  maintenanceButton_ = pushButton("maintenanceButton");
  cancelButton_->setTitle(texts_.cancelButtonTitle());
  maintenanceButton_->setTitle(texts_.maintenanceButtonTitle());
  // A title fitted to 90 still gets 110, one fitted to 140 keeps 140. The height returns to 32
  // whatever the fit made of it.
  for (const auto& button : {cancelButton_, maintenanceButton_}) {
    button->sizeToFit();
    button->setFrameSize({std::max(kNibButtonWidth, button->frame().size.width), kButtonHeight});
  }
  // "[cancelButton]-[maintenanceButton]-|", both on one line at the bottom.
  const double maintenanceX = kContentSize.width - kMargin - maintenanceButton_->frame().size.width;
  maintenanceButton_->setFrameOrigin({maintenanceX, kMargin});
  cancelButton_->setFrameOrigin(
      {maintenanceX - kButtonSpacing - cancelButton_->frame().size.width, kMargin});
  // Closes the window without setting isMaintenance_, so windowWillClose reports a cancel.
  cancelButton_->setAction("cancelBtnClick:", [this](ui::Object*) {
    ui::ApplicationRun::shared().closeWindow(*window_);
  });
  maintenanceButton_->setAction("maintenanceBtnClick:", [this](ui::Object*) { maintenanceBtnClick(); });

  // The table: one column of printer names, sorted by name.
  table_ = std::make_shared<ui::TableView>();
  table_->setIdentifier("SelectTableView");
  ui::TableColumn column(std::string(kNameColumn), texts_.nameColumnTitle(),
                         kContentSize.width - 2 * kMargin - 2);
  column.setSortDescriptorPrototype(ui::SortDescriptor{std::string(kSortKey), true});
  table_->addTableColumn(std::move(column));
  table_->setDataSource(this);
  table_->setDelegate(this);
  table_->setUsesAlternatingRowBackgroundColors(true);
  table_->setAllowsMultipleSelection(false);
  table_->setDoubleAction("doubleaction:", [this](ui::Object*) {
    if (table_->clickedRow() >= 0) maintenanceBtnClick();  // not on the header
  });
  // The table begins above the buttons at 20 + 32 + 12 = 64 and is 250 - 20 - 64 = 166 high.
  const double tableBottom = kMargin + kButtonHeight + kButtonSpacing;
  auto scroll = std::make_shared<ui::ScrollView>(ui::Rect{
      {kMargin, tableBottom},
      {kContentSize.width - 2 * kMargin, kContentSize.height - kMargin - tableBottom}});
  scroll->setHasVerticalScroller(true);
  table_->setFrame(ui::Rect{{0, 0}, scroll->frame().size});
  scroll->setDocumentView(table_);
  window_->contentView()->addSubview(scroll);
  window_->contentView()->addSubview(cancelButton_);
  window_->contentView()->addSubview(maintenanceButton_);

  // Filled and sorted before the reload, because a row number in the table is an index into
  // models_; the two must agree whenever the table draws.
  models_ = kelvoPrinterListArray();
  table_->setSortDescriptors({ui::SortDescriptor{std::string(kSortKey), true}});
  sortByPrinterName(models_, true);
  table_->reloadData();
  // Nothing is selected yet; selectionDidChange enables the button with the first selected row.
  maintenanceButton_->setEnabled(false);
}

void VQUtilityPrinterSelect::showWindow() { window_->makeKeyAndOrderFront(); }

std::vector<VQUtilityPrinterModel> VQUtilityPrinterSelect::kelvoPrinterListArray() {
  // The namespace is written out because the member's own name hides the free function of the same
  // name. The printers are asked for again at each call.
  return caretaker::kelvoPrinterListArray(environment_.printers(), environment_.printerModel);
}

// Tests the printers as they are now, not the rows on show. One usable queue is enough.
bool VQUtilityPrinterSelect::isQueueCountCorrect() { return !kelvoPrinterListArray().empty(); }

long VQUtilityPrinterSelect::numberOfRowsInTableView(ui::TableView&) {
  return static_cast<long>(models_.size());
}

platform::Value VQUtilityPrinterSelect::objectValueForTableColumn(ui::TableView&,
                                                                  const ui::TableColumn& column,
                                                                  long row) {
  // A row or column the list does not know gives an empty cell.
  if (row < 0 || row >= static_cast<long>(models_.size()) || column.identifier() != kNameColumn)
    return platform::Value(std::string());
  return platform::Value(models_[static_cast<std::size_t>(row)].zep_printerName.value_or(""));
}

void VQUtilityPrinterSelect::sortDescriptorsDidChange(ui::TableView& table,
                                                      const std::vector<ui::SortDescriptor>&) {
  const auto& descriptors = table.sortDescriptors();
  // The first descriptor decides the direction; without one the order is ascending. Sorting moves
  // models to other rows, so indexes taken earlier are not to be reused: maintenanceBtnClick reads
  // the selection anew.
  sortByPrinterName(models_, descriptors.empty() || descriptors.front().ascending);
  table.reloadData();
}

void VQUtilityPrinterSelect::selectionDidChange(ui::TableView& table) {
  maintenanceButton_->setEnabled(table.numberOfSelectedRows() > 0);
}

// Resolves the indexes stored by maintenanceBtnClick against the present rows. An index outside
// the list is skipped.
std::vector<VQUtilityPrinterModel> VQUtilityPrinterSelect::selectedModels() const {
  std::vector<VQUtilityPrinterModel> chosen;
  for (long row : indexSet_)
    if (row >= 0 && row < static_cast<long>(models_.size()))
      chosen.push_back(models_[static_cast<std::size_t>(row)]);
  return chosen;
}

std::string_view VQUtilityPrinterSelect::checkSelectPrinterQueue() {
  if (queueAlert_) return kQueueNoErr;
  // One snapshot serves both tests below, so they cannot disagree about which queues exist.
  const auto printers = environment_.printers();
  const auto fresh = caretaker::kelvoPrinterListArray(printers, environment_.printerModel);
  // A quick test by number: with two rows chosen and one queue left, at least one has gone. The
  // loop after it finds a missing queue when the numbers alone do not tell.
  if (fresh.size() < indexSet_.size()) return kRemoveQueue;
  for (const VQUtilityPrinterModel& model : selectedModels())
    if (!checkPrinterQueWithPrinterModel(model, printers)) return kRemoveQueue;
  return kQueueNoErr;
}

std::string_view VQUtilityPrinterSelect::checkSelectPrinterSupportFunction() {
  if (queueAlert_) return kQueueNoErr;
  // One model without support is enough to refuse the whole selection.
  for (const VQUtilityPrinterModel& model : selectedModels())
    if (!environment_.supportsFunction(model)) return kSupportFunctionNone;
  return kQueueNoErr;
}

// The way from a click or double click to the main windows: take the selection, test the queues,
// then their functions, and close and report if both pass. A failed test shows its alert and
// leaves the list open.
void VQUtilityPrinterSelect::maintenanceBtnClick() {
  // Read at the start, while the click is still the current event.
  debugMode_ = printerSelectDebugMode(environment_.modifierFlags(), environment_.hasDeveloperFolder());
  indexSet_ = table_->selectedRowIndexes();
  if (const auto answer = checkSelectPrinterQueue(); answer == kRemoveQueue) {
    showPrinterAlertDialogWithKey(answer);
    return;
  }
  if (const auto answer = checkSelectPrinterSupportFunction(); answer == kSupportFunctionNone) {
    showPrinterAlertDialogWithKey(answer);
    return;
  }
  // An empty selection passes both tests above, as there is nothing in it to fail, so it has to be
  // stopped here.
  if (indexSet_.empty()) return;
  // Must be set before the window closes: windowWillClose runs during the closing and tells an
  // accepted choice from a cancel by this flag.
  isMaintenance_ = true;
  const auto chosen = selectedModels();
  const int debugMode = debugMode_;
  // Closed by the program, not the user: the application does not quit
  // here for want of a window, the main windows open when told.
  window_->close();
  // The owner hears one answer from a list, either ok or cancel; windowWillClose keeps to the same
  // flag.
  if (reported_) return;
  reported_ = true;
  // The owner may drop the list when told: call a copy, touch nothing after.
  if (const auto ok = closed_.ok) ok(chosen, debugMode);
}

namespace {
// The text key of an alert; none for a key that names no alert.
std::optional<std::string> alertMessageKey(std::string_view key) {
  if (key == kRemoveQueue) return "RemoveQueueAlert";
  if (key == kQueueNone) return "NoPrinterAvailableAlert";
  if (key == kSupportFunctionNone) return "ConnectionTypeAlert";
  return std::nullopt;
}
}  // namespace

std::string VQUtilityPrinterSelect::alertMessageTextWithKey(std::string_view key) {
  // A key that names no alert gives an empty text.
  const auto message = alertMessageKey(key);
  if (!message) return "";
  return VQUtilityLocalize(0).localizeStringWithKeyArray({"NotificationSheet", *message}).value_or("");
}

// Shows the alert of a key; an unknown key shows nothing. The end handler keeps the key as a
// string of its own, because the characters behind the view may be gone by the time the sheet
// ends.
void VQUtilityPrinterSelect::showPrinterAlertDialogWithKey(std::string_view key) {
  if (!alertMessageKey(key)) return;
  const VQUtilityLocalize texts(0);
  auto alert = std::make_shared<ui::Alert>();
  alert->setMessageText(alertMessageTextWithKey(key));
  alert->setInformativeText("");
  alert->addButtonWithTitle(texts.localizeStringWithKeyArray({"NotificationSheet", "BtnOK"}).value_or(""));
  // A window holds one sheet: a second alert while one is up is dropped.
  if (!ui::beginSheetModalForWindow(alert, *window_, [this, k = std::string(key)](long code) {
        alertEnded(k, code);
      }))
    return;
  // Kept after the sheet has really begun, so an alert that was dropped does not replace the one
  // on show.
  queueAlert_ = alert;
}

void VQUtilityPrinterSelect::replaceRows(std::vector<VQUtilityPrinterModel> rows) {
  models_ = std::move(rows);
  const auto& descriptors = table_->sortDescriptors();
  sortByPrinterName(models_, descriptors.empty() || descriptors.front().ascending);
  // The old row numbers may now stand for other printers, so the selection is dropped; the sort
  // direction is kept.
  table_->deselectAll();
  table_->reloadData();
}

void VQUtilityPrinterSelect::alertEnded(std::string key, long returnCode) {
  // Released first: the follow-up alert below stores itself in queueAlert_, and a reset at the end
  // would wipe it out.
  queueAlert_.reset();
  if (key == kRemoveQueue) {
    if (returnCode != 1000) return;
    auto fresh = kelvoPrinterListArray();
    // Asked before the move, after which the vector's contents can no longer be relied on.
    const bool empty = fresh.empty();
    replaceRows(std::move(fresh));
    // Shown over the already emptied table. When this second alert ends, the list closes as a
    // cancel.
    if (empty) showPrinterAlertDialogWithKey(kQueueNone);
  } else {
    // "ZEPQueueNone" and "ZEPSupportFunctionNone" close the list (a cancel).
    ui::ApplicationRun::shared().closeWindow(*window_);
  }
}

void VQUtilityPrinterSelect::windowWillClose(ui::Window&) {
  // The flag is taken and cleared in one go. For an accepted choice nothing is reported from here,
  // since maintenanceBtnClick does that itself once the window is closed.
  const bool accepted = isMaintenance_;
  isMaintenance_ = false;
  if (accepted || reported_) return;
  reported_ = true;
  if (const auto cancel = closed_.cancel) cancel();  // a copy, as above
}

// ---- the master-setup list

VQUtilityMasterSetupPrinterList::VQUtilityMasterSetupPrinterList(
    PrinterSelectEnvironment environment, Closed closed, std::string modelName)
    : VQUtilityPrinterSelect(std::move(environment), std::move(closed)),
      selectedPrinterModel_(std::move(modelName)) {}

// Built in the same two steps as the plain list, but as the derived type, so its own
// selectedPrinterModel_ is set before awakeFromNib runs.
std::shared_ptr<VQUtilityMasterSetupPrinterList> VQUtilityMasterSetupPrinterList::make(
    PrinterSelectEnvironment environment, Closed closed, std::string modelName) {
  std::shared_ptr<VQUtilityMasterSetupPrinterList> list(new VQUtilityMasterSetupPrinterList(
      std::move(environment), std::move(closed), std::move(modelName)));
  list->awakeFromNib();
  return list;
}

std::vector<VQUtilityPrinterModel> VQUtilityMasterSetupPrinterList::kelvoPrinterListArray() {
  auto models = VQUtilityPrinterSelect::kelvoPrinterListArray();
  // Narrows the base's list to the one model name. If no queue has it, the empty list is handed on
  // as it is.
  keepModelsNamed(models, selectedPrinterModel_);
  return models;
}

}  // namespace caretaker
