/*
 * Puts the grid model into a widget: the view owns and lays out its two scroll bars, paints
 * through OnDraw, and turns Qt mouse, key, wheel, timer and drag-and-drop events into model calls
 * such as OnKeyDown, OnChar, UpdateSelection and OnEditCell. Mouse work is a small state machine
 * in MouseMode: a press sets a mode, moves act on it and the release ends it, while m_resize lives
 * from a press on a boundary until release or Esc. Cells reach modal in-place editors, file
 * dialogs, messages and the clipboard through the Edit and Show methods. Printing needs
 * OnBeginPrinting first, which stores the character sizes, page sizes and page count that OnPrint,
 * the header and the footer use.
 */
#include "controls/grid/grid_view.h"

#include "controls/base/in_place_file_edit.h"
#include "controls/base/in_place_list.h"
#include "controls/base/title_tip.h"
#include "controls/grid/cell_resize.h"
#include "controls/grid/grid_cells.h"
#include "framework/core/display_metrics.h"
#include "framework/core/interface_locale.h"
#include "framework/graphics/log_font.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/in_place_edit.h"
#include "framework/widgets/key_state.h"
#include "platform/classlib/control_class.h"
#include "platform/classlib/document.h"
#include "platform/classlib/message_box.h"
#include "platform/winapi/crt_number.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDrag>
#include <QFontMetrics>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

constexpr int kAutoScrollInterval = 25;
constexpr CommandId kErase = 57648;
constexpr CommandId kCopy = 57650;
constexpr CommandId kCut = 57651;
constexpr CommandId kPaste = 57653;
constexpr CommandId kSelectAll = 57658;

// "Name|*.a;*.b|All|*.*|" as a Qt filter.
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).isEmpty())
            break;
        entries << QStringLiteral("%1 (%2)").arg(parts.at(i), QString(parts.at(i + 1)).replace(u';', u' '));
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace

CGridView::CGridView(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : CView(parent), CGridModel(rows, cols, fixedRows, fixedCols)
{
    // The static runs the registration once per process, on the first grid built.
    static const bool registered = (RegisterWindowClass(), true);
    Q_UNUSED(registered);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar->hide();
    m_vBar->hide();
    m_hBar->setObjectName(QStringLiteral("horizontal"));
    m_vBar->setObjectName(QStringLiteral("vertical"));
    connect(m_hBar, &QScrollBar::actionTriggered, this, [this](int action) { onScrollAction(false, action); });
    connect(m_vBar, &QScrollBar::actionTriggered, this, [this](int action) { onScrollAction(true, action); });

    // Edit and print commands route to the grid's handlers; the update handlers enable erase and
    // copy for any valid selection, cut only when Editable too, paste when CanPaste allows, and
    // select-all when Selectable is non-zero.
    OnCommand(kErase, [this] { EraseSelection(); });
    OnCommand(kCopy, [this] { OnEditCopy(); });
    OnCommand(kCut, [this] { OnEditCut(); });
    OnCommand(kPaste, [this] { OnEditPaste(); });
    OnCommand(kSelectAll, [this] { OnEditSelectAll(); });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    OnUpdateCommand(kErase, [this](CCmdUI& ui) { ui.Enable(IsValid(GetSelectedCellRange())); });
    OnUpdateCommand(kCopy, [this](CCmdUI& ui) { ui.Enable(IsValid(GetSelectedCellRange())); });
    OnUpdateCommand(kCut, [this](CCmdUI& ui) { ui.Enable(Editable && IsValid(GetSelectedCellRange())); });
    OnUpdateCommand(kPaste, [this](CCmdUI& ui) { ui.Enable(CanPaste()); });
    OnUpdateCommand(kSelectAll, [this](CCmdUI& ui) { ui.Enable(Selectable != 0); });
    SetClientSize(QSize(0, 0));
    // A title tip exists only if TitleTips was set while the view was built; offerTitleTip checks
    // both.
    if (TitleTips) {
        m_titleTip = std::make_unique<CTitleTip>();
        m_titleTip->Create(this);
    }
}

CGridView::~CGridView()
{
    Selectable = 0;
    DeleteAllItems();
}

bool CGridView::CreateFromDlgItem(int controlId, QWidget* parent)
{
    return ::CreateFromDlgItem(parent, uint32_t(controlId), this);
}

void CGridView::RegisterWindowClass()
{
    RegisterControlClass(QStringLiteral("PXGridCtrl"),
                         [](QWidget* parent) -> QWidget* { return new CGridControl(0, 0, 0, 0, parent); });
}

QRect CGridView::ClientRect() const
{
    // A bar's thickness is taken off only while it is shown, so the client grows when a bar hides.
    return QRect(0, 0, width() - (m_vBar->isVisible() ? m_vBar->sizeHint().width() : 0),
                 height() - (m_hBar->isVisible() ? m_hBar->sizeHint().height() : 0));
}

void CGridView::SetDocumentModified()
{
    if (CDocument* document = GetDocument())
        document->SetModifiedFlag(true);
    CGridModel::SetDocumentModified();
}

bool CGridView::OnCmdMsg(CommandId id, Route route, CCmdUI* ui)
{
    return CView::OnCmdMsg(id, route, ui);
}

// --- scroll bars --------------------------------------------------------

void CGridView::layoutScrollBars()
{
    // The guard stops OnScrollChanged from starting a nested layout while this one runs.
    if (m_layingOut)
        return;
    m_layingOut = true;
    // Showing one bar can make the other needed; two passes settle it.
    for (int pass = 0; pass < 2; ++pass) {
        SetClientSize(ClientRect().size());
        ResetScrollBars();
        // A bar is wanted only when the grid redraws and can scroll that way.
        const bool needH = Redraw && GetScrollMax(false) > 0;
        const bool needV = Redraw && GetScrollMax(true) > 0;
        if (needH == m_hBar->isVisible() && needV == m_vBar->isVisible())
            break;
        m_hBar->setVisible(needH);
        m_vBar->setVisible(needV);
    }
    const QRect client = ClientRect();
    // Each bar fills the strip outside the client area; the corner between them is painted by
    // paintEvent.
    m_hBar->setGeometry(0, client.height(), client.width(), height() - client.height());
    m_vBar->setGeometry(client.width(), 0, width() - client.width(), client.height());
    SetClientSize(client.size());
    // The bars were decided above: the ranges follow without another layout
    // (bars that cannot settle, or a grid that does not redraw, would lay
    // them out again and again).
    OnScrollChanged();
    m_layingOut = false;
}

void CGridView::OnScrollChanged()
{
    const QSize client = GetClientSize();
    // Signals stay blocked while ranges and values are set, so none of these settings reaches the
    // view as a scroll.
    const QSignalBlocker blockH(m_hBar);
    const QSignalBlocker blockV(m_vBar);
    m_hBar->setRange(0, GetScrollLimit(false));
    // A page is the client minus the fixed rows or columns, at least 1; e.g. 400 px high with 30
    // px of headings pages by 370.
    m_hBar->setPageStep(std::max(1, client.width() - GetFixedColumnWidth()));
    m_hBar->setSingleStep(20);
    m_hBar->setValue(GetScrollPos(false));
    m_vBar->setRange(0, GetScrollLimit(true));
    m_vBar->setPageStep(std::max(1, client.height() - GetFixedRowHeight()));
    m_vBar->setSingleStep(20);
    m_vBar->setValue(GetScrollPos(true));
    // When a bar's visibility no longer matches whether it can scroll, the bars are laid out
    // again, but never from inside a layout or while the view is hidden.
    if (!m_layingOut && isVisible()
        && ((GetScrollMax(false) > 0) != m_hBar->isVisible() || (GetScrollMax(true) > 0) != m_vBar->isVisible()))
        layoutScrollBars();
}

void CGridView::onScrollAction(bool vertical, int action)
{
    QScrollBar* bar = vertical ? m_vBar : m_hBar;
    int code = -1;
    // Slider actions become grid scroll codes; any other action is ignored.
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = GridScroll::LineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = GridScroll::LineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = GridScroll::PageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = GridScroll::PageUp; break;
    case QAbstractSlider::SliderToMinimum: code = GridScroll::Top; break;
    case QAbstractSlider::SliderToMaximum: code = GridScroll::Bottom; break;
    case QAbstractSlider::SliderMove: code = GridScroll::ThumbTrack; break;
    default: return;
    }
    // Using a bar moves the focus to the grid and hides the tip.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    if (m_titleTip)
        m_titleTip->Hide();
    if (vertical)
        OnVScroll(code, bar->sliderPosition());
    else
        OnHScroll(code, bar->sliderPosition());
    // The bar shows the model's position, not the one it would have taken.
    bar->setSliderPosition(GetScrollPos(vertical));
}

// --- painting -----------------------------------------------------------

void CGridView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect client = ClientRect();
    // The clip stays inside the client area, so cells never paint over the bars.
    const QRect clip = event->rect() & client;
    if (!Redraw)
        return;
    OnDraw(painter, clip);
    // The corner between two bars.
    if (m_hBar->isVisible() && m_vBar->isVisible())
        painter.fillRect(QRect(client.width(), client.height(), width() - client.width(), height() - client.height()),
                         palette().color(QPalette::Window));
}

