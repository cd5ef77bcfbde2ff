/*
 * Drives one setup run from the package description to installed packages. LoadDescription fixes
 * the description and program folder, and ChooseLanguage picks the language section whose Lang,
 * Dir and AltDir values later calls use. PreparePackages runs FindPackages, which expands the Data
 * patterns, opens each matching package and keeps the new ones ValidatePackage accepts.
 * InstallPackage installs them by index with properties from BuildPropertyString. The members
 * failed, restartNeeded, allUsers, installFolder and setupType are written here for the caller,
 * and cancelled is only read here.
 */
#include "setup/core/install_session.h"

#include "framework/core/path_containment.h"
#include "platform/msi/installer_service.h"
#include "platform/msi/property_string.h"
#include "platform/winapi/lang_id.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The shared section. GetIniString falls back to it, and it holds the patterns, the log file and
// the acceptance flags.
const QString kData = QStringLiteral("Data");

QString WithSlashes(QString path)
{
    path.replace(u'\\', u'/');
    return path;
}

// The folder part of a key path: a folder as it stands, a file's folder otherwise.
QString FolderOfKeyPath(const QString& keyPath)
{
    // A trailing separator of either kind keeps the path as it is. A file gives its folder plus
    // "/", e.g. "C:/App/bin/app.exe" gives "C:/App/bin/".
    if (keyPath.isEmpty())
        return {};
    if (keyPath.endsWith(u'/') || keyPath.endsWith(u'\\'))
        return keyPath;
    return QFileInfo(keyPath).path() + u'/';
}

} // namespace

QList<SetupLanguage> ParseLanguageList(const std::function<QString(int id)>& loadString)
{
    QList<SetupLanguage> languages;
    // Each string is "code\nlabel", read from kFirstLanguageString up to the first empty string.
    // "12\nName" gives code 12 and label Name. Without a line break, the whole text is the code
    // and the label is empty; a code that is not a number reads as 0.
    for (int id = kFirstLanguageString;; ++id) {
        const QString text = loadString(id);
        if (text.isEmpty())
            break;
        const qsizetype lineBreak = text.indexOf(u'\n');
        SetupLanguage language;
        language.code = text.left(lineBreak).trimmed().toInt();
        language.label = lineBreak < 0 ? QString() : text.mid(lineBreak + 1).trimmed();
        languages.append(language);
    }
    return languages;
}

CInstallSession::CInstallSession(Msi::InstallerService& installer) : m_installer(installer) {}

bool CInstallSession::LoadDescription(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !m_ini.Load(path))
        return false;
    // Later relative paths are resolved against this folder. The application name is read again
    // after a new load.
    m_descriptionPath = info.absoluteFilePath();
    m_programFolder = info.absolutePath() + u'/';
    m_appNameRead = false;
    return true;
}

QString CInstallSession::ProgramRelativePath(const QString& relative) const
{
    // Relative paths in the description may use backslashes; the lookup ignores case.
    return ResolvePathIgnoringCase(m_programFolder + WithSlashes(relative));
}

bool CInstallSession::IsLanguageOffered(int code) const
{
    const QString section = GetLanguageSectionName(code);
    // Enable makes a language offered outright. Otherwise it needs a Dir: without ScanPath, that
    // folder must exist below the program folder; with ScanPath, the folder part of any Data
    // pattern containing "%s", with Dir in place of "%s", must exist. For example,
    // "Packages\%s\*.msi" with Dir "X" checks "Packages/X". A pattern without "/" leaves an empty
    // folder part, which stands for the program folder itself.
    if (m_ini.GetInt(section, QStringLiteral("Enable")) != 0)
        return true;
    const QString dir = m_ini.GetString(section, QStringLiteral("Dir"));
    if (dir.isEmpty())
        return false;
    if (m_ini.GetInt(kData, QStringLiteral("ScanPath")) == 0)
        return QFileInfo(ProgramRelativePath(dir)).isDir();
    for (const QString& pattern : m_ini.GetNumbered(kData)) {
        if (!pattern.contains(QLatin1String("%s")))
            continue;
        QString folder = WithSlashes(pattern);
        folder = folder.left(std::max<qsizetype>(folder.lastIndexOf(u'/'), 0));
        folder.replace(QLatin1String("%s"), dir);
        if (QFileInfo(ProgramRelativePath(folder)).isDir())
            return true;
    }
    return false;
}

