// A non-editable label of the panels' nibs.
#pragma once

#include "dialogpane/shared_controls.h"
#include "platform/ui/nib.h"

namespace dialogpane::nibs {

// A label field named outlet, added to parent.
inline ZEPTextField2* addLabel(platform::ui::Nib& nib, platform::ui::View& parent,
                               const std::string& outlet, platform::ui::Rect frame,
                               platform::ui::TextAlignment alignment) {
  auto label = nib.make<ZEPTextField2>(outlet, frame);
  label->setEditable(false);
  label->setSelectable(false);
  label->setBezeled(false);
  label->setAlignment(alignment);
  parent.addSubview(label);
  return label.get();
}

}  // namespace dialogpane::nibs
