#pragma once

// The bytes of one BLOB column in memory, as a random-access device: filled
// from a row that a query returned, or written by a framework archive and
// then bound as the BLOB value of an insert or update. It lives for one
// operation of the SQL back end.
//
// Besides the QIODevice interface it keeps the stream calls the back end
// was written against, with their results: a short read is S_FALSE with the
// count of the bytes there were, a read or write of 0 bytes S_OK, a null
// buffer STG_E_INVALIDPOINTER.

#include "platform/winapi/hresult.h"

#include <QByteArray>
#include <QIODevice>

#include <cstdint>

class CSqlBlob : public QIODevice
{
public:
    enum class Origin { Begin, Current, End };

    // Open for reading and writing, empty, at position 0.
    CSqlBlob();
    // Holds the bytes, at position 0.
    explicit CSqlBlob(const QByteArray& bytes);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_data.size(); }
    bool seek(qint64 pos) override;

    HRESULT Read(void* buffer, uint32_t size, uint32_t* read);
    HRESULT Write(const void* buffer, uint32_t size, uint32_t* written);
    // S_FALSE, the position kept, for a position before the start or one
    // the memory cannot hold.
    HRESULT Seek(int64_t offset, Origin origin, uint64_t* newPosition);

    // Appends what the device still holds, read in blocks of 4096 bytes
    // until one comes back short, and moves to the start. The device's
    // failure to read (a negative count) is its result; what was read
    // before stays.
    HRESULT LoadFromStream(QIODevice& source);
    void SeekToBegin() { seek(0); }
    qint64 GetLength() const { return m_data.size(); }

    const QByteArray& Data() const { return m_data; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray m_data;
};
