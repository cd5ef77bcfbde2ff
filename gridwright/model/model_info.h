#pragma once

// One curve of the chart: which two series of the table give its x and y
// values, the part of them used, the Y axis it is drawn against, the points
// of the last refresh and the model that draws them.

#include "gridwright/model/model.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CGridModel;
class IChartHost;

class CModelInfo : public CObject
{
public:
    static constexpr int32_t kVersion = 3;
    static constexpr int32_t kMaxPoints = 100;

    // An entry without a model (as the archive makes it).
    CModelInfo() = default;
    // An entry with a new model of the kind, named; without a model when the
    // kind cannot be made (the host, when given, has shown why).
    CModelInfo(int kind, const QString& name, IChartHost* host = nullptr);

    ArchiveClass GetArchiveClass() const override { return {"CModelInfo", 1}; }
    // Version 3: the source indices, the model, the Y axis, the source
    // direction. Older versions keep the defaults of what they lack; a newer
    // one is an incorrect schema. The model must be one of the six kinds.
    void Serialize(CArchive& ar) override;

    // Both arrays of n values; an equal n keeps them and their contents.
    void SetCapacity(int32_t n);
    // One past the last row (columns mode) or column read from the table:
    // the end index, or the count when it is -1 or beyond it.
    int32_t EndLimit(const CGridModel& table) const;
    // Takes at most 100 points from the table and lends them to the model.
    void Refresh(const CGridModel& table);

    int32_t m_nX = 0;
    int32_t m_nY = 1;
    int32_t m_nFirst = 0;
    int32_t m_nEnd = -1; // one past the last row or column; -1 to the end
    bool m_bIsCol = true;
    int32_t m_nPoints = 0;
    int32_t m_nAxis = 0; // 0-based Y axis
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::shared_ptr<CModel> m_pModel;
};
