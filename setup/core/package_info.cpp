/*
 * Decodes bracketed hex runs inside package texts into UTF-16 characters and copies every other
 * character as it stands; HexDigitValue classifies one digit for the scan.
 */
#include "setup/core/package_info.h"

namespace {

int HexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

QString DecodePackageText(const QString& text)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != u'[') {
            out += text.at(i++);
            continue;
        }
        // Decode the digits after "[" up to the first that is none; a run
        // that reaches "]" replaces the whole bracket.
        qsizetype j = i + 1;
        QByteArray bytes;
        // Digits are taken only in pairs, so "[414]" reads one byte, then meets "4" instead of "]"
        // and is copied literally.
        while (j + 1 < text.size() && HexDigitValue(text.at(j)) >= 0 && HexDigitValue(text.at(j + 1)) >= 0) {
            bytes.append(char(HexDigitValue(text.at(j)) * 16 + HexDigitValue(text.at(j + 1))));
            j += 2;
        }
        // Requiring j > i + 1 keeps "[]" as literal text.
        if (j < text.size() && text.at(j) == u']' && j > i + 1) {
            // An odd byte count gets a zero high byte, so "[41]" still yields "A".
            if (bytes.size() % 2)
                bytes.append('\0');
            out += QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
            i = j + 1;
            continue;
        }
        // A bracket that does not close a run is copied alone, and the scan resumes right after
        // it.
        out += text.at(i++);
    }
    return out;
}
