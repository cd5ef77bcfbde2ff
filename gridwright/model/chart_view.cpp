/*
 * Holds the chart's curve entries, each naming a model, a Y axis index and the table cells it
 * reads. Reset and the constructor leave one Y axis and no entries; the axis commands add or
 * remove only the last Y axis. Loading replaces the entries and refreshes them from the table.
 * Drawing and SVG writing refresh again, then walk m_models in order and set the current Y axis
 * before each model draws. The table is a borrowed, possibly null pointer, and without it the
 * entries keep their stored numbers.
 */
#include "gridwright/model/chart_view.h"

#include "framework/core/fp_exception.h"
#include "gridwright/model/chart_classes.h"
#include "controls/grid/grid_model.h"
#include "gridwright/model/chart_host.h"
#include "gridwright/model/model_kinds.h"
#include "gridwright/model/svg_chart_creator.h"
#include "gridwright/model/model_factory.h"
#include "gridwright/model/owned_objects.h"
#include "platform/archive/archive.h"

#include <QPainter>

CChartView::CChartView()
{
    // Chart classes are registered before anything in the chart is built or loaded.
    RegisterChartClassesOnce();
    m_nRenderMode = Gdi;
    // A new chart starts with one Y axis, as Reset also leaves it.
    addFirstYAxis();
    m_bCurvesFirst = 1;
    m_menuIds[PlotArea] = kPlotMenu;
    m_menuIds[LabelArea] = kLabelMenu;
    m_nHitAxis = 0;
    m_nStartPage = 0;
    // Model types are registered here, so loading a layout can create any of them.
    CModelFactory::Get().RegisterModelTypes();
}

void CChartView::Reset()
{
    m_yAxes.clear();
    // The current-axis pointer points into m_yAxes, so it is cleared with the axes before they are
    // freed.
    m_pCurYAxis = nullptr;
    m_models.clear();
    // A new layout starts without the texts written on the last one; an open
    // replaces them anyway.
    m_labels.clear();
    ClearSelectedLabel();
    addFirstYAxis();
    // Forces a fresh layout for the emptied chart.
    m_bLayoutDirty = 1;
}

void CChartView::OnAddAxis()
{
    if (!CanAddAxis())
        return;
    const int32_t n = int32_t(m_yAxes.size());
    // With two Y axes, this adds axis 3 with string id 6.
    AddYAxis(n + 1, 1, n + 4);
    m_bLayoutDirty = 1;
    if (m_pHost) {
        m_pHost->SetModified();
        m_pHost->Invalidate();
    }
}

void CChartView::OnRemoveAxis()
{
    if (!CanRemoveAxis())
        return;
    // Axis indices in entries start at 0, so with three axes the last one is 2.
    const int32_t last = int32_t(m_yAxes.size()) - 1;
    for (const auto& model : m_models) {
        if (model && model->m_nAxis == last) {
            if (m_pHost)
                m_pHost->ShowMessage(kAxisInUseMessage);
            // One entry on that axis is enough to refuse; axes are left unchanged.
            return;
        }
    }
    // The current axis is moved to the first axis before the last one is freed, so it never
    // dangles.
    if (m_pCurYAxis == m_yAxes.back().get())
        m_pCurYAxis = m_yAxes.front().get();
    m_yAxes.pop_back();
    m_bLayoutDirty = 1;
    if (m_pHost) {
        m_pHost->SetModified();
        m_pHost->Invalidate();
    }
}

void CChartView::RefreshModels()
{
    // Without a table the entries keep the numbers they already have.
    if (!m_pTable)
        return;
    for (const auto& entry : m_models)
        entry->Refresh(*m_pTable);
}

void CChartView::Serialize(CArchive& ar)
{
    // The chart and zoom blocks come first; the entries block follows them in the same archive.
    CChartCurZoom::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt32(kVersion);
        ar.WriteObjectArray(m_models);
        return;
    }
    // The version is read to keep the archive in step, but its value is ignored.
    ar.ReadInt32(); // the version; every one reads alike
    m_models.clear();
    // The position where the entries start is given to the checks that reject objects shared
    // between entries or between their models.
    const qint64 entriesAt = ar.GetPosition();
    m_models = ar.ReadObjectArray<CModelInfo>();
    RefuseSharedObjects(m_models, entriesAt, "curve");
    std::vector<std::shared_ptr<CModel>> models;
    for (const auto& entry : m_models)
        models.push_back(entry->m_pModel);
    RefuseSharedObjects(models, entriesAt, "curve model", true);
    // Loaded entries take their current numbers from the table.
    RefreshModels();
}

