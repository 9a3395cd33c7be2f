// MainWindowDirector: what the utility's sheets ask of a print queue's main
// window, through its window controller: the model ID of the printer
// information its director holds. A main window whose controller does not
// answer (no director) counts as model 0.
#pragma once

#include <cstdint>

namespace platform::ui {
class Window;
}

namespace caretaker {

class MainWindowDirector {
 public:
  virtual ~MainWindowDirector() = default;
  // The director's printer information's model ID; 0 without a director.
  virtual std::int64_t directorModelID() const = 0;
};

// The model ID of window's controller's director; 0 when the window, its
// controller or the director is missing.
std::int64_t directorModelIDOfWindow(const platform::ui::Window* window);

}  // namespace caretaker
