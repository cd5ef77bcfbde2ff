/*
 * Serves a test's chosen strings and custom resources through the resource lookup interface. The
 * constructor installs the object as the current lookup and the destructor clears it, so lookups
 * come here while it lives. Strings and custom data sit in public hashes the test fills; menus,
 * dialogs, toolbars and accelerator tables are never found.
 */
#pragma once

// A resource lookup with chosen strings and custom resources, installed for
// the lifetime of the object.

#include "platform/resources/resource_lookup.h"

#include <QHash>

class FakeResources : public Resources::ResourceLookup
{
public:
    FakeResources() { setCurrent(this); }
    ~FakeResources() override { setCurrent(nullptr); }

    QHash<uint32_t, QString> strings;
    QHash<QString, QByteArray> customs; // key "TYPE/NAME"

    std::optional<QString> string(uint32_t id) const override
    {
        return strings.contains(id) ? std::optional<QString>(strings.value(id)) : std::nullopt;
    }
    std::optional<Resources::Menu> menu(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::Dialog> dialog(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::Toolbar> toolbar(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::AcceleratorTable> accelerators(uint32_t) const override { return std::nullopt; }
    using Resources::ResourceLookup::custom;
    std::optional<QByteArray> custom(const QString& name, const QString& type) const override
    {
        // Custom data is keyed by type, then name: type HTML with name page looks up "HTML/page".
        const QString key = type + u'/' + name;
        return customs.contains(key) ? std::optional<QByteArray>(customs.value(key)) : std::nullopt;
    }
};
