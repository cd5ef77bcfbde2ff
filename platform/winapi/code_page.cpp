/*
 * Converts between QString and the bytes of Windows-numbered code pages without Windows. UTF-16
 * and UTF-8 are handled directly. Single-byte pages go through 256-entry tables that are built
 * from iconv once and then cached. Multi-byte pages get a fresh iconv stream on each call. Every
 * converter substitutes rather than stops on bad input and reports that through the optional ok
 * flag, which setOk writes only when the caller passed one. Byte order marks are detected and
 * produced separately, and a name table maps charset labels to code pages and back.
 */
#include "platform/winapi/code_page.h"

#include "platform/winapi/lang_id.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringConverter>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace WinApi {

namespace {

// Written into decoded text wherever input bytes have no character; encoding writes kDefaultByte
// instead.
constexpr char16_t kReplacementCharacter = u'\uFFFD';
constexpr char kDefaultByte = '?';

// Picks the converter in multiByteToWide and wideToMultiByte; only SingleByte and MultiByte
// entries carry an iconv name, and the three Unicode kinds leave it null.
enum class Kind { Utf16LE, Utf16BE, Utf8, SingleByte, MultiByte };

struct CodePageEntry {
    uint32_t codePage;
    Kind kind;
    const char* iconvName;
    // Windows fills the unassigned bytes 0x80-0x9F of its own single-byte code
    // pages with the C1 controls of the same value, so such bytes survive a round trip.
    bool c1Controls;
};

// Searched linearly by code page number; a page missing here is unsupported everywhere in this
// file, isCodePageSupported included. Two numbers can share one iconv name and then decode alike,
// though each gets its own cached table.
constexpr std::array kCodePages{
    CodePageEntry{CodePage::Utf16LE, Kind::Utf16LE, nullptr, false},
    CodePageEntry{CodePage::Utf16BE, Kind::Utf16BE, nullptr, false},
    CodePageEntry{CodePage::Utf8, Kind::Utf8, nullptr, false},
    CodePageEntry{437, Kind::SingleByte, "CP437", false},
    CodePageEntry{866, Kind::SingleByte, "CP866", false},
    CodePageEntry{874, Kind::SingleByte, "CP874", true},
    CodePageEntry{932, Kind::MultiByte, "CP932", false},
    CodePageEntry{936, Kind::MultiByte, "CP936", false},
    CodePageEntry{949, Kind::MultiByte, "CP949", false},
    CodePageEntry{950, Kind::MultiByte, "CP950", false},
    CodePageEntry{1250, Kind::SingleByte, "CP1250", true},
    CodePageEntry{1251, Kind::SingleByte, "CP1251", true},
    CodePageEntry{1252, Kind::SingleByte, "CP1252", true},
    CodePageEntry{1253, Kind::SingleByte, "CP1253", true},
    CodePageEntry{1254, Kind::SingleByte, "CP1254", true},
    CodePageEntry{1255, Kind::SingleByte, "CP1255", true},
    CodePageEntry{1256, Kind::SingleByte, "CP1256", true},
    CodePageEntry{1257, Kind::SingleByte, "CP1257", true},
    CodePageEntry{1258, Kind::SingleByte, "CP1258", true},
    CodePageEntry{10000, Kind::SingleByte, "MACINTOSH", false},
    CodePageEntry{20866, Kind::SingleByte, "KOI8-R", false},
    CodePageEntry{21866, Kind::SingleByte, "KOI8-U", false},
    CodePageEntry{28591, Kind::SingleByte, "ISO-8859-1", false},
    CodePageEntry{28592, Kind::SingleByte, "ISO-8859-2", false},
    CodePageEntry{28593, Kind::SingleByte, "ISO-8859-3", false},
    CodePageEntry{28594, Kind::SingleByte, "ISO-8859-4", false},
    CodePageEntry{28595, Kind::SingleByte, "ISO-8859-5", false},
    CodePageEntry{28596, Kind::SingleByte, "ISO-8859-6", false},
    CodePageEntry{28597, Kind::SingleByte, "ISO-8859-7", false},
    CodePageEntry{28598, Kind::SingleByte, "ISO-8859-8", false},
    CodePageEntry{28599, Kind::SingleByte, "ISO-8859-9", false},
    CodePageEntry{28603, Kind::SingleByte, "ISO-8859-13", false},
    CodePageEntry{28605, Kind::SingleByte, "ISO-8859-15", false},
    CodePageEntry{38598, Kind::SingleByte, "ISO-8859-8", false},
    CodePageEntry{50220, Kind::MultiByte, "ISO-2022-JP", false},
    CodePageEntry{51932, Kind::MultiByte, "EUC-JP", false},
    CodePageEntry{54936, Kind::MultiByte, "GB18030", false},
};

const CodePageEntry* findEntry(uint32_t codePage)
{
    // Ansi is resolved to the code page of the system UI language before the search, so it is
    // supported only when that resolved page is listed.
    if (codePage == CodePage::Ansi)
        codePage = ansiCodePageOf(systemDefaultUILanguage());
    for (const CodePageEntry& entry : kCodePages) {
        if (entry.codePage == codePage)
            return &entry;
    }
    return nullptr;
}

void setOk(bool* ok, bool value)
{
    if (ok)
        *ok = value;
}

// Owns one iconv descriptor, and copying is deleted so the descriptor is closed exactly once. A
// failed open leaves the POSIX value (iconv_t)-1, which isOpen tests and every caller checks
// before converting.
class Iconv
{
public:
    Iconv(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (isOpen())
            iconv_close(m_handle);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool isOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // One conversion step; returns errno of the step (0 on success).
    int convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft)
    {
        // POSIX iconv takes a non-const char**, so the cast only fits the signature; the pointer
        // is written back so the caller sees how far input advanced. With no input left, the null
        // input pointer asks iconv to write any closing shift sequence.
        char* input = const_cast<char*>(in);
        const size_t result = iconv(m_handle, inLeft ? &input : nullptr, &inLeft, &out, &outLeft);
        in = input;
        return result == static_cast<size_t>(-1) ? errno : 0;
    }

