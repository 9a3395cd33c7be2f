// kelvo-print against a private scheduler: what it refuses before any
// window, the screenshot of model 611's dialog as the X server shows it,
// Print from the window, whose job reaches the capture filter with the
// options pde-host --print reports for the same queue, a warning raised by
// Print whose second button keeps the window open without a job, and the
// focus Tab moves seen on the screen.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "../print_window.h"
#include "../print_window_files.h"
#include "kelvo_print_fixture.h"
#include "platform/printing/page_format.h"
#include "platform/ui/button.h"
#include "platform/ui/key_view_loop.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/testing.h"
#include "platform/ui_qt/qt_platform.h"
#include "show_watch.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/stand_in_preview.h"
#include "suitetest/suite_install.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_application.h"

namespace {

const std::filesystem::path kFixtures = UIQT_FIXTURE_PPD_DIR;

// The signals of the object that something is connected to, as Qt's own
// dump of the object lists them under "SIGNALS OUT" ("signal: clicked(bool)").
std::set<std::string> connectedSignals(QObject& object) {
  static std::vector<std::string>* captured = nullptr;
  std::vector<std::string> lines;
  captured = &lines;
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (captured != nullptr) captured->push_back(text.toStdString());
      });
  object.dumpObjectInfo();
  qInstallMessageHandler(previous);
  captured = nullptr;
  std::set<std::string> connected;
  bool out = false;
  for (const std::string& line : lines) {
    if (line.find("SIGNALS OUT") != std::string::npos) {
      out = true;
    } else if (line.find("SIGNALS IN") != std::string::npos) {
      out = false;
    } else if (const auto at = line.find("signal: "); out && at != std::string::npos) {
      connected.insert(line.substr(at + 8));
    }
  }
  return connected;
}

std::map<std::string, std::string> parseOptions(const std::string& line) {
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(line.c_str(), 0, &options);
  std::map<std::string, std::string> parsed;
  for (int i = 0; i < count; ++i) parsed[options[i].name] = options[i].value;
  cupsFreeOptions(count, options);
  return parsed;
}

// Model 611's PPD with one more paper, chosen by default, that the panel's
// checks at Print warn about: a strip 100 mm wide and 5 m long (283.46 x
// 14173.23 points), a custom size to the printer, which fitted to the width
// of the 609.6 mm roll would grow 6.1 times, to about 30 m.
std::string withLongStripPaper(std::string text) {
  const std::pair<std::string, std::string> additions[] = {
      {"*PageSize iso-a4/",
       "*PageSize long-strip/Long Strip: \"<</PageSize[283.46 14173.23]/ImagingBBox "
       "null>>setpagedevice\"\n"},
      {"*PageRegion iso-a4/",
       "*PageRegion long-strip/Long Strip: \"<</PageSize[283.46 14173.23]/ImagingBBox "
       "null>>setpagedevice\"\n"},
      {"*ImageableArea iso-a4/",
       "*ImageableArea long-strip/Long Strip: \"8.50 8.50 274.96 14164.73\"\n"},
      {"*PaperDimension iso-a4/", "*PaperDimension long-strip/Long Strip: \"283.46 14173.23\"\n"},
  };
  for (const auto& [before, line] : additions) {
    const auto at = text.find(before);
    if (at == std::string::npos) return {};
    text.insert(at, line);
  }
  suitetest::PPDVariant longByDefault;
  longByDefault.lines["DefaultPageSize"] = ": long-strip";
  longByDefault.lines["DefaultPageRegion"] = ": long-strip";
  longByDefault.lines["DefaultImageableArea"] = ": long-strip";
  longByDefault.lines["DefaultPaperDimension"] = ": long-strip";
  return suitetest::applyPPDVariant(text, longByDefault);
}

