// OptionhubController2: the process's one controller of this library, which
// owns the engine (shared/controller.h).
#pragma once

#include "engine/engine.h"
#include "shared/controller.h"

class OptionhubController2 final
    : public optionhub::ProcessController<OptionhubController2, ExtDDI2> {
 private:
  friend class optionhub::ProcessController<OptionhubController2, ExtDDI2>;
  OptionhubController2() = default;
};
