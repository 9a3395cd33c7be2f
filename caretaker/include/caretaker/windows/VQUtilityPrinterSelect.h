// VQUtilityPrinterSelect: the printer list (nib "PrinterSelect", built in
// code). It lists the suite's queues sorted by printer name; the
// maintenance button (or a double click on a row) checks that each chosen
// queue still exists and has a function to offer, then closes the window
// and reports the choice; any other close reports a cancel. The
// master-setup subclass lists only the queues of one model.
//
// Instead of the two closing notifications the list calls its owner's
// callbacks (once per window).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/VQUtilityLocalize.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/windows/printer_select_rules.h"
#include "platform/ui/alert.h"
#include "platform/ui/button.h"
#include "platform/ui/table_view.h"
#include "platform/ui/window.h"
#include "platform/ui/window_delegate.h"

namespace caretaker {

// The printer list's texts from "ZEPLocalizeSelectInfo", function
// "PrinterSelectWindow".
class VQUtilityLocalizePrinterSelect : public VQUtilityLocalize {
 public:
  VQUtilityLocalizePrinterSelect();
  std::string windowTitle() const;
  std::string nameColumnTitle() const;
  std::string kindColumnTitle() const;
  std::string okButtonTitle() const;
  std::string cancelButtonTitle() const;
  std::string maintenanceButtonTitle() const;
  std::string alertMessageTitle() const;

 private:
  std::string text(std::string_view key) const;
};

// What the list asks of the system and the application delegate.
struct PrinterSelectEnvironment {
  // The system's printer list (empty when there is none).
  std::function<std::vector<platform::PrinterDescription>()> printers;
  // The record of one printer (printerModelWithSelectedPrinter).
  PrinterModelBuilder printerModel;
  // checkSupportFunctionWithPrinterModel.
  std::function<bool(const VQUtilityPrinterModel&)> supportsFunction;
  // The developer folder exists (isSimulatDebugMode).
  std::function<bool()> hasDeveloperFolder;
  // The modifier keys of the event being handled.
  std::function<std::uint32_t()> modifierFlags;
  // The environment of the running program.
  static PrinterSelectEnvironment system();
};

class VQUtilityPrinterSelect : public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate,
                               public platform::ui::WindowDelegate {
 public:
  struct Closed {
    // "PrinterSelect Closed With OK": the chosen models in row order.
    std::function<void(const std::vector<VQUtilityPrinterModel>& chosen, int debugMode)> ok;
    // "PrinterSelect Closed With Cancel".
    std::function<void()> cancel;
  };

  // The list of every queue of the suite, loaded and laid out.
  static std::shared_ptr<VQUtilityPrinterSelect> make(PrinterSelectEnvironment environment,
                                                      Closed closed);
  ~VQUtilityPrinterSelect() override;

  const std::shared_ptr<platform::ui::Window>& window() const { return window_; }
  void showWindow();
  platform::ui::TableView& selectTableView() const { return *table_; }
  platform::ui::Button& maintenanceButton() const { return *maintenanceButton_; }
  platform::ui::Button& cancelButton() const { return *cancelButton_; }
  const std::vector<VQUtilityPrinterModel>& zep_printerModelArray() const { return models_; }
  int debugMode() const { return debugMode_; }
  bool isShowingAlert() const { return queueAlert_ != nullptr; }

  // A freshly built list is not empty.
  bool isQueueCountCorrect();
  // One of "ZEPRemoveQueue", "ZEPQueueNone", "ZEPSupportFunctionNone" as a
  // sheet on the list; another key shows nothing.
  void showPrinterAlertDialogWithKey(std::string_view key);
  // The message an alert of that key shows, in the user's language; empty
  // for a key that names no alert.
  static std::string alertMessageTextWithKey(std::string_view key);
  // The maintenance button's action.
  void maintenanceBtnClick();

  // The rows: the suite's printers (the subclass narrows them).
  virtual std::vector<VQUtilityPrinterModel> kelvoPrinterListArray();

  // --- table and window ---
  long numberOfRowsInTableView(platform::ui::TableView& table) override;
  platform::Value objectValueForTableColumn(platform::ui::TableView& table,
                                            const platform::ui::TableColumn& column,
                                            long row) override;
  void sortDescriptorsDidChange(platform::ui::TableView& table,
                                const std::vector<platform::ui::SortDescriptor>& old) override;
  void selectionDidChange(platform::ui::TableView& table) override;
  void windowWillClose(platform::ui::Window& window) override;

 protected:
  VQUtilityPrinterSelect(PrinterSelectEnvironment environment, Closed closed);
  // Builds the window and fills the rows.
  void awakeFromNib();

 private:
  std::string_view checkSelectPrinterQueue();
  std::string_view checkSelectPrinterSupportFunction();
  std::vector<VQUtilityPrinterModel> selectedModels() const;
  void alertEnded(std::string key, long returnCode);
  void replaceRows(std::vector<VQUtilityPrinterModel> rows);

  PrinterSelectEnvironment environment_;
  Closed closed_;
  VQUtilityLocalizePrinterSelect texts_;
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::TableView> table_;
  std::shared_ptr<platform::ui::Button> cancelButton_;
  std::shared_ptr<platform::ui::Button> maintenanceButton_;
  std::vector<VQUtilityPrinterModel> models_;
  platform::ui::IndexSet indexSet_;
  std::shared_ptr<platform::ui::Alert> queueAlert_;
  int debugMode_ = 0;
  bool isMaintenance_ = false;
  bool reported_ = false;
};

// The master-setup list: only the queues whose model name equals the
// requested one ignoring case.
class VQUtilityMasterSetupPrinterList : public VQUtilityPrinterSelect {
 public:
  static std::shared_ptr<VQUtilityMasterSetupPrinterList> make(PrinterSelectEnvironment environment,
                                                               Closed closed,
                                                               std::string modelName);
  const std::string& selectedPrinterModel() const { return selectedPrinterModel_; }
  std::vector<VQUtilityPrinterModel> kelvoPrinterListArray() override;

 private:
  VQUtilityMasterSetupPrinterList(PrinterSelectEnvironment environment, Closed closed,
                                  std::string modelName);
  std::string selectedPrinterModel_;
};

}  // namespace caretaker
