#pragma once

// The grid in a window: CGridView is a view of the class layer (Gridwright's
// table tab), CGridControl the same grid as a child control of dialogs. The
// window side adds scroll bars, painting, the mouse and keyboard, in-place
// editing, the clipboard, drag and drop, the edit commands and printing;
// the rules live in CGridModel.

#include "controls/grid/grid_host.h"
#include "controls/grid/grid_model.h"
#include "platform/classlib/view.h"
#include "platform/classlib/view_printing.h"

#include <QBasicTimer>
#include <QFont>

#include <memory>

class CCellResize;
class CTitleTip;
class QScrollBar;

class CGridView : public CView, public CGridModel, public IGridHost, public CPrintingView
{
    Q_OBJECT
public:
    explicit CGridView(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0, QWidget* parent = nullptr);
    ~CGridView() override;

    // Takes the place of the parent's control with that id (object name
    // "id<id>"): its geometry, its place among its siblings and its id.
    bool CreateFromDlgItem(int controlId, QWidget* parent);
    // Registers "PXGridCtrl" in the custom-control table (once; every grid's
    // construction does it), so forms and code can make grid controls by name.
    static void RegisterWindowClass();

    QScrollBar* HorizontalScrollBar() const { return m_hBar; }
    QScrollBar* VerticalScrollBar() const { return m_vBar; }
    // The drawing area without the scroll bars.
    QRect ClientRect() const;

    // Ends any in-place editing (the grid takes the focus), then fits the
    // scroll bars and the stretch column to the window. A refresh caused by
    // another one, of this grid or any other, does nothing.
    void UpdateLayout();

    IGridHost* GetHost() override { return this; }
    void SetDocumentModified() override;
    bool OnCmdMsg(CommandId id, Route route, CCmdUI* ui) override;

    // The print dialog and the pages; the print preview.
    virtual void OnFilePrint();
    virtual void OnFilePrintPreview();
    // Printing (a page per RowsHeight of data rows, title, header rows, footer).
    bool OnPreparePrinting(CPrintInfo& info) override;
    void OnBeginPrinting(QPainter& painter, CPrintInfo& info) override;
    void OnPrint(QPainter& painter, CPrintInfo& info) override;
    void OnEndPrinting(QPainter& painter, CPrintInfo& info) override;
    virtual void PrintHeader(QPainter& painter, CPrintInfo& info);
    virtual void PrintColumnHeadings(QPainter& painter, CPrintInfo& info);
    virtual void PrintFooter(QPainter& painter, CPrintInfo& info);
    // The footer's two texts: "page/pages" and the date.
    QString FooterPageText(const CPrintInfo& info) const;

    // Printing metrics, set by OnBeginPrinting (grid pixels unless said).
    int CharWidth = 0;
    int CharHeight = 0;
    int PrintableWidth = 0;  // printer pixels
    int PrintableHeight = 0; // printer pixels
    int PageWidth = 0;
    int PageHeight = 0;
    int RowsHeight = 0;
    int PageCount = 0;

    // IGridHost
    CellEditResult EditText(const CellEditRequest& request) override;
    CellEditResult EditFileName(const CellEditRequest& request, int browseMode) override;
    CellEditResult EditList(const CellEditRequest& request, const QStringList& choices) override;
    QString AskOpenFileName(const QString& filter) override;
    void ShowMessage(uint32_t stringId, const QStringList& insertions = {}) override;
    void ShowErrorText(const QString& text) override;
    void DrawButton(QPainter& painter, const QRect& rect, bool radio, bool checked) override;
    bool SetClipboardText(const QString& text) override;
    const QMimeData* ClipboardData() override;
    void InvalidateRect(const QRect& rect) override;

protected:
    void InvalidateAll() override;
    void OnScrollChanged() override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void layoutScrollBars();
    void fitToWindow();
    void onScrollAction(bool vertical, int action);
    void setDropTarget(CCellID cell);
    bool acceptsDrop(const QMimeData* data, QPoint point, CCellID& cell) const;
    void endMouseMode();
    void offerTitleTip(QPoint point);
    // Lays out the cells of one row (or the fixed rows) for printing.
    void printRow(QPainter& painter, int row, int top, bool fixed);

    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    CCellID m_mouseDownCell;
    CCellID m_dropTarget;
    QBasicTimer m_autoScroll;
    std::unique_ptr<CCellResize> m_resize;
    std::unique_ptr<CTitleTip> m_titleTip;
    QFont m_printerFont;
    bool m_layingOut = false;
};

// The grid as a child control; it takes no part in view activation.
class CGridControl : public CGridView
{
    Q_OBJECT
public:
    using CGridView::CGridView;
};