void CGridView::InvalidateRect(const QRect& rect)
{
    if (Redraw)
        update(rect);
}

void CGridView::InvalidateAll()
{
    if (Redraw)
        update();
}

void CGridView::UpdateLayout()
{
    setFocus(Qt::OtherFocusReason);
    // OnSize carries the guard that all grids share.
    OnSize();
}

void CGridView::resizeEvent(QResizeEvent*)
{
    // Resizing, like showing, refits the grid and repaints it whole.
    fitToWindow();
    update();
}

void CGridView::showEvent(QShowEvent*)
{
    fitToWindow();
    update();
}

void CGridView::fitToWindow()
{
    // The stretch column fills what the scroll bars leave; once it has, the
    // bars are decided again, as the grid may now fit across.
    layoutScrollBars();
    const int width = GetVirtualWidth();
    OnSize();
    if (GetVirtualWidth() != width)
        layoutScrollBars();
}

// --- mouse --------------------------------------------------------------

void CGridView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button drives the grid; other buttons go to QWidget.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const bool hadFocus = hasFocus();
    const QPoint point = event->position().toPoint();
    const CCellID cell = GetCellFromPt(point, true);
    // A click outside any cell or on an inactive one only takes the focus.
    if (!cell.IsValid() || (GetItemState(cell.row, cell.col) & CellState::Inactive)) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    m_mouseDownCell = cell;
    // On a boundary the heading checks below are skipped, so boundaries can be dragged even where
    // headings cannot be selected.
    const bool resizing = MouseMode == MouseOverRowDivide || MouseMode == MouseOverColDivide;
    if (!resizing) {
        // A heading click is ignored unless heading selection or header sorting is on; a
        // row-heading click below the headings needs RowHeaderSelect.
        if (cell.row < GetFixedRowCount() && !ColumnHeaderSelect && !SortOnHeaderClick)
            return;
        if (cell.col < GetFixedColumnCount() && cell.row >= GetFixedRowCount() && !RowHeaderSelect)
            return;
    }
    // Shift keeps the old focus cell as anchor so the selection extends from it; otherwise the
    // clicked cell is the anchor.
    SetSelectionAnchor(event->modifiers() & Qt::ShiftModifier ? GetFocusCell() : cell);
    setFocus(Qt::MouseFocusReason);
    if (!resizing) {
        // A click on the focus cell only prepares an edit; the editor opens on release.
        if (cell == GetFocusCell()) {
            MouseMode = MousePrepareEdit;
            return;
        }
        // The focus goes to the nearest non-fixed cell in line with the click: with 1 fixed row
        // and 1 fixed column, a click on (0, 3) focuses (1, 3). Clearing first makes the focus
        // pass through (-1, -1).
        const CCellID target(std::max(cell.row, GetFixedRowCount()), std::max(cell.col, GetFixedColumnCount()));
        if (!(GetItemState(target.row, target.col) & CellState::Inactive)) {
            SetFocusCell(-1, -1);
            SetFocusCell(target);
        }
        // A drag starts only from a selected cell of a grid that had the focus before this click,
        // so the first click into the grid never drags.
        if (DragAndDrop && hadFocus && IsCellSelected(cell.row, cell.col)) {
            MouseMode = MousePrepareDrag;
            return;
        }
    }
    // A press on a boundary starts a drag that lasts until release or Esc; if no boundary is found
    // under the point, nothing starts.
    if (MouseMode == MouseOverColDivide) {
        const int col = ColumnBoundaryHit(point);
        if (col >= 0)
            m_resize = std::make_unique<CCellResize>(*this, true, col, point);
    } else if (MouseMode == MouseOverRowDivide) {
        const int row = RowBoundaryHit(point);
        if (row >= 0)
            m_resize = std::make_unique<CCellResize>(*this, false, row, point);
    } else {
        // Ctrl keeps the earlier selection so the new cells add to it.
        KeepEarlierSelection(event->modifiers() & Qt::ControlModifier);
        if (cell.row < GetFixedRowCount()) {
            OnFixedRowClick(cell);
        } else if (cell.col < GetFixedColumnCount()) {
            OnFixedColumnClick(cell);
        } else {
            // In list mode a press selects whole rows; the timer scrolls while the button is held
            // past an edge.
            MouseMode = ListMode ? MouseSelectRow : MouseSelectCells;
            UpdateSelection(cell);
            m_autoScroll.start(kAutoScrollInterval, this);
        }
    }
    LastMousePoint = point;
}

void CGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_resize) {
        // The size setters tell the notifier.
        if (m_resize->OnTrack(point)) {
            if (m_resize->ResizeColumns())
                UpdateStretchColumn();
            layoutScrollBars();
            update();
        }
        LastMousePoint = point;
        return;
    }
    // Outside the client area only a running drag is followed.
    if (MouseMode != MouseDragging && !ClientRect().contains(point))
        return;
    // With the button held, the selecting modes extend the selection; these tests rely on the
    // order of the mouse-mode values.
    if ((event->buttons() & Qt::LeftButton) && MouseMode > MouseSelectAll && m_mouseDownCell.IsValid()) {
        if (MouseMode >= MouseSelectCol && MouseMode <= MouseSelectCells) {
            const CCellID cell = GetCellFromPt(point, true);
            // The focus follows the pointer only onto non-fixed cells; moving within the focus
            // cell changes nothing.
            if (IsValidCell(cell.row, cell.col) && cell != GetFocusCell()) {
                UpdateSelection(cell);
                if (!IsCellFixed(cell.row, cell.col))
                    SetFocusCell(cell);
            }
        } else if (MouseMode == MousePrepareDrag && DragAndDrop) {
            const QString text = CopyTextFromGrid();
            // A null text leaves the mode at MousePrepareDrag and nothing is dragged; exec blocks
            // until the drop ends.
            if (!text.isNull()) {
                MouseMode = MouseDragging;
                auto* drag = new QDrag(this);
                auto* data = new QMimeData;
                data->setText(text);
                drag->setMimeData(data);
                const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
                // A move drop takes the text out of the source cells.
                if (action == Qt::MoveAction)
                    CutSelectedText();
                MouseMode = MouseNone;
            }
        }
    } else {
        // Hovering a boundary sets the split cursor once; elsewhere the arrow comes back and a
        // title tip may show.
        if (ColumnResize && ColumnBoundaryHit(point) >= 0) {
            if (MouseMode != MouseOverColDivide) {
                setCursor(Qt::SplitHCursor);
                MouseMode = MouseOverColDivide;
            }
        } else if (RowResize && RowBoundaryHit(point) >= 0) {
            if (MouseMode != MouseOverRowDivide) {
                setCursor(Qt::SplitVCursor);
                MouseMode = MouseOverRowDivide;
            }
        } else {
            if (MouseMode != MouseNone) {
                setCursor(Qt::ArrowCursor);
                MouseMode = MouseNone;
            }
            offerTitleTip(point);
        }
    }
    LastMousePoint = point;
}

void CGridView::offerTitleTip(QPoint point)
{
    if (!TitleTips || !m_titleTip)
        return;
    const CCellID cell = GetCellFromPt(point, true);
    CGridCell* gridCell = GetCell(cell.row, cell.col);
    QRect cellRect;
    // No tip for points outside any cell or for cells without a rectangle.
    if (!gridCell || !GetCellRect(cell.row, cell.col, cellRect))
        return;
    QRect textRect = cellRect;
    gridCell->GetTextRect(textRect);
    const WinApi::LOGFONT font = GetCellLogFont(cell.row, cell.col);
    // The tip gets the text area, the whole cell and the cell's font, and image cells are flagged.
    m_titleTip->Show(gridCell->GetText(), textRect, &cellRect, &font, gridCell->GetCellType() == CellType::Image);
}

void CGridView::endMouseMode()
{
    MouseMode = MouseNone;
    setCursor(Qt::ArrowCursor);
}

void CGridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Releasing the button ends auto-scrolling and any boundary drag, keeping the size reached.
    m_autoScroll.stop();
    if (m_resize) {
        m_resize.reset();
        endMouseMode();
        return;
    }
    const QPoint point = event->position().toPoint();
    const CCellID focus = GetFocusCell();
    const int mode = MouseMode;
    // An editor opens only when the button goes up with the focus still on the pressed cell:
    // always after MousePrepareEdit, otherwise only when released outside the cell's text area.
    if (mode != MouseNone && m_mouseDownCell == focus && IsValidCell(focus.row, focus.col)) {
        QRect textRect;
        GetCellRect(focus.row, focus.col, textRect);
        GetCell(focus.row, focus.col)->GetTextRect(textRect);
        if (mode == MousePrepareEdit || !textRect.contains(point)) {
            endMouseMode();
            OnEditCell(focus.row, focus.col, GridKey::Mouse);
            return;
        }
        // A press on a selected cell that never became a drag ends with ResetSelection.
        if (mode == MousePrepareDrag)
            ResetSelection();
    }
    endMouseMode();
}

void CGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const CCellID cell = GetCellFromPt(point, true);
    if (MouseMode == MouseOverColDivide && cell.col >= 0) {
        QRect rect;
        GetCellRect(0, cell.col, rect);
        // A double click within Margin of a column's left edge sizes the column to its left, e.g.
        // with Margin 3, two pixels right of column 4's left edge sizes column 3; column 0 always
        // sizes itself. Rows work alike.
        AutoSizeColumn(point.x() - rect.left() <= Margin && cell.col > 0 ? cell.col - 1 : cell.col);
        update();
    } else if (MouseMode == MouseOverRowDivide && cell.row >= 0) {
        QRect rect;
        GetCellRect(cell.row, 0, rect);
        AutoSizeRow(point.y() - rect.top() <= Margin && cell.row > 0 ? cell.row - 1 : cell.row);
        update();
    } else if (MouseMode == MouseNone) {
        // A double click edits the pressed cell if it is not fixed or DesignMode is on; in list
        // mode, row-heading cells below the headings are edited too.
        const CCellID down = m_mouseDownCell;
        if (IsValidCell(down.row, down.col) && (!IsCellFixed(down.row, down.col) || DesignMode))
            OnEditCell(down.row, down.col, GridKey::Mouse);
        else if (ListMode && IsValidCell(down.row, down.col) && down.row >= GetFixedRowCount()
                 && down.col < GetFixedColumnCount())
            OnEditCell(down.row, down.col, GridKey::Mouse);
    }
}

void CGridView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_autoScroll.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // The timer stops itself once the button is up, even if the release went elsewhere.
    if (!(QApplication::mouseButtons() & Qt::LeftButton)) {
        m_autoScroll.stop();
        return;
    }
    const QPoint point = mapFromGlobal(QCursor::pos());
    const QRect client = ClientRect();
    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    // The pointer is clamped into the client area so the cell at the edge is found.
    const int x = std::clamp(point.x(), client.left(), client.right());
    const int y = std::clamp(point.y(), client.top(), client.bottom());
    // Past the bottom or above the fixed rows the grid steps one row that way and the selection
    // reaches the edge cell; left and right work alike and can act in the same tick.
    if (point.y() > client.bottom()) {
        OnKeyDown(GridKey::Down, false, false, false);
        UpdateSelection(GetCellFromPt(QPoint(x, client.bottom()), true));
    } else if (point.y() < fixedHeight) {
        OnKeyDown(GridKey::Up, false, false, false);
        UpdateSelection(GetCellFromPt(QPoint(x, fixedHeight + 1), true));
    }
    if (point.x() > client.right()) {
        OnKeyDown(GridKey::Right, false, false, false);
        UpdateSelection(GetCellFromPt(QPoint(client.right(), y), true));
    } else if (point.x() < fixedWidth) {
        OnKeyDown(GridKey::Left, false, false, false);
        UpdateSelection(GetCellFromPt(QPoint(fixedWidth + 1, y), true));
    }
}

void CGridView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    const int lines = QApplication::wheelScrollLines();
    // One notch is 120; e.g. 120 with 3 lines per notch scrolls 3 lines up, -240 scrolls 6 down,
    // and a small delta such as 20 gives 0 steps.
    const int steps = lines * delta / 120;
    for (int i = 0; i < std::abs(steps); ++i)
        OnVScroll(steps > 0 ? GridScroll::LineUp : GridScroll::LineDown);
    event->accept();
}

void CGridView::contextMenuEvent(QContextMenuEvent* event)
{
    // The owner shows the menu (Gridwright by cell class).
    event->ignore();
}

// --- keyboard -----------------------------------------------------------

bool CGridView::focusNextPrevChild(bool next)
{
    // Returning false keeps Tab inside the grid when WantTab is on; Ctrl+Tab still moves the focus
    // on.
    if (WantTab && !(QApplication::keyboardModifiers() & Qt::ControlModifier))
        return false;
    return QWidget::focusNextPrevChild(next);
}

