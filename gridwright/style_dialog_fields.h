#pragma once

// The parts the model style dialogs share: the OK and Cancel row under the
// fields, the frame, background and fill colour controls of a bar or area
// style, and the colour and width of a pen beside a sample.

#include "controls/dialogs/ok_cancel_row.h"
#include "controls/widgets/color_control.h"
#include "gridwright/spin_edit.h"
#include "platform/classlib/dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>

// The fields over an OK and Cancel row, as the dialog's layout.
inline void LayOutStyleDialog(CDialog* dialog, QLayout* fields)
{
    auto* column = new QVBoxLayout(dialog);
    column->addLayout(fields);
    AddOkCancelRow(dialog, column);
}

// A row of the form whose label takes the dialog's next static text.
inline QLabel* AddStaticRow(CDialog* dialog, QFormLayout* form, QWidget* field, QLayout* fieldRow = nullptr)
{
    auto* label = new QLabel(dialog);
    label->setObjectName(CDialog::ObjectNameOf(0xFFFF));
    label->setBuddy(field);
    if (fieldRow)
        form->addRow(label, fieldRow);
    else
        form->addRow(label, field);
    return label;
}

// The fields with a drawn sample right of them, over the OK and Cancel row.
inline void LayOutStyleDialog(CDialog* dialog, QLayout* fields, QWidget* sample)
{
    auto* row = new QHBoxLayout;
    row->addLayout(fields);
    row->addWidget(sample, 1);
    LayOutStyleDialog(dialog, row);
}

// Controls 901 (frame), 902 (background) and 903 (fill colour); a chosen
// colour calls changed.
struct CFillColorFields
{
    static constexpr int kFieldWidth = 110; // as wide as the filling's samples
    // Their labels are the dialog's first three static texts.
    void Create(CDialog* dialog, QFormLayout* form, const std::function<void()>& changed)
    {
        for (int i = 0; i < 3; ++i) {
            auto* label = new QLabel(dialog);
            label->setObjectName(CDialog::ObjectNameOf(0xFFFF));
            controls[i] = new CColorControl(dialog);
            controls[i]->setObjectName(CDialog::ObjectNameOf(901 + i));
            controls[i]->setMinimumWidth(kFieldWidth);
            label->setBuddy(controls[i]);
            form->addRow(label, controls[i]);
            QObject::connect(controls[i], &CColorControl::colorChosen, dialog, changed);
        }
    }
    template<class Style>
    void Load(const Style& style)
    {
        controls[0]->SetColor(style.m_frame.lopnColor);
        controls[1]->SetColor(style.m_background);
        controls[2]->SetColor(style.m_fill.lbColor);
    }
    // The colours and the combo's selection as the hatch index.
    template<class Style>
    void Store(Style& style, int hatch) const
    {
        style.m_frame.lopnColor = controls[0]->GetColor();
        style.m_background = controls[1]->GetColor();
        style.m_fill.lbColor = controls[2]->GetColor();
        style.m_fill.lbHatch = uint32_t(std::max(0, hatch));
    }

    std::array<CColorControl*, 3> controls{};
};

// A pen's colour (control 901) and width (an edit with spin 501, 0 to 10)
// in a column left of a drawn sample. Their two labels are the dialog's
// first static texts; the caller adds further fields to the column and then
// lays the dialog out with LayOut.
struct CPenFields
{
    static constexpr int kMaxWidth = 10;

    void Create(CDialog* dialog, uint32_t widthEditId)
    {
        color = new CColorControl(dialog);
        color->setObjectName(CDialog::ObjectNameOf(901));
        width.Create(dialog, widthEditId, 501, 0, kMaxWidth);
        auto* form = new QFormLayout;
        AddStaticRow(dialog, form, color);
        AddStaticRow(dialog, form, width.edit, width.row);
        column = new QVBoxLayout;
        column->addLayout(form);
    }
    void LayOut(CDialog* dialog, QWidget* sample)
    {
        column->addStretch(1);
        LayOutStyleDialog(dialog, column, sample);
    }

    CColorControl* color = nullptr;
    CSpinEdit width;
    QVBoxLayout* column = nullptr;
};
