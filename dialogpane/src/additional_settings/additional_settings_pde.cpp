// AdditionalSettingsPDE: control set-up, masking by output method, the
// actions, the document title and PIN fields, the summary and the print-time
// writes.
#include "dialogpane/additional_settings_pde.h"

#include <initializer_list>

#include "control_state.h"
#include "dialogpane/capability_popup.h"
#include "dialogpane/text_format.h"
#include "platform/ui/application.h"
#include "printmodel/number.h"
#include "roll_job_writer.h"

namespace {
using platform::Value;
using namespace platform::ui;

// Runs a settings panel whose values live in currentSettings_ and are carried to ticket_ by
// updateFromCurrentSettings. Set-up binds the controls to their handlers and empties the PIN;
// selectUIItems then copies stored values into the controls, and maskUIItems enables those the
// output method allows. Actions and text edits go the other way, from control to settings to
// ticket. Method 2 opens the title and box number, any other value the reception and PIN controls.
// shouldPrint writes the final texts and sets shouldPrintFinished_, which switches later saves to
// a different path.
constexpr std::int16_t kPINRangeText = 422;

// An empty text passes, since nothing outside the digits is found in it; that lets the user clear
// the field and type a PIN one digit at a time. There is no minimum length. "12a" fails on its
// last character.
bool isPIN(const std::string& text) {
  return text.size() <= AdditionalSettingsPDE::kMaxPINDigits &&
         text.find_first_not_of("0123456789") == std::string::npos;
}
}  // namespace

std::vector<std::string> AdditionalSettingsPDE::supportedPPDOptionKeys() {
  return {"KLVQAmountOfExtension", "KLVQOutputMethod",        "KLVQDocumentTitle",
          "KLVQJobBoxNumber",      "KLVQPrintAfterReception", "KLVQPrintAfterReceptionChkBox",
          "KLVQPINPrinting",       "KLVQPINPrintingValue"};
}

// adjustViewDirectionAndPlaceControls compares this name to choose the method label's alignment,
// so a renamed nib has to be changed there too.
std::string AdditionalSettingsPDE::nibName() const {
  return printCapabilities_->isPINPrintingSupported() ? "AdditionalSettingsA"
                                                      : "AdditionalSettings";
}

// A missing value, or one that is not a string, gives an empty text, so callers can put the answer
// straight into a field. The local keeps the value alive while the pointer from asString is read.
std::string AdditionalSettingsPDE::storedString(const char* key) const {
  const Value value = currentSettings_->stringValueForKey(key);
  return value.asString() != nullptr ? *value.asString() : std::string();
}

// --- set-up ---------------------------------------------------------------------------------

