// What the renderer adds for signed value fields and their sliders, under
// Xvfb: a formatter's rewritten text and caret replace what was typed, an
// input method's composition is the model's marked text until it is
// committed, and a vertical model slider is a vertical Qt slider.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <optional>

#include "platform/ui/application.h"
#include "platform/ui/formatter.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "shown_view.h"

namespace {

using namespace platform::ui;
using uiqttest::ShownView;

class QtTextInput : public uiqttest::QtPlatformTest {
 protected:
  // A field alone on screen, its line edit focused.
  QLineEdit* showField(std::shared_ptr<Formatter> formatter = nullptr) {
    root_ = View::make(makeRect(0, 0, 200, 60));
    field = make<TextField>(makeRect(10, 20, 100, 22));
    if (formatter) field->setFormatter(std::move(formatter));
    root_->addSubview(field);
    shown_.emplace(*root_);
    EXPECT_TRUE(shown_->exposed);
    auto* edit = qobject_cast<QLineEdit*>(shown_->widget(field.get()));
    if (edit != nullptr) edit->setFocus();
    return edit;
  }
  std::shared_ptr<TextField> field;

 private:
  std::shared_ptr<View> root_;
  std::optional<ShownView> shown_;
};

// Drops a leading zero as the digits after it are typed ("+0" then 1
// gives "+1") and puts the caret after them; refuses letters with a beep.
class DropsLeadingZero : public Formatter {
 public:
  bool isPartialStringValid(std::string_view) override { return true; }
  PartialStringCheck checkPartialString(std::string_view proposed, TextRange caret,
                                        std::string_view, TextRange) override {
    if (proposed.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string_view::npos) {
      Application::shared().beep();
      return {};
    }
    std::string text(proposed);
    if (text.size() > 2 && text[0] == '+' && text[1] == '0')
      return PartialStringCheck{false, "+" + text.substr(2), TextRange{text.size() - 1, 0}};
    return PartialStringCheck{true, std::nullopt, caret};
  }
};

TEST_F(QtTextInput, AFormattersRewriteReplacesTheTypedTextWithItsCaret) {
  QLineEdit* edit = showField(std::make_shared<DropsLeadingZero>());
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "+0");
  EXPECT_EQ(edit->text(), "+0");
  QTest::keyClicks(edit, "1");
  EXPECT_EQ(field->stringValue(), "+1");
  EXPECT_EQ(edit->text(), "+1");
  EXPECT_EQ(edit->cursorPosition(), 2);
  QTest::keyClicks(edit, "x");
  EXPECT_EQ(edit->text(), "+1");
  EXPECT_EQ(Application::shared().beepCount(), 1);
}

TEST_F(QtTextInput, AnInputMethodsCompositionIsMarkedTextUntilCommitted) {
  QLineEdit* edit = showField();
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "+");
  QInputMethodEvent composing(QStringLiteral("5"), {});
  QApplication::sendEvent(edit, &composing);
  EXPECT_TRUE(field->hasMarkedText());
  EXPECT_EQ(field->markedText(), "5");
  EXPECT_EQ(field->stringValue(), "+");
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("5"));
  QApplication::sendEvent(edit, &commit);
  EXPECT_FALSE(field->hasMarkedText());
  EXPECT_EQ(field->stringValue(), "+5");
}

TEST_F(QtTextInput, AVerticalModelSliderIsAVerticalQtSlider) {
  auto root = View::make(makeRect(0, 0, 100, 220));
  auto slider = make<Slider>(makeRect(60, 10, 25, 190));
  slider->sliderCell().setMinValue(-5);
  slider->sliderCell().setMaxValue(5);
  slider->sliderCell().setNumberOfTickMarks(11);
  slider->sliderCell().setTickMarkPosition(TickMarkPosition::Leading);
  slider->setVertical(true);
  root->addSubview(slider);
  ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);
  auto* qslider = qobject_cast<QSlider*>(shown.widget(slider.get()));
  ASSERT_NE(qslider, nullptr);
  EXPECT_EQ(qslider->orientation(), Qt::Vertical);
  // Tick marks leading: at the left of a vertical slider.
  EXPECT_EQ(qslider->tickPosition(), QSlider::TicksLeft);
  // The top of a vertical slider is its maximum.
  qslider->setSliderPosition(qslider->maximum());
  EXPECT_DOUBLE_EQ(slider->value(), 5);
}

}  // namespace
