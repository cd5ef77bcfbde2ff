#pragma once

// A stand-alone data set with its own points and models. Nothing in the
// program makes one; it is known to the archive so that a file may name it.

#include "gridwright/model/model.h"

#include <QString>

#include <memory>
#include <vector>

class CModelData : public CObject
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CData", 0}; }
    // Name, point count, the x values, the y values, the models; after
    // loading every model draws the set's points.
    void Serialize(CArchive& ar) override;

    QString m_strName;
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<std::shared_ptr<CModel>> m_models;
};
