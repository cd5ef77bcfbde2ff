/*
 * Connects one curve to the table. The constructor asks the factory for a model of the given kind.
 * Serialize stores or loads the source indices, the model, the Y axis and the direction. Refresh
 * reads pairs of numeric cells into the entry's own x and y arrays and passes pointers to those
 * arrays to the model. Refresh uses SetCapacity to size both arrays and EndLimit to bound its walk
 * over the table.
 */
#include "gridwright/model/model_info.h"

#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "gridwright/model/model_factory.h"
#include "platform/archive/archive.h"

#include <algorithm>
#include <new>

CModelInfo::CModelInfo(int kind, const QString& name, IChartHost* host)
{
    // CreateModel may return no model, and then the name is dropped; Refresh checks for a null
    // model before using it.
    m_pModel = CModelFactory::Get().CreateModel(kind, host);
    if (m_pModel)
        m_pModel->m_strName = name;
}

void CModelInfo::Serialize(CArchive& ar)
{
    // Storing writes the current version first, then the fields in the order the load branch reads
    // them; the axis and the direction come last because records of versions 1 and 2 end before
    // them.
    if (ar.IsStoring()) {
        ar.WriteInt32(kVersion);
        ar.WriteInt32(m_nX);
        ar.WriteInt32(m_nY);
        ar.WriteInt32(m_nFirst);
        ar.WriteInt32(m_nEnd);
        ar.WriteObject(m_pModel.get());
        ar.WriteInt32(m_nAxis);
        ar.WriteByte(m_bIsCol ? 1 : 0);
        return;
    }
    const int32_t version = ar.ReadInt32();
    // A newer record is reported through the archive; older ones fall through and keep the
    // defaults of what they lack, e.g. a version 1 record keeps axis 0 and columns mode.
    if (version > kVersion)
        ar.Fail(CArchiveException::badSchema, QStringLiteral("curve entry of version %1").arg(version));
    m_nX = ar.ReadInt32();
    m_nY = ar.ReadInt32();
    m_nFirst = ar.ReadInt32();
    m_nEnd = ar.ReadInt32();
    // Taken before the object is read, so the error below points at the start of the model rather
    // than past it.
    const qint64 modelAt = ar.GetPosition();
    std::shared_ptr<CObject> model = ar.ReadObject();
    m_pModel = std::dynamic_pointer_cast<CModel>(model);
    // A null object is accepted and leaves the entry without a model; a non-null one must cast to
    // CModel and be a kind the factory knows (KindOf not negative), or the load throws.
    if (model && (!m_pModel || CModelFactory::Get().KindOf(*m_pModel) < 0))
        throw CArchiveException(CArchiveException::badClass, modelAt,
                                QStringLiteral("a curve entry holds an object that is not a curve model"));
    if (version >= 2)
        m_nAxis = ar.ReadInt32();
    if (version >= 3)
        m_bIsCol = ar.ReadByte() != 0;
}

void CModelInfo::SetCapacity(int32_t n)
{
    // Negative counts become zero. Both arrays are reallocated and zeroed only when the size
    // changes, and the point count is cut to fit, e.g. shrinking from 100 to 40 with 60 points
    // leaves 40.
    n = std::max(n, 0);
    if (size_t(n) == m_x.size())
        return;
    m_x.assign(size_t(n), 0.0);
    m_y.assign(size_t(n), 0.0);
    m_nPoints = std::min(m_nPoints, n);
}

int32_t CModelInfo::EndLimit(const CGridModel& table) const
{
    const int size = m_bIsCol ? table.GetRowCount() : table.GetColumnCount();
    // With 30 rows in columns mode, an end of 50 and an end of -1 both give 30, and an end of 20
    // gives 20.
    return (m_nEnd == -1 || m_nEnd > size) ? size : m_nEnd;
}

void CModelInfo::Refresh(const CGridModel& table)
{
    // Ensures kMaxPoints slots before the count is reset; the loop stops once they are full.
    SetCapacity(kMaxPoints);
    m_nPoints = 0;
    const int limit = EndLimit(table);
    // In columns mode i walks rows and m_nX and m_nY pick columns; otherwise i walks columns and
    // the two pick rows.
    for (int i = m_nFirst; i < limit && m_nPoints < int32_t(m_x.size()); ++i) {
        const int xRow = m_bIsCol ? i : m_nX, xCol = m_bIsCol ? m_nX : i;
        const int yRow = m_bIsCol ? i : m_nY, yCol = m_bIsCol ? m_nY : i;
        const CGridCell* xCell = table.IsValidCell(xRow, xCol) ? table.GetCell(xRow, xCol) : nullptr;
        const CGridCell* yCell = table.IsValidCell(yRow, yCol) ? table.GetCell(yRow, yCol) : nullptr;
        // A cell outside the table or missing ends the scan, while a non-numeric or empty cell
        // below only skips that index.
        if (!xCell || !yCell)
            break;
        const auto* xNumber = dynamic_cast<const CGridCellDbl*>(xCell);
        const auto* yNumber = dynamic_cast<const CGridCellDbl*>(yCell);
        if (!xNumber || !yNumber || xNumber->IsEmpty() || yNumber->IsEmpty())
            continue;
        m_x[size_t(m_nPoints)] = xNumber->GetValue();
        m_y[size_t(m_nPoints)] = yNumber->GetValue();
        ++m_nPoints;
    }
    // Passes the filled count and the entry's buffers; without a model the points are only kept
    // here.
    if (m_pModel)
        m_pModel->SetPoints(m_nPoints, m_x.data(), m_y.data());
}
