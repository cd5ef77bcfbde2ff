#pragma once

// A check box row: the value is a Boolean 0 or 1 and a click on the value
// toggles it without an editor.

#include "controls/propgrid/grid_property.h"

class CGridPropertyCheck : public CGridProperty
{
public:
    CGridPropertyCheck();
    CGridPropertyCheck(const QString& name, bool checked, const QString& description = {}, uint32_t data = 0);
    const char* GetRuntimeClass() const override { return "CGridPropertyCheck"; }
    void OnDrawValue(QPainter& dc, QRect rect) override;
    bool OnEdit(QPoint point) override;
    bool OnClickValue(QEvent*, QPoint) override { return true; }
    bool IsChecked() const { return m_varValue.boolVal != 0; }
};
