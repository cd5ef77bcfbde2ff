/*
 * Holds the behaviour shared by every cell class: reading and writing the state word, do-nothing
 * defaults for the optional hooks, HTML export and the standard painting of background and text.
 * Derived classes call SerializeState at the start of their records and DrawTextContent for their
 * look. IsPrinting lets painting drop focus and selection marks when drawing to a printer.
 */
#include "controls/grid/grid_cell.h"

#include "controls/grid/cell_format.h"
#include "controls/grid/grid_model.h"
#include "framework/graphics/log_font.h"
#include "framework/html/page_cleanup.h"
#include "platform/archive/archive.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

CGridCell::~CGridCell() = default;

void CGridCell::SerializeState(CArchive& ar)
{
    if (ar.IsStoring())
        ar.WriteDWord(m_state);
    else
        m_state = ar.ReadDWord() & CellState::KeptByArchive;
}

void CGridCell::Serialize(CArchive& ar)
{
    SerializeState(ar);
}

// These defaults do nothing, report no change and have no text; each class overrides the ones it
// supports.
void CGridCell::GetTextRect(QRect&) const {}
bool CGridCell::NeedsRefresh() const { return false; }
void CGridCell::Refresh(const QRect&, QRect&, bool) {}
uint32_t CGridCell::GetClassTag() const { return 0; }
bool CGridCell::PasteFromClipboard(CGridModel&) { return false; }
QString CGridCell::GetText() const { return {}; }
void CGridCell::SetText(const QString&) {}
bool CGridCell::Edit(CGridModel&, const QRect&, int, int, int&, const CCellFormat&) { return false; }
void CGridCell::SerializeValue(CArchive&) {}

void CGridCell::ExportHtml(QString& out, const CCellFormat& format) const
{
    QString style;
    // With no base format every declaration is written, so the cell carries its whole look inline.
    format.GetCssStyle(style, nullptr);
    // The style is HTML-escaped and double quotes become &quot;, so a face name cannot close the
    // attribute. The text is escaped the same way.
    out = QStringLiteral("<td style=\"%1\" data-type=\"%2\">").arg(HtmlEscape(style).replace(u'"', QStringLiteral("&quot;"))).arg(GetCellType())
          + HtmlEscape(GetText()) + QStringLiteral("</td>");
}

bool IsPrinting(const QPainter& dc)
{
    return dc.device() && dc.device()->devType() == QInternal::Printer;
}

namespace {

// Horizontal precedence is Right, then Center, then left. Vertical precedence is Bottom, then
// VCenter, then top. For example, Center|Bottom|WordBreak gives
// AlignHCenter|AlignBottom|TextWordWrap.
int qtAlignment(uint32_t flags)
{
    int align = 0;
    if (flags & CellText::Right)
        align |= Qt::AlignRight;
    else if (flags & CellText::Center)
        align |= Qt::AlignHCenter;
    else
        align |= Qt::AlignLeft;
    if (flags & CellText::Bottom)
        align |= Qt::AlignBottom;
    else if (flags & CellText::VCenter)
        align |= Qt::AlignVCenter;
    else
        align |= Qt::AlignTop;
    if (flags & CellText::WordBreak)
        align |= Qt::TextWordWrap;
    return align;
}

} // namespace

void CGridCell::DrawTextContent(QPainter& dc, const QRect& rect, const CCellFormat& format, const QString& text) const
{
    const bool printing = IsPrinting(dc);
    // While printing the state is treated as 0, so paper shows only the plain background with no
    // focus frame, selection or drop frame.
    const uint32_t state = printing ? 0 : m_state;
    QRect area = rect;
    QColor textColour = ColorRefToQColor(format.TextColor);
    // Focus wins over selection: a focused cell keeps its own back colour and gets a 1-pixel black
    // frame, and the text area shrinks inside that frame.
    if (state & CellState::Focused) {
        dc.fillRect(rect, ColorRefToQColor(format.BackColor));
        dc.setPen(Qt::black);
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(rect.adjusted(0, 0, -1, -1));
        area.adjust(1, 1, -1, -1);
    } else if (state & CellState::Selected) {
        const QPalette palette = QGuiApplication::palette();
        dc.fillRect(rect, palette.color(QPalette::Highlight));
        textColour = palette.color(QPalette::HighlightedText);
    } else {
        dc.fillRect(rect, ColorRefToQColor(format.BackColor));
    }
    // The drop frame is drawn after the background so that it stays visible over any of the three
    // fills.
    if (state & CellState::DropHighlight) {
        dc.setPen(Qt::black);
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // Cells with no text still get their background and frames. Picture and button cells depend on
    // this.
    if (text.isEmpty())
        return;
    dc.setFont(LogFontToQFont(format.Font));
    dc.setPen(textColour);
    // Five pixels of padding on the left and right keep the text off the grid lines; the vertical
    // space is left as it is.
    area.adjust(5, 0, -5, 0);
    dc.drawText(area, qtAlignment(format.TextFlags), text);
}
