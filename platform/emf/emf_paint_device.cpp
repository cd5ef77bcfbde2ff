/*
 * Records QPainter drawing as Enhanced Metafile records through an EmfWriter. EmfPaintDevice owns
 * an EmfPaintEngine, and a painter on the device reaches that engine. At each draw call the engine
 * reads pen, brush, clip and transform from the painter. It writes only the state records that
 * differ from its EmfDcState mirror, then writes the geometry record and widens the writer's
 * bounds. Pens, brushes and fonts are cached by their bytes and reused through handle indexes.
 * SaveDC and RestoreDC keep the mirror in step with the metafile's state stack. Finish closes the
 * metafile once, after which the device offers no engine.
 */
#include "platform/emf/emf_paint_device.h"

#include "platform/emf/emf_writer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLoggingCategory>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <functional>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcEmfRecorder, "tessaly.emf.recorder")

namespace Emf {

namespace {

constexpr double kCoordinateLimit = 1073741824.0; // 2^30

// A value that is not finite becomes 0. Any other value is clamped to ±2^30 and then rounded half
// away from zero: 2.5 gives 3, and -1e12 gives -1073741824.
int32_t emfCoord(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int32_t(std::lround(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}

WinApi::POINT emfPoint(const QPointF& p)
{
    return {emfCoord(p.x()), emfCoord(p.y())};
}

WinApi::COLORREF emfColor(const QColor& c)
{
    return WinApi::Rgb(c.red(), c.green(), c.blue());
}

// The rectangle is widened by the margin and then rounded outward. Example: QRectF(0.4, 0.4, 10,
// 10) with margin 1 has edges -0.6 and 11.4, so the result is the inclusive QRect from (-1, -1) to
// (12, 12).
QRect emfBoundsOf(const QRectF& r, double margin)
{
    const QRectF wide = r.adjusted(-margin, -margin, margin, margin);
    return QRect(QPoint(emfCoord(std::floor(wide.left())), emfCoord(std::floor(wide.top()))),
                 QPoint(emfCoord(std::ceil(wide.right())), emfCoord(std::ceil(wide.bottom()))));
}

// QRect's inclusive right and bottom are copied unchanged into the RECT.
WinApi::RECT emfRectOf(const QRect& r)
{
    return {r.left(), r.top(), r.right(), r.bottom()};
}

} // namespace

// What the metafile's device context holds at a moment: selected objects
// (handle indexes, stock ones with the high bit), colours, modes, the world
// transform and the clip rectangle in device units.
struct EmfDcState
{
    // The mirror starts on stock objects, so a later select of the same stock object writes no
    // record.
    uint32_t pen = kStockFlag | BLACK_PEN;
    uint32_t brush = kStockFlag | WHITE_BRUSH;
    uint32_t font = kStockFlag | SYSTEM_FONT;
    WinApi::COLORREF textColor = 0;
    WinApi::COLORREF bkColor = 0xFFFFFF;
    uint32_t bkMode = OPAQUE;
    // 1 is the value the engine writes for odd-even filling and 2 for winding; the mirror starts
    // on odd-even.
    uint32_t polyFillMode = 1;
    uint32_t textAlign = 0;
    QTransform xform;
    // No value means no clip rectangle has been written since the last reset.
    std::optional<QRect> clip;
};

// updateState does nothing: every draw call reads the painter's current state itself and compares
// it with m_dc, so any change of state costs records only when something is drawn.
class EmfPaintEngine final : public QPaintEngine
{
public:
    explicit EmfPaintEngine(EmfPaintDevice* device) : QPaintEngine(AllFeatures), m_device(device) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState&) override {} // read from the painter when drawing

    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawEllipse(const QRectF& rect) override;
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override;
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override
    {
        qCDebug(lcEmfRecorder) << "image left out of the metafile";
    }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        qCDebug(lcEmfRecorder) << "image left out of the metafile";
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override
    {
        qCDebug(lcEmfRecorder) << "tiled image left out of the metafile";
    }

    void Save();
    void Restore(int level);
    QByteArray Finish(const WinApi::RECT& frame, const EmfPaintDevice::Reference& reference,
                      const QString& description);

private:
    // Without an active painter there is no transform to read, so identity is used.
    QTransform transform() const { return painter() ? painter()->combinedTransform() : QTransform(); }
    // With no shear or rotation, a rectangle maps to a rectangle, so it can be written directly in
    // device units.
    static bool axisAligned(const QTransform& t) { return t.m12() == 0 && t.m21() == 0 && !t.isRotating(); }
    // The geometric mean of the two axis scales: scale(2, 8) has determinant 16 and gives 4. Pen
    // widths and margins in device units are derived from it.
    static double scaleOf(const QTransform& t) { return std::sqrt(std::abs(t.determinant())); }

    void ensureTransform(const QTransform& t);
    void ensureClip();
    void ensurePen(double widthScale);
    void ensureBrush();
    void ensureBackground();
    void ensureColor(uint32_t type, WinApi::COLORREF color, WinApi::COLORREF& written);
    void ensureValue(uint32_t type, uint32_t value, uint32_t& written);
    void select(uint32_t handle, uint32_t& written);
    uint32_t object(const QByteArray& key, const std::function<void(uint32_t)>& create);
    void evictObjects();
    double penMargin(double scale) const;

    void polyRecords(const std::vector<QPolygonF>& figures, bool closed);

    EmfPaintDevice* m_device;
    EmfWriter m_writer;
    EmfDcState m_dc;
    std::vector<EmfDcState> m_saved;
    std::map<QByteArray, uint32_t> m_objects; // record kind and bytes -> handle
    std::vector<bool> m_handles{true};          // index 0 is the metafile
};

// Writes a one-integer record only when the value differs from the last one written. The mirror
// field is passed in so that the same check serves every mode and colour.
void EmfPaintEngine::ensureValue(uint32_t type, uint32_t value, uint32_t& written)
{
    if (written == value)
        return;
    m_writer.Ints(type, {value});
    written = value;
}

void EmfPaintEngine::ensureColor(uint32_t type, WinApi::COLORREF color, WinApi::COLORREF& written)
{
    ensureValue(type, color, written);
}

// Floats are written because the record stores the matrix as single precision. The identity is
// written as a reset through the modify record; any other matrix replaces the whole world
// transform.
void EmfPaintEngine::ensureTransform(const QTransform& t)
{
    if (t == m_dc.xform)
        return;
    if (t.isIdentity()) {
        m_writer.Xform(EMR_MODIFYWORLDTRANSFORM, XFORM{}, MWT_IDENTITY);
    } else {
        m_writer.Xform(EMR_SETWORLDTRANSFORM,
                       XFORM{float(t.m11()), float(t.m12()), float(t.m21()), float(t.m22()), float(t.dx()), float(t.dy())},
                       std::nullopt);
    }
    m_dc.xform = t;
}

// The painter's clip is reduced to its bounding rectangle, mapped to device units, rounded outward
// and kept inclusive. Example: a clip from (0, 0) to (10.5, 20) becomes the QRect (0, 0)–(10, 19),
// which is written as {0, 0, 11, 20}.
void EmfPaintEngine::ensureClip()
{
    std::optional<QRect> wanted;
    if (painter() && painter()->hasClipping()) {
        const QRectF r = transform().mapRect(painter()->clipBoundingRect());
        wanted = QRect(QPoint(emfCoord(std::floor(r.left())), emfCoord(std::floor(r.top()))),
                       QPoint(emfCoord(std::ceil(r.right())) - 1, emfCoord(std::ceil(r.bottom())) - 1));
        if (!painter()->clipPath().isEmpty() && !painter()->clipRegion().isEmpty()
            && painter()->clipRegion().rectCount() > 1)
            qCDebug(lcEmfRecorder) << "clip region written as its bounding rectangle";
    }
    if (wanted == m_dc.clip)
        return;
    ensureTransform(QTransform()); // clip rectangles are device units here
    // An intersect record can only shrink the clip. If no clip is wanted, or the wanted one is not
    // inside the current one, the clip region is reset first. Example: with (0, 0, 99, 99) current
    // and (10, 10, 49, 49) wanted, the clip is only intersected; going the other way resets it
    // first.
    if (!wanted || (m_dc.clip && !m_dc.clip->contains(*wanted))) {
        m_writer.Ints(EMR_EXTSELECTCLIPRGN, {0, RGN_COPY});
        m_dc.clip.reset();
    }
    if (wanted) {
        const QRect& r = *wanted;
        // The rectangle's right and bottom edges are outside it.
        m_writer.RectRecord(EMR_INTERSECTCLIPRECT, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        // The mirror follows what the metafile now clips to, the intersection of the old clip and
        // the new one.
        m_dc.clip = m_dc.clip ? m_dc.clip->intersected(r) : r;
    }
}

// Like ensureValue, but for selections: a handle that is already selected writes nothing.
void EmfPaintEngine::select(uint32_t handle, uint32_t& written)
{
    if (written == handle)
        return;
    m_writer.Ints(EMR_SELECTOBJECT, {handle});
    written = handle;
}

// Looks the object up by its key. On a miss with 64 cached, unselected objects are deleted first.
// The lowest free index above 0 is then taken, or the table grows: with slots {true, true, false}
// the new index is 2. create must write the creation record under that index before it is cached.
uint32_t EmfPaintEngine::object(const QByteArray& key, const std::function<void(uint32_t)>& create)
{
    if (auto it = m_objects.find(key); it != m_objects.end())
        return it->second;
    if (m_objects.size() >= 64)
        evictObjects();
    const auto free = std::find(m_handles.begin() + 1, m_handles.end(), false);
    const uint32_t index = uint32_t(free - m_handles.begin());
    if (free == m_handles.end())
        m_handles.push_back(true);
    else
        *free = true;
    create(index);
    m_objects.emplace(key, index);
    return index;
}

// Deletes each cached object that neither the current state nor any saved state selects, and frees
// its index for reuse. A selected object stays, because a later restore could select it again.
void EmfPaintEngine::evictObjects()
{
    auto inUse = [this](uint32_t handle) {
        auto held = [handle](const EmfDcState& s) { return s.pen == handle || s.brush == handle || s.font == handle; };
        return held(m_dc) || std::any_of(m_saved.begin(), m_saved.end(), held);
    };
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        if (inUse(it->second)) {
            ++it;
            continue;
        }
        m_writer.Ints(EMR_DELETEOBJECT, {it->second});
        m_handles[it->second] = false;
        it = m_objects.erase(it);
    }
}

// widthScale is 1 when the world transform is written and scales the pen itself. It is the
// transform's scale when geometry is written in device units. A cosmetic pen gets width 0. The 'P'
// prefix keeps a pen's key apart from a brush with the same bytes.
void EmfPaintEngine::ensurePen(double widthScale)
{
    const QPen pen = painter()->pen();
    if (pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush) {
        select(kStockFlag | NULL_PEN, m_dc.pen);
        return;
    }
    WinApi::LOGPEN lp;
    switch (pen.style()) {
    case Qt::DashLine: lp.lopnStyle = PS_DASH; break;
    case Qt::DotLine: lp.lopnStyle = PS_DOT; break;
    case Qt::DashDotLine: lp.lopnStyle = PS_DASHDOT; break;
    case Qt::DashDotDotLine: lp.lopnStyle = PS_DASHDOTDOT; break;
    default: lp.lopnStyle = PS_SOLID; break;
    }
    if (pen.brush().style() != Qt::SolidPattern)
        qCDebug(lcEmfRecorder) << "pen brush written as its colour";
    lp.lopnWidth.x = pen.isCosmetic() ? 0 : emfCoord(pen.widthF() * widthScale);
    lp.lopnColor = emfColor(pen.color());
    const QByteArray bytes = WinApi::toBytes(lp);
    const uint32_t handle = object('P' + bytes, [&](uint32_t index) { m_writer.CreatePen(index, lp); });
    select(handle, m_dc.pen);
}

// The background mode and colour decide what fills the gaps of hatched and pattern brushes.
void EmfPaintEngine::ensureBackground()
{
    ensureValue(EMR_SETBKMODE, painter()->backgroundMode() == Qt::OpaqueMode ? OPAQUE : TRANSPARENT, m_dc.bkMode);
    ensureColor(EMR_SETBKCOLOR, emfColor(painter()->background().color()), m_dc.bkColor);
}

// Solid and hatched styles become a brush record. Qt's dense patterns, and 8 x 8 textures of at
// most two colours, become monochrome pattern brushes with one byte per row. Styles with no
// mapping leave the fill out by selecting the stock null brush.
void EmfPaintEngine::ensureBrush()
{
    const QBrush brush = painter()->brush();
    const WinApi::COLORREF color = emfColor(brush.color());
    WinApi::LOGBRUSH lb{BS_SOLID, color, 0};
    switch (brush.style()) {
    case Qt::NoBrush:
        select(kStockFlag | NULL_BRUSH, m_dc.brush);
        return;
    case Qt::SolidPattern: break;
    case Qt::HorPattern: lb = {BS_HATCHED, color, HS_HORIZONTAL}; break;
    case Qt::VerPattern: lb = {BS_HATCHED, color, HS_VERTICAL}; break;
    case Qt::FDiagPattern: lb = {BS_HATCHED, color, HS_FDIAGONAL}; break;
    case Qt::BDiagPattern: lb = {BS_HATCHED, color, HS_BDIAGONAL}; break;
    case Qt::CrossPattern: lb = {BS_HATCHED, color, HS_CROSS}; break;
    case Qt::DiagCrossPattern: lb = {BS_HATCHED, color, HS_DIAGCROSS}; break;
    case Qt::Dense1Pattern: case Qt::Dense2Pattern: case Qt::Dense3Pattern: case Qt::Dense4Pattern:
    case Qt::Dense5Pattern: case Qt::Dense6Pattern: case Qt::Dense7Pattern: {
        // The pattern's own pixels, from Qt's drawing of it: set bits are
        // left to the background, clear ones take the brush colour.
        QImage tile(8, 8, QImage::Format_RGB32);
        // Qt draws the pattern in black on white. A pixel with gray above 127 was left white, and
        // its bit is set; column 0 is bit 0x80 and column 7 is bit 0x01.
        tile.fill(Qt::white);
        {
            QPainter p(&tile);
            p.fillRect(tile.rect(), QBrush(Qt::black, brush.style()));
        }
        std::array<uint8_t, 8> rows{};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (qGray(tile.pixel(x, y)) > 127)
                    rows[size_t(y)] |= uint8_t(0x80 >> x);
        ensureBackground();
        // The brush colour goes in as the text colour, because the monochrome brush takes its
        // colour from there.
        ensureColor(EMR_SETTEXTCOLOR, color, m_dc.textColor);
        const QByteArray key = 'M' + QByteArray(reinterpret_cast<const char*>(rows.data()), 8);
        select(object(key, [&](uint32_t index) { m_writer.CreateMonoBrush(index, rows); }), m_dc.brush);
        return;
    }
    case Qt::TexturePattern: {
        // An 8 x 8 tile of at most two colours is a monochrome pattern: the
        // colour of the first pixel paints the clear bits (the text colour),
        // the other the set ones (the opaque background).
        const QImage tile = brush.textureImage().convertToFormat(QImage::Format_RGB32);
        // Tiles of any other size, like textures of three or more colours, fall through to the
        // check below and are left out.
        if (tile.size() != QSize(8, 8))
            break;
        // Example: a tile of white with a few red pixels keeps white as the clear colour and sets
        // a bit for each red pixel. A third colour anywhere clears twoColours.
        const QRgb clear = tile.pixel(0, 0);
        QRgb other = clear;
        std::array<uint8_t, 8> rows{};
        bool twoColours = true;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const QRgb c = tile.pixel(x, y);
                if (c == clear)
                    continue;
                if (other != clear && c != other)
                    twoColours = false;
                other = c;
                rows[size_t(y)] |= uint8_t(0x80 >> x);
            }
        }
        if (!twoColours)
            break;
        ensureValue(EMR_SETBKMODE, OPAQUE, m_dc.bkMode);
        ensureColor(EMR_SETBKCOLOR, emfColor(QColor(other)), m_dc.bkColor);
        ensureColor(EMR_SETTEXTCOLOR, emfColor(QColor(clear)), m_dc.textColor);
        const QByteArray key = 'M' + QByteArray(reinterpret_cast<const char*>(rows.data()), 8);
        select(object(key, [&](uint32_t index) { m_writer.CreateMonoBrush(index, rows); }), m_dc.brush);
        return;
    }
    default:
        break;
    }
    // Only solid and hatched styles reach this point with a mapping. Gradients, the other Qt
    // patterns and unsuitable textures end here.
    if (brush.style() != Qt::SolidPattern && !(lb.lbStyle == BS_HATCHED)) {
        qCDebug(lcEmfRecorder) << "fill of brush style" << int(brush.style()) << "left out of the metafile";
        select(kStockFlag | NULL_BRUSH, m_dc.brush);
        return;
    }
    // Hatch gaps take the painter's background mode and colour, so those are written first.
    if (lb.lbStyle == BS_HATCHED)
        ensureBackground();
    const QByteArray key = 'B' + WinApi::toBytes(lb);
    select(object(key, [&](uint32_t index) { m_writer.CreateBrush(index, lb); }), m_dc.brush);
}

