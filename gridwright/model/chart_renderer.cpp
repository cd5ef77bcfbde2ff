/*
 * Renders the chart onto a printed page, an enhanced metafile or a bitmap by pointing it at
 * another device's resolution and drawing it with a CChartTarget made for that device. Each
 * rendering holds a StateGuard that records the render mode and metafile flag when it is made and,
 * when it is destroyed, restores them, restores the screen resolution, marks the layout dirty and
 * calls the relayout hook. The guard is destroyed after the drawing ends, so the chart is drawn at
 * the device resolution and then laid out for the window again. The chart is borrowed by reference
 * and must outlive the renderer.
 */
#include "gridwright/model/chart_renderer.h"

#include "gridwright/model/chart.h"
#include "gridwright/model/enh_meta_file.h"

#include <QPainter>

// Takes note of what a rendering changes and puts it back when it ends.
class CChartRenderer::StateGuard
{
public:
    // Captures the two flags when it is made, so it must be built before the rendering changes
    // them.
    explicit StateGuard(CChartRenderer& renderer)
        : m_renderer(renderer)
        , m_renderMode(renderer.m_chart.m_nRenderMode)
        , m_metafile(renderer.m_chart.m_bMetafile)
    {
    }
    // Runs when the rendering's scope ends, including after the early return in PrintPage, so the
    // chart always returns to the screen resolution and layout.
    ~StateGuard()
    {
        CChart& chart = m_renderer.m_chart;
        chart.m_nRenderMode = m_renderMode;
        chart.m_bMetafile = m_metafile;
        chart.SetResolution(m_renderer.m_screenDpiX, m_renderer.m_screenDpiY);
        // The chart was last laid out at the device's resolution, so it must be laid out again
        // before the window draws it.
        chart.m_bLayoutDirty = 1;
        if (m_renderer.m_relayoutWindow)
            m_renderer.m_relayoutWindow();
    }
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

private:
    CChartRenderer& m_renderer;
    uint8_t m_renderMode;
    uint8_t m_metafile;
};

CChartRenderer::CChartRenderer(CChart& chart, int screenDpiX, int screenDpiY)
    : m_chart(chart)
    , m_screenDpiX(screenDpiX)
    , m_screenDpiY(screenDpiY)
{
}

QRect CChartRenderer::MarginRect(const QRect& page, int dpiX, int dpiY, double left, double right, double top,
                                 double bottom)
{
    // Pixels per centimetre from pixels per inch; for example, 254 dpi gives 100.
    const double perCmX = dpiX / 2.54, perCmY = dpiY / 2.54;
    const int l = page.left() + int(left * perCmX);
    const int r = page.left() + page.width() - int(right * perCmX);
    const int t = page.top() + int(top * perCmY);
    const int b = page.top() + page.height() - int(bottom * perCmY);
    // QRect built from two points treats both corners as inclusive, so one is taken off. For
    // example, page 0,0 1000x800 at 254 dpi with a 1.5 cm left and 2 cm right margin gives left
    // 150 and right 1000 - 200 - 1 = 799.
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

CChartTarget CChartRenderer::PrinterTarget(int dpiX, int dpiY, bool grayScale)
{
    CChartTarget target;
    target.dpiX = dpiX;
    target.dpiY = dpiY;
    target.printing = true;
    target.monochrome = grayScale;
    return target;
}

void CChartRenderer::PrintPage(QPainter& painter, const CChartTarget& printer, const QRect& page)
{
    // The guard comes first, so even an empty area ends with the window's state restored.
    StateGuard guard(*this);
    const QRect area = MarginRect(page, printer.dpiX, printer.dpiY, m_chart.m_dMarginLeft, m_chart.m_dMarginRight,
                                  m_chart.m_dMarginTop, m_chart.m_dMarginBottom);
    // When the margins leave no room, nothing is drawn.
    if (area.isEmpty())
        return;
    m_chart.SetResolution(printer.dpiX, printer.dpiY);
    m_chart.m_bLayoutDirty = 1;
    m_chart.OnDraw(painter, printer, area);
}

bool CChartRenderer::RenderToMetafile(CEnhMetaFile& metafile, int widthMm, int heightMm)
{
    // Checked before anything is created, so a bad size leaves both the chart and the metafile
    // untouched.
    if (widthMm <= 0 || heightMm <= 0)
        return false;
    // The frame is in hundredths of a millimetre (2540 to the inch, as perInch assumes), so 210 mm
    // becomes 21000.
    const WinApi::RECT frame{0, 0, widthMm * 100, heightMm * 100};
    CEnhMetaFileDC* dc = metafile.Create(frame);
    if (!dc)
        return false;
    // The guard is made only after the device context exists, so a failed Create changes nothing.
    StateGuard guard(*this);
    const WinApi::RECT pixels = metafile.FrameToPixels(frame);
    // The recording's resolution is its reference device's.
    auto perInch = [](int pixels, int himetric) { return himetric > 0 ? int(int64_t(pixels) * 2540 / himetric) : 96; };
    CChartTarget target = PrinterTarget(perInch(metafile.m_screenPixels.width(), metafile.m_screenHimetric.width()),
                                        perInch(metafile.m_screenPixels.height(), metafile.m_screenHimetric.height()),
                                        false);
    // The device context, the target and the chart are given the same resolution, so fonts and
    // pens scale alike.
    dc->SetLogPixels(target.dpiX, target.dpiY);
    m_chart.m_bMetafile = 1;
    m_chart.m_nRenderMode = CChartBase::Gdi;
    m_chart.SetResolution(target.dpiX, target.dpiY);
    m_chart.m_bLayoutDirty = 1;
    {
        // The painter lives in its own scope so that it ends before the metafile is closed.
        QPainter painter(dc);
        m_chart.OnDraw(painter, target,
                       QRect(QPoint(pixels.left, pixels.top), QPoint(pixels.right - 1, pixels.bottom - 1)));
    }
    metafile.Close();
    // The result depends on whether the metafile holds a recording after Close, not on whether
    // drawing succeeded.
    return metafile.HasMetaFile();
}

QImage CChartRenderer::RenderToImage(int width, int height, const QColor& background)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    // A size that cannot be allocated yields a null image, returned before the guard, so the
    // chart's state is not touched.
    if (image.isNull())
        return {};
    // The image's resolution is stored in dots per metre; for example, 96 dpi gives round(96 /
    // 0.0254) = 3780.
    image.setDotsPerMeterX(qRound(m_screenDpiX / 0.0254));
    image.setDotsPerMeterY(qRound(m_screenDpiY / 0.0254));
    image.fill(background);
    StateGuard guard(*this);
    CChartTarget target = PrinterTarget(m_screenDpiX, m_screenDpiY, false);
    m_chart.SetResolution(m_screenDpiX, m_screenDpiY);
    m_chart.m_bLayoutDirty = 1;
    {
        // The painter must end before the image is returned, so it lives in an inner scope.
        QPainter painter(&image);
        m_chart.OnDraw(painter, target, QRect(0, 0, width, height));
    }
    return image;
}
