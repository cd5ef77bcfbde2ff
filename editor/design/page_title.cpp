/*
 * Writes a new title into a page, as long as the document is not null. The document's own title is
 * always set. After that, exactly one in-page title place is changed, picked by a fixed priority,
 * and only the first element of each kind is touched.
 */
#include "editor/design/page_title.h"

namespace {

// Text as it stands in markup between tags.
QString escapeText(QString text)
{
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

HtmlElement firstOfClass(const HtmlDocument& document, const QString& tag, const QString& className)
{
    for (const HtmlElement& element : document.elementsByTag(tag)) {
        if (element.className().compare(className, Qt::CaseInsensitive) == 0)
            return element;
    }
    return {};
}

} // namespace

void ApplyPageTitle(HtmlDocument& document, const QString& title)
{
    if (document.isNull())
        return;
    document.setTitle(title);
    if (HtmlElement named = document.findElement(QStringLiteral("pageTitle"))) {
        named.setInnerText(title);
        return;
    }
    if (HtmlElement cell = firstOfClass(document, QStringLiteral("td"), QStringLiteral("title"))) {
        const QString text = cell.innerText();
        if (!text.isEmpty()) {
            QString markup = cell.innerHtml();
            // The old text is matched in escaped form so that & < > line up with the markup: old
            // text "A & B" is found as "A &amp; B". Text split by tags, as in "<b>A</b> B", is not
            // found, and the cell stays as it was.
            markup.replace(escapeText(text), escapeText(title));
            if (markup != cell.innerHtml())
                cell.setInnerHtml(markup);
        }
        // A title cell with empty text still ends the search, so the headings are not tried.
        return;
    }
    HtmlElement heading = firstOfClass(document, QStringLiteral("h1"), QStringLiteral("topic"));
    if (!heading)
        heading = firstOfClass(document, QStringLiteral("div"), QStringLiteral("page-header-text"));
    if (heading)
        heading.setInnerText(title);
}
