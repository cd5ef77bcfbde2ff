/*
 * Runs Setup as an application object: it loads the description, then either runs the launcher
 * alone or runs the wizard followed by the launchers. A CInstallSession holds everything decided
 * without a window; the wizard sheet and its steps exist only during RunWizard, and BuildWizard
 * turns a chosen language into the page order. InitInstance returns false on every path, so the
 * program ends once setup and the launchers are done.
 */
#include "setup/install_app.h"

#include "framework/core/file_path.h"
#include "framework/core/lang_resource_manager.h"
#include "platform/classlib/message_box.h"
#include "platform/msi/installer_service.h"
#include "platform/winapi/lang_id.h"
#include "setup/core/installer_error.h"
#include "setup/core/post_install_launcher.h"
#include "setup/install_steps.h"
#include "setup/my_property_sheet.h"
#include "setup/post_install_dlg.h"
#include "setup/setup_ids.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>

using namespace SetupIds;

// Without an injected installer the system one is used; m_session is built from *m_installer, so
// m_installer must be initialised before it.
CInstallApp::CInstallApp(Msi::InstallerService* installer)
    : CWinAppEx(QStringLiteral("Setup"))
    , m_installer(installer ? installer : &Msi::SystemInstaller())
    , m_session(std::make_unique<CInstallSession>(*m_installer))
{
}

CInstallApp::~CInstallApp() = default;

CInstallApp* GetInstallApp() { return qobject_cast<CInstallApp*>(AfxGetApp()); }

// A message appears only when InstallerErrorMessage gives one; the result is true in every case.
bool ShowInstallerError(uint32_t number)
{
    const auto text = InstallerErrorMessage(number, LoadResourceString(IDS_INSTALLER_ERROR));
    if (text)
        AfxMessageBox(*text, MB_OK | MB_ICONERROR);
    return true;
}

bool CInstallApp::InitInstance()
{
    // The class layer's start only: Setup asks for its language itself, on
    // its language page, and keeps no profile.
    if (!CWinApp::InitInstance())
        return false;
    // Without a path set beforehand, the ini-file path of the program's own kind is used.
    if (m_descriptionPath.isEmpty())
        m_descriptionPath = CFilePath::CFilePathOfKind(CFilePath::IniFile).path();
    // A missing file and an unreadable one get the same message naming the path, and Setup ends.
    if (!QFileInfo(m_descriptionPath).isFile() || !m_session->LoadDescription(m_descriptionPath)) {
        AfxMessageBox(IDS_FILE_NOT_FOUND, MB_OK | MB_ICONEXCLAMATION, {m_descriptionPath});
        return false;
    }
    const CIniReader& description = m_session->Description();
    const QString data = QStringLiteral("Data");
    // "LauncherOnly" skips the wizard; RunLauncher reads the same description again on its own.
    if (description.GetInt(data, QStringLiteral("LauncherOnly")) != 0) {
        RunLauncher(m_descriptionPath);
        return false;
    }
    RunWizard();
    // The launcher runs after a wizard that was neither cancelled nor failed, or after any outcome
    // when "ForcePostInstall" is set.
    if (description.GetInt(data, QStringLiteral("ForcePostInstall")) != 0
        || (!m_session->cancelled && !m_session->failed))
        RunLauncher(m_descriptionPath);
    const QFileInfo info(m_descriptionPath);
    // A second description beside the first runs whatever the wizard's outcome; C:/Pkg/Setup.ini
    // gives C:/Pkg/Launcher.ini.
    const QString second = info.absolutePath() + QStringLiteral("/Launcher.") + info.suffix();
    if (QFileInfo(second).isFile())
        RunLauncher(second);
    // No main window: the program ends here.
    return false;
}

QString CInstallApp::GetIniString(const QString& key, uint32_t defaultStringId) const
{
    // A string ID of 0 means no default text.
    return m_session->GetIniString(key, defaultStringId ? LoadResourceString(defaultStringId) : QString());
}

QString CInstallApp::GetAppName() { return m_session->GetAppName(LoadResourceString(IDS_APPNAME_DEFAULT)); }

QList<SetupLanguage> CInstallApp::Languages() const
{
    // The list is parsed anew on each call.
    return ParseLanguageList([](int id) { return LoadResourceString(uint32_t(id)); });
}

int CInstallApp::GetOfferedLanguage() const { return m_session->GetOfferedLanguage(Languages()); }

bool CInstallApp::ConfirmCancel()
{
    // Any answer but Yes keeps Setup running; Yes sets cancelled, which also stops the later
    // launcher unless "ForcePostInstall" is set.
    if (AfxMessageBox(IDS_CONFIRM_CANCEL, MB_YESNO | MB_ICONQUESTION, {GetAppName()}) != IDYES)
        return false;
    m_session->cancelled = true;
    return true;
}