// Half the pen's width in device units, never less than half a pixel, so the bounds cover the
// outline. Example: width 4 at scale 2 gives 4.
double EmfPaintEngine::penMargin(double scale) const
{
    const QPen pen = painter()->pen();
    if (pen.style() == Qt::NoPen)
        return 0;
    return (pen.isCosmetic() ? std::max(1.0, pen.widthF()) : std::max(1.0, pen.widthF() * scale)) / 2.0;
}

void EmfPaintEngine::polyRecords(const std::vector<QPolygonF>& figures, bool closed)
{
    // The clip is handled before the transform because ensureClip resets the transform to
    // identity. Points are then written in logical units and transformed by the world transform,
    // so the pen keeps its unscaled width.
    const QTransform t = transform();
    ensureClip();
    ensureTransform(t);
    ensurePen(1.0);
    if (closed)
        ensureBrush();
    const double margin = penMargin(scaleOf(t));
    // Each figure is a copy, so dropping the closing point leaves the caller's figure unchanged.
    for (QPolygonF figure : figures) {
        if (closed && figure.size() > 1 && figure.isClosed())
            figure.removeLast(); // a polygon closes itself
        // A closed figure needs 3 points and an open one 2; shorter figures are skipped.
        if (figure.size() < (closed ? 3 : 2))
            continue;
        std::vector<WinApi::POINT> points;
        points.reserve(size_t(figure.size()));
        for (const QPointF& p : figure)
            points.push_back(emfPoint(p));
        const QRect bounds = emfBoundsOf(t.map(figure).boundingRect(), margin);
        m_writer.IncludeBounds(bounds);
        if (closed)
            m_writer.Poly(EMR_POLYGON, EMR_POLYGON16, points, emfRectOf(bounds));
        else
            m_writer.Poly(EMR_POLYLINE, EMR_POLYLINE16, points, emfRectOf(bounds));
    }
}

void EmfPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode)
{
    QPolygonF figure(count);
    std::copy_n(points, count, figure.begin());
    if (mode == PolylineMode) {
        polyRecords({figure}, false);
        return;
    }
    // The fill mode is written before the polygon, as 2 for winding and 1 for odd-even.
    ensureValue(EMR_SETPOLYFILLMODE, mode == WindingMode ? 2 : 1, m_dc.polyFillMode);
    polyRecords({figure}, true);
}

void EmfPaintEngine::drawPath(const QPainterPath& path)
{
    // Curves arrive flattened into one polygon per subpath; an empty path draws nothing.
    const QList<QPolygonF> figures = path.toSubpathPolygons();
    if (figures.isEmpty())
        return;
    const bool filled = painter()->brush().style() != Qt::NoBrush;
    const bool oneClosed = figures.size() == 1 && figures.front().isClosed();
    // A single closed figure that is filled is written as one polygon, so the same record draws
    // both fill and outline.
    if (filled && oneClosed) {
        ensureValue(EMR_SETPOLYFILLMODE, path.fillRule() == Qt::WindingFill ? 2 : 1, m_dc.polyFillMode);
        polyRecords({figures.front()}, true);
        return;
    }
    if (filled) {
        // Several figures fill as one poly-polygon without outline; the
        // outlines follow as polylines.
        const QTransform t = transform();
        ensureClip();
        ensureTransform(t);
        ensureValue(EMR_SETPOLYFILLMODE, path.fillRule() == Qt::WindingFill ? 2 : 1, m_dc.polyFillMode);
        select(kStockFlag | NULL_PEN, m_dc.pen);
        ensureBrush();
        std::vector<uint32_t> counts;
        std::vector<WinApi::POINT> points;
        QPolygonF all;
        for (const QPolygonF& f : figures) {
            counts.push_back(uint32_t(f.size()));
            for (const QPointF& p : f)
                points.push_back(emfPoint(p));
            all += f;
        }
        // The margin is 0 because the null pen draws no outline here.
        const QRect bounds = emfBoundsOf(t.map(all).boundingRect(), 0);
        m_writer.IncludeBounds(bounds);
        m_writer.PolyPoly(EMR_POLYPOLYGON, EMR_POLYPOLYGON16, counts, points, emfRectOf(bounds));
    }
    // This also covers unfilled paths, which draw only their outlines. Closed subpaths keep their
    // closing point, so each polyline returns to its start.
    if (painter()->pen().style() != Qt::NoPen)
        polyRecords(std::vector<QPolygonF>(figures.begin(), figures.end()), false);
}

