/*
 * Converts between ".reg" text and a RegKey tree for one hive. Reading decodes the bytes and walks
 * the lines. The header must be the first line that is neither blank nor a comment, each "[...]"
 * line selects a key below the hive's root name, and each value line is parsed and set on that
 * key. Any error gives a failed result with an empty tree. Writing emits the header and then the
 * keys depth-first, writing each value as quoted text, a dword, or a hex list wrapped over lines.
 */
#include "platform/registry/reg_file.h"

#include <QStringDecoder>

namespace Registry {

namespace {

const QLatin1String kHeader("Windows Registry Editor Version 5.00");

// ---- reading --------------------------------------------------------------

struct LineError
{
    QString message;
};

// UTF-16LE is accepted only after its byte-order mark, and an odd byte count after the mark fails.
// All other text is read as UTF-8, with an optional mark skipped. Any invalid sequence makes the
// decoder report an error, and reading then fails.
QString decodeText(const QByteArray& bytes, bool* ok)
{
    *ok = true;
    if (bytes.startsWith("\xFF\xFE")) {
        if ((bytes.size() - 2) % 2 != 0) {
            *ok = false;
            return {};
        }
        QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
        *ok = !decoder.hasError();
        return text;
    }
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(view);
    *ok = !decoder.hasError();
    return text;
}

// Reads a quoted text starting at text[pos] == '"'; only \\ and \" are escapes.
bool readQuoted(const QString& text, qsizetype& pos, QString* out, QString* error)
{
    Q_ASSERT(text.at(pos) == QLatin1Char('"'));
    ++pos;
    out->clear();
    while (pos < text.size()) {
        const QChar c = text.at(pos++);
        if (c == QLatin1Char('"'))
            return true;
        // For example, "a\"b" gives a"b. A backslash at the very end falls through to the
        // missing-quote error.
        if (c == QLatin1Char('\\')) {
            if (pos >= text.size())
                break;
            const QChar e = text.at(pos++);
            if (e != QLatin1Char('\\') && e != QLatin1Char('"')) {
                *error = QStringLiteral("unknown escape \\%1 in a quoted text").arg(e);
                return false;
            }
            out->append(e);
            continue;
        }
        out->append(c);
    }
    *error = QStringLiteral("quoted text without its closing quote");
    return false;
}

// Spaces and tabs are removed first, and an empty list gives zero bytes. A trailing comma is
// allowed only after at least one byte: "01,ff," gives two bytes, while "," and "1,,2" fail on an
// empty part.
bool parseHexBytes(QStringView list, QByteArray* out, QString* error)
{
    out->clear();
    const QString compact = list.toString().remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    if (compact.isEmpty())
        return true;
    const QStringList parts = compact.split(QLatin1Char(','));
    out->reserve(parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& p = parts.at(i);
        if (p.isEmpty() && i == parts.size() - 1 && i > 0)
            break; // a trailing comma
        bool ok = false;
        const uint b = p.toUInt(&ok, 16);
        if (!ok || p.size() > 2 || b > 0xFF) {
            *error = QStringLiteral("\"%1\" is not a hexadecimal byte").arg(p);
            return false;
        }
        out->append(char(b));
    }
    return true;
}

// Pairs are little-endian: the bytes 41 00 give 'A'.
bool decodeUtf16(const QByteArray& bytes, QString* out, QString* error)
{
    if (bytes.size() % 2 != 0) {
        *error = QStringLiteral("text data of odd length %1").arg(bytes.size());
        return false;
    }
    out->resize(bytes.size() / 2);
    for (qsizetype i = 0; i < out->size(); ++i)
        (*out)[i] = QChar(char16_t(uchar(bytes[2 * i]) | (uchar(bytes[2 * i + 1]) << 8)));
    return true;
}

bool parseData(const QString& data, Value* value, QString* error)
{
    if (data.startsWith(QLatin1Char('"'))) {
        qsizetype pos = 0;
        QString text;
        if (!readQuoted(data, pos, &text, error))
            return false;
        // Only blanks may follow the closing quote.
        if (!data.sliced(pos).trimmed().isEmpty()) {
            *error = QStringLiteral("text after the closing quote");
            return false;
        }
        *value = Value::fromString(text);
        return true;
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = data.sliced(6).trimmed();
        bool ok = false;
        const uint v = digits.toUInt(&ok, 16);
        // Besides a failed conversion, empty digits, more than 8 digits and a leading sign are all
        // refused.
        if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(QLatin1Char('+'))
            || digits.startsWith(QLatin1Char('-'))) {
            *error = QStringLiteral("\"%1\" is not a DWORD of up to 8 hexadecimal digits").arg(digits);
            return false;
        }
        *value = Value::fromDWord(v);
        return true;
    }
    uint32_t type = uint32_t(ValueType::Binary);
    qsizetype listStart = -1;
    if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        listStart = 4;
    } else if (data.startsWith(QLatin1String("hex("), Qt::CaseInsensitive)) {
        // close > 4 requires at least one type digit: "hex():" fails, and "hex(7):" gives type 7
        // with its list starting after "):".
        const qsizetype close = data.indexOf(QLatin1String("):"));
        bool ok = false;
        if (close > 4)
            type = data.sliced(4, close - 4).toUInt(&ok, 16);
        if (!ok) {
            *error = QStringLiteral("malformed value type in \"%1\"").arg(data.left(16));
            return false;
        }
        listStart = close + 2;
    } else {
        *error = QStringLiteral("unknown value data \"%1\"").arg(data.left(24));
        return false;
    }
    QByteArray bytes;
    if (!parseHexBytes(QStringView(data).sliced(listStart), &bytes, error))
        return false;

