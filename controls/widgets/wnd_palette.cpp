/*
 * Shows a scrollable ten-by-ten grid of the characters a font can draw, optionally narrowed to
 * requested Unicode ranges, and turns the selected cell into an HTML character reference. CCharSet
 * holds one flag per code point up to U+FFFF; SetRanges intersects the requested ranges with the
 * font's coverage, and BuildRuns packs the result into runs so that CharAt maps table position n
 * to a code point. m_first is the table index of the top-left cell and stays a multiple of ten,
 * m_selected is a cell 0..99 counted from it, and the scroll bar counts rows. The key and mouse
 * handlers move both and emit selectionChanged; a double click appends the reference to the
 * dialog's edit 151.
 */
#include "controls/widgets/wnd_palette.h"

#include "framework/graphics/memory_dc.h"
#include "framework/xml/xml_dom.h"
#include "platform/classlib/control_class.h"
#include "platform/classlib/dialog.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// The dialog's edit that a double click appends to.
constexpr uint32_t kInsertEditId = 151;

// Hexadecimal digits after leading blanks, as far as they go (empty: 0).
int ParseHexCodePoint(const QString& text)
{
    // For example " 4e00x" skips the blank, reads 4, e, 0 and 0, stops at x and gives 0x4E00.
    int i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const ushort u = text[i].unicode();
        int digit = -1;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        if (digit < 0)
            break;
        // Clamped, so a long run of digits stops at 0x7FFFFFFF instead of overflowing.
        value = std::min<qint64>(value * 16 + digit, 0x7FFFFFFF);
    }
    return int(value);
}

} // namespace

// ---------------------------------------------------------------------------
// CCharSet

void CCharSet::SetRange(int first, int last)
{
    // Clipping both ends keeps SetRange(-5, 0x20000) inside the bitset; first > last leaves the
    // loop empty.
    first = std::max(first, 0);
    last = std::min(last, kSize - 1);
    for (int c = first; c <= last; ++c)
        m_bits.set(size_t(c));
}

void CCharSet::Intersect(const CCharSet& a, const CCharSet& b, CCharSet& result)
{
    result.m_bits = a.m_bits & b.m_bits;
}

int CCharSet::NextSet(int from) const
{
    // Linear scans over up to 65536 flags; a negative start counts from 0.
    for (int c = std::max(from, 0); c < kSize; ++c)
        if (m_bits.test(size_t(c)))
            return c;
    return -1;
}

int CCharSet::NextClear(int from) const
{
    for (int c = std::max(from, 0); c < kSize; ++c)
        if (!m_bits.test(size_t(c)))
            return c;
    return -1;
}

// ---------------------------------------------------------------------------
// CWndPalette

CWndPalette::CWndPalette(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollBar(Qt::Vertical, this))
{
    setFocusPolicy(Qt::StrongFocus);
    // Opaque painting is declared because paintEvent fills the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The range stays 0..0 until SetRanges knows the table size.
    m_scroll->setRange(0, 0);
    m_scroll->setPageStep(1);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        // The scroll value is a row, and the table start moves by whole rows of ten: value 3 makes
        // m_first 30. An unchanged row causes no repaint.
        const int row = std::clamp(value, 0, MaxScroll());
        if (row * kColumns != m_first) {
            m_first = row * kColumns;
            update();
        }
    });
    // Disabled until SetRanges finds at least one character.
    setEnabled(false);
}

bool CWndPalette::CreateFromDlgItem(uint32_t controlId, CDialog& dialog)
{
    return ::CreateFromDlgItem(&dialog, controlId, this);
}

void CWndPalette::ComputeCoverage(const QString& face, CCharSet& coverage) const
{
    // Coverage is asked of the font at 16 pixels, the size paintEvent draws with.
    QFont font(face);
    font.setPixelSize(16);
    const QRawFont raw = QRawFont::fromFont(font);
    // A font that gives no valid raw font leaves the coverage empty.
    if (!raw.isValid())
        return;
    // Surrogate code units are skipped, since one alone cannot stand for a character.
    for (int c = 0; c < CCharSet::kSize; ++c)
        if (!QChar::isSurrogate(char32_t(c)) && raw.supportsCharacter(QChar(char16_t(c))))
            coverage.Set(c);
}