// Each line becomes its own two-point polyline.
void EmfPaintEngine::drawLines(const QLineF* lines, int count)
{
    std::vector<QPolygonF> figures;
    for (int i = 0; i < count; ++i)
        figures.push_back(QPolygonF{lines[i].p1(), lines[i].p2()});
    polyRecords(figures, false);
}

// Under a transform with no rotation or shear, each rectangle is mapped to device units and
// written with an identity transform. The pen width is therefore scaled here. Other transforms
// draw each rectangle as a polygon through the world transform.
void EmfPaintEngine::drawRects(const QRectF* rects, int count)
{
    const QTransform t = transform();
    for (int i = 0; i < count; ++i) {
        if (!axisAligned(t)) {
            polyRecords({QPolygonF(rects[i])}, true);
            continue;
        }
        const QRectF r = t.mapRect(rects[i]);
        ensureClip();
        ensureTransform(QTransform());
        ensurePen(scaleOf(t));
        ensureBrush();
        // QRectF's right() is x + width, so the box's right and bottom edges are exclusive.
        const WinApi::RECT box{emfCoord(r.left()), emfCoord(r.top()), emfCoord(r.right()), emfCoord(r.bottom())};
        m_writer.IncludeBounds(emfBoundsOf(r, penMargin(scaleOf(t))));
        m_writer.RectRecord(EMR_RECTANGLE, box);
    }
}

