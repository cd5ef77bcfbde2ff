#pragma once

// The base of the six curve kinds: the curve's name, the stored ranges and
// sample count, the curve pen and a flags word; the points are lent by the
// model entry that owns the model.

#include "platform/archive/archive_object.h"
#include "platform/archive/windows_records.h"

#include <QString>

#include <cstdint>

class CArchive;

class CModel : public CObject
{
public:
    CModel();

    ArchiveClass GetArchiveClass() const override { return {"CModel", 0}; }
    // Name, X range, Y range, sample count, pen and flags.
    void Serialize(CArchive& ar) override;

    // The points to draw; the arrays stay the caller's.
    void SetPoints(int32_t count, const double* x, const double* y)
    {
        m_nPoints = count;
        m_pX = x;
        m_pY = y;
    }

    int32_t m_nPoints = 0;
    const double* m_pX = nullptr;
    const double* m_pY = nullptr;
    QString m_strName;
    double m_dXFrom = 0;
    double m_dXTo = 0;
    double m_dYMin = 0;
    double m_dYMax = 0;
    int32_t m_nSamples = 100;
    WinApi::LOGPEN m_pen;
    int32_t m_nFlags = 0; // bit 0: a sampled function curve; carried unchanged
};