// A ZIP archive holding one empty file "a": its local header, central
// directory entry and end record (PKWARE's APPNOTE), all sizes and CRCs 0.
std::string zipArchive() {
  const unsigned char bytes[] = {
      // local file header: signature, version 10, flags, method 0 (stored),
      // time, date, CRC, sizes, name length 1, extra 0, "a"
      0x50, 0x4b, 0x03, 0x04, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
      0x00, 0x00, 'a',
      // central directory header for "a" at offset 0
      0x50, 0x4b, 0x01, 0x02, 0x14, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 'a',
      // end of central directory: 1 entry, directory 47 bytes at offset 31
      0x50, 0x4b, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x2f, 0x00,
      0x00, 0x00, 0x1f, 0x00, 0x00, 0x00, 0x00, 0x00};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

using kelvoprinttest::KelvoPrint;

TEST_F(KelvoPrint, RefusesBadInputBeforeAnyWindow) {
  ASSERT_TRUE(
      cupsd_->addQueue("klv_s1000", kFixtures / "kelvo-klv-s1000-pro.ppd", "file:///dev/null")
          .ok());
  const std::string file = document().string();
  const auto empty = root_.path() / "empty.pdf";
  suitetest::writeTextFile(empty, "");
  const auto archive = root_.path() / "archive.zip";
  suitetest::writeTextFile(archive, zipArchive());
  struct Case {
    std::vector<std::string> arguments;
    bool display;
    int exitStatus;
    const char* named;  // what standard error names
  };
  const Case cases[] = {
      {{file}, false, 3, "DISPLAY"},
      // Refused before any window (without a display: with one, a message
      // box would wait for a person too).
      {{(root_.path() / "missing.pdf").string()}, false, 2, "missing.pdf"},
      {{"--printer", "no_such_queue", file}, false, 2, "no_such_queue"},
      {{root_.path().string()}, false, 2, "folder"},
      {{empty.string()}, false, 2, "empty"},
      {{archive.string()}, false, 2, "application/zip"},
      {{"--printer", "klv_s1000", "--panel", "no.such.Kind", file}, true, 2, "no.such.Kind"},
      {{"--bogus", file}, true, 2, "--bogus"},
      {{}, true, 2, "FILE"},
      {{file, file}, true, 2, file.c_str()},
  };
  for (const auto& c : cases) {
    auto result = run(KELVO_PRINT_PROGRAM, c.arguments, c.display);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.named << "\n" << result.err;
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
  }
  // A scheduler that cannot be reached is named, not taken for one without
  // printers.
  const std::string nowhere = (root_.path() / "no-scheduler.sock").string();
  auto unreachable = run(KELVO_PRINT_PROGRAM, {"--printer", "klv_s1000", file}, false,
                         {{"CUPS_SERVER", nowhere}});
  EXPECT_EQ(unreachable.exitStatus, 2) << unreachable.err;
  EXPECT_NE(unreachable.err.find("cannot be reached"), std::string::npos) << unreachable.err;
  EXPECT_NE(unreachable.err.find(nowhere), std::string::npos) << unreachable.err;
  // Without --printer too: the dialog does not open on a scheduler it
  // cannot list printers from.
  auto unreachableDefault = run(KELVO_PRINT_PROGRAM, {file}, false, {{"CUPS_SERVER", nowhere}});
  EXPECT_EQ(unreachableDefault.exitStatus, 2) << unreachableDefault.err;
  EXPECT_NE(unreachableDefault.err.find(nowhere), std::string::npos) << unreachableDefault.err;
  auto help = run(KELVO_PRINT_PROGRAM, {"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.out.find("--screenshot"), std::string::npos);
}

TEST_F(KelvoPrint, TheScreenshotOfModel611IsTheWindowAsShown) {
  ASSERT_TRUE(
      cupsd_->addQueue("klv_s1000", kFixtures / "kelvo-klv-s1000-pro.ppd", "file:///dev/null")
          .ok());
  // The first panel (quality and media), and the colour panel chosen.
  const std::vector<std::string> panels[] = {{},
                                             {"--panel", "org.kelvo.vq.print.pde.ColorOptionKind"}};
  std::vector<QImage> pictures;
  for (const auto& panel : panels) {
    const auto shot = root_.path() / ("dialog" + std::to_string(pictures.size()) + ".png");
    std::vector<std::string> arguments = {"--printer", "klv_s1000"};
    arguments.insert(arguments.end(), panel.begin(), panel.end());
    arguments.insert(arguments.end(), {"--screenshot", shot.string(), document().string()});
    auto result = run(KELVO_PRINT_PROGRAM, arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // "screenshot FILE WxH": the window's size as the program knew it.
    int width = 0, height = 0;
    const auto at = result.out.rfind(' ');
    ASSERT_NE(at, std::string::npos) << result.out;
    ASSERT_EQ(std::sscanf(result.out.c_str() + at + 1, "%dx%d", &width, &height), 2) << result.out;
    const QImage picture(QString::fromStdString(shot.string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(width, height));
    // Not blank: a drawn dialog has text, frames and controls in many shades.
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 2)
      for (int x = 0; x < picture.width(); x += 2) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
    pictures.push_back(picture);
  }
  EXPECT_NE(pictures[0], pictures[1]);
}

TEST_F(KelvoPrint, PrintSendsTheOptionsPdeHostPrintReportsForTheSameQueue) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  const auto ppd = suitetest::writePPDVariant(root_.path(), "611.ppd", "kelvo-klv-s1000-pro.ppd",
                                              suitetest::optionsCaptureVariant());
  ASSERT_TRUE(cupsd_->addQueue("klv_s1000", ppd, "file:///dev/null").ok());
  // pde-host presses Print without handing a document off: the options it
  // reports are those the job would carry.
  auto reported = run(PDE_HOST_PROGRAM, {"--queue", "klv_s1000", "--print"});
  ASSERT_EQ(reported.exitStatus, 0) << reported.err;
  const auto line = reported.out.find("options: ");
  ASSERT_NE(line, std::string::npos) << reported.out;
  const auto start = line + std::string("options: ").size();
  const auto expected =
      parseOptions(reported.out.substr(start, reported.out.find('\n', start) - start));
  ASSERT_FALSE(expected.empty());

  pointAtTheTestsScheduler();
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", document());
  ASSERT_TRUE(window.notice().isEmpty()) << window.notice().toStdString();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  auto* print = window.findChild<QPushButton*>("printButton");
  ASSERT_NE(print, nullptr);
  suitetest::XInput input;
  input.click(print->mapToGlobal(print->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.jobID().has_value(); }, 10000));

  auto state = cupsd_->waitForJobState(*window.jobID(), {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  const auto arrived = capture->options();
  for (const auto& [name, value] : expected) {
    ASSERT_EQ(arrived.count(name), 1u) << name;
    EXPECT_EQ(arrived.at(name), value) << name;
  }
}

// The PDF menu offers the items installed in "/Library/PDF Services";
// choosing one hands the document to it as Print does for destination 5
// ("<item> TITLE OPTIONS PDF PRINTER-ID"), nothing goes to the queue, and
// the window closes.
TEST_F(KelvoPrint, ThePdfMenuHandsTheDocumentToTheChosenItemInsteadOfTheQueue) {
  ASSERT_TRUE(addModel611ForThisProcess());
  const std::string item = "Kelvo lumaTRAVE Free Layout";
  const auto items = install_->folder() / "PDF Services";
  std::filesystem::create_directories(items);
  const auto ran = root_.path() / "ran";
  // An item of the suite takes the four values on standard input, each
  // ended by a NUL byte; this one notes them one a line.
  suitetest::writeTextFile(items / item, "#!/bin/sh\n[ \"$1\" = --arguments-on-stdin ] && tr '\\0' "
                                         "'\\n' > '" + ran.string() + "'\n");
  std::filesystem::permissions(items / item, std::filesystem::perms::owner_all);

  platform::uiqt::QtPlatform qt;
  const auto pdf = document();
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", pdf);
  ASSERT_TRUE(showActive(window));
  auto* menu = window.findChild<QMenu*>("pdfMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(window.findChild<QPushButton*>("pdfButton")->isEnabled());
  QAction* chosen = nullptr;
  for (QAction* action : menu->actions())
    if (action->text().toStdString() == item) chosen = action;
  ASSERT_NE(chosen, nullptr);
  chosen->trigger();

  EXPECT_EQ(window.handedToItem(), item);
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_FALSE(window.jobID().has_value());
  const std::string arguments = suitetest::readTextFile(ran);
  std::vector<std::string> lines;
  std::istringstream in(arguments);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u) << arguments;
  EXPECT_EQ(lines[0], "document.pdf");
  EXPECT_NE(lines[1].find("PageSize="), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], pdf.string());
  EXPECT_EQ(lines[3], "klv_s1000");
  EXPECT_EQ(jobsOf("klv_s1000"), 0);
}

TEST_F(KelvoPrint, AWarningOfPrintAnsweredByItsSecondButtonKeepsTheWindowOpenAndSubmitsNothing) {
  const std::string text =
      withLongStripPaper(suitetest::readTextFile(kFixtures / "kelvo-klv-s1000-pro.ppd"));
  ASSERT_FALSE(text.empty());
  const auto ppd = root_.path() / "611-long.ppd";
  suitetest::writeTextFile(ppd, text);
  ASSERT_TRUE(cupsd_->addQueue("klv_s1000", ppd, "file:///dev/null").ok());

  // What pde-host reports for the same queue and choices, the second button
  // answering.
  auto reported = run(PDE_HOST_PROGRAM, {"--queue", "klv_s1000", "--paper", "long-strip",
                                         "--preset", "KLVQFitRollPaperWidth=2", "--preset",
                                         "KLVQRollPaperWidth=10", "--print", "--answers", "1001"});
  EXPECT_EQ(reported.exitStatus, 1) << reported.err;
  ASSERT_NE(reported.out.find("result: kept open by"), std::string::npos) << reported.out;
  const auto line = reported.out.find("message: ");
  ASSERT_NE(line, std::string::npos) << reported.out;
  const auto start = line + std::string("message: ").size();
  const std::string expected = reported.out.substr(start, reported.out.find('\n', start) - start);
  EXPECT_NE(reported.out.find("buttons: [OK] [Cancel]"), std::string::npos) << reported.out;

  pointAtTheTestsScheduler();
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", document());
  ASSERT_TRUE(window.notice().isEmpty()) << window.notice().toStdString();
  ASSERT_NE(window.dialog(), nullptr);
  // The long strip chosen in the paper pop-up (the queue's own default
  // paper is a custom size to the scheduler), and the page fitted to the
  // width of the 609.6 mm roll (entry 10), as a saved preset brings it.
  auto* paper = window.findChild<QComboBox*>("paperPopup");
  ASSERT_NE(paper, nullptr);
  const int strip = paper->findData(QString("long-strip"));
  ASSERT_GE(strip, 0);
  paper->setCurrentIndex(strip);
  emit paper->activated(strip);
  platform::Dictionary fitted;
  fitted.set("KLVQFitRollPaperWidth", platform::Value("2"));
  fitted.set("KLVQRollPaperWidth", platform::Value("10"));
  window.dialog()->applyPreset(fitted);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  auto* print = window.findChild<QPushButton*>("printButton");
  ASSERT_NE(print, nullptr);

  // The warning runs its own modal loop inside the click on Print: the
  // watch answers it from within that loop once it is shown, clicking its
  // second button through the X server as a person would.
  suitetest::XInput input;
  QString warning;
  QStringList buttons;
  uiqttest::ShowWatch<QMessageBox> watch([&](QMessageBox& box) {
    if (!warning.isEmpty()) return;
    warning = box.text();
    QList<QAbstractButton*> answers;
    for (QAbstractButton* button : box.buttons())
      if (box.buttonRole(button) != QMessageBox::HelpRole) answers << button;
    for (QAbstractButton* button : answers) buttons << button->text();
    if (answers.size() >= 2)
      input.click(answers.at(1)->mapToGlobal(answers.at(1)->rect().center()));
  });
  input.click(print->mapToGlobal(print->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !warning.isEmpty() && QApplication::activeModalWidget() == nullptr; }, 20000));

  EXPECT_EQ(warning.toStdString(), expected);
  EXPECT_EQ(buttons, (QStringList{"OK", "Cancel"}));
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.jobID().has_value());
  EXPECT_EQ(jobsOf("klv_s1000"), 0);
  window.dialog()->cancel();
}


std::string optionValue(const platform::JobOptions& options, const std::string& name) {
  for (const auto& [key, value] : options)
    if (key == name) return value;
  return "(none)";
}

// The choices of a dialog as the job would carry them, and as its controls
// show them: the media type, the cyan slider and the copies.
struct Shown {
  std::string media;
  double cyan = 0;
  int copies = 0;
};

Shown shownChoices(kelvoprint::PrintWindow& window) {
  Shown shown;
  auto* dialog = window.dialog();
  if (dialog == nullptr) return shown;
  window.choosePanel(0);
  if (auto* media = platform::ui::find<platform::ui::PopUpButton>(*dialog->currentPanelView(),
                                                                  "mediaTypePopup");
      media != nullptr && media->selectedItem() != nullptr)
    shown.media = media->selectedItem()->title();
  const auto colour = dialog->findPanel("org.kelvo.vq.print.pde.ColorOptionKind");
  if (colour) {
    window.choosePanel(static_cast<int>(*colour));
    if (auto* cyan =
            platform::ui::find<platform::ui::Slider>(*dialog->currentPanelView(), "cyanSlider"))
      shown.cyan = cyan->value();
  }
  shown.copies = window.findChild<QSpinBox*>("copiesField")->value();
  return shown;
}

TEST_F(KelvoPrint, AQueueRefusingTheJobKeepsEveryChoiceAndTheAlertNamesQueueAndReason) {
  captureQueue611();
  pointAtTheTestsScheduler();
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", document());
  ASSERT_NE(window.dialog(), nullptr) << window.notice().toStdString();
  auto* dialog = window.dialog();

  // Another media type than the default, the cyan slider at its top, three
  // copies.
  window.choosePanel(0);
  auto* media =
      platform::ui::find<platform::ui::PopUpButton>(*dialog->currentPanelView(), "mediaTypePopup");
  ASSERT_NE(media, nullptr);
  // The first shown media type below the one chosen (grouped pop-ups hold
  // them in submenus).
  std::string chosenMedia;
  const std::string before = media->selectedItem() != nullptr ? media->selectedItem()->title() : "";
  std::function<void(const platform::ui::Menu&)> pick = [&](const platform::ui::Menu& menu) {
    for (const auto& item : menu.items()) {
      if (!chosenMedia.empty() || item->isHidden() || !item->isEnabled()) continue;
      if (item->submenu() != nullptr) {
        pick(*item->submenu());
      } else if (!item->isSeparatorItem() && !item->representedObject().isNull() &&
                 item->title() != before &&
                 platform::ui::select(*media, item->representedObject())) {
        chosenMedia = item->title();
      }
    }
  };
  pick(*media->menu());
  ASSERT_FALSE(chosenMedia.empty());
  ASSERT_EQ(media->selectedItem()->title(), chosenMedia);
  const auto colour = dialog->findPanel("org.kelvo.vq.print.pde.ColorOptionKind");
  ASSERT_TRUE(colour);
  window.choosePanel(static_cast<int>(*colour));
  auto* cyan = platform::ui::find<platform::ui::Slider>(*dialog->currentPanelView(), "cyanSlider");
  ASSERT_NE(cyan, nullptr);
  ASSERT_NE(cyan->value(), cyan->sliderCell().maxValue());
  ASSERT_TRUE(platform::ui::drag(*cyan, cyan->sliderCell().maxValue()));
  window.findChild<QSpinBox*>("copiesField")->setValue(3);
  const Shown chosen{chosenMedia, cyan->sliderCell().maxValue(), 3};
  const auto optionsBefore = dialog->jobOptions();
  ASSERT_EQ(optionValue(optionsBefore, "copies"), "3");

  ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_REJECT_JOBS, "klv_s1000").ok());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  const auto alert = pressAndAnswerTheAlert(window, "printButton");

  EXPECT_NE(alert.text.indexOf("\"klv_s1000\""), -1) << alert.text.toStdString();
  EXPECT_NE(alert.informative.indexOf("not accepting jobs"), -1)
      << alert.informative.toStdString();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.jobID().has_value());
  ASSERT_NE(window.dialog(), nullptr);
  const Shown after = shownChoices(window);
  EXPECT_EQ(after.media, chosen.media);
  EXPECT_EQ(after.cyan, chosen.cyan);
  EXPECT_EQ(after.copies, chosen.copies);
  EXPECT_EQ(window.dialog()->jobOptions(), optionsBefore);
  window.dialog()->cancel();
}

