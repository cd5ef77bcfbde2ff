/*
 * Stores a data set as its name, point count, every x value, every y value, then its models. On
 * load each model is pointed at the set's own arrays.
 */
#include "gridwright/model/model_data.h"

#include "platform/archive/archive.h"

void CModelData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(m_strName);
        ar.WriteInt32(int32_t(m_x.size()));
        for (double v : m_x)
            ar.WriteDouble(v);
        for (double v : m_y)
            ar.WriteDouble(v);
        ar.WriteObjectArray(m_models);
        return;
    }
    m_strName = ar.ReadString();
    const int32_t count = ar.ReadInt32();
    // A negative count fails the read before the arrays are resized.
    if (count < 0)
        ar.Fail(CArchiveException::genericException, QStringLiteral("negative point count %1").arg(count));
    // Each point takes 16 bytes (two doubles), so the count is checked against that before the
    // arrays are sized.
    ar.CheckCount(uint64_t(count), 16); // an x and a y for each point
    m_x.resize(size_t(count));
    m_y.resize(size_t(count));
    for (double& v : m_x)
        v = ar.ReadDouble();
    for (double& v : m_y)
        v = ar.ReadDouble();
    m_models = ar.ReadObjectArray<CModel>();
    for (const auto& model : m_models) {
        // The models hold pointers into m_x and m_y, so those arrays must keep their size while
        // the models use them.
        if (model)
            model->SetPoints(count, m_x.data(), m_y.data());
    }
}
