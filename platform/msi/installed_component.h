#pragma once

// Where an installed component of a package lies. The installation records
// each component it installed locally as a key of the registry emulation:
//   "Software\Installer\Components\{COMPONENT-CODE}", in HKEY_LOCAL_MACHINE
//   for an installation for everyone and in HKEY_CURRENT_USER for one for
//   the current user;
//   value "Path" (REG_SZ): the component's key path (for a folder, with a
//   trailing separator); value "State" (REG_DWORD) 3; value "Product": the
//   product that installed it.
// Setup writes these keys; everybody else only reads them.

#include <QString>
#include <QUuid>

namespace Msi {

// The key of a component code, the code written as "{XXXXXXXX-...}" in upper case.
QString InstalledComponentKey(const QUuid& componentCode);
inline QString InstalledComponentPathValue() { return QStringLiteral("Path"); }

// The key path of a locally installed component, the current user's
// installation before the one for everyone; empty when the component is not
// installed (no key, or no or an empty path).
QString LocateComponent(const QUuid& componentCode);

} // namespace Msi
