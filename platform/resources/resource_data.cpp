/*
 * Helpers for the resource data types: splitting a menu item's text at its tab, comparing menu
 * trees recursively, looking up dialog control texts, and one case-folded spelling for custom keys
 * so equal names hash alike.
 */
#include "platform/resources/resource_data.h"

#include <QHashFunctions>

namespace Resources {

QString MenuItem::label() const
{
    const qsizetype tab = text.indexOf(u'\t');
    return tab < 0 ? text : text.left(tab);
}

QString MenuItem::shortcutText() const
{
    const qsizetype tab = text.indexOf(u'\t');
    return tab < 0 ? QString() : text.mid(tab + 1);
}

bool MenuItem::operator==(const MenuItem& other) const
{
    if (kind != other.kind || id != other.id || text != other.text || checked != other.checked
        || grayed != other.grayed || children.size() != other.children.size())
        return false;
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (!(children[i] == other.children[i]))
            return false;
    }
    return true;
}

QString Dialog::controlText(uint32_t controlId) const
{
    for (const DialogControl& c : controls) {
        if (c.id == controlId)
            return c.text.isNull() ? QStringLiteral("") : c.text;
    }
    return {};
}

CustomKey CustomKey::make(const QString& type, const QString& name)
{
    // Resource names are case-insensitive; keep one spelling so the hash matches.
    return CustomKey{type.toUpper(), name.toUpper()};
}

size_t qHash(const CustomKey& key, size_t seed) noexcept
{
    // Matches operator== only for keys built through make(), which folds the case first.
    return qHashMulti(seed, key.type, key.name);
}

} // namespace Resources
