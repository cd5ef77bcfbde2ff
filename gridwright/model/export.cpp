#include "gridwright/model/export.h"

#include "platform/archive/archive.h"

CExport::CExport()
{
    m_formats.push_back(std::make_unique<CExportChartWmf>());
    m_formats.push_back(std::make_unique<CExportChartBmp>());
}

void CExport::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(1);
        ar.WriteInt32(m_nDestination);
        ar.WriteInt32(m_nSelectedFormat);
        for (auto& format : m_formats)
            format->Serialize(ar);
        return;
    }
    // Read into new settings, so that a record that ends early changes nothing.
    CExport loaded;
    (void)ar.ReadInt32(); // version
    loaded.m_nDestination = ar.ReadInt32();
    const int32_t selected = ar.ReadInt32();
    loaded.m_nSelectedFormat = selected >= 0 && selected < loaded.GetFormatCount() ? selected : 0;
    for (size_t i = 0; i < m_formats.size(); ++i) {
        loaded.m_formats[i]->m_strFileName = m_formats[i]->m_strFileName; // a version 1 record keeps it
        loaded.m_formats[i]->Serialize(ar);
    }
    *this = std::move(loaded);
}
