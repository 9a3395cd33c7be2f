// ClearPrintPDE2: construction, the panel operations, what the controls show
// (updateUI, selection and masking) and the summary.
#include "clear_print_pde.h"

#include <initializer_list>

#include "control_state.h"
#include "dialogshell/shell_helpers.h"
#include "platform/printing/dialog_printer.h"
#include "printmodel/number.h"

namespace {

using platform::Value;
using namespace platform::ui;
using printmodel::shortValue;

// Value of KLVQClearCoatArea that brings up the form list and its controls. The next two constants
// are values of KLVQClearCustomMode, which picks between printing with a form and registering one;
// they matter only inside this area.
constexpr std::int16_t kUserDefinedArea = 3;
constexpr std::int16_t kPrintWithForm = 1;
constexpr std::int16_t kRegisterForm = 2;
// The queue's states in which the printer may be asked (idle, stopped).
constexpr std::int32_t kPrinterIdle = 3;
constexpr std::int32_t kPrinterStopped = 5;

// Outlets may be null, and formTableControl() may return null as well, so the hiding code goes
// through this check.
void setHiddenIfPresent(View* view, bool hidden) {
  if (view != nullptr) view->setHidden(hidden);
}

// Gives the byte count of a UTF-8 character from its first byte: 0xE3 & 0xF0 is 0xE0, so 3. The
// result is at least 1, which is what lets the loops of both callers end on malformed text.
std::size_t utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;  // a stray byte counts as one character
}

}  // namespace

// --- names -----------------------------------------------------------------------------------

std::string clearFormNamePrefix(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t characters = 0; characters < count && at < text.size(); ++characters)
    at += utf8SequenceLength(static_cast<unsigned char>(text[at]));
  // A sequence cut off at the end of the text can carry the position past it: "a" followed by a
  // lone 0xE3 steps to 1, then to 4, with only 2 bytes there. The position is clamped and the
  // whole text comes back.
  return std::string(text.substr(0, std::min(at, text.size())));
}

// Counts code points, not bytes or visible glyphs: a letter followed by a combining accent counts
// as 2. It steps exactly as clearFormNamePrefix() does, so a text no longer than the prefix's
// count is returned whole by it.
std::size_t clearFormNameLength(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters)
    at += utf8SequenceLength(static_cast<unsigned char>(text[at]));
  return characters;
}

// --- construction ----------------------------------------------------------------------------

ClearPrintPDE2::ClearPrintPDE2() : PanelSkeleton(kConstants) {}

ClearPrintPDE2::~ClearPrintPDE2() = default;

// Construction has two phases: finishConstruction() runs on the panel that make() returns, since
// it already works with the settings and the ticket. A null panel is handed back as null.
std::shared_ptr<ClearPrintPDE2> ClearPrintPDE2::initWithArguments(
    const dialogpane::PanelArguments& arguments) {
  auto panel = PanelSkeleton::make<ClearPrintPDE2>(arguments);
  if (panel != nullptr) panel->finishConstruction(arguments);
  return panel;
}

void ClearPrintPDE2::finishConstruction(const dialogpane::PanelArguments& arguments) {
  // Set before anything else, because isRemoteQueue() and the queue name below both read it. The
  // callback in the arguments must not be null.
  ClearPMPrinter_ = arguments.callback->PMPrinter();
  // A shared queue of another computer cannot register or print forms of
  // this one's printer.
  if (isRemoteQueue() && stored("KLVQClearCoatArea") == kUserDefinedArea) {
    // Area 3 falls back to area 1, and the ticket is then updated from the settings so that both
    // hold the same area.
    currentSettings_->setValue(Value(std::int16_t{1}), "KLVQClearCoatArea");
    ticket_->updateFromCurrentSettings();
  }
  if (RunningOn107OrLater()) {
    const std::string queue =
        ClearPMPrinter_ != nullptr ? ClearPMPrinter_->printerID().value_or("") : std::string();
    maintenance_ = dialogpane::makeMaintenance(queue, modelID(), 0);
    requestPrinterRefresh();
  }
  reloadView();
}