TEST_F(KelvoPrint, ThePrinterListMarksAQueueNotAcceptingJobsAndAChangeKeepsLandscape) {
  for (const char* queue : {"klv_s1000", "klv_s1000_b"})
    ASSERT_TRUE(
        cupsd_->addQueue(queue, kFixtures / "kelvo-klv-s1000-pro.ppd", "file:///dev/null").ok());
  ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_REJECT_JOBS, "klv_s1000_b").ok());
  pointAtTheTestsScheduler();
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({"klv_s1000", "klv_s1000_b"}, "klv_s1000", document());
  ASSERT_NE(window.dialog(), nullptr) << window.notice().toStdString();
  // Name, location (none set), state.
  auto* printers = window.findChild<QComboBox*>("printerPopup");
  ASSERT_NE(printers, nullptr);
  ASSERT_EQ(printers->count(), 2);
  EXPECT_EQ(printers->itemText(0), "klv_s1000 — idle");
  EXPECT_EQ(printers->itemText(1), "klv_s1000_b — idle, not accepting jobs");

  auto* orientation = window.findChild<QComboBox*>("orientationPopup");
  ASSERT_NE(orientation, nullptr);
  const int landscape = orientation->findText("Landscape");
  orientation->setCurrentIndex(landscape);
  emit orientation->activated(landscape);

  window.choosePrinter("klv_s1000_b");
  ASSERT_NE(window.dialog(), nullptr);
  EXPECT_EQ(window.dialog()->host().printSettings() != nullptr, true);
  EXPECT_EQ(window.dialog()->host().pageFormat()->orientation, platform::kPMLandscape);
  EXPECT_EQ(orientation->currentText(), "Landscape");
  // IPP's orientation-requested: 4 is landscape.
  EXPECT_EQ(optionValue(window.dialog()->jobOptions(), "orientation-requested"), "4");
  window.dialog()->cancel();
}

