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
    return qHashMulti(seed, key.type, key.name);
}

} // namespace Resources
