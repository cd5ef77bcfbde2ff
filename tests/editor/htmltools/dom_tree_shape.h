#pragma once

#include "editor/htmltools/dom_tree.h"

#include <QStringList>

// A DOM tree as "TAG(child,child)" text, for comparing whole trees.
inline QString DomTreeShape(const CTreeItemTag* item)
{
    if (!item)
        return QStringLiteral("<none>");
    QString text = item->TagName();
    if (!item->Children().isEmpty()) {
        QStringList parts;
        for (const CTreeItemTag* child : item->Children())
            parts << DomTreeShape(child);
        text += u'(' + parts.join(u',') + u')';
    }
    return text;
}
