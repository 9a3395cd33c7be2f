// OptionhubController: the older interface's controller, which owns its
// engine (shared/controller.h). Its shared controller is this library's
// own, apart from the newer library's.
#pragma once

#include "shared/controller.h"
#include "v1/engine/engine.h"

class OptionhubController final : public optionhub::ProcessController<OptionhubController, ExtDDI> {
 private:
  friend class optionhub::ProcessController<OptionhubController, ExtDDI>;
  OptionhubController() = default;
};
