// The clear coat panel's form list over model 611's queue PPD with the
// custom-mode option and saved forms in the PPD, as the filter writes them:
// the records and rows, the selection of both custom modes, sorting by a
// column, the name field, and printing with, registering and deleting
// forms.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "clear_coat/clear_clear_form.h"
#include "clear_coat/clear_print_pde.h"
#include "dialogpane/maintenance.h"
#include "platform/core/system.h"
#include "platform/ui/presenter.h"
#include "platform/ui/stepper.h"
#include "platform/ui/table_view.h"
#include "platform/ui/testing.h"
#include "printercore/forms.h"
#include "skeleton_fixture.h"
#include "suitetest/fixture_files.h"

namespace {

using namespace platform::ui;
using dialogpanetest::number;
using dialogpanetest::SkeletonPanel;
using platform::Dictionary;
using platform::Value;

constexpr char kCustomModeOption[] = R"(*OpenUI *KLVQClearCustomMode/Custom Mode: PickOne
*DefaultKLVQClearCustomMode: 1
*KLVQClearCustomMode 1/Print with Form: ""
*KLVQClearCustomMode 2/Register Form: ""
*CloseUI: *KLVQClearCustomMode
)";

constexpr char kPoster[] = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
constexpr char kBanner[] = "0E984725-C51C-4BF4-9960-E1C80E27ABA0";
constexpr char kCard[] = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
constexpr char kCardAgain[] = "9C5B94B1-35AD-49BB-B118-8E8FC24ABF80";
constexpr char kNoForm[] = "272353DD-05C6-4FE8-9DB9-E069CCD77B18";

Dictionary formRecord(const std::string& name, int pages, double unixTime, bool borderless) {
  Dictionary record{{"FormName", Value(name)},
                    {"DateModified", Value(platform::Date::fromUnixTime(unixTime))},
                    {"Pages", Value(pages)},
                    {"PaperSize", Value(13)},
                    {"Borderless", Value(borderless)}};
  if (borderless) record.set("AmountOfExtension", Value(3));
  return record;
}

// The PPD lines the scheduler keeps for the filter's "PPD:" update lines of
// forms.
std::string formAttributes(const Dictionary& forms) {
  const std::string lines = printercore::formatFormListLines(forms).lines;
  std::string ppd;
  std::size_t at = 0;
  while (at < lines.size()) {
    const std::size_t end = lines.find('\n', at);
    const std::string line = lines.substr(at + 4, end - at - 4);  // after "PPD:"
    at = end + 1;
    cups_option_t* options = nullptr;
    const int count = cupsParseOptions(line.c_str(), 0, &options);
    for (int i = 0; i < count; ++i)
      ppd += std::string("*") + options[i].name + ": \"" + options[i].value + "\"\n";
    cupsFreeOptions(count, options);
  }
  return ppd;
}

// The printer's deletion job, as a fake maintenance object takes it.
struct DeletingPrinter : ZEPMaintenance {
  bool sends = true;
  std::vector<std::vector<std::string>> deletions = {};
  std::vector<std::string> titles = {};

  void setJobTitle(std::optional<std::string> title) override {
    titles.push_back(title.value_or(""));
  }
  void updatePrinterStatusWithRequests(std::int32_t) override {}
  Value mediaParametersArray() const override { return Value(); }
  void cancelJob() override {}
  bool isMarkerAttributeExists() override { return false; }
  bool deleteClearCoatFiles(const std::vector<std::string>& identifiers) override {
    deletions.push_back(identifiers);
    return sends;
  }
};

class ClearFormList : public SkeletonPanel {
 protected:
  void SetUp() override {
    SkeletonPanel::SetUp();
    Application::shared().setPresenter(script_);
    dialogpane::setMaintenanceMaker([this](const std::string&, std::int16_t, int) {
      return std::shared_ptr<ZEPMaintenance>(printer_, printer_.get());
    });
  }
  void TearDown() override {
    dialogpane::setMaintenanceMaker(nullptr);
    platform::resetOSVersion();
    SkeletonPanel::TearDown();
  }

