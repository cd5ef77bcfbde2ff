#include "gridwright/model/chart.h"

#include "gridwright/model/owned_objects.h"
#include "platform/archive/archive.h"

CChart::CChart()
{
    m_bDragOut = 1;
    m_xAxis.m_nNameId = int32_t(kXAxisNameId);
    m_xAxis.m_nIndex = 0;
    m_xAxis.m_nFlags = CAxis::kXAxisFlags;
    m_penGridV.lopnStyle = 8;
    m_penGridH.lopnStyle = 8;
}

CAxis* CChart::AddYAxis(int32_t index, int32_t visible, int32_t nameId)
{
    auto axis = std::make_shared<CAxis>();
    axis->m_nIndex = index;
    axis->m_bVisible = visible;
    axis->m_nNameId = nameId;
    axis->m_nFlags = CAxis::kYAxisFlags;
    axis->m_bDirty = 1;
    m_yAxes.push_back(axis);
    m_pCurYAxis = axis.get();
    return m_pCurYAxis;
}

void CChart::addFirstYAxis()
{
    AddYAxis(1, 1, 4);
}

CAxis* CChart::GetYAxisForCurve(int32_t index) const
{
    if (m_yAxes.empty())
        return nullptr;
    if (index >= 0 && size_t(index) < m_yAxes.size())
        return m_yAxes[size_t(index)].get();
    return m_yAxes.front().get();
}

void CChart::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(kVersion);
        ar.WriteRect(m_rcPlot);
        ar.WriteObjectArray(m_yAxes);
        m_xAxis.Serialize(ar);
        ar.WriteInt32(0);
        ar.WriteInt32(m_nResX);
        ar.WriteInt32(m_nResY);
        ar.WriteDWord(m_plotBackground);
        for (const WinApi::LOGPEN* pen : {&m_penGridV, &m_penGridH, &m_penZeroX, &m_penZeroY})
            ar.WriteLogPen(*pen);
        for (double margin : {m_dMarginLeft, m_dMarginRight, m_dMarginTop, m_dMarginBottom})
            ar.WriteDouble(margin);
        ar.WriteObjectArray(m_labels);
        m_export.Serialize(ar);
        return;
    }

    std::vector<int32_t> nameIds{m_xAxis.m_nNameId};
    for (const auto& axis : m_yAxes)
        nameIds.push_back(axis->m_nNameId);

    const int32_t version = ar.ReadInt32();
    m_rcPlot = ar.ReadRect();
    m_yAxes.clear();
    m_pCurYAxis = nullptr;
    const qint64 axesAt = ar.GetPosition();
    m_yAxes = ar.ReadObjectArray<CAxis>();
    RefuseSharedObjects(m_yAxes, axesAt, "Y axis");
    m_xAxis.Serialize(ar);
    ar.ReadInt32();
    ar.ReadInt32();
    ar.ReadInt32();
    m_plotBackground = ar.ReadDWord();
    for (WinApi::LOGPEN* pen : {&m_penGridV, &m_penGridH, &m_penZeroX, &m_penZeroY})
        *pen = ar.ReadLogPen();
    for (double* margin : {&m_dMarginLeft, &m_dMarginRight, &m_dMarginTop, &m_dMarginBottom})
        *margin = ar.ReadDouble();
    // A chart always has a Y axis.
    if (m_yAxes.empty()) {
        addFirstYAxis();
    }
    m_pCurYAxis = m_yAxes.front().get();

    m_labels.clear();
    const qint64 labelsAt = ar.GetPosition();
    m_labels = ar.ReadObjectArray<CLabel>();
    RefuseSharedObjects(m_labels, labelsAt, "label");
    if (version > 2)
        m_export.Serialize(ar);
    m_bLayoutDirty = 1;

    // The same number of Y axes as before keeps the names the chart gave them.
    if (m_yAxes.size() + 1 == nameIds.size()) {
        m_xAxis.m_nNameId = nameIds[0];
        for (size_t i = 0; i < m_yAxes.size(); ++i)
            m_yAxes[i]->m_nNameId = nameIds[i + 1];
    }
}
