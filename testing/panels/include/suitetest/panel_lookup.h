// Finding one panel of a kind among the panels the dialog extension made.
#pragma once

#include <memory>
#include <vector>

#include "platform/printdialog/pde_interface.h"

namespace dialogpanetest {

// The first panel of class Panel, or null when the factory made none.
template <class Panel>
std::shared_ptr<Panel> panelOfKind(const std::vector<std::shared_ptr<platform::PDEPanel>>& panels) {
  for (const auto& panel : panels)
    if (auto found = std::dynamic_pointer_cast<Panel>(panel)) return found;
  return nullptr;
}

}  // namespace dialogpanetest