TEST_F(KelvoPrint, TabVisitsTheHostsControlsThePanelsInKeyViewOrderThenTheButtons) {
  ASSERT_TRUE(addModel611ForThisProcess());
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", document());
  ASSERT_TRUE(showActive(window));
  auto* renderer = window.currentRenderer();

  // What a person meets pressing Tab from the printer pop-up: the host's
  // controls, the panel's controls top to bottom and leading to trailing
  // (the model's key-view loop), Help, the PDF menu (when an item is
  // installed), Cancel, Print; never a container.
  std::vector<QWidget*> expected;
  for (const char* name : {"printerPopup", "copiesField", "pagesField", "paperPopup",
                           "destinationPaperPopup", "orientationPopup", "duplexPopup",
                           "panelPopup"})
    expected.push_back(window.findChild<QWidget*>(name));
  for (platform::ui::View* view : platform::ui::keyViewLoop(renderer->root())) {
    QWidget* widget = renderer->widgetFor(*view);
    ASSERT_NE(widget, nullptr) << view->identifier();
    if ((widget->focusPolicy() & Qt::TabFocus) == 0) {
      for (QWidget* child : widget->findChildren<QWidget*>())
        if ((child->focusPolicy() & Qt::TabFocus) != 0) {
          widget = child;
          break;
        }
    }
    expected.push_back(widget);
  }
  for (const char* name : {"helpButton", "pdfButton", "cancelButton", "printButton"})
    expected.push_back(window.findChild<QWidget*>(name));
  std::erase_if(expected, [](QWidget* w) { return w == nullptr || !w->isEnabled(); });
  ASSERT_GT(expected.size(), 10u);

  expected.front()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == expected.front(); }));
  std::vector<QWidget*> visited = {QApplication::focusWidget()};
  for (std::size_t i = 1; i <= expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  // Round the loop, back at the printer pop-up.
  expected.push_back(expected.front());
  auto names = [](const std::vector<QWidget*>& widgets) {
    std::vector<std::string> out;
    for (QWidget* w : widgets)
      out.push_back(w == nullptr ? "(none)"
                                 : w->objectName().toStdString() + ":" + w->metaObject()->className());
    return out;
  };
  EXPECT_EQ(names(visited), names(expected));
  window.dialog()->cancel();
}

