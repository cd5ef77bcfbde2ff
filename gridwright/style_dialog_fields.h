#pragma once

// The parts the model style dialogs share: the OK and Cancel row under the
// fields, and the frame, background and fill colour controls of a bar or
// area style.

#include "controls/dialogs/ok_cancel_row.h"
#include "controls/widgets/color_control.h"
#include "platform/classlib/dialog.h"

#include <QFormLayout>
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

// Controls 901 (frame), 902 (background) and 903 (fill colour); a chosen
// colour calls changed.
struct CFillColorFields
{
    void Create(CDialog* dialog, QFormLayout* form, const std::function<void()>& changed)
    {
        const char* captions[3] = {"&Frame:", "&Background:", "&Pattern:"};
        for (int i = 0; i < 3; ++i) {
            controls[i] = new CColorControl(dialog);
            controls[i]->setObjectName(CDialog::ObjectNameOf(901 + i));
            form->addRow(QString::fromLatin1(captions[i]), controls[i]);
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
