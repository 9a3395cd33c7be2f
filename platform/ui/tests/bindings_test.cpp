// Properties bound to controls: the control shows the property, the user's
// act sets the property before the action reaches its target.
#include "platform/ui/bindings.h"

#include <gtest/gtest.h>

#include "platform/ui/acts.h"
#include "platform/ui/testing.h"

namespace platform::ui {
namespace {

// Records the property's value at the moment the action arrives.
struct Target : Responder {
  explicit Target(const Property<std::int32_t>& watched) {
    addAction("changed:", [this, &watched](Object*) { seen.push_back(watched.get()); });
  }
  std::vector<std::int32_t> seen;
};

TEST(Property, ObserversHearChangesOnlyWhileTheirObservationLives) {
  Property<int> p{"p", 1};
  std::vector<std::pair<int, int>> heard;
  {
    Observation o = p.observe([&](const int& b, const int& n) { heard.emplace_back(b, n); });
    p.set(2);
    p.set(2);  // the same value tells nobody
    p.set(3);
  }
  p.set(4);
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
}

TEST(Property, AnObserverMaySetThePropertyAgain) {
  Property<int> p{"p", 5};
  std::vector<int> heard;
  Observation o = p.observe([&](const int&, const int& n) {
    heard.push_back(n);
    if (n == 0) p.set(60);
  });
  p.set(0);
  EXPECT_EQ(p.get(), 60);
  EXPECT_EQ(heard, (std::vector<int>{0, 60}));
}

TEST(Bindings, CheckBoxFollowsAndSetsItsProperty) {
  Property<bool> on{"on", true};
  auto box = Button::checkBox("On");
  Observation b = bind(*box, on);
  EXPECT_EQ(box->state(), 1);
  ASSERT_TRUE(click(*box));
  EXPECT_FALSE(on.get());
  on.set(true);
  EXPECT_EQ(box->state(), 1);
}

TEST(Bindings, TextFieldAndStepperShareAnIntegerAndTheActionSeesTheNewValue) {
  Property<std::int32_t> n{"n", 60};
  Target target(n);
  auto field = make<TextField>();
  field->setTarget(&target);
  field->setAction("changed:");
  auto stepper = make<Stepper>();
  stepper->setMinValue(1);
  stepper->setMaxValue(100);
  stepper->setValueWraps(false);
  Observation bf = bind(*field, n);
  Observation bs = bind(*stepper, n);
  EXPECT_EQ(field->stringValue(), "60");

  // Text that is no number reads as 0; digits after spaces and a sign count.
  const struct {
    const char* typed;
    std::int32_t value;
  } cases[] = {{"42", 42}, {"abc", 0}, {"  +7x", 7}, {"99999999999", 2147483647}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(enter(*field, c.typed));
    EXPECT_EQ(n.get(), c.value);
    EXPECT_EQ(target.seen.back(), c.value);
  }
  n.set(99);
  EXPECT_EQ(field->stringValue(), "99");
  ASSERT_TRUE(clickArrow(*stepper, true));
  ASSERT_TRUE(clickArrow(*stepper, true));  // stops at the maximum: no wrapping
  EXPECT_EQ(n.get(), 100);
  EXPECT_EQ(field->stringValue(), "100");
}

TEST(Bindings, ADisabledControlRefusesTheActAndLeavesThePropertyAlone) {
  Property<bool> on{"on", false};
  auto box = Button::checkBox("On");
  Observation b = bind(*box, on);
  box->setEnabled(false);
  EXPECT_FALSE(click(*box));
  EXPECT_FALSE(on.get());
}

TEST(Bindings, AControlOutlivingItsPropertyStillTakesClicks) {
  auto box = Button::checkBox("On");
  {
    Property<bool> on{"on", false};
    Observation b = bind(*box, on);
  }
  EXPECT_TRUE(click(*box));
  EXPECT_EQ(box->state(), 1);
}

TEST(Stepper, ArrowsStopAtTheEndsUnlessTheValueWraps) {
  Stepper s;
  s.setMinValue(1);
  s.setMaxValue(3);
  s.setIntegerValue(3);
  ASSERT_TRUE(clickArrow(s, true));
  EXPECT_EQ(s.stepperValue(), 3);
  s.setValueWraps(true);
  ASSERT_TRUE(clickArrow(s, true));
  EXPECT_EQ(s.stepperValue(), 1);  // round to the minimum
  ASSERT_TRUE(clickArrow(s, false));
  EXPECT_EQ(s.stepperValue(), 3);  // and back to the maximum
  s.setIntegerValue(500);
  EXPECT_EQ(s.stepperValue(), 3);
  EXPECT_EQ(s.integerValue(), 3);
}

}  // namespace
}  // namespace platform::ui
