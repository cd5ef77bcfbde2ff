#include "framework/core/html_format_block.h"

namespace {

const QLatin1StringView kStartMarker("<!--StartFragment-->");
const QLatin1StringView kEndMarker("<!--EndFragment-->");
constexpr qsizetype kHeaderSize = 100;

// Start (behind the start marker) and end (at the end marker) of the
// fragment in the text; the whole text without both markers.
template<class Text, class Marker>
std::pair<qsizetype, qsizetype> fragmentRange(const Text& text, Marker start, Marker end)
{
    const qsizetype startMarker = text.indexOf(start);
    const qsizetype from = startMarker < 0 ? -1 : startMarker + start.size();
    const qsizetype to = from < 0 ? -1 : text.indexOf(end, from);
    if (from < 0 || to < 0)
        return {0, text.size()};
    return {from, to};
}

QByteArray tenDigits(qsizetype value)
{
    return QByteArray::number(qlonglong(value)).rightJustified(10, '0');
}

} // namespace

QByteArray BuildHtmlFormatBlock(const QString& html)
{
    const QByteArray utf8 = html.toUtf8();
    const auto [from, to] = fragmentRange(utf8, QByteArrayView(kStartMarker.data(), kStartMarker.size()),
                                          QByteArrayView(kEndMarker.data(), kEndMarker.size()));
    QByteArray block = "Version:0.9\nStartHTML:" + tenDigits(kHeaderSize) + "\nEndHTML:"
        + tenDigits(kHeaderSize + utf8.size()) + "\nStartFragment:" + tenDigits(kHeaderSize + from)
        + "\nEndFragment:" + tenDigits(kHeaderSize + to);
    // The header's terminating zero becomes a line feed.
    block += '\n';
    Q_ASSERT(block.size() == kHeaderSize);
    block += utf8;
    block.append(2, '\0');
    return block;
}

QString HtmlFormatFragment(const QString& html)
{
    const auto [from, to] = fragmentRange(html, kStartMarker, kEndMarker);
    return html.mid(from, to - from);
}