    // Four null arguments return the descriptor to its initial shift state, so a previous byte or
    // a bad sequence cannot colour what follows.
    void reset() { iconv(m_handle, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_handle;
};

// Decode and encode tables of a single-byte code page, built once from iconv
// byte by byte. Decoding each byte on its own keeps the code page's combining
// marks as separate characters, as Windows gives them.
struct SingleByteTable {
    // Marks a byte with no single-unit character; decoding turns it into U+FFFD and encoding never
    // produces such a byte.
    static constexpr char16_t kUndefined = u'\uFFFF';
    std::array<char16_t, 256> toUnicode{};
    // Keeps only the first byte found for each unit, so when two bytes decode to the same unit,
    // encoding always writes the lower one.
    QHash<char16_t, uint8_t> fromUnicode;
};

std::unique_ptr<SingleByteTable> buildTable(const CodePageEntry& entry)
{
    // A page iconv cannot open yields no table, and singleByteTable caches that null too, so later
    // calls fail at once with ok false instead of retrying.
    Iconv cd("UTF-16LE", entry.iconvName);
    if (!cd.isOpen())
        return nullptr;
    auto table = std::make_unique<SingleByteTable>();
    for (int byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        const char* inPtr = &in;
        size_t inLeft = 1;
        char out[16];
        char* outPtr = out;
        size_t outLeft = sizeof out;
        // Resetting before each byte keeps any state left by the previous byte from shifting this
        // one; the second call, with zero input, flushes anything iconv held back.
        cd.reset();
        int error = cd.convert(inPtr, inLeft, outPtr, outLeft);
        if (error == 0) {
            size_t zero = 0;
            error = cd.convert(inPtr, zero, outPtr, outLeft); // flush a held character
        }
        char16_t unit = SingleByteTable::kUndefined;
        // Only an output of exactly one UTF-16 unit counts: a byte that fails, yields nothing, or
        // yields two units stays undefined.
        if (error == 0 && outPtr - out == 2)
            unit = static_cast<char16_t>(static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8));
        // For example, if iconv rejects byte 0x81 of a flagged page, it becomes U+0081 here, and
        // encoding U+0081 gives back 0x81.
        if (unit == SingleByteTable::kUndefined && entry.c1Controls && byte >= 0x80 && byte <= 0x9F)
            unit = static_cast<char16_t>(byte);
        table->toUnicode[byte] = unit;
        if (unit != SingleByteTable::kUndefined && !table->fromUnicode.contains(unit))
            table->fromUnicode.insert(unit, static_cast<uint8_t>(byte));
    }
    return table;
}

const SingleByteTable* singleByteTable(const CodePageEntry& entry)
{
    // The mutex covers both the lookup and the build, so two threads asking for the same page
    // build it only once. The table object never moves and entries are never removed, so the
    // returned raw pointer stays valid after the lock is released.
    static QMutex mutex;
    static QHash<uint32_t, std::shared_ptr<const SingleByteTable>> tables;
    QMutexLocker lock(&mutex);
    auto it = tables.constFind(entry.codePage);
    if (it == tables.constEnd())
        it = tables.insert(entry.codePage, std::shared_ptr<const SingleByteTable>(buildTable(entry)));
    return it->get();
}

QString decodeUtf16(const QByteArray& bytes, bool bigEndian, bool* ok)
{
    // An odd trailing byte belongs to no unit: it is dropped, one U+FFFD is appended and ok is
    // false. For example, the three bytes 41 00 42 read little-endian give "A" followed by U+FFFD.
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    for (qsizetype i = 0; i < units; ++i) {
        const uint8_t first = data[2 * i];
        const uint8_t second = data[2 * i + 1];
        text[i] = QChar(bigEndian ? char16_t((first << 8) | second) : char16_t((second << 8) | first));
    }
    const bool complete = bytes.size() % 2 == 0;
    if (!complete)
        text.append(QChar(kReplacementCharacter));
    setOk(ok, complete);
    return text;
}

QByteArray encodeUtf16(const QString& text, bool bigEndian)
{
    // Copies units as they are, so unpaired surrogates pass through; this is why wideToMultiByte
    // reports both UTF-16 encodings as always succeeding.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes[2 * i] = bigEndian ? high : low;
        bytes[2 * i + 1] = bigEndian ? low : high;
    }
    return bytes;
}

QString decodeUtf8(const QByteArray& bytes, bool* ok)
{
    // A leading U+FEFF is text like any other here; callers that expect a mark strip it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // Invalid sequences come back as replacement characters and set hasError, which becomes ok
    // false.
    setOk(ok, !decoder.hasError());
    return text;
}

QByteArray encodeUtf8(const QString& text, bool* ok)
{
    // An unpaired surrogate has no UTF-8 form; it becomes U+FFFD.
    QString sound = text;
    bool clean = true;
    for (qsizetype i = 0; i < sound.size(); ++i) {
        const QChar c = sound.at(i);
        // A high surrogate directly followed by a low one is a valid pair, and both are stepped
        // over. Any other surrogate is lone, such as a low surrogate first or a high one at the
        // very end.
        if (c.isHighSurrogate() && i + 1 < sound.size() && sound.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            sound[i] = QChar(kReplacementCharacter);
            clean = false;
        }
    }
    setOk(ok, clean);
    return sound.toUtf8();
}

QString decodeSingleByte(const SingleByteTable& table, const QByteArray& bytes, bool* ok)
{
    // One character per byte, looked up directly in the 256-entry table, so the text is exactly as
    // long as the input.
    QString text(bytes.size(), Qt::Uninitialized);
    bool clean = true;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        char16_t unit = table.toUnicode[static_cast<uint8_t>(bytes.at(i))];
        if (unit == SingleByteTable::kUndefined) {
            unit = kReplacementCharacter;
            clean = false;
        }
        text[i] = QChar(unit);
    }
    setOk(ok, clean);
    return text;
}