void AdditionalSettingsPDE::initializePanelControls() {
  // Each control is tested for null before use because the panel loads one of two nibs, and a
  // control absent from the loaded one is simply skipped.
  const ZEPPrintCapabilities2& model = *printCapabilities_;
  if (Matrix* matrix = o_.outputMethodRadioButton) {
    matrix->setTarget(this);
    matrix->setAction("requestOutputMethod:",
                      [this](Object* sender) { requestOutputMethod(sender); });
    const auto values = model.defValuesForKey("KLVQOutputMethod");
    const auto names = model.defValueNamesForKey("KLVQOutputMethod");
    if (values) {
      for (std::size_t i = 0; i < values->size(); ++i) {
        // Printing (1) in the first row, the other method in the second.
        Cell* cell = matrix->cellAtRow((*values)[i].intValue() == 1 ? 0 : 1, 0);
        // A choice whose row the matrix does not have is passed over.
        if (cell == nullptr) continue;
        // This object, not the title, identifies the choice: selectUIItems compares it with the
        // stored method and requestOutputMethod writes it back. A missing name leaves the cell's
        // title as it was.
        cell->setRepresentedObject((*values)[i]);
        if (names && i < names->size()) cell->setTitle((*names)[i]);
      }
    }
  }
  if (o_.outputMethodTitle != nullptr)
    o_.outputMethodTitle->setStringValue(
        dialogpane::titleLabel(model.optionNameForKey("KLVQOutputMethod")));
  if (EditedTextField* field = o_.documentTitleTextField) {
    field->setTarget(this);
    field->setAction("requestDocumentTitle:",
                     [this](Object* sender) { requestDocumentTitle(sender); });
    field->setDelegate(this);
    // The starting title comes from the ticket, corrected with the same limit that later edits
    // use. Field and current settings receive the same text, so they agree from the start; no
    // answer from the correction counts as an empty title.
    const std::string title =
        ticket_
            ->correctedStringWithByte(ticket_->vqStringSettingForKey("KLVQDocumentTitle"),
                                      kMaxTitleBytes)
            .value_or("");
    field->setStringValue(title);
    currentSettings_->setStringValue(Value(title), "KLVQDocumentTitle");
  }
  if (o_.documentTitle != nullptr)
    o_.documentTitle->setStringValue(
        dialogpane::titleLabel(model.optionNameForKey("KLVQDocumentTitle")));
  auto setUpCheckbox = [this](Button* box, const char* action,
                              void (AdditionalSettingsPDE::*handler)(Object*), const char* key) {
    if (box == nullptr) return;
    box->setTarget(this);
    // The handler pointer is captured by value because the action runs long after this lambda's
    // parameters are gone.
    box->setAction(action, [this, handler](Object* sender) { (this->*handler)(sender); });
    box->setTitle(printCapabilities_->optionNameForKey(key).value_or(""));
  };
  setUpCheckbox(o_.printAfterReceptionCheckbox,
                "requestPrintAfterReception:", &AdditionalSettingsPDE::requestPrintAfterReception,
                "KLVQPrintAfterReception");
  if (o_.boxNumberPopup != nullptr) {
    o_.boxNumberPopup->setTarget(this);
    o_.boxNumberPopup->setAction("requestBoxNumber:",
                                 [this](Object* sender) { requestBoxNumber(sender); });
  }
  dialogpane::fillWithChoices(o_.boxNumberPopup, o_.boxNumberTitle, model, "KLVQJobBoxNumber");
}

void AdditionalSettingsPDE::didInitializeControls() {
  // The view keeps its size; then PIN printing, whose PIN starts empty.
  o_.additionalSettingsView->setFrameSize(o_.additionalSettingsView->frame().size);
  if (o_.pinPrintingCheckbox != nullptr) {
    o_.pinPrintingCheckbox->setTarget(this);
    o_.pinPrintingCheckbox->setAction("requestPinPrinting:",
                                      [this](Object* sender) { requestPinPrinting(sender); });
    o_.pinPrintingCheckbox->setTitle(
        printCapabilities_->optionNameForKey("KLVQPINPrinting").value_or(""));
  }
  if (o_.pinTextField != nullptr) {
    o_.pinTextField->setDelegate(this);
    o_.pinTextField->setStringValue("");
  }
  if (o_.pinTitle != nullptr)
    o_.pinTitle->setStringValue(
        dialogpane::titleLabel(printCapabilities_->optionNameForKey("KLVQPINPrintingValue")));
  // Done outside the field tests, so the stored PIN is emptied even without a PIN field. Otherwise
  // selectUIItems would put an earlier PIN back into the field just cleared, and shouldPrint could
  // send it.
  currentSettings_->setStringValue(Value(""), "KLVQPINPrintingValue");
  if (o_.pinRange != nullptr) o_.pinRange->setStringValue(text("KLVQPDETitle", kPINRangeText));
}

void AdditionalSettingsPDE::adjustViewDirectionAndPlaceControls() {
  const LayoutDirection direction = Application::shared().userInterfaceLayoutDirection();
  const bool rtl = direction == LayoutDirection::RightToLeft;
  // Any direction other than these two leaves the alignments untouched.
  if (!rtl && direction != LayoutDirection::LeftToRight) return;
  // "toward" is the edge of a label nearest its control and "away" the edge where reading starts.
  // Left to right, a label is right aligned against its control and the field's text starts at the
  // left; right to left swaps both.
  const TextAlignment toward = rtl ? TextAlignment::Left : TextAlignment::Right;
  const TextAlignment away = rtl ? TextAlignment::Right : TextAlignment::Left;
  // The method's label stands above its choices with the PIN (left aligned
  // in reading order), beside them otherwise.
  if (o_.outputMethodTitle != nullptr)
    o_.outputMethodTitle->setAlignment(nibName() == "AdditionalSettingsA" ? away : toward);
  for (ZEPTextField2* label : {o_.documentTitle, o_.boxNumberTitle, o_.pinTitle})
    if (label != nullptr) label->setAlignment(toward);
  for (EditedTextField* field :
       std::initializer_list<EditedTextField*>{o_.documentTitleTextField, o_.pinTextField})
    if (field != nullptr) field->setAlignment(away);
  const CellImagePosition image =
      rtl ? CellImagePosition::ImageRight : CellImagePosition::ImageLeft;
  if (o_.outputMethodRadioButton != nullptr)
    for (const auto& cell : o_.outputMethodRadioButton->cells()) cell->setImagePosition(image);
  for (Button* box : {o_.printAfterReceptionCheckbox, o_.pinPrintingCheckbox})
    if (box != nullptr) box->setImagePosition(image);
  if (o_.boxNumberPopup != nullptr)
    o_.boxNumberPopup->cell().setUserInterfaceLayoutDirection(direction);
}

