/*
 * Shows a CBinTree in a scrolling viewport and turns mouse, key, clipboard and drag events into
 * edits of that tree. Each layout measures the tree and draws it without a painter so that every
 * node's symbol rectangle is placed. Hit tests, the hover frame and the in-place editor's position
 * all read those rectangles, shifted by the scroll offset. Edits go through the tree, then
 * TakeSnapshot records an undo step and TreeChanged lays out, repaints and emits treeChanged. Only
 * a placeholder accepts a paste or drop, and a move inside the window is finished by StartDrag so
 * that it is recorded as one step.
 */
#include "editor/formula/widgets/formula_ctrl.h"

#include "editor/formula/bin_tree_format.h"
#include "editor/formula/node_kinds.h"
#include "editor/formula/painter_formula_dc.h"
#include "editor/formula/widgets/formula_in_place_edit.h"
#include "platform/archive/archive_exception.h"
#include "platform/classlib/event_guard.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

namespace {

// Depth-first search over left and right children. It tells whether a stored node pointer still
// belongs to the tree, or to the subtree being dragged.
bool subtreeHolds(const CNode* root, const CNode* node)
{
    if (!root || !node)
        return false;
    return root == node || subtreeHolds(root->GetLeft(), node) || subtreeHolds(root->GetRight(), node);
}

// A null node is not a placeholder, so callers can pass a missing hit or selection directly.
bool isPlaceholder(const CNode* node)
{
    return node && node->m_type == FormulaKind::PlaceHolder;
}

} // namespace

CFormulaCtrl::CFormulaCtrl(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // Strong focus lets both clicks and Tab give this window the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setSingleStep(kLineStep);
    // Tracking delivers mouseMoveEvent without a button held, which the hover frame needs.
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

CFormulaCtrl::~CFormulaCtrl()
{
    if (m_inPlaceEdit) {
        // The tree may go before the editor's deferred deletion: end it now.
        m_inPlaceEdit->disconnect(this);
        delete m_inPlaceEdit.data();
    }
}

CFormulaInPlaceEdit* CFormulaCtrl::GetInPlaceEdit() const
{
    return m_inPlaceEdit;
}

void CFormulaCtrl::SetTree(CBinTree* tree)
{
    m_tree = tree;
    TreeChanged();
}

void CFormulaCtrl::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    viewport()->update();
}

void CFormulaCtrl::SetDCFactory(CBinTree::DCFactory factory)
{
    m_dcFactory = std::move(factory);
    TreeChanged();
}

std::unique_ptr<IFormulaDC> CFormulaCtrl::makeDC(QPainter* painter) const
{
    // A custom factory changes only how contexts are made. The colours always come from the
    // widget's palette, so the formula follows the window's theme.
    std::unique_ptr<IFormulaDC> dc = m_dcFactory ? m_dcFactory(painter) : std::make_unique<CPainterFormulaDC>(painter);
    FormulaPalette colours;
    colours.window = palette().color(QPalette::Base);
    colours.windowText = palette().color(QPalette::Text);
    colours.highlight = palette().color(QPalette::Highlight);
    colours.highlightText = palette().color(QPalette::HighlightedText);
    dc->SetPalette(colours);
    return dc;
}

void CFormulaCtrl::TreeChanged()
{
    // The hover node may be one just removed from the tree, so the pointer is dropped rather than
    // kept.
    m_hoverNode = nullptr;
    layOut();
    viewport()->update();
    emit treeChanged();
}

void CFormulaCtrl::layOut()
{
    // A missing or empty tree leaves a default extent, so the scroll bars collapse to a zero
    // range.
    m_extent = CFormulaRect();
    if (m_tree && m_tree->GetRoot()) {
        // Drawing without a painter places every node's symbol rectangle.
        const std::unique_ptr<IFormulaDC> dc = makeDC(nullptr);
        m_extent = m_tree->Measure(*dc);
        m_tree->Draw(*dc, CFormulaRect{0, 0, 0, 0});
    }
    updateScrollBars();
}

void CFormulaCtrl::updateScrollBars()
{
    const QSize area = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The range is the part that does not fit. A 500-pixel-wide formula in a 300-pixel viewport
    // scrolls from 0 to 200, and a narrower formula gives 0 to 0.
    h->setRange(0, std::max(0, m_extent.Width() - area.width()));
    // A page step of at least 1 keeps the scroll bar valid when the viewport has no size.
    h->setPageStep(std::max(1, area.width()));
    v->setRange(0, std::max(0, m_extent.Height() - area.height()));
    v->setPageStep(std::max(1, area.height()));
}