void ClearPrintPDE2::requestPrinterRefresh() {
  if (maintenance_ == nullptr) return;
  const std::int32_t state = maintenance_->printerState();
  // State 3 passes whatever the job count; state 5 passes only with an empty queue, so a stopped
  // queue with one waiting job sends no request. In other states the method returns without
  // asking.
  if (state != kPrinterIdle && !(state == kPrinterStopped && maintenance_->jobCount() == 0)) return;
  // A queue reporting marker levels reaches the printer: the PPD's form list
  // is refreshed; otherwise the status request brings the queue up to date.
  // The request goes with every opening of the panel, which a person did not
  // ask for as a job: once completed it leaves the queue's job history, so
  // that the list of a person's jobs shows their documents only.
  maintenance_->setRemovesCompletedJobs(true);
  if (maintenance_->isMarkerAttributeExists()) {
    maintenance_->setJobTitle(text("KLVQCFFJobTitle", 3));
    maintenance_->updatePPD();
  } else {
    maintenance_->setJobTitle(text("KLVQCFFJobTitle", 4));
    maintenance_->updatePrinterStatusWithRequests(1);
  }
  // The same maintenance object stays with the panel, so removal is switched on for this request
  // alone. A return added between the two calls would leave it on.
  maintenance_->setRemovesCompletedJobs(false);
}

// A missing printer or a failed query counts as local, in which case finishConstruction() keeps a
// stored area 3.
bool ClearPrintPDE2::isRemoteQueue() const {
  if (ClearPMPrinter_ == nullptr) return false;
  const auto remote = ClearPMPrinter_->isRemote();
  return remote.ok() && *remote;
}

std::vector<std::string> ClearPrintPDE2::supportedPPDOptionKeys() {
  return {"KLVQClearCoatArea",    "KLVQClearCustomMode", "KLVQClearPatternType",
          "KLVQClearPatternSize", "KLVQClearFormInvert", "KLVQClearFormApplyMode"};
}

// --- the panel operations --------------------------------------------------------------------

void ClearPrintPDE2::willShow() {
  // The order matters: updateUI() selects and lays out from the settings, so they are restored and
  // validated first, and the form list is reloaded before rows are looked up in it.
  ticket_->restoreValues();
  currentSettings_->validateSettingsWithUpdatedID(0);
  firstPlistReaded_ = false;
  reloadView();
  updateUI();
  restoreSelectedForms();
  // The layout code unhides the picture only for areas 1 and 2. With area 3 it merely enables it,
  // so a picture still hidden is shown here.
  if (o_.imageView != nullptr && o_.imageView->isHidden()) o_.imageView->setHidden(false);
}

bool ClearPrintPDE2::restoreValuesAndReturnError() {
  // Runs first because maskUIItems() reads the stored pattern type, which has to be the restored
  // one.
  PanelSkeleton::restoreValuesAndReturnError();
  isFormSelected_ = isFormSelected();
  maskUIItems(isFormSelected_);
  return true;
}

// --- what the controls show ------------------------------------------------------------------

void ClearPrintPDE2::updateUI() {
  const Size size = o_.clearPrintView != nullptr ? o_.clearPrintView->frame().size : Size{};
  // The stored value wins; without one, the popup's selected index is taken as the area, so index
  // 3 means area 3. With neither, area stays 0 and the layout step below is skipped.
  std::int16_t area = 0;
  if (const Value stored = currentSettings_->valueForKey("KLVQClearCoatArea"); !stored.isNull())
    area = shortValue(stored);
  else if (o_.clearCoatAreaPopup != nullptr)
    area = static_cast<std::int16_t>(o_.clearCoatAreaPopup->indexOfSelectedItem());

  for (Control* control :
       std::initializer_list<Control*>{o_.imageView, o_.clearCoatAreaPopup, o_.ryouikiTitle})
    dialogpane::setEnabledIfPresent(control, !shouldDisablePDE_);
  // Must precede setFormControlsVisibility(): customModePicture() reads the selected cell and
  // pattern item, and would otherwise choose the picture for the previous selection.
  selectUIItems();

  std::int16_t mode = 0;
  if (const Value stored = currentSettings_->valueForKey("KLVQClearCustomMode"); !stored.isNull())
    mode = shortValue(stored);
  else if (o_.userRadiobutton != nullptr)
    mode = static_cast<std::int16_t>(o_.userRadiobutton->selectedRow());

  if (area == 1 || area == 2 || area == kUserDefinedArea) {
    setFormControlsVisibility(area, mode);
    const double height = area == kUserDefinedArea ? kCustomAreaHeight : kAreaHeight;
    // Only the height changes, and only when it differs, so repeated updates do not notify the
    // dialog of a resize that did not happen.
    if (o_.clearPrintView != nullptr && size.height != height) {
      o_.clearPrintView->setFrameSize(Size{size.width, height});
      // From 10.12 on the dialog follows the view's size by itself.
      if (!RunningOn1012OrLater()) pdePluginCallbackObject_->panelViewDidResize();
    }
  }
  // Printing takes the one form named by KLVQClearFormID, while registering can hold several rows,
  // as createRows_ does. Other modes leave the table's setting alone.
  const std::int16_t tableMode = stored("KLVQClearCustomMode");
  if (tableMode == kPrintWithForm) setFormTableAllowsMultipleSelection(false);
  if (tableMode == kRegisterForm) setFormTableAllowsMultipleSelection(true);
}