TEST_F(KelvoPrint, TabMovesAFocusIndicationTheScreenShows) {
  ASSERT_TRUE(addModel611ForThisProcess());
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", document());
  ASSERT_TRUE(showActive(window));

  // A widget's pixels as the X server shows them, once every pending paint
  // has been flushed to it.
  auto onScreen = [&window](QWidget* widget) {
    QApplication::processEvents();
    const QRect area(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    return window.screen()
        ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
        .toImage();
  };
  auto nameOf = [](QWidget* widget) {
    return widget->objectName().toStdString() + ":" + widget->metaObject()->className();
  };
  // The looks of the controls Tab reaches, as they are now.
  auto looks = [&] {
    std::map<QWidget*, QImage> all;
    for (QWidget* widget : window.findChildren<QWidget*>())
      if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) != 0)
        all[widget] = onScreen(widget);
    return all;
  };
  // Whether widget looks as before, but where another control's frame
  // overlaps its own (frames are whole pixels, so neighbours may share a
  // row): there the other's focus indication may show.
  auto looksAsBefore = [&](QWidget* widget, QImage before, const std::map<QWidget*, QImage>& others) {
    QImage now = onScreen(widget);
    const QPoint at = widget->mapTo(&window, QPoint(0, 0));
    for (const auto& [other, look] : others) {
      if (other == widget) continue;
      const QRect overlap = QRect(other->mapTo(&window, QPoint(0, 0)), other->size())
                                .intersected(QRect(at, widget->size()))
                                .translated(-at);
      if (overlap.isEmpty()) continue;
      QPainter(&now).fillRect(overlap, Qt::black);
      QPainter(&before).fillRect(overlap, Qt::black);
    }
    return now == before;
  };
  // Round the Tab loop from the printer pop-up: each control the focus
  // reaches looks different on screen from just before, and once the focus
  // has gone on it looks as before it had it (the default button keeps its
  // emphasis, which Qt's style also gives a focused button).
  QWidget* first = window.findChild<QWidget*>("printerPopup");
  ASSERT_NE(first, nullptr);
  first->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == first; }));
  std::map<QWidget*, QImage> now = looks();
  std::map<QWidget*, QImage> beforeFocus;  // each control's look before it had the focus
  std::set<QWidget*> visited = {first};
  QWidget* current = first;
  for (;;) {
    QTest::keyClick(current, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != current; }))
        << "Tab from " << nameOf(current) << " went nowhere";
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr) << "Tab from " << nameOf(current);
    ASSERT_EQ(now.count(next), 1u) << nameOf(next) << " was not shown before";
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(next) != now[next]; }, 2000))
        << nameOf(next) << " shows no focus";
    const auto* button = qobject_cast<QPushButton*>(current);
    if (beforeFocus.count(current) != 0 && !(button != nullptr && button->isDefault())) {
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return looksAsBefore(current, beforeFocus[current], now); }, 2000))
          << nameOf(current) << " still looks focused after Tab";
    }
    beforeFocus[next] = now[next];
    if (!visited.insert(next).second) break;
    now = looks();
    current = next;
  }
  EXPECT_GT(visited.size(), 10u);
  window.dialog()->cancel();
}

