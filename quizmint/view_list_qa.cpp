/*
 * Keeps the exam as a one-column grid in which each cell holds one exam row. Rows come from drops
 * of pool tree entries and from random draws, and they are written to or read from the project
 * file as a list of rows. A drop or a draw loads the pool, looks each question up by ident and
 * builds a row from the element's attributes. A group kept whole becomes a single row that carries
 * each of its questions' idents and the summed duration and score. Each change to the rows marks
 * the document modified and redraws the list and the band above it. The band recomputes its totals
 * from the rows on every paint.
 */
#include "quizmint/view_list_qa.h"

#include "framework/core/display_metrics.h"
#include "framework/core/file_path.h"
#include "framework/core/process_start.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"
#include "model/questions/tree/tree_item_qa.h"
#include "platform/archive/archive.h"
#include "platform/classlib/event_guard.h"
#include "platform/classlib/message_box.h"
#include "controls/widgets/wait_animation.h"
#include "quizmint/core/exam_candidates.h"
#include "quizmint/core/exam_random.h"
#include "quizmint/dialogs/customize_page_dlg.h"
#include "quizmint/dialogs/dialog_ids.h"
#include "quizmint/dialogs/exam_export.h"
#include "quizmint/dialogs/random_exam_dlg.h"
#include "quizmint/the_app.h"
#include "quizmint/the_doc.h"
#include "quizmint/grid_cell_qa.h"
#include "quizmint/pool_preview.h"
#include "quizmint/quizmint_ids.h"
#include "quizmint/tree_view_qa.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QTreeWidgetItem>

#include <optional>
#include <stdexcept>

namespace {

// The band above the rows: the list's totals in the colours of a caption.
class CExamBand : public QWidget
{
public:
    CExamBand(const CViewListQA& list, QWidget* parent) : QWidget(parent), m_list(list)
    {
        setObjectName(QStringLiteral("ExamBand"));
        QFont font(QStringLiteral("Verdana"));
        // At 96 dpi the pixel size is 20 * 96 / 96 * 3 / 4 = 15. At 144 dpi it is 20 * 144 / 96 =
        // 30, times 3, divided by 4 = 22. It is never less than 1.
        font.setPixelSize(std::max(1, 20 * CDisplayMetrics::Get().GetVerticalDpi() / 96 * 3 / 4));
        font.setWeight(QFont::Medium);
        setFont(font);
        // The height scales kBandHeight from 96 dpi, so it doubles at 192 dpi.
        setFixedHeight(CViewListQA::kBandHeight * CDisplayMetrics::Get().GetVerticalDpi() / 96);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::HighlightedText));
        // The totals are read from the list at every paint, so RedrawWithBand only has to ask for
        // a repaint.
        const QString right = m_list.BandRightText();
        const int rightWidth = fontMetrics().horizontalAdvance(right);
        // The right text gets its full width, ending 4 pixels from the right edge. The left text
        // gets the room left of it less an 8 pixel gap, and it is cut with an ellipsis when it is
        // longer.
        const QRect rightRect(width() - 4 - rightWidth, 5, rightWidth, height() - 5);
        painter.drawText(rightRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, right);
        const QRect leftRect(5, 5, std::max(rightRect.left() - 5 - 8, 0), height() - 5);
        painter.drawText(leftRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_list.BandLeftText(), Qt::ElideRight, leftRect.width()));
    }

private:
    const CViewListQA& m_list;
};

uint32_t unsignedAttribute(const XmlNode& node, const QString& name)
{
    // A missing attribute counts as 0 through the fallback passed here.
    return XmlGetAttributeUInt(node, name, 0);
}

XmlNode selectOrThrow(const CDatabaseQA& pool, const QString& ident)
{
    // A question that the tree showed but that the reloaded pool no longer holds throws instead of
    // yielding a row.
    const XmlNode element = pool.SelectItem(ident);
    if (element.isNull())
        throw std::invalid_argument("The question is no longer in its pool.");
    return element;
}

} // namespace

