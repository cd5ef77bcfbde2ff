#include "gridwright/model/model_kinds.h"

#include "platform/archive/archive.h"

void CModelMarkers::Serialize(CArchive& ar)
{
    CModel::Serialize(ar);
    m_style.Serialize(ar);
}

void CModelSteps::Serialize(CArchive& ar)
{
    CModel::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteLogPen(m_pen);
        ar.WriteInt32(m_nMode);
        return;
    }
    m_pen = ar.ReadLogPen();
    m_nMode = ar.ReadInt32();
}

void CModelBars::Serialize(CArchive& ar)
{
    CModel::Serialize(ar);
    m_style.Serialize(ar);
}

void CModelAreas::Serialize(CArchive& ar)
{
    CModel::Serialize(ar);
    m_style.Serialize(ar);
}
