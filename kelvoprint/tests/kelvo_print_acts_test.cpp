// kelvo-print's --do acts: the colour job's settings (the cyan balance and
// the intensity moved on their sliders) shown in the window and in its
// screenshot, as the X server shows them.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "../print_window.h"
#include "kelvo_print_fixture.h"
#include "platform/printdialog/dialog_acts.h"
#include "platform/ui/testing.h"
#include "platform/ui_qt/qt_platform.h"

// A namespace of its own: the test program is compiled in batches.
namespace kelvo_print_acts_test {
namespace {

using kelvoprinttest::KelvoPrint;

constexpr const char* kColourPanel = "org.kelvo.vq.print.pde.ColorOptionKind";

// The colour job's choices: the cyan slider let go at 12.2 (the balance
// takes whole steps and rounds up: 13) and the intensity at -10.
const std::vector<std::string> kColourJobActs = {"select cyanSlider 12.2",
                                                 "select intensitySlider -10"};

// Whether two pictures have the same pixels in area.
bool sameIn(const QImage& one, const QImage& other, const QRect& area) {
  return one.copy(area) == other.copy(area);
}

TEST_F(KelvoPrint, TheColourJobsActsShowInItsFieldsAndItsScreenshot) {
  ASSERT_TRUE(addModel611ForThisProcess());

  // The program's pictures of the colour panel: as it opens, and after the
  // colour job's acts.
  const auto shoot = [&](const std::string& name, std::vector<std::string> options,
                         const std::vector<std::string>& acts) {
    const auto shot = root_.path() / name;
    options.insert(options.begin(), {"--printer", "klv_s1000"});
    for (const auto& act : acts) options.insert(options.end(), {"--do", act});
    options.insert(options.end(), {"--screenshot", shot.string(), document().string()});
    const auto result = run(KELVO_PRINT_PROGRAM, options);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    return QImage(QString::fromStdString(shot.string()));
  };
  const QImage opened = shoot("opened.png", {"--panel", kColourPanel}, {});
  const QImage acted = shoot("acted.png", {"--panel", kColourPanel}, kColourJobActs);
  ASSERT_FALSE(opened.isNull());
  ASSERT_FALSE(acted.isNull());
  ASSERT_EQ(acted.size(), opened.size());
  // The panel brought to the front by an act, from the first, is chosen in
  // the window as its Panel pop-up chooses it: the same picture.
  std::vector<std::string> showThenAct = {std::string("show ") + kColourPanel};
  showThenAct.insert(showThenAct.end(), kColourJobActs.begin(), kColourJobActs.end());
  EXPECT_EQ(shoot("shown.png", {}, showThenAct), acted);

  // The same window in this process, with the same acts: what its fields
  // show, and where the rows are.
  platform::uiqt::QtPlatform qt;
  kelvoprint::PrintWindow window({"klv_s1000"}, "klv_s1000", document());
  ASSERT_NE(window.dialog(), nullptr) << window.notice().toStdString();
  const auto colour = window.dialog()->findPanel(kColourPanel);
  ASSERT_TRUE(colour);
  window.choosePanel(static_cast<int>(*colour));
  for (const auto& act : kColourJobActs) {
    const auto done = platform::performDialogAct(*window.dialog(), act);
    ASSERT_TRUE(done.ok()) << act << ": " << done.message();
  }
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  auto* renderer = window.currentRenderer();
  ASSERT_NE(renderer, nullptr);
  renderer->syncNow();
  ASSERT_EQ(window.size(), acted.size()) << "the program's window is another";
  const QImage shown = window.grab().toImage().convertToFormat(acted.format());

  struct Row {
    const char* slider;
    const char* field;
    const char* text;  // the field's text after the acts
  };
  const Row rows[] = {{"cyanSlider", "cyanNumField", "13"},
                      {"intensitySlider", "intensityNumField", "-10"}};
  auto& panel = *window.dialog()->currentPanelView();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.field);
    auto* sliderView = platform::ui::find(panel, row.slider);
    auto* fieldView = platform::ui::find(panel, row.field);
    ASSERT_NE(sliderView, nullptr);
    ASSERT_NE(fieldView, nullptr);
    QWidget* slider = renderer->widgetFor(*sliderView);
    auto* field = qobject_cast<QLineEdit*>(renderer->widgetFor(*fieldView));
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text().toStdString(), row.text);
    const QRect sliderArea(slider->mapTo(&window, QPoint(0, 0)), slider->size());
    const QRect fieldArea(field->mapTo(&window, QPoint(0, 0)), field->size());
    // The knob moved and the field changed in the program's picture ...
    EXPECT_FALSE(sameIn(acted, opened, sliderArea));
    EXPECT_FALSE(sameIn(acted, opened, fieldArea));
    // ... to what this window shows with the field reading the job's value.
    EXPECT_TRUE(sameIn(acted, shown, sliderArea));
    EXPECT_TRUE(sameIn(acted, shown, fieldArea));
  }
  window.dialog()->cancel();
}

}  // namespace
}  // namespace kelvo_print_acts_test
