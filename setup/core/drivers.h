#pragma once

// Drivers and the maker's program folder after the packages. This system
// has no driver installation: each driver package a description names is
// logged as not installed, and the caller tells the user so once.

#include <QString>
#include <QStringList>

class CIniReader;
namespace Msi {
class InstallerService;
}

// Setup runs natively, never as a 32-bit program on a 64-bit system.
inline bool IsWow64() { return false; }
// Setup never restarts the machine; the user is asked to.
inline bool RestartWindows() { return false; }

// The installed folder (with a trailing "/") of the driver component
// ("Driver" "Component32"; "Component64" under IsWow64), when that component
// is installed locally; empty otherwise.
QString DriverFolder(const CIniReader& description, Msi::InstallerService& installer);
// The INF files "InfFile01", "InfFile02", ... below that folder, up to the first missing key.
QStringList DriverInfFiles(const CIniReader& description, const QString& driverFolder);
// Logs each driver package as not installed, to the category and to the
// installer's log file when there is one; returns the packages named.
QStringList InstallDrivers(const CIniReader& description, Msi::InstallerService& installer, const QString& logFile);

// The maker's folder "KV" below the program-files folder: when it exists,
// "Desktop.ini" and "KV.ico" are copied into it from Setup's folder, each
// only when the folder has no file of that name. There is no system
// attribute to set on this system.
void CopyProgramFolderIcon(const QString& programFolder, const QString& programFilesFolder);
