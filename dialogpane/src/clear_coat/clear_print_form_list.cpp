// The clear coat panel's form list: the printer's form records (from the
// queue's PPD, or the model's saved list on older systems), the table's
// rows and their order, the selection of both custom modes, the name field,
// and printing with, registering and deleting forms.
//
// Rows and records belong together by name: a row's identifier is the
// first identifier whose record carries the row's name, an identifier's row
// the first row with its record's name. Custom mode 1 keeps its selection
// in KLVQClearFormID, custom mode 2 in the chosen rows and their forms'
// identifiers, so each mode finds its own selection again after a reload
// or a switch of modes.
#include <algorithm>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "clear_clear_form.h"
#include "clear_print_pde.h"
#include "dialogpane/shell_helpers.h"
#include "dialogpane/text_format.h"
#include "dialogshell/shell_helpers.h"
#include "platform/core/file_stamp.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/dialog_printer.h"
#include "platform/ui/alert.h"
#include "platform/ui/nib.h"
#include "platform/ui/table_view.h"
#include "printercore/forms.h"
#include "printercore/ppd.h"

using platform::Value;
using platform::ui::TableColumn;
using platform::ui::TableView;

namespace {

// Compared with the stored KLVQClearCustomMode. With a value other than these two, a selection is
// neither saved nor restored.
constexpr std::int16_t kFormListPrintMode = 1;     // print with a registered form
constexpr std::int16_t kFormListRegisterMode = 2;  // register a new form

// The record fields a listed form must have (with a non-empty name).
constexpr const char* kRequiredFormFields[] = {"PaperSize", "Borderless", "Pages", "DateModified"};

// The name is what ties records to rows, and it is compared exactly, capitals and spaces included.
std::string formNameOfRecord(const Value& record) { return record["FormName"].stringValue(); }

// Only the name's type is checked; the other fields just have to be present. AmountOfExtension is
// not required, and makeFormRow copes with a DateModified that is no date.
bool isListedRecord(const platform::Dictionary& record) {
  const Value* name = record.find("FormName");
  if (name == nullptr || !name->isString() || name->asString()->empty()) return false;
  return std::all_of(std::begin(kRequiredFormFields), std::end(kRequiredFormFields),
                     [&](const char* field) { return record.find(field) != nullptr; });
}

// A registration time in the user's locale: its date, then its time.
std::string formatRegistTime(const platform::Date& date) {
  // The whole seconds are broken down into a local structure; a time that cannot be represented as
  // local time gives an empty text.
  const std::time_t seconds = static_cast<std::time_t>(date.unixTime());
  std::tm local{};
  if (::localtime_r(&seconds, &local) == nullptr) return {};
  std::ostringstream out;
  try {
    out.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    // An environment naming a locale the system lacks: the classic one.
  }
  // %x and %X take their form from the stream's locale, so the locale has to be set before this
  // line.
  out << std::put_time(&local, "%x %X");
  return out.str();
}

}  // namespace

// --- the table and its neighbours --------------------------------------------------------

TableView* ClearPrintPDE2::addFormTable(platform::ui::Nib& nib, platform::ui::View& formView) {
  auto table = nib.make<TableView>("formTableView", formView.bounds());
  // Header titles come with the table's set-up; each column sorts by its
  // row field.
  table->addTableColumn(TableColumn("name", "", 96, platform::ui::SortDescriptor{"formName"}));
  table->addTableColumn(TableColumn("size", "", 52, platform::ui::SortDescriptor{"registSize"}));
  table->addTableColumn(
      TableColumn("border", "", 52, platform::ui::SortDescriptor{"registBorder"}));
  table->addTableColumn(TableColumn("pages", "", 34, platform::ui::SortDescriptor{"registPages"}));
  table->addTableColumn(TableColumn("date", "", 56, platform::ui::SortDescriptor{"registTime"}));
  formView.addSubview(table);
  return table.get();
}

platform::ui::Control* ClearPrintPDE2::formTableControl() const { return o_.formTableView; }

void ClearPrintPDE2::setFormTableAllowsMultipleSelection(bool multiple) {
  if (o_.formTableView != nullptr) o_.formTableView->setAllowsMultipleSelection(multiple);
}

