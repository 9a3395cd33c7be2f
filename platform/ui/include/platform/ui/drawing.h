// Custom views: views the widget model does not know. They draw through
// View::drawRect into a draw list (graphics_context.h) and take mouse input
// through the Responder handlers every view has (event.h).
#pragma once

#include <string>

#include "platform/ui/event.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/view.h"

namespace platform::ui {

class CustomView : public View {
 public:
  using View::View;
  std::string className() const override { return "CustomView"; }
  bool takesUserInput() const override { return true; }
};

}  // namespace platform::ui
