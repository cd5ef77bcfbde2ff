#pragma once

#include <QPoint>

#include <cstdint>

class QWidget;

// Shows the first submenu of the menu resource at the point (screen
// coordinates; (-1, -1) means the mouse position). Inside a frame of the
// class layer the menu shares the frame's command actions, so a choice runs
// through the frame's command routing; elsewhere the chosen command goes to
// the window when it is a command target. defaultItem (a command, -1 for
// none) is shown as the default entry outside a frame. Returns the chosen
// command, 0 when the menu was closed without a choice or the resource is
// missing. Right-aligned, the menu's right edge is at the point.
uint32_t ShowContextMenu(QWidget* window, QPoint point, uint32_t menuId, int defaultItem = -1,
                         bool rightAligned = false);
