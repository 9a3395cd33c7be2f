// ClearPrintPDE2: the panel of printers with a clear coating ink. It chooses
// where the clear coat goes (KLVQClearCoatArea) and, in the user-defined
// area 3, works with forms: clear-coat patterns registered on the printer
// under an identifier and a name. Custom mode 1 prints with a registered
// form (its pattern, inversion and apply mode), custom mode 2 registers a
// new form from the job under a typed name.
//
// Files:
//   clear_print_pde.cpp        construction, the panel operations, updateUI,
//                              selection and masking, the summary
//   clear_print_actions.cpp    the controls' set-up and their actions (the
//                              area choice with its quality and media alerts)
//   clear_print_print_time.cpp shouldPrint: the form checks at print time
//   clear_print_form_list.cpp  the form list: records, rows, the table's
//                              data source and delegate, the name field,
//                              printing, registering and deleting forms
//
// A shared (remote) queue never keeps area 3: the constructor moves it to 1
// and the area pop-up's third item is disabled. With Command, Shift and
// Option held while the service folder exists, an area choice skips the
// validation and every question (the item shows in bold), and a print skips
// the form checks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dialogpane/maintenance.h"
#include "dialogpane/panel_skeleton.h"
#include "dialogpane/shared_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/matrix.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/stepper.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"

namespace platform {
class DialogPrinter;
}
namespace platform::ui {
class Nib;
class TableView;
}  // namespace platform::ui

class ZEPClearForm2;

// The nib "ClearPrint"'s outlets.
struct ClearPrintOutlets {
  platform::ui::View* clearPrintView = nullptr;
  ZEPTextField2* ryouikiTitle = nullptr;
  platform::ui::PopUpButton* clearCoatAreaPopup = nullptr;
  platform::ui::Matrix* userRadiobutton = nullptr;
  platform::ui::ImageView* imageView = nullptr;
  // The form list: its label, the view around the table, the table and the
  // delete button.
  ZEPTextField2* formTitle = nullptr;
  platform::ui::View* formView = nullptr;
  platform::ui::TableView* formTableView = nullptr;
  platform::ui::Button* formDeleteButton = nullptr;
  ZEPTextField2* applyCompTitle = nullptr;
  platform::ui::PopUpButton* applyCompPopup = nullptr;
  ZEPTextField2* applyCompReverseTitle = nullptr;
  platform::ui::Matrix* applyCompReverseRadio = nullptr;
  ZEPTextField2* formNameTitle = nullptr;
  platform::ui::TextField* formNameField = nullptr;
  platform::ui::Button* textureCheckbox = nullptr;
  platform::ui::Button* patternReverseCheckbox = nullptr;
  ZEPTextField2* patternTitle = nullptr;
  platform::ui::PopUpButton* patternPopup = nullptr;
  ZEPTextField2* sizeTitle = nullptr;
  platform::ui::PopUpButton* sizePopup = nullptr;
};