void CWndPalette::SetFaceName(const QString& face)
{
    // The same face with known coverage needs no new scan; an empty coverage is always computed
    // again, even for the same face.
    if (face == m_faceName && m_coverage.Count() > 0)
        return;
    // Reset first, because the default ComputeCoverage only sets flags and never clears them.
    m_coverage = CCharSet();
    ComputeCoverage(face, m_coverage);
    m_faceName = face;
    update();
}

void CWndPalette::LoadRanges(const XmlNode& element)
{
    QList<CCharRange> ranges;
    for (XmlNode child = element.firstChild(); child; child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != QLatin1String("range"))
            continue;
        // A missing attribute reads as 0 through ParseHexCodePoint.
        ranges.append({ParseHexCodePoint(child.attribute(QStringLiteral("first")).value_or(QString())),
                       ParseHexCodePoint(child.attribute(QStringLiteral("last")).value_or(QString()))});
    }
    // An element without range children shows the whole coverage, not an empty table.
    if (ranges.isEmpty())
        SetRanges(std::nullopt);
    else
        SetRanges(ranges);
}

void CWndPalette::BuildRuns(const CCharSet& set)
{
    m_runs.clear();
    m_total = 0;
    int c = set.NextSet(0);
    // Flags at 0x41..0x43 and 0x61 give the runs {0x41, 3} and {0x61, 1} and m_total 4.
    while (c >= 0) {
        int end = set.NextClear(c);
        if (end < 0)
            end = CCharSet::kSize; // the run reaches U+FFFF
        m_runs.append({c, end - c});
        m_total += end - c;
        // After a run that reaches U+FFFF there is nothing left to scan.
        c = end < CCharSet::kSize ? set.NextSet(end) : -1;
    }
}

void CWndPalette::SetRanges(const std::optional<QList<CCharRange>>& ranges)
{
    // The coverage is computed here when SetFaceName has not done it, for example for the default
    // face.
    if (m_coverage.Count() == 0)
        ComputeCoverage(m_faceName, m_coverage);
    if (ranges) {
        CCharSet requested;
        for (const CCharRange& range : *ranges)
            requested.SetRange(range.first, range.last);
        CCharSet shown;
        CCharSet::Intersect(requested, m_coverage, shown);
        BuildRuns(shown);
    } else {
        BuildRuns(m_coverage);
    }
    // Signals are blocked so that the valueChanged handler does not run again while the range and
    // the value are reset.
    m_first = 0;
    {
        const QSignalBlocker block(m_scroll);
        m_scroll->setRange(0, MaxScroll());
        m_scroll->setPageStep(1);
        m_scroll->setValue(0);
    }
    setEnabled(m_total > 0);
    // The selection goes to the first cell, or to -1 for an empty table.
    m_selected = m_total > 0 ? 0 : -1;
    update();
}

int CWndPalette::MaxScroll() const
{
    // 235 characters need 24 rows; with 10 rows visible the scroll range is 0..14.
    const int charRows = (m_total + kColumns - 1) / kColumns;
    return std::max(0, charRows - kRows);
}

int CWndPalette::CharAt(int n) const
{
    // Walks the runs, subtracting their lengths: with runs {0x41, 3} and {0x61, 1}, n = 3 gives
    // 0x61. Out of range gives 0, which paintEvent draws as an empty cell.
    if (n < 0)
        return 0;
    for (const Run& run : m_runs) {
        if (n < run.count)
            return run.first + n;
        n -= run.count;
    }
    return 0;
}

QString CWndPalette::RefOf(int codePoint) const
{
    // Upper-case hex padded to four digits: 0x3B1 gives "&#X03B1;".
    return QStringLiteral("&#X%1;").arg(QString::number(codePoint, 16).toUpper(), 4, QLatin1Char('0'));
}

