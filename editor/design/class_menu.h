#pragma once

// The class drop-down of the element being edited: the element's tag, then
// the classes the page's style sheets define for that tag, then the classes
// for any element, each group sorted without regard to case.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The command of entry 0; entry k has the command kClassMenuFirstCommand + k.
inline constexpr uint32_t kClassMenuFirstCommand = 16400;

struct ClassMenuItem
{
    uint32_t command = 0;
    QString text;
    bool checked = false;
    // A separator stands before the item.
    bool separatorBefore = false;
};

struct ClassMenu
{
    // Entry 0 the tag name, then the classes in menu order.
    QStringList entries;
    QList<ClassMenuItem> items;
};

// The selector texts of the page's style rules, in the order of the sheets
// (imported sheets after their sheets); selectors of several words, of ids
// and of other tags add nothing. The element's class words (split at blanks)
// are checked.
ClassMenu BuildClassMenu(const QString& upperCaseTag, const QString& classAttribute, const QStringList& selectors);