void ClearPrintPDE2::setFormControlsVisibility(std::int16_t area, std::int16_t mode) {
  const ClearPrintOutlets& o = o_;
  const std::initializer_list<Control*> applyGroup{
      o.applyCompTitle, o.applyCompPopup, o.applyCompReverseTitle, o.applyCompReverseRadio};
  const std::initializer_list<Control*> patternGroup{o.textureCheckbox, o.patternTitle,
                                                     o.patternPopup,    o.patternReverseCheckbox,
                                                     o.sizeTitle,       o.sizePopup};
  const std::initializer_list<Control*> nameGroup{o.formNameTitle, o.formNameField};
  auto setHidden = [](std::initializer_list<Control*> group, bool hidden) {
    for (Control* control : group) setHiddenIfPresent(control, hidden);
  };
  // The title, the view and the table are switched together; the table comes from
  // formTableControl() rather than from an outlet.
  auto setFormListHidden = [&](bool hidden) {
    setHiddenIfPresent(o.formTitle, hidden);
    setHiddenIfPresent(o.formView, hidden);
    setHiddenIfPresent(formTableControl(), hidden);
  };

  // Outside the user-defined area the form controls are all hidden whatever the mode, and only the
  // picture tells areas 1 and 2 apart.
  if (area != kUserDefinedArea) {
    setHiddenIfPresent(o.userRadiobutton, true);
    dialogpane::setEnabledIfPresent(o.userRadiobutton, false);
    setHiddenIfPresent(o.imageView, false);
    setFormListHidden(true);
    setHiddenIfPresent(o.formDeleteButton, true);
    setHidden(applyGroup, true);
    setHidden(nameGroup, true);
    setHidden(patternGroup, true);
    if (area == 1)
      showPicture(stored("KLVQClearInkMode") != 0 ? "Mac_p01" : "Mac_p08");
    else
      showPicture("Mac_p02");
    return;
  }

  setHiddenIfPresent(o.userRadiobutton, false);
  for (Control* control :
       std::initializer_list<Control*>{o.imageView, o.userRadiobutton, o.formTitle,
                                       formTableControl(), o.formNameTitle, o.formNameField})
    dialogpane::setEnabledIfPresent(control, true);
  // With a mode such as 0 the list, the groups and the picture stay as the last call left them.
  if (mode != kPrintWithForm && mode != kRegisterForm) return;
  // The list shows in both modes. Mode 1 adds the apply and pattern groups and hides the name and
  // delete controls; mode 2 does the opposite.
  const bool printing = mode == kPrintWithForm;
  setFormListHidden(false);
  setHiddenIfPresent(o.formDeleteButton, printing);
  setHidden(applyGroup, !printing);
  setHidden(nameGroup, printing);
  setHidden(patternGroup, !printing);
  showPicture(printing ? customModePicture() : "Mac_p07");
}

// Inverted means that a cell other than the one at (0, 0) is selected; no selected cell counts as
// not inverted. Not inverted with pattern item 2 gives Mac_p06, and inverted with item 0 gives
// Mac_p04.
std::string ClearPrintPDE2::customModePicture() const {
  const bool inverted =
      o_.applyCompReverseRadio != nullptr && o_.applyCompReverseRadio->selectedCell() != nullptr &&
      o_.applyCompReverseRadio->cellAtRow(0, 0) != o_.applyCompReverseRadio->selectedCell();
  const bool patterned = o_.patternPopup != nullptr && o_.patternPopup->indexOfSelectedItem() != 0;
  if (!inverted) return patterned ? "Mac_p06" : "Mac_p03";
  return patterned ? "Mac_p05" : "Mac_p04";
}

void ClearPrintPDE2::showPicture(std::string_view name) {
  if (o_.imageView == nullptr) return;
  // If no image is found for the name, the previous picture stays.
  if (auto picture = bundleImage(name)) o_.imageView->setImage(std::move(picture));
}

