/*
 * Hosts a CChartView in a Qt widget that owns the chart, registers itself as its host, paints it
 * and forwards mouse, key, context-menu and text-drop events to it. Menu commands are bound in the
 * constructor, most of them passed straight to the chart. Copy, drag-out, export and print render
 * the chart off the window through a CChartRenderer, whose relayout callback lays the chart out
 * for the window again afterwards. The models, properties and page-layout dialogs work on copies
 * or a scratch printer and change the chart only on OK; the window then marks the chart's layout
 * dirty and repaints.
 */
#include "gridwright/chart_view_wnd.h"

#include "framework/app/end_process.h"
#include "framework/core/file_exception.h"
#include "platform/archive/archive_exception.h"
#include "gridwright/enh_meta_file_ui.h"
#include "gridwright/export_dialog.h"
#include "gridwright/chart_property_sheet.h"
#include "gridwright/label_property_sheet.h"
#include "gridwright/gridwright_ids.h"
#include "gridwright/model_dialog.h"
#include "gridwright/model/model_entries_copy.h"
#include "gridwright/line_style_ctrl.h"
#include "gridwright/model/enh_meta_file.h"
#include "gridwright/model/export.h"
#include "gridwright/model/export_format.h"
#include "gridwright/model/chart_picture.h"
#include "gridwright/model/chart_renderer.h"
#include "gridwright/model/dib_file.h"
#include "gridwright/model/chart_target.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/context_menu.h"
#include "platform/classlib/cmd_target.h"
#include "platform/classlib/document.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "platform/resources/resource_lookup.h"

#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>

