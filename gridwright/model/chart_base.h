#pragma once

// The bottom layer of the chart: rendering mode, page margins, export
// settings, context menus, the labels, the plot rectangle and the drawing
// resolution. Not a widget: the window is reached through IChartHost.

#include "gridwright/model/chart_label.h"
#include "gridwright/model/export.h"
#include "platform/archive/windows_records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class IChartHost;

class CChartBase
{
public:
    enum RenderMode : uint8_t { Gdi = 0, GdiPlus = 1 };
    enum HitArea { XAxisArea = 0, YAxisArea = 1, PlotArea = 2, LabelArea = 3 };

    CChartBase();
    virtual ~CChartBase();
    CChartBase(const CChartBase&) = delete;
    CChartBase& operator=(const CChartBase&) = delete;

    void SetHost(IChartHost* host) { m_pHost = host; }
    IChartHost* GetHost() const { return m_pHost; }

    uint8_t m_nRenderMode = Gdi;
    uint8_t m_bDragOut = 0;
    uint8_t m_bMetafile = 0;
    WinApi::RECT m_rcClient;
    WinApi::RECT m_rcPlot;
    int32_t m_nReadoutWidth = 0;
    int32_t m_nResX = 96;
    int32_t m_nResY = 96;
    int32_t m_bLayoutDirty = 1;
    WinApi::COLORREF m_plotBackground = 0xFFFFFF;
    int32_t m_bCurvesFirst = 0;
    uint8_t m_bPrintDialog = 1;
    double m_dMarginLeft = 2.0;
    double m_dMarginRight = 2.0;
    double m_dMarginTop = 3.0;
    double m_dMarginBottom = 3.0;
    std::array<int32_t, 4> m_menuIds{}; // by HitArea; 0 for none
    int32_t m_nHitAxis = 0;
    int32_t m_nAxisPage = 0;
    int32_t m_nStartPage = 0;
    CExport m_export;
    std::vector<std::shared_ptr<CLabel>> m_labels;

    // The label's anchor as fractions of the plot; a plot without width
    // (height) keeps the old fraction of x (y).
    void UpdateRelativePosition(CLabel& label) const;
    // A label at the client point in the profile's label font, measured on
    // the screen and appended, its relative position taken from the plot.
    // A point outside the client rectangle comes 10 units inside its left,
    // right or top edge, or onto its bottom edge; an empty text becomes
    // string 1216. With drawNow its rectangle is repainted at once.
    CLabel* CreateLabel(int x, int y, const QString& text, bool drawNow);
    // The label's rectangle from its anchor and its text measured on the
    // screen.
    void MeasureLabel(CLabel& label) const;
    // The font of the last edited label, as the profile keeps it: the first
    // 60 bytes of the font record only when exactly that long, the face name
    // only when not empty.
    void ApplyProfileLabelFont(WinApi::LOGFONT& font) const;
    void StoreProfileLabelFont(const WinApi::LOGFONT& font) const;
    static constexpr int kLabelFontBytes = 60;
    static constexpr uint32_t kDefaultLabelTextId = 1216;

protected:
    IChartHost* m_pHost = nullptr;
};