void ClearPrintPDE2::selectFormRows(const RowIndexes& rows) {
  if (o_.formTableView == nullptr) return;
  // No rows means clearing the selection outright. Otherwise the false argument replaces the
  // present selection instead of adding to it.
  if (rows.empty())
    o_.formTableView->deselectAll();
  else
    o_.formTableView->selectRowIndexes(rows, false);
}

void ClearPrintPDE2::initializeFormNameField() {
  // As delegate the panel hears of typed text in controlTextDidChange and of the end of editing in
  // controlTextShouldEndEditing. A field of another kind goes without, but its title is still set.
  if (auto* field = dynamic_cast<platform::ui::EditedTextField*>(o_.formNameField))
    field->setDelegate(this);
  if (o_.formNameTitle != nullptr)
    o_.formNameTitle->setStringValue(
        dialogpane::titleLabel(printCapabilities_->optionNameForKey("KLVQClearFormName")));
}

void ClearPrintPDE2::initializeFormDeleteButton() {
  platform::ui::Button* button = o_.formDeleteButton;
  if (button == nullptr) return;
  button->setTarget(this);
  // The same version test picks the source of the records in readFormRecords, and the two must
  // agree: deleteForm removes files and entries of the model's saved list, deleteFormWithCFF asks
  // the printer to delete.
  if (RunningOn107OrLater())
    button->setAction("deleteFormWithCFF:", [this](Object* sender) { deleteFormWithCFF(sender); });
  else
    button->setAction("deleteForm:", [this](Object* sender) { deleteForm(sender); });
  button->setTitle(text("KLVQPDETitle", 73));
  // Fitted to its title and 20 points wider, its right edge where it was.
  const double right = button->frame().maxX();
  // The right edge was read before this call, which may change the frame. With that edge at 300
  // and a fitted width of 60, the button becomes 80 wide and starts at 220.
  button->sizeToFit();
  platform::ui::Rect frame = button->frame();
  frame.size.width += 20;
  frame.origin.x = right - frame.size.width;
  button->setFrame(frame);
}

void ClearPrintPDE2::initializeFormTable() {
  TableView* table = o_.formTableView;
  if (table == nullptr) return;
  // The title numbers do not follow the order of the columns (border is 78, pages 76, date 77), so
  // each is paired with its column by identifier.
  const std::pair<const char*, std::int16_t> headers[] = {
      {"name", 74}, {"size", 75}, {"border", 78}, {"pages", 76}, {"date", 77}};
  for (const auto& [column, number] : headers)
    if (TableColumn* found = table->tableColumnWithIdentifier(column))
      found->setHeaderTitle(text("KLVQPDETitle", number));
  table->setAllowsEmptySelection(true);
  table->setAllowsColumnReordering(false);
  table->sizeLastColumnToFit();
  table->setDataSource(this);
  table->setDelegate(this);
  // Belongs with the two calls above: without it the link's destructor would have no table to
  // detach from the panel.
  formTableLink_.table = table;
  table->reloadData();
  // Row positions kept from an earlier table mean nothing after a reload. The identifiers in
  // currentUUIDs_ do not depend on positions and are left alone.
  createRows_.clear();
}

ClearPrintPDE2::FormTableLink::~FormTableLink() {
  // The table may outlive the panel (a renderer keeps its view): it must not
  // call a panel that is gone.
  if (table != nullptr) {
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
  }
}

// --- records and rows ----------------------------------------------------------------------

std::optional<std::string> ClearPrintPDE2::identifierOfRow(long row) const {
  // Rows come from the table and may not fit the array: -1, which stands for no selected row, and
  // a number past the end both give no identifier.
  if (row < 0 || row >= static_cast<long>(formArray_.size())) return std::nullopt;
  const auto& name = formArray_[static_cast<std::size_t>(row)]->formName();
  if (!name) return std::nullopt;
  for (const auto& [identifier, record] : plistDictionary_)
    if (formNameOfRecord(record) == *name) return identifier;
  return std::nullopt;
}

std::optional<long> ClearPrintPDE2::rowOfFormIdentifier(std::string_view identifier) const {
  const Value* record = plistDictionary_.find(identifier);
  if (record == nullptr) return std::nullopt;
  const std::string name = formNameOfRecord(*record);
  // A row without a name cannot match, since an absent name is unequal to every string, even an
  // empty one.
  for (std::size_t row = 0; row < formArray_.size(); ++row)
    if (formArray_[row]->formName() == name) return static_cast<long>(row);
  return std::nullopt;
}

