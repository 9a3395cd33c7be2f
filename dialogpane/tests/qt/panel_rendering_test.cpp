// The quality/media panel of the sample models rendered under Xvfb: every
// widget stands at its view's frame and shows the state the model's dump
// gives; a real click through the X server (on an item of a grouped media
// submenu, on the panel's print preview check box) reaches the model method
// the headless tests call and leaves the panel as the headless act does; a
// right-to-left run mirrors the widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardItemModel>
#include <cmath>
#include <optional>

#include "suitetest/panel_fixture.h"
#include "platform/core/notification_center.h"
#include "platform/ui/dump.h"
#include "platform/ui/misc_views.h"
#include "platform/ui/notifications.h"
#include "platform/ui/testing.h"
#include "platform/ui_qt/qt_platform.h"
#include "shown_view.h"
#include "widget_geometry.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;
using platform::Value;
using uiqttest::ShownView;

class QtPanel : public dialogpanetest::Panel {
 protected:
  void SetUp() override {
    suitetest::applicationOnXvfb();
    Panel::SetUp();
    qt_.emplace();
  }
  void TearDown() override {
    qt_.reset();
    Panel::TearDown();
  }

  // A second panel for the same fixture, driven headless beside the
  // rendered one: its host's print settings are the ticket a headless act
  // gives.
  std::shared_ptr<QualityMediaPDE2> headlessTwin(const std::string& fixture,
                                                 const suitetest::PPDVariant& variant = {}) {
    const auto ppd = suitetest::writePPDVariant(root_.path(), "twin-" + fixture, fixture, variant);
    auto host = platform::PrintDialogHost::openLocalPPDFile(ppd);
    EXPECT_TRUE(host.ok()) << host.message();
    twinHost_ = std::move(host).value();
    auto panels = plugIn_.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, twinHost_);
    if (!panels || panels->empty()) return nullptr;
    auto panel = std::dynamic_pointer_cast<QualityMediaPDE2>(panels->front());
    EXPECT_NE(panel->panelView(), nullptr);
    panel->willShow();
    return panel;
  }

  std::optional<platform::uiqt::QtPlatform> qt_;
  std::shared_ptr<platform::PrintDialogHost> twinHost_;
};

// The menu a grouped pop-up's button opens, or null.
QMenu* popUpMenu(QWidget* widget) {
  return qobject_cast<QMenu*>(widget->property("popUpMenu").value<QObject*>());
}

bool dumped(const Value& d, const char* key) { return d[key] == Value(true); }

// A menu's actions against the dumped items (titles, enabled, hidden,
// submenus).
void expectMenuFollows(const QMenu& menu, const Value& items, const std::string& where) {
  const auto* list = items.asArray();
  ASSERT_NE(list, nullptr) << where;
  const auto actions = menu.actions();
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(list->size())) << where;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Value& item = (*list)[i];
    const QAction* action = actions[static_cast<qsizetype>(i)];
    const std::string at = where + " item " + std::to_string(i);
    if (dumped(item, "separator")) {
      EXPECT_TRUE(action->isSeparator()) << at;
      continue;
    }
    EXPECT_EQ(action->data().toString().toStdString(), item["title"].stringValue()) << at;
    EXPECT_EQ(action->isVisible(), !dumped(item, "hidden")) << at;
    // Qt disables the actions it hides.
    if (action->isVisible()) {
      EXPECT_EQ(action->isEnabled(), dumped(item, "enabled")) << at;
    }
    if (!item["submenu"].isNull()) {
      ASSERT_NE(action->menu(), nullptr) << at;
      expectMenuFollows(*action->menu(), item["submenu"], at);
    }
  }
}