QPoint CFormulaCtrl::scrollOffset() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CFormulaCtrl::RepaintNow()
{
    layOut();
    // repaint, unlike update, paints before returning, so characters typed in the editor show at
    // once.
    viewport()->repaint();
}

void CFormulaCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // The background is filled first so the window is cleared even when there is no formula to
    // draw.
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    if (!m_tree || !m_tree->GetRoot())
        return;
    // A node that left the tree is no longer under the pointer.
    if (m_hoverNode && !subtreeHolds(m_tree->GetRoot(), m_hoverNode))
        m_hoverNode = nullptr;

    const std::unique_ptr<IFormulaDC> measurer = makeDC(nullptr);
    // The extent is measured again on every paint, so the image size follows any change made since
    // the last layout.
    m_extent = m_tree->Measure(*measurer);
    if (!m_extent.IsEmpty()) {
        // The formula is drawn into a picture at 96 DPI, the resolution its
        // hit tests measure at, and copied to the window.
        QImage image(m_extent.Width(), m_extent.Height(), QImage::Format_RGB32);
        image.setDotsPerMeterX(CPainterFormulaDC::kDotsPerMeter);
        image.setDotsPerMeterY(CPainterFormulaDC::kDotsPerMeter);
        image.fill(palette().color(QPalette::Base));
        {
            QPainter imagePainter(&image);
            const std::unique_ptr<IFormulaDC> dc = makeDC(&imagePainter);
            m_tree->Draw(*dc, CFormulaRect{0, 0, 0, 0});
        }
        // The image sits at the extent's own corner, shifted by the scroll offset into viewport
        // coordinates.
        painter.drawImage(QPoint(m_extent.left, m_extent.top) - scrollOffset(), image);
    }
    if (m_hoverNode) {
        QPen pen(palette().color(QPalette::Text), 0, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A zero-width pen is one pixel wide, and drawRect reaches one pixel past a QRect to the
        // right and bottom. Shrinking by one keeps the dotted frame on the symbol rectangle.
        painter.drawRect(SymbolRectInViewport(m_hoverNode).adjusted(0, 0, -1, -1));
    }
    if (m_inPlaceEdit && m_tree->GetSelected())
        m_inPlaceEdit->Reposition(SymbolRectInViewport(m_tree->GetSelected()));
}

void CFormulaCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

QRect CFormulaCtrl::SymbolRectInViewport(const CNode* node) const
{
    if (!node)
        return {};
    // Symbol rectangles are in formula coordinates from the last layout. A node at x 250 with the
    // view scrolled to 200 appears at viewport x 50.
    return node->m_symbolRect.ToQRect().translated(-scrollOffset());
}

CNode* CFormulaCtrl::HitTest(QPoint point)
{
    if (!m_tree || !m_tree->GetRoot())
        return nullptr;
    // Converts viewport to formula coordinates. A click at (10, 5) with the view scrolled to (40,
    // 0) is tested at (50, 5).
    const QPoint p = point + scrollOffset();
    const std::unique_ptr<IFormulaDC> dc = makeDC(nullptr);
    CFormulaRect box;
    return m_tree->HitTest(*dc, box, p.x(), p.y());
}

void CFormulaCtrl::setHover(CNode* node)
{
    // An unchanged hover causes no repaint.
    if (node == m_hoverNode)
        return;
    m_hoverNode = node;
    viewport()->update();
}

void CFormulaCtrl::mousePressEvent(QMouseEvent* event)
{
    if (m_readOnly || !m_tree || event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    // An open edit is ended before the hit test, so its text is finished before the selection
    // moves.
    if (m_inPlaceEdit)
        m_inPlaceEdit->EndEdit();
    CNode* hit = HitTest(event->position().toPoint());
    if (!hit) {
        // Clicking empty space clears the selection.
        m_tree->Select(nullptr, 1);
    } else if (hit == m_tree->GetSelected() && (hit->GetFlags() & NodeFlags::editable)) {
        OpenInPlaceEdit(QChar(0));
    } else {
        m_tree->Select(hit, 1);
    }
    viewport()->update();
}

void CFormulaCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_readOnly || !m_tree || event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    if (m_inPlaceEdit)
        m_inPlaceEdit->EndEdit();
    // A double click selects in mode 2, the mode SelectAll sets and a drag requires.
    if (CNode* hit = HitTest(event->position().toPoint()))
        m_tree->Select(hit, 2);
    viewport()->update();
}