namespace {

// The queue PPD's form records as last read, with the file they came from.
// A panel reads them when it is made and each time it is shown, and every
// dialog makes its panels anew: an unchanged file is not parsed again. Like
// the panels, used on the main thread only.
struct FormRecordsReading {
  // The three fields are replaced together: path and stamp tell whether the records still describe
  // the file that is asked for.
  std::string path;
  platform::FileStamp stamp;
  platform::Dictionary records;
};
// One reading is shared by the panels of the process. It is empty until the first file has been
// read, which makes that first request parse.
std::optional<FormRecordsReading>& lastFormRecords() {
  static std::optional<FormRecordsReading> reading;
  return reading;
}

}  // namespace

void ClearPrintPDE2::readFormRecords() {
  // Emptied before anything can fail, so a queue without an ID or a PPD path does not show the
  // forms of the queue before it. firstPlistReaded_ is not set on that way out, and while it is
  // false reloadView tries again.
  plistDictionary_ = platform::Dictionary{};
  // A printer set on the panel itself goes before the one the dialog's callback object reports.
  const auto printer =
      ClearPMPrinter_ != nullptr ? ClearPMPrinter_ : pdePluginCallbackObject_->PMPrinter();
  const std::optional<std::string> printerID =
      printer != nullptr ? printer->printerID() : std::nullopt;
  const std::optional<std::string> path =
      printerID ? VQUtilsCreatePPDPathWithPrinterID(*printerID) : std::nullopt;
  if (!path) return;
  // The path serves only as a condition here: the records come from the model's saved list, but a
  // queue without a PPD path has already returned with none.
  if (!RunningOn107OrLater()) {
    if (const auto records = ZEPUtilCreateFormDictionary(modelID()))
      for (const auto& [identifier, record] : *records) plistDictionary_.set(identifier, record);
    firstPlistReaded_ = true;
    return;
  }
  // Taken before the file is opened. If the file changes in between, the kept stamp is the older
  // one and the next request parses again; a stamp taken afterwards could hide that change.
  const platform::FileStamp stamp = platform::fileStampOf(*path);
  std::optional<FormRecordsReading>& last = lastFormRecords();
  // Parses when the file is missing, nothing has been read yet, the path is another one or the
  // stamp differs. Only the latest reading is kept, so asking for queue A, then B, then A again
  // parses three times.
  if (!stamp.exists || !last || last->path != *path || last->stamp != stamp) {
    platform::ppd::File ppd = platform::ppd::open(path->c_str());
    FormRecordsReading reading{*path, stamp, {}};
    if (const auto records = ZEPUtilCreateFormDictionaryWithPPDForCUPS(ppd.get()))
      for (const auto& [identifier, record] : *records) reading.records.set(identifier, record);
    last = std::move(reading);
  }
  plistDictionary_ = last->records;
  firstPlistReaded_ = true;
}

std::shared_ptr<ZEPClearForm2> ClearPrintPDE2::makeFormRow(
    const platform::Dictionary& record) const {
  std::optional<std::string> border;
  // The number of fields tells the border text. A listed record has the name and the four required
  // fields, so five means no extension amount, and six with AmountOfExtension means there is one
  // to show. Other records leave the border absent and its cell empty.
  if (record.size() == 5) {
    border = text("KLVQPDETitle", 79);
  } else if (record.size() == 6 && record.find("AmountOfExtension") != nullptr) {
    const auto amount = printCapabilities_->choiceNameForKey("KLVQAmountOfExtension",
                                                             record.get("AmountOfExtension"));
    // An amount without a choice name leaves the place in the format empty, and the row still gets
    // its border text.
    border = dialogpane::fillTextFormat(text("KLVQPDETitle", 80), {amount.value_or("")});
  }
  const auto paperID = static_cast<std::int16_t>(record.get("PaperSize").intValue());
  // A value that is no date makes a row without a registration time: it stays in the list with an
  // empty date cell.
  const Value& date = record.get("DateModified");
  return std::make_shared<ZEPClearForm2>(
      record.get("FormName").stringValue(), localizedString_->paperSizeForClearPrintList(paperID),
      std::move(border), record.get("Pages"),
      date.isDate() ? std::optional<platform::Date>(*date.asDate()) : std::nullopt);
}