// Every widget of the tree against the view it shows and the model's dump
// of that view.
void expectWidgetsFollow(const View& view, const Value& d, const ShownView& shown) {
  const std::string where = view.className() + " #" + view.identifier();
  uiqttest::expectWidgetAtFrame(view, shown, where);
  QWidget* w = shown.widget(&view);
  ASSERT_NE(w, nullptr) << where;
  if (dynamic_cast<const ProgressIndicator*>(&view) == nullptr) {
    EXPECT_EQ(w->isHidden(), dumped(d, "hidden")) << where;
  }
  if (!d["enabled"].isNull()) {
    EXPECT_EQ(w->testAttribute(Qt::WA_ForceDisabled), !dumped(d, "enabled")) << where;
  }
  EXPECT_EQ(w->toolTip().toStdString(), d["toolTip"].stringValue()) << where;

  if (QMenu* menu = popUpMenu(w)) {
    // A grouped pop-up: a combo box showing the title, opening menus.
    EXPECT_EQ(qobject_cast<QComboBox*>(w)->currentText().toStdString(), d["title"].stringValue())
        << where;
    expectMenuFollows(*menu, d["items"], where);
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    const auto* items = d["items"].asArray();
    ASSERT_NE(items, nullptr) << where;
    ASSERT_EQ(combo->count(), static_cast<int>(items->size())) << where;
    EXPECT_EQ(combo->currentIndex(), d["selectedIndex"].intValue()) << where;
    const auto* rows = qobject_cast<QStandardItemModel*>(combo->model());
    const auto* list = qobject_cast<QListView*>(combo->view());
    for (int i = 0; i < combo->count(); ++i) {
      const Value& item = (*items)[static_cast<std::size_t>(i)];
      if (dumped(item, "separator")) continue;
      EXPECT_EQ(combo->itemText(i).toStdString(), item["title"].stringValue()) << where << " " << i;
      EXPECT_EQ(rows->item(i)->isEnabled(), dumped(item, "enabled")) << where << " " << i;
      EXPECT_EQ(list->isRowHidden(i), dumped(item, "hidden")) << where << " " << i;
    }
  } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
    EXPECT_EQ(box->text().toStdString(), d["title"].stringValue()) << where;
    EXPECT_EQ(box->isChecked(), d["state"].intValue() == 1) << where;
  } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !d["title"].isNull()) {
    if (!button->text().isEmpty() && button->text() != "?") {
      EXPECT_EQ(button->text().toStdString(), d["title"].stringValue()) << where;
    }
  } else if (auto* label = qobject_cast<QLabel*>(w); label && !d["text"].isNull()) {
    EXPECT_EQ(label->text().toStdString(), d["text"].stringValue()) << where;
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    EXPECT_EQ(edit->text().toStdString(), d["text"].stringValue()) << where;
  } else if (auto* slider = qobject_cast<QSlider*>(w)) {
    const auto* model = dynamic_cast<const Slider*>(&view);
    const double range = model->sliderCell().maxValue() - model->sliderCell().minValue();
    const double fraction =
        range == 0 ? 0 : (model->value() - model->sliderCell().minValue()) / range;
    EXPECT_NEAR(
        double(slider->value() - slider->minimum()) / (slider->maximum() - slider->minimum()),
        fraction, 0.001)
        << where;
  }
  if (const auto* cells = d["cells"].asArray()) {
    const auto radios = w->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(radios.size(), static_cast<qsizetype>(cells->size())) << where;
    for (std::size_t i = 0; i < cells->size(); ++i) {
      EXPECT_EQ(radios[i]->text().toStdString(), (*cells)[i]["title"].stringValue()) << where;
      EXPECT_EQ(radios[i]->isChecked(), (*cells)[i]["state"].intValue() == 1) << where;
    }
  }

  const auto* subviews = d["subviews"].asArray();
  const std::size_t count = subviews == nullptr ? 0 : subviews->size();
  ASSERT_EQ(count, view.subviews().size()) << where;
  for (std::size_t i = 0; i < count; ++i)
    expectWidgetsFollow(*view.subviews()[i], (*subviews)[i], shown);
}