void CChartView::DrawModels(QPainter& painter, const CChartTarget& target)
{
    RefreshModels();
    painter.save();
    // Curves are clipped to the curve area intersected with any clip already set.
    painter.setClipRect(CurveClipRect(), Qt::IntersectClip);
    for (const auto& entry : m_models) {
        if (!entry->m_pModel)
            continue;
        // A model draws against the current Y axis, so that axis is switched to the entry's axis
        // first.
        m_pCurYAxis = GetYAxisForCurve(entry->m_nAxis);
        const CModel& model = *entry->m_pModel;
        // Each curve's painter changes are undone by the matching restore, which also runs after a
        // caught error.
        painter.save();
        try {
            // Floating-point status is cleared before the draw and checked after it, so an error
            // is charged to this curve only.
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

void CChartView::WriteModelsSvg(CSvgChartCreator& svg)
{
    RefreshModels();
    // The clip group is taken once, so each model group is placed in it rather than inside the
    // previous model's group.
    const XmlElement clipGroup = svg.GetCurrentGroup();
    for (size_t i = 0; i < m_models.size(); ++i) {
        const CModelInfo& entry = *m_models[i];
        if (!entry.m_pModel)
            continue;
        // Names follow the entry's position from 1, counting entries without a model, so the third
        // entry is always "Model3".
        const QString name = QStringLiteral("Model%1").arg(i + 1);
        svg.BeginGroup(name, clipGroup);
        m_pCurYAxis = GetYAxisForCurve(entry.m_nAxis);
        svg.SetClassName(name);
        entry.m_pModel->WriteSvg(svg, *this);
        svg.SetClassName(QString());
    }
    // Style rules are added in a second pass, after every group has been written.
    for (size_t i = 0; i < m_models.size(); ++i) {
        if (const auto& model = m_models[i]->m_pModel)
            svg.AddStyleRule(QStringLiteral(".Model%1 {%2}").arg(i + 1).arg(model->GetSvgStyle(svg)));
    }
}

QString CChartView::GetChartInfoScript() const
{
    QString text = GetAxesInfoScript();
    text += QStringLiteral("var aModelInfo =\r\n  [\r\n");
    for (size_t i = 0; i < m_models.size(); ++i) {
        const CModelInfo& entry = *m_models[i];
        QString type;
        QString tail;
        if (entry.m_pModel) {
            // The first character of the model's archive class name is removed to give the type.
            type = QString::fromLatin1(entry.m_pModel->GetArchiveClass().name).mid(1);
            if (const auto* markers = dynamic_cast<const CModelMarkers*>(entry.m_pModel.get()))
                tail = QStringLiteral(", nType: %1, nMarkerSize: %2")
                           .arg(markers->m_style.m_nShape)
                           .arg(markers->m_style.m_nHalfWidth);
            else if (const auto* steps = dynamic_cast<const CModelSteps*>(entry.m_pModel.get()))
                tail = QStringLiteral(", nType: %1").arg(steps->m_nMode);
        }
        // With a table, the last index is the one the table limits the entry to; otherwise it is
        // the stored end.
        const int32_t last = m_pTable ? entry.EndLimit(*m_pTable) : entry.m_nEnd;
        // The axis is widened to 64 bits before adding 1, giving script axis numbers from 1 that
        // cannot overflow.
        text += QStringLiteral("  { sId: \"Model%1\", sType: \"%2\", nAxis: %3, bIsCol: %4, nX: %5, nY: %6, "
                               "nFirst: %7, nLast: %8%9 },\r\n")
                    .arg(i + 1)
                    .arg(type)
                    .arg(qint64(entry.m_nAxis) + 1)
                    .arg(entry.m_bIsCol ? u"true" : u"false")
                    .arg(entry.m_nX)
                    .arg(entry.m_nY)
                    .arg(entry.m_nFirst)
                    .arg(last)
                    .arg(tail);
    }
    text += QStringLiteral("  ]\r\n");
    return text;
}
