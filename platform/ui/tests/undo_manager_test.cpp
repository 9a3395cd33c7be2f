// Undo and redo: one group per user act, run last registration first;
// redo from what undoing registers; a limit of levels; forgetting.
#include "platform/ui/undo_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/main_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/user_act.h"

namespace {

using namespace platform::ui;

// A value whose every change registers its inverse, as the layout's
// primitives do.
struct Setting {
  UndoManager& undo;
  std::string name;
  int value = 0;
  std::vector<std::string>* log = nullptr;
  void set(int v) {
    const int old = value;
    undo.registerUndo(this, [this, old] { set(old); });
    value = v;
    if (log != nullptr) log->push_back(name + "=" + std::to_string(v));
  }
};

class Undo : public ::testing::Test {
 protected:
  void SetUp() override { Application::shared().reset(); }
  std::shared_ptr<platform::MainLoop> loop_ = std::make_shared<platform::MainLoop>();
  UndoManager undo_{*loop_};
};

TEST_F(Undo, sixActsKeepFiveLevels) {
  undo_.setLevelsOfUndo(5);
  Setting angle{undo_, "angle"};
  for (int act = 1; act <= 6; ++act) {
    UserAct userAct;
    angle.set(act * 10);
  }
  std::vector<int> seen;
  while (undo_.canUndo()) {
    undo_.undo();
    seen.push_back(angle.value);
  }
  // The first act's group was dropped: its value 10 stays.
  EXPECT_EQ(seen, (std::vector<int>{50, 40, 30, 20, 10}));
  undo_.undo();
  EXPECT_EQ(angle.value, 10);
  // All five come back.
  int redone = 0;
  while (undo_.canRedo()) {
    undo_.redo();
    ++redone;
  }
  EXPECT_EQ(redone, 5);
  EXPECT_EQ(angle.value, 60);
}

TEST_F(Undo, oneActsRegistrationsAreUndoneAtOnceInReverse) {
  std::vector<std::string> log;
  Setting x{undo_, "x", 1, &log}, y{undo_, "y", 2, &log}, z{undo_, "z", 3, &log};
  {
    UserAct act;
    x.set(10);
    y.set(20);
    z.set(30);
  }
  {
    UserAct act;
    x.set(100);
  }
  log.clear();
  undo_.undo();
  EXPECT_EQ(log, (std::vector<std::string>{"x=10"}));
  log.clear();
  undo_.undo();
  EXPECT_EQ(log, (std::vector<std::string>{"z=3", "y=2", "x=1"}));
  EXPECT_FALSE(undo_.canUndo());
  // Undoing registered the redo group, again in one piece and reversed.
  log.clear();
  undo_.redo();
  EXPECT_EQ(log, (std::vector<std::string>{"x=10", "y=20", "z=30"}));
  EXPECT_TRUE(undo_.canUndo());
  EXPECT_TRUE(undo_.canRedo());  // the second act
}

TEST_F(Undo, isUndoingWhileTheCallsRunAndANewChangeForgetsRedo) {
  Setting angle{undo_, "angle"};
  std::vector<bool> undoingSeen;
  {
    UserAct act;
    angle.set(1);
    undo_.registerUndo(nullptr, [&] { undoingSeen.push_back(undo_.isUndoing()); });
  }
  EXPECT_FALSE(undo_.isUndoing());
  undo_.undo();
  EXPECT_EQ(undoingSeen, (std::vector<bool>{true}));
  EXPECT_FALSE(undo_.isUndoing());
  EXPECT_TRUE(undo_.canRedo());
  {
    UserAct act;
    angle.set(2);
  }
  EXPECT_FALSE(undo_.canRedo());
}

TEST_F(Undo, outsideActsTheGroupClosesWhenTheLoopTurnsOrUndoIsAsked) {
  Setting a{undo_, "a"};
  a.set(1);
  a.set(2);
  loop_->runPending();
  a.set(3);
  undo_.undo();  // closes the group of the third change first
  EXPECT_EQ(a.value, 2);
  undo_.undo();
  EXPECT_EQ(a.value, 0);
  EXPECT_FALSE(undo_.canUndo());
}

// The manager needs no application: each closes the group registered
// outside user acts when its own loop turns, and no other loop's turn.
TEST(UndoManagerAlone, eachManagerClosesItsGroupsWhenItsOwnLoopTurns) {
  platform::MainLoop firstLoop, secondLoop;
  UndoManager first(firstLoop), second(secondLoop);
  Setting a{first, "a"}, b{second, "b"};
  a.set(1);
  b.set(1);
  firstLoop.runPending();  // closes a's group only
  a.set(2);
  b.set(2);
  first.undo();
  second.undo();
  EXPECT_EQ(a.value, 1);  // a's two changes were two groups
  EXPECT_EQ(b.value, 0);  // b's one
  EXPECT_FALSE(second.canUndo());
  secondLoop.runPending();  // a closing left for a group already closed
  EXPECT_TRUE(first.canUndo());
  EXPECT_TRUE(second.canRedo());
}

TEST_F(Undo, bracketsNestAndForgettingDropsEverythingOrOneTarget) {
  Setting a{undo_, "a"}, b{undo_, "b"};
  undo_.beginUndoGrouping();
  a.set(1);
  undo_.beginUndoGrouping();
  b.set(1);
  undo_.endUndoGrouping();
  EXPECT_EQ(undo_.groupingLevel(), 1);
  undo_.endUndoGrouping();
  undo_.beginUndoGrouping();
  b.set(2);
  undo_.endUndoGrouping();
  undo_.removeAllActionsWithTarget(&b);
  EXPECT_TRUE(undo_.canUndo());
  undo_.undo();  // only a's change was left
  EXPECT_EQ(a.value, 0);
  EXPECT_EQ(b.value, 2);
  EXPECT_FALSE(undo_.canUndo());
  undo_.beginUndoGrouping();
  a.set(5);
  undo_.endUndoGrouping();
  undo_.removeAllActions();
  EXPECT_FALSE(undo_.canUndo());
  EXPECT_FALSE(undo_.canRedo());
}

}  // namespace
