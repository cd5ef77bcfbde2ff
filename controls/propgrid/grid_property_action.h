#pragma once

// A row whose value is a push button: a click tells the owner through the
// change notifier, which performs the action.

#include "controls/propgrid/grid_property.h"

class CGridPropertyAction : public CGridProperty
{
public:
    CGridPropertyAction(const QString& name, const QString& buttonCaption, const QString& description = {},
                        uint32_t data = 0);
    void OnDrawValue(QPainter& dc, QRect rect) override;
    bool OnEdit(QPoint point) override;
};
