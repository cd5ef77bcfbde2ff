#include "platform/html/html_charset.h"

#include "platform/libxml/xml_chars.h"
#include "platform/winapi/code_page.h"

#include <QRegularExpression>

namespace HtmlCharset {

namespace {

// Encodes text[from, to); halves a failing range until the characters that
// the code page cannot hold are found, so clean text costs one conversion.
void encodeRange(uint32_t codePage, const QString& text, qsizetype from, qsizetype to, QByteArray& out)
{
    if (from >= to)
        return;
    bool ok = true;
    const QByteArray bytes = WinApi::wideToMultiByte(codePage, text.mid(from, to - from), &ok);
    if (ok) {
        out += bytes;
        return;
    }
    const qsizetype length = to - from;
    const bool pair = length == 2 && text.at(from).isHighSurrogate() && text.at(from + 1).isLowSurrogate();
    if (length == 1 || pair) {
        const char32_t code = pair ? QChar::surrogateToUcs4(text.at(from), text.at(from + 1)) : text.at(from).unicode();
        // The reference itself is written in the code page (UTF-16 too).
        const QString reference = QStringLiteral("&#") + QString::number(static_cast<uint32_t>(code)) + u';';
        out += WinApi::wideToMultiByte(codePage, reference);
        return;
    }
    qsizetype middle = from + length / 2;
    if (text.at(middle).isLowSurrogate() && text.at(middle - 1).isHighSurrogate())
        ++middle;
    if (middle >= to)
        middle = from + 1;
    encodeRange(codePage, text, from, middle, out);
    encodeRange(codePage, text, middle, to, out);
}

} // namespace

QString declaredCharset(const QByteArray& head)
{
    static const QRegularExpression kMeta(QStringLiteral("<meta\\b[^>]*>"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kCharset(QStringLiteral("charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:\\-]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Declarations are ASCII; a UTF-16 page shows its own through its
    // byte-order mark instead.
    const QString text = QString::fromLatin1(head.left(8192));
    auto metas = kMeta.globalMatch(text);
    while (metas.hasNext()) {
        const QRegularExpressionMatch found = kCharset.match(metas.next().captured(0));
        if (found.hasMatch())
            return found.captured(1);
    }
    return {};
}

QByteArray encodeWithReferences(uint32_t codePage, const QString& text)
{
    // A lone surrogate is no character; a reference to it would not load either.
    const QString clean = LibXml::ReplaceLoneSurrogates(text);
    QByteArray out;
    out.reserve(clean.size());
    encodeRange(codePage, clean, 0, clean.size(), out);
    return out;
}

} // namespace HtmlCharset
