/*
 * Detects and applies the encoding of a style-sheet file. Detect tries byte-order marks first,
 * then a leading @charset rule, then whether the bytes decode as UTF-8 without error, and
 * otherwise settles on code page 1252. decode and encode both switch on the chosen kind and strip
 * or restore the mark according to byteOrderMark. The 1252 path maps bytes 0x80 to 0x9F through a
 * 32-entry table and takes every other byte as the code point of the same number.
 */
#include "editor/css/css_sheet_encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Code page 1252 at 0x80 to 0x9F; the five unassigned bytes map to the C1
// controls of the same number, so every byte reads and writes back.
const char16_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
const QByteArray kUtf16LeMark("\xFF\xFE");
const QByteArray kUtf16BeMark("\xFE\xFF");

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes); // the decoding runs when the result is taken
    return !decoder.hasError();
}

// The name in '@charset "name";' at the very start of the sheet, lower-cased.
QByteArray CharsetRule(const QByteArray& bytes)
{
    // The match is byte for byte and case-sensitive, with exactly one space and a double quote, so
    // '@CHARSET' or single quotes are not recognised.
    static const QByteArray start("@charset \"");
    if (!bytes.startsWith(start))
        return {};
    const qsizetype end = bytes.indexOf("\";", start.size());
    // An unterminated rule or a name over 40 bytes counts as no charset.
    if (end < 0 || end - start.size() > 40)
        return {};
    return bytes.mid(start.size(), end - start.size()).toLower();
}

} // namespace

CssSheetEncoding CssSheetEncoding::Detect(const QByteArray& bytes)
{
    if (bytes.startsWith(kUtf8Mark))
        return {Utf8, true};
    if (bytes.startsWith(kUtf16LeMark))
        return {Utf16LittleEndian, true};
    if (bytes.startsWith(kUtf16BeMark))
        return {Utf16BigEndian, true};
    const QByteArray charset = CharsetRule(bytes);
    // Any charset name not listed here falls through to the UTF-8 validity test below.
    if (charset == "utf-8" || charset == "utf8")
        return {Utf8, false};
    if (charset == "windows-1252" || charset == "cp1252" || charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii")
        return {Windows1252, false};
    // Pure ASCII bytes are valid UTF-8, so they come out as Utf8 without a mark.
    return {IsValidUtf8(bytes) ? Utf8 : Windows1252, false};
}

QString CssSheetEncoding::decode(const QByteArray& bytes) const
{
    switch (kind) {
    case Utf8:
        // Dropping the mark keeps it out of the text; encode puts it back from the flag.
        return QString::fromUtf8(byteOrderMark && bytes.startsWith(kUtf8Mark) ? bytes.mid(3) : bytes);
    case Utf16LittleEndian:
    case Utf16BigEndian: {
        QStringDecoder decoder(kind == Utf16LittleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        // With the flag set the first two bytes are skipped without a check, as Detect sets the
        // flag only after seeing a mark.
        return decoder.decode(byteOrderMark ? bytes.mid(2) : bytes);
    }
    case Windows1252: {
        // One character per byte, so the text is exactly as long as the bytes; for example byte
        // 0xE9 becomes U+00E9.
        QString text(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? kHigh1252[byte - 0x80] : char16_t(byte));
        }
        return text;
    }
    }
    return {};
}

QByteArray CssSheetEncoding::encode(const QString& text, bool* fellBack) const
{
    if (fellBack)
        *fellBack = false;
    switch (kind) {
    case Utf8:
        // The mark is written back only if one was there when the file was read.
        return (byteOrderMark ? kUtf8Mark : QByteArray()) + text.toUtf8();
    case Utf16LittleEndian:
    case Utf16BigEndian: {
        QStringEncoder encoder(kind == Utf16LittleEndian ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
        return (byteOrderMark ? (kind == Utf16LittleEndian ? kUtf16LeMark : kUtf16BeMark) : QByteArray()) + QByteArray(encoder.encode(text));
    }
    case Windows1252: {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            int byte = -1;
            // Code points below 0x80 and from 0xA0 to 0xFF are their own byte; 0x80 to 0x9F come
            // back only through the table's entries for the unassigned bytes.
            if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
                byte = c;
            } else {
                // A reverse lookup, scanning all 32 table entries.
                for (int k = 0; k < 32; ++k)
                    if (kHigh1252[k] == c)
                        byte = 0x80 + k;
            }
            // The first character with no byte discards the partial result and re-encodes the
            // whole text, so one such character changes the encoding of the entire file.
            if (byte < 0) {
                if (fellBack)
                    *fellBack = true;
                return kUtf8Mark + text.toUtf8();
            }
            bytes[i] = static_cast<char>(byte);
        }
        return bytes;
    }
    }
    return {};
}