TEST_F(KelvoPrint, TheSummaryIsThePanelPopUpsLastPaneInEachPanelsDisplayOrder) {
  ASSERT_TRUE(
      cupsd_->addQueue("klv_s1000", kFixtures / "kelvo-klv-s1000-pro.ppd", "file:///dev/null")
          .ok());
  // pde-host's summary of the same queue: "Panel:" lines, then "  option: choice".
  auto reported = run(PDE_HOST_PROGRAM, {"--queue", "klv_s1000", "--dump", "summary"});
  ASSERT_EQ(reported.exitStatus, 0) << reported.err;
  std::vector<std::string> expected;
  std::string panel;
  std::istringstream lines(reported.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  ", 0) == 0) {
      if (!panel.empty()) expected.push_back(panel);  // a panel with entries only
      panel.clear();
      const auto colon = line.find(": ");
      expected.push_back(line.substr(2, colon - 2));
      expected.push_back(line.substr(colon + 2));
    } else if (!line.empty() && line.back() == ':') {
      panel = line.substr(0, line.size() - 1);
    }
  }
  ASSERT_GT(expected.size(), 3u) << reported.out;

  pointAtTheTestsScheduler();
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", document());
  ASSERT_NE(window.dialog(), nullptr) << window.notice().toStdString();
  auto* panels = window.findChild<QComboBox*>("panelPopup");
  EXPECT_EQ(panels->itemText(panels->count() - 1), "Summary");
  EXPECT_EQ(window.summaryIndex(), panels->count() - 1);
  window.choosePanel(window.summaryIndex());
  auto* pane = window.findChild<QWidget*>("summaryPane");
  ASSERT_NE(pane, nullptr);
  std::vector<std::string> shown;
  for (QLabel* label : pane->findChildren<QLabel*>()) shown.push_back(label->text().toStdString());
  EXPECT_EQ(shown, expected);
  window.dialog()->cancel();
}

