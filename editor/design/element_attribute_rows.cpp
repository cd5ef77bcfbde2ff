/*
 * Lists an element's attributes as rows for the attribute sheet and writes an edited row back
 * through HtmlSetOrRemoveAttribute.
 */
#include "editor/design/element_attribute_rows.h"

#include "framework/html/html_helpers.h"

#include <algorithm>

QList<ElementAttributeRow> ElementAttributeRows(const HtmlElement& element, bool events)
{
    QList<ElementAttributeRow> rows;
    for (const QString& name : element.attributeNames()) {
        // The prefix is matched in any case, so "onClick" and "ONLOAD" both count as event
        // handlers, and so does any other name that begins with those two letters.
        if (name.startsWith(QStringLiteral("on"), Qt::CaseInsensitive) != events)
            continue;
        rows.append({name, element.attributeText(name)});
    }
    // Values that are not empty sort first, then names by exact comparison. For example, href="x",
    // alt="" and Title="t" give Title, href, alt.
    std::stable_sort(rows.begin(), rows.end(), [](const ElementAttributeRow& a, const ElementAttributeRow& b) {
        if (a.value.isEmpty() != b.value.isEmpty())
            return !a.value.isEmpty();
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    return rows;
}

void ApplyElementAttributeRow(HtmlElement element, const ElementAttributeRow& row)
{
    HtmlSetOrRemoveAttribute(element, row.name, row.value);
}
