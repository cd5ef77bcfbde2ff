/*
 * Converts the fixed-size Windows records to and from their byte form by running each one through
 * a CArchive over a byte array, with one field writer or reader per record type. The fixed-length
 * UTF-16 face name of LOGFONT gets its own handling.
 */
#include "platform/archive/windows_records.h"

#include "platform/archive/archive.h"

#include <algorithm>

namespace WinApi {

QString faceName(const LOGFONT& font)
{
    // With no terminator in the array, end is the array's end and all 32 units are taken.
    const auto end = std::find(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    return QString::fromUtf16(font.lfFaceName, end - std::begin(font.lfFaceName));
}

void setFaceName(LOGFONT& font, QStringView name)
{
    // Zeroing first guarantees a terminator and leaves nothing over from a longer earlier name; a
    // 40-unit name keeps its first 31 units, and unit 31 stays zero.
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    const qsizetype n = std::min<qsizetype>(name.size(), kFaceNameSize - 1);
    std::copy_n(name.utf16(), n, font.lfFaceName);
}

namespace {

template <class Record, class Write>
QByteArray bytesOf(const Record& record, Write write)
{
    QByteArray bytes;
    CArchive ar(&bytes);
    write(ar, record);
    return bytes;
}

template <class Record, class Read>
bool recordOf(const QByteArray& bytes, Record* record, Read read)
{
    // The size must match exactly, for example 16 bytes for RECT or 92 for LOGFONT; on a mismatch
    // the caller's record is not touched.
    if (bytes.size() != qsizetype(sizeof(Record)))
        return false;
    CArchive ar(bytes);
    *record = read(ar);
    return true;
}

} // namespace

QByteArray toBytes(const RECT& r)
{
    return bytesOf(r, [](CArchive& ar, const RECT& v) { ar.WriteRect(v); });
}

QByteArray toBytes(const LOGPEN& p)
{
    return bytesOf(p, [](CArchive& ar, const LOGPEN& v) { ar.WriteLogPen(v); });
}

QByteArray toBytes(const LOGBRUSH& b)
{
    return bytesOf(b, [](CArchive& ar, const LOGBRUSH& v) { ar.WriteLogBrush(v); });
}

QByteArray toBytes(const WINDOWPLACEMENT& w)
{
    return bytesOf(w, [](CArchive& ar, const WINDOWPLACEMENT& v) { ar.WriteWindowPlacement(v); });
}

QByteArray toBytes(const LOGFONT& f)
{
    return bytesOf(f, [](CArchive& ar, const LOGFONT& v) {
        // 28 bytes of head fields, followed by all 32 face-name units as 16-bit words (including
        // those after the terminator), give the 92 bytes.
        ar.writeLogFontHead(v);
        for (const char16_t unit : v.lfFaceName)
            ar.WriteWord(unit);
    });
}

bool fromBytes(const QByteArray& bytes, RECT* r)
{
    return recordOf(bytes, r, [](CArchive& ar) { return ar.ReadRect(); });
}

bool fromBytes(const QByteArray& bytes, LOGPEN* p)
{
    return recordOf(bytes, p, [](CArchive& ar) { return ar.ReadLogPen(); });
}

bool fromBytes(const QByteArray& bytes, LOGBRUSH* b)
{
    return recordOf(bytes, b, [](CArchive& ar) { return ar.ReadLogBrush(); });
}

bool fromBytes(const QByteArray& bytes, WINDOWPLACEMENT* w)
{
    return recordOf(bytes, w, [](CArchive& ar) { return ar.ReadWindowPlacement(); });
}

bool fromBytes(const QByteArray& bytes, LOGFONT* f)
{
    return recordOf(bytes, f, [](CArchive& ar) {
        // Reads into a local so that the caller's record is assigned only after every field has
        // been read.
        LOGFONT font;
        ar.readLogFontHead(font);
        for (char16_t& unit : font.lfFaceName)
            unit = ar.ReadWord();
        return font;
    });
}

} // namespace WinApi
