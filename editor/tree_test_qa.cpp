/*
 * Keeps a running total of the durations of the ticked questions and shows it in an optional edit.
 * Each question's duration is read from the database on first use and cached by ident. Fill drops
 * the cache and resets the total before refilling, because every entry starts unticked.
 */
#include "editor/tree_test_qa.h"

#include "framework/core/system_utilities.h"
#include "model/questions/database_qa.h"
#include "model/questions/item_qa.h"

#include <QLineEdit>

#include <functional>

namespace Editor {

CTreeTestQA::CTreeTestQA(QWidget* parent) : CTreeCtrlQA(parent) {}

bool CTreeTestQA::Fill(CDatabaseQA& database)
{
    m_database = &database;
    m_durations.clear();
    m_totalSeconds = 0;
    const bool filled = CTreeCtrlQA::Fill(database);
    showTotal();
    return filled;
}

// If the database cannot create the item, or there is no database, the duration is 0, and that 0
// is cached as well. A negative duration also counts as 0.
int CTreeTestQA::durationOf(const QString& ident)
{
    const auto known = m_durations.constFind(ident);
    if (known != m_durations.constEnd())
        return *known;
    int seconds = 0;
    if (m_database) {
        if (const std::unique_ptr<CItemQA> item = m_database->CreateItem(ident))
            seconds = std::max(0, int(item->duration));
    }
    m_durations.insert(ident, seconds);
    return seconds;
}

void CTreeTestQA::OnItemChecked(QTreeWidgetItem* entry, bool checked)
{
    // Only question entries count; a group entry adds nothing of its own.
    if (KindOf(entry) != CTreeItemQA::Question)
        return;
    const int seconds = durationOf(IdentOf(entry));
    // For example, ticking a 90-second question adds 90 and clearing its tick takes the 90 away
    // again.
    m_totalSeconds += checked ? seconds : -seconds;
    showTotal();
}

void CTreeTestQA::showTotal()
{
    if (m_totalEdit)
        m_totalEdit->setText(FormatSeconds(m_totalSeconds));
}

bool CTreeTestQA::HasCheckedLeaf() const
{
    // A leaf is an entry without children; the ticks of group entries are not looked at, and an
    // empty tree gives false.
    const std::function<bool(QTreeWidgetItem*)> any = [&](QTreeWidgetItem* entry) {
        for (int i = 0; i < entry->childCount(); ++i) {
            QTreeWidgetItem* child = entry->child(i);
            if (child->childCount() == 0 ? IsItemChecked(child) : any(child))
                return true;
        }
        return false;
    };
    return any(invisibleRootItem());
}

bool CTreeTestQA::RemoveUncheckedItems(CDatabaseQA& database)
{
    QStringList idents;
    // The entries come children first, so an entry's ident is listed after the idents of the
    // entries below it.
    for (QTreeWidgetItem* entry : GetUncheckedItemsChildrenFirst())
        idents << IdentOf(entry);
    database.RemoveItemsKeepingNested(idents);
    return true;
}

} // namespace Editor
