/*
 * Shows the colour dialog through AskColor on the start colour, keeping that colour on cancel.
 */
#include "framework/widgets/color_picker.h"

#include "platform/classlib/color_dialog.h"

QColor PickColor(const QColor& start, QWidget* parent)
{
    ColorRequest request;
    request.initial = start;
    QColor chosen = start;
    return AskColor(parent, request, chosen) ? chosen : start;
}
