#pragma once

// The chart tab: a window that holds the chart engine's CChartView, paints
// it and serves it as its host (repainting, capture, cursor, menus,
// messages, clipboard and dragging). The chart object is replaced when a
// layout is read; the window keeps serving whichever one it holds.

#include "gridwright/model/chart_host.h"
#include "platform/classlib/view.h"
#include "platform/classlib/view_printing.h"

#include <memory>

class CChartView;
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
    void SetScrollRange(ScrollBar bar, int minimum, int maximum, bool redraw) override;
    void SetScrollPos(ScrollBar bar, int position, bool redraw) override;
    void ShowContextMenu(int menuId, const QPoint& at) override;
    void ShowMessage(uint32_t stringId, const QStringList& insertions = {}) override;
    bool SetClipboardData(QMimeData* data) override;
    bool StartDrag(QMimeData* data) override;

    // Page Layout: the page setup dialog over the program's printer with the
    // chart's margins; OK keeps the margins and makes the printer the
    // program's.
    void OnPageLayout();
    void OnFilePrint();
    void OnFilePrintPreview();

    // Printing: one page, the chart within the margins.
    bool OnPreparePrinting(CPrintInfo& info) override;
    void OnPrint(QPainter& painter, CPrintInfo& info) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<CChartView> m_chart;
    const CGridModel* m_table = nullptr;
};