void CFormulaCtrl::mouseMoveEvent(QMouseEvent* event)
{
    // No hover tracking or dragging happens while the in-place editor is open.
    if (m_readOnly || !m_tree || m_inPlaceEdit)
        return;
    CNode* hit = HitTest(event->position().toPoint());
    if (hit == m_hoverNode)
        return;
    setHover(hit);
    // A drag starts only when the pointer reaches a different node with the left button held and
    // the selection in mode 2.
    if ((event->buttons() & Qt::LeftButton) && m_tree->GetSelectionMode() == 2)
        StartDrag();
}

void CFormulaCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Accepting keeps the release from going on to the parent.
    event->accept();
}

void CFormulaCtrl::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls also in a read-only window.
    QAbstractScrollArea::wheelEvent(event);
}

bool CFormulaCtrl::focusNextPrevChild(bool next)
{
    // Tab still leaves the window as in any dialog.
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void CFormulaCtrl::keyPressEvent(QKeyEvent* event)
{
    if (m_readOnly || !m_tree) {
        // When read-only or without a tree, the base class handles the keys, so they still scroll
        // the view.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // A damaged clipboard record ends the command with its message; the
    // formula stays as it was.
    AfxCallGuarded([&] { keyCommand(event); });
}

void CFormulaCtrl::keyCommand(QKeyEvent* event)
{
    // Only Control, Shift and Alt count, so a keypad flag, for example, does not stop Shift+Insert
    // from matching.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = event->key();
    // Keys are accepted up front. Only Tab and Backtab are ignored further down, which passes them
    // to the parent.
    event->accept();
    if (modifiers & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C:
        case Qt::Key_Insert:
            Copy();
            break;
        case Qt::Key_A:
            SelectAll();
            break;
        case Qt::Key_V:
            Paste();
            break;
        case Qt::Key_X:
            Cut();
            break;
        default:
            break;
        }
        // Any Control combination ends here, whether handled or not.
        return;
    }
    if (modifiers == Qt::ShiftModifier && key == Qt::Key_Insert) {
        Paste();
        return;
    }
    CNode* selected = m_tree->GetSelected();
    if (!selected) {
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            event->ignore();
        return;
    }
    switch (key) {
    // Left and Right step to a child, and Up steps to the parent, each keeping the selection mode.
    // At a leaf or at the root nothing changes.
    case Qt::Key_Left:
        if (selected->GetLeft())
            m_tree->Select(selected->GetLeft(), m_tree->GetSelectionMode());
        viewport()->update();
        return;
    case Qt::Key_Right:
        if (selected->GetRight())
            m_tree->Select(selected->GetRight(), m_tree->GetSelectionMode());
        viewport()->update();
        return;
    case Qt::Key_Up:
        if (CNode* parent = m_tree->FindParent(selected))
            m_tree->Select(parent, m_tree->GetSelectionMode());
        viewport()->update();
        return;
    case Qt::Key_Delete:
        DeleteSelection();
        // DeleteSelection has already laid out the tree. The snapshot then records the deletion as
        // one undo step, and endLabelEdit tells listeners a node was removed.
        m_tree->TakeSnapshot();
        emit endLabelEdit();
        TreeChanged();
        return;
    case Qt::Key_Space:
        // Space toggles the selection between modes 1 and 2.
        m_tree->Select(selected, m_tree->GetSelectionMode() == 1 ? 2 : 1);
        viewport()->update();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        event->ignore();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Only a single ASCII letter or digit starts an edit. 'x' and '7' pass, while 'é', punctuation
    // and multi-character text return here.
    if (text.size() != 1 || !text[0].isLetterOrNumber() || text[0].unicode() > 0x7F)
        return;
    const QChar c = text[0];
    if (isPlaceholder(selected)) {
        // A placeholder first becomes a variable for a letter or a number for a digit. The new
        // node is selected and laid out before editing starts.
        selected = m_tree->ReplaceNode(selected, c.isLetter() ? FormulaKind::Variable : FormulaKind::Number);
        m_tree->Select(selected, m_tree->GetSelectionMode());
        RepaintNow();
    }
    if (selected->GetFlags() & NodeFlags::editable) {
        // The node is flagged hidden while the editor covers it, and the typed character becomes
        // the editor's first character.
        selected->SetFlags(selected->GetFlags() | NodeFlags::hidden);
        OpenInPlaceEdit(c);
    }
}

void CFormulaCtrl::OpenInPlaceEdit(QChar first)
{
    CNode* node = m_tree ? m_tree->GetSelected() : nullptr;
    // Only one editor exists at a time; a request while one is open does nothing.
    if (!node || m_inPlaceEdit)
        return;
    // Layout runs first so the symbol rectangle the editor is placed over is current.
    layOut();
    // The editor is a child of this window, and the QPointer becomes null by itself once the
    // editor is deleted.
    m_inPlaceEdit = new CFormulaInPlaceEdit(this, SymbolRectInViewport(node), node, first);
    RepaintNow();
}

void CFormulaCtrl::OnEndInPlaceEdit()
{
    emit endLabelEdit();
    // The pointer is cleared before the tree changes, so later calls do not reach the editor that
    // is ending.
    m_inPlaceEdit = nullptr;
    if (m_tree) {
        // The selection falls back to mode 1, and the edited text is recorded as one undo step.
        m_tree->Select(m_tree->GetSelected(), 1);
        m_tree->TakeSnapshot();
    }
    TreeChanged();
}

std::unique_ptr<QMimeData> CFormulaCtrl::CreateDataSource() const
{
    const CNode* selected = m_tree ? m_tree->GetSelected() : nullptr;
    if (!selected)
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    // The record holds the whole selected subtree, under the tree's own clipboard format.
    data->setData(CBinTree::ClipboardFormatName(), CBinTree::CopyRecord(*selected));
    return data;
}

void CFormulaCtrl::Copy()
{
    if (std::unique_ptr<QMimeData> data = CreateDataSource())
        QGuiApplication::clipboard()->setMimeData(data.release());
}

void CFormulaCtrl::Cut()
{
    // Copy works in a read-only window, but Cut changes the tree and does not.
    if (m_readOnly)
        return;
    std::unique_ptr<QMimeData> data = CreateDataSource();
    if (!data)
        return;
    // The clipboard is filled before the deletion, while the subtree still exists.
    QGuiApplication::clipboard()->setMimeData(data.release());
    DeleteSelection();
    m_tree->TakeSnapshot();
    TreeChanged();
}

void CFormulaCtrl::DeleteSelection()
{
    if (m_readOnly || !m_tree || !m_tree->GetSelected())
        return;
    // No snapshot is taken here; callers record the step themselves, once the whole command is
    // done.
    m_tree->RemoveNode(m_tree->GetSelected(), FormulaKind::PlaceHolder);
    m_tree->ApplyFormat(nullptr);
    TreeChanged();
}

void CFormulaCtrl::Paste()
{
    // Paste replaces only a selected placeholder; in any other case it does nothing.
    if (m_readOnly || !m_tree || !isPlaceholder(m_tree->GetSelected()))
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A snapshot is taken only when something was pasted, but layout runs either way.
    if (data && PasteData(m_tree->GetSelected(), data))
        m_tree->TakeSnapshot();
    TreeChanged();
}

bool CFormulaCtrl::PasteData(CNode* node, const QMimeData* data)
{
    if (!m_tree || !node || !data || !data->hasFormat(CBinTree::ClipboardFormatName()))
        return false;
    // Read completely before anything changes: a damaged record throws here.
    std::unique_ptr<CNode> subtree = CBinTree::ReadCopyRecord(data->data(CBinTree::ClipboardFormatName()));
    if (!subtree)
        return false;
    // The tree takes ownership of the new subtree.
    m_tree->ReplaceSubtree(node, std::move(subtree));
    m_tree->ApplyFormat(nullptr);
    TreeChanged();
    return true;
}

void CFormulaCtrl::SelectAll()
{
    if (!m_tree)
        return;
    m_tree->Select(m_tree->GetRoot(), 2);
    viewport()->update();
}

bool CFormulaCtrl::insideDraggedSubtree(const CNode* node) const
{
    // Without a drag from this window the answer is false, so drops from elsewhere are never
    // refused for this reason.
    return m_dragNode && subtreeHolds(m_dragNode, node);
}

Qt::DropAction CFormulaCtrl::OnDragOver(const QMimeData* data, Qt::KeyboardModifiers modifiers, QPoint point)
{
    if (m_readOnly || !m_tree || !data || !data->hasFormat(CBinTree::ClipboardFormatName()))
        return Qt::IgnoreAction;
    CNode* hit = HitTest(point);
    setHover(hit);
    // A subtree cannot be dropped into itself.
    if (!isPlaceholder(hit) || insideDraggedSubtree(hit))
        return Qt::IgnoreAction;
    // Control asks for a copy; otherwise the drop is a move.
    return (modifiers & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}

bool CFormulaCtrl::OnDrop(const QMimeData* data, Qt::DropAction action, QPoint point)
{
    if (m_readOnly || !m_tree || !data)
        return false;
    CNode* target = HitTest(point);
    setHover(target);
    if (!isPlaceholder(target) || insideDraggedSubtree(target))
        return false;
    bool pasted = false;
    // A damaged record is reported by the guard and counts as not pasted.
    AfxCallGuarded([&] { pasted = PasteData(target, data); });
    if (!pasted)
        return false;
    // A move inside this window records its state once, after the dragged
    // subtree is gone (StartDrag); every other drop records it now.
    const bool moveHere = m_dragNode && action == Qt::MoveAction;
    if (m_dragNode)
        m_droppedHere = true;
    if (!moveHere)
        m_tree->TakeSnapshot();
    TreeChanged();
    return true;
}

Qt::DropAction CFormulaCtrl::ExecDrag(std::unique_ptr<QMimeData> data)
{
    // exec runs until the drop ends. A drop into this same window reaches OnDrop during that call,
    // while m_dragNode is still set.
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    // Move is the default when no modifier chooses.
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void CFormulaCtrl::StartDrag()
{
    // A set m_dragNode means a drag from this window is already running, so a nested start is
    // refused.
    if (!m_tree || m_dragNode)
        return;
    std::unique_ptr<QMimeData> data = CreateDataSource();
    if (!data)
        return;
    CNode* dragged = m_tree->GetSelected();
    m_dragNode = dragged;
    m_droppedHere = false;
    const Qt::DropAction result = ExecDrag(std::move(data));
    // The pointer is cleared before the checks, so a later drop from elsewhere is not taken for
    // part of this drag.
    m_dragNode = nullptr;
    // The drop may have been refused or gone elsewhere; the dragged node is
    // still in this tree, since nothing can be dropped into it.
    if (!subtreeHolds(m_tree->GetRoot(), dragged))
        return;
    m_tree->Select(dragged, 2);
    // After a move inside this window, OnDrop pasted the copy without a snapshot. Deleting the
    // original here and taking one snapshot makes the whole move a single undo step. A move to
    // another window deletes the original the same way.
    if (result == Qt::MoveAction) {
        DeleteSelection();
        m_tree->TakeSnapshot();
    }
    TreeChanged();
}

void CFormulaCtrl::dragEnterEvent(QDragEnterEvent* event)
{
    const Qt::DropAction action = OnDragOver(event->mimeData(), event->modifiers(), event->position().toPoint());
    if (action == Qt::IgnoreAction) {
        // Entering is accepted for the format, so that moves over other nodes
        // are still reported; the effect says whether a drop would work.
        if (!m_readOnly && event->mimeData()->hasFormat(CBinTree::ClipboardFormatName())) {
            event->setDropAction(Qt::IgnoreAction);
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void CFormulaCtrl::dragMoveEvent(QDragMoveEvent* event)
{
    // Unlike entering, a move over a node that cannot take the drop is ignored, so no drop is
    // offered there.
    const Qt::DropAction action = OnDragOver(event->mimeData(), event->modifiers(), event->position().toPoint());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void CFormulaCtrl::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void CFormulaCtrl::dropEvent(QDropEvent* event)
{
    // The action comes from the modifiers at drop time, by the same rule OnDragOver uses.
    const Qt::DropAction action = (event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
    if (OnDrop(event->mimeData(), action, event->position().toPoint())) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}