QString CWndPalette::GetSelectedCharRef() const
{
    if (m_selected < 0 || m_total == 0)
        return {};
    return RefOf(CharAt(m_first + m_selected));
}

QRect CWndPalette::CellRect(int cell) const
{
    const int w = CellWidth();
    const int h = CellHeight();
    // Cells run row by row: cell 23 is column 3 of row 2.
    return QRect((cell % kColumns) * w, (cell / kColumns) * h, w, h);
}

void CWndPalette::resizeEvent(QResizeEvent*)
{
    // The scroll bar sits on the right edge at the style's standard thickness and the full height.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_scroll->setGeometry(width() - bar, 0, bar, height());
}

int CWndPalette::CellWidth() const
{
    // The client area is what the scroll bar leaves.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Integer division leaves any spare pixels unused at the right and the bottom.
    return std::max(0, width() - bar) / kColumns;
}

int CWndPalette::CellHeight() const
{
    return height() / kRows;
}

void CWndPalette::paintEvent(QPaintEvent*)
{
    QPainter target(this);
    CBackBufferDC p(&target, rect());
    // White while enabled, the button colour while the table is empty and the widget disabled.
    p.fillRect(rect(), isEnabled() ? QColor(Qt::white) : palette().color(QPalette::Button));
    QFont font(m_faceName);
    font.setPixelSize(16);
    p.setFont(font);
    const QColor lines = palette().color(QPalette::Mid);
    for (int cell = 0; cell < kColumns * kRows; ++cell) {
        const QRect r = CellRect(cell);
        p.setPen(lines);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // Cells past the end of the table get code 0 and stay blank, but keep their grid lines.
        const int code = m_first + cell < m_total ? CharAt(m_first + cell) : 0;
        if (code) {
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString(QChar(char16_t(code))));
        }
    }
    if (m_selected >= 0) {
        // The selection frame sits one pixel inside the grid lines; the focus rectangle lies
        // further inside and shows only while focused.
        const QRect r = CellRect(m_selected).translated(1, 1);
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -2, -2));
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = CellRect(m_selected).adjusted(3, 3, -2, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }
}

void CWndPalette::ScrollToRow(int row)
{
    row = std::clamp(row, 0, MaxScroll());
    m_first = row * kColumns;
    const QSignalBlocker block(m_scroll);
    m_scroll->setValue(row);
    update();
}

void CWndPalette::Select(int cell, bool notify)
{
    m_selected = cell;
    update();
    if (notify)
        emit selectionChanged();
}

