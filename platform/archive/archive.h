#pragma once

// The framework's binary archive over a QIODevice: fixed-width little-endian
// fields written in declaration order, length-prefixed strings (UTF-16 with
// the 0xFFFE marker, or 8-bit text in a code page), counts, and objects with
// class records and back-references. Every length and count read is checked
// against what the device still holds before anything is allocated; a
// malformed archive throws CArchiveException naming the offset and the reason.
// Objects made while loading are shared: an archive may refer to one object
// several times, and whatever was made before a failure is released with the
// archive.

#include "platform/archive/archive_exception.h"
#include "platform/archive/archive_object.h"
#include "platform/archive/windows_records.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <vector>

class QBuffer;
class QIODevice;

class CArchive
{
public:
    enum Mode { load, store };

    // The device must be open for reading (load) or writing (store).
    CArchive(QIODevice* device, Mode mode);
    // Loads from the bytes.
    explicit CArchive(const QByteArray& data);
    // Stores into *target, replacing what it held.
    explicit CArchive(QByteArray* target);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    // Offset in the device of the next byte to read or write.
    qint64 GetPosition() const { return m_position; }
    // Bytes left to read; nullopt when the device cannot tell (a pipe or socket).
    std::optional<qint64> BytesLeft() const;

    // Throws CArchiveException with the cause at the current offset; for
    // callers' own checks (a version too high, a schema they do not read).
    [[noreturn]] void Fail(CArchiveException::Cause cause, const QString& reason) const;

    // Classes that loading can make; ArchiveClassRegistry::global() unless set.
    void SetClassRegistry(const ArchiveClassRegistry* registry);
    // Code page of 8-bit texts; WinApi::CodePage::Ansi unless set.
    void SetCodePage(uint32_t codePage) { m_codePage = codePage; }
    uint32_t GetCodePage() const { return m_codePage; }
    // Font face names as strings (the default), or, for older files, as
    // 32-byte fields of 8-bit text in the archive's code page. Writing always
    // uses strings.
    void SetWideFaceNames(bool wide) { m_wideFaceNames = wide; }
    bool HasWideFaceNames() const { return m_wideFaceNames; }
    // The schema of the object being loaded: the one stored with its class
    // record. Outside objects, the value last set (callers store a file
    // version here); 0xFFFFFFFF when none.
    uint32_t GetObjectSchema() const { return m_objectSchema; }
    void SetObjectSchema(uint32_t schema) { m_objectSchema = schema; }

    // Fixed-width fields.
    uint8_t ReadByte();
    uint16_t ReadWord();
    uint32_t ReadDWord();
    int32_t ReadInt32() { return int32_t(ReadDWord()); }
    uint64_t ReadQWord();
    int64_t ReadInt64() { return int64_t(ReadQWord()); }
    double ReadDouble();
    QByteArray ReadBytes(qint64 size);
    void WriteByte(uint8_t v);
    void WriteWord(uint16_t v);
    void WriteDWord(uint32_t v);
    void WriteInt32(int32_t v) { WriteDWord(uint32_t(v)); }
    void WriteQWord(uint64_t v);
    void WriteInt64(int64_t v) { WriteQWord(uint64_t(v)); }
    void WriteDouble(double v);
    void WriteBytes(QByteArrayView bytes);

    // A string in either stored form: with the Unicode marker (UTF-16LE units)
    // or without it (8-bit text in the archive's code page).
    QString ReadString();
    // With the Unicode marker: 0xFF, 0xFFFE, the length in UTF-16 units
    // (a byte below 255; else 0xFF and a word below 0xFFFE; else 0xFF, 0xFFFF
    // and a dword below 0xFFFFFFFF; else that and a qword), the units.
    void WriteString(QStringView text);
    // Without the marker: the same length forms counting bytes of the code page.
    void WriteAnsiString(QStringView text);
    // A fixed field of `size` bytes of 8-bit text in the code page, ended by
    // the first zero byte. Writing cuts the text to size - 1 bytes and pads with zeros.
    QString ReadFixedAnsi(int size);
    void WriteFixedAnsi(QStringView text, int size);

    // A count: a word, or 0xFFFF and a dword when the count is 0xFFFF or more.
    uint32_t ReadCount();
    void WriteCount(uint32_t count);
    // Throws endOfFile unless `count` items of at least `minBytesEach` bytes
    // can still follow; call it before looping or allocating for a count read
    // from the archive.
    void CheckCount(uint64_t count, uint64_t minBytesEach);

    // A count, then that many strings.
    QStringList ReadStringArray();
    void WriteStringArray(const QStringList& strings);

    // An object reference: null, an object written before, or a new object
    // (preceded by its class record or its class's map index) with its data.
    std::shared_ptr<CObject> ReadObject();
    // As ReadObject; an object of another class than T is a bad-class error.
    template <class T>
    std::shared_ptr<T> ReadObjectOf();
    void WriteObject(CObject* object);

    // A count, then that many object references (null entries are kept).
    template <class T = CObject>
    std::vector<std::shared_ptr<T>> ReadObjectArray();
    // Any range of raw, shared or unique pointers to CObject-derived objects.
    template <class Range>
    void WriteObjectArray(const Range& objects);