namespace {

// Whether the program has the dialog in exactly that language.
bool HasDialogInLanguage(int32_t dialogId, uint16_t language)
{
    // Only an exact language match counts; null modules are passed over.
    for (const auto& module : GetLangResourceManager().GetModules())
        if (module && module->dialog(language, uint32_t(dialogId)))
            return true;
    return false;
}

} // namespace

void CInstallApp::BuildWizard(int code)
{
    m_session->ChooseLanguage(code);
    // A section without "Lang" leaves the resource language and the layout direction unchanged.
    if (const uint16_t language = m_session->LanguageId()) {
        GetLangResourceManager().SetLanguage(language);
        const bool rightToLeft = WinApi::languageInfo(language).rightToLeft;
        qApp->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    }
    std::vector<int32_t> order{IDD_WELCOME, IDD_PREPARE};
    if (!m_session->ReadmePath().isEmpty()) {
        const uint16_t language = m_session->LanguageId();
        // With no "Lang", the acceptance page is taken as available.
        const bool hasAcceptance = language == 0 || HasDialogInLanguage(IDD_README_ACCEPT, language);
        order.push_back(m_session->AcceptanceAsked(hasAcceptance) ? IDD_README_ACCEPT : IDD_README);
    }
    order.push_back(IDD_SETUPTYPE);
    if (m_session->FeatureSelection())
        order.push_back(IDD_FEATURES);
    // The order ends with 0, as does every order given to SetPageOrder here.
    for (int32_t id : {IDD_SELECTPATH, IDD_VERIFYREADY, IDD_PROGRESS, IDD_DONE, 0})
        order.push_back(id);
    // Without a live sheet only the session gets the language.
    if (m_sheet)
        m_sheet->SetPageOrder(order, true);
}

void CInstallApp::AddPage(std::unique_ptr<CInstallStep> page)
{
    // The sheet gets a raw pointer while m_pages owns the step until RunWizard clears the list
    // after the dialog.
    m_sheet->AddWizardPage(page.get());
    m_pages.push_back(std::move(page));
}

void CInstallApp::RunWizard()
{
    CMyPropertySheet sheet(IDS_SETUP);
    // m_sheet points at this local; it is reset to null once DoModal returns.
    m_sheet = &sheet;
    sheet.InitWizard97(0, IDB_HEADER);
    sheet.setWindowTitle(LoadResourceString(IDS_SETUP));
    if (!sheet.GetHeaderBitmap().isNull())
        sheet.setWindowIcon(QIcon(sheet.GetHeaderBitmap()));
    // Wide enough for every page, so the window keeps its size from page to page.
    sheet.setMinimumWidth(640);
    QImage watermark(GetProgramFolder() + QStringLiteral("Watermark.bmp"));
    if (!watermark.isNull())
        sheet.SetWatermark(QPixmap::fromImage(watermark));
    // Every step is added, in this order, whatever the language; the page order later picks which
    // ones show.
    AddPage(std::make_unique<CLangSelStep>(*this));
    AddPage(std::make_unique<CDummyStep>(*this));
    AddPage(std::make_unique<CWelcomeStep>(*this));
    AddPage(std::make_unique<CPrepareStep>(*this));
    AddPage(std::make_unique<CReadmeStep>(*this, false));
    AddPage(std::make_unique<CReadmeStep>(*this, true));
    AddPage(std::make_unique<CSetupTypeStep>(*this));
    AddPage(std::make_unique<CFeatureStep>(*this));
    AddPage(std::make_unique<CSelectPathStep>(*this));
    AddPage(std::make_unique<CVerifyReadyStep>(*this));
    AddPage(std::make_unique<CProgressStep>(*this));
    AddPage(std::make_unique<CDoneStep>(*this));

    const int offered = GetOfferedLanguage();
    // Several offered languages start on the language page with a short order; one language, or
    // none (code 0), builds the wizard at once.
    if (offered == -1) {
        sheet.SetPageOrder({IDD_WELCOME, IDD_DONE, 0}, true);
        sheet.SetStartPage(IDD_LANGSEL);
    } else {
        BuildWizard(offered);
        sheet.SetStartPage(IDD_WELCOME);
    }
    sheet.DoModal();
    m_sheet = nullptr;
    // Steps are destroyed after the dialog has ended but before the sheet itself leaves scope.
    m_pages.clear();
}

void CInstallApp::RunLauncher(const QString& descriptionPath)
{
    // Each call reads its file again, so each launcher file uses its own sections; an unreadable
    // file is passed over without a message.
    CIniReader description;
    if (!description.Load(descriptionPath))
        return;
    // "%s" in Msg1 becomes the chosen language's "Dir".
    RunPostInstallLauncher(description, GetProgramFolder(), m_session->LanguageDir(), [](const QString& file) {
        CPostInstallDlg dialog(file);
        dialog.DoModal();
    });
}
