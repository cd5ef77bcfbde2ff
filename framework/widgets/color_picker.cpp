#include "framework/widgets/color_picker.h"

#include <QColorDialog>

QColor PickColor(const QColor& start, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(start, parent);
    return chosen.isValid() ? chosen : start;
}
