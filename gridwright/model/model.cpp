#include "gridwright/model/model.h"

#include "platform/archive/archive.h"

CModel::CModel()
{
    m_pen.lopnWidth = {2, 2};
}

void CModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(m_strName);
        ar.WriteDouble(m_dXFrom);
        ar.WriteDouble(m_dXTo);
        ar.WriteDouble(m_dYMin);
        ar.WriteDouble(m_dYMax);
        ar.WriteInt32(m_nSamples);
        ar.WriteLogPen(m_pen);
        ar.WriteInt32(m_nFlags);
        return;
    }
    m_strName = ar.ReadString();
    m_dXFrom = ar.ReadDouble();
    m_dXTo = ar.ReadDouble();
    m_dYMin = ar.ReadDouble();
    m_dYMax = ar.ReadDouble();
    m_nSamples = ar.ReadInt32();
    m_pen = ar.ReadLogPen();
    m_nFlags = ar.ReadInt32();
}