// --- the controls' state -------------------------------------------------------------------

void AdditionalSettingsPDE::selectUIItems() {
  // Before the controls are set up there is nothing to fill; the stored values wait in
  // currentSettings_.
  if (!controlsIsInited_) return;
  if (Matrix* matrix = o_.outputMethodRadioButton) {
    const Value method = currentSettings_->valueForKey("KLVQOutputMethod");
    // Only column 0 is searched, the one set-up filled. If no row matches the stored method, the
    // selection stays as it is.
    for (int row = 0; row < matrix->numberOfRows(); ++row)
      if (dialogpane::isSameChoice(matrix->cellAtRow(row, 0)->representedObject(), method)) {
        matrix->selectCellAtRow(row, 0);
        break;
      }
  }
  if (o_.documentTitleTextField != nullptr)
    o_.documentTitleTextField->setStringValue(storedString("KLVQDocumentTitle"));
  if (o_.boxNumberPopup != nullptr)
    o_.boxNumberPopup->selectItemAtIndex(o_.boxNumberPopup->indexOfItemWithRepresentedObject(
        currentSettings_->valueForKey("KLVQJobBoxNumber")));
  // The twin key already holds 1 or 0, the form a check box state takes, so it needs no
  // conversion.
  if (o_.printAfterReceptionCheckbox != nullptr)
    o_.printAfterReceptionCheckbox->setState(stored("KLVQPrintAfterReceptionChkBox"));
  // PIN printing has no twin key and is stored as 2 for on and 1 for off. Passing the number
  // straight through would show a stored 1 as checked.
  if (o_.pinPrintingCheckbox != nullptr)
    o_.pinPrintingCheckbox->setState(stored("KLVQPINPrinting") == 2 ? 1 : 0);
  if (o_.pinTextField != nullptr)
    o_.pinTextField->setStringValue(storedString("KLVQPINPrintingValue"));
}

void AdditionalSettingsPDE::maskUIItems() {
  if (!controlsIsInited_) return;
  const bool enabled = !shouldDisablePDE_;
  // With method 2 the title and box number are enabled and the reception and PIN controls
  // disabled; with method 1 it is the reverse. When the whole panel is disabled, all of them are
  // off whatever the method.
  const bool store = stored("KLVQOutputMethod") == 2;
  dialogpane::setEnabledIfPresent(o_.outputMethodRadioButton, enabled);
  dialogpane::setEnabledIfPresent(o_.outputMethodTitle, enabled);
  for (Control* control : std::initializer_list<Control*>{
           o_.documentTitle, o_.documentTitleTextField, o_.boxNumberPopup, o_.boxNumberTitle})
    dialogpane::setEnabledIfPresent(control, enabled && store);
  dialogpane::setEnabledIfPresent(o_.printAfterReceptionCheckbox, enabled && !store);
  dialogpane::setEnabledIfPresent(o_.pinPrintingCheckbox, enabled && !store);
  // The PIN's own fields need three things at once: the panel enabled, a method other than 2, and
  // PIN printing stored as 2. The check box above needs only the first two, or the user could not
  // switch PIN printing on.
  const bool pin = enabled && !store && stored("KLVQPINPrinting") == 2;
  for (Control* control :
       std::initializer_list<Control*>{o_.pinTitle, o_.pinTextField, o_.pinRange})
    dialogpane::setEnabledIfPresent(control, pin);
}