void ClearPrintPDE2::selectUIItems() {
  if (!controlsIsInited_) return;
  // Items are matched by the value they carry, not by position, so reordering a popup's items does
  // not break the selection.
  auto selectByValue = [this](PopUpButton* popup, const char* key) {
    if (popup != nullptr)
      popup->selectItemAtIndex(
          popup->indexOfItemWithRepresentedObject(currentSettings_->valueForKey(key)));
  };
  // The first cell carrying the stored value is selected.
  auto selectCell = [this](Matrix* matrix, const char* key) {
    if (matrix == nullptr) return;
    const Value value = currentSettings_->valueForKey(key);
    for (int row = 0; row < matrix->numberOfRows(); ++row)
      for (int column = 0; column < matrix->numberOfColumns(); ++column)
        if (const Cell* cell = matrix->cellAtRow(row, column);
            cell != nullptr && dialogpane::isSameChoice(cell->representedObject(), value)) {
          matrix->selectCellAtRow(row, column);
          return;
        }
  };
  selectByValue(o_.clearCoatAreaPopup, "KLVQClearCoatArea");
  selectCell(o_.userRadiobutton, "KLVQClearCustomMode");

  const std::int16_t mode = stored("KLVQClearCustomMode");
  if (mode == kPrintWithForm) {
    const Value formID = currentSettings_->valueForKey("KLVQClearFormID");
    const std::string* identifier = formID.asString();
    // The row selection is cleared when the setting holds no string, an empty one, the "no form"
    // identifier, or a form that plistDictionary_ does not know.
    if (identifier == nullptr || identifier->empty() || *identifier == kNoFormIdentifier ||
        !plistDictionary_.contains(*identifier)) {
      selectFormRows({});
    } else if (const auto row = rowOfFormIdentifier(*identifier)) {
      selectFormRows({*row});
    }
    // A form without a row keeps the selection as it is.
  } else if (mode == kRegisterForm) {
    selectFormRows(createRows_);
  }

  // These are set in every mode, so the controls already match the settings when the mode changes
  // to printing.
  selectByValue(o_.applyCompPopup, "KLVQClearFormApplyMode");
  selectCell(o_.applyCompReverseRadio, "KLVQClearFormInvert");
  selectByValue(o_.patternPopup, "KLVQClearPatternType");
  selectByValue(o_.sizePopup, "KLVQClearPatternSize");
}

void ClearPrintPDE2::maskUIItems(bool enable) {
  // The size popup's exception has to follow this loop, which would otherwise enable it again:
  // with enable true and pattern type 0, nine of these ten controls end up enabled.
  for (Control* control : std::initializer_list<Control*>{
           o_.applyCompTitle, o_.applyCompPopup, o_.applyCompReverseTitle, o_.applyCompReverseRadio,
           o_.textureCheckbox, o_.patternTitle, o_.patternPopup, o_.patternReverseCheckbox,
           o_.sizeTitle, o_.sizePopup})
    dialogpane::setEnabledIfPresent(control, enable);
  // Without a pattern there is no size to choose.
  if (stored("KLVQClearPatternType") == 0) dialogpane::setEnabledIfPresent(o_.sizePopup, false);
  dialogpane::setEnabledIfPresent(o_.formDeleteButton, enable);
}

// --- summary ---------------------------------------------------------------------------------

platform::Dictionary ClearPrintPDE2::summaryInfo() {
  platform::Dictionary summary;
  platform::Array order;
  const Value area = currentSettings_->valueForKey("KLVQClearCoatArea");
  // The area is in the summary but not among the lines shown in order.
  if (const auto name = printCapabilities_->optionNameForKey("KLVQClearCoatArea"))
    if (const auto choice = printCapabilities_->choiceNameForKey("KLVQClearCoatArea", area))
      summary.set(*name, Value(*choice));
  // Read afresh, since the selection may have changed after the last restore; the form lines below
  // depend on it.
  isFormSelected_ = isFormSelected();
  if (shortValue(area) == kUserDefinedArea) {
    const Value mode = currentSettings_->valueForKey("KLVQClearCustomMode");
    addSummaryLine(summary, order, printCapabilities_->choiceNameForKey("KLVQClearCoatArea", area),
                   printCapabilities_->choiceNameForKey("KLVQClearCustomMode", mode));
    // Registering, or printing with no form selected, leaves just the line naming the area and
    // mode.
    if (shortValue(mode) == kPrintWithForm && isFormSelected_) {
      for (const char* key : {"KLVQClearFormInvert", "KLVQClearFormApplyMode"})
        addSummaryLine(summary, order, key, currentSettings_->valueForKey(key));
      // One line covers type and size: a nonzero type shows the size's name, type 0 the localized
      // text at index 0 of the type.
      const std::optional<std::string> pattern =
          stored("KLVQClearPatternType") != 0
              ? printCapabilities_->choiceNameForKey(
                    "KLVQClearPatternSize", currentSettings_->valueForKey("KLVQClearPatternSize"))
              : localizedString_->localizeForKey("KLVQClearPatternType", 0);
      addSummaryLine(summary, order, printCapabilities_->optionNameForKey("KLVQClearPatternType"),
                     pattern);
    }
  }
  // Stored last, once the lines are all in, because the move gives the array away.
  summary.set("Summary Display Order", Value(std::move(order)));
  return summary;
}
