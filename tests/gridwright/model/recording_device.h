#pragma once

// A paint device that records the lines, texts and rectangles drawn on it,
// in device coordinates, with the pen they were drawn with; for the chart's
// drawing tests.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <cmath>
#include <vector>

// A paint device that records the lines and texts drawn on it, in device
// coordinates, with the pen they were drawn with.
struct DrawnLine
{
    QLine line;
    QPen pen;
};
struct DrawnRect
{
    QRect rect;
    QPen pen;
    QBrush brush;
};
struct DrawnPolygon
{
    QPolygon points;
    QPaintEngine::PolygonDrawMode mode;
    QPen pen;
    QBrush brush;
};
struct DrawnText
{
    QString text;
    QPoint baseline; // where the text starts on its baseline
    qreal rotation;  // degrees of the painter's transform
};

class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawLines(const QLine* lines, int count) override
    {
        penSequence.push_back(m_pen.color());
        for (int i = 0; i < count; ++i)
            this->lines.push_back({m_transform.map(lines[i]), m_pen});
    }
    void drawLines(const QLineF* lines, int count) override
    {
        penSequence.push_back(m_pen.color());
        for (int i = 0; i < count; ++i)
            this->lines.push_back({m_transform.map(lines[i]).toLine(), m_pen});
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->rects.push_back({m_transform.mapRect(rects[i]), m_pen, m_brush});
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->rects.push_back({m_transform.mapRect(rects[i]).toRect(), m_pen, m_brush});
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPolygon poly;
        for (int i = 0; i < count; ++i)
            poly.append(m_transform.map(points[i]).toPoint());
        penSequence.push_back(m_pen.color());
        polygons.push_back({poly, mode, m_pen, m_brush});
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const qreal angle = std::atan2(m_transform.m12(), m_transform.m11()) * 180 / M_PI;
        texts.push_back({item.text(), m_transform.map(p).toPoint(), angle});
    }

    std::vector<DrawnLine> lines;
    std::vector<DrawnText> texts;
    std::vector<DrawnRect> rects;
    std::vector<DrawnPolygon> polygons;
    std::vector<QColor> penSequence; // the pen colour of every line and polygon call, in order

    // Whether something was drawn in the first colour before anything in the second.
    bool drewBefore(const QColor& first, const QColor& second) const
    {
        for (const QColor& c : penSequence) {
            if (c == first)
                return true;
            if (c == second)
                return false;
        }
        return false;
    }

private:
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
};

class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingEngine& engine() const { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: case PdmHeight: return 1000;
        case PdmWidthMM: case PdmHeightMM: return 264;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    mutable RecordingEngine m_engine;
};

