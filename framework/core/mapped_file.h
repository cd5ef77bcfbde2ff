#pragma once

#include <QFile>
#include <QString>

#include <cstdint>

// A file mapped into memory. A read-write view writes through to the file;
// what was written is in the file at the latest after Close.
class CMappedFile
{
public:
    enum Access { Read, ReadWrite };

    CMappedFile() = default;
    ~CMappedFile() { Close(); }
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Closes what was open, then opens an existing regular file; false for a
    // missing file, a folder, a device or a pipe, or a file that cannot be
    // opened for the access.
    bool Open(const QString& path, Access access);

    // Maps the file from the offset to the end of the mapping, whose size is
    // maximumSize or, for 0, the file's size; a read-write mapping larger than
    // the file extends it. Null when nothing is open, the file or mapping is
    // empty, the offset lies past its end, or the system refuses.
    uchar* Map(uint32_t offsetLow, uint32_t offsetHigh, qint64 maximumSize = 0);
    // Size of the view last mapped.
    qint64 GetViewSize() const { return m_viewSize; }

    // Unmaps the view and closes the file.
    void Close();

private:
    QFile m_file;
    Access m_access = Read;
    uchar* m_view = nullptr;
    qint64 m_viewSize = 0;
};
