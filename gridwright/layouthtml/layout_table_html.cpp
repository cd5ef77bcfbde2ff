/*
 * Turns a grid model into HTML for a page. StyleBlock writes CSS rules for the table, its cells
 * and each cell format in use, and TableMarkup writes one row element per grid row and one cell
 * per column. Each cell carries class c0 plus cN for its format N, so format rules layer over the
 * base rule. cellOpening and cellContent choose a cell's attributes and inner markup from whether
 * it is fixed, whether it is read-only and what type it is.
 */
#include "gridwright/layouthtml/layout_table_html.h"

#include "controls/grid/cell_format.h"
#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "framework/html/page_cleanup.h"

#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Text as element content: "&", "<" and ">" as references.
QString contentText(const QString& text)
{
    return HtmlEscape(text);
}

// Text in a double-quoted attribute value.
QString attributeText(const QString& text)
{
    // Quotes are escaped on top of HtmlEscape so that a cell text cannot end the value="..."
    // attribute early.
    return HtmlEscape(text).replace(u'"', QStringLiteral("&quot;"));
}

QString cellOpening(const CGridModel& grid, const CGridCell& cell, int row, int col)
{
    const int format = cell.GetFormatIndex();
    // A cell of format 3 gets "c0 c3"; format 0 needs no second class, since c0 already is its
    // rule.
    const QString classes = format == 0 ? QStringLiteral("c0") : QStringLiteral("c0 c%1").arg(format);
    if (grid.IsCellFixed(row, col)) {
        // Fixed cells show plain text, so they get no data-type; only a fixed cell with a nonzero
        // format is marked "fixed", which gives it the black border.
        return format == 0 ? QStringLiteral("<td class=\"c0\">")
                           : QStringLiteral("<td class=\"%1 fixed\">").arg(classes);
    }
    if (cell.IsReadOnly())
        return QStringLiteral("<td class=\"%1\">").arg(classes);
    return QStringLiteral("<td class=\"%1\" data-type=\"%2\">").arg(classes).arg(cell.GetCellType());
}

QString cellContent(const CGridModel& grid, const CGridCell& cell, int row, int col)
{
    const QString text = grid.GetItemText(row, col);
    switch (cell.GetCellType()) {
    case CellType::Text:
    case CellType::Number: {
        if (grid.IsCellFixed(row, col) || cell.IsReadOnly())
            return contentText(text);
        // The input's id names its place, so row 2 column 5 gives "R2C5", and its width is the
        // grid column's width in pixels.
        QString input = QStringLiteral("<input id=\"R%1C%2\" type=\"text\" value=\"%3\" style=\"width:%4px")
                            .arg(row)
                            .arg(col)
                            .arg(attributeText(text))
                            .arg(grid.GetColumnWidth(col));
        if (const CCellFormat* format = grid.GetCellFormat(&cell)) {
            // Right alignment wins when both flags are set; with neither flag the style holds only
            // the width.
            if (format->TextFlags & CellText::Right)
                input += QStringLiteral(";text-align:right;");
            else if (format->TextFlags & CellText::Center)
                input += QStringLiteral(";text-align:center;");
        }
        return input + QStringLiteral("\"/>");
    }
    case CellType::Check:
        return static_cast<const CGridCellButton&>(cell).IsChecked()
                   ? QStringLiteral("<input type=\"checkbox\" checked=\"checked\"/>")
                   : QStringLiteral("<input type=\"checkbox\" />");
    case CellType::Radio:
        return static_cast<const CGridCellButton&>(cell).IsChecked()
                   ? QStringLiteral("<input type=\"radio\" checked=\"checked\" name=\"R%1\"/>").arg(col)
                   : QStringLiteral("<input type=\"radio\" name=\"R%1\"/>").arg(col);
    default:
        return contentText(text);
    }
}

} // namespace

QString CLayoutTableHtml::CssColour(uint32_t colorRef)
{
    // Red sits in the low byte: 0x00FF8000 gives red 00, green 80 and blue FF, so the result is
    // "#0080FF".
    return QStringLiteral("#%1%2%3")
        .arg(colorRef & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colorRef >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colorRef >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString CLayoutTableHtml::StyleBlock(const CGridModel& grid)
{
    QString out = QStringLiteral("<style scoped>") + kCrLf;
    out += QStringLiteral("table.DivorIved { border-collapse: collapse; }") + kCrLf;
    out += QStringLiteral("td { padding-left: 5px; padding-right: 5px; border: 1px solid %1; }")
               .arg(CssColour(grid.GridLineColor))
           + kCrLf;
    out += QStringLiteral("table.DivorIved td.fixed { border: 1px solid black; }") + kCrLf;
    // One pass over every cell marks the formats in use; an index outside 0 to count-1 is skipped
    // rather than indexing past the vector.
    std::vector<bool> used(size_t(grid.GetFormatCount()), false);
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            const CGridCell* cell = grid.GetCell(r, c);
            if (cell && cell->GetFormatIndex() >= 0 && cell->GetFormatIndex() < grid.GetFormatCount())
                used[size_t(cell->GetFormatIndex())] = true;
        }
    }
    const CCellFormat* base = grid.GetFormat(0);
    // Format 0 is always written, with no base; each other format in use is written against format
    // 0, which its cells also carry.
    for (int f = 0; f < grid.GetFormatCount(); ++f) {
        if (f != 0 && !used[size_t(f)])
            continue;
        QString declarations;
        grid.GetFormat(f)->GetCssStyle(declarations, f == 0 ? nullptr : base);
        out += QStringLiteral("td.c%1 { %2 }").arg(f).arg(declarations) + kCrLf;
    }
    out += QStringLiteral("</style>") + kCrLf;
    return out;
}

QString CLayoutTableHtml::TableMarkup(const CGridModel& grid, const QString& tableId)
{
    QString out = QStringLiteral("<table class=\"DivorIved\" id=\"%1\">").arg(tableId) + kCrLf;
    out += QStringLiteral("<colgroup>");
    for (int c = 0; c < grid.GetColumnCount(); ++c)
        out += QStringLiteral("<col width=\"%1\">").arg(grid.GetColumnWidth(c));
    out += QStringLiteral("</colgroup>") + kCrLf;
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        out += QStringLiteral("<tr class=\"DivorIved\" style=\"height:%1px\">").arg(grid.GetRowHeight(r)) + kCrLf;
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            const CGridCell* cell = grid.GetCell(r, c);
            if (!cell) {
                out += QStringLiteral("<td class=\"c0\"></td>") + kCrLf;
                continue;
            }
            out += cellOpening(grid, *cell, r, c) + cellContent(grid, *cell, r, c) + QStringLiteral("</td>") + kCrLf;
        }
        out += QStringLiteral("</tr>") + kCrLf;
    }
    out += QStringLiteral("</table>") + kCrLf;
    return out;
}
