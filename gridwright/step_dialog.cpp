/*
 * Edits a step curve's pen colour, pen width and step mode, with a preview repainted on every
 * change. The preview reads the fields and radio buttons directly, so it shows choices that are
 * not yet saved. Only a saving DoDataExchange writes them into the model.
 */
#include "gridwright/step_dialog.h"

#include "controls/widgets/color_control.h"
#include "gridwright/drawn_preview.h"
#include "gridwright/model/chart_target.h"
#include "gridwright/model/model_kinds.h"
#include "gridwright/style_dialog_fields.h"

#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

CStepDialog::CStepDialog(CModelSteps& model, QWidget* parent) : CDialog(IDD, parent), m_model(model)
{
    m_fields.Create(this, 151);
    auto* alignment = new QGroupBox(this);
    alignment->setObjectName(ObjectNameOf(0xFFFF));
    auto* modes = new QVBoxLayout(alignment);
    // Radio buttons 351 to 353 stand for modes 0 to 2 by index, and each toggle repaints the
    // preview.
    for (int i = 0; i < 3; ++i) {
        m_modes[size_t(i)] = new QRadioButton(alignment);
        m_modes[size_t(i)]->setObjectName(ObjectNameOf(351 + uint32_t(i)));
        modes->addWidget(m_modes[size_t(i)]);
        connect(m_modes[size_t(i)], &QRadioButton::toggled, this, [this] { m_preview->update(); });
    }
    m_preview = new CDrawnPreview([this](QPainter& painter, const QRect& rect) { drawPreview(painter, rect); }, this);
    m_preview->setObjectName(ObjectNameOf(201));
    m_preview->setMinimumSize(120, 80);

    m_fields.column->addWidget(alignment);
    m_fields.LayOut(this, m_preview);

    connect(m_fields.color, &CColorControl::colorChosen, this, [this] { m_preview->update(); });
    connect(m_fields.width.spin, &QSpinBox::valueChanged, this, [this] { m_preview->update(); });
}

// Places three points on fifths of the area; for 100×50 they are (20,20), (40,40) and (80,10).
std::array<QPoint, 3> CStepDialog::SamplePoints(int w, int h)
{
    const int w5 = w / 5;
    const int h5 = h / 5;
    return {QPoint(w5, h5 * 2), QPoint(w5 * 2, h5 * 4), QPoint(w5 * 4, h5)};
}

std::vector<QPoint> CStepDialog::SampleLine(int mode, int w, int h)
{
    const auto [p1, p2, p3] = SamplePoints(w, h);
    switch (mode) {
    case CModelSteps::HorizontalFirst:
        // The line moves across to the next point's x first, then up or down to it.
        return {p1, QPoint(p2.x(), p1.y()), p2, QPoint(p3.x(), p2.y()), p3};
    case CModelSteps::VerticalFirst:
        return {p1, QPoint(p1.x(), p2.y()), p2, QPoint(p2.x(), p3.y()), p3};
    // Any other mode steps at fixed x positions, 3/10 and 3/5 of the width. For width 100 these
    // are x 30 and x 60, between p1 (20) and p2 (40) and between p2 and p3 (80).
    default: {
        const int first = (w / 10) * 3;
        const int second = (w / 5) * 3;
        return {p1, QPoint(first, p1.y()), QPoint(first, p2.y()), QPoint(second, p2.y()), QPoint(second, p3.y()), p3};
    }
    }
}

int CStepDialog::CheckedMode() const
{
    // Gives the first checked button's index, or the model's mode when no button is checked.
    for (int i = 0; i < 3; ++i)
        if (m_modes[size_t(i)]->isChecked())
            return i;
    return m_model.m_nMode;
}

void CStepDialog::drawPreview(QPainter& painter, const QRect& rect) const
{
    painter.fillRect(rect, Qt::white);
    // The sample shows the colour and width as the fields hold them.
    WinApi::LOGPEN pen = m_model.m_pen;
    pen.lopnColor = m_fields.color->GetColor();
    pen.lopnWidth.x = m_fields.width.Position();
    painter.setPen(CChartTarget().ScaledPen(pen, 96));
    const std::vector<QPoint> line = SampleLine(CheckedMode(), rect.width(), rect.height());
    painter.drawPolyline(line.data(), int(line.size()));
    const CMarkerStyle marker; // a filled black circle of half size 4
    for (const QPoint& p : SamplePoints(rect.width(), rect.height()))
        marker.DrawMarker(painter, p.x(), p.y(), true);
}

bool CStepDialog::DoDataExchange(bool save)
{
    if (!save) {
        m_fields.color->SetColor(m_model.m_pen.lopnColor);
        m_fields.width.SetPosition(m_model.m_pen.lopnWidth.x);
        for (int i = 0; i < 3; ++i)
            m_modes[size_t(i)]->setChecked(m_model.m_nMode == i);
        return true;
    }
    // The fields are written into the model only here, when saving.
    m_model.m_pen.lopnColor = m_fields.color->GetColor();
    m_model.m_pen.lopnWidth.x = m_fields.width.Position();
    m_model.m_nMode = CheckedMode();
    return true;
}
