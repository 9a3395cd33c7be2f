// Undo and redo. A change registers the call that takes it back:
//
//   undo.registerUndo(&page, [&page, old = page.angle()] { page.setAngle(old); });
//
// Registrations are grouped: everything one user act registers (UserAct)
// is one group, and undo runs a whole group, its calls in the reverse order
// of their registration. Outside user acts, registrations go into one group
// until the main loop turns, undo or redo is asked, or beginUndoGrouping/
// endUndoGrouping bracket them by hand.
//
// While undoing, registrations (the undone change's own inverse calls)
// make the redo group; while redoing, they make the undo group again. Any
// other registration forgets what could be redone. At most levelsOfUndo
// groups are kept (0: no limit); the oldest go first.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

class UndoManager {
 public:
  using Call = std::function<void()>;

  UndoManager();
  ~UndoManager();
  UndoManager(const UndoManager&) = delete;
  UndoManager& operator=(const UndoManager&) = delete;

  // target: the object the call changes (any object; only
  // removeAllActionsWithTarget reads it).
  void registerUndo(const void* target, Call call);

  void beginUndoGrouping();
  void endUndoGrouping();
  long groupingLevel() const { return groupingLevel_; }
  // Whether registrations outside a bracket are grouped by user act (the
  // default) or wait for a bracket of their own.
  bool groupsByEvent() const { return groupsByEvent_; }
  void setGroupsByEvent(bool groups) { groupsByEvent_ = groups; }

  bool canUndo() const;
  bool canRedo() const;
  // Run the last group's calls, last registered first; nothing when there is
  // no group.
  void undo();
  void redo();
  bool isUndoing() const { return undoing_; }
  bool isRedoing() const { return redoing_; }

  long levelsOfUndo() const { return levels_; }
  void setLevelsOfUndo(long levels);

  void removeAllActions();
  void removeAllActionsWithTarget(const void* target);

 private:
  struct Registration {
    const void* target;
    Call call;
  };
  using Group = std::vector<Registration>;

  void closeAutomaticGroup();
  void push(std::vector<Group>& stack, Group group);
  void runGroup(std::vector<Group>& from, bool& flag, std::vector<Group>& to);

  std::vector<Group> undoStack_;
  std::vector<Group> redoStack_;
  Group open_;                  // the group being registered
  long groupingLevel_ = 0;
  bool automaticGroup_ = false;  // open_ was opened by a registration
  Group* collecting_ = nullptr;  // while undoing or redoing: the inverse group
  bool undoing_ = false;
  bool redoing_ = false;
  bool groupsByEvent_ = true;
  long levels_ = 0;
  // Lets a closing posted to the main loop see whether the manager still exists.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ui