void CGridView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    const int key = VirtualKeyFromQtKey(event->key());
    if (m_resize && key == GridKey::Escape) {
        // Esc ends a boundary drag; the size reached stays.
        m_resize.reset();
        endMouseMode();
        return;
    }
    // Without WantTab the Tab key goes to QWidget for normal focus movement.
    if (key == GridKey::Tab && !WantTab) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Keys OnKeyDown handles stop here; Backtab counts as shifted, being Shift+Tab.
    if (key && OnKeyDown(key, ctrl, shift || event->key() == Qt::Key_Backtab, alt)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    int character = text.isEmpty() ? 0 : text.at(0).unicode();
    // Return and Enter reach OnChar as GridKey::Return whatever text they carry.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        character = GridKey::Return;
    // OnChar gets the ctrl flag only for Ctrl alone, not combined with Alt or Shift.
    if (character && OnChar(character, ctrl && !alt && !shift)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- drag and drop ------------------------------------------------------

bool CGridView::acceptsDrop(const QMimeData* data, QPoint point, CCellID& cell) const
{
    // A drop needs drag and drop on, an editable grid, text data and an editable cell under the
    // point.
    if (!DragAndDrop || !Editable || !data || !data->hasText())
        return false;
    cell = GetCellFromPt(point, false);
    return IsValidCell(cell.row, cell.col) && IsCellEditable(cell.row, cell.col);
}

void CGridView::setDropTarget(CCellID cell)
{
    // Only one cell carries DropHighlight: it moves from the old target to the new one, and an
    // invalid cell just clears it.
    if (cell == m_dropTarget)
        return;
    if (IsValidCell(m_dropTarget.row, m_dropTarget.col)) {
        SetItemState(m_dropTarget.row, m_dropTarget.col,
                     GetItemState(m_dropTarget.row, m_dropTarget.col) & ~CellState::DropHighlight);
        RedrawCell(m_dropTarget.row, m_dropTarget.col);
    }
    m_dropTarget = cell;
    if (IsValidCell(cell.row, cell.col)) {
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | CellState::DropHighlight);
        RedrawCell(cell.row, cell.col);
    }
}

void CGridView::dragEnterEvent(QDragEnterEvent* event)
{
    CCellID cell;
    if (!acceptsDrop(event->mimeData(), event->position().toPoint(), cell)) {
        event->ignore();
        return;
    }
    setDropTarget(cell);
    // Ctrl offers a copy, otherwise a move, which a drag started in this grid answers by cutting
    // its selection.
    event->setDropAction(event->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void CGridView::dragMoveEvent(QDragMoveEvent* event)
{
    CCellID cell;
    if (!acceptsDrop(event->mimeData(), event->position().toPoint(), cell)) {
        setDropTarget(CCellID());
        event->ignore();
        return;
    }
    setDropTarget(cell);
    event->setDropAction(event->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void CGridView::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropTarget(CCellID());
}

void CGridView::dropEvent(QDropEvent* event)
{
    // The drop goes to the cell last highlighted, not to the drop point; the highlight is cleared
    // before pasting.
    const CCellID target = m_dropTarget;
    if (!DragAndDrop || !IsCellEditable(target.row, target.col) || !event->mimeData()) {
        setDropTarget(CCellID());
        event->ignore();
        return;
    }
    MouseMode = MouseNone;
    setDropTarget(CCellID());
    // The drop is accepted only if PasteText took the text.
    if (PasteText(target.row, target.col, *event->mimeData())) {
        event->setDropAction(event->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// --- the window side of the cells ---------------------------------------

namespace {

// An in-place editor that ends while it has the focus would leave the window
// with none once it is gone: the grid takes the focus back, so the next key
// moves on or types into the next cell.
void takeFocusBackFrom(QWidget* editor, CGridView* grid)
{
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == editor || editor->isAncestorOf(focus)))
        grid->setFocus(Qt::OtherFocusReason);
}

} // namespace

CellEditResult CGridView::EditText(const CellEditRequest& request)
{
    // Alignment 2 is right, 1 centre and anything else left; multi-line editors scroll vertically,
    // single-line ones horizontally.
    uint32_t style = request.alignment == 2 ? EditStyle::Right : request.alignment == 1 ? EditStyle::Center : EditStyle::Left;
    style |= request.multiLine ? EditStyle::MultiLine | EditStyle::AutoVScroll : EditStyle::AutoHScroll;
    if (request.border)
        style |= EditStyle::Border;
    if (m_titleTip)
        m_titleTip->Hide();
    CInPlaceEdit edit(this, request.rect, style, request.text, uint32_t(request.key), &request.font);
    // EditModal returns when the editor ends; the result carries whether the text changed, the
    // final text and the key that ended it.
    const bool changed = edit.EditModal();
    takeFocusBackFrom(&edit, this);
    return {changed, edit.text(), int(edit.GetEndKey())};
}

CellEditResult CGridView::EditFileName(const CellEditRequest& request, int browseMode)
{
    const uint32_t style = request.alignment == 2   ? EditStyle::Right
                           : request.alignment == 1 ? EditStyle::Center
                                                    : EditStyle::Left;
    if (m_titleTip)
        m_titleTip->Hide();
    CInPlaceFileEdit edit(this, request.rect, style | EditStyle::AutoHScroll | EditStyle::Border, uint32_t(browseMode),
                          request.text, uint32_t(request.key), &request.font);
    const bool changed = edit.EditModal();
    takeFocusBackFrom(&edit, this);
    return {changed, edit.text(), int(edit.GetEndKey())};
}

CellEditResult CGridView::EditList(const CellEditRequest& request, const QStringList& choices)
{
    if (m_titleTip)
        m_titleTip->Hide();
    CInPlaceList list(this, request.rect, ComboStyle::DropDownList, choices, request.text, uint32_t(request.key),
                      &request.font);
    const bool changed = list.EditModal();
    takeFocusBackFrom(&list, this);
    return {changed, list.currentText(), int(list.GetEndKey())};
}

QString CGridView::AskOpenFileName(const QString& filter)
{
    FileNameRequest request;
    request.open = true;
    // An empty result means the user cancelled the dialog.
    request.filter = qtFilter(filter);
    QString fileName;
    if (!MessageBoxPresenter::current().AskFileName(this, request, fileName))
        return {};
    return fileName;
}

void CGridView::ShowMessage(uint32_t stringId, const QStringList& insertions)
{
    // A string id of 0 shows the first insertion as the message itself.
    if (stringId == 0)
        AfxMessageBox(insertions.value(0), MB_OK | MB_ICONEXCLAMATION);
    else
        AfxMessageBox(stringId, MB_OK | MB_ICONEXCLAMATION, insertions);
}

void CGridView::ShowErrorText(const QString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CGridView::DrawButton(QPainter& painter, const QRect& rect, bool radio, bool checked)
{
    QStyleOptionButton option;
    option.initFrom(this);
    // The indicator takes the style's own size, centred in the given rectangle, and is always
    // drawn enabled.
    const int w = style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &option, this);
    const int h = style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, &option, this);
    option.rect = QRect(0, 0, w, h);
    option.rect.moveCenter(rect.center());
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &option, &painter, this);
}

bool CGridView::SetClipboardText(const QString& text)
{
    CClipboard clipboard(this);
    return clipboard.SetText(text);
}

const QMimeData* CGridView::ClipboardData()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a clipboard the grid sees no data.
    return clipboard ? clipboard->mimeData() : nullptr;
}

// --- printing -----------------------------------------------------------

void CGridView::OnFilePrint()
{
    RunViewPrint(*this, this);
}

void CGridView::OnFilePrintPreview()
{
    RunViewPrintPreview(*this, this);
}

bool CGridView::OnPreparePrinting(CPrintInfo& info)
{
    // One page until OnBeginPrinting counts the rows.
    info.SetMaxPage(1);
    return true;
}

void CGridView::OnBeginPrinting(QPainter& painter, CPrintInfo& info)
{
    if (!painter.isActive())
        return;
    m_printerFont = QFont(QStringLiteral("Times New Roman"));
    m_printerFont.setBold(true);
    // The header font is 10 px at 96 dpi and scales with it: at 144 dpi it is 15 px.
    m_printerFont.setPixelSize(std::abs(WinApi::mulDiv(-10, CDisplayMetrics::Get().GetVerticalDpi(), 96)));
    const QFontMetrics metrics(m_printerFont);
    const QString sample = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");
    // CharWidth is the average advance over 52 letters, at least 1, and sets the page margins.
    CharWidth = std::max(1, metrics.horizontalAdvance(sample.left(52)) / 52);
    CharHeight = std::max(1, metrics.height());
    const QRect printable = info.printer ? info.printer->pageLayout().paintRectPixels(info.printer->resolution())
                                         : painter.viewport();
    PrintableWidth = std::max(1, printable.width());
    PrintableHeight = std::max(1, printable.height());
    // The page is the grid's width plus four characters each side, and its height keeps the
    // printable area's proportions, e.g. width 1000 on a 2000×2800 area gives 1400. Body rows get
    // what six text lines and the headings leave.
    PageWidth = GetVirtualWidth() + 8 * CharWidth;
    PageHeight = WinApi::mulDiv(PageWidth, PrintableHeight, PrintableWidth);
    RowsHeight = PageHeight - 6 * CharHeight - GetFixedRowHeight();
    // PageStarts gives the first row of each page, so its size is the page count.
    PageCount = int(PageStarts(RowsHeight).size());
    info.SetMaxPage(PageCount);
    info.currentPage = 1;
}

void CGridView::OnEndPrinting(QPainter&, CPrintInfo&)
{
    m_printerFont = QFont();
}

QString CGridView::FooterPageText(const CPrintInfo& info) const
{
    // E.g. page 2 of 5 reads "2/5"; the larger of the two maxima is shown.
    return QStringLiteral("%1/%2").arg(info.currentPage).arg(std::max(info.maxPage, PageCount));
}

void CGridView::printRow(QPainter& painter, int row, int top, bool fixed)
{
    const int bottom = top + GetRowHeight(row) - 1;
    int left = 0;
    for (int c = 0; c < GetColumnCount(); ++c) {
        // A negative width counts as 0; cells sit side by side from x = 0.
        const int right = left + std::max(GetColumnWidth(c), 0) - 1;
        const QRect rect(QPoint(left, top), QPoint(right, bottom));
        if (fixed)
            DrawFixedCell(painter, row, c, rect);
        else
            DrawCell(painter, row, c, rect);
        left = right + 1;
    }
    painter.setPen(Qt::black);
    const int totalRight = left - 1;
    // GridLines 1 or 3 draws horizontal lines and 2 or 3 vertical ones; only row 0 gets a line
    // along its top.
    if (GridLines == 1 || GridLines == 3) {
        painter.drawLine(0, bottom, totalRight, bottom);
        if (row == 0)
            painter.drawLine(0, top, totalRight, top);
    }
    if (GridLines == 2 || GridLines == 3) {
        int x = -1;
        painter.drawLine(0, top, 0, bottom);
        for (int c = 0; c < GetColumnCount(); ++c) {
            x += std::max(GetColumnWidth(c), 0);
            painter.drawLine(x, top, x, bottom);
        }
    }
}

void CGridView::OnPrint(QPainter& painter, CPrintInfo& info)
{
    if (!painter.isActive() || PageWidth <= 0 || PageHeight <= 0)
        return;
    painter.save();
    // The window maps PageWidth × PageHeight logical units onto the printable area, so the whole
    // grid width fits across; origin(-d) makes logical y = 0 land d units down, and logical x = 0
    // lands four characters in.
    painter.setViewport(0, 0, PrintableWidth, PrintableHeight);
    auto origin = [&](int y) { painter.setWindow(-4 * CharWidth, y, PageWidth, PageHeight); };
    origin(0);
    info.drawRect = QRectF(0, 0, PageWidth - 8 * CharWidth, 2 * CharHeight);
    PrintHeader(painter, info);
    // The header takes two lines and a third is a gap; the headings follow, then the body rows.
    int offset = 3 * CharHeight;
    origin(-offset);
    info.drawRect.setBottom(GetFixedRowHeight());
    PrintColumnHeadings(painter, info);
    offset += GetFixedRowHeight();
    origin(-offset);

    const std::vector<int> starts = PageStarts(RowsHeight);
    // currentPage is 1-based; a page past the last prints only header and footer.
    const size_t page = size_t(std::max(info.currentPage, 1) - 1);
    if (page < starts.size()) {
        const int first = starts[page];
        const int end = page + 1 < starts.size() ? starts[page + 1] : GetRowCount();
        painter.save();
        // A row higher than a page prints clipped to its page.
        painter.setClipRect(QRect(-4 * CharWidth, 0, PageWidth, std::max(RowsHeight, 0)));
        int top = 0;
        for (int r = first; r < end; ++r) {
            // Rows of height 0 take no space.
            if (GetRowHeight(r) <= 0)
                continue;
            printRow(painter, r, top, false);
            top += GetRowHeight(r);
        }
        painter.restore();
    }

    info.drawRect = QRectF(0, 0, PageWidth - 8 * CharWidth, 2 * CharHeight);
    // The footer's two lines sit at the bottom: logical y = 0 lands two lines above PageHeight.
    origin(2 * CharHeight - PageHeight);
    PrintFooter(painter, info);
    painter.restore();
}

void CGridView::PrintColumnHeadings(QPainter& painter, CPrintInfo&)
{
    int top = 0;
    for (int r = 0; r < GetFixedRowCount(); ++r) {
        printRow(painter, r, top, true);
        top += GetRowHeight(r);
    }
}

void CGridView::PrintHeader(QPainter& painter, CPrintInfo& info)
{
    QString title;
    // The title is the nearest ancestor's non-empty window title; with none the header is blank.
    for (QWidget* w = parentWidget(); w && title.isEmpty(); w = w->parentWidget())
        title = w->windowTitle();
    painter.setFont(m_printerFont);
    painter.setPen(Qt::black);
    const QRect rect = info.drawRect.toRect();
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, title);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void CGridView::PrintFooter(QPainter& painter, CPrintInfo& info)
{
    const QRect rect = info.drawRect.toRect();
    painter.setPen(Qt::black);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.setFont(m_printerFont);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     FooterPageText(info));
    // The date uses the interface locale's short format, cut to 128 characters.
    const QString date = CInterfaceLocale::Numbers().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, date.left(128));
}
