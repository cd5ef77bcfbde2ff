#include "gridwright/chart_view_wnd.h"

#include "gridwright/model/chart_target.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/context_menu.h"
#include "platform/classlib/message_box.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

CChartViewWnd::CChartViewWnd(QWidget* parent)
    : CView(parent)
    , m_chart(std::make_unique<CChartView>())
{
    m_chart->SetHost(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

CChartViewWnd::~CChartViewWnd() = default;

void CChartViewWnd::OnChartReplaced()
{
    m_chart->SetHost(this);
    m_chart->SetTable(m_table);
    m_chart->RefreshModels();
    update();
}

void CChartViewWnd::SetTable(const CGridModel* table)
{
    m_table = table;
    m_chart->SetTable(table);
}

void CChartViewWnd::OnClearView()
{
    m_chart->Reset();
    update();
}

void CChartViewWnd::Invalidate(const QRect& rect)
{
    if (rect.isEmpty())
        update();
    else
        update(rect);
}

void CChartViewWnd::SetCapture(bool capture)
{
    if (capture)
        grabMouse();
    else
        releaseMouse();
}

void CChartViewWnd::SetCursorShape(CursorShape shape)
{
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor, Qt::CrossCursor, Qt::SizeHorCursor,
                                             Qt::SizeVerCursor, Qt::SizeAllCursor};
    const int index = int(shape);
    setCursor(index >= 0 && index < int(std::size(shapes)) ? shapes[index] : Qt::ArrowCursor);
}

// The chart has no scroll bars of its own in this window: its zoom scrolls
// through the chart's own state.
void CChartViewWnd::SetScrollRange(ScrollBar, int, int, bool) {}

void CChartViewWnd::SetScrollPos(ScrollBar, int, bool) {}

void CChartViewWnd::ShowContextMenu(int menuId, const QPoint& at)
{
    ::ShowContextMenu(this, uint32_t(menuId), mapToGlobal(at));
}

void CChartViewWnd::ShowMessage(uint32_t stringId, const QStringList& insertions)
{
    AfxMessageBox(stringId, MB_OK | MB_ICONEXCLAMATION, insertions);
}

bool CChartViewWnd::SetClipboardData(QMimeData* data)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        delete data;
        return false;
    }
    clipboard->setMimeData(data);
    return true;
}

bool CChartViewWnd::StartDrag(QMimeData* data)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
    return true;
}

void CChartViewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CChartTarget target;
    target.dpiX = logicalDpiX();
    target.dpiY = logicalDpiY();
    m_chart->OnDraw(painter, target, rect());
}
