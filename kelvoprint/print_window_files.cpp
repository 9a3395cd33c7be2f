// What the print window tells about the document and the job: a document
// or job the printer refused.
#include "print_window_files.h"

#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include "platform/printdialog/document_type.h"
#include "platform/ui/alert.h"
#include "print_window.h"

namespace kelvoprint {

std::optional<std::string> documentRefusal(const std::filesystem::path& file) {
  const auto format = platform::printableDocumentFormat(file);
  if (format) return std::nullopt;
  return format.message();
}

void showRefusalBox(const std::string& message) {
  // Said on standard error as well, while the box is up: whoever started
  // the program from a terminal or a script reads it there.
  std::cerr << "kelvo-print: " << message << std::endl;
  if (qApp == nullptr) return;
  QMessageBox box(QMessageBox::Critical, "Print", "The document cannot be printed.",
                  QMessageBox::Ok);
  box.setObjectName("refusalBox");
  box.setTextFormat(Qt::PlainText);
  box.setInformativeText(QString::fromStdString(message));
  box.exec();
}

void PrintWindow::tellAboutRefusal(const std::string& message) {
  const std::string text = "The document could not be printed on \"" + printer_ + "\".";
  std::cerr << "kelvo-print: " << text << " " << message << std::endl;
  platform::ui::Alert alert;
  alert.setMessageText(text);
  alert.setInformativeText(message);
  alert.addButtonWithTitle("OK");
  alert.runModal();
}

}  // namespace kelvoprint
