/*
 * Rewrites one element's class attribute for a class drop-down entry; nodes that are not elements
 * are left alone.
 */
#include "editor/design/class_format.h"

void ApplyClassFormat(HtmlElement& element, int entryIndex, const QString& entry, bool add)
{
    if (!element.isElement())
        return;
    if (entryIndex == 0) {
        element.removeAttribute(QStringLiteral("class"));
        element.removeAttribute(QStringLiteral("style"));
        return;
    }
    const QString old = element.className();
    // With add, class "a" and entry "b" give "a b"; an empty class gives just "b".
    element.setAttribute(QStringLiteral("class"), add && !old.isEmpty() ? old + QLatin1Char(' ') + entry : entry);
}
