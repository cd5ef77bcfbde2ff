#include "gridwright/chart_view_wnd.h"

#include "gridwright/gridwright_ids.h"
#include "gridwright/model/chart_picture.h"
#include "gridwright/model/chart_target.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/context_menu.h"
#include "platform/classlib/message_box.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

CChartViewWnd::CChartViewWnd(QWidget* parent)
    : CView(parent)
    , m_chart(std::make_unique<CChartView>())
{
    m_chart->SetHost(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    OnCommand(ID_FILE_PAGE_SETUP, [this] { OnPageLayout(); });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_CHART_PRINT_DIRECT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

void CChartViewWnd::OnPageLayout()
{
    QPrinter printer;
    CPrintSetup::Program().ApplyTo(printer);
    const CChartView& chart = *m_chart;
    printer.setPageMargins(QMarginsF(CChartPicture::MarginToMillimetres(chart.m_dMarginLeft),
                                     CChartPicture::MarginToMillimetres(chart.m_dMarginTop),
                                     CChartPicture::MarginToMillimetres(chart.m_dMarginRight),
                                     CChartPicture::MarginToMillimetres(chart.m_dMarginBottom)),
                           QPageLayout::Millimeter);
    if (!MessageBoxPresenter::current().RunPageSetupDialog(this, printer))
        return;
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    m_chart->m_dMarginLeft = CChartPicture::MarginFromMillimetres(margins.left());
    m_chart->m_dMarginTop = CChartPicture::MarginFromMillimetres(margins.top());
    m_chart->m_dMarginRight = CChartPicture::MarginFromMillimetres(margins.right());
    m_chart->m_dMarginBottom = CChartPicture::MarginFromMillimetres(margins.bottom());
    CPrintSetup::Program().TakeFrom(printer);
}

void CChartViewWnd::OnFilePrint()
{
    RunViewPrint(*this, this);
    m_chart->m_bLayoutDirty = 1;
    update();
}

void CChartViewWnd::OnFilePrintPreview()
{
    RunViewPrintPreview(*this, this);
    m_chart->m_bLayoutDirty = 1;
    update();
}

bool CChartViewWnd::OnPreparePrinting(CPrintInfo& info)
{
    info.SetMaxPage(1);
    return true;
}

void CChartViewWnd::OnPrint(QPainter& painter, CPrintInfo& info)
{
    QPaintDevice* device = painter.device();
    CChartTarget target;
    target.dpiX = device ? device->logicalDpiX() : 96;
    target.dpiY = device ? device->logicalDpiY() : 96;
    target.printing = true;
    target.monochrome = info.printer && info.printer->colorMode() == QPrinter::GrayScale;
    const CChartView& chart = *m_chart;
    const QRect rect = CChartPicture::PrintRect(info.drawRect.toRect(), target.dpiX, target.dpiY, chart.m_dMarginLeft,
                                                chart.m_dMarginRight, chart.m_dMarginTop, chart.m_dMarginBottom);
    m_chart->m_bLayoutDirty = 1;
    m_chart->OnDraw(painter, target, rect);
    m_chart->m_bLayoutDirty = 1;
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