QByteArray encodeSingleByte(const SingleByteTable& table, const QString& text, bool* ok)
{
    // One byte per UTF-16 unit; each unit with no byte in the table becomes kDefaultByte and ok is
    // false.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bool clean = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto it = table.fromUnicode.constFind(text.at(i).unicode());
        if (it == table.fromUnicode.constEnd()) {
            bytes[i] = kDefaultByte;
            clean = false;
        } else {
            bytes[i] = static_cast<char>(*it);
        }
    }
    setOk(ok, clean);
    return bytes;
}

// Runs iconv over the whole input. On a sequence it cannot convert it writes
// the replacement and skips `skip` input bytes, so bad input never stops it.
QByteArray convertWithIconv(Iconv& cd, const char* in, size_t inLeft, const QByteArray& replacement,
                            size_t skip, bool* ok)
{
    QByteArray out;
    bool clean = true;
    char buffer[4096];
    // Each round converts into the fixed buffer and appends what was written; E2BIG only means the
    // buffer filled, so the loop carries on with the input that remains.
    while (true) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        // Once input is exhausted, one more round runs with zero bytes, which Iconv::convert turns
        // into the flush call; only after that round does the loop end.
        const bool flushing = inLeft == 0;
        const int error = cd.convert(in, inLeft, outPtr, outLeft);
        out.append(buffer, outPtr - buffer);
        if (error == E2BIG)
            continue;
        // With skip 1 over bytes A B C where B is rejected, A is written, then the replacement, B
        // is skipped and conversion resumes at C.
        if (error == EILSEQ || error == EINVAL) {
            clean = false;
            out.append(replacement);
            // An incomplete sequence at the end is replaced as a whole.
            const size_t drop = error == EINVAL ? inLeft : std::min(skip, inLeft);
            // Nothing left to skip means the error came from the flush itself, and stopping here
            // keeps the loop from repeating it forever.
            if (drop == 0)
                break;
            in += drop;
            inLeft -= drop;
            // The skipped bytes may have left iconv mid-sequence, so its state starts over.
            cd.reset();
            continue;
        }
        // Any other errno ends conversion with what was produced so far, and ok is false.
        if (error != 0) {
            clean = false;
            break;
        }
        if (flushing)
            break;
    }
    setOk(ok, clean);
    return out;
}

