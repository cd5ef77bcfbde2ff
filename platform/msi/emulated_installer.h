#pragma once

// The installer of this system: packages are read with libmsi, files come out
// of the package's cabinets through libgcab, and what is installed is kept in
// the registry emulation. It installs what a real installer would choose
// (features up to INSTALLLEVEL, their components, files and registry values)
// below the emulated program-files folder, and records components and
// products where Msi::LocateComponent and the other readers look. It runs no
// custom actions, installs no services and makes no shortcuts; each is
// written to the log with the reason.

#include "platform/msi/installer_service.h"

#include <QHash>
#include <QMutex>

#include <memory>

namespace Msi {

class CMsiDatabase;

class CEmulatedInstaller : public InstallerService
{
public:
    CEmulatedInstaller();
    ~CEmulatedInstaller() override;

    uint32_t OpenPackageEx(const QString& path, uint32_t options, PackageHandle* handle) override;
    uint32_t CloseHandle(PackageHandle handle) override;
    uint32_t GetProductProperty(PackageHandle handle, const QString& name, QString* value) override;
    ProductState QueryProductState(const QString& productCode) override;
    uint32_t GetProductInfo(const QString& productCode, const QString& attribute, QString* value) override;
    uint32_t GetProductCode(const QString& componentCode, QString* productCode) override;
    int LocateComponent(const QString& componentCode, QString* path) override;
    int GetComponentPath(const QString& productCode, const QString& componentCode, QString* path) override;
    uint32_t InstallProduct(const QString& packagePath, const QString& propertyString) override;
    ExternalUiHandler SetExternalUI(ExternalUiHandler handler, uint32_t filter) override;
    uint32_t SetInternalUI(uint32_t level) override;
    uint32_t EnableLog(uint32_t mode, const QString& logFile) override;

private:
    QMutex m_mutex;  // the search opens packages on a worker thread
    QHash<PackageHandle, std::shared_ptr<CMsiDatabase>> m_packages;
    PackageHandle m_nextHandle = 1;
    ExternalUiHandler m_handler;
    uint32_t m_filter = 0;
    uint32_t m_uiLevel = 0;
    QString m_logFile;
};

// The registry keys of the installed state. A product's key holds "State"
// (5 when installed), "AssignmentType" ("1" for everyone, "0" for the user),
// "ProductName" and "LocalPackage"; it lies in HKLM for an installation for
// everyone and in HKCU otherwise, as the components' keys do.
QString InstalledProductKey(const QString& productCode);

} // namespace Msi