// The panel is also its form table's data source and delegate, and the
// delegate of the form name field.
class ClearPrintPDE2 : public dialogpane::PanelSkeleton,
                       public platform::ui::TableViewDataSource,
                       public platform::ui::TableViewDelegate,
                       public platform::ui::TextFieldDelegate {
 public:
  static constexpr dialogpane::PanelConstants kConstants{"ClearPrintPDE2", "ClearPrintKind", 67,
                                                         "PDG_CLEAR"};
  // The identifier that stands for "no form".
  static constexpr const char* kNoFormIdentifier = "272353DD-05C6-4FE8-9DB9-E069CCD77B18";
  // A form name has at most this many characters (code points).
  static constexpr std::size_t kFormNameLength = 64;
  // At most this many forms may be registered.
  static constexpr std::size_t kMaximumForms = 30;
  // The view's height for areas 1 and 2, and for the user-defined area 3.
  static constexpr double kAreaHeight = 180;
  static constexpr double kCustomAreaHeight = 280;

  using RowIndexes = std::set<long>;

  // The panel over the dialog's shared objects; null when a link of its
  // construction is missing.
  static std::shared_ptr<ClearPrintPDE2> initWithArguments(
      const dialogpane::PanelArguments& arguments);
  ~ClearPrintPDE2() override;

  std::vector<std::string> supportedPPDOptionKeys() override;
  platform::Dictionary summaryInfo() override;
  void willShow() override;
  bool restoreValuesAndReturnError() override;
  bool shouldPrint() override;
  void updateUI() override;

  // --- the controls' actions ---------------------------------------------------------------
  void requestNewClearPrint(platform::ui::Object* sender);
  void requestNewUserRadioButton(platform::ui::Object* sender);
  void requestNewApplyFormPopup(platform::ui::Object* sender);
  void requestNewApplyInvertRadioButton(platform::ui::Object* sender);
  void requestNewPatternSizePopup(platform::ui::Object* sender);
  void requestNewPatternTypePopup(platform::ui::Object* sender);
  void requestNewFormNameField(platform::ui::Object* sender);
  void showAdvanced(platform::ui::Object* sender);

  // The pattern group, the form inversion and apply mode, and the delete
  // button enabled or not (the size pop-up also needs a pattern).
  void maskUIItems(bool enable);

  // --- the form list (clear_print_form_list.cpp) ------------------------------------------
  // Rebuilds the rows from the form records (read from the queue's PPD the
  // first time after construction or willShow).
  void reloadView();
  // Selects the rows of the current custom mode's forms.
  void restoreSelectedForms();
  bool isFormSelected();
  // Print time, custom mode 1: the job carries the selected form's
  // identifier and KLVQClearInkMode 4.
  void printForm();
  // Print time, custom mode 2: the job carries the new form's name and
  // KLVQClearInkMode 3.
  void registForm(const std::optional<std::string>& name);
  // The delete button: forms kept on this computer, or on the printer.
  void deleteForm(platform::ui::Object* sender);
  void deleteFormWithCFF(platform::ui::Object* sender);
  // The table's selection into the settings of the custom mode.
  void setSelectedRowIndexes(std::int16_t customMode);
  // The name field's set-up, the delete button's and the table's (run once
  // by the controls' set-up).
  void initializeFormNameField();
  void initializeFormDeleteButton();
  void initializeFormTable();
  // The table as the clear coat panel's own code handles it: shown, enabled,
  // selected. Null before the nib is loaded.
  platform::ui::Control* formTableControl() const;
  void setFormTableAllowsMultipleSelection(bool multiple);
  // Selects exactly these rows (none: deselects all).
  void selectFormRows(const RowIndexes& rows);
  // The row of a form identifier (the first row matching its record), if any.
  std::optional<long> rowOfFormIdentifier(std::string_view identifier) const;
  // The nib's table, made inside the form view.
  static platform::ui::TableView* addFormTable(platform::ui::Nib& nib,
                                               platform::ui::View& formView);
  // The form table's data source and delegate.
  long numberOfRowsInTableView(platform::ui::TableView& table) override;
  platform::Value objectValueForTableColumn(platform::ui::TableView& table,
                                            const platform::ui::TableColumn& column,
                                            long row) override;
  void setObjectValueForTableColumn(platform::ui::TableView& table, const platform::Value& value,
                                    const platform::ui::TableColumn& column, long row) override;
  bool shouldSelectRow(platform::ui::TableView& table, long row) override;
  void selectionDidChange(platform::ui::TableView& table) override;
  void didClickTableColumn(platform::ui::TableView& table,
                           const platform::ui::TableColumn& column) override;
  // The name field's delegate: a typed name selects the form of that name;
  // editing ends with blanks and tabs trimmed.
  void controlTextDidChange(platform::ui::TextField& field) override;
  bool controlTextShouldEndEditing(platform::ui::TextField& field) override;
  // Cuts the name field to its first kFormNameLength characters.
  void deleteLastString();
  const std::vector<std::shared_ptr<ZEPClearForm2>>& formArray() const { return formArray_; }

  // The outlets and the state the tests look at.
  ClearPrintOutlets& outlets() { return o_; }
  const ClearPrintOutlets& outlets() const { return o_; }
  const std::shared_ptr<ZEPMaintenance>& maintenance() const { return maintenance_; }
  const std::optional<std::int16_t>& cleardebugFlag() const { return cleardebugFlag_; }
  bool clearprintdebugFlag() const { return clearprintdebugFlag_; }
  const platform::Dictionary& plistDictionary() const { return plistDictionary_; }
  platform::Dictionary& plistDictionary() { return plistDictionary_; }

 protected:
  std::string nibName() const override { return "ClearPrint"; }
  platform::ui::View* rootView() const override { return o_.clearPrintView; }
  void initializePanelControls() override;
  void adjustViewDirectionAndPlaceControls() override;
  void selectUIItems() override;
  // The skeleton's masking step is not used: updateUI masks nothing, the
  // callers of maskUIItems(bool) say what to enable.
  void maskUIItems() override {}

 private:
  friend class dialogpane::PanelSkeleton;
  ClearPrintPDE2();
  // The panel's own construction steps after the skeleton's.
  void finishConstruction(const dialogpane::PanelArguments& arguments);
  // The constructor's printer-state request (PPD refresh or status).
  void requestPrinterRefresh();
  // The print-quality question of the user-defined area; answers the
  // updated ID of the validation that follows, none when the ticket refused
  // the raised quality.
  std::optional<std::int16_t> askForClearCoatQuality(std::int16_t area, std::int16_t oldArea,
                                                     const printmodel::NumberList& allowed);
  // A value into the ticket, then the store; false when the ticket refuses.
  bool storeSetting(const platform::Value& value, std::string_view key);
  // The common control action: the chosen value written unless unchanged.
  bool writeChoice(const platform::Value& value, std::string_view key);
  // The user-defined area's picture for the inversion and pattern chosen.
  std::string customModePicture() const;
  void showPicture(std::string_view name);
  void setFormControlsVisibility(std::int16_t area, std::int16_t customMode);
  bool isRemoteQueue() const;
  // The title of the pop-up item with that value in the regular or bold font.
  void setItemBold(const platform::Value& value, bool bold);

  // --- the form list's own steps (clear_print_form_list.cpp) ---
  // The records of the queue's PPD (or the model's saved list before 10.7).
  void readFormRecords();
  std::shared_ptr<ZEPClearForm2> makeFormRow(const platform::Dictionary& record) const;
  void sortFormRows(const std::vector<platform::ui::SortDescriptor>& descriptors);
  // The identifier of a row: the first whose record carries its name.
  std::optional<std::string> identifierOfRow(long row) const;
  bool confirmFormDeletion() const;
  void finishFormDeletion();
  // Leaves the table without data source and delegate when the panel goes
  // (a renderer may keep the table's view longer).
  struct FormTableLink {
    platform::ui::TableView* table = nullptr;
    FormTableLink() = default;
    FormTableLink(const FormTableLink&) = delete;
    FormTableLink& operator=(const FormTableLink&) = delete;
    ~FormTableLink();
  };

  ClearPrintOutlets o_;
  std::shared_ptr<ZEPMaintenance> maintenance_;
  std::shared_ptr<platform::DialogPrinter> ClearPMPrinter_;
  // The form table's rows, owned.
  std::vector<std::shared_ptr<ZEPClearForm2>> formArray_;
  // The rows chosen in custom mode 2.
  RowIndexes createRows_;
  // The printer's forms: identifier -> form record.
  platform::Dictionary plistDictionary_;
  // The area chosen in the hidden clear-coat mode.
  std::optional<std::int16_t> cleardebugFlag_;
  // The identifiers of the forms chosen in custom mode 2.
  std::vector<std::string> currentUUIDs_;
  // The hidden print mode, armed at print time.
  bool clearprintdebugFlag_ = false;
  // The form records were read since the panel was last shown.
  bool firstPlistReaded_ = false;
  bool isFormSelected_ = false;
  // Set while the custom-mode radio action runs.
  bool isUserRadioSelected_ = false;
  FormTableLink formTableLink_;
};

// The first count characters (code points) of UTF-8 text; a character is
// never split.
std::string clearFormNamePrefix(std::string_view text, std::size_t count);
// The number of characters (code points) of UTF-8 text.
std::size_t clearFormNameLength(std::string_view text);