QString decodeMultiByte(const CodePageEntry& entry, const QByteArray& bytes, bool* ok)
{
    Iconv cd("UTF-16LE", entry.iconvName);
    if (!cd.isOpen()) {
        setOk(ok, false);
        return {};
    }
    // The replacement is spliced into the UTF-16LE output stream, so it is written in that
    // stream's byte form; with skip 1, each rejected input byte costs one replacement.
    static const QByteArray replacement("\xFD\xFF", 2);
    const QByteArray utf16 = convertWithIconv(cd, bytes.constData(), bytes.size(), replacement, 1, ok);
    // Passing null keeps the ok that convertWithIconv already reported.
    return decodeUtf16(utf16, false, nullptr);
}

QByteArray encodeMultiByte(const CodePageEntry& entry, const QString& text, bool* ok)
{
    Iconv cd(entry.iconvName, "UTF-16LE");
    if (!cd.isOpen()) {
        setOk(ok, false);
        return {};
    }
    const QByteArray utf16 = encodeUtf16(text, false);
    // Skip 2 steps over one UTF-16 unit of input, so each unconvertible unit becomes a single
    // kDefaultByte.
    return convertWithIconv(cd, utf16.constData(), utf16.size(), QByteArray(1, kDefaultByte), 2, ok);
}

// The first name of each code page is the one pages are written with.
struct CharsetName {
    const char* name;
    uint32_t codePage;
};

