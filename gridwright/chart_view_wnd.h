#pragma once

// The chart tab: a window that holds the chart engine's CChartView, paints
// it and serves it as its host (repainting, capture, cursor, menus,
// messages, clipboard and dragging). The chart object is replaced when a
// layout is read; the window keeps serving whichever one it holds.

#include "gridwright/model/chart_host.h"
#include "gridwright/model/chart_renderer.h"
#include "platform/classlib/command_ids.h"
#include "platform/classlib/view.h"
#include "platform/classlib/view_printing.h"

#include <QSize>

#include <QCursor>

#include <memory>

class CChartView;
class CEnhMetaFile;
class CGridModel;

class CChartViewWnd : public CView, public IChartHost, public CPrintingView
{
    Q_OBJECT
public:
    explicit CChartViewWnd(QWidget* parent = nullptr);
    ~CChartViewWnd() override;

    CChartView& GetChart() const { return *m_chart; }
    // Where the layout file puts the chart it read.
    std::unique_ptr<CChartView>& ChartSlot() { return m_chart; }
    // After the chart object was replaced: it is told the window's host and
    // table again and repainted.
    void OnChartReplaced();
    // The table whose numbers the chart shows.
    void SetTable(const CGridModel* table);

    // File New and every open: the chart starts anew.
    void OnClearView() override;

    // IChartHost
    void Invalidate(const QRect& rect = {}) override;
    void SetCapture(bool capture) override;
    void SetCursorShape(CursorShape shape) override;
    // The pointer of the shape: the program's cursor resources 4095 to 4098
    // for the zoom band and the measuring cursors, else the fallback.
    static QCursor ChartCursor(CursorShape shape, Qt::CursorShape fallback);
    static constexpr int kZoomCursorId = 4095;
    // Copy as SVG: the chart's SVG text on the clipboard.
    static constexpr CommandId kCopySvgCommand = 2776;
    // Models: the curve entries edited as copies in the Models dialog; the
    // chart takes them only on OK.
    static constexpr CommandId kModelsCommand = 2777;
    void OnModels();
    void SetScrollRange(ScrollBar bar, int minimum, int maximum, bool redraw) override;
    void SetScrollPos(ScrollBar bar, int position, bool redraw) override;
    void ShowContextMenu(int menuId, const QPoint& at) override;
    void ShowMessage(uint32_t stringId, const QStringList& insertions = {}) override;
    void FloatingPointError() override;
    bool SetClipboardData(QMimeData* data) override;
    bool StartDrag(QMimeData* data) override;
    // With the drag-out flag: the picture of Copy dragged out of the window.
    bool StartChartDrag() override;
    void SetModified() override;
    bool IsWindowEnabled() const override;
    void MovePointer(const QPoint& client) override;
    QByteArray GetProfileBinary(const QString& section, const QString& entry) const override;
    QString GetProfileString(const QString& section, const QString& entry) const override;
    void WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value) override;
    void WriteProfileString(const QString& section, const QString& entry, const QString& value) override;
    // The label's property sheet: the label page and the font page.
    bool EditLabel(CLabel& label) override;

    // Page Layout: the page setup dialog over the program's printer with the
    // chart's margins; OK keeps the margins and makes the printer the
    // program's.
    void OnPageLayout();
    void OnFilePrint();
    // Copy: the chart as an enhanced metafile of the picture format's size,
    // with a PNG of the same drawing, on the clipboard.
    bool OnCopy();
    // Export: the export dialog, then the picture or the bitmap to the
    // clipboard or to its file (asked for when it has no name).
    void OnExport();
    void OnFilePrintPreview();

    // Printing: one page, the chart within the margins.
    bool OnPreparePrinting(CPrintInfo& info) override;
    void OnPrint(QPainter& painter, CPrintInfo& info) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Mouse, keys, context menu and text drops go to the chart.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The rubber band, the dragged label's focus rectangle and the
    // measuring cursors over the painted chart.
    void drawOverlay(QPainter& painter);
    void addChartCommands();

    // The chart off the window, given back to the window afterwards.
    CChartRenderer renderer();
    // After a rendering: the chart laid out for the window's client area
    // again, so that pointing at it finds its plot and labels before the
    // next paint.
    void RelayoutForWindow();
    QColor windowColour() const;
    // The chart as a metafile of that size; message 1076 when none can be made.
    bool renderPicture(CEnhMetaFile& metafile, QSize millimetres);
    // The picture of Copy and of a drag: the metafile of the picture
    // format's size with a PNG of the same drawing; null when none can be made.
    std::unique_ptr<QMimeData> pictureData();

    std::unique_ptr<CChartView> m_chart;
    const CGridModel* m_table = nullptr;
};