void ClearPrintPDE2::sortFormRows(const std::vector<platform::ui::SortDescriptor>& descriptors) {
  const std::function<Value(const std::shared_ptr<ZEPClearForm2>&, const std::string&)> field =
      [](const std::shared_ptr<ZEPClearForm2>& row, const std::string& key) {
        return row->valueForKey(key);
      };
  // Stable, so rows that compare equal keep the order they had. After reloadView has sorted by
  // name, ordering by page count leaves all forms with 2 pages in name order among themselves.
  std::stable_sort(formArray_.begin(), formArray_.end(), [&](const auto& a, const auto& b) {
    return platform::ui::sortsBefore(descriptors, a, b, field);
  });
}

void ClearPrintPDE2::reloadView() {
  formArray_.clear();
  // The source is read here only while no reading has been completed. After a deletion the rows
  // are therefore made from the records already edited in memory.
  if (!firstPlistReaded_) readFormRecords();
  for (const auto& [identifier, record] : plistDictionary_) {
    const platform::Dictionary* fields = record.asDictionary();
    if (fields != nullptr && isListedRecord(*fields)) formArray_.push_back(makeFormRow(*fields));
  }
  sortFormRows({platform::ui::SortDescriptor{"formName"}});
  if (o_.formTableView != nullptr) {
    o_.formTableView->reloadData();
    // A column the user clicked orders the rows again.
    if (!o_.formTableView->sortDescriptors().empty()) {
      sortFormRows(o_.formTableView->sortDescriptors());
      o_.formTableView->reloadData();
    }
  }
  // Last, once the rows have their final order: the selection is looked up by identifier, and its
  // row numbers may differ from those before the reload.
  restoreSelectedForms();
}

// --- the table's data source and delegate -------------------------------------------------------

long ClearPrintPDE2::numberOfRowsInTableView(TableView&) {
  return static_cast<long>(formArray_.size());
}

Value ClearPrintPDE2::objectValueForTableColumn(TableView&, const TableColumn& column, long row) {
  // The array is emptied and rebuilt in reloadView, so a request for a row it does not hold gets
  // an empty cell instead of reading past the end.
  if (row < 0 || row >= static_cast<long>(formArray_.size())) return {};
  const ZEPClearForm2& form = *formArray_[static_cast<std::size_t>(row)];
  const std::string& key = column.identifier();
  const auto text = [](const std::optional<std::string>& value) {
    return value ? Value(*value) : Value();
  };
  if (key == "name") return text(form.formName());
  if (key == "size") return text(form.registSize());
  if (key == "border") return text(form.registBorder());
  // A number formatter without style: the whole number.
  if (key == "pages")
    return form.registPages() ? Value(std::to_string(form.registPages()->intValue())) : Value();
  if (key == "date")
    return form.registTime() ? Value(formatRegistTime(*form.registTime())) : Value();
  return {};
}

void ClearPrintPDE2::setObjectValueForTableColumn(TableView&, const Value& value,
                                                  const TableColumn& column, long row) {
  // Edits reach the row alone. The records in plistDictionary_ stay as they were read, and the
  // next reloadView makes the rows from them again.
  if (row < 0 || row >= static_cast<long>(formArray_.size())) return;
  ZEPClearForm2& form = *formArray_[static_cast<std::size_t>(row)];
  const std::string& key = column.identifier();
  if (key == "name") form.setFormName(value.stringValue());
  if (key == "size") form.setRegistSize(value.stringValue());
  if (key == "border") form.setRegistBorder(value.stringValue());
  if (key == "pages") form.setRegistPages(value);
  if (key == "date")
    form.setRegistTime(value.isDate() ? std::optional<platform::Date>(*value.asDate())
                                      : std::nullopt);
}

bool ClearPrintPDE2::shouldSelectRow(TableView&, long row) {
  if (row < 0 || row >= static_cast<long>(formArray_.size())) return false;
  updateUI();
  // Shows the name of the row about to be selected. The name field is filled later, in
  // selectionDidChange, and only in custom mode 2.
  if (o_.formTitle != nullptr)
    o_.formTitle->setStringValue(
        formArray_[static_cast<std::size_t>(row)]->formName().value_or(""));
  return true;
}

