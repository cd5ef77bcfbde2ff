/*
 * Copies curve entries by writing them into an in-memory archive and reading that archive back as
 * new objects.
 */
#include "gridwright/model/model_entries_copy.h"

#include "platform/archive/archive.h"

#include <QBuffer>

QByteArray ModelEntriesBytes(const std::vector<std::shared_ptr<CModelInfo>>& entries)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The archive lives in its own block, so it is destroyed, done writing, before bytes is
        // returned.
        CArchive ar(&buffer, CArchive::store);
        ar.WriteObjectArray(entries);
    }
    return bytes;
}

std::vector<std::shared_ptr<CModelInfo>> CopyModelEntries(const std::vector<std::shared_ptr<CModelInfo>>& entries)
{
    QByteArray bytes = ModelEntriesBytes(entries);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    return ar.ReadObjectArray<CModelInfo>();
}