  // Model 611's panel in the user-defined area and custom mode, shown, with
  // three listed forms and one without its page count (not listed):
  // "Poster" (2 pages, borderless), "Banner" (1 page) and "Card" (3 pages).
  std::shared_ptr<ClearPrintPDE2> shown(int customMode) {
    Dictionary forms;
    forms.set(kPoster, Value(formRecord("Poster", 2, 1700000000, true)));
    forms.set(kBanner, Value(formRecord("Banner", 1, 1800000000, false)));
    forms.set(kCard, Value(formRecord("Card", 3, 1600000000, false)));
    Dictionary unfinished = formRecord("Unfinished", 1, 1600000000, false);
    unfinished.erase("Pages");
    forms.set(kCardAgain, Value(unfinished));
    suitetest::PPDVariant variant;
    variant.append = std::string(kCustomModeOption) + formAttributes(forms);
    auto panel = panelOf<ClearPrintPDE2>("611", variant);
    if (panel == nullptr) return nullptr;
    panel->currentSettings()->setValue(number(3), "KLVQClearCoatArea");
    panel->currentSettings()->setValue(number(customMode), "KLVQClearCustomMode");
    panel->ticket()->updateFromCurrentSettings();
    show(*panel);
    table_ = panel->outlets().formTableView;
    return panel;
  }
  std::vector<std::string> column(const char* identifier) const {
    std::vector<std::string> cells;
    for (long row = 0; row < table_->numberOfRows(); ++row)
      cells.push_back(table_->displayText(row, table_->columnWithIdentifier(identifier)));
    return cells;
  }
  std::vector<std::string> selectedNames() const {
    std::vector<std::string> names;
    for (long row : table_->selectedRowIndexes())
      names.push_back(table_->displayText(row, table_->columnWithIdentifier("name")));
    return names;
  }
  long rowNamed(const std::string& name) const {
    const auto names = column("name");
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<long>(found - names.begin());
  }
  static std::string setting(const ClearPrintPDE2& panel, const char* key) {
    return panel.currentSettings()->valueForKey(key).stringValue();
  }

  std::shared_ptr<ScriptedPresenter> script_ = std::make_shared<ScriptedPresenter>();
  std::shared_ptr<DeletingPrinter> printer_ = std::make_shared<DeletingPrinter>();
  TableView* table_ = nullptr;
};

TEST_F(ClearFormList, RecordsFromTheQueuesPPDBecomeRowsSortedByName) {
  auto panel = shown(1);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(table_, nullptr);
  EXPECT_EQ(panel->plistDictionary().size(), 4u);
  // The record without a page count is not listed.
  EXPECT_EQ(column("name"), (std::vector<std::string>{"Banner", "Card", "Poster"}));
  EXPECT_EQ(column("size"), (std::vector<std::string>{"Letter", "Letter", "Letter"}));
  // Extension amount 3 is "Large" in the PPD.
  EXPECT_EQ(column("border"),
            (std::vector<std::string>{"With Border", "With Border", "Borderless (Large)"}));
  EXPECT_EQ(column("pages"), (std::vector<std::string>{"1", "3", "2"}));
  for (const std::string& date : column("date")) EXPECT_FALSE(date.empty());

  std::vector<std::string> headers;
  for (const TableColumn& c : table_->tableColumns()) headers.push_back(c.headerTitle());
  EXPECT_EQ(headers, (std::vector<std::string>{"Name", "Size", "Border", "Pages", "Date"}));
  EXPECT_TRUE(table_->allowsEmptySelection());
  EXPECT_FALSE(table_->allowsColumnReordering());
  EXPECT_FALSE(table_->allowsMultipleSelection());  // custom mode 1
  EXPECT_EQ(panel->outlets().formDeleteButton->title(), "Delete");
}