TEST_F(QtPanel, EveryWidgetStandsAtItsViewsFrameWithTheModelsState) {
  for (const char* fixture :
       {"kelvo-klv-s1000-pro.ppd", "kelvo-klv-l6200.ppd", "kelvo-klv-p1000.ppd"}) {
    SCOPED_TRACE(fixture);
    QualityMediaPDE2& panel = qualityMedia(fixture);
    View& root = *panel.panelView();
    ShownView shown(root);
    ASSERT_TRUE(shown.exposed);
    expectWidgetsFollow(root, dumpValue(root), shown);

    // A change the model makes is followed at the next turn.
    PopUpButton& media = *panel.outlets().mediaTypePopup;
    host_->willChangePPDOptionKeyValue("KLVQMediaType", "50");
    panel.PPDOptionKeyValueDidChange("KLVQMediaType", "50");
    ASSERT_TRUE(shown.settle());
    expectWidgetsFollow(root, dumpValue(root), shown);
    EXPECT_FALSE(media.title().empty());
  }
}

// Through the X server: opens the grouped pop-up's menu, moves into the
// group's submenu and clicks its item, with the keys held (X keysym names)
// for the click.
void chooseInMenus(suitetest::XInput& input, QComboBox& button, long group, long index,
                   const std::vector<std::string>& held = {}) {
  input.click(button.mapToGlobal(button.rect().center()));
  QMenu* menu = popUpMenu(&button);
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
  QAction* holder = menu->actions().at(group);
  input.moveTo(menu->mapToGlobal(menu->actionGeometry(holder).center()));
  QMenu* submenu = holder->menu();
  ASSERT_NE(submenu, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return submenu->isVisible(); }, 5000));
  QAction* item = submenu->actions().at(index);
  input.hold(held);
  input.click(submenu->mapToGlobal(submenu->actionGeometry(item).center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 5000));
  input.release();
}

// The group and index of the submenu item carrying value, or -1s.
std::pair<long, long> groupedItem(const PopUpButton& popup, const Value& value) {
  for (long g = 0; g < popup.numberOfItems(); ++g) {
    const MenuItem* holder = popup.itemAtIndex(g);
    if (!holder->hasSubmenu()) continue;
    const long i = holder->submenu()->indexOfItemWithRepresentedObject(value);
    if (i >= 0) return {g, i};
  }
  return {-1, -1};
}

TEST_F(QtPanel, ARealClickOnAnItemOfAGroupedMediaSubmenuChoosesItAsTheHeadlessChoice) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-s1000-pro.ppd");
  PopUpButton& popup = *panel.outlets().mediaTypePopup;
  ShownView shown(*panel.panelView());
  ASSERT_TRUE(shown.exposed);
  auto* button = qobject_cast<QComboBox*>(shown.widget(&popup));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(popUpMenu(button), nullptr);

  // The glossy roll (medium 50) in its group, as a person finds it.
  const auto [group, index] = groupedItem(popup, Value(50u));
  ASSERT_GE(index, 0);
  const MenuItem* glossy = popup.itemAtIndex(group)->submenu()->itemAtIndex(index);
  ASSERT_TRUE(glossy->isEnabled());
  auto twin = headlessTwin("kelvo-klv-s1000-pro.ppd");
  ASSERT_NE(twin, nullptr);
  ASSERT_TRUE(select(*twin->outlets().mediaTypePopup, glossy->representedObject()));
  // The menu tracking sends the chosen item's action once per choice.
  int actionsSent = 0;
  auto& centre = platform::NotificationCenter::defaultCenter();
  centre.addObserver(
      kMenuWillSendActionNotification, nullptr,
      [&](const platform::Notification&) { ++actionsSent; }, this);

  suitetest::XInput input;
  chooseInMenus(input, *button, group, index);
  ASSERT_TRUE(QTest::qWaitFor([&] { return actionsSent == 1; }, 5000));
  centre.removeObservers(this);
  // The panel made of the choice what the headless choice made of it.
  EXPECT_EQ(dumpText(*panel.panelView()), dumpText(*twin->panelView()));
  EXPECT_EQ(host_->printSettings()->values(), twinHost_->printSettings()->values());
  ASSERT_TRUE(shown.settle());
  EXPECT_EQ(button->currentText().toStdString(), popup.title());
}

