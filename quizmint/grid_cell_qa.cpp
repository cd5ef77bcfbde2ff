/*
 * Draws each exam-list row as a card and carries its CExamRow to and from the project file. The
 * shared format builds two Arial fonts scaled to the vertical DPI and loads both picture strips.
 * Draw uses these when the format it gets is that type; otherwise it takes the painter's font and
 * draws no pictures. SetRow and GetRow keep the cell's state and the row's state field in step,
 * and Serialize goes through them.
 */
#include "quizmint/grid_cell_qa.h"

#include "controls/widgets/image_strip.h"
#include "framework/core/display_metrics.h"
#include "framework/core/system_utilities.h"
#include "platform/archive/archive.h"
#include "quizmint/core/exam_filter.h"
#include "quizmint/quizmint_ids.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr WinApi::COLORREF kMagenta = 0xFF00FF;

QFont arial(int weight)
{
    QFont font(QStringLiteral("Arial"));
    // The 14 pixels at 96 DPI scale with the DPI, so at 144 DPI 14*144/96 = 21. The size is kept
    // at least 1.
    font.setPixelSize(std::max(1, 14 * CDisplayMetrics::Get().GetVerticalDpi() / 96));
    font.setWeight(QFont::Weight(weight));
    return font;
}
} // namespace

CCellFormatQA::CCellFormatQA()
    : secondLineFont(arial(500))
    , titleFont(arial(900))
    , rowImages(LoadImageStrip(IDB_ROW_IMAGES, 16, kMagenta).value_or(QList<QPixmap>()))
    , severityImages(LoadImageStrip(IDB_SEVERITY_IMAGES, 19, kMagenta).value_or(QList<QPixmap>()))
{
}

CGridCellQA::CGridCellQA()
{
    row.newPage = true;
}

void CGridCellQA::SetRow(const CExamRow& stored)
{
    row = stored;
    // Only the kept bits come from the stored row; the cell's other bits stay. For example, with a
    // kept mask of 0xFF00, cell state 0x0003 and stored 0x1200 give 0x1203.
    SetStateWord((GetState() & ~CExamRow::kKeptState) | (stored.state & CExamRow::kKeptState));
}

CExamRow CGridCellQA::GetRow() const
{
    CExamRow current = row;
    current.state = GetState();
    return current;
}

void CGridCellQA::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Storing goes through GetRow, so the file holds the live state. Loading goes through
        // SetRow, so only the kept bits are taken.
        CExamRow current = GetRow();
        current.Serialize(ar);
        return;
    }
    CExamRow stored;
    stored.Serialize(ar);
    SetRow(stored);
}

CGridCell* CGridCellQA::Clone() const
{
    auto* cell = new CGridCellQA;
    cell->SetFormatIndex(GetFormatIndex());
    return cell;
}

QString CGridCellQA::DurationText() const
{
    return FormatSeconds(row.duration);
}

QString CGridCellQA::ScoreText() const
{
    // A group of 3 questions with score 12 shows "12/3".
    if (row.idents.size() == 1)
        return QString::number(row.score);
    return QStringLiteral("%1/%2").arg(row.score).arg(row.idents.size());
}

void CGridCellQA::Draw(QPainter& dc, CGridModel&, const QRect& rect, int, int, const CCellFormat& format)
{
    const auto* own = dynamic_cast<const CCellFormatQA*>(&format);
    const bool selected = !IsPrinting(dc) && (GetState() & (CellState::Focused | CellState::Selected));
    dc.save();
    dc.fillRect(rect, selected ? QColor(0x31, 0x6A, 0xC5) : QColor(Qt::white));

    // The row's picture, 5 pixels in from the top-left corner.
    int titleLeft = rect.left() + 5 + 16 + 12;
    if (own && row.image >= 0 && row.image < own->rowImages.size()) {
        const QPixmap& image = own->rowImages.at(row.image);
        if (selected)
            dc.fillRect(QRect(rect.topLeft() + QPoint(5, 5), image.size()), QColor(0x2E, 0x6A, 0xC5));
        dc.drawPixmap(rect.topLeft() + QPoint(5, 5), image);
        titleLeft = rect.left() + 5 + image.width() + 12;
    }
    // The severity in the top-right corner.
    int severityLeft = rect.right() + 1;
    if (own) {
        const int index = SeverityImage(uint32_t(std::max(row.severity, 0)));
        if (index < own->severityImages.size()) {
            const QPixmap& image = own->severityImages.at(index);
            severityLeft = rect.right() + 1 - image.width();
            dc.drawPixmap(QPoint(severityLeft, rect.top()), image);
        }
    }

    const QColor text = selected ? QColor(Qt::white) : QColor(Qt::black);
    dc.setPen(text);
    const QFont titleFont = own ? own->titleFont : dc.font();
    const QFont lineFont = own ? own->secondLineFont : dc.font();
    const QRect titleRect(QPoint(titleLeft, rect.top() + 4), QPoint(severityLeft - 1, rect.bottom()));
    dc.setFont(titleFont);
    const QFontMetrics titleMetrics(titleFont);
    const QString title = titleMetrics.elidedText(row.title, Qt::ElideRight, std::max(titleRect.width(), 0));
    dc.drawText(titleRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);

    // The duration after the title, never over it.
    const QString duration = DurationText();
    const int durationWidth = titleMetrics.horizontalAdvance(duration);
    // The duration is right-aligned 4 pixels inside the title area, but it is pushed to 4 pixels
    // past the drawn, possibly elided, title when they would meet. For example, with an area of
    // 33..300, a duration 40 wide and a title 250 wide: max(257, 287) = 287.
    const int durationLeft = std::max(titleRect.right() + 1 - durationWidth - 4,
                                      titleRect.left() + titleMetrics.horizontalAdvance(title) + 4);
    dc.drawText(QRect(QPoint(durationLeft, titleRect.top()), titleRect.bottomRight()),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, duration);

    // The score in the bottom-right corner, the pool below the title.
    dc.setFont(lineFont);
    const QFontMetrics lineMetrics(lineFont);
    const QString score = ScoreText();
    const QSize scoreSize(lineMetrics.horizontalAdvance(score), lineMetrics.height());
    dc.drawText(QRect(rect.right() + 1 - 4 - scoreSize.width(), rect.bottom() + 1 - 4 - scoreSize.height(),
                      scoreSize.width(), scoreSize.height()),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, score);
    const int lineTop = rect.bottom() + 1 - 4 - scoreSize.height();
    // The pool line runs from the title's left to short of the score, with its width clamped at 0.
    // It shares the score's top and height.
    const QRect lineRect(titleLeft, lineTop, std::max(rect.right() - 8 - scoreSize.width() - titleLeft, 0),
                         scoreSize.height());
    dc.drawText(lineRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                lineMetrics.elidedText(row.secondLine, Qt::ElideMiddle, lineRect.width()));
    dc.restore();
}
