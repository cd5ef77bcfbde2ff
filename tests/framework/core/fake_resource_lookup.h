/*
 * Serves resources that a test stores in its public hashes, and acts as the current lookup while
 * it exists: construction makes it current and destruction clears the current lookup. Strings and
 * menus are found by id, custom data by type and name, and anything absent gives nullopt. Dialogs,
 * toolbars and accelerator tables are never found.
 */
#pragma once

#include "platform/resources/resource_lookup.h"

#include <QHash>

// A resource lookup holding what a test puts in; current while it lives.
class FakeResourceLookup : public Resources::ResourceLookup
{
public:
    FakeResourceLookup() { setCurrent(this); }
    ~FakeResourceLookup() override { setCurrent(nullptr); }

    QHash<uint32_t, QString> strings;
    QHash<QString, QByteArray> customs; // key: type + "/" + name
    QHash<uint32_t, Resources::Menu> menus;

    void addCustom(const QString& type, const QString& name, const QByteArray& data)
    {
        // The name is upper-cased both here and in custom, so names match without regard to case,
        // while the type must match exactly.
        customs.insert(type + u'/' + name.toUpper(), data);
    }

    std::optional<QString> string(uint32_t id) const override
    {
        if (!strings.contains(id))
            return std::nullopt;
        return strings.value(id);
    }
    std::optional<Resources::Menu> menu(uint32_t id) const override
    {
        if (!menus.contains(id))
            return std::nullopt;
        return menus.value(id);
    }
    std::optional<Resources::Dialog> dialog(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::Toolbar> toolbar(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::AcceleratorTable> accelerators(uint32_t) const override { return std::nullopt; }
    std::optional<QByteArray> custom(const QString& name, const QString& type) const override
    {
        const QString key = type + u'/' + name.toUpper();
        if (!customs.contains(key))
            return std::nullopt;
        return customs.value(key);
    }
    using Resources::ResourceLookup::custom;
};
