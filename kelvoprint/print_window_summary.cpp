// The print window's summary, the Panel pop-up's last pane: of each panel
// that has entries, its name, then its options and choices in the order
// the panel lists them. Texts are shown as they are, never as markup.
#include <QGridLayout>
#include <QLabel>

#include "platform/printdialog/summary_lines.h"
#include "print_window.h"

namespace kelvoprint {

namespace {

QLabel* plainLabel(const std::string& text, const char* name) {
  auto* label = new QLabel(QString::fromStdString(text));
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

int PrintWindow::summaryIndex() const {
  if (dialog_ == nullptr) return 0;
  return static_cast<int>(dialog_->panels().size()) + (genericPaneOffered_ ? 1 : 0);
}

void PrintWindow::refreshSummary() {
  if (dialog_ == nullptr || current_ != summaryIndex()) return;
  const auto panels = platform::orderedSummary(dialog_->summary());
  // The summary as one text, to rebuild the pane only when it changed.
  QString text;
  for (const auto& panel : panels)
    for (const auto& [option, choice] : panel.entries)
      text += QString::fromStdString(panel.panel + "\t" + option + "\t" + choice + "\n");
  if (text == summaryShown_ && summaryGrid_->count() > 0) return;
  summaryShown_ = text;
  while (QLayoutItem* item = summaryGrid_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  int row = 0;
  for (const auto& panel : panels) {
    if (panel.entries.empty()) continue;  // a panel with nothing to say is left out
    QLabel* title = plainLabel(panel.panel, "summaryPanel");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    summaryGrid_->addWidget(title, row++, 0, 1, 2);
    for (const auto& [option, choice] : panel.entries) {
      summaryGrid_->addWidget(plainLabel(option, "summaryOption"), row, 0);
      summaryGrid_->addWidget(plainLabel(choice, "summaryChoice"), row++, 1);
    }
  }
  summaryGrid_->setRowStretch(row, 1);
  summaryGrid_->setColumnStretch(1, 1);
  summaryPage_->adjustSize();
}

}  // namespace kelvoprint