TEST_F(KelvoPrint, DocumentsArriveConvertedByTheSchedulerAndAnArchiveIsRefused) {
  captureQueue611();
  ASSERT_NE(capture_, nullptr);
  // A 2 x 2 PNG, a PostScript page and a line of text: the scheduler's
  // filters turn each into the PDF the capture filter takes.
  const auto png = root_.path() / "picture.png";
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(png.string()), "PNG"));
  const auto postscript = root_.path() / "page.ps";
  suitetest::writeTextFile(postscript,
                           "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
                           "72 72 moveto 200 200 lineto stroke\nshowpage\n%%EOF\n");
  const auto text = root_.path() / "notes.txt";
  suitetest::writeTextFile(text, "A line of text to print.\n");
  pointAtTheTestsScheduler();
  platform::uiqt::QtPlatform qt;
  struct Case {
    std::filesystem::path file;
    const char* format;  // the MIME type the scheduler is told
  };
  const Case cases[] = {{png, "image/png"}, {postscript, "application/postscript"},
                        {text, "text/plain"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", c.file);
    ASSERT_NE(window.dialog(), nullptr) << window.notice().toStdString();
    ASSERT_TRUE(window.print());
    ASSERT_TRUE(window.jobID().has_value());
    // The scheduler's conversion (Ghostscript for PostScript) takes several
    // seconds alone and far longer on a loaded machine.
    auto state = cupsd_->waitForJobState(*window.jobID(), {IPP_JSTATE_COMPLETED},
                                         std::chrono::seconds(90));
    ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
    auto attributes = cupsd_->jobAttributes(*window.jobID());
    ASSERT_TRUE(attributes.ok()) << attributes.message();
    std::string names;
    for (const auto& [name, values] : *attributes) names += name + " ";
    ASSERT_EQ(attributes->count("document-format"), 1u) << names;
    EXPECT_EQ(attributes->at("document-format").at(0), c.format);
    // The capture filter takes PDF only: this job's options reached it.
    const auto arrived = capture_->options();
    ASSERT_EQ(arrived.count("job-uuid"), 1u) << capture_->text();
    EXPECT_EQ(arrived.at("job-uuid"), attributes->at("job-uuid").at(0));
  }

  const auto archive = root_.path() / "archive.zip";
  suitetest::writeTextFile(archive, zipArchive());
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", archive);
  ASSERT_NE(window.dialog(), nullptr);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  const auto alert = pressAndAnswerTheAlert(window, "printButton");
  EXPECT_NE(alert.informative.indexOf("application/zip"), -1) << alert.informative.toStdString();
  EXPECT_FALSE(window.jobID().has_value());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(jobsOf("klv_s1000"), 3);
  window.dialog()->cancel();
}

// With the preview box ticked Print hands the job to the preview's item,
// which hands it to the running preview: nothing goes to the queue, no
// alert comes up (nothing shows where the item keeps the job), and the
// dialog ends as after a submitted job (the program's exit status 0), so a
// second Print cannot make a second preview.
TEST_F(KelvoPrint, PreviewTickedHandsTheJobToThePreviewAndEndsTheDialog) {
  captureQueue611();
  pointAtTheTestsScheduler();
  // A print preview that runs: the item hands the job to it and starts none.
  auto runningPreview = suitetest::StandInPreview::start();
  ASSERT_TRUE(runningPreview.ok()) << runningPreview.message();
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", document());
  ASSERT_NE(window.dialog(), nullptr) << window.notice().toStdString();
  window.choosePanel(0);
  auto* preview = platform::ui::find<platform::ui::Button>(*window.dialog()->currentPanelView(),
                                                           "printPreviewCheckbox");
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(platform::ui::click(*preview));
  int alerts = 0;
  uiqttest::ShowWatch<QMessageBox> watch([&](QMessageBox& box) {
    ++alerts;
    box.reject();
  });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  auto* print = window.findChild<QPushButton*>("printButton");
  ASSERT_NE(print, nullptr);
  suitetest::XInput input;
  input.click(print->mapToGlobal(print->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 20000));

  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(window.handedToItem(), "Kelvo lumaTRAVE Preview");
  EXPECT_EQ(alerts, 0);
  const auto handedOver = (*runningPreview)->waitForJobs(1, std::chrono::seconds(30));
  ASSERT_EQ(handedOver.size(), 1u);
  const auto lines = suitetest::StandInPreview::linesOf(handedOver.front());
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(lines.front()) / "job.plist"));
  EXPECT_EQ(jobsOf("klv_s1000"), 0);
  EXPECT_FALSE(window.jobID().has_value());
}