void ClearPrintPDE2::selectionDidChange(TableView& table) {
  const std::int16_t mode = stored("KLVQClearCustomMode");
  if (table.numberOfSelectedRows() > 0) {
    maskUIItems(true);
    // With several rows selected this is a single one of them, and its name is the one copied to
    // the field.
    const long row = table.selectedRow();
    // Choosing a form to register over copies its name; a switch of modes
    // restoring its selection does not.
    if (!isUserRadioSelected_ && mode == kFormListRegisterMode && o_.formNameField != nullptr &&
        row >= 0 && row < static_cast<long>(formArray_.size()))
      o_.formNameField->setStringValue(
          formArray_[static_cast<std::size_t>(row)]->formName().value_or(""));
  } else {
    maskUIItems(false);
  }
  // Also runs for an empty selection: mode 1 then stores kNoFormIdentifier, and mode 2 empties its
  // rows and identifiers.
  setSelectedRowIndexes(mode);
}

void ClearPrintPDE2::didClickTableColumn(TableView& table, const TableColumn&) {
  if (!table.sortDescriptors().empty()) sortFormRows(table.sortDescriptors());
  table.reloadData();
  // The table knows its selection by row number, and sorting moves the forms. One that went from
  // row 0 to row 3 has to be selected anew by its identifier.
  restoreSelectedForms();
}

// --- the selection of each custom mode -----------------------------------------------------------

void ClearPrintPDE2::setSelectedRowIndexes(std::int16_t customMode) {
  TableView* table = o_.formTableView;
  // A missing table reads as an empty selection, so wherever there are selected rows below, the
  // table pointer can be used.
  const RowIndexes selected = table != nullptr ? table->selectedRowIndexes() : RowIndexes{};
  if (customMode == kFormListRegisterMode) {
    // Both the positions and the identifiers are kept. restoreSelectedForms works from the
    // identifiers, because positions change with the next sort or reload.
    createRows_ = selected;
    currentUUIDs_.clear();
    for (long row : selected) {
      if (row < 0 || row >= static_cast<long>(formArray_.size())) continue;
      const auto& name = formArray_[static_cast<std::size_t>(row)]->formName();
      // Every form of that name, not only the first.
      for (const auto& [identifier, record] : plistDictionary_)
        if (name && formNameOfRecord(record) == *name) currentUUIDs_.push_back(identifier);
    }
  } else if (customMode == kFormListPrintMode) {
    // An empty selection is written as kNoFormIdentifier so that the previous form's identifier
    // does not remain in the settings. A selected row for which no identifier is found leaves the
    // setting and the ticket as they are.
    if (selected.empty()) {
      currentSettings_->setStringValue(Value(kNoFormIdentifier), "KLVQClearFormID");
      ticket_->updateFromCurrentSettings();
    } else if (const auto identifier = identifierOfRow(table->selectedRow())) {
      currentSettings_->setStringValue(Value(*identifier), "KLVQClearFormID");
      ticket_->updateFromCurrentSettings();
    }
  }
}

void ClearPrintPDE2::restoreSelectedForms() {
  const std::int16_t mode = stored("KLVQClearCustomMode");
  if (mode == kFormListPrintMode) {
    const Value formID = currentSettings_->stringValueForKey("KLVQClearFormID");
    const std::string* identifier = formID.asString();
    // A missing identifier, or one these records do not contain, such as that of a deleted form,
    // clears the selection instead of keeping the table's old rows.
    if (identifier == nullptr || !plistDictionary_.contains(*identifier)) {
      selectFormRows({});
    } else if (const auto row = rowOfFormIdentifier(*identifier)) {
      selectFormRows({*row});
    }
  } else if (mode == kFormListRegisterMode) {
    RowIndexes rows;
    // Goes through the present records, so identifiers of forms that are gone drop out here. Those
    // that share a name all lead to the first row of that name.
    for (const auto& [identifier, record] : plistDictionary_)
      if (std::find(currentUUIDs_.begin(), currentUUIDs_.end(), identifier) != currentUUIDs_.end())
        if (const auto row = rowOfFormIdentifier(identifier)) rows.insert(*row);
    selectFormRows(rows);
  }
}

