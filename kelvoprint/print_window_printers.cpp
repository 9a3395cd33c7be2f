// The print window's printers: the list as the scheduler describes its
// queues, and the choices a reopened dialog takes over.

#include <QComboBox>
#include <QLabel>

#include "platform/printing/cups_ppd.h"
#include "platform/printing/page_format.h"
#include "platform/printing/printers.h"
#include "print_window.h"

namespace kelvoprint {

namespace {

const char* stateWord(platform::PrinterState state) {
  switch (state) {
    case platform::PrinterState::Processing:
      return "printing";
    case platform::PrinterState::Stopped:
      return "stopped";
    case platform::PrinterState::Idle:
      break;
  }
  return "idle";
}

// "name — location — state", the location left out when there is none.
QString printerTitle(const platform::PrinterDescription& printer) {
  QString title = QString::fromStdString(printer.id);
  if (!printer.location.empty()) title += " — " + QString::fromStdString(printer.location);
  title += " — " + QString(stateWord(printer.state));
  if (!printer.acceptingJobs) title += ", not accepting jobs";
  return title;
}

}  // namespace

void PrintWindow::fillPrinterList() {
  printerBox_->clear();
  auto described = platform::copyPrinterList();
  for (const auto& name : printers_) {
    platform::PrinterDescription printer;
    printer.id = name;
    if (described) {
      for (const auto& listed : *described)
        if (listed.id == name) printer = listed;
    }
    printerBox_->addItem(printerTitle(printer), QString::fromStdString(name));
    if (!printer.acceptingJobs)
      printerBox_->setItemData(printerBox_->count() - 1,
                               "The queue does not accept jobs now: a job sent to it is refused.",
                               Qt::ToolTipRole);
  }
  if (!printers_.empty()) return;
  // No printer to offer: say whether none is set up or the scheduler that
  // would know cannot be reached.
  if (!described) {
    // The list's reason names the scheduler's address when it cannot be
    // reached; shown as a sentence.
    QString reason = QString::fromStdString(described.message());
    if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
    notice_->setText(reason + ".");
  } else {
    notice_->setText("No printer is set up. Add a printer to print.");
  }
  notice_->show();
}

PrintWindow::Choices PrintWindow::currentChoices(bool everything) const {
  Choices choices;
  choices.everything = everything;
  if (dialog_ == nullptr) return choices;
  if (auto settings = dialog_->host().printSettings()) choices.settings = settings->values();
  if (auto pageFormat = dialog_->host().pageFormat()) {
    choices.orientation = pageFormat->orientation;
    if (pageFormat->paper) choices.paper = pageFormat->paper->ppdPaperName;
  }
  return choices;
}

// The reopened dialog's page format and print settings as they were, then
// every panel restores its controls from them (as after a printer change).
// A printer change carries the orientation and the copies only: the other
// choices belong to the old printer's PPD.
void PrintWindow::carryOver(const Choices& choices) {
  auto pageFormat = dialog_->host().pageFormat();
  auto settings = dialog_->host().printSettings();
  if (choices.everything) {
    if (!choices.paper.empty()) dialog_->setPaper(choices.paper);
    ppd_file_t* ppd = dialog_->host().ppdFile();
    for (const auto& entry : choices.settings) {
      // A PPD option is marked again (the conflicts are worked out from the
      // marks); any other setting is stored as it was.
      if (ppd != nullptr && platform::ppd::findOption(ppd, entry.key.c_str()) != nullptr &&
          entry.value.isString())
        dialog_->host().willChangePPDOptionKeyValue(entry.key, entry.value.stringValue());
      else if (settings != nullptr)
        settings->setValue(entry.key, entry.value);
    }
  } else if (settings != nullptr) {
    if (const auto* copies = choices.settings.find("copies"))
      settings->setValue("copies", *copies);
  }
  if (pageFormat != nullptr && pageFormat->orientation != choices.orientation) {
    platform::PMSetOrientation(*pageFormat, static_cast<std::uint16_t>(choices.orientation));
    dialog_->post(platform::PrintDialog::Notification::PageFormat);
  }
  for (const auto& panel : dialog_->panels()) panel.panel->restoreValuesAndReturnError();
}

}  // namespace kelvoprint
