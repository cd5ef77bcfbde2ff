/*
 * Picks the emulated program-files folder by checking, in order, the all-users flag (the registry
 * machine folder), the registry-folder environment variable, XDG_DATA_HOME, and finally
 * ~/.local/share below the home folder.
 */
#include "platform/msi/program_files.h"

#include "platform/registry/registry.h"

#include <QDir>

namespace Msi {

QString ProgramFilesFolder(bool allUsers)
{
    if (allUsers)
        return Registry::machineFolder() + QLatin1String("/Programs");
    const QString moved = qEnvironmentVariable("TESSALY_REGISTRY_DIR");
    if (!moved.isEmpty())
        return moved + QLatin1String("/Orbelin/Programs");
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QLatin1String("/.local/share");
    return data + QLatin1String("/Orbelin/Programs");
}

} // namespace Msi
