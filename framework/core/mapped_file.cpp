/*
 * Wraps a QFile so one regular file can be opened and one view of it mapped at a time; Map needs a
 * prior successful Open, and Close unmaps before closing.
 */
#include "framework/core/mapped_file.h"

#include <QFileInfo>

bool CMappedFile::Open(const QString& path, Access access)
{
    Close();
    // Only regular files: opening a pipe would block, and a folder or device
    // cannot be mapped.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    m_file.setFileName(path);
    const QIODevice::OpenMode mode = access == Read ? QIODevice::ReadOnly : QIODevice::ReadWrite;
    if (!m_file.open(mode | QIODevice::ExistingOnly))
        return false;
    m_access = access;
    return true;
}

uchar* CMappedFile::Map(uint32_t offsetLow, uint32_t offsetHigh, qint64 maximumSize)
{
    if (!m_file.isOpen() || maximumSize < 0)
        return nullptr;
    // Mapping again unmaps the earlier view first, so a pointer from an earlier Map is no longer
    // usable.
    if (m_view) {
        m_file.unmap(m_view);
        m_view = nullptr;
        m_viewSize = 0;
    }
    const qint64 offset = qint64((uint64_t(offsetHigh) << 32) | offsetLow);
    const qint64 fileSize = m_file.size();
    const qint64 mappingSize = maximumSize > 0 ? maximumSize : fileSize;
    // With a 100-byte file and maximumSize 0 the mapping is 100 bytes, so offset 100 returns null
    // and offset 40 gives a 60-byte view.
    if (mappingSize <= 0 || offset < 0 || offset >= mappingSize)
        return nullptr;
    if (mappingSize > fileSize) {
        if (m_access == Read || !m_file.resize(mappingSize))
            return nullptr;
    }
    m_view = m_file.map(offset, mappingSize - offset);
    m_viewSize = m_view ? mappingSize - offset : 0;
    return m_view;
}

void CMappedFile::Close()
{
    if (m_view) {
        m_file.unmap(m_view);
        m_view = nullptr;
        m_viewSize = 0;
    }
    if (m_file.isOpen()) {
        m_file.flush();
        m_file.close();
    }
}
