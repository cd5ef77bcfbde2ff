/*
 * Builds the class drop-down from the page's selector texts. Each simple selector is split;
 * generic classes and classes of this tag go into separate sorted lists, each name listed once.
 * Entries and items are laid out in the same order, and commands are numbered from
 * kClassMenuFirstCommand. An item's command minus that constant therefore indexes entries.
 */
#include "editor/design/class_menu.h"

#include "editor/design/element_rules.h"

namespace {

// Before the first entry that sorts after the name without regard to case;
// an entry equal to it keeps the list as it is.
void InsertClassSorted(QStringList& list, const QString& name)
{
    qsizetype at = 0;
    for (; at < list.size(); ++at) {
        if (list[at] == name)
            return;
        // For the list ["b", "D"] and the name "c", "D" is the first entry that sorts after it, so
        // "c" goes in at index 1.
        if (list[at].compare(name, Qt::CaseInsensitive) > 0)
            break;
    }
    list.insert(at, name);
}

} // namespace

ClassMenu BuildClassMenu(const QString& upperCaseTag, const QString& classAttribute, const QStringList& selectors)
{
    QStringList tagClasses;
    QStringList generic;
    for (const QString& selector : selectors) {
        QString first;
        QString name;
        if (!SplitSimpleSelector(selector, first, name))
            continue;
        if (first == u".")
            InsertClassSorted(generic, name);
        else if (first.compare(upperCaseTag, Qt::CaseInsensitive) == 0 && !name.isEmpty())
            InsertClassSorted(tagClasses, name);
    }

    const QStringList words = classAttribute.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ClassMenu menu;
    menu.entries << upperCaseTag << tagClasses << generic;
    menu.items.append({kClassMenuFirstCommand, upperCaseTag, false, false});
    uint32_t command = kClassMenuFirstCommand + 1;
    for (const QStringList* group : {&tagClasses, &generic}) {
        // Only the first name of each group carries the separator, so one separator stands before
        // each non-empty group.
        bool first = true;
        for (const QString& name : *group) {
            // An item is checked when one of the element's class words equals the name exactly,
            // case included.
            menu.items.append({command++, name, words.contains(name), first});
            first = false;
        }
    }
    return menu;
}