// Follows the same split as drawRects. Under rotation or shear the ellipse is flattened into a
// polygon.
void EmfPaintEngine::drawEllipse(const QRectF& rect)
{
    const QTransform t = transform();
    if (!axisAligned(t)) {
        QPainterPath path;
        path.addEllipse(rect);
        polyRecords({path.toFillPolygon()}, true);
        return;
    }
    const QRectF r = t.mapRect(rect);
    ensureClip();
    ensureTransform(QTransform());
    ensurePen(scaleOf(t));
    ensureBrush();
    m_writer.IncludeBounds(emfBoundsOf(r, penMargin(scaleOf(t))));
    m_writer.RectRecord(EMR_ELLIPSE, {emfCoord(r.left()), emfCoord(r.top()), emfCoord(r.right()), emfCoord(r.bottom())});
}

void EmfPaintEngine::drawTextItem(const QPointF& p, const QTextItem& textItem)
{
    const QString text = textItem.text();
    if (text.isEmpty())
        return;
    const QTransform t = transform();
    // The scale is the length of the transform's first column and the angle is its direction.
    // Example: rotate(90) has m11 0 and m12 1, which gives angle 90 and escapement -900 in tenths
    // of a degree. The sign flips because Qt's y axis points down.
    const double scale = std::sqrt(t.m11() * t.m11() + t.m12() * t.m12());
    const double angle = std::atan2(t.m12(), t.m11()) * 180.0 / std::numbers::pi;
    const QFont font = textItem.font();
    // A point size is converted with the device's vertical dpi: 12 pt at 96 dpi is 16 px. At scale
    // 2 that gives lfHeight -32, where the negative value asks for character height.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_device->GetLogPixelsY() / 72.0;

    WinApi::LOGFONT lf;
    lf.lfHeight = -emfCoord(pixels * scale);
    lf.lfEscapement = lf.lfOrientation = emfCoord(-angle * 10.0);
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.lfCharSet = 1; // the default character set
    WinApi::setFaceName(lf, font.family());

    ensureClip();
    ensureTransform(QTransform()); // the font carries the rotation
    const uint32_t handle = object('F' + WinApi::toBytes(lf), [&](uint32_t index) { m_writer.CreateFont(index, lf); });
    select(handle, m_dc.font);
    ensureValue(EMR_SETTEXTALIGN, TA_BASELINE | TA_LEFT, m_dc.textAlign);
    ensureColor(EMR_SETTEXTCOLOR, emfColor(painter()->pen().color()), m_dc.textColor);
    ensureBackground();

    // Advances are measured per QChar at the device's resolution and scaled to device units. The
    // unscaled sum gives the width of the logical box.
    const QFontMetricsF metrics(font, m_device);
    std::vector<int32_t> advances;
    double width = 0;
    for (QChar c : text) {
        const double w = metrics.horizontalAdvance(c);
        advances.push_back(emfCoord(w * scale));
        width += w;
    }
    // The logical box runs from the ascent above the baseline to the descent below it.
    const QRectF logical(p.x(), p.y() - metrics.ascent(), width, metrics.ascent() + metrics.descent());
    const QRect bounds = emfBoundsOf(t.mapRect(logical), 0);
    m_writer.IncludeBounds(bounds);
    // The transform is identity here, so the origin is mapped by hand. The baseline-left alignment
    // makes it the start of the baseline.
    m_writer.TextOut(emfPoint(t.map(p)), text, advances, emfRectOf(bounds));
}

