/*
 * A font row that keeps a Windows font record beside a text value. The shown text is the face and
 * a point size worked out from the record's height and the grid's screen resolution. The button
 * runs the font dialog, copies back the fields the dialog does not set, and updates the record,
 * the text and the in-place edit together. ResetOriginalValue and IsValueChanged work on the
 * record rather than the text, so a change that the text does not show still counts.
 */
#include "controls/propgrid/grid_property_font.h"

#include "controls/propgrid/property_grid_ctrl.h"
#include "framework/graphics/log_font.h"
#include "platform/classlib/font_dialog.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <cmath>

CGridPropertyFont::CGridPropertyFont(const QString& name, const WinApi::LOGFONT& font, uint32_t dialogFlags,
                                     const QString& description, uint32_t data, uint32_t color)
    : CGridProperty(name, CPropVariant::Text(WinApi::faceName(font)), description, data), m_lf(font), m_lfOrig(font),
      m_color(color), m_dwFontDialogFlags(dialogFlags)
{
    // The flags are assigned, not or-ed in: the row has a button and no typing, replacing whatever
    // flags the base set.
    m_dwFlags = kHasButton | kNoTyping;
}

QString CGridPropertyFont::FormatFont(const WinApi::LOGFONT& font, double dpiY)
{
    const QString face = WinApi::faceName(font);
    if (dpiY <= 0)
        return face;
    // Example: lfHeight -16 at 96 dots per inch gives 72*16/96 = 12, shown as "Face (12)".
    const long points = std::lround(72.0 * -font.lfHeight / dpiY);
    return QStringLiteral("%1 (%2)").arg(face).arg(points);
}

QString CGridPropertyFont::FormatProperty()
{
    // The grid's screen is used when there is one, otherwise the primary screen. With neither, the
    // resolution is 0 and only the face is shown.
    const QScreen* screen = m_pWndList && m_pWndList->screen() ? m_pWndList->screen() : QGuiApplication::primaryScreen();
    return FormatFont(m_lf, screen ? screen->logicalDotsPerInchY() : 0.0);
}

bool CGridPropertyFont::OnClickButton(QPoint)
{
    const QString before = FormatProperty();
    QFont font = LogFontToQFont(m_lf);
    FontRequest request;
    request.initial = font;
    // A cancelled dialog leaves the record, the text and the edit unchanged.
    if (!AskFont(m_pWndList, request, font))
        return true;
    WinApi::LOGFONT chosen = QFontToLogFont(font);
    // What the dialog does not choose stays as it was.
    chosen.lfCharSet = m_lf.lfCharSet;
    chosen.lfOutPrecision = m_lf.lfOutPrecision;
    chosen.lfClipPrecision = m_lf.lfClipPrecision;
    chosen.lfQuality = m_lf.lfQuality;
    // The comparison is made before m_lf is overwritten, covering every field including the ones
    // copied back above.
    const bool changed = !(chosen == m_lf);
    m_lf = chosen;
    const QString text = FormatProperty();
    if (auto* edit = qobject_cast<QLineEdit*>(m_pWndInPlace.data()))
        edit->setText(text);
    m_varValue = CPropVariant::Text(text);
    Redraw();
    // The grid reports a change of the text form after the click; a change
    // that leaves the text alone (italic, weight) is reported here, so each
    // change is reported once.
    if (changed && text == before && m_pWndList)
        m_pWndList->OnPropertyChanged(this);
    return true;
}

void CGridPropertyFont::SetLogFont(const WinApi::LOGFONT& font)
{
    m_lf = font;
    m_lfOrig = font;
    m_varValue = CPropVariant::Text(WinApi::faceName(font));
    m_varValueOrig = m_varValue;
    Redraw();
}

void CGridPropertyFont::ResetOriginalValue()
{
    CGridProperty::ResetOriginalValue();
    m_lf = m_lfOrig;
}

bool CGridPropertyFont::IsValueChanged() const
{
    return !(m_lf == m_lfOrig);
}