CViewListQA::CViewListQA(QWidget* parent)
    : CGridView(0, 1, 0, 0, parent)
{
    // One column without editing, resizing or title tips, with grid lines and whole-row selection.
    StretchColumn = 0;
    Editable = 0;
    TitleTips = 0;
    RowResize = 0;
    ColumnResize = 0;
    GridLines = 1;
    SingleRowSelection = 1;
    setAcceptDrops(true);
    // The band starts hidden and keeps a reference to the list for its texts.
    m_band = new CExamBand(*this, this);
    m_band->hide();

    // Commands that act on one row need a focused row within range.
    const auto rows = [this](CCmdUI& ui) { ui.Enable(GetRowCount() > 0 && hasFocusRow()); };
    OnCommand(ID_LIST_DELETE, [this] { OnDelete(); });
    OnUpdateCommand(ID_LIST_DELETE, rows);
    OnCommand(ID_LIST_MOVE_UP, [this] { OnMoveUp(); });
    OnUpdateCommand(ID_LIST_MOVE_UP, [this](CCmdUI& ui) { ui.Enable(hasFocusRow() && GetFocusCell().row > 0); });
    OnCommand(ID_LIST_MOVE_DOWN, [this] { OnMoveDown(); });
    OnUpdateCommand(ID_LIST_MOVE_DOWN,
                    [this](CCmdUI& ui) { ui.Enable(hasFocusRow() && GetFocusCell().row < GetRowCount() - 1); });
    // Keep Groups only flips the flag that AddTreeEntry reads on the next drop; rows already on
    // the list stay as they are.
    OnCommand(ID_LIST_KEEP_GROUPS, [this] { m_keepGroups = !m_keepGroups; });
    OnUpdateCommand(ID_LIST_KEEP_GROUPS, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(m_keepGroups);
    });
    OnCommand(ID_LIST_SHUFFLE, [this] { OnShuffle(); });
    OnUpdateCommand(ID_LIST_SHUFFLE, [this](CCmdUI& ui) { ui.Enable(GetRowCount() > 1); });
    OnCommand(ID_LIST_OPEN_IN_DUZEDORIVU, [this] { OnOpenInDuzedorivu(); });
    OnUpdateCommand(ID_LIST_OPEN_IN_DUZEDORIVU, rows);
    OnCommand(ID_LIST_RANDOM_EXAM, [this] { OnRandomExam(); });
    OnUpdateCommand(ID_LIST_RANDOM_EXAM, [](CCmdUI& ui) { ui.Enable(); });
    OnCommand(ID_LIST_EXPORT, [this] { OnExportExam(); });
    OnUpdateCommand(ID_LIST_EXPORT, [this](CCmdUI& ui) { ui.Enable(GetRowCount() > 0); });
    OnCommand(ID_LIST_PRINTABLE, [this] { OnPrintableVersion(); });
    OnUpdateCommand(ID_LIST_PRINTABLE, [this](CCmdUI& ui) { ui.Enable(GetRowCount() > 0); });
    OnCommand(ID_LIST_ADAPT_PAGE, [this] { OnAdaptPage(); });
    OnUpdateCommand(ID_LIST_ADAPT_PAGE, rows);
    OnCommand(ID_LIST_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_LIST_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

// A band still parented to the list is deleted by Qt together with the list, so only a band moved
// to another parent is deleted here.
CViewListQA::~CViewListQA()
{
    // The band may live in the frame's page beside the list.
    if (m_band && m_band->parentWidget() != this)
        delete m_band;
}

int CViewListQA::rowHeight() const
{
    // Scales kRowHeight from 96 dpi, as the band does.
    return kRowHeight * CDisplayMetrics::Get().GetVerticalDpi() / 96;
}

bool CViewListQA::hasFocusRow() const
{
    const CCellID focus = GetFocusCell();
    // False when no cell has focus (row -1) or when the focus row no longer exists.
    return focus.row >= 0 && focus.row < GetRowCount();
}

// ---- Rows

CGridCellQA* CViewListQA::GetRowCell(int row) const
{
    return dynamic_cast<CGridCellQA*>(GetCell(row, 0));
}

CGridCell* CViewListQA::CreateCell(int, int, int)
{
    // Creating the first cell adds the list's own format at index 0. A foreign format already at
    // index 0 throws, since every cell is bound to index 0.
    if (GetFormatCount() == 0 || !dynamic_cast<CCellFormatQA*>(GetFormat(0))) {
        if (GetFormatCount() == 0)
            AddFormat(std::make_unique<CCellFormatQA>());
        else
            throw std::logic_error("The exam list's format is not its own.");
    }
    auto* cell = new CGridCellQA;
    cell->SetFormatIndex(0);
    // Each cell counts as one more user of the shared format.
    ++GetFormat(0)->UsageCount;
    return cell;
}

std::vector<CExamRow> CViewListQA::GetRows() const
{
    std::vector<CExamRow> rows;
    rows.reserve(size_t(GetRowCount()));
    for (int r = 0; r < GetRowCount(); ++r) {
        // Rows whose cell is not a CGridCellQA are left out, so the result can be shorter than
        // GetRowCount.
        if (const CGridCellQA* cell = GetRowCell(r))
            rows.push_back(cell->GetRow());
    }
    return rows;
}

void CViewListQA::SetRows(const std::vector<CExamRow>& rows)
{
    // Replaces all rows: it clears the grid, restores the single column, then inserts one sized
    // row per stored row, in order.
    DeleteAllItems();
    SetColumnCount(1);
    for (const CExamRow& stored : rows) {
        const int row = InsertRow();
        SetRowHeight(row, rowHeight());
        if (CGridCellQA* cell = GetRowCell(row))
            cell->SetRow(stored);
    }
    UpdateLayout();
    RedrawWithBand();
}

int CViewListQA::AddItemRow(const CDatabaseQA& pool, const XmlNode& element)
{
    const int row = InsertRow();
    SetRowHeight(row, rowHeight());
    CGridCellQA* cell = GetRowCell(row);
    if (!cell)
        throw std::logic_error("The exam list's row has no row cell.");
    const uint32_t type = unsignedAttribute(element, QStringLiteral("type"));
    // A type 0 element gets image 2 and no ident, duration or score. Any other type t gets image t
    // + 3, so type 1 gives image 4.
    cell->row.image = type != 0 ? int32_t(type + 3) : 2;
    cell->row.poolPath = pool.path;
    cell->row.secondLine = pool.path;
    cell->row.title = CDatabaseQA::GetEntryDisplayTitle(element);
    if (type != 0) {
        cell->row.duration = int32_t(unsignedAttribute(element, QStringLiteral("duration")));
        cell->row.score = int32_t(unsignedAttribute(element, QStringLiteral("score")));
        // The row's ident list starts with this question; a kept group appends its questions'
        // idents after it.
        cell->row.idents.append(XmlGetAttribute(element, QStringLiteral("ident")));
        const XmlNode metadata = XmlSelectSingleNode(element, QStringLiteral("metadata"));
        // Without a metadata child the severity keeps the row's initial value.
        if (!metadata.isNull())
            cell->row.severity = int32_t(unsignedAttribute(metadata, QStringLiteral("severity")));
    }
    return row;
}

bool CViewListQA::AddTreeEntry(const CTreeViewQA& tree, QTreeWidgetItem* group, const CDatabaseQA& pool)
{
    const auto kindOf = [&tree](QTreeWidgetItem* entry) {
        const CTreeItemQA* item = CTreeViewQA::ItemOf(tree, entry);
        return item ? item->GetKind() : -1;
    };
    const auto identOf = [&tree](QTreeWidgetItem* entry) {
        const CTreeItemQA* item = CTreeViewQA::ItemOf(tree, entry);
        return item ? item->GetText() : QString();
    };
    // Counts only the group's direct children that are question entries; nested groups are handled
    // by the recursion at the end.
    int questions = 0;
    for (int i = 0; i < group->childCount(); ++i)
        questions += kindOf(group->child(i)) == CTreeItemQA::Question ? 1 : 0;

    // With Keep Groups on, the group becomes one row built from the group's own element, and its
    // children are folded into that row.
    if (questions > 0 && m_keepGroups) {
        const int row = AddItemRow(pool, selectOrThrow(pool, identOf(group)));
        CGridCellQA* cell = GetRowCell(row);
        uint32_t duration = 0;
        uint32_t score = 0;
        uint32_t severity = 0;
        for (int i = 0; i < group->childCount(); ++i) {
            const XmlNode element = selectOrThrow(pool, identOf(group->child(i)));
            // Children whose element has type 0 add neither an ident nor anything to the totals.
            if (unsignedAttribute(element, QStringLiteral("type")) == 0)
                continue;
            cell->row.idents.append(XmlGetAttribute(element, QStringLiteral("ident")));
            duration += unsignedAttribute(element, QStringLiteral("duration"));
            score += unsignedAttribute(element, QStringLiteral("score"));
            severity += unsignedAttribute(XmlSelectSingleNode(element, QStringLiteral("metadata")),
                                          QStringLiteral("severity"));
        }
        cell->row.duration = int32_t(duration);
        cell->row.score = int32_t(score);
        // This is the mean severity rounded to nearest: half the count is added before dividing.
        // Example: three questions with severities 1, 2 and 2 give (1 + 5) / 3 = 2.
        cell->row.severity = int32_t((uint32_t(questions) / 2 + severity) / uint32_t(questions));
        SelectCell(row, 0);
    } else if (questions > 0) {
        // Otherwise each question child becomes a row of its own, in tree order.
        for (int i = 0; i < group->childCount(); ++i) {
            if (kindOf(group->child(i)) == CTreeItemQA::Question)
                AddItemRow(pool, selectOrThrow(pool, identOf(group->child(i))));
        }
    }
    // Nested groups are handled after this group's own questions in both modes, so a group without
    // direct questions still contributes its subgroups.
    for (int i = 0; i < group->childCount(); ++i) {
        if (kindOf(group->child(i)) == CTreeItemQA::Group)
            AddTreeEntry(tree, group->child(i), pool);
    }
    // Always true; a missing question throws from selectOrThrow instead.
    return true;
}

int CViewListQA::GetTotalDuration() const
{
    int total = 0;
    for (int r = 0; r < GetRowCount(); ++r) {
        if (const CGridCellQA* cell = GetRowCell(r))
            total += cell->row.duration;
    }
    return total;
}

// ---- The band

QString CViewListQA::TotalTimeText(int seconds)
{
    const int hours = seconds / 3600;
    // Example: 3725 seconds give 1 hour, (3725 / 60) % 60 = 2 minutes and 5 seconds, so the hours
    // form gets "01:02:05". 125 seconds give the short form with "02:05".
    const QString minutesSeconds = QStringLiteral("%1:%2")
                                       .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                                       .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // Only the exact placeholder text is replaced; a resource string without it comes back
    // unchanged.
    if (hours == 0)
        return LoadResourceString(IDS_TOTAL_TIME, QStringLiteral("Total time: %M:%S"))
            .replace(QStringLiteral("%M:%S"), minutesSeconds);
    return LoadResourceString(IDS_TOTAL_TIME_HOURS, QStringLiteral("Total time: %H:%M:%S"))
        .replace(QStringLiteral("%H:%M:%S"),
                 QStringLiteral("%1:").arg(hours, 2, 10, QLatin1Char('0')) + minutesSeconds);
}

QString CViewListQA::BandLeftText() const
{
    int questions = 0;
    int points = 0;
    for (int r = 0; r < GetRowCount(); ++r) {
        if (const CGridCellQA* cell = GetRowCell(r)) {
            // Questions are counted by idents, so a kept group counts each of its questions.
            // Example: rows with 3 idents and 1 ident and scores 10 and 5 give "4 questions; 15
            // points".
            questions += int(cell->row.idents.size());
            points += cell->row.score;
        }
    }
    QString text = LoadResourceString(IDS_QUESTIONS_POINTS, QStringLiteral("%d questions; %d points"));
    // Each pass replaces the first remaining "%d", so the questions fill the first one and the
    // points the second; a missing placeholder is skipped.
    for (const int value : {questions, points}) {
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        if (at >= 0)
            text.replace(at, 2, QString::number(value));
    }
    return text;
}

QString CViewListQA::BandRightText() const
{
    return TotalTimeText(GetTotalDuration());
}

void CViewListQA::RedrawWithBand()
{
    update();
    // The band is asked for its own repaint because it may not be a child of the list.
    if (m_band)
        m_band->update();
}

// ---- Commands

bool CViewListQA::DropPoolEntry()
{
    // The drag carries no data, so the entry comes from the tree's selection, which CreateDragData
    // set. No selection throws.
    QTreeWidgetItem* entry = m_tree ? m_tree->GetSelectedItem() : nullptr;
    if (!entry)
        throw std::invalid_argument("No pool entry is selected.");
    const CTreeItemQA* item = CTreeViewQA::ItemOf(*m_tree, entry);
    CDatabaseQA pool;
    // An entry without an item, or a pool that fails to load, refuses the drop rather than
    // throwing.
    if (!item || !pool.Load(m_tree->GetEntryPoolPath(entry)))
        return false;
    const int before = GetRowCount();
    try {
        // A group goes through AddTreeEntry and its Keep Groups rule; any other entry becomes one
        // row, looked up by its text.
        if (item->GetKind() == CTreeItemQA::Group) {
            AddTreeEntry(*m_tree, entry, pool);
        } else {
            const int row = AddItemRow(pool, selectOrThrow(pool, item->GetText()));
            SelectCell(row, 0);
        }
    } catch (...) {
        // The rows appended before the missing question stay, and they are
        // part of the project.
        if (GetRowCount() > before)
            SetDocumentModified();
        UpdateLayout();
        RedrawWithBand();
        // Layout and band are brought up to date before the exception goes on, so the partial rows
        // show.
        throw;
    }
    SetDocumentModified();
    UpdateLayout();
    RedrawWithBand();
    return true;
}

void CViewListQA::OnDelete()
{
    const int row = GetFocusCell().row;
    // DeleteRow decides whether the focused row existed; a failed delete changes nothing.
    if (!DeleteRow(row))
        return;
    if (GetRowCount() > 0) {
        // Focus goes to the row that moved into the deleted place, or to the new last row.
        // Example: deleting row 4 of 5 focuses row 3.
        SelectCell(std::min(row, GetRowCount() - 1), 0);
    } else {
        // With no rows left, focus is cleared and the preview emptied.
        SetFocusCell(-1, -1);
        if (m_preview)
            m_preview->ShowNothing();
    }
    SetDocumentModified();
    UpdateLayout();
    RedrawWithBand();
}

void CViewListQA::OnMoveUp()
{
    MoveRow(true);
    SetDocumentModified();
}

void CViewListQA::OnMoveDown()
{
    MoveRow(false);
    SetDocumentModified();
}

void CViewListQA::OnShuffle()
{
    // Selection and focus are cleared first. The focus row's index is then tracked through the
    // swaps, so the same row gets the focus back afterwards.
    int focus = GetFocusCell().row;
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
    // A Fisher–Yates shuffle from the back: for each n from the row count down to 2, the row at k
    // is swapped into place n - 1, and rows from n - 1 on are not touched again.
    for (int n = GetRowCount(); n >= 2; --n) {
        const int k = int(CExamRandom::Uniform(uint32_t(n)));
        if (k != n - 1) {
            // The cells trade places; a row's state goes with its cell.
            CGridCellQA* a = GetRowCell(k);
            CGridCellQA* b = GetRowCell(n - 1);
            const CExamRow rowA = a->GetRow();
            a->SetRow(b->GetRow());
            b->SetRow(rowA);
        }
        // Example: with focus on row 0 and a swap of rows 0 and 2, the focused row is now at 2.
        if (focus == k)
            focus = n - 1;
        else if (focus == n - 1)
            focus = k;
    }
    if (focus >= 0)
        SelectCell(focus, 0);
    RedrawWithBand();
    SetDocumentModified();
}

QString CViewListQA::DuzedorivuProgram()
{
    // The program is looked for in the program files folder under a fixed file name.
    CFilePath program = CFilePath::CFilePathOfKind(CFilePath::ProgramFile);
    program.SetFileName(QStringLiteral("Duzedorivu"));
    return program.path();
}

void CViewListQA::OnOpenInDuzedorivu()
{
    const CGridCellQA* cell = GetRowCell(GetFocusCell().row);
    // Only a focused row with at least one ident can be opened; its first ident and its pool path
    // are passed to the program.
    if (!cell || cell->row.idents.isEmpty())
        throw std::invalid_argument("No exam row is focused.");
    RunProgram(DuzedorivuProgram(), {QStringLiteral("/id"), cell->row.idents.first(), cell->row.poolPath}, false);
}

// ---- Exam commands

CFormatterQA& CViewListQA::formatter() const
{
    // The list's own formatter comes first, then the application's; with neither it throws.
    if (m_formatter)
        return *m_formatter;
    if (CTheApp* app = GetTheApp())
        return app->GetFormatter();
    throw std::logic_error("The exam list has no question formatter.");
}

CExamSettings& CViewListQA::examSettings() const
{
    // The settings belong to the document, which must be a CTheDoc.
    auto* document = dynamic_cast<CTheDoc*>(GetDocument());
    if (!document)
        throw std::logic_error("The exam list belongs to no project.");
    return document->GetSettings();
}

void CViewListQA::OnRandomExam()
{
    CRandomExamDlg dialog(window());
    if (dialog.DoModal() != IDOK)
        return;
    const RandomExamRequest request = dialog.m_request;
    CCandidateList candidates;
    // RemoveQuestionsOf runs only in add mode and only when the tree gave candidates, so questions
    // already on the list are not drawn again.
    if (m_tree && m_tree->CollectCandidates(candidates) && request.add)
        candidates.RemoveQuestionsOf(GetRows());
    // An empty tree, or one whose questions are all on the list already, ends here with a message.
    if (candidates.IsEmpty()) {
        AfxMessageBox(IDS_NO_QUESTIONS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The count is kept before the draw for the shortfall message.
    const size_t candidateCount = candidates.GetCount();
    RegisterExamWaitTemplates();
    // The wait animation lives in an optional so that it can be closed before the shortfall
    // message. Otherwise it closes when the method returns.
    std::optional<CWaitAnimation> wait(std::in_place, IDD_WAIT_COMPOSE, IDR_WAIT_ANIMATION, window());
    CDatabaseQA pool;
    const RandomExamDraw draw = DrawRandomExam(candidates, request, pool);
    // A pool that fails during the draw ends the command before any row changes.
    if (draw.outcome == RandomExamDraw::PoolFailed)
        return;
    if (draw.outcome == RandomExamDraw::NotEnough) {
        wait.reset();
        MessageBoxRequest message;
        message.text = RandomExamShortfallText(request, draw, candidateCount);
        message.flags = MB_OK | MB_ICONEXCLAMATION;
        message.stringId = request.mode == RandomExamRequest::ByNumber ? IDS_NOT_ENOUGH_NUMBER : IDS_NOT_ENOUGH_DURATION;
        ShowMessageBox(message);
        return;
    }

    // Replace mode clears selection, focus and rows only after a successful draw, so a failed draw
    // keeps the old exam.
    if (!request.add) {
        SetSelectedRange(-1, -1, -1, -1);
        SetFocusCell(-1, -1);
        DeleteAllItems();
        SetColumnCount(1);
    }
    // Whatever happens to the rows from here on is part of the project,
    // also when a pool fails or a question left its pool half way.
    const auto finish = [&] {
        // Focusing the first row shows it in the preview; an empty list empties the preview
        // instead.
        if (GetRowCount() > 0) {
            SelectCell(0, 0);
        } else if (m_preview) {
            m_preview->ShowNothing();
        }
        SetDocumentModified();
        UpdateLayout();
        RedrawWithBand();
    };
    try {
        // A pool that does not load ends the rows there; its loader told the person.
        ForEachChosenQuestion(draw.chosen, request.defaultSeconds, pool,
                                         [this](const CDatabaseQA& from, const XmlNode& element) {
                                             // Each chosen question is appended as a row, in the
                                             // order ForEachChosenQuestion hands them over.
                                             AddItemRow(from, element);
                                         });
    } catch (...) {
        // The rows added so far are kept, focused and marked as part of the project before the
        // exception goes on.
        finish();
        throw;
    }
    finish();
}

void CViewListQA::OnExportExam()
{
    bool changed = false;
    // The project is marked modified only when the export ran and reported a change.
    if (RunExportExam(formatter(), GetRows(), GetTotalDuration(), examSettings(), window(), &changed) && changed)
        SetDocumentModified();
}

void CViewListQA::OnPrintableVersion()
{
    bool changed = false;
    if (RunPrintableVersion(formatter(), GetRows(), GetTotalDuration(), examSettings(), window(), &changed)
        && changed)
        SetDocumentModified();
}

void CViewListQA::OnAdaptPage()
{
    // Page options are kept per row; without a focused row this throws.
    CGridCellQA* cell = GetRowCell(GetFocusCell().row);
    if (!cell)
        throw std::invalid_argument("No exam row is focused.");
    CCustomizePageDlg dialog(window());
    dialog.m_bNewPage = cell->row.newPage;
    dialog.m_strScript = cell->row.pageScript;
    if (dialog.DoModal() != IDOK)
        return;
    // Cancel leaves the row's page options as they were.
    cell->row.newPage = dialog.m_bNewPage;
    cell->row.pageScript = dialog.m_strScript;
    SetDocumentModified();
}

// ---- Hooks

void CViewListQA::OnInitialUpdate()
{
    CGridView::OnInitialUpdate();
    // The extra hook, when set, runs after the grid's own initial update.
    if (m_initialUpdate)
        m_initialUpdate();
}

void CViewListQA::OnClearView()
{
    // Clearing the document empties the rows, the preview and the tree's filter. The filter is
    // reset without rebuilding the tree.
    DeleteAllItems();
    SetColumnCount(1);
    if (m_preview)
        m_preview->ShowNothing();
    RedrawWithBand();
    if (m_tree)
        m_tree->ResetFilter();
}

void CViewListQA::OnFocusCellChanged(int row, int col)
{
    // The base class runs first. A negative row or column means focus was cleared, and the preview
    // is left as it is.
    CGridView::OnFocusCellChanged(row, col);
    if (row < 0 || col < 0 || !m_preview)
        return;
    if (const CGridCellQA* cell = GetRowCell(row))
        m_preview->ShowRow(cell->GetRow());
}

void CViewListQA::SerializeSection(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Storing writes a copy of the rows; loading reads into an empty vector and then replaces
        // every row through SetRows.
        std::vector<CExamRow> rows = GetRows();
        SerializeRows(ar, rows);
        return;
    }
    std::vector<CExamRow> rows;
    SerializeRows(ar, rows);
    SetRows(rows);
}

// ---- Dropping pool entries

bool CViewListQA::acceptsDrag(const QDropEvent* event) const
{
    // Only this program's own pool tree drags its entries here.
    return m_tree && event->source() == m_tree && event->mimeData()->hasFormat(kPoolEntryMimeType);
}

void CViewListQA::dragEnterEvent(QDragEnterEvent* event)
{
    // Enter and move give the same answer, so only an accepted drag shows the copy action.
    if (acceptsDrag(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CViewListQA::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrag(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CViewListQA::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void CViewListQA::dropEvent(QDropEvent* event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    bool dropped = false;
    // dropped becomes true only when DropPoolEntry returns true; if it throws, the assignment
    // never happens and the drop is ignored.
    AfxCallGuarded([&] { dropped = DropPoolEntry(); });
    if (dropped) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