// The mirror is pushed next to the record, so Restore can put back the state the metafile returns
// to.
void EmfPaintEngine::Save()
{
    m_writer.Ints(EMR_SAVEDC, {});
    m_saved.push_back(m_dc);
}

// A negative level counts back from the last save and a positive one is a 1-based depth. Example:
// with three saves, -1 gives index 2, the mirror becomes the third saved state and two saves
// remain. Levels outside the stack write nothing.
void EmfPaintEngine::Restore(int level)
{
    const int64_t depth = int64_t(m_saved.size());
    const int64_t index = level < 0 ? depth + level : int64_t(level) - 1;
    if (index < 0 || index >= depth) {
        qCDebug(lcEmfRecorder) << "restore of level" << level << "without a save";
        return;
    }
    m_writer.Ints(EMR_RESTOREDC, {uint32_t(level)});
    m_dc = m_saved[size_t(index)];
    m_saved.resize(size_t(index));
}

// The frame is in hundredths of a millimetre. If it is empty it is derived from the recorded pixel
// bounds: right 960 px on a 1920 px, 508 mm device gives 960 × 50800 / 1920 = 25400.
QByteArray EmfPaintEngine::Finish(const WinApi::RECT& frame, const EmfPaintDevice::Reference& reference,
                                  const QString& description)
{
    WinApi::RECT himetric = frame;
    const SIZE pixels{reference.pixels.width(), reference.pixels.height()};
    const SIZE mm{reference.millimetres.width(), reference.millimetres.height()};
    if (himetric.right <= himetric.left || himetric.bottom <= himetric.top) {
        const WinApi::RECT b = m_writer.Bounds();
        auto toHimetric = [](int32_t v, int32_t millimetres, int32_t px) {
            return px > 0 ? int32_t(int64_t(v) * millimetres * 100 / px) : 0;
        };
        himetric = {toHimetric(b.left, mm.cx, pixels.cx), toHimetric(b.top, mm.cy, pixels.cy),
                    toHimetric(b.right, mm.cx, pixels.cx), toHimetric(b.bottom, mm.cy, pixels.cy)};
    }
    return m_writer.Finish(himetric, pixels, mm, description);
}

