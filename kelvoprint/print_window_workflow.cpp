// The print window's PDF menu: the PDF-workflow items installed in
// "/Library/PDF Services" (the print preview's, the free layout's). Choosing
// one sends the job to it as the dialog host's Print path does: the
// session's destination becomes 5 at the item's location, then Print runs
// the item with the document.
#include <QMenu>
#include <QPushButton>

#include "platform/printdialog/workflow_items.h"
#include "print_window.h"

namespace kelvoprint {

void PrintWindow::fillWorkflowMenu() {
  const auto items = platform::installedWorkflowItems();
  auto* menu = new QMenu(pdfButton_);
  menu->setObjectName("pdfMenu");
  for (const std::string& item : items) {
    QAction* action = menu->addAction(QString::fromStdString(item));
    action->setObjectName(QString::fromStdString(item));
    connect(action, &QAction::triggered, this, [this, item] { printToWorkflowItem(item); });
  }
  pdfButton_->setMenu(menu);
  pdfButton_->setEnabled(!items.empty());
}

bool PrintWindow::printToWorkflowItem(const std::string& name) {
  if (dialog_ == nullptr) return false;
  if (const platform::Status chosen = platform::chooseWorkflowItem(*dialog_, name); !chosen) {
    tellAboutRefusal(chosen.message());
    return false;
  }
  chosenItem_ = name;
  const bool printed = print();
  chosenItem_.reset();
  // Not taken: the printer was opened again, its destination the printer.
  return printed;
}

}  // namespace kelvoprint