int CInstallSession::GetOfferedLanguage(const QList<SetupLanguage>& languages) const
{
    // Returns the code of the only offered language, -1 when more than one is offered, and 0 when
    // none is.
    int offered = 0;
    int count = 0;
    for (const SetupLanguage& language : languages) {
        if (!IsLanguageOffered(language.code))
            continue;
        if (++count > 1)
            return -1;
        offered = language.code;
    }
    return offered;
}

void CInstallSession::ChooseLanguage(int code)
{
    m_code = code;
    m_section = GetLanguageSectionName(code);
    // A missing Lang gives 0, and BuildPropertyString then uses the user's default UI language.
    m_langId = uint16_t(m_ini.GetInt(m_section, QStringLiteral("Lang")));
    m_dir = m_ini.GetString(m_section, QStringLiteral("Dir"));
    m_altDir = m_ini.GetString(m_section, QStringLiteral("AltDir"));
}

QString CInstallSession::GetIniString(const QString& key, const QString& defaultText) const
{
    // The language section is read first, then Data, then the default. An empty value counts as
    // missing.
    QString value;
    if (!m_section.isEmpty())
        value = m_ini.GetString(m_section, key);
    if (value.isEmpty())
        value = m_ini.GetString(kData, key);
    return value.isEmpty() ? defaultText : value;
}

QString CInstallSession::GetAppName(const QString& defaultText)
{
    // The name is cached on the first call, so a later defaultText is ignored until
    // LoadDescription resets the flag.
    if (!m_appNameRead) {
        m_appName = GetIniString(QStringLiteral("AppName"), defaultText);
        m_appNameRead = true;
    }
    return m_appName;
}

QString CInstallSession::ReadmePath() const
{
    // A readme needs a chosen language, and its file must exist.
    if (m_section.isEmpty())
        return {};
    const QString readme = m_ini.GetString(m_section, QStringLiteral("Readme"));
    if (readme.isEmpty())
        return {};
    const QString path = ProgramRelativePath(readme);
    return QFileInfo(path).isFile() ? path : QString();
}

QString CInstallSession::LogFilePath() const
{
    const QString logFile = WithSlashes(m_ini.GetString(kData, QStringLiteral("LogFile")));
    // An empty result means no log. An absolute path is kept, and a relative one joins the program
    // folder.
    if (logFile.isEmpty() || QDir::isAbsolutePath(logFile))
        return logFile;
    return m_programFolder + logFile;
}

bool CInstallSession::AcceptanceAsked(bool hasAcceptanceDialog) const
{
    // When FRMA is 0, acceptance is never asked. Otherwise it is asked when RMAL is 0 or the
    // caller has an acceptance dialog.
    if (m_ini.GetInt(kData, QStringLiteral("FRMA")) == 0)
        return false;
    return m_ini.GetInt(kData, QStringLiteral("RMAL")) == 0 || hasAcceptanceDialog;
}

// The files a pattern of "Data" finds: its folder (looked up without regard
// to case when missing in exact case) and its file wildcard, compared
// without regard to case; sorted by name.
QStringList CInstallSession::MatchPattern(const QString& pattern) const
{
    const QString full = m_programFolder + WithSlashes(pattern);
    const qsizetype slash = full.lastIndexOf(u'/');
    const QString folder = ResolvePathIgnoringCase(full.left(slash));
    const QString wildcard = full.mid(slash + 1);
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(wildcard),
                                   QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
        if (match.match(entry.fileName()).hasMatch() && entry.isFile())
            found.append(entry.absoluteFilePath());
    }
    return found;
}