// Dots per inch come from the reference size: 1920 px over 508 mm gives 96. A zero millimetre size
// leaves the default value.
EmfPaintDevice::EmfPaintDevice(const WinApi::RECT& frame, const Reference& reference, const QString& description)
    : m_frame(frame), m_reference(reference), m_description(description)
{
    if (reference.millimetres.width() > 0)
        m_dpiX = qRound(reference.pixels.width() * 25.4 / reference.millimetres.width());
    if (reference.millimetres.height() > 0)
        m_dpiY = qRound(reference.pixels.height() * 25.4 / reference.millimetres.height());
    m_engine = std::make_unique<EmfPaintEngine>(this);
}

EmfPaintDevice::~EmfPaintDevice() = default;

// Once finished, no engine is offered, so a painter cannot begin on the device.
QPaintEngine* EmfPaintDevice::paintEngine() const
{
    return m_finished ? nullptr : m_engine.get();
}

// Overrides the derived resolution that metric reports and that drawTextItem uses to convert point
// sizes.
void EmfPaintDevice::SetLogPixels(int x, int y)
{
    m_dpiX = x;
    m_dpiY = y;
}

void EmfPaintDevice::SaveDC()
{
    if (!m_finished)
        m_engine->Save();
}

void EmfPaintDevice::RestoreDC(int level)
{
    if (!m_finished)
        m_engine->Restore(level);
}

