/*
 * Finds a version record kept as text in a named section of a little-endian ELF executable, and
 * answers queries against it. ReadRecordSection reads the ELF header and section headers with
 * bounded reads, loads the section-name table and returns the bytes of the first section named
 * ".tessaly_version". ParseRecord checks the marker line and collects the "\path=value" lines
 * under lower-cased keys. Open and OpenRecord store the result only when parsing succeeds, and
 * QueryStringValue builds a lower-cased key from the first translation to look a value up.
 */
#include "framework/core/file_version.h"

#include <QFile>

#include <cstdint>
#include <cstring>

namespace {

const char kMarker[] = "TESSALY-VERSION-RECORD 1";
const char kSectionName[] = ".tessaly_version";
// A record is a few hundred bytes; anything far larger is not one.
constexpr quint64 kMaxRecordSize = 64 * 1024;
constexpr quint64 kMaxSectionHeaders = 65535;

// Reads exactly `size` bytes (at most 64) at the offset.
bool readAt(QFile& file, quint64 offset, quint64 size, unsigned char (*out)[64])
{
    if (size > sizeof(*out))
        return false;
    // The offset is compared with the file size before the subtraction, so offset plus size can
    // neither wrap nor run past the end of the file.
    if (offset > quint64(file.size()) || size > quint64(file.size()) - offset || !file.seek(qint64(offset)))
        return false;
    std::memset(*out, 0, sizeof(*out));
    return file.read(reinterpret_cast<char*>(*out), qint64(size)) == qint64(size);
}

QByteArray readBytes(QFile& file, quint64 offset, quint64 size)
{
    if (offset > quint64(file.size()) || size > quint64(file.size()) - offset || !file.seek(qint64(offset)))
        return {};
    QByteArray bytes = file.read(qint64(size));
    // A short read gives an empty array, which the callers treat as a failure.
    return quint64(bytes.size()) == size ? bytes : QByteArray();
}

uint64_t le(const unsigned char* p, int bytes)
{
    uint64_t value = 0;
    // Bytes are read little-endian: {0x34, 0x12} with 2 bytes gives 0x1234.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

} // namespace

std::optional<QByteArray> CFileVersion::ReadRecordSection(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    unsigned char ident[64] = {};
    // A 32-bit ELF header is only 52 bytes long, so a file too short for 64 is tried again with
    // 52.
    if (!readAt(file, 0, 64, &ident) && !readAt(file, 0, 52, &ident))
        return std::nullopt;
    // Byte 5 is the data encoding, and only little-endian files are read, as le expects; byte 4 is
    // the class, 2 for 64-bit and 1 for 32-bit.
    if (std::memcmp(ident, "\x7f" "ELF", 4) != 0 || ident[5] != 1 /* little-endian */)
        return std::nullopt;
    const bool is64 = ident[4] == 2;
    if (!is64 && ident[4] != 1)
        return std::nullopt;

    // Header fields at their ELF offsets for each class: the section header table's offset, its
    // entry size, the entry count and the index of the section-name table.
    const quint64 shoff = is64 ? le(ident + 0x28, 8) : le(ident + 0x20, 4);
    const quint64 shentsize = is64 ? le(ident + 0x3A, 2) : le(ident + 0x2E, 2);
    const quint64 shnum = is64 ? le(ident + 0x3C, 2) : le(ident + 0x30, 2);
    const quint64 shstrndx = is64 ? le(ident + 0x3E, 2) : le(ident + 0x32, 2);
    const quint64 minEntry = is64 ? 64 : 40;
    // An entry size below the class's minimum would let sectionAt read past an entry, and the name
    // table's index must be one of the entries.
    if (shoff == 0 || shentsize < minEntry || shnum == 0 || shnum > kMaxSectionHeaders || shstrndx >= shnum)
        return std::nullopt;

    struct Section
    {
        quint64 name = 0;
        quint64 offset = 0;
        quint64 size = 0;
        quint64 type = 0;
    };
    // Reads only the first minEntry bytes of an entry, which hold the name offset, type, offset
    // and size; a larger shentsize only spaces the entries further apart.
    const auto sectionAt = [&](quint64 index) -> std::optional<Section> {
        unsigned char entry[64] = {};
        if (!readAt(file, shoff + index * shentsize, minEntry, &entry))
            return std::nullopt;
        Section s;
        s.name = le(entry, 4);
        s.type = le(entry + 4, 4);
        s.offset = is64 ? le(entry + 0x18, 8) : le(entry + 0x10, 4);
        s.size = is64 ? le(entry + 0x20, 8) : le(entry + 0x14, 4);
        return s;
    };

    const auto names = sectionAt(shstrndx);
    // The name table is capped at 16 MiB before it is read whole.
    if (!names || names->size > 16 * 1024 * 1024)
        return std::nullopt;
    const QByteArray nameTable = readBytes(file, names->offset, names->size);
    if (nameTable.isEmpty())
        return std::nullopt;

    for (quint64 index = 0; index < shnum; ++index) {
        const auto section = sectionAt(index);
        if (!section)
            return std::nullopt;
        // A name offset outside the table, or a name that runs to the table's end without a
        // terminator, is skipped rather than read past.
        if (section->name >= quint64(nameTable.size()))
            continue;
        const char* name = nameTable.constData() + section->name;
        const qsizetype room = nameTable.size() - qsizetype(section->name);
        if (qstrnlen(name, size_t(room)) == size_t(room) || std::strcmp(name, kSectionName) != 0)
            continue;
        // The first section with the name decides: an empty or oversized one ends the search with
        // nothing instead of looking further.
        if (section->size == 0 || section->size > kMaxRecordSize)
            return std::nullopt;
        QByteArray bytes = readBytes(file, section->offset, section->size);
        if (bytes.isEmpty())
            return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

std::optional<QHash<QString, QString>> CFileVersion::ParseRecord(const QByteArray& record)
{
    // The section may carry the string's terminator and padding.
    QByteArray text = record;
    if (const qsizetype zero = text.indexOf('\0'); zero >= 0)
        text.truncate(zero);
    const QList<QByteArray> lines = text.split('\n');
    // The marker must be the whole first line.
    if (lines.isEmpty() || lines.first() != kMarker)
        return std::nullopt;
    QHash<QString, QString> values;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.isEmpty())
            continue;
        const qsizetype equals = line.indexOf('=');
        // Every non-empty line must begin with "\" and have a name before its first "="; one bad
        // line refuses the whole record. The value is everything after that "=", so it may hold
        // more "=".
        if (equals <= 0 || !line.startsWith('\\'))
            return std::nullopt;
        // Keys are lower-cased so lookups ignore case; a repeated key keeps its last value.
        values.insert(QString::fromUtf8(line.left(equals)).toLower(), QString::fromUtf8(line.mid(equals + 1)));
    }
    return values;
}

bool CFileVersion::Open(const QString& path)
{
    const auto record = ReadRecordSection(path);
    return record && OpenRecord(*record);
}

bool CFileVersion::OpenRecord(const QByteArray& record)
{
    auto values = ParseRecord(record);
    if (!values)
        return false;
    m_values = std::move(values);
    return true;
}

bool CFileVersion::QueryStringValue(const QString& name, QString& text) const
{
    if (!m_values)
        return false;
    const auto translation = m_values->constFind(QStringLiteral("\\varfileinfo\\translation"));
    if (translation == m_values->cend())
        return false;
    const QString first = translation->section(u' ', 0, 0, QString::SectionSkipEmpty);
    bool ok = false;
    const uint pair = first.toUInt(&ok, 16);
    // Only the first blank-separated entry counts, and it must be exactly eight hexadecimal
    // digits. Example: "040904b0" gives the pair 0x040904b0, so the language is 0409 and the code
    // page 04b0.
    if (!ok || first.size() != 8)
        return false;
    // The whole key, name included, is lower-cased to match the stored keys: ProductVersion looks
    // up "\stringfileinfo\040904b0\productversion".
    const QString key = QStringLiteral("\\stringfileinfo\\%1%2\\%3")
                            .arg(pair >> 16, 4, 16, QLatin1Char('0'))
                            .arg(pair & 0xFFFF, 4, 16, QLatin1Char('0'))
                            .arg(name)
                            .toLower();
    const auto value = m_values->constFind(key);
    if (value == m_values->cend())
        return false;
    text = *value;
    return true;
}
