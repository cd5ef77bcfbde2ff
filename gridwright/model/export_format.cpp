/*
 * Reads and writes a format's archive record and splits dialog filter strings. The picture record
 * wraps the base record (version, file name) with its own version and size. A picture record below
 * version 2 carries no base part, so the file name keeps its current value.
 */
#include "gridwright/model/export_format.h"

#include "platform/archive/archive.h"

CExportFormat::~CExportFormat() = default;

void CExportFormat::Serialize(CArchive& ar)
{
    SerializeBase(ar);
}

void CExportFormat::SerializeBase(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(1);
        ar.WriteString(m_strFileName);
    } else {
        (void)ar.ReadInt32(); // version
        m_strFileName = ar.ReadString();
    }
}

void CExportFormat::SerializePicture(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(2);
        ar.WriteInt32(m_nWidth);
        ar.WriteInt32(m_nHeight);
        SerializeBase(ar);
        return;
    }
    // All three values are read before any field changes, and the size is assigned only after the
    // base record.
    const int32_t version = ar.ReadInt32();
    const int32_t width = ar.ReadInt32();
    const int32_t height = ar.ReadInt32();
    if (version >= 2)
        SerializeBase(ar);
    m_nWidth = width;
    m_nHeight = height;
}

QString CExportFormat::DisplayNameOf(const QString& filter)
{
    return filter.section(u'|', 0, 0);
}

QString CExportFormat::DefaultExtensionOf(const QString& filter)
{
    const qsizetype bar = filter.indexOf(u'|');
    // For "Chart as Picture|*.emf|", bar is 16, from is 19, skipping "|*.", and the result is
    // "emf".
    if (bar < 0 || bar + 3 > filter.size())
        return QString();
    const qsizetype from = bar + 3;
    const qsizetype next = filter.indexOf(u'|', from);
    return filter.mid(from, next < 0 ? -1 : next - from);
}
