#include "print_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/printing/cups_ppd.h"
#include "platform/printing/job_submission.h"
#include "platform/printing/page_format.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings_values.h"
#include "platform/ui/alert.h"

namespace kelvoprint {

PrintWindow::PrintWindow(std::vector<std::string> printers, const std::string& chosen,
                         std::filesystem::path file)
    : printers_(std::move(printers)), file_(std::move(file)) {
  setWindowTitle("Print " + QString::fromStdString(file_.filename().string()));
  setObjectName("printWindow");

  setSizeGripEnabled(true);
  printerBox_ = new QComboBox;
  printerBox_->setObjectName("printerPopup");
  notice_ = new QLabel;
  notice_->setObjectName("notice");
  notice_->setWordWrap(true);
  notice_->hide();
  panelBox_ = new QComboBox;
  panelBox_->setObjectName("panelPopup");
  panelArea_ = new QScrollArea;
  panelArea_->setObjectName("panelArea");
  panelArea_->setWidgetResizable(false);
  panelArea_->setFrameShape(QFrame::NoFrame);
  panelArea_->setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to the panel's controls

  paperBox_ = new QComboBox;
  paperBox_->setObjectName("paperPopup");
  orientationBox_ = new QComboBox;
  orientationBox_->setObjectName("orientationPopup");
  orientationBox_->addItem("Portrait", int(platform::kPMPortrait));
  orientationBox_->addItem("Landscape", int(platform::kPMLandscape));
  duplexBox_ = new QComboBox;
  duplexBox_->setObjectName("duplexPopup");
  duplexBox_->addItem("Off", int(platform::kPMDuplexNone));
  duplexBox_->addItem("Long-edge binding", int(platform::kPMDuplexNoTumble));
  duplexBox_->addItem("Short-edge binding", int(platform::kPMDuplexTumble));
  copiesBox_ = new QSpinBox;
  copiesBox_->setObjectName("copiesField");
  copiesBox_->setRange(1, 999);
  summaryPage_ = new QWidget;
  summaryPage_->setObjectName("summaryPane");
  summaryGrid_ = new QGridLayout(summaryPage_);
  helpButton_ = new QPushButton("Help");
  helpButton_->setObjectName("helpButton");
  pdfButton_ = new QPushButton("PDF");
  pdfButton_->setObjectName("pdfButton");
  cancelButton_ = new QPushButton("Cancel");
  cancelButton_->setObjectName("cancelButton");
  printButton_ = new QPushButton("Print");
  printButton_->setObjectName("printButton");
  printButton_->setDefault(true);

  auto* settings = new QFormLayout;
  settings->addRow("Printer:", printerBox_);
  settings->addRow("", notice_);
  settings->addRow("Copies:", copiesBox_);
  settings->addRow("Paper:", paperBox_);
  settings->addRow("Orientation:", orientationBox_);
  settings->addRow("Two-sided:", duplexBox_);
  settings->addRow("Panel:", panelBox_);
  addPaperRows(*settings);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(helpButton_);
  buttons->addWidget(pdfButton_);
  buttons->addStretch();
  buttons->addWidget(cancelButton_);
  buttons->addWidget(printButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(settings);
  layout->addWidget(panelArea_, 1);
  layout->addLayout(buttons);

  connect(printerBox_, &QComboBox::activated, this, [this](int index) {
    choosePrinter(printerBox_->itemData(index).toString().toStdString());
  });
  connect(panelBox_, &QComboBox::activated, this, [this](int index) { choosePanel(index); });
  connect(paperBox_, &QComboBox::activated, this, [this](int index) { choosePaper(index); });
  connect(orientationBox_, &QComboBox::activated, this, [this](int index) {
    if (dialog_ == nullptr || dialog_->host().pageFormat() == nullptr) return;
    platform::PMSetOrientation(*dialog_->host().pageFormat(),
                               orientationBox_->itemData(index).toInt());
    dialog_->post(platform::PrintDialog::Notification::PageFormat);
    refreshSummary();
  });
  connect(duplexBox_, &QComboBox::activated, this, [this](int index) {
    if (dialog_ == nullptr) return;
    dialog_->setDuplex(duplexBox_->itemData(index).toUInt());
    refreshSummary();
  });
  connect(copiesBox_, &QSpinBox::valueChanged, this, [this](int copies) {
    if (dialog_ != nullptr)
      dialog_->host().printSettings()->setValue("copies", platform::Value(copies));
  });
  connect(helpButton_, &QPushButton::clicked, this, [this] { help(); });
  connect(cancelButton_, &QPushButton::clicked, this, [this] {
    if (dialog_ != nullptr) dialog_->cancel();
    reject();
  });
  connect(printButton_, &QPushButton::clicked, this, [this] { print(); });

  fillPrinterList();
  fillWorkflowMenu();
  if (printers_.empty()) {
    printButton_->setEnabled(false);
    pdfButton_->setEnabled(false);
    helpButton_->setEnabled(false);
    applyTabOrder();
    return;
  }
  const auto at = std::find(printers_.begin(), printers_.end(), chosen);
  printerBox_->setCurrentIndex(at == printers_.end() ? 0 : int(at - printers_.begin()));
  resize(sizeHint().expandedTo(QSize(560, 520)));
  openPrinter(printerBox_->currentData().toString().toStdString());
}

PrintWindow::~PrintWindow() {
  // The renderers show the panels' views: they go before the dialog.
  renderers_.clear();
  // The pages not shown belong to nobody but the window.
  if (panelArea_->widget() != nullptr) panelArea_->takeWidget();
  for (auto& [index, page] : pages_) delete page;
  delete summaryPage_;
}

platform::uiqt::ViewRenderer* PrintWindow::currentRenderer() const {
  const auto found = renderers_.find(current_);
  return found == renderers_.end() ? nullptr : found->second.get();
}

QString PrintWindow::notice() const { return notice_->isVisible() ? notice_->text() : QString(); }

// -1 when the printer has no option left for Printer Options.
int PrintWindow::genericPaneIndex() const {
  if (dialog_ == nullptr || !genericPaneOffered_) return -1;
  return static_cast<int>(dialog_->panels().size());
}

void PrintWindow::choosePrinter(const std::string& name) {
  if (name == printer_) return;
  printerBox_->setCurrentIndex(printerBox_->findData(QString::fromStdString(name)));
  // The new printer keeps the copies and the page's orientation.
  openPrinter(name, currentChoices(false));
}

void PrintWindow::openPrinter(const std::string& name, const std::optional<Choices>& carried) {
  const bool change = dialog_ != nullptr;
  // A printer change: the panels save their values, the new printer is
  // loaded and its panels restore theirs.
  if (change) {
    for (const auto& panel : dialog_->panels()) panel.panel->saveValuesAndReturnError();
  }
  const int copies = copiesBox_->value();
  if (panelArea_->widget() != nullptr) panelArea_->takeWidget();
  renderers_.clear();
  for (auto& [index, page] : pages_) delete page;
  pages_.clear();
  current_ = -1;
  dialog_.reset();
  printer_ = name;
  notice_->hide();

  auto opened = platform::PrintDialog::openQueue(name);
  if (!opened) {
    // The extension (or the printer) failed: the generic pane still works.
    const std::string failure = opened.message();
    platform::PrintDialog::Options options;
    options.extension = "";  // none: the generic pane alone
    opened = platform::PrintDialog::openQueue(name, options);
    notice_->setText(
        QString::fromStdString((opened ? "The printer's dialog extension could not be loaded: "
                                       : "The printer could not be opened: ") +
                               failure));
    notice_->show();
  }
  panelBox_->clear();
  if (!opened) {
    printButton_->setEnabled(false);
    pdfButton_->setEnabled(false);
    applyTabOrder();
    return;
  }
  dialog_ = std::move(opened).value();
  printButton_->setEnabled(true);
  pdfButton_->setEnabled(pdfButton_->menu() != nullptr && !pdfButton_->menu()->isEmpty());
  if (carried) {
    carryOver(*carried);
  } else if (change) {
    for (const auto& panel : dialog_->panels()) panel.panel->restoreValuesAndReturnError();
  }
  for (const auto& panel : dialog_->panels())
    panelBox_->addItem(QString::fromStdString(panel.name.empty() ? panel.kind : panel.name));
  // Printer Options only when some option is left for it; the summary last.
  genericPaneOffered_ = !dialog_->genericPaneKeywords().empty();
  if (genericPaneOffered_) panelBox_->addItem("Printer Options");
  panelBox_->addItem("Summary");
  if (!carried || !carried->everything)
    dialog_->host().printSettings()->setValue("copies", platform::Value(copies));
  fillHostSettings();
  choosePanel(0);
}

void PrintWindow::fillHostSettings() {
  paperBox_->clear();
  ppd_file_t* ppd = dialog_->host().ppdFile();
  ppd_option_t* sizes = ppd != nullptr ? platform::ppd::findOption(ppd, "PageSize") : nullptr;
  const auto pageFormat = dialog_->host().pageFormat();
  const std::string current =
      pageFormat != nullptr && pageFormat->paper ? pageFormat->paper->ppdPaperName : std::string();
  for (int i = 0; sizes != nullptr && i < sizes->num_choices; ++i) {
    const ppd_choice_t& choice = sizes->choices[i];
    paperBox_->addItem(QString::fromUtf8(choice.text), QString::fromUtf8(choice.choice));
    if (current == choice.choice) paperBox_->setCurrentIndex(i);
  }
  paperBox_->setEnabled(paperBox_->count() > 0);
  if (pageFormat != nullptr)
    orientationBox_->setCurrentIndex(pageFormat->orientation == platform::kPMLandscape ? 1 : 0);
  platform::PMDuplexMode duplex = platform::kPMDuplexNone;
  platform::PMGetDuplex(*dialog_->host().printSettings(), &duplex);
  duplexBox_->setCurrentIndex(duplexBox_->findData(int(duplex)));
  duplexBox_->setEnabled(ppd != nullptr && platform::ppd::findOption(ppd, "Duplex") != nullptr);
  fillPaperSettings();
}

void PrintWindow::choosePanel(int index) {
  if (dialog_ == nullptr || index < 0 || index > summaryIndex()) return;
  if (index == summaryIndex()) {
    if (panelArea_->widget() != nullptr) panelArea_->takeWidget();
    current_ = index;
    panelBox_->setCurrentIndex(index);
    refreshSummary();
    panelArea_->setWidget(summaryPage_);
    afterPanelChange();
    return;
  }
  platform::ui::View* view = nullptr;
  if (index == genericPaneIndex()) {
    view = &dialog_->genericPane();
  } else if (dialog_->showPanel(static_cast<std::size_t>(index))) {
    view = dialog_->currentPanelView();
  }
  if (view == nullptr) {
    // The panel shown refused to hide: it stays chosen.
    panelBox_->setCurrentIndex(current_);
    return;
  }
  if (panelArea_->widget() != nullptr) panelArea_->takeWidget();
  if (renderers_.count(index) == 0) {
    auto* page = new QWidget;
    page->setObjectName("panelPage");
    pages_[index] = page;
    auto renderer = std::make_unique<platform::uiqt::ViewRenderer>(view->shared_from_this(), page);
    // The page follows the panel view's size (a panel may grow or shrink).
    auto follow = [page, view] {
      page->setFixedSize(platform::uiqt::ViewRenderer::qtGeometry(*view).size());
    };
    follow();
    renderer->setAfterSync([this, follow] {
      follow();
      afterPanelChange();
    });
    renderers_[index] = std::move(renderer);
  }
  if (panelArea_->widget() == summaryPage_) panelArea_->takeWidget();
  panelArea_->setWidget(pages_[index]);
  current_ = index;
  panelBox_->setCurrentIndex(index);
  renderers_[index]->syncNow();
  afterPanelChange();
}

void PrintWindow::afterPanelChange() {
  growToShowPanel();
  applyTabOrder();
}

void PrintWindow::help() {
  if (dialog_ != nullptr && !dialog_->help()) return;  // the panel showed its own page
  QMessageBox::information(
      this, "Print Help",
      "Choose a printer, then its settings in the panels. Print sends the file to the "
      "printer; Cancel closes the dialog without printing.");
}

namespace {

// The name of the item at a destination location (a file URL), as the PDF
// menu lists it.
std::string itemName(const std::optional<std::string>& location) {
  std::optional<std::string> name;
  if (location) name = platform::lastPathComponentOfURL(*location);
  return name && !name->empty() ? *name : std::string("the PDF-workflow item");
}

}  // namespace

bool PrintWindow::print() {
  if (dialog_ == nullptr) return false;
  // Fields still being edited are taken over first; what they refuse keeps
  // the window open.
  applyPages();
  applyCustomSize();
  if (!printButton_->isEnabled()) return false;
  // The host's Print path: each panel may warn (a modal alert) and keep the
  // dialog open; then the saves, the closing and the hand-off.
  const Choices before = currentChoices(true);
  const auto outcome = dialog_->print(file_);
  using Status = platform::PrintDialog::PrintOutcome::Status;
  if (outcome.status == Status::KeptOpen) return false;
  if (outcome.status == Status::Refused) {
    // Nothing was asked of the panels: the dialog is as it was.
    tellAboutRefusal(outcome.message);
    return false;
  }
  const bool handedToItem = outcome.status == Status::Printed &&
                            outcome.destinationType == platform::kPMDestinationProcessPDF;
  // An item took the job (one of the PDF menu, or the print preview's for a
  // job with the preview box ticked): done, as with a job submitted. The
  // person goes on in the item's own window; where it keeps the job is its
  // own business.
  if (handedToItem) {
    handedToItem_ = chosenItem_ ? chosenItem_ : itemName(outcome.destinationLocation);
    accept();
    return true;
  }
  if (outcome.status == Status::Failed) {
    tellAboutRefusal(outcome.message);
    // The panels were closed for printing: the printer is opened again
    // with every choice as it was, so the dialog stays usable.
    const std::string printer = printer_;
    renderers_.clear();
    dialog_.reset();
    printer_.clear();
    openPrinter(printer, before);
    return false;
  }
  jobID_ = outcome.jobID.value_or(0);
  accept();
  return true;
}

}  // namespace kelvoprint
