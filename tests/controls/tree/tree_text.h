#pragma once

#include <QStringList>
#include <QTreeWidgetItem>

// The tree below an item as "text[children]", siblings separated by ",".
inline QString TreeText(const QTreeWidgetItem* item)
{
    QStringList parts;
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem* child = item->child(i);
        parts << child->text(0) + (child->childCount() ? u'[' + TreeText(child) + u']' : QString());
    }
    return parts.join(u',');
}
