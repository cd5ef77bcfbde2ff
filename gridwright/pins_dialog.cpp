/*
 * Edits a working copy of a pins curve's pen, while m_target refers to the caller's pen. The
 * colour and width controls change the copy at once and repaint the sample. DoDataExchange on save
 * takes the controls into the copy and only then assigns it to the target. The preview paints
 * three vertical pins on white with the working pen.
 */
#include "gridwright/pins_dialog.h"

#include "controls/widgets/color_control.h"
#include "gridwright/drawn_preview.h"
#include "gridwright/model/chart_target.h"
#include "gridwright/style_dialog_fields.h"

#include <QPainter>
#include <QSpinBox>

CPinsDialog::CPinsDialog(WinApi::LOGPEN& pen, QWidget* parent) : CDialog(IDD, parent), m_target(pen), m_pen(pen)
{
    m_fields.Create(this, 152);
    m_preview = new CDrawnPreview([this](QPainter& painter, const QRect& rect) { drawPreview(painter, rect); }, this);
    m_preview->setObjectName(ObjectNameOf(201));
    m_preview->setMinimumSize(120, 100);

    m_fields.LayOut(this, m_preview);

    connect(m_fields.color, &CColorControl::colorChosen, this, [this] {
        m_pen.lopnColor = m_fields.color->GetColor();
        m_preview->update();
    });
    connect(m_fields.width.spin, &QSpinBox::valueChanged, this, [this](int width) {
        // A value equal to the pen's current width, such as the one loading sets, causes no
        // repaint.
        if (width == m_pen.lopnWidth.x)
            return;
        m_pen.lopnWidth.x = width;
        m_preview->update();
    });
}

std::array<QLine, 3> CPinsDialog::SamplePins(int w, int h)
{
    // For w 104 and h 50: w5 is 20 and h5 is 10, so the pins stand at x 20, 40 and 80, rising from
    // y 50 to y 20, 40 and 10.
    const int w5 = w / 5;
    const int h5 = h / 5;
    return {QLine(w5, h, w5, h5 * 2), QLine(w5 * 2, h, w5 * 2, h5 * 4), QLine(w5 * 4, h, w5 * 4, h5)};
}

void CPinsDialog::drawPreview(QPainter& painter, const QRect& rect) const
{
    painter.fillRect(rect, Qt::white);
    // The pen is drawn at the working width, which is passed separately.
    painter.setPen(CChartTarget::SurfacePen(m_pen, m_pen.lopnWidth.x));
    for (const QLine& pin : SamplePins(rect.width(), rect.height()))
        painter.drawLine(pin);
}

bool CPinsDialog::DoDataExchange(bool save)
{
    if (!save) {
        m_fields.color->SetColor(m_pen.lopnColor);
        m_fields.width.SetPosition(m_pen.lopnWidth.x);
        return true;
    }
    m_pen.lopnColor = m_fields.color->GetColor();
    m_pen.lopnWidth.x = m_fields.width.Position();
    // The caller's pen changes only here, on save.
    m_target = m_pen;
    return true;
}
