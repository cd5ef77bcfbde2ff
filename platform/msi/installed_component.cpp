#include "platform/msi/installed_component.h"

#include "platform/registry/registry.h"

namespace Msi {

QString InstalledComponentKey(const QUuid& componentCode)
{
    return QStringLiteral("Software\\Installer\\Components\\") + componentCode.toString(QUuid::WithBraces).toUpper();
}

QString LocateComponent(const QUuid& componentCode)
{
    if (componentCode.isNull())
        return {};
    // A per-user installation shadows one for everyone, as the installer
    // resolves a component for the user who asks.
    for (const auto hive : {Registry::Hive::CurrentUser, Registry::Hive::LocalMachine}) {
        const QString path = Registry::stringValue(hive, InstalledComponentKey(componentCode),
                                                   InstalledComponentPathValue());
        if (!path.isEmpty())
            return path;
    }
    return {};
}

} // namespace Msi
