/*
 * Finds the charset a page declares by scanning its first bytes the way the HTML standard's
 * prescan does, maps charset labels to Windows code pages, and encodes page text into a code page.
 * declaredCharset walks the bytes, skipping comments, declarations and the attributes of other
 * tags. It hands each META element to metaCharset, which reads attributes with getAttribute and a
 * content value with charsetOfContent. A declared label counts only when codePageOfLabel knows it,
 * and the first unknown one is kept as a fallback. encodeWithReferences converts text through
 * encodeRange, which writes characters the code page lacks as numeric references.
 */
#include "platform/html/html_charset.h"

#include "platform/libxml/xml_chars.h"
#include "platform/winapi/code_page.h"

#include <QList>

namespace HtmlCharset {

namespace {

// Encodes text[from, to); halves a failing range until the characters that
// the code page cannot hold are found, so clean text costs one conversion.
void encodeRange(uint32_t codePage, const QString& text, qsizetype from, qsizetype to, QByteArray& out)
{
    // An empty range adds nothing. The split below never produces one, but the first call does
    // when the text is empty.
    if (from >= to)
        return;
    bool ok = true;
    // The whole range is tried first, so when the code page holds every character this one call is
    // all the work. A false ok sends the range on to be split.
    const QByteArray bytes = WinApi::wideToMultiByte(codePage, text.mid(from, to - from), &ok);
    if (ok) {
        out += bytes;
        return;
    }
    const qsizetype length = to - from;
    // Two units that form one surrogate pair are one character, so they get a single reference and
    // are never written as two halves.
    const bool pair = length == 2 && text.at(from).isHighSurrogate() && text.at(from + 1).isLowSurrogate();
    if (length == 1 || pair) {
        // A pair is combined into its code point, so U+1F600 becomes "&#128512;" rather than two
        // references to its halves.
        const char32_t code = pair ? QChar::surrogateToUcs4(text.at(from), text.at(from + 1)) : text.at(from).unicode();
        // The reference itself is written in the code page (UTF-16 too).
        const QString reference = QStringLiteral("&#") + QString::number(static_cast<uint32_t>(code)) + u';';
        out += WinApi::wideToMultiByte(codePage, reference);
        return;
    }
    // Worked example: "aé€" in a code page holding a and é but not €. The whole fails, and middle
    // = 1 splits it into "a", which converts, and "é€". That fails again and splits into "é" and
    // "€", so only "€" becomes "&#8364;".
    qsizetype middle = from + length / 2;
    // A split between a high and a low surrogate would leave each half failing on its own, so the
    // middle moves past the low one.
    if (text.at(middle).isLowSurrogate() && text.at(middle - 1).isHighSurrogate())
        ++middle;
    // Keeps both halves non-empty, so each recursive call works on a shorter range and the
    // recursion ends.
    if (middle >= to)
        middle = from + 1;
    encodeRange(codePage, text, from, middle, out);
    encodeRange(codePage, text, middle, to, out);
}

} // namespace

// ---- The HTML standard's prescan of a byte stream for its encoding ----

namespace {

// The prescan looks at no more than this many bytes of the head.
constexpr qsizetype kPrescanBytes = 1024;

// HTML's ASCII white space: tab, line feed, form feed, carriage return and space. Other bytes,
// such as vertical tab, count as part of names and values.
bool isSpaceByte(char c)
{
    return c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20;
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Lower-cases ASCII only, so bytes of other encodings are never altered.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Compares bytes from pos against text, which must be given in lower case. Running off the end of
// bytes counts as a mismatch.
bool startsWithNoCase(const QByteArray& bytes, qsizetype pos, const char* text)
{
    for (qsizetype i = 0; text[i]; ++i) {
        if (pos + i >= bytes.size() || lower(bytes[pos + i]) != text[i])
            return false;
    }
    return true;
}

// One attribute as the prescan reads it: name and value are both ASCII-lower-cased bytes, and the
// value is empty when none is given.
struct Attribute
{
    QByteArray name;
    QByteArray value;
};

// "Get an attribute": false when the tag ends (or the bytes do).
bool getAttribute(const QByteArray& b, qsizetype& pos, Attribute& attribute)
{
    const qsizetype end = b.size();
    // Slashes and white space before a name are skipped. A '>' or the end of the bytes means there
    // are no more attributes.
    while (pos < end && (isSpaceByte(b[pos]) || b[pos] == '/'))
        ++pos;
    if (pos >= end || b[pos] == '>')
        return false;
    // Reset so that a name or value from the previous call never leaks into this one.
    attribute = {};
    for (;; ++pos) {
        if (pos >= end)
            return false;
        const char c = b[pos];
        // A '=' ends the name only after at least one byte, so a leading '=' becomes part of the
        // name.
        if (c == '=' && !attribute.name.isEmpty()) {
            ++pos;
            break;
        }
        // After white space, the attribute has a value only when the next non-space byte is '='.
        // Otherwise it has no value, and pos is left on that byte, which starts the next
        // attribute.
        if (isSpaceByte(c)) {
            while (pos < end && isSpaceByte(b[pos]))
                ++pos;
            if (pos >= end || b[pos] != '=')
                return pos < end;
            ++pos;
            break;
        }
        // A '/' or '>' ends an attribute with no value. pos stays on it, so the next call sees the
        // slash or the end of the tag.
        if (c == '/' || c == '>')
            return true;
        attribute.name += lower(c);
    }
    while (pos < end && isSpaceByte(b[pos]))
        ++pos;
    if (pos >= end)
        return false;
    // Worked example: charset="UTF-8"> gives name "charset", value "utf-8", and pos just past the
    // closing quote. An unclosed quote runs to the end of the bytes and fails.
    if (b[pos] == '"' || b[pos] == '\'') {
        const char quote = b[pos++];
        for (; pos < end; ++pos) {
            if (b[pos] == quote) {
                ++pos;
                return true;
            }
            attribute.value += lower(b[pos]);
        }
        return false;
    }
    if (b[pos] == '>')
        return true;
    // An unquoted value runs to white space or '>'. Failing when the bytes end means a tag cut off
    // in the middle of a value is not counted.
    for (; pos < end && !isSpaceByte(b[pos]) && b[pos] != '>'; ++pos)
        attribute.value += lower(b[pos]);
    return pos < end;
}

// "Extract a character encoding from a meta element" (its content value).
QByteArray charsetOfContent(const QByteArray& content)
{
    qsizetype pos = 0;
    while (true) {
        // The search is case-sensitive; this works because getAttribute has already lower-cased
        // the value.
        const qsizetype found = content.indexOf("charset", pos);
        if (found < 0)
            return {};
        pos = found + 7;
        while (pos < content.size() && isSpaceByte(content[pos]))
            ++pos;
        // A "charset" not followed by '=' is no declaration, and the search goes on after it. So
        // "charsetx; charset=utf-8" still finds utf-8.
        if (pos >= content.size() || content[pos] != '=')
            continue;
        ++pos;
        while (pos < content.size() && isSpaceByte(content[pos]))
            ++pos;
        if (pos >= content.size())
            return {};
        const char first = content[pos];
        // A quoted value runs to the matching quote, and without one there is no answer. Example:
        // "text/html; charset='koi8-r'" gives koi8-r.
        if (first == '"' || first == '\'') {
            const qsizetype close = content.indexOf(first, pos + 1);
            return close < 0 ? QByteArray() : content.mid(pos + 1, close - pos - 1);
        }
        // An unquoted value stops at white space or ';', so "charset=utf-8; x" gives utf-8.
        qsizetype stop = pos;
        while (stop < content.size() && !isSpaceByte(content[stop]) && content[stop] != ';')
            ++stop;
        return content.mid(pos, stop - pos);
    }
}

// The charset of one META element whose attributes start at pos; empty
// when it declares none the way the standard counts.
QByteArray metaCharset(const QByteArray& b, qsizetype& pos)
{
    // Attribute names already seen; only the first occurrence of each name counts.
    QList<QByteArray> seen;
    bool gotPragma = false;
    // Unknown means nothing was declared. Yes means the charset came from content and needs
    // http-equiv="content-type". No means it came from a charset attribute and needs nothing more.
    enum class NeedPragma { Unknown, Yes, No } need = NeedPragma::Unknown;
    QByteArray charset;
    Attribute attribute;
    while (getAttribute(b, pos, attribute)) {
        if (seen.contains(attribute.name))
            continue;
        seen.append(attribute.name);
        if (attribute.name == "http-equiv") {
            gotPragma = gotPragma || attribute.value == "content-type";
        } else if (attribute.name == "content") {
            const QByteArray found = charsetOfContent(attribute.value).trimmed();
            // A content charset is taken only when nothing has been found yet. A charset attribute
            // that came first therefore keeps its value and its need of No.
            if (!found.isEmpty() && charset.isEmpty()) {
                charset = found;
                need = NeedPragma::Yes;
            }
        } else if (attribute.name == "charset") {
            // A charset attribute replaces a charset taken from content, whichever came first, and
            // drops the need for http-equiv.
            charset = attribute.value.trimmed();
            need = NeedPragma::No;
        }
    }
    // Example: <meta content="text/html; charset=utf-8"> without http-equiv gives nothing. With
    // http-equiv="Content-Type", in any attribute order, it gives utf-8.
    if (need == NeedPragma::Unknown || (need == NeedPragma::Yes && !gotPragma))
        return {};
    return charset;
}

} // namespace

QString declaredCharset(const QByteArray& head)
{
    // Declarations are ASCII; a UTF-16 page shows its own through its
    // byte-order mark instead.
    const QByteArray b = head.left(kPrescanBytes);
    // A label that names no encoding does not end the scan (a later
    // declaration may name one); it is the answer only when none does.
    QByteArray unknown;
    // Every exit from the scan that found no known label returns the first unknown label, or empty
    // when none was seen.
    const auto result = [&]() -> QString { return QString::fromLatin1(unknown); };
    qsizetype pos = 0;
    while (pos < b.size()) {
        // For a comment, the search for "-->" starts two bytes in, so "<!-->" closes itself. An
        // unclosed comment ends the scan.
        if (b.mid(pos, 4) == "<!--") {
            const qsizetype close = b.indexOf("-->", pos + 2);
            if (close < 0)
                return result();
            pos = close + 3;
        } else if (startsWithNoCase(b, pos, "<meta") && pos + 5 < b.size()
                   && (isSpaceByte(b[pos + 5]) || b[pos + 5] == '/')) {
            // Skips "<meta" and the space or slash after it. metaCharset then leaves pos after the
            // element's attributes.
            pos += 6;
            const QByteArray charset = metaCharset(b, pos);
            // A label that codePageOfLabel knows ends the scan at once; any earlier unknown label
            // is dropped.
            if (!charset.isEmpty() && codePageOfLabel(QString::fromLatin1(charset)) != 0)
                return QString::fromLatin1(charset);
            // Only the first non-empty unknown label is kept.
            if (unknown.isEmpty())
                unknown = charset;
        } else if (b[pos] == '<' && pos + 1 < b.size()
                   && (isAsciiLetter(b[pos + 1])
                       || (b[pos + 1] == '/' && pos + 2 < b.size() && isAsciiLetter(b[pos + 2])))) {
            // Another tag: its name, then its attributes, are skipped.
            while (pos < b.size() && !isSpaceByte(b[pos]) && b[pos] != '>')
                ++pos;
            // Attributes are read the same way as META's, so a '>' or "<meta" inside a quoted
            // value is not taken for markup.
            Attribute ignored;
            while (getAttribute(b, pos, ignored)) {
            }
            // getAttribute stopped on the '>' or at the end; this steps past it.
            ++pos;
        } else if (b[pos] == '<' && pos + 1 < b.size() && (b[pos + 1] == '!' || b[pos + 1] == '/' || b[pos + 1] == '?')) {
            const qsizetype close = b.indexOf('>', pos + 1);
            if (close < 0)
                return result();
            pos = close + 1;
        } else {
            ++pos;
        }
    }
    return result();
}

uint32_t codePageOfLabel(QStringView label)
{
    struct Label
    {
        const char* name;
        uint32_t codePage;
    };
    // The labels of the encoding standard, each with the code page that
    // decodes it as browsers do ("iso-8859-1" and "us-ascii" are read as
    // windows-1252, "iso-8859-9" as windows-1254).
    static constexpr Label kLabels[] = {
        {"unicode-1-1-utf-8", 65001}, {"unicode11utf8", 65001}, {"unicode20utf8", 65001}, {"utf-8", 65001},
        {"utf8", 65001}, {"x-unicode20utf8", 65001},
        {"866", 866}, {"cp866", 866}, {"csibm866", 866}, {"ibm866", 866},
        {"csisolatin2", 28592}, {"iso-8859-2", 28592}, {"iso-ir-101", 28592}, {"iso8859-2", 28592},
        {"iso88592", 28592}, {"iso_8859-2", 28592}, {"iso_8859-2:1987", 28592}, {"l2", 28592}, {"latin2", 28592},
        {"csisolatin3", 28593}, {"iso-8859-3", 28593}, {"iso-ir-109", 28593}, {"iso8859-3", 28593},
        {"iso88593", 28593}, {"iso_8859-3", 28593}, {"iso_8859-3:1988", 28593}, {"l3", 28593}, {"latin3", 28593},
        {"csisolatin4", 28594}, {"iso-8859-4", 28594}, {"iso-ir-110", 28594}, {"iso8859-4", 28594},
        {"iso88594", 28594}, {"iso_8859-4", 28594}, {"iso_8859-4:1988", 28594}, {"l4", 28594}, {"latin4", 28594},
        {"csisolatincyrillic", 28595}, {"cyrillic", 28595}, {"iso-8859-5", 28595}, {"iso-ir-144", 28595},
        {"iso8859-5", 28595}, {"iso88595", 28595}, {"iso_8859-5", 28595}, {"iso_8859-5:1988", 28595},
        {"arabic", 28596}, {"asmo-708", 28596}, {"csiso88596e", 28596}, {"csiso88596i", 28596},
        {"csisolatinarabic", 28596}, {"ecma-114", 28596}, {"iso-8859-6", 28596}, {"iso-8859-6-e", 28596},
        {"iso-8859-6-i", 28596}, {"iso-ir-127", 28596}, {"iso8859-6", 28596}, {"iso88596", 28596},
        {"iso_8859-6", 28596}, {"iso_8859-6:1987", 28596},
        {"csisolatingreek", 28597}, {"ecma-118", 28597}, {"elot_928", 28597}, {"greek", 28597}, {"greek8", 28597},
        {"iso-8859-7", 28597}, {"iso-ir-126", 28597}, {"iso8859-7", 28597}, {"iso88597", 28597},
        {"iso_8859-7", 28597}, {"iso_8859-7:1987", 28597}, {"sun_eu_greek", 28597},
        {"csiso88598e", 28598}, {"csisolatinhebrew", 28598}, {"hebrew", 28598}, {"iso-8859-8", 28598},
        {"iso-8859-8-e", 28598}, {"iso-ir-138", 28598}, {"iso8859-8", 28598}, {"iso88598", 28598},
        {"iso_8859-8", 28598}, {"iso_8859-8:1988", 28598}, {"visual", 28598},
        {"csiso88598i", 38598}, {"iso-8859-8-i", 38598}, {"logical", 38598},
        {"iso-8859-13", 28603}, {"iso8859-13", 28603}, {"iso885913", 28603},
        {"csisolatin9", 28605}, {"iso-8859-15", 28605}, {"iso8859-15", 28605}, {"iso885915", 28605},
        {"iso_8859-15", 28605}, {"l9", 28605},
        {"cskoi8r", 20866}, {"koi", 20866}, {"koi8", 20866}, {"koi8-r", 20866}, {"koi8_r", 20866},
        {"koi8-ru", 21866}, {"koi8-u", 21866},
        {"csmacintosh", 10000}, {"mac", 10000}, {"macintosh", 10000}, {"x-mac-roman", 10000},
        {"dos-874", 874}, {"iso-8859-11", 874}, {"iso8859-11", 874}, {"iso885911", 874}, {"tis-620", 874},
        {"windows-874", 874},
        {"cp1250", 1250}, {"windows-1250", 1250}, {"x-cp1250", 1250},
        {"cp1251", 1251}, {"windows-1251", 1251}, {"x-cp1251", 1251},
        {"ansi_x3.4-1968", 1252}, {"ascii", 1252}, {"cp1252", 1252}, {"cp819", 1252}, {"csisolatin1", 1252},
        {"ibm819", 1252}, {"iso-8859-1", 1252}, {"iso-ir-100", 1252}, {"iso8859-1", 1252}, {"iso88591", 1252},
        {"iso_8859-1", 1252}, {"iso_8859-1:1987", 1252}, {"l1", 1252}, {"latin1", 1252}, {"us-ascii", 1252},
        {"windows-1252", 1252}, {"x-cp1252", 1252},
        {"cp1253", 1253}, {"windows-1253", 1253}, {"x-cp1253", 1253},
        {"cp1254", 1254}, {"csisolatin5", 1254}, {"iso-8859-9", 1254}, {"iso-ir-148", 1254}, {"iso8859-9", 1254},
        {"iso88599", 1254}, {"iso_8859-9", 1254}, {"iso_8859-9:1989", 1254}, {"l5", 1254}, {"latin5", 1254},
        {"windows-1254", 1254}, {"x-cp1254", 1254},
        {"cp1255", 1255}, {"windows-1255", 1255}, {"x-cp1255", 1255},
        {"cp1256", 1256}, {"windows-1256", 1256}, {"x-cp1256", 1256},
        {"cp1257", 1257}, {"windows-1257", 1257}, {"x-cp1257", 1257},
        {"cp1258", 1258}, {"windows-1258", 1258}, {"x-cp1258", 1258},
        {"chinese", 936}, {"csgb2312", 936}, {"csiso58gb231280", 936}, {"gb2312", 936}, {"gb_2312", 936},
        {"gb_2312-80", 936}, {"gbk", 936}, {"iso-ir-58", 936}, {"x-gbk", 936},
        {"gb18030", 54936},
        {"big5", 950}, {"big5-hkscs", 950}, {"cn-big5", 950}, {"csbig5", 950}, {"x-x-big5", 950},
        {"cseucpkdfmtjapanese", 51932}, {"euc-jp", 51932}, {"x-euc-jp", 51932},
        {"csiso2022jp", 50220}, {"iso-2022-jp", 50220},
        {"csshiftjis", 932}, {"ms932", 932}, {"ms_kanji", 932}, {"shift-jis", 932}, {"shift_jis", 932},
        {"sjis", 932}, {"windows-31j", 932}, {"x-sjis", 932},
        {"cseuckr", 949}, {"csksc56011987", 949}, {"euc-kr", 949}, {"iso-ir-149", 949}, {"korean", 949},
        {"ks_c_5601-1987", 949}, {"ks_c_5601-1989", 949}, {"ksc5601", 949}, {"ksc_5601", 949},
        {"windows-949", 949},
        {"unicodefffe", 1201}, {"utf-16be", 1201},
        {"csunicode", 1200}, {"iso-10646-ucs-2", 1200}, {"ucs-2", 1200}, {"unicode", 1200},
        {"unicodefeff", 1200}, {"utf-16", 1200}, {"utf-16le", 1200},
    };
    // Labels are compared after white space is cut, without regard to case.
    const QStringView name = label.trimmed();
    // A linear scan: the first entry whose label matches gives the answer, so " Latin2 " gives the
    // same code page as "latin2". No match gives 0.
    for (const Label& entry : kLabels) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.codePage;
    }
    return 0;
}

QByteArray encodeWithReferences(uint32_t codePage, const QString& text)
{
    // A lone surrogate is no character; a reference to it would not load either.
    const QString clean = LibXml::ReplaceLoneSurrogates(text);
    QByteArray out;
    // One byte is reserved per UTF-16 unit as a first guess. Multibyte code pages and references
    // can grow the result past it.
    out.reserve(clean.size());
    // For empty text encodeRange returns at once, giving empty bytes.
    encodeRange(codePage, clean, 0, clean.size(), out);
    return out;
}

} // namespace HtmlCharset