TEST_F(ClearFormList, ModeOneKeepsTheChosenFormInTheJobAndAColumnClickKeepsIt) {
  auto panel = shown(1);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(clickRow(*table_, rowNamed("Card")));
  EXPECT_EQ(setting(*panel, "KLVQClearFormID"), kCard);
  EXPECT_EQ(panel->outlets().formTitle->stringValue(), "Card");
  EXPECT_TRUE(panel->outlets().formDeleteButton->isEnabled());

  // Pages, descending on the second click: Card 3, Poster 2, Banner 1;
  // Card stays selected.
  const long pages = table_->columnWithIdentifier("pages");
  ASSERT_TRUE(clickHeader(*table_, pages));
  EXPECT_EQ(column("name"), (std::vector<std::string>{"Banner", "Poster", "Card"}));
  EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Card"}));
  ASSERT_TRUE(clickHeader(*table_, pages));
  EXPECT_EQ(column("name"), (std::vector<std::string>{"Card", "Poster", "Banner"}));
  EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Card"}));
  // A reload keeps the clicked order.
  panel->reloadView();
  EXPECT_EQ(column("name"), (std::vector<std::string>{"Card", "Poster", "Banner"}));

  // Printing with it: its identifier and ink mode 4.
  panel->printForm();
  EXPECT_EQ(setting(*panel, "KLVQClearFormID"), kCard);
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQClearInkMode").intValue(), 4);

  // No row: the no-form identifier, and printing sends an empty one.
  ASSERT_TRUE(clickRow(*table_, 10));
  EXPECT_EQ(setting(*panel, "KLVQClearFormID"), kNoForm);
  EXPECT_FALSE(panel->isFormSelected());
  EXPECT_FALSE(panel->outlets().formDeleteButton->isEnabled());
  panel->printForm();
  EXPECT_EQ(setting(*panel, "KLVQClearFormID"), "");
}

TEST_F(ClearFormList, ModeTwoChoosesSeveralFormsAndFindsThemAgainAfterASwitch) {
  auto panel = shown(2);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(table_->allowsMultipleSelection());
  auto* nameField = panel->outlets().formNameField;
  ASSERT_TRUE(clickRow(*table_, rowNamed("Banner")));
  withModifiers(ModifierFlag::Command, [&] { ASSERT_TRUE(clickRow(*table_, rowNamed("Poster"))); });
  EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Banner", "Poster"}));
  // The name of the row chosen last goes into the name field.
  EXPECT_EQ(nameField->stringValue(), "Poster");

  // To mode 1 and back with the radio buttons: each mode's own selection
  // comes back, and the name field keeps what it has.
  Matrix* modes = panel->outlets().userRadiobutton;
  ASSERT_NE(modes, nullptr);
  nameField->setStringValue("typed");
  ASSERT_TRUE(click(*modes, 0, 0));
  EXPECT_TRUE(selectedNames().empty());
  ASSERT_TRUE(click(*modes, 1, 0));
  EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Banner", "Poster"}));
  EXPECT_EQ(nameField->stringValue(), "typed");

  // Registering a new form: its name and ink mode 3.
  panel->registForm("Flyer");
  EXPECT_EQ(setting(*panel, "KLVQClearFormName"), "Flyer");
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQClearInkMode").intValue(), 3);
  panel->registForm(std::nullopt);
  EXPECT_EQ(setting(*panel, "KLVQClearFormName"), "");
}

TEST_F(ClearFormList, TheNameFieldSelectsTheFormOfItsNameAndKeepsSixtyFourCharacters) {
  auto panel = shown(2);
  ASSERT_NE(panel, nullptr);
  // Typing reaches a delegate only through an edited field.
  auto* field = dynamic_cast<EditedTextField*>(panel->outlets().formNameField);
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->typeReplacing("Card"));
  EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Card"}));
  ASSERT_TRUE(field->typeReplacing("Car"));
  EXPECT_TRUE(selectedNames().empty());

  // 70 characters of two bytes each: the first 64 stay, none split.
  std::string long_name;
  for (int i = 0; i < 70; ++i) long_name += "\u00e9";
  ASSERT_TRUE(field->typeReplacing(long_name));
  EXPECT_EQ(field->stringValue(), long_name.substr(0, 128));

  field->setStringValue(" \tPoster\t ");
  EXPECT_TRUE(field->endEditing());
  EXPECT_EQ(field->stringValue(), "Poster");
}

