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

// A chart that notes how its curves were last drawn: the rendering state,
// the target and the rectangle the chart was laid out in.
class NotingChart : public CChartView
{
public:
    void DrawModels(QPainter& painter, const CChartTarget& target) override
    {
        ++draws;
        drawnTarget = target;
        drawnMode = m_nRenderMode;
        drawnMetafile = m_bMetafile;
        deviceDpi = painter.device()->logicalDpiX();
        drawnRes = {m_nResX, m_nResY};
        drawnClient = m_rcClient;
        CChartView::DrawModels(painter, target);
    }
    int draws = 0;
    CChartTarget drawnTarget;
    uint8_t drawnMode = 0xFF;
    uint8_t drawnMetafile = 0xFF;
    int deviceDpi = 0;
    QPoint drawnRes;
    WinApi::RECT drawnClient{};
};

inline bool SameRect(const WinApi::RECT& a, const WinApi::RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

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


// Three Y axes, a logarithmic X axis from 1 to 1000, one curve of each kind,
// two labels, cursors shown, zoomed.
inline void MakeFixture(CChartView& chart)
{
    chart.AddYAxis(2, 1, 5)->m_strTitle = u"U / #V"_s;
    chart.AddYAxis(3, 0, 6)->m_nMinorTicks = 5;
    chart.m_xAxis.m_nFlags = (CAxis::kXAxisFlags & ~CAxis::Linear) | CAxis::Logarithmic;
    chart.m_xAxis.m_dMin = chart.m_xAxis.m_dSavedMin = 1;
    chart.m_xAxis.m_dMax = chart.m_xAxis.m_dSavedMax = 1000;
    chart.m_xAxis.m_dDiv = chart.m_xAxis.m_dSavedDiv = 1;
    chart.m_penGridH = {2, {3, 3}, 0x123456};
    chart.m_dMarginTop = 1.5;
    for (const QString& text : {u"first"_s, u"zweite Beschriftung"_s}) {
        auto label = std::make_shared<CLabel>();
        label->m_strText = text;
        label->m_dRelX = 0.25;
        label->m_rect = {1, 2, 3, 4};
        chart.m_labels.push_back(label);
    }
    for (int kind = 0; kind < 6; ++kind) {
        auto entry = std::make_shared<CModelInfo>(kind, u"Model %1"_s.arg(kind));
        entry->m_nAxis = kind % 3;
        entry->m_bIsCol = kind != 5;
        chart.m_models.push_back(entry);
    }
    static_cast<CModelSteps&>(*chart.m_models[2]->m_pModel).m_nMode = CModelSteps::Centered;
    static_cast<CModelBars&>(*chart.m_models[4]->m_pModel).m_style.m_nMode = 2;
    chart.m_bCursors = 1;
    chart.m_dCurX1 = 2;
    chart.m_dCurY2 = -7.5;
    chart.m_nReadoutWidth = 55;
    chart.m_bZoomed = 1;
    chart.m_hScroll = {0, 900, 120};
    chart.m_vScroll = {1, 2, 3};
    chart.m_export.m_nSelectedFormat = 1;
}

} // namespace ChartTest
