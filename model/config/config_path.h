#pragma once

// Where the installation's configuration file "Tessaly.config" lies: the path
// registered under HKEY_LOCAL_MACHINE "Software\Orbelin\T@ssaly\Settings",
// value "ConfigFile" (Classwarden writes it), when that file exists; else
// the folder of the installed configuration component followed by the file
// name; else nothing.

#include <QString>
#include <QUuid>

namespace ConfigPath {
inline QString SettingsKey() { return QStringLiteral("Software\\Orbelin\\T@ssaly\\Settings"); }
inline QString ConfigFileValue() { return QStringLiteral("ConfigFile"); }
inline QString FileName() { return QStringLiteral("Tessaly.config"); }
// The component whose key path is the folder (with a trailing separator)
// that holds the configuration file in a standard installation.
inline QUuid ConfigComponent() { return QUuid(QStringLiteral("{B04014D9-3C7E-4563-8EC8-4CA03F119763}")); }
} // namespace ConfigPath

// The path of the configuration file, or empty.
QString GetTessalyConfigPath();
// The installed configuration component's folder, or empty when it is not installed.
QString GetConfigComponentPath();
// Registers the path machine-wide as the configuration file (the value
// GetTessalyConfigPath reads); false when it cannot be written.
bool WriteConfigFileRegistration(const QString& path);
