#pragma once

// Setup's application object: reads the package description beside the
// program, runs the wizard in the chosen language and then the post-install
// launcher. It has no main window; the program ends when InitInstance
// returns.

#include "framework/app/win_app_ex.h"
#include "setup/core/install_session.h"

#include <QString>

#include <memory>

class CMyPropertySheet;
class CInstallStep;
namespace Msi {
class InstallerService;
}

class CInstallApp : public CWinAppEx, public IPackageValidator
{
    Q_OBJECT
public:
    // The installer is the system's unless a test gives another.
    explicit CInstallApp(Msi::InstallerService* installer = nullptr);
    ~CInstallApp() override;

    bool InitInstance() override;

    // The description read; Setup's own "<program>.ini" unless set before InitInstance.
    void SetDescriptionPath(const QString& path) { m_descriptionPath = path; }
    QString GetDescriptionPath() const { return m_descriptionPath; }

    CInstallSession& Session() { return *m_session; }
    QString GetIniString(const QString& key, uint32_t defaultStringId) const;
    QString GetAppName();
    QString GetDefaultAppDir() const { return m_session->GetDefaultAppDir(); }
    static QString GetLanguageSectionName(int code) { return CInstallSession::GetLanguageSectionName(code); }
    bool IsLanguageOffered(int code) const { return m_session->IsLanguageOffered(code); }
    int GetOfferedLanguage() const;
    QList<SetupLanguage> Languages() const;
    // Chooses the language, switches the interface to its "Lang" and sets
    // the page order for it.
    void BuildWizard(int code);
    QString GetProgramFolder() const { return m_session->GetProgramFolder(); }
    // Asks message 9016; on Yes the cancelled flag is set and the result is true.
    bool ConfirmCancel();
    bool ValidatePackage(CPackageInfo& package) override { return m_session->ValidatePackage(package); }

    // The sheet of the running wizard (null outside it).
    CMyPropertySheet* GetSheet() const { return m_sheet; }
    // Runs the post-install launcher with the description at that path.
    void RunLauncher(const QString& descriptionPath);
    // Set by the progress page when the description names drivers that this system cannot install.
    bool driversNotInstalled = false;

protected:
    // Makes the sheet and its pages and runs it modally.
    virtual void RunWizard();

private:
    void AddPage(std::unique_ptr<CInstallStep> page);

    Msi::InstallerService* m_installer;
    std::unique_ptr<CInstallSession> m_session;
    QString m_descriptionPath;
    CMyPropertySheet* m_sheet = nullptr;
    std::vector<std::unique_ptr<CInstallStep>> m_pages;
};

CInstallApp* GetInstallApp();

// Shows what Setup shows for an installer result (see InstallerErrorMessage).
bool ShowInstallerError(uint32_t number);
