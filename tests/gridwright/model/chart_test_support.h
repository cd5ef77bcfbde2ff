#pragma once

// What the chart's drawing tests share: a host that records, tables of
// points, curves added to a chart, the chart painted into an image, and
// artefacts kept for a person to look at.

#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "gridwright/model/chart_host.h"
#include "gridwright/model/chart_target.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/model/model_kinds.h"
#include "platform/archive/archive.h"
#include "tests/gridwright/model/recording_device.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace ChartTest {

class RecordingHost : public IChartHost
{
public:
    void Invalidate(const QRect&) override {}
    void SetCapture(bool) override {}
    void SetCursorShape(CursorShape) override {}
    void SetScrollRange(ScrollBar, int, int, bool) override {}
    void SetScrollPos(ScrollBar, int, bool) override {}
    void ShowContextMenu(int, const QPoint&) override {}
    void ShowMessage(uint32_t id, const QStringList&) override { messages.push_back(id); }
    void FloatingPointError() override { ++floatingPointErrors; }
    bool SetClipboardData(QMimeData*) override { return false; }
    bool StartDrag(QMimeData*) override { return false; }
    std::vector<uint32_t> messages;
    int floatingPointErrors = 0;
};

inline void SetNumber(CGridModel& table, int row, int column, double value)
{
    auto* cell = new CGridCellDbl;
    cell->SetValue(value);
    table.SetCell(row, column, cell);
}

// A table of (x, y) rows in columns 0 and 1.
inline std::unique_ptr<CGridModel> PointTable(const std::vector<std::pair<double, double>>& points)
{
    auto table = std::make_unique<CGridModel>(int(points.size()), 2);
    for (size_t i = 0; i < points.size(); ++i) {
        SetNumber(*table, int(i), 0, points[i].first);
        SetNumber(*table, int(i), 1, points[i].second);
    }
    return table;
}

// Both axes linear from 0 to 100 by 20.
inline void LinearAxes(CChartView& chart)
{
    chart.m_xAxis.SetRange(0, 100, 20);
    chart.m_yAxes[0]->SetRange(0, 100, 20);
}

template <class Kind>
Kind& AddCurve(CChartView& chart, int kindIndex, int32_t axis = 0)
{
    auto entry = std::make_shared<CModelInfo>(kindIndex, u"curve"_s);
    entry->m_nAxis = axis;
    chart.m_models.push_back(entry);
    return static_cast<Kind&>(*entry->m_pModel);
}

// The chart painted in the client rectangle (the whole image by default)
// of an image filled with grey.
inline QImage Paint(CChartView& chart, bool antialiased, const CChartTarget& target = {}, QSize size = {600, 400},
             QRect client = {})
{
    chart.m_nRenderMode = antialiased ? CChartBase::GdiPlus : CChartBase::Gdi;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    chart.OnDraw(painter, target, client.isNull() ? image.rect() : client);
    return image;
}

// Kept beside the tests for a person to look at (build/tests/artefacts).
inline void KeepArtefact(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(TESSALY_BINARY_DIR "/tests/artefacts");
    QDir().mkpath(folder);
    image.save(folder + u'/' + name);
}

inline bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90;
}


} // namespace ChartTest
