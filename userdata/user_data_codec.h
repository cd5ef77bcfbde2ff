#pragma once

// The value encodings of every user-data stream and BLOB (little-endian):
// 32-bit integers, counted UTF-16 strings, tagged variants and FILETIMEs.
// Readers never read past the device and never allocate more than a string
// may hold; a false result means the value could not be read and the caller
// stops reading that stream.

#include <QByteArrayView>
#include <QString>

#include <cstdint>

class QIODevice;

namespace UserDataCodec {

// A counted string holds at most this many bytes (terminator included).
inline constexpr uint32_t kMaxStringBytes = 1048576;

// The record types of a page's form values (its "Data" stream): a version,
// then records each starting with its type, the last of type 0.
enum FormRecordType : int32_t {
    kRecordEnd = 0,
    kRecordText = 1,     // ident, value
    kRecordTextArea = 2, // ident, value
    kRecordObject = 3,   // ident, 16-byte class identifier
    kRecordCheck = 5,    // ident, variant
    kRecordButton = 6,   // ident, kind variant, disabled variant
    kRecordSelect = 7,   // ident, 32-bit index
};
inline constexpr int32_t kFormVersion = 2;

// Variant tags the form-value records write.
inline constexpr uint16_t kTagInt32 = 3;
inline constexpr uint16_t kTagBool = 11;

bool ReadInt32(QIODevice& device, int32_t& value);
bool WriteInt32(QIODevice& device, int32_t value);
bool ReadUInt64(QIODevice& device, uint64_t& value);
bool WriteUInt64(QIODevice& device, uint64_t value);
// Reads and drops exactly size bytes; false when fewer are left.
bool Skip(QIODevice& device, qint64 size);

// The byte count n (0 for an absent text, else the UTF-16LE bytes plus the
// 2-byte terminating zero), then the n bytes. Reading refuses n = 1 and
// n > kMaxStringBytes, and a count the device cannot satisfy; n = 0 reads
// as an empty (null) text.
bool ReadString(QIODevice& device, QString& text);
bool WriteString(QIODevice& device, const QString& text);
// The size WriteString gives the text.
qint64 StringSize(const QString& text);

// A counted string as it lies in memory: its UTF-16LE units up to the first
// zero unit (the text ReadString gives), left in the caller's bytes.
struct RawString
{
    const char* bytes = nullptr;
    qsizetype units = 0;

    QString ToString() const;
    // Equal units; a total order of its own, for sorting equal texts together.
    bool operator==(const RawString& other) const;
    static int Compare(const RawString& a, const RawString& b);
};

// The same encodings read from bytes in memory: each takes its value from
// the front of data and drops what it read, and refuses what the device
// forms refuse.
bool ReadString(QByteArrayView& data, RawString& text);
bool ReadUInt64(QByteArrayView& data, uint64_t& value);

// A variant as a 16-bit tag and its value. Integer kinds keep their value
// (sign-extended where the kind is signed), floating kinds their number,
// the remaining kinds the counted string they are stored as.
struct Variant
{
    uint16_t tag = 0;
    int64_t integer = 0;
    double real = 0;
    QString text;

    // The low 16 bits of the value as the records compare them (a boolean
    // is -1 or 0); a text counts as its number, 0 when it is none.
    int16_t Value16() const;
};

// Tags 9 and 13 (objects saved through the platform's object persistence)
// cannot be read here and end the stream as a bad string does.
bool ReadVariant(QIODevice& device, Variant& variant);
bool WriteVariantBool(QIODevice& device, bool value);
bool WriteVariantInt32(QIODevice& device, int32_t value);

// FILETIME: 100-nanosecond intervals since 1601-01-01 UTC.
inline constexpr uint64_t kFileTimeOf1970 = 116444736000000000ull;
uint64_t FileTimeNow();
// Seconds since 1970 of a stored FILETIME, by direct arithmetic (no local
// time round trip, so a visit in the repeated hour of a daylight-saving
// change keeps its length). A time before 1900 gives 0; false for a value
// the platform cannot convert (above 0x7FFFFFFFFFFFFFFF).
bool FileTimeToSeconds(uint64_t fileTime, int64_t& seconds);

} // namespace UserDataCodec
