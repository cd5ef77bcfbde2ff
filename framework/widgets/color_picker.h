#pragma once

#include <QColor>

class QWidget;

// Shows the colour dialog on the starting colour; the chosen colour, or the
// starting colour when the person cancels.
QColor PickColor(const QColor& start, QWidget* parent = nullptr);
