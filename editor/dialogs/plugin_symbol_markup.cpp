/*
 * Builds the markup for an EMBED element and for a symbol insertion, and strips quotes from a font
 * family, all as string work with no document access. Attribute values are escaped with
 * toHtmlEscaped, while the symbol text goes in as it is.
 */
#include "editor/dialogs/plugin_symbol_markup.h"

QString BuildEmbedHtml(const QString& src, const QString& width, const QString& height, const QString& align)
{
    QString html = QStringLiteral("<embed src=\"%1\"").arg(src.toHtmlEscaped());
    for (const auto& [name, value] : {std::pair{"width", &width}, std::pair{"height", &height}, std::pair{"align", &align}}) {
        if (!value->isEmpty())
            html += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value->toHtmlEscaped());
    }
    return html + u'>';
}

QString BuildSymbolHtml(bool useFont, const QString& face, const QString& text)
{
    if (!useFont)
        return text;
    return QStringLiteral("<font face=\"%1\">%2</font>").arg(face.toHtmlEscaped(), text);
}

QString UnquotedFontFamily(const QString& family)
{
    qsizetype from = 0;
    qsizetype to = family.size();
    // Quotes of either kind are stripped from both ends, however many there are, while quotes
    // inside the name stay: "''Arial'" gives "Arial".
    const auto quote = [](QChar c) { return c == u'"' || c == u'\''; };
    while (from < to && quote(family.at(from)))
        ++from;
    while (to > from && quote(family.at(to - 1)))
        --to;
    return family.mid(from, to - from);
}