// --- actions --------------------------------------------------------------------------------

void AdditionalSettingsPDE::endTitleEditing() {
  // Calls the end-of-editing handler directly, so a title still being typed is corrected, stored
  // and carried to the ticket before the calling action goes on. The result can be ignored because
  // the handler always answers true.
  if (o_.documentTitleTextField != nullptr) controlTextShouldEndEditing(*o_.documentTitleTextField);
}

void AdditionalSettingsPDE::requestOutputMethod(Object* sender) {
  endTitleEditing();
  auto* matrix = dynamic_cast<Matrix*>(sender);
  if (matrix == nullptr || matrix->selectedCell() == nullptr) return;
  const Value value = matrix->selectedCell()->representedObject();
  // Choosing the stored method again writes nothing.
  if (dialogpane::isSameChoice(value, currentSettings_->valueForKey("KLVQOutputMethod"))) return;
  // The matrix already shows the new choice when the write is refused, so the controls are
  // refreshed.
  if (!writeSetting(value, "KLVQOutputMethod")) updateUI();
}

// Stores a check box as 2 for on and 1 for off under key, and as 1 or 0 under twinKey when one is
// given. A checked reception box thus stores 2 and its twin 1. The answer is false for a sender
// that is not a button and for a value the ticket refuses.
bool AdditionalSettingsPDE::writeCheckbox(Object* sender, const char* key, const char* twinKey) {
  auto* box = dynamic_cast<Button*>(sender);
  if (box == nullptr) return false;
  const bool on = box->state() != 0;
  const Value value(static_cast<std::int16_t>(on ? 2 : 1));
  // The ticket is asked first: if it refuses, the current settings keep their old value and the
  // two do not drift apart.
  if (!ticket_->setVQSetting(value, key)) {
    updateUI();
    return false;
  }
  currentSettings_->setValue(value, key);
  if (twinKey != nullptr) {
    const Value twin(static_cast<std::int16_t>(on ? 1 : 0));
    ticket_->setVQSetting(twin, twinKey);  // the twin follows
    currentSettings_->setValue(twin, twinKey);
  }
  ticket_->updateFromCurrentSettings();
  updateUI();
  return true;
}

void AdditionalSettingsPDE::requestPrintAfterReception(Object* sender) {
  endTitleEditing();
  // The twin has to be written along with the main key, because selectUIItems and the summary read
  // the twin and not the main key.
  writeCheckbox(sender, "KLVQPrintAfterReception", "KLVQPrintAfterReceptionChkBox");
}

void AdditionalSettingsPDE::requestDocumentTitle(Object*) {
  endTitleEditing();
  updateUI();
}

void AdditionalSettingsPDE::requestBoxNumber(Object* sender) {
  endTitleEditing();
  auto* popup = dynamic_cast<PopUpButton*>(sender);
  if (popup == nullptr || popup->selectedItem() == nullptr) return;
  const Value value = popup->selectedItem()->representedObject();
  if (dialogpane::isSameChoice(value, currentSettings_->valueForKey("KLVQJobBoxNumber"))) return;
  // Unlike the check boxes, the box number is not offered to the ticket first; it goes into the
  // current settings and updateFromCurrentSettings carries it over.
  currentSettings_->setValue(value, "KLVQJobBoxNumber");
  ticket_->updateFromCurrentSettings();
  updateUI();
}

void AdditionalSettingsPDE::requestPinPrinting(Object* sender) {
  writeCheckbox(sender, "KLVQPINPrinting", nullptr);
}

// --- the text fields ------------------------------------------------------------------------

void AdditionalSettingsPDE::correctDocumentTitle() {
  EditedTextField* field = o_.documentTitleTextField;
  if (field == nullptr) return;
  // Without an answer from the correction the field keeps the text it has.
  if (auto corrected = ticket_->correctedStringWithByte(field->stringValue(), kMaxTitleBytes))
    field->setStringValue(*corrected);
}

