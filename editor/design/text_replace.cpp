/*
 * Replaces every case-insensitive occurrence of a text inside the text nodes under the body,
 * walking the tree recursively and skipping SCRIPT and STYLE elements; each text node is matched
 * on its own.
 */
#include "editor/design/text_replace.h"

namespace {

int replaceBelow(const HtmlElement& node, const QString& find, const QString& replacement)
{
    int count = 0;
    for (HtmlElement child : node.childNodes()) {
        if (child.isText()) {
            QString text = child.textContent();
            // Counted before replacing, so the total is the number of places, e.g. "ab" in "AbxaB"
            // counts 2.
            const int found = int(text.count(find, Qt::CaseInsensitive));
            if (found > 0) {
                text.replace(find, replacement, Qt::CaseInsensitive);
                child.setInnerText(text);
                count += found;
            }
        } else if (child.isElement() && !child.hasTag(QStringLiteral("SCRIPT")) && !child.hasTag(QStringLiteral("STYLE"))) {
            count += replaceBelow(child, find, replacement);
        }
    }
    return count;
}

} // namespace

int ReplaceAllText(HtmlDocument& document, const QString& find, const QString& replacement)
{
    const HtmlElement body = document.body();
    if (find.isEmpty() || !body)
        return 0;
    return replaceBelow(body, find, replacement);
}