bool CInstallSession::FindPackages(const StatusSink& status)
{
    // The installer's own UI is turned off for the package openings that follow.
    m_installer.SetInternalUI(Msi::UiLevelNone);
    m_openError = 0;
    // The search list: a pattern with the language's folder when that finds a
    // file, else with the fall-back folder.
    QStringList searched;
    for (const QString& pattern : m_ini.GetNumbered(kData)) {
        QString withDir = pattern;
        // An empty Dir replaces "%s" with nothing. When the Dir form matches no file, the AltDir
        // form is added unchecked; a pattern without "%s" that matches nothing is dropped.
        withDir.replace(QLatin1String("%s"), m_dir);
        if (!MatchPattern(withDir).isEmpty()) {
            searched.append(withDir);
        } else if (!m_altDir.isEmpty() && pattern.contains(QLatin1String("%s"))) {
            QString withAlt = pattern;
            withAlt.replace(QLatin1String("%s"), m_altDir);
            searched.append(withAlt);
        }
    }
    for (const QString& pattern : searched) {
        for (const QString& path : MatchPattern(pattern)) {
            // Cancelling stops the search without setting failed.
            if (cancelled)
                return false;
            Msi::PackageHandle handle = 0;
            const uint32_t opened = m_installer.OpenPackageEx(path, Msi::OpenPackageIgnoreMachineState, &handle);
            if (opened != Msi::ResultSuccess) {
                // The open error is kept in m_openError, and the search stops with failed set;
                // packages already kept remain in the list.
                m_openError = opened;
                failed = true;
                return false;
            }
            auto property = [&](const QString& name) {
                QString value;
                m_installer.GetProductProperty(handle, name, &value);
                return value;
            };
            const QString productCode = property(QStringLiteral("ProductCode"));
            // Product codes are compared without regard to case, so only the first package of a
            // product is kept. Its handle is still closed below.
            const bool duplicate = std::any_of(m_packages.cbegin(), m_packages.cend(), [&](const auto& known) {
                return known->productCode.compare(productCode, Qt::CaseInsensitive) == 0;
            });
            if (!duplicate) {
                auto package = std::make_shared<CPackageInfo>();
                package->path = path;
                package->name = DecodePackageText(property(QStringLiteral("DisplayName")));
                if (package->name.isEmpty())
                    package->name = DecodePackageText(property(QStringLiteral("ProductName")));
                package->productCode = productCode;
                package->mainComponent = property(QStringLiteral("MainComponent"));
                // The status is told each new package's name before validation, and an empty text
                // when the search ends.
                if (status)
                    status(package->name);
                if (ValidatePackage(*package))
                    m_packages.append(package);
            }
            m_installer.CloseHandle(handle);
        }
    }
    if (status)
        status(QString());
    return true;
}

QString CInstallSession::ComponentFolder(const QString& productCode, const QString& componentCode,
                                         bool anyProduct) const
{
    QString path;
    const int state = anyProduct ? m_installer.LocateComponent(componentCode, &path)
                                 : m_installer.GetComponentPath(productCode, componentCode, &path);
    return state == Msi::ComponentStateLocal ? FolderOfKeyPath(path) : QString();
}

bool CInstallSession::ValidatePackage(CPackageInfo& package)
{
    // An AssignmentType beginning with "1" sets allUsers to 1, and any other value sets 0. Every
    // package that reaches this overwrites the shared value.
    auto takeAssignment = [this](const QString& productCode) {
        QString assignment;
        if (m_installer.GetProductInfo(productCode, QStringLiteral("AssignmentType"), &assignment)
            == Msi::ResultSuccess)
            allUsers = assignment.startsWith(u'1') ? 1 : 0;
    };
    // An installed product is accepted and marked installed, with its folder taken from its own
    // main component.
    if (m_installer.QueryProductState(package.productCode) == Msi::ProductState::Default) {
        package.installed = true;
        takeAssignment(package.productCode);
        package.installedFolder = ComponentFolder(package.productCode, package.mainComponent, false);
        return true;
    }
    // A product code listed in Upgrade (trimmed, case ignored) is rejected, so it is not
    // installed.
    for (const QString& upgrade : m_ini.GetNumbered(QStringLiteral("Upgrade")))
        if (upgrade.trimmed().compare(package.productCode, Qt::CaseInsensitive) == 0)
            return false;
    // Otherwise, a main component installed by any product supplies the folder and that product's
    // assignment.
    const QString folder = ComponentFolder({}, package.mainComponent, true);
    if (!folder.isEmpty()) {
        package.installedFolder = folder;
        QString product;
        if (m_installer.GetProductCode(package.mainComponent, &product) == Msi::ResultSuccess)
            takeAssignment(product);
    }
    return true;
}