TEST_F(ClearFormList, DeletingOnThePrinterSendsTheChosenFormsOnce) {
  auto panel = shown(2);
  ASSERT_NE(panel, nullptr);
  // A second record named "Card" (a row of its own, but the first "Card"
  // record's identifier is its rows' identifier) and a record whose
  // identifier is no UUID.
  Dictionary& records = panel->plistDictionary();
  records.set(kCardAgain, Value(formRecord("Card", 1, 1600000000, false)));
  records.set("../../keep,me", Value(formRecord("Odd", 1, 1600000000, false)));
  panel->reloadView();
  ASSERT_TRUE(clickRow(*table_, rowNamed("Card")));
  withModifiers(ModifierFlag::Command, [&] { ASSERT_TRUE(clickRow(*table_, rowNamed("Odd"))); });
  withModifiers(ModifierFlag::Command, [&] { ASSERT_TRUE(clickRow(*table_, rowNamed("Poster"))); });

  // Cancel: nothing is sent.
  script_->expectAlert().message("Delete the selected forms?").answer(1001);
  panel->deleteFormWithCFF(nullptr);
  EXPECT_TRUE(printer_->deletions.empty());

  // The job cannot be sent: the list stays.
  printer_->sends = false;
  script_->expectAlert().answer(1000);
  panel->deleteFormWithCFF(nullptr);
  ASSERT_EQ(printer_->deletions.size(), 1u);
  EXPECT_EQ(column("name"), (std::vector<std::string>{"Banner", "Card", "Card", "Odd", "Poster"}));

  // Sent: the first identifier of each chosen row that is a UUID; the rows
  // go, the selection and the name field are cleared.
  printer_->sends = true;
  script_->expectAlert().answer(1000);
  panel->deleteFormWithCFF(nullptr);
  ASSERT_EQ(printer_->deletions.size(), 2u);
  EXPECT_EQ(printer_->deletions.back(), (std::vector<std::string>{kCard, kPoster}));
  EXPECT_EQ(printer_->titles.back(), "Delete Forms");
  EXPECT_EQ(column("name"), (std::vector<std::string>{"Banner", "Card", "Odd"}));
  EXPECT_TRUE(table_->selectedRowIndexes().empty());
  EXPECT_EQ(panel->outlets().formNameField->stringValue(), "");
}

TEST_F(ClearFormList, DeletingOnThisComputerRemovesOnlyFormFilesInTheFormsFolder) {
  platform::setOSVersion({10, 6, 8});
  auto panel = shown(2);
  ASSERT_NE(panel, nullptr);
  const std::int16_t model = panel->modelID();
  ASSERT_EQ(ZEPUtilCreateFormFileFolder(model), 0);
  const std::filesystem::path folder = *ZEPUtilCreateFormFileFolderPath(model);
  const Dictionary poster = formRecord("Poster", 2, 1700000000, true);
  const Dictionary odd = formRecord("Odd", 1, 1600000000, false);
  ASSERT_EQ(ZEPUtilSaveFormItem(model, kPoster, &poster), 0);
  ASSERT_EQ(ZEPUtilSaveFormItem(model, "keep.txt", &odd), 0);
  suitetest::writeTextFile(folder / kPoster, "form");
  suitetest::writeTextFile(folder / "keep.txt", "keep");
  Dictionary& records = panel->plistDictionary();
  records = Dictionary{{kPoster, Value(poster)}, {"keep.txt", Value(odd)}};
  panel->reloadView();

  ASSERT_TRUE(clickRow(*table_, rowNamed("Odd")));
  withModifiers(ModifierFlag::Command, [&] { ASSERT_TRUE(clickRow(*table_, rowNamed("Poster"))); });
  // Confirmed; then the alert for the form whose identifier is no UUID.
  script_->expectAlert().message("Delete the selected forms?").answer(1000);
  script_->expectAlert().answer(1000);
  panel->deleteForm(nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder / kPoster));
  EXPECT_TRUE(std::filesystem::exists(folder / "keep.txt"));
  EXPECT_EQ(column("name"), (std::vector<std::string>{"Odd"}));
  EXPECT_EQ(ZEPUtilCreateFormDictionary(model), (Dictionary{{"keep.txt", Value(odd)}}));
  ASSERT_EQ(script_->history().size(), 2u);
  EXPECT_EQ(script_->history().back().message, "The form \"Odd\" could not be deleted.");
  EXPECT_EQ(script_->pending(), 0u);
}

TEST(ClearFormRow, TextFieldsAreEditedInPlaceAndAbsentOnesStayAbsent) {
  ZEPClearForm2 row("Poster", std::nullopt, "With Border", Value(2), std::nullopt);
  row.setFormName("Banner");
  row.setRegistSize("Letter");  // absent: stays absent
  EXPECT_EQ(row.formName(), "Banner");
  EXPECT_FALSE(row.registSize().has_value());
  EXPECT_EQ(row.valueForKey("registPages"), Value(2));
  EXPECT_TRUE(row.valueForKey("registTime").isNull());
  row.setRegistTime(platform::Date{5});
  EXPECT_EQ(row.valueForKey("registTime"), Value(platform::Date{5}));
  EXPECT_TRUE(row.valueForKey("colour").isNull());
}

}  // namespace