    Value v;
    v.type = ValueType(type);
    switch (ValueType(type)) {
    case ValueType::String:
    case ValueType::ExpandString: {
        if (!decodeUtf16(bytes, &v.text, error))
            return false;
        // One terminating NUL is dropped; it is the one the writer appends.
        if (v.text.endsWith(QChar(0)))
            v.text.chop(1);
        break;
    }
    case ValueType::MultiString: {
        QString all;
        if (!decodeUtf16(bytes, &all, error))
            return false;
        // For example, "a\0b\0\0" gives ["a","b"]. Bytes 00,00 decode to a single NUL, which is
        // chopped, and give an empty list.
        if (all.endsWith(QLatin1String("\0\0", 2)))
            all.chop(2);
        else if (all.endsWith(QChar(0)))
            all.chop(1);
        if (!all.isEmpty())
            v.strings = all.split(QChar(0));
        break;
    }
    case ValueType::DWord:
    case ValueType::QWord: {
        const qsizetype size = ValueType(type) == ValueType::DWord ? 4 : 8;
        if (bytes.size() != size) {
            *error = QStringLiteral("a number of %1 bytes needs %2").arg(bytes.size()).arg(size);
            return false;
        }
        // The bytes are little-endian, read from the last one back: 01,00,00,00 gives 1.
        for (qsizetype i = size - 1; i >= 0; --i)
            v.number = (v.number << 8) | uchar(bytes[i]);
        break;
    }
    default:
        v.bytes = bytes;
        break;
    }
    *value = v;
    return true;
}

// ---- writing --------------------------------------------------------------

QString quoted(const QString& text)
{
    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again.
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QByteArray utf16Bytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// "hex(N):xx,xx,..." wrapped like the registry editor does, at about 80 columns.
QString hexData(const QString& prefix, const QString& typeTag, const QByteArray& bytes)
{
    // column counts the characters already on the line, starting with the prefix and tag. After a
    // comma beyond column 76, the line breaks with "\" and continues indented by two, which the
    // reader joins back together.
    QString out = typeTag;
    qsizetype column = prefix.size() + typeTag.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out += QStringLiteral("%1").arg(uint(uchar(bytes[i])), 2, 16, QLatin1Char('0'));
        column += 2;
        if (i + 1 < bytes.size()) {
            out += QLatin1Char(',');
            ++column;
            if (column > 76) {
                out += QLatin1String("\\\n  ");
                column = 2;
            }
        }
    }
    return out;
}

QString valueLine(const QString& name, const Value& value)
{
    const QString prefix = (name.isEmpty() ? QStringLiteral("@") : quoted(name)) + QLatin1Char('=');
    switch (value.type) {
    case ValueType::String:
        // Text holding CR, LF or NUL cannot survive a quoted line, so it is written as hex(1) with
        // one NUL appended, which the reader then chops.
        if (value.text.contains(QLatin1Char('\n')) || value.text.contains(QLatin1Char('\r'))
            || value.text.contains(QChar(0)))
            return prefix + hexData(prefix, QStringLiteral("hex(1):"), utf16Bytes(value.text + QChar(0)));
        return prefix + quoted(value.text);
    case ValueType::ExpandString:
        // Expandable text is always written in hex, because quoted text reads back as a plain
        // String.
        return prefix + hexData(prefix, QStringLiteral("hex(2):"), utf16Bytes(value.text + QChar(0)));
    case ValueType::MultiString: {
        QString all;
        for (const QString& s : value.strings)
            all += s + QChar(0);
        // The final NUL ends the list. An empty list is written as "hex(7):00,00", which reads
        // back empty.
        all += QChar(0);
        return prefix + hexData(prefix, QStringLiteral("hex(7):"), utf16Bytes(all));
    }
    case ValueType::DWord:
        // Only the low 32 bits are written, as 8 zero-padded hex digits.
        return prefix + QStringLiteral("dword:%1").arg(uint(value.number & 0xFFFFFFFFu), 8, 16, QLatin1Char('0'));
    case ValueType::QWord: {
        QByteArray bytes(8, '\0');
        for (int i = 0; i < 8; ++i)
            bytes[i] = char((value.number >> (8 * i)) & 0xFF);
        return prefix + hexData(prefix, QStringLiteral("hex(b):"), bytes);
    }
    case ValueType::Binary:
        return prefix + hexData(prefix, QStringLiteral("hex:"), value.bytes);
    }
    // Other types become "hex(N):" with N in unpadded lowercase hex, which parseData reads back to
    // the same type.
    return prefix + hexData(prefix, QStringLiteral("hex(%1):").arg(uint32_t(value.type), 0, 16), value.bytes);
}

