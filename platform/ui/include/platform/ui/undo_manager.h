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
//
// The manager counts the changes that edit the document: a group holding
// one is +1 when done or redone and -1 when undone. The count where the
// document was last saved is its clean state (markClean); a document is
// edited whenever the count is elsewhere, so undoing back to the saved
// state makes it unedited again. A change made beyond reach of the clean
// state (after undoing past it, or one that cannot be undone) leaves the
// document edited until the next markClean.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class MainLoop;
}

namespace platform::ui {

class UndoManager {
 public:
  using Call = std::function<void()>;

  // loop: where a group opened outside a user act is closed, at the loop's
  // next turn (a document's: the application's loop; a test's own).
  explicit UndoManager(platform::MainLoop& loop);
  // On the program's main loop (platform::MainLoop::main()).
  UndoManager();
  ~UndoManager();
  UndoManager(const UndoManager&) = delete;
  UndoManager& operator=(const UndoManager&) = delete;

  // What a registration takes back: an edit of the document (the default),
  // or only how the document is shown (a zoom), which is undone and redone
  // like any other but leaves the change count alone.
  enum class Takes { Edit, ViewOnly };

  // target: the object the call changes (any object; only
  // removeAllActionsWithTarget reads it).
  void registerUndo(const void* target, Call call, Takes takes = Takes::Edit);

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

  // --- the change count and the clean state ---
  // The edits done (an open group's included), less those undone.
  long changeCount() const { return changeCount_; }
  // Whether the count is where markClean left it (at first: nothing done).
  bool isClean() const { return cleanCount_ == changeCount_; }
  // The document was saved: its present state is the clean one.
  void markClean() { cleanCount_ = changeCount_; }
  // The document changed in a way no undo takes back: no count is clean
  // until the next markClean.
  void forgetCleanState() { cleanCount_.reset(); }

 private:
  struct Registration {
    const void* target;
    Call call;
  };
  struct Group {
    std::vector<Registration> registrations;
    bool edits = false;  // holds an edit: moves the change count
    bool empty() const { return registrations.empty(); }
  };

  void closeAutomaticGroup();
  void push(std::vector<Group>& stack, Group group);
  // Runs from's last group, its inverse going to `to`; an edit moves the
  // change count by countStep.
  void runGroup(std::vector<Group>& from, bool& flag, std::vector<Group>& to, long countStep);

  platform::MainLoop& loop_;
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
  long changeCount_ = 0;
  std::optional<long> cleanCount_ = 0;  // none: no count is clean
  // Lets a closing posted to the main loop see whether the manager still exists.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ui