bool ClearPrintPDE2::isFormSelected() {
  // Until the controls are set up there is no table selection to ask, so the stored identifier
  // decides: it must be non-empty, differ from kNoFormIdentifier and belong to a known record.
  // Afterwards the table alone counts.
  if (!controlsIsInited_) {
    const Value formID = currentSettings_->stringValueForKey("KLVQClearFormID");
    const std::string* identifier = formID.asString();
    return identifier != nullptr && !identifier->empty() && *identifier != kNoFormIdentifier &&
           plistDictionary_.contains(*identifier);
  }
  return o_.formTableView != nullptr && o_.formTableView->numberOfSelectedRows() > 0;
}

// --- print time --------------------------------------------------------------------------------

void ClearPrintPDE2::printForm() {
  std::optional<std::string> identifier;
  // Without controls the identifier stored earlier is used if isFormSelected accepts it; with
  // them, the table's selected row decides and the stored one is ignored.
  if (!controlsIsInited_) {
    if (isFormSelected())
      identifier = currentSettings_->stringValueForKey("KLVQClearFormID").stringValue();
  } else if (o_.formTableView != nullptr && o_.formTableView->numberOfSelectedRows() > 0) {
    identifier = identifierOfRow(o_.formTableView->selectedRow());
  }
  // When no form was found, an empty text replaces the stored identifier, so an old form is not
  // carried into this print. isFormSelected reads an empty text as no form.
  currentSettings_->setStringValue(Value(identifier.value_or("")), "KLVQClearFormID");
  if (clearprintdebugFlag_)
    _PDELog(className(), "Now Used Form ID = %@", {identifier.value_or("(null)")});
  // Set here to 4 and in registForm to 3. The ticket is updated after both settings are in place,
  // so it takes over the identifier and the ink mode together.
  currentSettings_->setValue(Value(std::int16_t{4}), "KLVQClearInkMode");
  ticket_->updateFromCurrentSettings();
}

void ClearPrintPDE2::registForm(const std::optional<std::string>& name) {
  // A missing name is stored as an empty text, which keeps the name of an earlier registration
  // from being used again.
  currentSettings_->setStringValue(Value(name.value_or("")), "KLVQClearFormName");
  currentSettings_->setValue(Value(std::int16_t{3}), "KLVQClearInkMode");
  ticket_->updateFromCurrentSettings();
}

// --- deleting forms ------------------------------------------------------------------------------

bool ClearPrintPDE2::confirmFormDeletion() const {
  // Only the first button confirms; any other answer leaves the forms alone.
  return ZEPRunAlertPanel(text("KLVQPDEMessage", 48), text("KLVQPDEMessage", 49),
                          text("KLVQPDEMessage", 74), text("KLVQPDEMessage", 7),
                          std::nullopt) == platform::ui::Alert::FirstButton;
}

void ClearPrintPDE2::finishFormDeletion() {
  if (o_.formNameField != nullptr) o_.formNameField->setStringValue("");
  // The selection is cleared while its row numbers still fit formArray_, which reloadView rebuilds
  // afterwards.
  selectFormRows({});
  if (o_.formTableView != nullptr) o_.formTableView->reloadData();
  updateUI();
  // Makes the rows from plistDictionary_, so callers must have erased the deleted forms from it
  // before they come here.
  reloadView();
}