TEST_F(QtPanel, ARealClickOnThePanelsPrintPreviewCheckBoxActsAsTheHeadlessClick) {
  // Model 611 with a print preview to offer: the panel shows its check box.
  suitetest::PPDVariant preview;
  preview.append = suitetest::pickOneOption("KLVQPrintPreview", {0, 1}, 0);
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-s1000-pro.ppd", preview, "preview.ppd");
  Button& box = *panel.outlets().printPreviewCheckbox;
  ShownView shown(*panel.panelView());
  ASSERT_TRUE(shown.exposed);
  auto* widget = qobject_cast<QCheckBox*>(shown.widget(&box));
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(widget->isVisible());
  ASSERT_TRUE(widget->isEnabled());
  ASSERT_EQ(box.state(), 0);
  auto twin = headlessTwin("kelvo-klv-s1000-pro.ppd", preview);
  ASSERT_NE(twin, nullptr);
  ASSERT_TRUE(click(*twin->outlets().printPreviewCheckbox));

  suitetest::XInput input;
  input.click(widget->mapToGlobal(QPoint(8, widget->height() / 2)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return box.state() == 1; }, 5000));
  // The panel made of the click what the headless click made of it.
  EXPECT_EQ(dumpText(*panel.panelView()), dumpText(*twin->panelView()));
  EXPECT_EQ(host_->printSettings()->values(), twinHost_->printSettings()->values());
  ASSERT_TRUE(shown.settle());
  EXPECT_TRUE(widget->isChecked());
}

TEST_F(QtPanel, ControlShiftAndAltHeldWhileChoosingAMediaTypeSetTheDebugMarking) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-s1000-pro.ppd");
  PopUpButton& popup = *panel.outlets().mediaTypePopup;
  ShownView shown(*panel.panelView());
  ASSERT_TRUE(shown.exposed);
  auto* button = qobject_cast<QComboBox*>(shown.widget(&popup));
  ASSERT_NE(button, nullptr);
  const auto [group, index] = groupedItem(popup, Value(50u));
  ASSERT_GE(index, 0);
  ASSERT_TRUE(panel.debugFlag().isNull());

  suitetest::XInput input;
  // Ctrl stands for Command: the three keys of the hidden marking.
  chooseInMenus(input, *button, group, index, {"Control_L", "Shift_L", "Alt_L"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.debugFlag() == Value(50u); }, 5000));
  const MenuItem* marked = popup.itemAtIndex(group)->submenu()->itemAtIndex(index);
  EXPECT_TRUE(marked->attributedTitle().bold);
  ASSERT_TRUE(shown.settle());
  EXPECT_TRUE(popUpMenu(button)->actions().at(group)->menu()->actions().at(index)->font().bold());

  // Without all three the marking goes.
  chooseInMenus(input, *button, group, index, {"Control_L", "Shift_L"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.debugFlag().isNull(); }, 5000));
}

TEST_F(QtPanel, ARightToLeftRunMirrorsTheWidgets) {
  Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd");
  ShownView shown(*panel.panelView());
  ASSERT_TRUE(shown.exposed);
  expectWidgetsFollow(*panel.panelView(), dumpValue(*panel.panelView()), shown);
  // The title stands right of its pop-up, and the widgets draw right to left.
  QWidget* title = shown.widget(panel.outlets().mediaTypeTitle);
  QWidget* popup = shown.widget(panel.outlets().mediaTypePopup);
  EXPECT_GT(title->x(), popup->x());
  EXPECT_EQ(title->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(popup->layoutDirection(), Qt::RightToLeft);
  QWidget* box = shown.widget(panel.outlets().grayScaleCheckbox);
  EXPECT_EQ(box->layoutDirection(), Qt::RightToLeft);
}

}  // namespace
