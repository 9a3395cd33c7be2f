// Solving constraints into frames: the custom alert's column (every figure
// below is worked out by hand from the formats), mirroring in a
// right-to-left interface, inequalities against fitted sizes, ambiguity and
// constraints that cannot hold.
#include <gtest/gtest.h>

#include <map>

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/visual_format.h"

namespace {

using namespace platform::ui;

class LayoutSolver : public ::testing::Test {
 protected:
  void SetUp() override { Application::shared().reset(); }
  void TearDown() override { Application::shared().reset(); }

  View* add(const std::string& name, Rect frame = makeRect(0, 0, 50, 32)) {
    auto view = View::make(frame);
    view->setIdentifier(name);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    container_->addSubview(view);
    views_[name] = view.get();
    return view.get();
  }
  void format(const std::string& text, unsigned long options = 0) {
    auto made = constraintsWithVisualFormat(text, options, {}, views_, container_.get());
    ASSERT_TRUE(made.ok()) << made.message();
    container_->addConstraints(*made);
  }
  Rect frameOf(const std::string& name) { return views_.at(name)->frame(); }

  std::shared_ptr<View> container_ = View::make(makeRect(0, 0, 561, 251));
  ViewsDictionary views_;
};

// The custom alert with a picture taller than its text: M = 20, P = 124,
// I = 28, W = 251, bottom = W - P - M - 91 = 16.
TEST_F(LayoutSolver, TheAlertColumnSolvesToTheFormatsFigures) {
  for (const char* name : {"message", "informative", "image", "suppression", "help", "alternate",
                           "default"})
    add(name);
  const unsigned long top = FormatOption::kAlignAllTop;
  format("H:|-(189)-[message(==355)]-(17)-|", top);
  format("H:|-(20)-[image(==158)]-(11)-[informative(==355)]-(17)-|", top);
  format("H:|-(20)-[suppression(==261)]-(280)-|", top);
  format("H:|-(19)-[help(==21)]-(303)-[alternate(==93)]-(12)-[default(==93)]-(20)-|", top);
  format("V:|-(20)-[message(==20)]-8-[image(==124)]-8-[suppression(==14)]-20-[help(==21)]-(16)-|");
  format("V:[informative(==28)]");
  container_->layoutSubtreeIfNeeded();
  EXPECT_TRUE(container_->lastLayoutReport().unsatisfiable.empty());
  // y = 251 - top - height (frames are y-up).
  EXPECT_EQ(frameOf("message"), makeRect(189, 211, 355, 20));         // top 20
  EXPECT_EQ(frameOf("image"), makeRect(20, 79, 158, 124));            // top 48
  EXPECT_EQ(frameOf("informative"), makeRect(189, 175, 355, 28));     // top 48, aligned
  EXPECT_EQ(frameOf("suppression"), makeRect(20, 57, 261, 14));       // top 180
  EXPECT_EQ(frameOf("help"), makeRect(19, 16, 21, 21));               // top 214
  EXPECT_EQ(frameOf("alternate"), makeRect(343, 5, 93, 32));          // top 214, height kept
  EXPECT_EQ(frameOf("default"), makeRect(448, 5, 93, 32));

  Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
  container_->layoutSubtreeIfNeeded();
  // Mirrored: x = 561 - leading - width.
  EXPECT_EQ(frameOf("message").origin.x, 17);
  EXPECT_EQ(frameOf("help").origin.x, 521);
  EXPECT_EQ(frameOf("default").origin.x, 20);
  EXPECT_EQ(frameOf("help").origin.y, 16);  // vertical positions do not mirror
}

TEST_F(LayoutSolver, AnInequalityLetsAFittedSizeWinUpToItsLimit) {
  container_->setFrameSize(Size{420, 100});
  auto button = Button::pushButton("Allocate", makeRect(0, 0, 10, 32));
  button->setIdentifier("button");
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  container_->addSubview(button);
  views_["button"] = button.get();
  format("H:|-(145)-[button(<=156)]-(>=119)-|");
  container_->layoutSubtreeIfNeeded();
  // "Allocate": 8 x 6.5 + 40 = 92 fits under 156 and leaves 420 - 145 - 92 >= 119.
  EXPECT_EQ(button->frame(), makeRect(145, 0, 92, 32));
  button->setTitle("Paper Allocation and Cassette Settings");  // 38 x 6.5 + 40 = 287
  container_->layoutSubtreeIfNeeded();
  EXPECT_EQ(button->frame().width(), 156);
  EXPECT_TRUE(container_->lastLayoutReport().unsatisfiable.empty());
}

TEST_F(LayoutSolver, WhatTheConstraintsLeaveOpenKeepsItsFrame) {
  add("view", makeRect(3, 40, 50, 17));
  format("H:|-10-[view]");
  container_->layoutSubtreeIfNeeded();
  EXPECT_EQ(frameOf("view"), makeRect(10, 40, 50, 17));
}

TEST_F(LayoutSolver, ConstraintsThatCannotHoldAreReported) {
  add("view");
  // 10 + 300 + 10 = 320 in a container 251 high.
  format("V:|-10-[view(==300)]-10-|");
  container_->layoutSubtreeIfNeeded();
  const auto& broken = container_->lastLayoutReport().unsatisfiable;
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_NE(broken[0].find("[V:|-10-[view(==300)]-10-|]"), std::string::npos) << broken[0];
  // The earlier constraints hold.
  EXPECT_EQ(frameOf("view").height(), 300);

  container_->removeAllConstraints();
  format("H:|-10-[view(>=400)]-(>=10)-|");  // 10 + 400 + 10 > 561? no: fits
  container_->layoutSubtreeIfNeeded();
  EXPECT_TRUE(container_->lastLayoutReport().unsatisfiable.empty());
  format("H:[view(<=100)]");  // contradicts the >= 400 above
  container_->layoutSubtreeIfNeeded();
  EXPECT_FALSE(container_->lastLayoutReport().unsatisfiable.empty());
}

TEST_F(LayoutSolver, ALayoutAskedAgainFollowsWhatChangedSinceAndKeepsItsReports) {
  // Solutions are kept by what was asked: the same layout again answers the
  // same, and one that differs only in the container's height or a
  // constant is solved anew. "V:|-12-[top(==17)]" puts top's y at
  // height - 12 - 17; "V:[bottom(==20)]-(n)-|" puts bottom's y at n.
  add("top");
  add("bottom");
  struct Case {
    double height;
    int bottomGap;
    double topY, bottomY;
  };
  const Case cases[] = {{251, 8, 222, 8}, {100, 8, 71, 8}, {251, 8, 222, 8}, {251, 30, 222, 30}};
  for (const Case& c : cases) {
    container_->setFrameSize({561, c.height});
    container_->removeAllConstraints();
    format("V:|-12-[top(==17)]");
    format("V:[bottom(==20)]-(" + std::to_string(c.bottomGap) + ")-|");
    container_->layoutSubtreeIfNeeded();
    EXPECT_EQ(frameOf("top").origin.y, c.topY) << c.height << " " << c.bottomGap;
    EXPECT_EQ(frameOf("bottom").origin.y, c.bottomY) << c.height << " " << c.bottomGap;
  }
  // A constraint that cannot hold is reported by every layout that asks it,
  // the first and the ones answered from what was kept.
  container_->removeAllConstraints();
  format("V:|-10-[top(==300)]-10-|");
  for (int layout = 0; layout < 2; ++layout) {
    container_->layoutSubtreeIfNeeded();
    EXPECT_EQ(container_->lastLayoutReport().unsatisfiable.size(), 1u) << layout;
  }
}

TEST_F(LayoutSolver, FlippedContainersMeasureFromTheTop) {
  class Flipped : public View {
   public:
    using View::View;
    bool isFlipped() const override { return true; }
  };
  auto flipped = std::make_shared<Flipped>(makeRect(0, 0, 100, 100));
  auto view = View::make(makeRect(0, 0, 10, 10));
  view->setIdentifier("view");
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  flipped->addSubview(view);
  auto made = constraintsWithVisualFormat("V:|-12-[view(==17)]", 0, {}, {{"view", view.get()}},
                                          flipped.get());
  ASSERT_TRUE(made.ok());
  flipped->addConstraints(*made);
  flipped->layoutSubtreeIfNeeded();
  EXPECT_EQ(view->frame(), makeRect(0, 12, 10, 17));
}

}  // namespace
