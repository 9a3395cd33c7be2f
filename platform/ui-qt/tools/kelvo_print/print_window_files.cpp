// What the print window tells about the document and the job: a document
// or job the printer refused, and a job handed to the print preview.
#include "print_window_files.h"

#include <QApplication>
#include <QMessageBox>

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
  if (qApp == nullptr) return;
  QMessageBox box(QMessageBox::Critical, "Print", "The document cannot be printed.",
                  QMessageBox::Ok);
  box.setObjectName("refusalBox");
  box.setTextFormat(Qt::PlainText);
  box.setInformativeText(QString::fromStdString(message));
  box.exec();
}

void PrintWindow::tellAboutRefusal(const std::string& message) {
  platform::ui::Alert alert;
  alert.setMessageText("The document could not be printed on \"" + printer_ + "\".");
  alert.setInformativeText(message);
  alert.addButtonWithTitle("OK");
  alert.runModal();
}

void PrintWindow::tellAboutPreview(const std::string& keptIn) {
  std::string folder = keptIn;
  while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
  // The preview item handed the job to the print preview, which reads it
  // from the job folder the item names first and prints it from its window.
  platform::ui::Alert alert;
  alert.setMessageText("The job went to the print preview.");
  alert.setInformativeText(
      "Nothing was printed yet: print it from the print preview, which takes the job from " +
      (folder.empty() ? std::string("the preview's folder") : folder) + ".");
  alert.addButtonWithTitle("OK");
  alert.runModal();
}

}  // namespace kelvoprint
