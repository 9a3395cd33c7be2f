// A model toolbar (platform/ui/toolbar.h) as a QToolBar: a QAction per item
// with its label, tool tip, image and enabling (validation sets them, after
// each user act), the buttons' style from the display mode, shown while the
// model's toolbar is visible. Triggering an action is the item's act
// (ui::ToolbarItem::performAction). An item with a view shows the view's
// widgets (a renderer of its own) at the view's size held within the
// item's minimum and maximum size; when only labels show, it shows its
// menu form instead: a button with its label opening the form's submenu.
// Items from the first that does not fit the bar's width on go to an
// overflow menu at its end ("toolbarOverflow"): a view item as its menu
// form, another as its label, whose choice is the item's act.
// Changed items or display mode are shown at the next turn of Qt's loop.
#pragma once

#include <QToolBar>
#include <functional>
#include <memory>

#include "platform/ui/toolbar.h"

namespace platform::uiqt {

// A tool bar of parent for toolbar; shownChanged runs when the model shows
// or hides it (the window places its content again).
QToolBar* makeToolBar(std::shared_ptr<ui::Toolbar> toolbar, QWidget* parent,
                      std::function<void()> shownChanged);

}  // namespace platform::uiqt