// Searched in order in both directions: a label lookup matches any alias, while charsetOfCodePage
// returns the first name listed, so 932 gives "shift_jis" and not "sjis".
constexpr std::array kCharsets{
    CharsetName{"utf-8", CodePage::Utf8},          CharsetName{"utf8", CodePage::Utf8},
    CharsetName{"unicode", CodePage::Utf16LE},     CharsetName{"utf-16", CodePage::Utf16LE},
    CharsetName{"utf-16le", CodePage::Utf16LE},    CharsetName{"unicodeFFFE", CodePage::Utf16BE},
    CharsetName{"utf-16be", CodePage::Utf16BE},    CharsetName{"windows-874", 874},
    CharsetName{"tis-620", 874},                   CharsetName{"shift_jis", 932},
    CharsetName{"shift-jis", 932},                 CharsetName{"sjis", 932},
    CharsetName{"x-sjis", 932},                    CharsetName{"windows-31j", 932},
    CharsetName{"gb2312", 936},                    CharsetName{"gbk", 936},
    CharsetName{"ks_c_5601-1987", 949},            CharsetName{"euc-kr", 949},
    CharsetName{"big5", 950},                      CharsetName{"windows-1250", 1250},
    CharsetName{"windows-1251", 1251},             CharsetName{"windows-1252", 1252},
    CharsetName{"windows-1253", 1253},             CharsetName{"windows-1254", 1254},
    CharsetName{"windows-1255", 1255},             CharsetName{"windows-1256", 1256},
    CharsetName{"windows-1257", 1257},             CharsetName{"windows-1258", 1258},
    CharsetName{"koi8-r", CodePage::Koi8R},        CharsetName{"iso-8859-1", 28591},
    CharsetName{"latin1", 28591},                  CharsetName{"iso-8859-2", 28592},
    CharsetName{"iso-8859-3", 28593},              CharsetName{"iso-8859-4", 28594},
    CharsetName{"iso-8859-5", 28595},              CharsetName{"iso-8859-6", 28596},
    CharsetName{"iso-8859-7", 28597},              CharsetName{"iso-8859-8", 28598},
    CharsetName{"iso-8859-9", 28599},              CharsetName{"iso-8859-13", 28603},
    CharsetName{"iso-8859-15", 28605},             CharsetName{"iso-8859-8-i", 38598},
    CharsetName{"koi8-u", 21866},                  CharsetName{"ibm866", 866},
    CharsetName{"cp866", 866},                     CharsetName{"macintosh", 10000},
    CharsetName{"euc-jp", 51932},                  CharsetName{"iso-2022-jp", 50220},
    CharsetName{"gb18030", 54936},
};

} // namespace

bool isCodePageSupported(uint32_t codePage)
{
    return findEntry(codePage) != nullptr;
}

QString multiByteToWide(uint32_t codePage, const QByteArray& bytes, bool* ok)
{
    const CodePageEntry* entry = findEntry(codePage);
    if (!entry) {
        setOk(ok, false);
        return {};
    }
    // Each path sets ok itself; the SingleByte case falls through to the failure below only when
    // no table could be built.
    switch (entry->kind) {
    case Kind::Utf16LE:
        return decodeUtf16(bytes, false, ok);
    case Kind::Utf16BE:
        return decodeUtf16(bytes, true, ok);
    case Kind::Utf8:
        return decodeUtf8(bytes, ok);
    case Kind::SingleByte:
        if (const SingleByteTable* table = singleByteTable(*entry))
            return decodeSingleByte(*table, bytes, ok);
        break;
    case Kind::MultiByte:
        return decodeMultiByte(*entry, bytes, ok);
    }
    setOk(ok, false);
    return {};
}

