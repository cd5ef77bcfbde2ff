#include "framework/html/html_reference.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cctype>

namespace {

// A URL scheme of two or more letters ("http:", "mailto:"); "c:" is a drive.
bool hasUrlScheme(const QString& text, QString* scheme)
{
    static const QRegularExpression kScheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]+):"));
    const QRegularExpressionMatch match = kScheme.match(text);
    if (match.hasMatch() && scheme)
        *scheme = match.captured(1).toLower();
    return match.hasMatch();
}

// Decodes "%XX" escapes as UTF-8 bytes; a "%" not followed by two hex digits
// stays as written, as browsers keep it. False when the bytes are no valid
// UTF-8 or hold a NUL.
bool percentDecode(const QString& text, QString& decoded)
{
    const QByteArray written = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i] == '%' && i + 2 < written.size() && std::isxdigit(uchar(written[i + 1]))
            && std::isxdigit(uchar(written[i + 2]))) {
            bytes.append(QByteArray::fromHex(written.mid(i + 1, 2)));
            i += 2;
        } else {
            bytes.append(written[i]);
        }
    }
    if (bytes.contains('\0'))
        return false;
    QStringDecoder toUtf16(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    decoded = toUtf16(bytes);
    return !toUtf16.hasError();
}

} // namespace

HtmlReference HtmlResolveReference(const QString& reference)
{
    QString text = reference.trimmed();
    // The fragment ends the URL, then the query ends its path.
    const qsizetype hash = text.indexOf(u'#');
    if (hash >= 0)
        text.truncate(hash);
    const qsizetype question = text.indexOf(u'?');
    if (question >= 0)
        text.truncate(question);
    text.replace(u'\\', u'/');
    if (text.isEmpty())
        return {};

    QString scheme;
    if (hasUrlScheme(text, &scheme))
        return {scheme == u"file" ? HtmlReferenceKind::Unusable : HtmlReferenceKind::Url, QString()};
    // A drive letter or a network share is a local file outside the page's
    // folder tree.
    if (text.startsWith(QStringLiteral("//")) || (text.size() >= 2 && text.at(1) == u':' && text.at(0).isLetter()))
        return {HtmlReferenceKind::Unusable, QString()};
    const bool fromRoot = text.startsWith(u'/');
    if (fromRoot)
        text.remove(0, 1);
    if (text.isEmpty())
        return {};

    QString decoded;
    if (!percentDecode(text, decoded))
        return {HtmlReferenceKind::Unusable, QString()};
    decoded.replace(u'\\', u'/');
    return {HtmlReferenceKind::Relative, decoded, fromRoot};
}