TEST_F(KelvoPrint, HelpWithoutABrowserShowsThePagesAddress) {
  ASSERT_TRUE(
      cupsd_->addQueue("klv_s1000", kFixtures / "kelvo-klv-s1000-pro.ppd", "file:///dev/null")
          .ok());
  pointAtTheTestsScheduler();
  // No program on the path that could open a web page.
  const auto nothing = root_.path() / "no-programs";
  std::filesystem::create_directories(nothing);
  suitetest::ScopedEnvironment path("PATH", nothing.string());
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", document());
  ASSERT_NE(window.dialog(), nullptr) << window.notice().toStdString();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  const auto shown = pressAndAnswerTheAlert(window, "helpButton");
  EXPECT_EQ(shown.text, "No program to open web pages is set up.");
  EXPECT_TRUE(shown.informative.startsWith("The page's address is https://"))
      << shown.informative.toStdString();
  window.dialog()->cancel();
}

TEST_F(KelvoPrint, ARefusalBeforeAnyWindowIsShownInAMessageBox) {
  std::filesystem::path folder = root_.path();
  const auto refusal = kelvoprint::documentRefusal(folder);
  ASSERT_TRUE(refusal.has_value());
  QString text;
  QString informative;
  suitetest::XInput input;
  uiqttest::ShowWatch<QMessageBox> watch([&](QMessageBox& box) {
    text = box.text();
    informative = box.informativeText();
    QAbstractButton* first = box.buttons().value(0);
    if (first != nullptr) input.click(first->mapToGlobal(first->rect().center()));
  });
  ::testing::internal::CaptureStderr();
  kelvoprint::showRefusalBox(*refusal);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "kelvo-print: " + *refusal + "\n");  // the box's words on standard error too
  EXPECT_EQ(text, "The document cannot be printed.");
  EXPECT_EQ(informative.toStdString(), *refusal);
  EXPECT_NE(informative.indexOf("folder"), -1);
}

// Every command of the window as a person finds it (its buttons, its
// pop-ups and fields, the PDF menu's items): each shown and enabled one is
// connected to what it does; each disabled or hidden one is so for the
// reason named here. The panel's own controls are the widget model's and
// walked with it.
TEST_F(KelvoPrint, EveryCommandOfTheWindowReachesAReceiverOrIsDisabledForAReason) {
  ASSERT_TRUE(addModel611ForThisProcess());
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", document());
  ASSERT_TRUE(showActive(window));
  // The PDF menu lists the installed PDF-workflow items (another test of
  // this program may have installed one).
  auto* pdf = window.findChild<QPushButton*>("pdfButton");
  ASSERT_NE(pdf, nullptr);
  std::map<std::string, std::string> excused = {
      {"customWidthField", "shown only while the paper is a custom size"},
      {"customHeightField", "shown only while the paper is a custom size"},
  };
  if (pdf->menu() == nullptr || pdf->menu()->isEmpty())
    excused["pdfButton"] = "no PDF-workflow item is installed";
  // What each kind of control does something through.
  const auto commandSignal = [](QWidget& widget) -> const char* {
    if (qobject_cast<QPushButton*>(&widget) != nullptr) return "clicked(bool)";
    if (qobject_cast<QComboBox*>(&widget) != nullptr) return "activated(int)";
    if (qobject_cast<QSpinBox*>(&widget) != nullptr) return "valueChanged(int)";
    if (qobject_cast<QLineEdit*>(&widget) != nullptr) return "editingFinished()";
    return nullptr;
  };
  QWidget* panelArea = window.findChild<QWidget*>("panelArea");
  ASSERT_NE(panelArea, nullptr);
  std::set<std::string> used;
  int walked = 0;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    const char* signal = commandSignal(*widget);
    if (signal == nullptr || panelArea->isAncestorOf(widget)) continue;
    // The combo box's own line edit, a spin box's: part of their control.
    if (qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr ||
        qobject_cast<QSpinBox*>(widget->parentWidget()) != nullptr)
      continue;
    ++walked;
    const std::string name = widget->objectName().toStdString();
    SCOPED_TRACE(name);
    EXPECT_FALSE(name.empty()) << widget->metaObject()->className();
    if (!widget->isEnabled() || !widget->isVisibleTo(&window)) {
      EXPECT_EQ(excused.count(name), 1u) << (widget->isEnabled() ? "hidden" : "disabled") << " for no reason";
      used.insert(name);
      continue;
    }
    auto* button = qobject_cast<QPushButton*>(widget);
    if (button != nullptr && button->menu() != nullptr) {
      for (QAction* item : button->menu()->actions())
        EXPECT_EQ(connectedSignals(*item).count("triggered(bool)"), 1u) << item->text().toStdString();
      continue;
    }
    EXPECT_EQ(connectedSignals(*widget).count(signal), 1u) << "nothing hears " << signal;
  }
  EXPECT_GE(walked, 8);
  for (const auto& [name, reason] : excused) EXPECT_EQ(used.count(name), 1u) << name << " is not disabled";
}

}  // namespace
