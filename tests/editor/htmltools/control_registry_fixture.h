#pragma once

// Registered classes in the registry emulation, as the control catalogue
// reads them: a class key with its name, a server key and the control
// category, each part left out on request.

#include "editor/htmltools/control_catalogue.h"
#include "platform/registry/registry.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace ControlRegistry {

// An empty name, server kind or server leaves that part out.
inline void AddClass(const QUuid& id, const QString& name, const QString& serverKind, const QString& server,
                     bool control)
{
    using Registry::Hive;
    const QString key = QStringLiteral("CLSID\\") + CControlCatalogue::BracedId(id);
    ASSERT_EQ(Registry::createKey(Hive::ClassesRoot, key), Registry::Status::Ok);
    if (!name.isEmpty())
        ASSERT_EQ(Registry::setValue(Hive::ClassesRoot, key, QString(), Registry::Value::fromString(name)),
                  Registry::Status::Ok);
    if (!serverKind.isEmpty())
        ASSERT_EQ(Registry::setValue(Hive::ClassesRoot, key + u'\\' + serverKind, QString(),
                                     Registry::Value::fromString(server)),
                  Registry::Status::Ok);
    if (control)
        ASSERT_EQ(Registry::createKey(Hive::ClassesRoot,
                                      key + QStringLiteral("\\Implemented Categories\\{40FC6ED4-2438-11CF-A3DB-080036F12502}")),
                  Registry::Status::Ok);
}

} // namespace ControlRegistry
