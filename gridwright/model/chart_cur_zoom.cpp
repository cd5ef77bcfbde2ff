/*
 * Sets up the zoom and cursor layer, then reads and writes its block, which follows the chart's
 * own block in the layout file. The block holds a version, the zoom and cursor flags, the readout
 * width, the four cursor values and, when zoomed, the horizontal and vertical scroll bar states.
 * Loading hands those states to the host's scroll bars and marks the layout dirty.
 */
#include "gridwright/model/chart_cur_zoom.h"

#include "framework/core/display_metrics.h"
#include "gridwright/model/chart_host.h"
#include "platform/archive/archive.h"

CChartCurZoom::CChartCurZoom()
{
    // Touch displays get a wider grab tolerance around the cursors: 30 pixels instead of 10.
    m_nGrabTolerance = CDisplayMetrics::Get().IsTouch() ? 30 : 10;
    // m_readouts alternates captions and values, so each caption is followed by an empty value
    // slot; seven captions give 14 entries.
    for (const char16_t* caption : {u"x1", u"y1", u"x2", u"y2", u"\u0394x", u"\u0394y", u"\u0394y/\u0394x"}) {
        m_readouts.append(QString::fromUtf16(caption));
        m_readouts.append(QString());
    }
}

void CChartCurZoom::Serialize(CArchive& ar)
{
    // The base block must come first, because serializeZoom continues reading where
    // CChart::Serialize stopped.
    CChart::Serialize(ar);
    serializeZoom(ar);
}

void CChartCurZoom::serializeZoom(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(kVersion);
        ar.WriteInt32(m_bZoomed);
        ar.WriteInt32(m_bCursors);
        ar.WriteInt32(m_nReadoutWidth);
        for (double v : {m_dCurX1, m_dCurY1, m_dCurX2, m_dCurY2})
            ar.WriteDouble(v);
        if (m_bZoomed) {
            for (const ScrollState* s : {&m_hScroll, &m_vScroll}) {
                ar.WriteInt32(s->minimum);
                ar.WriteInt32(s->maximum);
                ar.WriteInt32(s->position);
            }
        }
        return;
    }
    const int32_t version = ar.ReadInt32();
    m_bZoomed = ar.ReadInt32();
    m_bCursors = ar.ReadInt32();
    ar.ReadInt32(); // the readout panel is measured again on the next paint
    m_nReadoutWidth = 0;
    for (double* v : {&m_dCurX1, &m_dCurY1, &m_dCurX2, &m_dCurY2})
        *v = ar.ReadDouble();
    // Blocks of version 1 hold no scroll bars.
    if (version > 1 && m_bZoomed) {
        for (ScrollState* s : {&m_hScroll, &m_vScroll}) {
            s->minimum = ar.ReadInt32();
            s->maximum = ar.ReadInt32();
            s->position = ar.ReadInt32();
        }
        // Without a host the scroll states are still kept, but no bar is set.
        if (m_pHost) {
            m_pHost->SetScrollRange(IChartHost::Horizontal, m_hScroll.minimum, m_hScroll.maximum, false);
            m_pHost->SetScrollPos(IChartHost::Horizontal, m_hScroll.position, true);
            m_pHost->SetScrollRange(IChartHost::Vertical, m_vScroll.minimum, m_vScroll.maximum, false);
            m_pHost->SetScrollPos(IChartHost::Vertical, m_vScroll.position, true);
        }
    }
    // Forces a new layout, so the axes and cursors are placed again for the loaded state.
    m_bLayoutDirty = 1;
}