uint32_t CInstallSession::PreparePackages(const StatusSink& status, bool* skipConfigPages)
{
    if (skipConfigPages)
        *skipConfigPages = false;
    // A failed search or an empty list both set failed and return the install-failure code.
    if (!FindPackages(status) || m_packages.isEmpty()) {
        failed = true;
        return Msi::ResultInstallFailure;
    }
    const CPackageInfo& first = *m_packages.first();
    // When the first package is installed or its folder is known, and configuration is not forced,
    // the configuration pages are skipped and the installation uses that folder.
    if ((first.installed || !first.installedFolder.isEmpty()) && !ForceConfig()) {
        installFolder = first.installedFolder;
        setupType = SetupTypeSkipped;
        if (skipConfigPages)
            *skipConfigPages = true;
    }
    return Msi::ResultSuccess;
}

QString CInstallSession::BuildPropertyString(qsizetype index) const
{
    const CPackageInfo& package = *m_packages.at(index);
    // The language abbreviation comes from Lang or the user's default UI language, and falls back
    // to "ENU" when there is none.
    const uint16_t langId = m_langId ? m_langId : WinApi::userDefaultUILanguage();
    QString abbreviation = WinApi::languageInfo(langId).abbreviation;
    if (abbreviation.isEmpty())
        abbreviation = QStringLiteral("ENU");
    QString properties = QStringLiteral("COMPANY=\"Orbelin\" VSEXTUI=1 LANG=") + abbreviation;
    // An installed package is reinstalled in full, with reboot suppressed and INSTALLLEVEL 4.
    if (package.installed)
        properties += QStringLiteral(" REINSTALL=ALL REINSTALLMODE=vomus REBOOT=suppress");
    if (allUsers == 1)
        properties += QStringLiteral(" ALLUSERS=1");
    if (package.installed)
        properties += QStringLiteral(" INSTALLLEVEL=4");
    // Only the first package gets APPDIR. An installFolder of "C:/Prog" becomes the quoted value
    // "C:/Prog/".
    if (index == 0 && !installFolder.isEmpty()) {
        // Quoted by the installer's rule, so that any folder stays one value;
        // it ends in "/", the separator here.
        QString folder = installFolder;
        if (!folder.endsWith(u'/'))
            folder += u'/';
        properties += QStringLiteral(" APPDIR=") + Msi::QuotePropertyValue(folder);
    }
    return properties;
}

bool CInstallSession::InstallPackage(qsizetype index, uint32_t* result)
{
    if (result)
        *result = Msi::ResultSuccess;
    // An index out of range returns false while *result stays at success.
    if (index < 0 || index >= m_packages.size())
        return false;
    CPackageInfo& package = *m_packages.at(index);
    // A skipped package counts as done without installing.
    if (package.skip)
        return true;
    const QString properties = BuildPropertyString(index);
    const QString logFile = LogFilePath();
    // Verbose logging is switched on before each installation whenever a log path is set.
    if (!logFile.isEmpty())
        m_installer.EnableLog(Msi::LogModeVerbose, logFile);
    const uint32_t installed = m_installer.InstallProduct(package.path, properties);
    if (result)
        *result = installed;
    // Success with or without a required reboot marks the package installed and refreshes its
    // folder when one is found.
    if (installed == Msi::ResultSuccess || installed == Msi::ResultSuccessRebootRequired) {
        package.installed = true;
        const QString folder = ComponentFolder(package.productCode, package.mainComponent, false);
        if (!folder.isEmpty())
            package.installedFolder = folder;
    }
    // Unless cancelled, reboot-required sets restartNeeded, and any result other than
    // reboot-required or reboot-initiated sets failed. True only says the package was attempted;
    // the outcome is in *result.
    if (installed != Msi::ResultSuccess && !cancelled) {
        if (installed == Msi::ResultSuccessRebootRequired)
            restartNeeded = true;
        if (installed != Msi::ResultSuccessRebootRequired && installed != Msi::ResultRebootInitiated)
            failed = true;
    }
    return true;
}

void CInstallSession::RefreshInstalledState()
{
    for (const auto& package : m_packages) {
        // Packages that are already installed with a known folder are skipped. For the others,
        // installed is only ever set, and the folder changes only when one is found.
        if (package->installed && !package->installedFolder.isEmpty())
            continue;
        if (m_installer.QueryProductState(package->productCode) == Msi::ProductState::Default)
            package->installed = true;
        const QString folder = ComponentFolder(package->productCode, package->mainComponent, false);
        if (!folder.isEmpty())
            package->installedFolder = folder;
    }
}