// Only the first call writes the metafile; later calls return the same bytes.
QByteArray EmfPaintDevice::Finish()
{
    if (!m_finished) {
        m_result = m_engine->Finish(m_frame, m_reference, m_description);
        m_finished = true;
    }
    return m_result;
}

int EmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    // The drawing surface: the frame in the reference device's pixels, or
    // the whole reference device without a frame.
    const QSize& px = m_reference.pixels;
    const QSize& mm = m_reference.millimetres;
    const bool framed = m_frame.right > m_frame.left && m_frame.bottom > m_frame.top && mm.width() > 0
                        && mm.height() > 0;
    const int widthMM = framed ? (m_frame.right - m_frame.left) / 100 : mm.width();
    const int heightMM = framed ? (m_frame.bottom - m_frame.top) / 100 : mm.height();
    switch (metric) {
    case PdmWidth:
        // Example: a frame 25400 wide on a 1920 px, 508 mm device gives 25400 × 1920 / 50800 = 960
        // px, and a width of 254 mm.
        return framed ? int(int64_t(m_frame.right - m_frame.left) * px.width() / (mm.width() * 100)) : px.width();
    case PdmHeight:
        return framed ? int(int64_t(m_frame.bottom - m_frame.top) * px.height() / (mm.height() * 100)) : px.height();
    case PdmWidthMM: return widthMM;
    case PdmHeightMM: return heightMM;
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 24;
    case PdmDpiX: return m_dpiX;
    case PdmDpiY: return m_dpiY;
    case PdmPhysicalDpiX: return m_dpiX;
    case PdmPhysicalDpiY: return m_dpiY;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}

} // namespace Emf
