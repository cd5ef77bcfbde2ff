#include "gridwright/model/chart_view.h"

#include "framework/core/fp_exception.h"
#include "gridwright/model/chart_classes.h"
#include "gridwright/model/chart_host.h"
#include "gridwright/model/model_factory.h"
#include "gridwright/model/owned_objects.h"
#include "platform/archive/archive.h"

#include <QPainter>

CChartView::CChartView()
{
    RegisterChartClassesOnce();
    m_nRenderMode = Gdi;
    addFirstYAxis();
    m_bCurvesFirst = 1;
    m_menuIds[PlotArea] = kPlotMenu;
    m_menuIds[LabelArea] = kLabelMenu;
    m_nHitAxis = 0;
    m_nStartPage = 0;
    CModelFactory::Get().RegisterModelTypes();
}

void CChartView::Reset()
{
    m_yAxes.clear();
    m_pCurYAxis = nullptr;
    m_models.clear();
    addFirstYAxis();
    m_bLayoutDirty = 1;
}

void CChartView::RefreshModels()
{
    if (!m_pTable)
        return;
    for (const auto& entry : m_models)
        entry->Refresh(*m_pTable);
}

void CChartView::Serialize(CArchive& ar)
{
    CChartCurZoom::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt32(kVersion);
        ar.WriteObjectArray(m_models);
        return;
    }
    ar.ReadInt32(); // the version; every one reads alike
    m_models.clear();
    const qint64 entriesAt = ar.GetPosition();
    m_models = ar.ReadObjectArray<CModelInfo>();
    RefuseSharedObjects(m_models, entriesAt, "curve");
    std::vector<std::shared_ptr<CModel>> models;
    for (const auto& entry : m_models)
        models.push_back(entry->m_pModel);
    RefuseSharedObjects(models, entriesAt, "curve model", true);
    RefreshModels();
}

void CChartView::DrawModels(QPainter& painter, const CChartTarget& target)
{
    RefreshModels();
    painter.save();
    painter.setClipRect(CurveClipRect(), Qt::IntersectClip);
    for (const auto& entry : m_models) {
        if (!entry->m_pModel)
            continue;
        m_pCurYAxis = GetYAxisForCurve(entry->m_nAxis);
        const CModel& model = *entry->m_pModel;
        painter.save();
        try {
            ClearFloatingPointStatus();
            if (IsAntialiased())
                model.DrawGdiPlus(*this, painter, target);
            else
                model.Draw(*this, painter, target);
            CheckFloatingPointStatus();
        } catch (const CFPException&) {
            if (m_pHost)
                m_pHost->FloatingPointError();
        }
        painter.restore();
    }
    painter.restore();
}