CChartViewWnd::CChartViewWnd(QWidget* parent)
    : CView(parent)
    , m_chart(std::make_unique<CChartView>())
{
    // The host is set first so the chart can call back into this window for repaints, capture,
    // cursors and messages.
    m_chart->SetHost(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    OnCommand(ID_FILE_PAGE_SETUP, [this] { OnPageLayout(); });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    // The direct-print command runs the same print as File Print.
    OnCommand(ID_CHART_PRINT_DIRECT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    setAcceptDrops(true);
    setMouseTracking(true);
    RegisterLineStyleCtrlClass();
    addChartCommands();
    OnCommand(ID_CHART_COPY, [this] { OnCopy(); });
    OnCommand(kCopySvgCommand, [this] { m_chart->OnCopySvg(); });
    OnCommand(kModelsCommand, [this] { OnModels(); });
    OnCommand(ID_CHART_EXPORT, [this] { OnExport(); });
    // The sheet opens on the axis the chart last recorded in m_nHitAxis, and the temporary sheet
    // lives only for the modal Edit call.
    OnCommand(ID_CHART_PROPERTIES, [this] { CChartPropertySheet(*m_chart, m_chart->m_nHitAxis, this).Edit(); });
    // This command is always enabled, while adding and removing axes ask the chart.
    OnUpdateCommand(ID_CHART_PROPERTIES, [](CCmdUI& ui) { ui.Enable(true); });
    OnCommand(ID_ADD_AXIS, [this] { m_chart->OnAddAxis(); });
    OnUpdateCommand(ID_ADD_AXIS, [this](CCmdUI& ui) { ui.Enable(m_chart->CanAddAxis()); });
    OnCommand(ID_REMOVE_AXIS, [this] { m_chart->OnRemoveAxis(); });
    OnUpdateCommand(ID_REMOVE_AXIS, [this](CCmdUI& ui) { ui.Enable(m_chart->CanRemoveAxis()); });
}

namespace {

constexpr int kDefaultPictureMm = 150;
constexpr uint32_t kCannotCreateMetafile = 1076;

// The picture format's size in millimetres, 150 x 150 without one.
QSize pictureSize(CChartView& chart)
{
    // Only the first format sets the picture size, and each side falls back to 150 on its own when
    // it is zero or less, so a 0 x 100 format gives 150 x 100.
    if (chart.m_export.GetFormatCount() == 0)
        return QSize(kDefaultPictureMm, kDefaultPictureMm);
    const CExportFormat& format = chart.m_export.GetFormat(0);
    return QSize(format.m_nWidth > 0 ? format.m_nWidth : kDefaultPictureMm,
                 format.m_nHeight > 0 ? format.m_nHeight : kDefaultPictureMm);
}

} // namespace

bool CChartViewWnd::renderPicture(CEnhMetaFile& metafile, QSize millimetres)
{
    // Callers stop when this returns false, so nothing reaches the clipboard, a drag or a file.
    if (renderer().RenderToMetafile(metafile, millimetres.width(), millimetres.height()))
        return true;
    AfxMessageBox(kCannotCreateMetafile, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

std::unique_ptr<QMimeData> CChartViewWnd::pictureData()
{
    const QSize size = pictureSize(*m_chart);
    CEnhMetaFile metafile;
    if (!renderPicture(metafile, size))
        return nullptr;
    // The frame is given in hundredths of a millimetre (150 mm becomes 15000) and converted to the
    // pixel size at which the image below is rendered.
    const WinApi::RECT pixels = metafile.FrameToPixels({0, 0, size.width() * 100, size.height() * 100});
    std::unique_ptr<QMimeData> data = metafile.DetachToMimeData();
    // A null result here means no picture at all, so the PNG is not attempted.
    if (!data)
        return nullptr;
    // The same drawing as an image and as PNG bytes, which the programs that
    // take no metafile read; the bytes go with a drag too.
    const QImage image = renderer().RenderToImage(pixels.right - pixels.left, pixels.bottom - pixels.top, windowColour());
    if (!image.isNull()) {
        data->setImageData(image);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
        data->setData(QStringLiteral("image/png"), png.data());
    }
    // Schedules a repaint after the off-window renderings.
    update();
    return data;
}

bool CChartViewWnd::OnCopy()
{
    std::unique_ptr<QMimeData> data = pictureData();
    // Ownership passes to SetClipboardData, which deletes the data itself when there is no
    // clipboard.
    return data && SetClipboardData(data.release());
}

bool CChartViewWnd::StartChartDrag()
{
    if (!m_chart->m_bDragOut)
        return false;
    // The press is taken also when no picture could be drawn.
    if (std::unique_ptr<QMimeData> data = pictureData())
        StartDrag(data.release());
    return true;
}

void CChartViewWnd::OnExport()
{
    CExport& settings = m_chart->m_export;
    CExportDialog dialog(settings, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Format 0 is the metafile picture; any other selection is the bitmap of format 1.
    const bool toFile = settings.m_nDestination == CExport::File;
    if (settings.m_nSelectedFormat == 0) {
        // To the clipboard the picture goes as Copy puts it, with its PNG.
        if (!toFile) {
            OnCopy();
            return;
        }
        // The picture has the same size Copy uses, so the saved file matches the clipboard
        // picture.
        const QSize size = pictureSize(*m_chart);
        CEnhMetaFile metafile;
        if (!renderPicture(metafile, size))
            return;
        SaveEnhMetaFileToFile(metafile, settings.GetFormat(0).m_strFileName, true, this);
        update();
        return;
    }
    CExportFormat& format = settings.GetFormat(1);
    // The bitmap is rendered at the second format's stored pixel size, with the window's base
    // colour behind it.
    const QImage image = renderer().RenderToImage(format.m_nWidth, format.m_nHeight, windowColour());
    // The repaint comes before the null check, so the window recovers from the rendering even when
    // it failed.
    update();
    if (image.isNull()) {
        AfxMessageBox(61706, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!toFile) {
        // With no clipboard the image is dropped without a message.
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setImage(image);
        return;
    }
    QString fileName = format.m_strFileName;
    // With no stored name the person is asked for a .bmp file. The chosen name is stored in the
    // format so later exports reuse it without asking; cancelling or giving an empty name ends the
    // export.
    if (fileName.isEmpty()) {
        FileNameRequest request;
        request.open = false;
        request.filter = QStringLiteral("Bitmap (*.bmp)");
        request.defaultSuffix = QStringLiteral("bmp");
        if (!MessageBoxPresenter::current().AskFileName(this, request, fileName) || fileName.isEmpty())
            return;
        format.m_strFileName = fileName;
    }
    CFileException error;
    // A failed write is reported from the error the save filled in.
    if (!CDibFile::Save(image, fileName, &error))
        ReportFileException(error);
}

void CChartViewWnd::OnPageLayout()
{
    QPrinter printer;
    // A scratch printer seeded with the program's settings, so Cancel changes neither the program
    // nor the chart.
    CPrintSetup::Program().ApplyTo(printer);
    const CChartView& chart = *m_chart;
    // The chart keeps margins in its own units; they are converted to millimetres for the dialog
    // and back again after it.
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
    // The program's printer setup takes the dialog's choices only after OK.
    CPrintSetup::Program().TakeFrom(printer);
}

void CChartViewWnd::OnModels()
{
    CModelDialog::Entries copies;
    try {
        copies = CopyModelEntries(m_chart->m_models);
    } catch (const CArchiveException& e) {
        // Nothing changed: the chart keeps its own entries.
        AfxMessageBox(e.message(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CModelDialog dialog(std::move(copies), int(m_chart->m_yAxes.size()), this);
    if (dialog.DoModal() != IDOK)
        return;
    // On OK the edited copies replace the chart's entries, and RefreshModels with the dirty layout
    // flag makes the next paint use them.
    m_chart->m_models = dialog.TakeEntries();
    m_chart->RefreshModels();
    m_chart->m_bLayoutDirty = 1;
    SetModified();
    update();
}

void CChartViewWnd::OnFilePrint()
{
    RunViewPrint(*this, this);
    // The layout is marked dirty so the next paint lays the chart out anew for the window after
    // printing.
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
    // The chart always prints on a single page.
    info.SetMaxPage(1);
    return true;
}

void CChartViewWnd::OnPrint(QPainter& painter, CPrintInfo& info)
{
    QPaintDevice* device = painter.device();
    // Without a paint device both resolutions default to 96. The target is grey-scale only when
    // the printer's colour mode is grey scale.
    const CChartTarget printer = CChartRenderer::PrinterTarget(
        device ? device->logicalDpiX() : 96, device ? device->logicalDpiY() : 96,
        info.printer && info.printer->colorMode() == QPrinter::GrayScale);
    renderer().PrintPage(painter, printer, info.drawRect.toRect());
}

CChartRenderer CChartViewWnd::renderer()
{
    // Each call builds a fresh renderer over the current chart at the window's resolution, with a
    // callback that lays the chart out for the window again.
    CChartRenderer chartRenderer(*m_chart, logicalDpiX(), logicalDpiY());
    chartRenderer.m_relayoutWindow = [this] { RelayoutForWindow(); };
    return chartRenderer;
}

void CChartViewWnd::RelayoutForWindow()
{
    // A window with zero width or height has nothing to lay out, so it is only repainted.
    if (width() > 0 && height() > 0) {
        // Measured on an image of the window's resolution: a painter opens on
        // the window only while it paints.
        QImage probe(1, 1, QImage::Format_RGB32);
        // Dots per inch become dots per metre: 96 dpi gives 96 / 0.0254 = 3779.5, rounded to 3780,
        // so text measured on the probe matches the window.
        probe.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        probe.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
        QPainter painter(&probe);
        CChartTarget target;
        target.dpiX = logicalDpiX();
        target.dpiY = logicalDpiY();
        m_chart->CalcLayout(painter, target, WinApi::RECT{0, 0, width(), height()});
        // The next paint lays it out once more on the window itself.
        m_chart->m_bLayoutDirty = 1;
    }
    update();
}

QColor CChartViewWnd::windowColour() const
{
    return palette().color(QPalette::Base);
}

CChartViewWnd::~CChartViewWnd() = default;

void CChartViewWnd::OnChartReplaced()
{
    // A freshly read chart has neither host nor table, so both are handed over again before its
    // entries are refreshed.
    m_chart->SetHost(this);
    m_chart->SetTable(m_table);
    m_chart->RefreshModels();
    update();
}

void CChartViewWnd::SetTable(const CGridModel* table)
{
    // The table is kept here too, so a later replacement chart can be given the same table.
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
    // An empty rectangle, which is the default, repaints the whole window.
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
    // The system pointer for each shape, indexed by the shape's value. It is also the fallback
    // when ChartCursor finds no resource picture, and a value outside these nine entries gets the
    // arrow.
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,   Qt::CrossCursor,   Qt::SizeHorCursor,
                                             Qt::SizeVerCursor, Qt::SizeAllCursor, Qt::CrossCursor,
                                             Qt::SizeAllCursor, Qt::SizeHorCursor, Qt::SizeVerCursor};
    const int index = int(shape);
    setCursor(ChartCursor(shape, index >= 0 && index < int(std::size(shapes)) ? shapes[index] : Qt::ArrowCursor));
}

QCursor CChartViewWnd::ChartCursor(CursorShape shape, Qt::CursorShape fallback)
{
    // The program's own pointers are PNG resources with the hot spot in
    // their middle.
    int id = 0;
    switch (shape) {
    case ZoomSelect: id = kZoomCursorId; break;
    case CursorCrossing: id = kZoomCursorId + 1; break;
    case CursorVertical: id = kZoomCursorId + 2; break;
    case CursorHorizontal: id = kZoomCursorId + 3; break;
    // Every other shape uses the system pointer directly.
    default: return QCursor(fallback);
    }
    QPixmap picture;
    if (const auto bytes = Resources::ResourceLookup::current().custom(QString::number(id), uint16_t(1)))
        picture.loadFromData(*bytes, "PNG");
    // A missing resource or one that does not decode as PNG leaves the pixmap null, and the system
    // pointer is used instead.
    if (picture.isNull())
        return QCursor(fallback);
    // The hot spot sits at half the width and half the height, for example 16,16 for a 32 x 32
    // picture.
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

// The chart has no scroll bars of its own in this window: its zoom scrolls
// through the chart's own state.
void CChartViewWnd::SetScrollRange(ScrollBar, int, int, bool) {}

void CChartViewWnd::SetScrollPos(ScrollBar, int, bool) {}

// Menu positions from the chart are client coordinates; they are mapped to the screen here.
void CChartViewWnd::ShowContextMenu(int menuId, const QPoint& at)
{
    ::ShowContextMenu(this, uint32_t(menuId), mapToGlobal(at));
}

void CChartViewWnd::ShowMessage(uint32_t stringId, const QStringList& insertions)
{
    // The chart's string id and insertions are shown as a warning box with an OK button.
    AfxMessageBox(stringId, MB_OK | MB_ICONEXCLAMATION, insertions);
}

// A curve stopped on a floating-point error. The person chooses: Yes ends the
// program at once, unsaved, as the message warns; No lets the rest draw.
void CChartViewWnd::FloatingPointError()
{
    if (AfxMessageBox(1011, MB_YESNO | MB_ICONERROR | MB_TASKMODAL) == IDYES)
        EndProcessNow(3);
}

bool CChartViewWnd::SetClipboardData(QMimeData* data)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        // The data is owned here, so it is deleted when there is no clipboard to take it.
        delete data;
        return false;
    }
    // The clipboard takes ownership of the data.
    clipboard->setMimeData(data);
    return true;
}

bool CChartViewWnd::StartDrag(QMimeData* data)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The call blocks until the drag ends. Only copying is offered, so the drop target never moves
    // the picture away.
    drag->exec(Qt::CopyAction);
    return true;
}

void CChartViewWnd::paintEvent(QPaintEvent*)
{
    // The chart draws itself over the whole client rectangle at the window's logical resolution,
    // and the interactive overlay is drawn on top.
    QPainter painter(this);
    CChartTarget target;
    target.dpiX = logicalDpiX();
    target.dpiY = logicalDpiY();
    m_chart->OnDraw(painter, target, rect());
    drawOverlay(painter);
}

void CChartViewWnd::drawOverlay(QPainter& painter)
{
    CChartView& chart = *m_chart;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    if (chart.m_bCursors) {
        // Cursor positions are placed again on each paint before they are drawn.
        chart.PlaceCursors();
        const WinApi::RECT& plot = chart.m_rcPlot;
        // The clip keeps the cursor lines inside the plot rectangle.
        painter.setClipRect(QRect(QPoint(plot.left, plot.top), QPoint(plot.right, plot.bottom)));
        painter.setPen(QPen(Qt::black, 0));
        painter.drawLine(chart.m_nCurX1, plot.top, chart.m_nCurX1, plot.bottom);
        painter.drawLine(chart.m_nCurX2, plot.top, chart.m_nCurX2, plot.bottom);
        // The horizontal lines and the diagonal between the cursor crossings are drawn only when
        // the chart has a readout axis.
        if (chart.GetReadoutAxis()) {
            painter.drawLine(plot.left, chart.m_nCurY1, plot.right, chart.m_nCurY1);
            painter.drawLine(plot.left, chart.m_nCurY2, plot.right, chart.m_nCurY2);
            painter.drawLine(chart.m_nCurX1, chart.m_nCurY1, chart.m_nCurX2, chart.m_nCurY2);
        }
        painter.setClipping(false);
    }
    // The band and the focus rectangle invert what lies beneath them.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0, Qt::DotLine));
    if (chart.GetBand().active)
        painter.drawRect(QRect(chart.GetBand().start, chart.GetBand().current).normalized().adjusted(0, 0, -1, -1));
    if (chart.IsDraggingLabel())
        painter.drawRect(chart.GetFocusRect().adjusted(0, 0, -1, -1));
    // Restoring brings back the composition mode, clip, pen and brush for anything painted later.
    painter.restore();
}

void CChartViewWnd::addChartCommands()
{
    // Only the modes show a check mark.
    const auto route = [this](CommandId id, bool checkable) {
        // Each command is passed to the chart by its number, and its state comes from
        // GetCommandState. When no state is returned, the UI item is left as it is.
        OnCommand(id, [this, id] { m_chart->OnCommand(int(id)); });
        OnUpdateCommand(id, [this, id, checkable](CCmdUI& ui) {
            if (const auto state = m_chart->GetCommandState(int(id))) {
                ui.Enable(state->enabled);
                if (checkable)
                    ui.SetCheck(state->checked ? 1 : 0);
            }
        });
    };
    // Zoom In and Measure are the checkable modes.
    for (int id : {CChart::IdZoomIn, CChart::IdMeasure})
        route(CommandId(id), true);
    for (int id : {CChart::IdZoomOut, CChart::IdAddLabel, CChart::IdDeleteLabel, CChart::IdLabelProperties})
        route(CommandId(id), false);
    // Every readout-axis command in the range goes to the chart with its own id.
    OnCommandRange(CChart::IdReadoutAxisFirst, CChart::IdReadoutAxisLast,
                   [this](CommandId id) { m_chart->OnCommand(int(id)); });
    // No check mark here: the first command also stands for the toolbar's
    // drop-down button, which would look pressed; the drop-down's entries
    // mark the current axis themselves.
    OnUpdateCommandRange(CChart::IdReadoutAxisFirst, CChart::IdReadoutAxisLast, [this](CCmdUI& ui) {
        if (const auto state = m_chart->GetCommandState(int(ui.m_nID)))
            ui.Enable(state->enabled);
    });
}

void CChartViewWnd::SetModified()
{
    // Without a document the flag is not set.
    if (CDocument* document = GetDocument())
        document->SetModifiedFlag(true);
}

bool CChartViewWnd::IsWindowEnabled() const
{
    return isEnabled();
}

void CChartViewWnd::MovePointer(const QPoint& client)
{
    // Refused where the platform does not let programs move the pointer.
    QCursor::setPos(mapToGlobal(client));
}

QByteArray CChartViewWnd::GetProfileBinary(const QString& section, const QString& entry) const
{
    QByteArray data;
    // Without an application object, the profile reads return empty values and the writes do
    // nothing.
    if (const CWinApp* app = AfxGetApp())
        app->GetProfileBinary(section, entry, data);
    return data;
}

QString CChartViewWnd::GetProfileString(const QString& section, const QString& entry) const
{
    const CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(section, entry) : QString();
}

void CChartViewWnd::WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileBinary(section, entry, value);
}

void CChartViewWnd::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(section, entry, value);
}

bool CChartViewWnd::EditLabel(CLabel& label)
{
    // Returns whether the label sheet closed with OK.
    return CLabelPropertySheet(label, this).Edit();
}

void CChartViewWnd::mousePressEvent(QMouseEvent* event)
{
    // Only the left button goes to the chart; other buttons keep the base view's handling.
    if (event->button() == Qt::LeftButton)
        m_chart->OnLButtonDown(event->position().toPoint());
    else
        CView::mousePressEvent(event);
}

void CChartViewWnd::mouseMoveEvent(QMouseEvent* event)
{
    // Every move goes to the chart, also with no button held, because mouse tracking is on.
    m_chart->OnMouseMove(event->position().toPoint());
}

void CChartViewWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_chart->OnLButtonUp(event->position().toPoint());
    else
        CView::mouseReleaseEvent(event);
}

void CChartViewWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // An axis or the plot opens the property sheet on the axis hit; a label
    // its own properties.
    const int hit = m_chart->HitTest(point.x(), point.y());
    if (hit == CChart::HitXAxis || hit == CChart::HitYAxis || hit == CChart::HitPlot)
        CChartPropertySheet(*m_chart, m_chart->m_nHitAxis, this).Edit();
    else
        m_chart->OnLButtonDblClk(point);
}

void CChartViewWnd::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeated Space presses are swallowed, so holding Space acts as a single press for the
    // chart.
    if (event->isAutoRepeat() && event->key() == Qt::Key_Space)
        return;
    // Keys the chart does not handle go to the base view. The second argument tells the chart
    // whether Ctrl is held.
    if (!m_chart->OnKeyDown(event->key(), event->modifiers() & Qt::ControlModifier))
        CView::keyPressEvent(event);
}

void CChartViewWnd::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat releases never reach the chart.
    if (event->isAutoRepeat() || !m_chart->OnKeyUp(event->key()))
        CView::keyReleaseEvent(event);
}

void CChartViewWnd::contextMenuEvent(QContextMenuEvent* event)
{
    // No menu is shown while this window holds the mouse grab.
    if (mouseGrabber() == this)
        return;
    // A menu opened from the keyboard appears at the chart's pointer position.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->pos() : m_chart->GetPointerPos();
    m_chart->OnContextMenu(at);
}

void CChartViewWnd::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering and moving use the same test.
    dragMoveEvent(event);
}

// Drags that start in this window are refused, so a chart picture dragged out cannot drop back
// onto the chart.
void CChartViewWnd::dragMoveEvent(QDragMoveEvent* event)
{
    // Text is copied with Ctrl held and moved otherwise.
    if (event->source() != this && event->mimeData()->hasText()) {
        event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CChartViewWnd::dropEvent(QDropEvent* event)
{
    // The drop itself is checked again with the same test.
    if (event->source() == this || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    m_chart->OnDropText(event->position().toPoint(), event->mimeData()->text());
    // Accepts the copy or move that was chosen during the drag.
    event->acceptProposedAction();
}