QByteArray wideToMultiByte(uint32_t codePage, const QString& text, bool* ok)
{
    const CodePageEntry* entry = findEntry(codePage);
    if (!entry) {
        setOk(ok, false);
        return {};
    }
    switch (entry->kind) {
    case Kind::Utf16LE:
        setOk(ok, true);
        return encodeUtf16(text, false);
    case Kind::Utf16BE:
        setOk(ok, true);
        return encodeUtf16(text, true);
    case Kind::Utf8:
        return encodeUtf8(text, ok);
    case Kind::SingleByte:
        if (const SingleByteTable* table = singleByteTable(*entry))
            return encodeSingleByte(*table, text, ok);
        break;
    case Kind::MultiByte:
        return encodeMultiByte(*entry, text, ok);
    }
    setOk(ok, false);
    return {};
}

ByteOrderMark detectByteOrderMark(const QByteArray& head)
{
    // The UTF-8 mark is tested first, and the two UTF-16 marks differ in their first byte, so
    // their order does not matter. The empty result means no mark.
    if (head.startsWith("\xEF\xBB\xBF"))
        return {CodePage::Utf8, 3};
    if (head.startsWith("\xFF\xFE"))
        return {CodePage::Utf16LE, 2};
    if (head.startsWith("\xFE\xFF"))
        return {CodePage::Utf16BE, 2};
    return {};
}

QByteArray byteOrderMark(uint32_t codePage)
{
    // Only the three Unicode pages have a mark; any other page, Ansi included, gives an empty
    // array.
    switch (codePage) {
    case CodePage::Utf8:
        return QByteArrayLiteral("\xEF\xBB\xBF");
    case CodePage::Utf16LE:
        return QByteArrayLiteral("\xFF\xFE");
    case CodePage::Utf16BE:
        return QByteArrayLiteral("\xFE\xFF");
    default:
        return {};
    }
}

QString decodeWithByteOrderMark(const QByteArray& bytes, uint32_t fallbackCodePage, bool* ok)
{
    const ByteOrderMark mark = detectByteOrderMark(bytes);
    // A mark overrides the fallback page and is stripped before decoding, so FF FE followed by
    // text bytes decodes from offset 2 as UTF-16LE.
    if (mark.found())
        return multiByteToWide(mark.codePage, bytes.mid(mark.length), ok);
    return multiByteToWide(fallbackCodePage, bytes, ok);
}

bool isTextUnicode(const QByteArray& bytes)
{
    const ByteOrderMark mark = detectByteOrderMark(bytes);
    // A mark settles the answer: only the little-endian UTF-16 mark counts, so UTF-8 and
    // big-endian marks give false.
    if (mark.found())
        return mark.codePage == CodePage::Utf16LE;
    // Little-endian UTF-16 comes in whole two-byte units, so an odd length, or less than one unit,
    // is ruled out.
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return false;
    // Without a mark, little-endian UTF-16 of mostly Latin text shows itself by
    // zero high bytes; 8-bit text practically never holds a zero byte. Units
    // that are wholly zero (a terminator) count for neither side.
    qsizetype zeroHigh = 0;
    qsizetype zeroLow = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const bool lowZero = bytes.at(i) == 0;
        const bool highZero = bytes.at(i + 1) == 0;
        if (highZero && !lowZero)
            ++zeroHigh;
        else if (lowZero && !highZero)
            ++zeroLow;
    }
    // For example, 41 00 42 00 has two units with a zero high byte and none with a zero low byte,
    // so the answer is true; a tie, including all-zero input, gives false.
    return zeroHigh > zeroLow;
}

uint32_t codePageOfCharset(QStringView charset)
{
    // Surrounding whitespace is ignored and case does not matter; an unknown label gives 0.
    const QStringView name = charset.trimmed();
    for (const CharsetName& entry : kCharsets) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.codePage;
    }
    return 0;
}

QString charsetOfCodePage(uint32_t codePage)
{
    for (const CharsetName& entry : kCharsets) {
        if (entry.codePage == codePage)
            return QString::fromLatin1(entry.name);
    }
    // A page with no listed label, such as 437, gives an empty string.
    return {};
}

} // namespace WinApi
