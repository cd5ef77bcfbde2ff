/*
 * Turns the chosen book's "content" or "index" items into tree rows, and finds rows again by topic
 * name or page path. A Walk goes over the nested "item" elements in pre-order and appends one row
 * per item with its depth as the level, so a row's children follow it directly; finish then
 * collapses the top-level groups. A contents row takes its topic's title, or the item's own title
 * when the book lacks the topic. An index row takes its keyword, except a leaf below the top,
 * which shows its topic's title. selectFirst serves both searches.
 */
#include "guidescope/core/help_rows.h"

#include "framework/xml/xml_helpers.h"
#include "platform/winapi/hresult.h"
#include "guidescope/core/help_package.h"
#include "guidescope/core/help_tree_item.h"

#include <memory>

namespace {

enum class Kind { Contents, Index };

// Whole text as a decimal number (a sign allowed); false for anything else.
bool wholeNumber(const QString& text, int* value)
{
    // " 12 " gives 12; "" and "1a" give false and leave value untouched.
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    if (ok)
        *value = number;
    return ok && !text.trimmed().isEmpty();
}

bool hasItemChildren(const XmlNode& node)
{
    // Only element children named "item" make a node a group; text, comments and other elements do
    // not.
    for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == QStringLiteral("item"))
            return true;
    }
    return false;
}

class Walk
{
public:
    Walk(CTouchTreeModel& tree, const CHelpPackage& package, Kind kind)
        : m_tree(tree)
        , m_package(package)
        , m_kind(kind)
    {
    }

    void Run(const QString& group)
    {
        XmlNode start = m_package.GetBook();
        XmlNodeList top;
        // A null book, a failed query or no list leaves the tree as it was.
        if (start.isNull() || WinApi::Hr::Failed(start.selectNodes(group + QStringLiteral("/item"), &top)) || top.isNull())
            return;
        for (int32_t i = 0; i < top.length(); ++i)
            Visit(top.item(i), 0);
    }

private:
    void Visit(const XmlNode& node, int level)
    {
        const bool group = hasItemChildren(node);
        Add(node, level, group);
        if (!group)
            return;
        for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement() && child.nodeName() == QStringLiteral("item"))
                Visit(child, level + 1);
        }
    }

    void Add(const XmlNode& node, int level, bool group)
    {
        std::unique_ptr<CBaseTreeItem> row;
        if (m_kind == Kind::Contents)
            row = std::make_unique<CHelpTreeItem>();
        else
            row = std::make_unique<CIndexItem>();
        row->m_level = level;
        // Saved and current flags start alike: every row is shown and has a checkbox, and groups
        // also get TTI_HASCHILDREN.
        row->m_flags = row->m_savedFlags = TTI_SHOWN | TTI_HASCHECKBOX | (group ? TTI_HASCHILDREN : 0);
        row->m_topicName = XmlGetAttribute(node, QStringLiteral("file"));
        const XmlNode topic = row->m_topicName.isEmpty() ? XmlNode() : m_package.FindTopicByFile(row->m_topicName);
        if (!row->m_topicName.isEmpty()) {
            // The topic's own spelling finds the page on a file system that
            // minds case; a topic the list lacks keeps the row's.
            const QString name = topic.isNull() ? row->m_topicName : XmlGetAttribute(topic, QStringLiteral("file"));
            row->m_pagePath = m_package.RowPagePath(XmlGetAttribute(topic, QStringLiteral("lang")), name);
        }
        const QString icon = XmlGetAttribute(node, QStringLiteral("icon"));
        int number = 0;
        const bool hasIcon = wholeNumber(icon, &number);
        if (m_kind == Kind::Contents) {
            row->m_text = topic.isNull() ? XmlGetAttribute(node, QStringLiteral("title"))
                                         : XmlGetAttribute(topic, QStringLiteral("title"));
            // An icon that is a whole number wins; otherwise rows without a topic and groups get
            // 0, and leaf topics get 10.
            if (hasIcon)
                row->m_image = number;
            else if (row->m_topicName.isEmpty())
                row->m_image = 0;
            else
                row->m_image = group ? 0 : 10;
        } else {
            row->m_text = (level == 0 || group) ? XmlGetAttribute(node, QStringLiteral("keyword"))
                                                : XmlGetAttribute(topic, QStringLiteral("title"));
            // An icon number is halved with integer division and lowered by 2: "10" gives 3, the
            // same as no icon, and "7" gives 1.
            row->m_image = hasIcon ? number / 2 - 2 : 3;
        }
        m_tree.AddItem(std::move(row));
    }

    CTouchTreeModel& m_tree;
    const CHelpPackage& m_package;
    const Kind m_kind;
};

// The end of a walk: top-level groups collapsed, the layout recomputed.
void finish(CTouchTreeModel& tree)
{
    for (int i = 0; i < tree.GetItemCount(); ++i) {
        CTouchTreeItem* item = tree.GetItem(i);
        if (item->m_level == 0 && (item->m_flags & TTI_HASCHILDREN))
            item->m_flags &= ~TTI_EXPANDED;
    }
    tree.UpdateScrollBar(true);
}

template<class Same>
bool selectFirst(CTouchTreeModel& tree, const QString& wanted, Same same)
{
    if (wanted.isEmpty())
        return false;
    // The shortcut needs a selection above 0 whose row matches; otherwise the scan runs and
    // selects the first match again, expanding its ancestors before selecting it.
    if (CBaseTreeItem* selected = HelpRows::Row(tree, tree.GetSelection());
        selected && tree.GetSelection() > 0 && same(*selected, wanted))
        return true;
    for (int i = 0; i < tree.GetItemCount(); ++i) {
        CBaseTreeItem* row = HelpRows::Row(tree, i);
        if (row && same(*row, wanted)) {
            tree.ExpandAncestors(i);
            tree.SetSelection(i);
            return true;
        }
    }
    return false;
}

} // namespace

namespace HelpRows {

CBaseTreeItem* Row(const CTouchTreeModel& tree, int index)
{
    // Null for an item that is not a CBaseTreeItem; the selectFirst callers skip such items.
    return dynamic_cast<CBaseTreeItem*>(tree.GetItem(index));
}

void LoadContents(CTouchTreeModel& tree, const CHelpPackage& package)
{
    // Unlike LoadIndex, there is no DeleteAllItems here: contents rows are appended to whatever
    // the tree already holds.
    Walk(tree, package, Kind::Contents).Run(QStringLiteral("content"));
    finish(tree);
}

void LoadIndex(CTouchTreeModel& tree, const CHelpPackage& package)
{
    tree.DeleteAllItems();
    Walk(tree, package, Kind::Index).Run(QStringLiteral("index"));
    finish(tree);
}

bool SelectTopicFile(CTouchTreeModel& tree, const QString& name)
{
    return selectFirst(tree, name, [](const CBaseTreeItem& row, const QString& wanted) {
        return row.m_topicName.compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

bool SelectPagePath(CTouchTreeModel& tree, const QString& address)
{
    QString wanted = address;
    // Row page paths take their folder from a pattern with slashes only, so backslashes in the
    // address are turned into slashes before the case-blind compare.
    wanted.replace(u'\\', u'/');
    return selectFirst(tree, wanted, [](const CBaseTreeItem& row, const QString& path) {
        return row.m_pagePath.compare(path, Qt::CaseInsensitive) == 0;
    });
}

} // namespace HelpRows
