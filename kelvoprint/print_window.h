// The print dialog window: the scheduler's printers (name, location, state;
// a queue not accepting jobs marked); for the chosen one the dialog host
// with the panels of the extension its PPD names (each by its panel name,
// over the rendered panel view), the generic pane and, last, the summary;
// the host's own settings (paper, orientation, two-sided, copies); Help,
// the PDF menu (the PDF-workflow items installed in "/Library/PDF
// Services"), Cancel and Print.
//
// The window is a modal session (exec()), resizable; it grows to show each
// panel whole, as far as the screen allows, and added height goes to the
// panel. Tab visits the host's controls, then the panel's in the model's
// key-view order, then Help, Cancel and Print. A printer change saves the
// panels' values, opens the new printer and restores them, keeping copies
// and orientation. Print asks the panels (their warnings are modal alerts;
// a panel's NO keeps the window open), then submits the file to the queue
// with the type its content shows; a refused job, or one kept for the
// preview, is told in an alert and the window stays with every choice.
#pragma once

#include <QDialog>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/printdialog/print_dialog.h"
#include "platform/ui_qt/view_renderer.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QGridLayout;

namespace kelvoprint {

class PrintWindow : public QDialog {
 public:
  PrintWindow(std::vector<std::string> printers, const std::string& chosen,
              std::filesystem::path file);
  ~PrintWindow() override;

  // The job submitted by Print, if one was.
  std::optional<int> jobID() const { return jobID_; }
  platform::PrintDialog* dialog() const { return dialog_.get(); }
  // The renderer of the panel shown (the generic pane included).
  platform::uiqt::ViewRenderer* currentRenderer() const;
  // What the window says about the printer (no printers, an extension that
  // failed to load); empty when all is well.
  QString notice() const;

  // The acts of the window's own controls.
  void choosePrinter(const std::string& name);
  // A panel by its place in the Panel pop-up: the extension's panels, the
  // generic pane, the summary (summaryIndex()).
  void choosePanel(int index);
  bool print();
  int summaryIndex() const;
  // The PDF menu's act (print_window_workflow.cpp): the job goes to the
  // installed PDF-workflow item name (destination 5 at its location) and
  // Print runs it; the window closes once the item took the job.
  bool printToWorkflowItem(const std::string& name);
  // The item that took the job, if one did (a PDF menu item, or the print
  // preview's for a job with the preview box ticked); the window then closed.
  const std::optional<std::string>& handedToItem() const { return handedToItem_; }

  // The window's controls in Tab order (the panel's by the model's key-view
  // loop), as set after each change.
  std::vector<QWidget*> tabOrder() const;

 private:
  // The choices a reopened dialog takes over from the one it replaces.
  struct Choices {
    platform::Dictionary settings;  // the print settings' values (all of them)
    std::string paper;              // the page format's PPD paper name
    int orientation = 1;            // kPMPortrait
    bool everything = false;        // false: orientation and copies only
  };

  void openPrinter(const std::string& name, const std::optional<Choices>& carried = std::nullopt);
  Choices currentChoices(bool everything) const;
  void carryOver(const Choices& choices);
  void fillPrinterList();
  void fillHostSettings();
  void refreshSummary();
  void help();
  int genericPaneIndex() const;
  bool genericPaneOffered_ = false;
  void afterPanelChange();
  void applyTabOrder();
  void growToShowPanel();
  void tellAboutRefusal(const std::string& message);
  // The PDF menu's items, filled once (print_window_workflow.cpp).
  void fillWorkflowMenu();

  // The host's paper and page settings (print_window_paper.cpp): the
  // pages, the paper with a custom size in the locale's unit, and the
  // "scale to fit" destination paper.
  void addPaperRows(QFormLayout& form);
  void fillPaperSettings();
  void choosePaper(int index);
  void applyCustomSize();
  void chooseDestinationPaper(int index);
  void applyPages();
  // Print is offered while the pages and the custom size are sound.
  void updatePrintButton();

  std::vector<std::string> printers_;
  std::string printer_;
  std::filesystem::path file_;
  std::unique_ptr<platform::PrintDialog> dialog_;
  std::map<int, std::unique_ptr<platform::uiqt::ViewRenderer>> renderers_;
  std::map<int, QWidget*> pages_;
  int current_ = -1;
  std::optional<int> jobID_;
  std::optional<std::string> handedToItem_;
  // The PDF menu's choice while its Print runs.
  std::optional<std::string> chosenItem_;

  QComboBox* printerBox_;
  QLabel* notice_;
  QComboBox* panelBox_;
  QScrollArea* panelArea_;
  QComboBox* paperBox_;
  QLineEdit* pagesField_ = nullptr;
  QLabel* pagesMessage_ = nullptr;
  QWidget* customSize_ = nullptr;
  QLineEdit* customWidth_ = nullptr;
  QLineEdit* customHeight_ = nullptr;
  QLabel* customMessage_ = nullptr;
  QComboBox* destinationPaperBox_ = nullptr;
  bool pagesRefused_ = false;
  bool customSizeRefused_ = false;
  QComboBox* orientationBox_;
  QComboBox* duplexBox_;
  QSpinBox* copiesBox_;
  QWidget* summaryPage_;
  QGridLayout* summaryGrid_;
  QString summaryShown_;
  QPushButton* helpButton_;
  QPushButton* pdfButton_;
  QPushButton* cancelButton_;
  QPushButton* printButton_;
};

}  // namespace kelvoprint
