// Where the walk of actions sent to no target starts: the key window's
// first responder, or for the time of a context menu the view clicked.
#pragma once

#include "platform/ui/view.h"

namespace platform::ui {

class ScopedChainStart {
 public:
  explicit ScopedChainStart(View& view);
  ~ScopedChainStart();
  ScopedChainStart(const ScopedChainStart&) = delete;
  ScopedChainStart& operator=(const ScopedChainStart&) = delete;

  // The view the walk starts from, or null for the key window's.
  static View* current();

 private:
  View* previous_;
};

}  // namespace platform::ui
