#pragma once

// The window in which a formula is shown and edited: selection with the
// mouse and the arrow keys, deleting, the clipboard, drag and drop of
// subtrees onto placeholders and editing texts in place. It does not own
// the tree; inserting new nodes is the formula dialog's business.

#include "editor/formula/bin_tree.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <memory>

class CFormulaInPlaceEdit;
class QMimeData;

class CFormulaCtrl : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // Dialog forms place the window under this class name.
    static QString WindowClassName() { return QStringLiteral("MFCFormulaCtrl"); }
    // Pixels of one scroll line.
    static constexpr int kLineStep = 10;

    explicit CFormulaCtrl(QWidget* parent = nullptr);
    ~CFormulaCtrl() override;

    void SetTree(CBinTree* tree);
    CBinTree* GetTree() const { return m_tree; }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_readOnly; }
    // Measures, draws and hit-tests through contexts of this factory; the
    // default draws with the installed fonts at 96 DPI.
    void SetDCFactory(CBinTree::DCFactory factory);

    // The tree was changed from outside (palette, undo): the hover node is
    // forgotten, the scroll bars follow the formula's size and it is repainted.
    void TreeChanged();

    // Commands. Paste and PasteData throw CArchiveException when the
    // clipboard holds a damaged record; the keys and drops run them under
    // the class layer's guard.
    void DeleteSelection();
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    // The selected subtree as data offered under the clipboard format; null
    // without a selection.
    std::unique_ptr<QMimeData> CreateDataSource() const;
    // Puts the subtree of the data in place of the node; false when the data
    // holds no formula.
    bool PasteData(CNode* node, const QMimeData* data);

    // Drag and drop, in viewport coordinates: the effect a drop would have,
    // and the drop itself (true when something was pasted).
    Qt::DropAction OnDragOver(const QMimeData* data, Qt::KeyboardModifiers modifiers, QPoint point);
    bool OnDrop(const QMimeData* data, Qt::DropAction action, QPoint point);
    // Drags the selected subtree; a move deletes it afterwards.
    void StartDrag();

    // Opens the in-place editor over the selected node with the first
    // character (0: all text selected, as after a click).
    void OpenInPlaceEdit(QChar first);
    CFormulaInPlaceEdit* GetInPlaceEdit() const;
    // The editor reports the end of editing.
    void OnEndInPlaceEdit();
    // Repaints at once while the in-place editor types into the node.
    void RepaintNow();

    CNode* GetHoverNode() const { return m_hoverNode; }
    // The formula's box as measured by the last layout.
    const CFormulaRect& GetExtent() const { return m_extent; }
    // The node under a viewport point; null over an empty formula.
    CNode* HitTest(QPoint point);
    // A node's symbol rectangle in viewport coordinates, as last laid out.
    QRect SymbolRectInViewport(const CNode* node) const;

signals:
    // An in-place edit ended or a node was deleted with the Delete key.
    void endLabelEdit();
    // The tree or its selection may have changed (TreeChanged ran).
    void treeChanged();

protected:
    // Runs the drag with copy and move allowed; gives the effect of the drop.
    virtual Qt::DropAction ExecDrag(std::unique_ptr<QMimeData> data);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    std::unique_ptr<IFormulaDC> makeDC(QPainter* painter) const;
    // Lays the formula out (and fills the nodes' symbol rectangles).
    void layOut();
    void updateScrollBars();
    QPoint scrollOffset() const;
    void setHover(CNode* node);
    // Whether the node lies inside the subtree that this window is dragging.
    bool insideDraggedSubtree(const CNode* node) const;
    void keyCommand(QKeyEvent* event);

    CBinTree* m_tree = nullptr;
    bool m_readOnly = false;
    CFormulaRect m_extent;
    CNode* m_hoverNode = nullptr;
    QPointer<CFormulaInPlaceEdit> m_inPlaceEdit;
    CBinTree::DCFactory m_dcFactory;
    // While this window drags: the dragged node, and whether it was dropped here.
    CNode* m_dragNode = nullptr;
    bool m_droppedHere = false;
};
