#pragma once

// Shows the first popup of a menu resource at a point on the screen, with
// the commands of the widget's frame and their current states.

#include <QPoint>

#include <cstdint>

class QWidget;

void ShowContextMenu(QWidget* owner, uint32_t menuId, QPoint globalPos);
