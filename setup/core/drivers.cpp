/*
 * Finds where the driver component is installed, lists the INF files the description names below
 * that folder, and logs each one as not installed, because this system has no driver installation.
 * It also copies the folder icon files into the maker's folder. InstallDrivers calls DriverFolder
 * and then DriverInfFiles. An empty folder ends that chain with an empty list, which leaves the
 * caller nothing to report.
 */
#include "setup/core/drivers.h"

#include "framework/core/path_containment.h"
#include "platform/msi/installer_service.h"
#include "setup/core/ini_reader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSetupDrivers, "tessaly.setup.drivers")

QString DriverFolder(const CIniReader& description, Msi::InstallerService& installer)
{
    // IsWow64 is an inline false, so the 32-bit key is the one read.
    const QString component = description.GetString(QStringLiteral("Driver"),
                                                    IsWow64() ? QStringLiteral("Component64")
                                                              : QStringLiteral("Component32"));
    if (component.isEmpty())
        return {};
    QString path;
    // Any component state other than installed locally gives an empty folder, which means no
    // drivers. So does a local component that reports no path.
    if (installer.LocateComponent(component, &path) != Msi::ComponentStateLocal || path.isEmpty())
        return {};
    // The located path may be a folder or the component's key file. A trailing "/" is kept as it
    // is, an existing folder gets one added, and a file is replaced by its folder, e.g.
    // "C:/Drv/a.sys" gives "C:/Drv/".
    if (!path.endsWith(u'/'))
        path = QFileInfo(path).isDir() ? path + u'/' : QFileInfo(path).path() + u'/';
    return path;
}

QStringList DriverInfFiles(const CIniReader& description, const QString& driverFolder)
{
    QStringList files;
    for (QString inf : description.GetNumbered(QStringLiteral("Driver"), QStringLiteral("InfFile"))) {
        // Names in the description may use backslashes. Each one is joined as it stands and is not
        // checked for existence, e.g. "x64\a.inf" under "C:/Drv/" gives "C:/Drv/x64/a.inf".
        inf.replace(u'\\', u'/');
        files.append(driverFolder + inf);
    }
    return files;
}

QStringList InstallDrivers(const CIniReader& description, Msi::InstallerService& installer, const QString& logFile)
{
    const QString folder = DriverFolder(description, installer);
    if (folder.isEmpty())
        return {};
    const QStringList files = DriverInfFiles(description, folder);
    QFile log(logFile);
    // When the log file cannot be opened, only the file logging stops; every line still goes to
    // the category.
    const bool logging = !logFile.isEmpty() && log.open(QIODevice::Append | QIODevice::Text);
    for (const QString& inf : files) {
        const QString line = QStringLiteral("driver package %1 not installed: driver installation is not available "
                                            "on this system")
                                 .arg(inf);
        qCInfo(lcSetupDrivers).noquote() << line;
        if (logging)
            log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + line + u'\n').toUtf8());
    }
    // The named packages are returned even though none was installed, so the caller can tell the
    // user.
    return files;
}

void CopyProgramFolderIcon(const QString& programFolder, const QString& programFilesFolder)
{
    const QString maker = programFilesFolder + QStringLiteral("/KV");
    // When the maker's folder is missing, nothing is created or copied.
    if (!QFileInfo(maker).isDir())
        return;
    for (const QString& name : {QStringLiteral("Desktop.ini"), QStringLiteral("KV.ico")}) {
        // programFolder must end in a separator, since the name is appended directly. The lookup
        // ignores case.
        const QString source = ResolvePathIgnoringCase(programFolder + name);
        const QString target = maker + u'/' + name;
        // An existing target is never overwritten, and a failed copy is ignored.
        if (QFileInfo(source).isFile() && !QFileInfo::exists(target))
            QFile::copy(source, target);
    }
}
