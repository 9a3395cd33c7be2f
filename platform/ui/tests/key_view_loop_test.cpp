// The default key-view loop: which views take the focus and in which order
// Tab visits them, through boxes whose coordinates run up (the model's
// default) or down (flipped), in both layout directions.
#include "platform/ui/key_view_loop.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace {

using namespace platform::ui;

class FlippedBox : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};

template <class T>
std::shared_ptr<T> named(std::shared_ptr<T> view, const char* identifier) {
  view->setIdentifier(identifier);
  return view;
}

// A 300 x 200 panel (y up). Hand-placed tops, measured downwards from the
// panel's top edge (200 - maxY in a y-up parent):
//   "popup"     frame (150, 160, 100, 20)  top 20, left 150
//   "check"     frame ( 20, 165, 100, 18)  top 17, left 20
//   "label"     a label at top 17 (no focus)
//   box         frame (  0,   0, 300, 120) top 80, flipped inside:
//     "field"   frame ( 20,  10, 100, 22)  top 80 + 10 = 90, left 20
//     "push"    frame (180,  10,  80, 22)  top 90, left 180
//     "lower"   frame ( 20,  60, 100, 18)  top 140, left 20
//     "off"     a disabled check box, "gone" a hidden one, "picture" an image
std::shared_ptr<View> panel() {
  auto root = View::make(Rect{{0, 0}, {300, 200}});
  root->addSubview(named(std::make_shared<PopUpButton>(Rect{{150, 160}, {100, 20}}), "popup"));
  root->addSubview(named(Button::checkBox("Check", Rect{{20, 165}, {100, 18}}), "check"));
  root->addSubview(named(TextField::labelWithString("Label", Rect{{130, 165}, {20, 18}}), "label"));
  auto box = std::make_shared<FlippedBox>(Rect{{0, 0}, {300, 120}});
  box->addSubview(named(std::make_shared<TextField>(Rect{{20, 10}, {100, 22}}), "field"));
  box->addSubview(named(Button::pushButton("Push", Rect{{180, 10}, {80, 22}}), "push"));
  box->addSubview(named(Button::checkBox("Lower", Rect{{20, 60}, {100, 18}}), "lower"));
  auto off = named(Button::checkBox("Off", Rect{{20, 90}, {100, 18}}), "off");
  off->setEnabled(false);
  box->addSubview(off);
  auto gone = named(Button::checkBox("Gone", Rect{{150, 60}, {100, 18}}), "gone");
  gone->setHidden(true);
  box->addSubview(gone);
  box->addSubview(named(std::make_shared<ImageView>(Rect{{260, 60}, {16, 16}}), "picture"));
  root->addSubview(box);
  return root;
}

std::vector<std::string> identifiers(const std::vector<View*>& loop) {
  std::vector<std::string> names;
  for (const View* view : loop) names.push_back(view->identifier());
  return names;
}

TEST(KeyViewLoop, RunsTopToBottomThenLeadingToTrailing) {
  struct Case {
    LayoutDirection direction;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // check (top 17) before popup (top 20); field and push level at 90.
      {LayoutDirection::LeftToRight, {"check", "popup", "field", "push", "lower"}},
      // Level views from the right: push (right edge 260) before field (120).
      {LayoutDirection::RightToLeft, {"check", "popup", "push", "field", "lower"}},
  };
  for (const auto& c : cases) {
    auto root = panel();
    root->setUserInterfaceLayoutDirection(c.direction);
    EXPECT_EQ(identifiers(keyViewLoop(*root)), c.expected);
  }
}

TEST(KeyViewLoop, OnlyShownEnabledControlsTakeTheFocus) {
  auto root = panel();
  struct Case {
    const char* identifier;
    bool takes;
  };
  const Case cases[] = {{"check", true},  {"popup", true}, {"field", true},   {"label", false},
                        {"off", false},   {"gone", false}, {"picture", false}};
  for (const auto& c : cases) {
    View* view = root->viewWithIdentifier(c.identifier);
    ASSERT_NE(view, nullptr) << c.identifier;
    EXPECT_EQ(acceptsKeyFocus(*view), c.takes) << c.identifier;
  }
  EXPECT_FALSE(acceptsKeyFocus(*root));  // a container
  // Hiding a container takes its controls out of the loop.
  root->subviews().back()->setHidden(true);
  EXPECT_EQ(identifiers(keyViewLoop(*root)), (std::vector<std::string>{"check", "popup"}));
}

}  // namespace

namespace {

TEST(FirstResponderTest, OnlyAViewOfTheWindowTakesTheFocusAndLeavingReturnsItToTheWindow) {
  platform::ui::Window window(platform::ui::Size{200, 100});
  auto box = platform::ui::View::make({{0, 0}, {100, 50}});
  auto field = platform::ui::make<platform::ui::TextField>(platform::ui::Rect{{10, 10}, {80, 22}});
  box->addSubview(field);
  window.contentView()->addSubview(box);
  EXPECT_EQ(window.firstResponder(), &window);

  platform::ui::Window other(platform::ui::Size{10, 10});
  EXPECT_FALSE(other.makeFirstResponder(field.get()));
  EXPECT_EQ(other.firstResponder(), &other);

  EXPECT_TRUE(window.makeFirstResponder(field.get()));
  EXPECT_EQ(window.firstResponder(), field.get());
  // Removing an ancestor of the focused field must not leave a dangling focus.
  box->removeFromSuperview();
  EXPECT_EQ(window.firstResponder(), &window);
}

}  // namespace