void ClearPrintPDE2::deleteForm(platform::ui::Object*) {
  const std::optional<std::string> folder = ZEPUtilCreateFormFileFolderPath(modelID());
  // Nothing is deleted until the user has agreed and the forms folder is known.
  if (!confirmFormDeletion() || !folder) return;
  const auto deletionFailed = [this](const std::string& name) {
    ZEPRunAlertPanel(dialogpane::fillTextFormat(text("KLVQPDEMessage", 61), {name}),
                     text("KLVQPDEMessage", 50), text("KLVQPDEMessage", 74), std::nullopt,
                     std::nullopt);
  };
  // The chosen forms first: deleting edits the records the rows refer to.
  std::vector<std::pair<std::string, std::string>> chosen;  // identifier, name
  // Names are collected along with the identifiers, because a failure message may need a name
  // after its record has been erased.
  if (o_.formTableView != nullptr)
    for (long row : o_.formTableView->selectedRowIndexes())
      if (const auto identifier = identifierOfRow(row))
        chosen.emplace_back(*identifier, formNameOfRecord(plistDictionary_.get(*identifier)));

  for (const auto& [identifier, name] : chosen) {
    // Only a form UUID names a file, and only inside the forms folder.
    const auto deletion = printercore::deleteFormFile(*folder, identifier);
    if (deletion != printercore::FormFileDeletion::Deleted) {
      // A missing file is reported too, but its record is still removed, since there is no file
      // left for it to describe. After any other failure the file and its record both stay.
      deletionFailed(name);
      if (deletion != printercore::FormFileDeletion::Missing) continue;  // the file is still there
    }
    plistDictionary_.erase(identifier);
    // A result other than 0 is told to the user, while the form has already left the panel's own
    // records.
    if (ZEPUtilDeleteFormItem(modelID(), identifier) != 0) deletionFailed(name);
  }
  finishFormDeletion();
}

void ClearPrintPDE2::deleteFormWithCFF(platform::ui::Object*) {
  if (!confirmFormDeletion()) return;
  std::vector<std::string> identifiers;
  if (o_.formTableView != nullptr)
    for (long row : o_.formTableView->selectedRowIndexes())
      if (const auto identifier = identifierOfRow(row))
        // The printer deletes by a list that commas separate: form UUIDs only.
        if (printercore::isFormFileUUID(*identifier)) identifiers.push_back(*identifier);
  // An empty list is not sent to the printer: the method ends here with the records and the
  // selection unchanged.
  if (identifiers.empty() || maintenance_ == nullptr) return;
  maintenance_->setJobTitle(text("KLVQCFFJobTitle", 1));
  // The records are erased only after the request has succeeded, so a failed deletion leaves the
  // forms in the list.
  if (!maintenance_->deleteClearCoatFiles(identifiers)) return;
  for (const std::string& identifier : identifiers) plistDictionary_.erase(identifier);
  finishFormDeletion();
}

// --- the name field ---------------------------------------------------------------------------

void ClearPrintPDE2::controlTextDidChange(platform::ui::TextField& field) {
  // A copy, because the selection changes below can reach selectionDidChange, which may write to
  // the name field. The copy is put back into the field after the loop.
  const std::string typed = field.stringValue();
  TableView* table = o_.formTableView;
  if (table != nullptr) {
    if (typed.empty()) {
      table->deselectAll();
    } else {
      // A typed name equal to a form's selects that form's row alone.
      for (long row = 0; row < static_cast<long>(formArray_.size()); ++row) {
        // A match replaces the whole selection and a row that differs is deselected, so a name no
        // form has ends with nothing selected. With rows A, B, A and "A" typed, row 0 is selected
        // first and row 2 then takes its place.
        if (formArray_[static_cast<std::size_t>(row)]->formName() == typed)
          table->selectRowIndexes({row}, false);
        else
          table->deselectRow(row);
      }
    }
  }
  field.setStringValue(typed);
  // Measured by clearFormNameLength rather than by the string's size, and checked after the text
  // is back in the field, since deleteLastString reads the field again.
  if (clearFormNameLength(typed) > kFormNameLength) deleteLastString();
}

bool ClearPrintPDE2::controlTextShouldEndEditing(platform::ui::TextField& field) {
  const std::string& text = field.stringValue();
  const std::size_t first = text.find_first_not_of(" \t");
  const std::size_t last = text.find_last_not_of(" \t");
  // Removes spaces and tabs at the ends only: in "  a b " the first kept position is 2 and the
  // last 4, which gives the 3 characters "a b". A text of blanks alone has no such position and
  // becomes empty.
  field.setStringValue(first == std::string::npos ? std::string()
                                                  : text.substr(first, last - first + 1));
  return true;
}

void ClearPrintPDE2::deleteLastString() {
  // Cuts the whole text to its permitted beginning in one step, so a long pasted name is shortened
  // at once and not by a single character.
  if (o_.formNameField != nullptr)
    o_.formNameField->setStringValue(
        clearFormNamePrefix(o_.formNameField->stringValue(), kFormNameLength));
}
