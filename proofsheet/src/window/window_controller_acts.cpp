// The preview window's own acts for the program's --do (window_controller.h).
#include <cmath>
#include <string>

#include "platform/ui/acts.h"
#include "proofsheet/window/window_controller.h"

namespace proofsheet {

// Carries out one textual act on the preview window and answers how it went. Acts beginning with
// "zoom " go to the zoom box, the two scroll acts move the page view, and everything else falls
// through to the general performAct. The window is checked first, so without one even a zoom act
// fails.
platform::Status performPreviewAct(ZEPPVWindowController& controller, std::string_view act) {
  platform::ui::Window* window = controller.window();
  if (window == nullptr) return platform::Status::failure("the window is not loaded");
  if (act.starts_with("zoom ")) {
    if (controller.zoomComboBox == nullptr) return platform::Status::failure("the window has no zoom box");
    // The prefix is five characters long: "zoom 150" leaves "150", and a bare "zoom " still hands
    // the box an empty text.
    const std::string_view text = act.substr(5);
    if (!platform::ui::enter(*controller.zoomComboBox, text))
      return platform::Status::failure("the zoom box refused \"" + std::string(text) + "\"");
    return platform::Status::success();
  }
  if (act == "scroll start" || act == "scroll end") {
    platform::ui::ScrollView* scroll = controller.scrollView;
    if (scroll == nullptr || scroll->contentView() == nullptr)
      return platform::Status::failure("the window has no page scroll view");
    platform::ui::ClipView& clip = *scroll->contentView();
    const platform::ui::Rect document = clip.documentRect();
    // The page container is flipped: its start is at the top.
    const double y = act == "scroll start" ? document.origin.y
                                           : document.origin.y + document.size.height - clip.bounds().size.height;
    // Only y changes. With a document 2000 high from 0 and a clip 700 high, the end is y = 1300.
    clip.scrollToPoint(platform::ui::Point{clip.bounds().origin.x, y});
    return platform::Status::success();
  }
  return platform::ui::performAct(*window, act);
}

}  // namespace proofsheet
