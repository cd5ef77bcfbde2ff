/*
 * Edits a pen's colour and width in one widget. A colour control and a spin box sit along the
 * bottom, a framed preview above them draws a sample line with the current pen, and an optional
 * group box behind it carries the caption. setPen pushes a pen into the children with m_settingPen
 * raised, while user edits flow the other way through onColorChosen and onWidthChanged into m_pen
 * and out as changed(). layoutChildren recomputes every child rectangle and m_preview from the
 * font on each resize. paintEvent reads only m_pen, m_background, m_straight and m_preview.
 */
#include "gridwright/line_style_ctrl.h"

#include "controls/widgets/color_control.h"
#include "framework/graphics/log_font.h"
#include "gridwright/model/chart_target.h"
#include "platform/classlib/control_class.h"

#include <QGroupBox>
#include <QPainter>
#include <QSpinBox>

namespace {

// Margin and button size in dialog units, converted with the font as dialog
// units are: a quarter of the average character width and an eighth of its
// height.
QSize DialogUnits(const QFontMetrics& fm, int x, int y)
{
    // The max keeps a font that reports zero average width from collapsing all horizontal sizes to
    // zero. Example: with an average width of 7 and a height of 16, (3, 3) becomes (5, 6) and (25,
    // 14) becomes (43, 28).
    const int average = std::max(1, fm.averageCharWidth());
    return {x * average / 4, y * fm.height() / 8};
}

} // namespace

CLineStyleCtrl::CLineStyleCtrl(QWidget* parent, const QString& caption)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (!caption.isEmpty()) {
        // The group box frames the control in its parent.
        m_group = new QGroupBox(caption, parent ? parent : this);
        m_group->lower();
    }
    m_color = new CColorControl(this);
    m_color->setObjectName(QStringLiteral("id%1").arg(ColorId));
    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("id%1").arg(WidthId));
    m_width->setRange(0, kMaxWidth);
    m_width->setAlignment(Qt::AlignRight);
    // Focus given to the control passes on to the width box, and StrongFocus lets tabbing and
    // clicking reach it.
    setFocusProxy(m_width);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_color, &CColorControl::colorChosen, this, &CLineStyleCtrl::onColorChosen);
    connect(m_width, &QSpinBox::valueChanged, this, &CLineStyleCtrl::onWidthChanged);
    layoutChildren();
}

void CLineStyleCtrl::setPen(const WinApi::LOGPEN& pen)
{
    m_pen = pen;
    // While this is raised both slots return at once, so any colorChosen or valueChanged the
    // children send while taking the new values emits no changed().
    m_settingPen = true;
    m_color->SetColor(pen.lopnColor);
    m_width->setValue(int(pen.lopnWidth.x));
    m_settingPen = false;
    update(m_preview);
}

void CLineStyleCtrl::setBackground(WinApi::COLORREF color)
{
    m_background = color;
    update(m_preview.adjusted(2, 2, -2, -2));
}

void CLineStyleCtrl::setStraightSample(bool straight)
{
    m_straight = straight;
    update(m_preview);
}

void CLineStyleCtrl::onColorChosen()
{
    if (m_settingPen)
        return;
    m_pen.lopnColor = m_color->GetColor();
    update(m_preview.adjusted(2, 2, -2, -2));
    emit changed();
}

void CLineStyleCtrl::onWidthChanged(int width)
{
    // The equal-width test drops a valueChanged that repeats the stored width, so changed() fires
    // only for a real change.
    if (m_settingPen || width == int(m_pen.lopnWidth.x))
        return;
    m_pen.lopnWidth.x = width;
    update(m_preview);
    emit changed();
}

void CLineStyleCtrl::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

void CLineStyleCtrl::moveEvent(QMoveEvent*)
{
    if (m_group)
        m_group->setGeometry(geometry());
}

void CLineStyleCtrl::focusInEvent(QFocusEvent*)
{
    m_width->setFocus();
}

void CLineStyleCtrl::layoutChildren()
{
    const QFontMetrics fm(parentWidget() ? parentWidget()->font() : font());
    const QSize m = DialogUnits(fm, 3, 3);
    QSize b = DialogUnits(fm, 25, 14);
    // The width box shows two digits beside its arrows.
    b.setWidth(std::max(b.width(), m_width->minimumSizeHint().width()));
    const int w = width(), h = height();
    // Example: with w 200, h 120, margin (5, 6) and button (43, 28), the row sits at y 86. The
    // colour control is 142 wide at x 5, and the width box starts at x 152 and ends 5 pixels short
    // of the right edge.
    const int y = h - b.height() - m.height();
    const int colorWidth = std::max(0, w - 3 * m.width() - b.width());
    m_color->setGeometry(m.width(), y, colorWidth, b.height());
    m_width->setGeometry(2 * m.width() + colorWidth, y, b.width(), b.height());
    // With a caption the preview starts three vertical margins down, below the group box title. In
    // the example above it then spans (5, 18) to (194, 79).
    const int top = m_group ? 3 * m.height() : 0;
    m_preview = QRect(QPoint(m.width(), top), QPoint(w - m.width() - 1, y - m.height() - 1));
    if (m_group)
        m_group->setGeometry(geometry());
}

void CLineStyleCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = m_preview;
    painter.fillRect(r, ColorRefToQColor(m_background));
    // A sunken frame.
    const QPalette& pal = palette();
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(pal.color(QPalette::Shadow));
    painter.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
    painter.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
    painter.setPen(pal.color(QPalette::Light));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(pal.color(QPalette::Button));
    painter.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
    painter.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));

    // Clipping to inside the two-pixel frame keeps a wide pen from drawing over the frame.
    painter.setClipRect(r.adjusted(2, 2, -2, -2));
    painter.setPen(CChartTarget{}.ScaledPen(m_pen, 96));
    const int right = r.right() + 1, top = r.top(), q = (r.bottom() + 1 - r.top()) / 5;
    if (m_straight) {
        const int middle = (top + r.bottom() + 1) / 2;
        painter.drawLine(r.left() + 8, middle, right - 8, middle);
    } else {
        // The x positions are fifths of the preview's right edge measured from the widget's left,
        // not from the preview's left. Example: with right 195, top 0 and q 16, the points are
        // (39, 32), (78, 64) and (156, 16).
        const QPoint zigzag[] = {{right / 5, top + 2 * q}, {2 * (right / 5), top + 4 * q}, {4 * (right / 5), top + q}};
        painter.drawPolyline(zigzag, 3);
    }
}

bool RegisterLineStyleCtrlClass()
{
    return RegisterColorControlClass() &&
           RegisterControlClass(QString::fromLatin1(CLineStyleCtrl::kClassName),
                                [](QWidget* parent) -> QWidget* { return new CLineStyleCtrl(parent); });
}