    // Windows records, fields in declaration order.
    WinApi::POINT ReadPoint();
    WinApi::RECT ReadRect();
    WinApi::LOGPEN ReadLogPen();
    WinApi::LOGBRUSH ReadLogBrush();
    WinApi::WINDOWPLACEMENT ReadWindowPlacement();
    // Five int32, eight bytes, then the face name as a string, or as a
    // 32-byte 8-bit field when wide face names are off.
    WinApi::LOGFONT ReadLogFont();
    void WritePoint(const WinApi::POINT& p);
    void WriteRect(const WinApi::RECT& r);
    void WriteLogPen(const WinApi::LOGPEN& p);
    void WriteLogBrush(const WinApi::LOGBRUSH& b);
    void WriteWindowPlacement(const WinApi::WINDOWPLACEMENT& w);
    void WriteLogFont(const WinApi::LOGFONT& f);

private:
    // The raw 92-byte record shares the fields before the face name.
    friend QByteArray WinApi::toBytes(const WinApi::LOGFONT& f);
    friend bool WinApi::fromBytes(const QByteArray& bytes, WinApi::LOGFONT* f);
    void readLogFontHead(WinApi::LOGFONT& f);
    void writeLogFontHead(const WinApi::LOGFONT& f);

    struct LoadEntry
    {
        // A class record (object empty) or an object.
        std::shared_ptr<CObject> object;
        ArchiveClassRegistry::Factory create;
        QByteArray className;
        uint16_t schema = 0;
    };

    void readFromMemoryIfBuffer();
    qint64 memoryLeft() const;
    static QString unicodeText(const char* bytes, qsizetype units);
    void readExact(char* data, qint64 size)
    {
        if (m_inMemory && size <= m_memory.size() - m_position) {
            std::memcpy(data, m_memory.constData() + m_position, size_t(size));
            m_position += size;
            return;
        }
        readExactFromDevice(data, size);
    }
    void readExactFromDevice(char* data, qint64 size);
    void writeRaw(const char* data, qint64 size);
    void requireLoading() const;
    void requireStoring() const;
    [[noreturn]] void failAt(qint64 position, CArchiveException::Cause cause, const QString& reason) const;
    uint64_t readStringLength(bool* unicode);
    void writeStringLength(uint64_t length);
    void writeMapIndex(uint32_t index, bool isClass);
    uint32_t nextMapIndex(qint64 position);
    [[noreturn]] void failObjectClass(qint64 position, const CObject& object, const char* expected) const;
    template <class P>
    static CObject* pointerOf(const P& p);

    QIODevice* m_device = nullptr;
    std::unique_ptr<QBuffer> m_ownBuffer;
    // Loading from a plain buffer in memory: fields are taken straight from
    // its bytes (a read through the device per field costs more than the
    // field), and the buffer is put where the reads left it when the archive
    // ends, as reading through it would have.
    bool m_inMemory = false;
    bool m_memoryExhausted = false; // a read ran past the end
    QByteArray m_memory;
    QPointer<QBuffer> m_memoryDevice;
    Mode m_mode;
    qint64 m_position = 0;
    const ArchiveClassRegistry* m_classes = nullptr;
    uint32_t m_codePage;
    bool m_wideFaceNames = true;
    uint32_t m_objectSchema = 0xFFFFFFFF;
    int m_loadDepth = 0; // objects being loaded inside one another

    std::vector<LoadEntry> m_loadMap;                  // index 0 stands for null
    QHash<const CObject*, uint32_t> m_storedObjects;
    QHash<QByteArray, uint32_t> m_storedClasses;
    uint32_t m_storeCount = 1;
};

template <class T>
std::shared_ptr<T> CArchive::ReadObjectOf()
{
    const qint64 start = m_position;
    std::shared_ptr<CObject> object = ReadObject();
    if (!object)
        return nullptr;
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(object);
    if (!typed)
        failObjectClass(start, *object, typeid(T).name());
    return typed;
}

template <class T>
std::vector<std::shared_ptr<T>> CArchive::ReadObjectArray()
{
    const uint32_t count = ReadCount();
    CheckCount(count, 2); // every reference takes at least a word
    std::vector<std::shared_ptr<T>> objects;
    objects.reserve(std::min<uint32_t>(count, 4096));
    for (uint32_t i = 0; i < count; ++i)
        objects.push_back(ReadObjectOf<T>());
    return objects;
}

template <class P>
CObject* CArchive::pointerOf(const P& p)
{
    if constexpr (std::is_pointer_v<P>)
        return p;
    else
        return p.get();
}

template <class Range>
void CArchive::WriteObjectArray(const Range& objects)
{
    const auto size = std::size(objects);
    if (uint64_t(size) > 0xFFFFFFFFu)
        Fail(CArchiveException::genericException, QStringLiteral("too many objects for one array"));
    WriteCount(uint32_t(size));
    for (const auto& object : objects)
        WriteObject(pointerOf(object));
}
