#pragma once

// The six kinds of curve model: points (markers), lines, steps, pins, bars
// and areas. Each record is the base record followed by the kind's own.

#include "gridwright/model/model.h"
#include "gridwright/model/model_styles.h"

class CModelMarkers : public CModel
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CModelMarkers", 0}; }
    void Serialize(CArchive& ar) override;

    CMarkerStyle m_style;
};

class CModelLine : public CModel
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CModelLine", 0}; }
};

class CModelSteps : public CModel
{
public:
    enum Mode : int32_t { HorizontalFirst = 0, VerticalFirst = 1, Centered = 2 };

    ArchiveClass GetArchiveClass() const override { return {"CModelSteps", 2}; }
    // The pen a second time (the one read replaces the first), then the mode.
    void Serialize(CArchive& ar) override;

    int32_t m_nMode = HorizontalFirst;
};

class CModelPins : public CModel
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CModelPins", 0}; }
};

class CModelBars : public CModel
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CModelBars", 0}; }
    void Serialize(CArchive& ar) override;

    CBarStyle m_style;
};

class CModelAreas : public CModel
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CModelAreas", 0}; }
    void Serialize(CArchive& ar) override;

    CAreaStyle m_style;
};
