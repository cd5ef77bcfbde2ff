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
    return Registry::stringValue(Registry::Hive::LocalMachine, InstalledComponentKey(componentCode),
                                 InstalledComponentPathValue());
}

} // namespace Msi
