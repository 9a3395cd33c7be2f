// The print window's paper and page settings: the pages to print, the
// paper (a PPD size, or a custom size typed in the locale's unit within the
// printer's limits) and the "scale to fit" destination paper. Each goes to
// the dialog host, which refuses what the printer cannot take; a refused
// page range or custom size is shown beside its field and keeps Print
// disabled until it is mended.
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>
#include <optional>

#include "platform/core/system.h"
#include "print_window.h"

namespace kelvoprint {
namespace {

// The custom size's unit: millimetres where the locale measures metric,
// else inches.
struct LengthUnit {
  const char* name;
  double points;  // points in one unit
  int decimals;
};

LengthUnit localeUnit() {
  if (platform::currentLocale().usesMetricSystem) return {"mm", 72.0 / 25.4, 1};
  return {"in", 72.0, 2};
}

QString inUnit(double points, const LengthUnit& unit) {
  return QString::number(points / unit.points, 'f', unit.decimals);
}

// A length typed in the unit, in points; nullopt when the text is no
// finite number (the locale's decimal mark and the point both read).
std::optional<double> typedLength(const QString& text, const LengthUnit& unit) {
  bool ok = false;
  double value = QLocale::system().toDouble(text.trimmed(), &ok);
  if (!ok) value = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value * unit.points;
}

constexpr const char* kCustomPaper = "Custom";

}  // namespace

void PrintWindow::addPaperRows(QFormLayout& form) {
  pagesField_ = new QLineEdit;
  pagesField_->setObjectName("pagesField");
  pagesField_->setPlaceholderText("All");
  pagesField_->setToolTip("Empty for all pages, or pages and ranges such as 1-3,5");
  pagesMessage_ = new QLabel;
  pagesMessage_->setObjectName("pagesMessage");
  pagesMessage_->setWordWrap(true);
  pagesMessage_->hide();

  const LengthUnit unit = localeUnit();
  customSize_ = new QWidget;
  customSize_->setObjectName("customSize");
  customWidth_ = new QLineEdit;
  customWidth_->setObjectName("customWidthField");
  customHeight_ = new QLineEdit;
  customHeight_->setObjectName("customHeightField");
  auto* sizeRow = new QHBoxLayout(customSize_);
  sizeRow->setContentsMargins(0, 0, 0, 0);
  sizeRow->addWidget(customWidth_);
  sizeRow->addWidget(new QLabel("×"));
  sizeRow->addWidget(customHeight_);
  sizeRow->addWidget(new QLabel(unit.name));
  customSize_->hide();
  customMessage_ = new QLabel;
  customMessage_->setObjectName("customSizeMessage");
  customMessage_->setWordWrap(true);
  customMessage_->hide();

  destinationPaperBox_ = new QComboBox;
  destinationPaperBox_->setObjectName("destinationPaperPopup");

  // After the copies row: the pages; after the paper row: the custom size
  // and the destination paper.
  const auto after = [&form](QWidget* field) {
    int row = -1;
    QFormLayout::ItemRole role{};
    form.getWidgetPosition(field, &row, &role);
    return row + 1;
  };
  form.insertRow(after(copiesBox_), "Pages:", pagesField_);
  form.insertRow(after(pagesField_), "", pagesMessage_);
  form.insertRow(after(paperBox_), "", customSize_);
  form.insertRow(after(customSize_), "", customMessage_);
  form.insertRow(after(customMessage_), "Scale to fit paper:", destinationPaperBox_);

  connect(pagesField_, &QLineEdit::editingFinished, this, [this] { applyPages(); });
  // Typed pages are taken over when the edit ends; a refused entry is
  // checked again at each keystroke, so Print returns once it is mended.
  connect(pagesField_, &QLineEdit::textEdited, this, [this] {
    if (pagesRefused_) applyPages();
  });
  connect(customWidth_, &QLineEdit::editingFinished, this, [this] { applyCustomSize(); });
  connect(customHeight_, &QLineEdit::editingFinished, this, [this] { applyCustomSize(); });
  connect(destinationPaperBox_, &QComboBox::activated, this,
          [this](int index) { chooseDestinationPaper(index); });
}

void PrintWindow::fillPaperSettings() {
  const auto pageFormat = dialog_->host().pageFormat();
  const bool customNow =
      pageFormat != nullptr && pageFormat->paper && pageFormat->paper->ppdPaperName.empty();
  if (customNow) paperBox_->setCurrentIndex(paperBox_->findData(QString(kCustomPaper)));
  customSize_->setVisible(customNow);
  customMessage_->hide();
  customSizeRefused_ = false;

  destinationPaperBox_->clear();
  destinationPaperBox_->addItem("None", QString());
  for (int i = 0; i < paperBox_->count(); ++i) {
    const QString name = paperBox_->itemData(i).toString();
    if (name != kCustomPaper) destinationPaperBox_->addItem(paperBox_->itemText(i), name);
  }
  destinationPaperBox_->setCurrentIndex(0);
  destinationPaperBox_->setEnabled(destinationPaperBox_->count() > 1);
  // The pages typed stay with a new printer.
  applyPages();
}

void PrintWindow::choosePaper(int index) {
  if (dialog_ == nullptr) return;
  const QString name = paperBox_->itemData(index).toString();
  if (name != kCustomPaper) {
    customSize_->hide();
    customMessage_->hide();
    customSizeRefused_ = false;
    dialog_->setPaper(name.toStdString());
    updatePrintButton();
    refreshSummary();
    return;
  }
  // The custom size starts as the paper chosen before it.
  const LengthUnit unit = localeUnit();
  if (const auto pageFormat = dialog_->host().pageFormat();
      pageFormat != nullptr && pageFormat->paper && customWidth_->text().isEmpty()) {
    customWidth_->setText(inUnit(pageFormat->paper->width, unit));
    customHeight_->setText(inUnit(pageFormat->paper->height, unit));
  }
  customSize_->show();
  applyCustomSize();
}

void PrintWindow::applyCustomSize() {
  if (dialog_ == nullptr || !customSize_->isVisibleTo(this)) return;
  const LengthUnit unit = localeUnit();
  const auto width = typedLength(customWidth_->text(), unit);
  const auto height = typedLength(customHeight_->text(), unit);
  const auto limits = dialog_->customPaperLimits();
  QString refusal;
  if (!limits) {
    refusal = "This printer takes no custom paper size.";
  } else if (!width || !height || !dialog_->setCustomPaper(*width, *height).ok()) {
    refusal = QString("Width %1 to %2 %5, height %3 to %4 %5.")
                  .arg(inUnit(limits->minWidth, unit), inUnit(limits->maxWidth, unit),
                       inUnit(limits->minHeight, unit), inUnit(limits->maxHeight, unit), unit.name);
  }
  customSizeRefused_ = !refusal.isEmpty();
  customMessage_->setText(refusal);
  customMessage_->setVisible(customSizeRefused_);
  updatePrintButton();
  refreshSummary();
}

void PrintWindow::chooseDestinationPaper(int index) {
  if (dialog_ == nullptr) return;
  dialog_->setDestinationPaper(destinationPaperBox_->itemData(index).toString().toStdString());
  refreshSummary();
}

void PrintWindow::applyPages() {
  if (dialog_ == nullptr) return;
  const auto set = dialog_->setPageRanges(pagesField_->text().toStdString());
  pagesRefused_ = !set.ok();
  pagesMessage_->setText(QString::fromStdString(set.message()));
  pagesMessage_->setVisible(pagesRefused_);
  updatePrintButton();
}

void PrintWindow::updatePrintButton() {
  printButton_->setEnabled(dialog_ != nullptr && !pagesRefused_ && !customSizeRefused_);
}

}  // namespace kelvoprint