void writeKey(const RegKey& key, const QString& path, bool writeSection, QString& out)
{
    if (writeSection) {
        // A section lists its values in valueNames order and ends with a blank line. Every subkey
        // gets a section, even one without values.
        out += QLatin1Char('[') + path + QLatin1String("]\n");
        const QStringList names = key.valueNames();
        for (const QString& name : names)
            out += valueLine(name, *key.findValue(name)) + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    for (const RegKey& sub : key.subKeys())
        writeKey(sub, path + QLatin1Char('\\') + sub.name(), true, out);
}

} // namespace

QString rootKeyName(Hive hive)
{
    switch (hive) {
    case Hive::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case Hive::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Hive::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    }
    // A Hive value outside the three cases gives an empty name.
    return {};
}

bool isStorableName(const QString& name)
{
    // CR, LF and NUL are refused because the format is read line by line.
    return !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r')) && !name.contains(QChar(0));
}

RegFileReadResult readRegFile(const QByteArray& bytes, Hive hive)
{
    RegFileReadResult result;
    auto fail = [&](int line, const QString& message) {
        result.ok = false;
        result.line = line;
        result.message = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(message) : message;
        result.root = RegKey();
        return result;
    };

    bool decoded = false;
    const QString text = decodeText(bytes, &decoded);
    if (!decoded)
        return fail(0, QStringLiteral("the file is neither UTF-8 nor UTF-16LE with a byte-order mark"));

    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString root = rootKeyName(hive);
    bool headerSeen = false;
    RegKey* section = nullptr;

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i + 1);
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        // Blank and comment lines may come before the header.
        if (!headerSeen) {
            if (trimmed != kHeader)
                return fail(lineNumber, QStringLiteral("the file does not start with \"%1\"").arg(kHeader));
            headerSeen = true;
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('['))) {
            // A size below 3 refuses "[]", which has no key name at all.
            if (!trimmed.endsWith(QLatin1Char(']')) || trimmed.size() < 3)
                return fail(lineNumber, QStringLiteral("key line without its closing bracket"));
            const QString path = trimmed.sliced(1, trimmed.size() - 2);
            // The root name is compared without case. For "[HKEY_CURRENT_USER\Software\\X]", the
            // names after the root are Software, "" and X; the empty one is dropped, giving
            // Software\X.
            QStringList names = path.split(QLatin1Char('\\'));
            if (names.first().compare(root, Qt::CaseInsensitive) != 0)
                return fail(lineNumber, QStringLiteral("key \"%1\" is not below %2").arg(path, root));
            names.removeFirst();
            names.removeAll(QString());
            if (names.size() > kMaxKeyDepth)
                return fail(lineNumber, QStringLiteral("key nested more than %1 deep").arg(kMaxKeyDepth));
            section = &result.root.createKey(names);
            continue;
        }
        if (!trimmed.startsWith(QLatin1Char('"')) && !trimmed.startsWith(QLatin1Char('@')))
            return fail(lineNumber, QStringLiteral("a line that is neither a key nor a value"));
        if (!section)
            return fail(lineNumber, QStringLiteral("a value before the first key"));

        QString name;
        qsizetype pos = 0;
        if (trimmed.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else {
            QString error;
            if (!readQuoted(trimmed, pos, &name, &error))
                return fail(lineNumber, error);
        }
        while (pos < trimmed.size() && trimmed.at(pos).isSpace())
            ++pos;
        if (pos >= trimmed.size() || trimmed.at(pos) != QLatin1Char('='))
            return fail(lineNumber, QStringLiteral("\"=\" missing after the value name"));
        QString data = trimmed.sliced(pos + 1).trimmed();
        // Hexadecimal data may continue over lines that end in "\".
        if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            // Joined lines are trimmed, and i moves past them so they are not parsed again. Errors
            // in the joined data report the first line's number.
            while (data.endsWith(QLatin1Char('\\')) && i + 1 < lines.size()) {
                data.chop(1);
                data += lines.at(++i).trimmed();
            }
        }
        Value value;
        QString error;
        if (!parseData(data, &value, &error))
            return fail(lineNumber, error);
        section->setValue(name, value);
    }
    // A file of only blanks reads as an empty tree, but a file holding only comments fails because
    // no header was seen.
    if (!headerSeen && !text.trimmed().isEmpty())
        return fail(0, QStringLiteral("the file does not start with \"%1\"").arg(kHeader));
    result.ok = true;
    return result;
}

QByteArray writeRegFile(const RegKey& root, Hive hive)
{
    QString out = kHeader + QLatin1String("\n\n");
    // The root gets a section only when it has values of its own; its subkeys always get one.
    writeKey(root, rootKeyName(hive), !root.valueNames().isEmpty(), out);
    return out.toUtf8();
}

} // namespace Registry
