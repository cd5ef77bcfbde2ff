/*
 * Edits a copy of an area style. The colour fields and the hatch combo store into that copy on
 * each change and repaint the preview, which paints the copy over a fixed sample polygon. Only a
 * saving data exchange copies the working copy into the caller's style.
 */
#include "gridwright/area_dialog.h"

#include "gridwright/area_combo.h"
#include "gridwright/drawn_preview.h"
#include "gridwright/style_dialog_fields.h"
#include "platform/winapi/crt_number.h"

#include <QFormLayout>
#include <QPainter>

CAreaDialog::CAreaDialog(CAreaStyle& style, QWidget* parent) : CDialog(IDD, parent), m_target(style), m_style(style)
{
    auto* form = new QFormLayout;
    m_colors.Create(this, form, [this] { storeFields(); });
    m_filling = new CAreaCombo(this);
    m_filling->setObjectName(ObjectNameOf(451));
    m_filling->setMinimumWidth(CFillColorFields::kFieldWidth);
    AddStaticRow(this, form, m_filling);
    m_preview = new CDrawnPreview([this](QPainter& painter, const QRect& rect) { drawPreview(painter, rect); }, this);
    m_preview->setObjectName(ObjectNameOf(904));
    m_preview->setMinimumSize(120, 80);
    LayOutStyleDialog(this, form, m_preview);
    connect(m_filling, &QComboBox::currentIndexChanged, this, [this] { storeFields(); });
}

bool CAreaDialog::OnInitDialog()
{
    m_colors.Load(m_style);
    // Blocked so that filling the combo does not run storeFields and repaint while the dialog is
    // still loading.
    const QSignalBlocker blocker(m_filling);
    m_filling->Fill(int(m_style.m_fill.lbHatch));
    return CDialog::OnInitDialog();
}

QPolygon CAreaDialog::SamplePolygon(const QRect& rect)
{
    const int w = rect.width();
    const int h = rect.height();
    const int left = rect.left();
    const int right = rect.left() + w; // one past the last column
    const int bottom = rect.top() + h;
    const auto at = [&](int xPercent, int yPercent) {
        // Y counts up from the bottom edge. For a 200 by 100 rectangle, at(30, 60) lands 60 pixels
        // right of the left edge and 60 above the bottom, and at(60, 99) lands on the second row
        // from the top.
        return QPoint(left + WinApi::mulDiv(w, xPercent, 100), bottom - WinApi::mulDiv(h, yPercent, 100));
    };
    // Both end points sit on the last row inside the rectangle, so the polygon closes along its
    // bottom edge.
    return QPolygon({QPoint(left, bottom - 1), at(10, 10), at(30, 60), at(60, 99), at(90, 20), QPoint(right - 1, bottom - 1)});
}

void CAreaDialog::drawPreview(QPainter& painter, const QRect& rect) const
{
    painter.fillRect(rect, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    m_style.DrawPolygonGdiPlus(painter, SamplePolygon(rect));
}

void CAreaDialog::storeFields()
{
    m_colors.Store(m_style, m_filling->currentIndex());
    m_preview->update();
}

bool CAreaDialog::DoDataExchange(bool save)
{
    if (save) {
        // Stores the fields first, so the copy holds what they show when it is written back.
        storeFields();
        m_target = m_style;
    }
    return true;
}
