// kelvo-print: the standalone print dialog. See arguments.cpp for the
// command line and print_window.h for the window.
#include <cups/cups.h>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "arguments.h"
#include "platform/printdialog/dialog_acts.h"
#include "platform/printing/printers.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "platform/ui_qt/display.h"
#include "platform/ui_qt/qt_platform.h"
#include "print_window.h"
#include "print_window_files.h"

namespace {

int fail(int status, const std::string& message) {
  std::cerr << "kelvo-print: " << message << "\n";
  return status;
}

// The scheduler's default queue, or none.
std::string defaultPrinter() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (dest == nullptr) return {};
  std::string name = dest->name != nullptr ? dest->name : "";
  cupsFreeDests(1, dest);
  return name;
}

// Waits, for at most a bound, until the window system has shown the window,
// then paints it once more so the frame is complete on the server.
bool waitForFirstFrame(QWidget& window) {
  if (!platform::uiqt::waitUntilExposed(window)) return false;
  window.repaint();
  QApplication::processEvents();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto parsed = kelvoprint::parseArguments(arguments);
  if (std::holds_alternative<kelvoprint::HelpRequested>(parsed)) {
    std::cout << kelvoprint::usageText();
    return 0;
  }
  if (const auto* message = std::get_if<std::string>(&parsed)) {
    std::cerr << "kelvo-print: " << *message << "\n" << kelvoprint::usageText();
    return kelvoprint::kUsage;
  }
  const auto request = std::get<kelvoprint::Request>(parsed);

  // What cannot be printed is refused before any window: a document the
  // scheduler could not take, a printer it does not know. A person who
  // started the program from a desktop sees it in a message box.
  std::optional<std::string> refusal = kelvoprint::documentRefusal(request.file);
  std::vector<std::string> printers;
  std::string chosen;
  if (!refusal) {
    auto list = platform::copyPrinterList();
    if (list) {
      for (const auto& printer : *list) printers.push_back(printer.id);
    }
    if (!list) {
      refusal = list.message();  // names the scheduler's address when it cannot be reached
    } else if (request.printer) {
      if (std::find(printers.begin(), printers.end(), *request.printer) == printers.end())
        refusal = "no printer \"" + *request.printer + "\"";
      else
        chosen = *request.printer;
    } else {
      chosen = defaultPrinter();
    }
  }

  const bool display = platform::uiqt::hasDisplay();
  if (refusal) {
    if (!display) return fail(kelvoprint::kUsage, *refusal);
    QApplication application(argc, argv);
    kelvoprint::showRefusalBox(*refusal);  // says it on standard error too
    return kelvoprint::kUsage;
  }
  if (!display)
    return fail(kelvoprint::kNoDisplay,
                "no display: set DISPLAY to the X display to show the dialog on");
  QApplication application(argc, argv);
  QApplication::setLayoutDirection(
      platform::ui::Application::shared().userInterfaceLayoutDirection() ==
              platform::ui::LayoutDirection::RightToLeft
          ? Qt::RightToLeft
          : Qt::LeftToRight);
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window(printers, chosen, request.file);
  if (request.panel) {
    const auto index =
        window.dialog() != nullptr ? window.dialog()->findPanel(*request.panel) : std::nullopt;
    if (!index) return fail(kelvoprint::kUsage, "no panel \"" + *request.panel + "\"");
    window.choosePanel(static_cast<int>(*index));
  }
  // The acts go through the widget model, as pde-host's do; the window's
  // renderer then shows what the panels made of them. A panel brought to
  // the front is chosen as the Panel pop-up chooses it.
  for (const auto& act : request.acts) {
    if (window.dialog() == nullptr)
      return fail(kelvoprint::kUsage, "no dialog to act on: " + window.notice().toStdString());
    const auto bringToFront = [&window](std::size_t panel) {
      window.choosePanel(static_cast<int>(panel));
      return window.dialog()->currentPanel() == panel;
    };
    const platform::Status done = platform::performDialogAct(*window.dialog(), act, bringToFront);
    if (!done) return fail(kelvoprint::kUsage, done.message());
  }

  if (request.screenshot) {
    window.show();
    if (!waitForFirstFrame(window)) return fail(kelvoprint::kUsage, "the window was never shown");
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    if (!shot.save(QString::fromStdString(request.screenshot->string()), "PNG"))
      return fail(kelvoprint::kUsage, "cannot write " + request.screenshot->string());
    std::cout << "screenshot " << request.screenshot->string() << " " << window.width() << "x"
              << window.height() << "\n";
    if (window.dialog() != nullptr) window.dialog()->cancel();
    return kelvoprint::kPrinted;
  }
  // The dialog is a modal session: the run loop turns in the modal-panel
  // mode while it is up.
  platform::ui::Window session;
  session.setIdentifier("printDialog");
  {
    const auto modal = platform::ui::Application::shared().beginModalSessionForWindow(session);
    window.exec();
  }
  if (const auto job = window.jobID()) {
    std::cout << "job " << *job << "\n";
    return kelvoprint::kPrinted;
  }
  if (const auto& item = window.handedToItem()) {
    std::cout << "handed to \"" << *item << "\"\n";
    return kelvoprint::kPrinted;
  }
  return kelvoprint::kCancelled;
}
