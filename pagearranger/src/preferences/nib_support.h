// What the preferences window's and the Formatting dialog's nibs share:
// registering a builder once per table, making labels, and centring a
// window on the main screen.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/ui/nib.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"

namespace pagearranger::nibs {

// Adds the builder of the nib name to the table unless it is there.
inline void registerOnce(const std::string& table, const std::string& name,
                         platform::ui::NibRegistry::Builder builder) {
  static std::mutex lock;
  static std::set<std::pair<std::string, std::string>> registered;
  std::lock_guard guard(lock);
  if (!registered.insert({table, name}).second) return;
  platform::ui::NibRegistry::shared().add(table, name, std::move(builder));
}

// A label named outlet: not editable, not selectable, no bezel.
inline std::shared_ptr<platform::ui::TextField> label(platform::ui::Nib& nib,
                                                      const std::string& outlet,
                                                      platform::ui::Rect frame) {
  auto field = nib.make<platform::ui::TextField>(outlet, frame);
  field->setEditable(false);
  field->setSelectable(false);
  field->setBezeled(false);
  return field;
}

// The window centred on the main screen's visible frame.
inline void centreOnMainScreen(platform::ui::Window& window) {
  const platform::ui::Rect screen = platform::ui::Screen::main().visibleFrame();
  const platform::ui::Size size = window.contentSize();
  window.setFrame(platform::ui::Rect{{screen.origin.x + (screen.size.width - size.width) / 2,
                                      screen.origin.y + (screen.size.height - size.height) / 2},
                                     size},
                  false);
}

}  // namespace pagearranger::nibs
