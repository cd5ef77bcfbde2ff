#pragma once

// Everything Setup knows and decides without a window: the package
// description and the chosen language, the package search and its
// validation, the property string of each installation and the outcome.
// The application object holds one; the wizard's pages read and change it.

#include "setup/core/ini_reader.h"
#include "setup/core/package_info.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>

namespace Msi {
class InstallerService;
}

// One entry of the language list: the section's code and the label shown.
struct SetupLanguage
{
    int code = 0;
    QString label;
};

// The language list from the strings 19094 upward: each holds the code in
// decimal (a leading blank allowed), a line break and the label; the list
// ends at the first identifier without a string.
QList<SetupLanguage> ParseLanguageList(const std::function<QString(int id)>& loadString);
inline constexpr int kFirstLanguageString = 19094;

class CInstallSession : public IPackageValidator
{
public:
    enum SetupType : int { Typical = 0, Custom = 1, SetupTypeSkipped = 255 };

    explicit CInstallSession(Msi::InstallerService& installer);

    // Reads the description; false when it does not exist or cannot be read.
    // The program folder is the description's folder.
    bool LoadDescription(const QString& path);
    QString DescriptionPath() const { return m_descriptionPath; }
    const CIniReader& Description() const { return m_ini; }
    // Setup's folder with a trailing "/".
    QString GetProgramFolder() const { return m_programFolder; }
    // A path relative to Setup's folder as a description writes it ("\" is a
    // separator, a folder missing in exact case is looked up without).
    QString ProgramRelativePath(const QString& relative) const;

    static QString GetLanguageSectionName(int code) { return QString::number(code); }
    bool IsLanguageOffered(int code) const;
    // The single offered code, -1 when several are offered, 0 when none is.
    int GetOfferedLanguage(const QList<SetupLanguage>& languages) const;
    // Keeps the code and reads "Lang", "Dir" and "AltDir" of its section.
    void ChooseLanguage(int code);
    bool LanguageChosen() const { return !m_section.isEmpty(); }
    int LanguageCode() const { return m_code; }
    // The section's "Lang" (0 when it has none).
    uint16_t LanguageId() const { return m_langId; }
    QString LanguageDir() const { return m_dir; }
    QString LanguageAltDir() const { return m_altDir; }

    // The chosen language's key, else or when empty the one in "Data", else defaultText.
    QString GetIniString(const QString& key, const QString& defaultText = {}) const;
    // "AppName" (default defaultText), read on first use and kept.
    QString GetAppName(const QString& defaultText);
    QString GetDefaultAppDir() const { return GetIniString(QStringLiteral("DefAppDir")); }
    // The readme of the chosen language when it names an existing file; else empty.
    QString ReadmePath() const;
    // Whether the readme must be accepted; hasAcceptanceDialog tells whether
    // the program has its acceptance page in the chosen language.
    bool AcceptanceAsked(bool hasAcceptanceDialog) const;
    // "LogFile" of "Data"; a relative path lies in Setup's folder. Empty when not set.
    QString LogFilePath() const;
    bool FeatureSelection() const { return m_ini.GetInt(QStringLiteral("Data"), QStringLiteral("FeatureSel")) != 0; }
    bool ForceConfig() const { return m_ini.GetInt(QStringLiteral("Data"), QStringLiteral("ForceConfig")) != 0; }

    // The package search. status gets each package's name and, at the end, an
    // empty text; it may be called on the searching thread.
    using StatusSink = std::function<void(const QString& text)>;
    // False when cancelled or a package could not be opened (its result is then in OpenError()).
    bool FindPackages(const StatusSink& status);
    // 0 when a package was found, else 1603 with the failed flag set. With
    // the first package installed (and "ForceConfig" 0) the installed folder
    // becomes the installation folder and the setup type SetupTypeSkipped;
    // *skipConfigPages tells the wizard to drop the setup-type and folder pages.
    uint32_t PreparePackages(const StatusSink& status, bool* skipConfigPages);
    bool ValidatePackage(CPackageInfo& package) override;
    uint32_t OpenError() const { return m_openError; }

    // The property string of the package with that index.
    QString BuildPropertyString(qsizetype index) const;
    // Installs the package; false only past the end of the list. result gets
    // the installer's number (0 for a skipped package).
    bool InstallPackage(qsizetype index, uint32_t* result);
    void RefreshInstalledState();

    CPackageArray& Packages() { return m_packages; }
    const CPackageArray& Packages() const { return m_packages; }

    // Process-wide choices of the setup-type page.
    int setupType = Typical;
    int allUsers = 0;
    // Empty: the packages' own default folders.
    QString installFolder;

    std::atomic<bool> cancelled{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> restartNeeded{false};

    Msi::InstallerService& Installer() { return m_installer; }

private:
    QString ComponentFolder(const QString& productCode, const QString& componentCode, bool anyProduct) const;
    QStringList MatchPattern(const QString& pattern) const;

    Msi::InstallerService& m_installer;
    CIniReader m_ini;
    QString m_descriptionPath;
    QString m_programFolder;
    int m_code = 0;
    QString m_section;
    uint16_t m_langId = 0;
    QString m_dir;
    QString m_altDir;
    QString m_appName;
    bool m_appNameRead = false;
    CPackageArray m_packages;
    uint32_t m_openError = 0;
};
