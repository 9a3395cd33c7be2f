// Undo and redo in groups, one per user act.
#include "platform/ui/undo_manager.h"

#include <algorithm>
#include <utility>

#include "platform/core/main_loop.h"
#include "platform/ui/user_act.h"

namespace platform::ui {

UndoManager::UndoManager(platform::MainLoop& loop) : loop_(loop) {}
UndoManager::UndoManager() : UndoManager(platform::MainLoop::main()) {}
UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(const void* target, Call call, Takes takes) {
  if (!call) return;
  if (collecting_ != nullptr) {  // the inverse of a change being undone or redone
    collecting_->registrations.push_back({target, std::move(call)});
    return;
  }
  redoStack_.clear();
  if (groupingLevel_ == 0) {
    if (!groupsByEvent_) return;  // registrations wait for a bracket (and count nothing)
    beginUndoGrouping();
    automaticGroup_ = true;
    // The group closes with the user act, or outside one when the main
    // loop next turns (or undo is asked first).
    std::weak_ptr<bool> alive = alive_;
    auto closeIfAlive = [this, alive] {
      if (!alive.expired()) closeAutomaticGroup();
    };
    if (UserAct::inProgress())
      UserAct::atEnd(closeIfAlive);
    else
      loop_.post(closeIfAlive);
  }
  if (takes == Takes::Edit && !open_.edits) {
    // The group's first edit. Made after undoing past the clean state, it
    // leaves that state out of reach (the redo that led back is gone).
    if (cleanCount_ && *cleanCount_ > changeCount_) cleanCount_.reset();
    open_.edits = true;
    ++changeCount_;
  }
  open_.registrations.push_back({target, std::move(call)});
}

void UndoManager::beginUndoGrouping() { ++groupingLevel_; }

void UndoManager::endUndoGrouping() {
  if (groupingLevel_ == 0) return;
  if (--groupingLevel_ > 0) return;
  automaticGroup_ = false;
  if (!open_.empty()) push(undoStack_, std::move(open_));
  open_ = {};
}

void UndoManager::closeAutomaticGroup() {
  if (automaticGroup_ && groupingLevel_ == 1) endUndoGrouping();
}

void UndoManager::push(std::vector<Group>& stack, Group group) {
  stack.push_back(std::move(group));
  if (levels_ > 0 && static_cast<long>(stack.size()) > levels_)
    stack.erase(stack.begin(), stack.end() - levels_);
}

bool UndoManager::canUndo() const {
  return !undoStack_.empty() || (groupingLevel_ == 1 && automaticGroup_ && !open_.empty());
}

bool UndoManager::canRedo() const { return !redoStack_.empty(); }

void UndoManager::runGroup(std::vector<Group>& from, bool& flag, std::vector<Group>& to, long countStep) {
  if (from.empty() || collecting_ != nullptr) return;
  Group group = std::move(from.back());
  from.pop_back();
  // The inverse takes back what the group did: an edit when it was one.
  Group inverse{{}, group.edits};
  if (group.edits) changeCount_ += countStep;
  flag = true;
  collecting_ = &inverse;
  for (auto it = group.registrations.rbegin(); it != group.registrations.rend(); ++it) it->call();
  collecting_ = nullptr;
  flag = false;
  if (!inverse.empty()) push(to, std::move(inverse));
}

void UndoManager::undo() {
  closeAutomaticGroup();
  runGroup(undoStack_, undoing_, redoStack_, -1);
}

void UndoManager::redo() {
  closeAutomaticGroup();
  runGroup(redoStack_, redoing_, undoStack_, +1);
}

void UndoManager::setLevelsOfUndo(long levels) {
  levels_ = std::max(0L, levels);
  if (levels_ == 0) return;
  for (auto* stack : {&undoStack_, &redoStack_})
    if (static_cast<long>(stack->size()) > levels_)
      stack->erase(stack->begin(), stack->end() - levels_);
}

void UndoManager::removeAllActions() {
  undoStack_.clear();
  redoStack_.clear();
  open_ = {};
  groupingLevel_ = 0;
  automaticGroup_ = false;
}

void UndoManager::removeAllActionsWithTarget(const void* target) {
  auto dropTarget = [target](Group& group) {
    std::erase_if(group.registrations, [target](const Registration& r) { return r.target == target; });
  };
  for (auto* stack : {&undoStack_, &redoStack_}) {
    for (Group& group : *stack) dropTarget(group);
    stack->erase(std::remove_if(stack->begin(), stack->end(), [](const Group& g) { return g.empty(); }),
                 stack->end());
  }
  dropTarget(open_);
}

}  // namespace platform::ui
