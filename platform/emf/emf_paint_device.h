#pragma once

// A paint device that records what a QPainter draws as an enhanced
// metafile. Lines, polygons and paths (curves flattened) go in as polylines
// and polygons under the painter's transform as the world transform;
// rectangles, ellipses, text and clip rectangles in device units. Pens,
// solid and hatched brushes, 8x8 pattern brushes and fonts become metafile
// objects. What a metafile of these records cannot hold (gradients,
// textures, images) is left out with a debug-log line.
//
// QPainter keeps its save and restore to itself; SaveDC and RestoreDC write
// the metafile's own state records, as a device context's would.

#include "platform/archive/windows_records.h"

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

namespace Emf {

class EmfPaintEngine;

// The device a metafile is made for: its size in pixels and in
// millimetres. Its pixels per inch are the recorder's logical ones until
// SetLogPixels changes them.
struct EmfReference
{
    QSize pixels{1920, 1080};
    QSize millimetres{508, 286};
};

class EmfPaintDevice : public QPaintDevice
{
public:
    using Reference = EmfReference;

    // frame: the picture's rectangle in 0.01 mm; an empty one is taken from
    // the bounds of what is drawn when the metafile is finished.
    explicit EmfPaintDevice(const WinApi::RECT& frame = {}, const EmfReference& reference = EmfReference(),
                            const QString& description = QString());
    ~EmfPaintDevice() override;

    QPaintEngine* paintEngine() const override;

    // The pixels per inch the device reports to painters and fonts.
    void SetLogPixels(int x, int y);
    int GetLogPixelsX() const { return m_dpiX; }
    int GetLogPixelsY() const { return m_dpiY; }

    void SaveDC();
    // level below 0 counts back from the latest save; as the platform's call.
    void RestoreDC(int level = -1);

    // Ends the recording and gives the metafile's bytes; a painter still
    // active on the device must have ended. Later calls give the same bytes.
    QByteArray Finish();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    WinApi::RECT m_frame;
    Reference m_reference;
    QString m_description;
    int m_dpiX = 96;
    int m_dpiY = 96;
    std::unique_ptr<EmfPaintEngine> m_engine;
    QByteArray m_result;
    bool m_finished = false;
};

} // namespace Emf