void CWndPalette::keyPressEvent(QKeyEvent* event)
{
    // With no characters or no selection, keys go to the base class.
    if (m_total == 0 || m_selected < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int row = m_selected / kColumns;
    const int column = m_selected % kColumns;
    const int absolute = m_first + m_selected;
    const int topRow = m_first / kColumns;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Space:
        // Space does nothing on press; its release emits selectionChanged, as a button would.
        m_spacePressed = true;
        return;
    case Qt::Key_Left:
        // Left stops at the very first character; from the first cell of the top row the table
        // scrolls up one row and the selection goes to that row's last cell.
        if (absolute == 0)
            return;
        if (column > 0)
            Select(m_selected - 1, true);
        else if (row == 0) {
            ScrollToRow(topRow - 1);
            Select(kColumns - 1, true);
        } else
            Select(m_selected - 1, true);
        return;
    case Qt::Key_Right:
        // Right stops at the last character; from the bottom-right cell the table scrolls down one
        // row and the selection goes to the first cell of the bottom row.
        if (absolute >= m_total - 1)
            return;
        if (column < kColumns - 1)
            Select(m_selected + 1, true);
        else if (row == kRows - 1) {
            ScrollToRow(topRow + 1);
            Select((kRows - 1) * kColumns, true);
        } else
            Select(m_selected + 1, true);
        return;
    case Qt::Key_Up:
        // Up from the top row scrolls instead, so the selected cell keeps its place on screen;
        // ScrollToRow clamps at row 0.
        if (row == 0)
            ScrollToRow(topRow - 1);
        else
            m_selected -= kColumns;
        Select(m_selected, true);
        return;
    case Qt::Key_Down:
        // Down from the bottom row scrolls one row, and the cell keeps its place on screen.
        if (row == kRows - 1)
            ScrollToRow(topRow + 1);
        else
            m_selected += kColumns;
        Select(m_selected, true);
        return;
    case Qt::Key_Home:
        // Ctrl+Home goes to the start of the table; Home alone goes to the first cell of the
        // current row.
        if (ctrl) {
            ScrollToRow(0);
            Select(0, true);
        } else
            Select(row * kColumns, true);
        return;
    case Qt::Key_End:
        if (ctrl) {
            // The very last character, scrolled into view.
            const int last = m_total - 1;
            const int lastRow = last / kColumns;
            // Scrolls only when the last row is off screen and puts it at the bottom: with 235
            // characters the last is 234 in row 23, the table scrolls to row 14 and cell 94 is
            // selected.
            if (lastRow < topRow || lastRow >= topRow + kRows)
                ScrollToRow(lastRow - kRows + 1);
            Select(last - m_first, true);
        } else
            Select(row * kColumns + kColumns - 1, true);
        return;
    case Qt::Key_PageUp:
        // The page keys scroll ten rows, clamped, and leave the selected cell where it is on
        // screen without notifying.
        ScrollToRow(topRow - kRows);
        return;
    case Qt::Key_PageDown:
        ScrollToRow(topRow + kRows);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CWndPalette::keyReleaseEvent(QKeyEvent* event)
{
    // Only a Space whose press the palette saw emits, and auto-repeat releases are ignored.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_spacePressed) {
        m_spacePressed = false;
        emit selectionChanged();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

int CWndPalette::CellAt(QPoint point) const
{
    const int w = CellWidth();
    const int h = CellHeight();
    // A widget too small for cells has no cell under any point.
    if (w <= 0 || h <= 0)
        return -1;
    // Points in the spare pixels beyond the grid clamp to the nearest edge cell.
    const int column = std::clamp(point.x() / w, 0, kColumns - 1);
    const int row = std::clamp(point.y() / h, 0, kRows - 1);
    return row * kColumns + column;
}

void CWndPalette::mousePressEvent(QMouseEvent* event)
{
    // Any button takes the focus, but only the left one selects.
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const int cell = CellAt(event->position().toPoint());
    if (cell < 0 || m_first + cell >= m_total)
        return;
    // The press selects without notifying; the earlier selection is kept so that dragging off the
    // cell or releasing outside it can bring it back.
    m_selectedBeforePress = m_selected;
    m_pressedCell = cell;
    m_tracking = true;
    Select(cell, false);
}

void CWndPalette::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    // While the button is held, the pressed cell shows as selected only while the pointer is over
    // it.
    const bool inside = CellRect(m_pressedCell).contains(event->position().toPoint());
    const int shown = inside ? m_pressedCell : m_selectedBeforePress;
    if (shown != m_selected)
        Select(shown, false);
}

void CWndPalette::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    // A release inside the pressed cell commits the selection and notifies; outside it, the
    // earlier selection returns without notifying.
    if (CellRect(m_pressedCell).contains(event->position().toPoint())) {
        Select(m_pressedCell, true);
    } else {
        Select(m_selectedBeforePress, false);
    }
    m_pressedCell = -1;
}

void CWndPalette::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int cell = CellAt(event->position().toPoint());
    if (cell < 0 || m_first + cell >= m_total)
        return;
    // The character goes into edit 151 of the top-level window when it has one; otherwise the
    // double click does nothing.
    QWidget* dialog = window();
    auto* edit = dialog ? dialog->findChild<QLineEdit*>(CDialog::ObjectNameOf(kInsertEditId)) : nullptr;
    if (edit)
        edit->setText(edit->text() + RefOf(CharAt(m_first + cell)));
}

void CWndPalette::focusInEvent(QFocusEvent*)
{
    // Repaints so that the focus rectangle appears or disappears.
    update();
}

void CWndPalette::focusOutEvent(QFocusEvent*)
{
    update();
}