void AdditionalSettingsPDE::controlTextDidChange(TextField& field) {
  // The panel is the delegate of both text fields, so the field's address tells which one changed.
  if (&field == o_.documentTitleTextField) {
    correctDocumentTitle();
    currentSettings_->setStringValue(Value(field.stringValue()), "KLVQDocumentTitle");
  } else if (&field == o_.pinTextField) {
    // A keystroke that makes no PIN is undone.
    if (!isPIN(field.stringValue())) field.setStringValue(storedString("KLVQPINPrintingValue"));
    // By now the field holds either a text that passed or the stored PIN put back. With "12"
    // stored, typing "12a" returns the field to "12" and stores "12" again, so a refused keystroke
    // changes nothing.
    currentSettings_->setStringValue(Value(field.stringValue()), "KLVQPINPrintingValue");
  }
  ticket_->updateFromCurrentSettings();
}

bool AdditionalSettingsPDE::controlTextShouldEndEditing(TextField& field) {
  if (&field == o_.documentTitleTextField) {
    correctDocumentTitle();
    currentSettings_->setStringValue(Value(field.stringValue()), "KLVQDocumentTitle");
  } else if (&field == o_.pinTextField) {
    currentSettings_->setStringValue(Value(field.stringValue()), "KLVQPINPrintingValue");
  }
  ticket_->updateFromCurrentSettings();
  // Editing may always end: an unsuitable title is corrected rather than refused.
  return true;
}

// --- summary and printing -----------------------------------------------------------------

platform::Dictionary AdditionalSettingsPDE::summaryInfo() {
  platform::Dictionary summary;
  platform::Array order;
  // Each line goes into the dictionary and its place into the order array, so the sequence of
  // calls below is the sequence shown.
  auto line = [&](const char* key) {
    addSummaryLine(summary, order, key, currentSettings_->valueForKey(key));
  };
  line("KLVQOutputMethod");
  // The same split as in maskUIItems: only settings that apply to the chosen method are listed.
  // The summary tells whether PIN printing is on but never includes the PIN.
  if (stored("KLVQOutputMethod") != 2) {
    line("KLVQPrintAfterReceptionChkBox");
    line("KLVQPINPrinting");
  } else {
    // The title is free text rather than one of an option's values, so its label and text are
    // passed directly instead of being looked up by key.
    addSummaryLine(summary, order, printCapabilities_->optionNameForKey("KLVQDocumentTitle"),
                   std::optional<std::string>(storedString("KLVQDocumentTitle")));
    line("KLVQJobBoxNumber");
  }
  // The order array is moved away here, so every line must have been added before this.
  summary.set("Summary Display Order", Value(std::move(order)));
  return summary;
}

bool AdditionalSettingsPDE::saveValuesAndReturnError() {
  // Until shouldPrint has finished, saving is the base panel's ordinary save.
  if (!shouldPrintFinished_) return PanelSkeleton::saveValuesAndReturnError();
  // After printing the ticket stays as shouldPrint wrote it.
  ticket_->restoreValues();
  dialogpane::synchronizeMarginType(*ticket_, *currentSettings_, *printCapabilities_);
  currentSettings_->validateSettingsWithUpdatedID(0);
  return true;
}

bool AdditionalSettingsPDE::shouldPrint() {
  // Called for its effect only; its answer is dropped and this method goes on to print.
  if (!controlsIsInited_) PanelSkeleton::shouldPrint();  // the settle
  // Comes before the roll writer so that the writer works on a ticket that already holds the
  // current settings.
  ticket_->updateFromCurrentSettings();
  if (printCapabilities_->isOutputTypeRollSupported()) {
    dialogpane::RollJobWriter(*ticket_, *currentSettings_, *printCapabilities_,
                              pdePluginCallbackObject_.get())
        .write();
    // The fields' texts; before the panel was shown there are none and the
    // stored ones go.
    const std::string title = o_.documentTitleTextField != nullptr
                                  ? o_.documentTitleTextField->stringValue()
                                  : storedString("KLVQDocumentTitle");
    const std::string pin = o_.pinTextField != nullptr ? o_.pinTextField->stringValue()
                                                       : storedString("KLVQPINPrintingValue");
    // Both texts are written after the roll writer has run, and only for roll output; other
    // printers get neither from here.
    ticket_->setVQCustomStringPMPrintSetting(title, "KLVQDocumentTitle");
    ticket_->setVQCustomStringPMPrintSetting(pin, "KLVQPINPrintingValue");
  }
  // Set for roll and other output alike, so the next save takes the after-printing path in
  // saveValuesAndReturnError.
  shouldPrintFinished_ = true;
  return true;
}
