#include "framework/app/win_app_ex.h"

#include "framework/app/about_dlg.h"
#include "framework/app/app_frame_wnd.h"
#include "framework/app/app_ids.h"
#include "framework/app/crt_locale.h"
#include "framework/app/language_restart.h"
#include "framework/app/sel_lang_dlg.h"
#include "framework/core/command_line_info.h"
#include "framework/core/error_reporter.h"
#include "framework/core/fp_exception.h"
#include "framework/core/help_client.h"
#include "framework/core/interface_locale.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/core/standard_button_texts.h"
#include "framework/core/user_message.h"
#include "framework/widgets/error_reporter_msg_box.h"
#include "framework/widgets/html_help.h"
#include "framework/widgets/key_state.h"
#include "framework/widgets/screen_metrics.h"
#include "framework/widgets/user_tools_manager.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/help_context.h"
#include "platform/classlib/message_box.h"
#include "platform/winapi/crt_number.h"
#include "platform/winapi/lang_id.h"

#include <QCoreApplication>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kLangId = QStringLiteral("LangID");
const QString kChooseLanguage = QStringLiteral("ChooseLanguage");
constexpr int kDefaultRecentFiles = 8;

// A "lang" value as _wtoi reads it; a number that is no language id
// (outside 0..65535) counts as no number.
uint16_t LanguageOfSwitch(const QString& value)
{
    const int32_t number = WinApi::wtoi(value);
    return number > 0 && number <= 0xFFFF ? uint16_t(number) : 0;
}

uint16_t LanguageOfProfile(int value)
{
    return value > 0 && value <= 0xFFFF ? uint16_t(value) : 0;
}

} // namespace

CWinAppEx::CWinAppEx(const QString& appName)
    : CWinApp(appName)
{
    if (QCoreApplication::instance())
        m_arguments = QCoreApplication::arguments();
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_CHOOSE_LANGUAGE, [this] { OnChooseLanguage(); });
    OnCommand(ID_HELP_FINDER, [this] { OnHelpFinder(); });
    SetHtmlHelpHandler([this](QWidget* window, uint32_t data, uint32_t command) { ShowHelp(window, data, command); });
    InstallScreenMetrics();
    if (&GetUserMessageReporter() == &IErrorReporterConsole::Instance()) {
        SetUserMessageReporter(&IErrorReporterMsgBox::Instance());
        m_showsUserMessages = true;
    }
}

CWinAppEx::~CWinAppEx()
{
    SetHtmlHelpHandler({});
    if (m_showsUserMessages && &GetUserMessageReporter() == &IErrorReporterMsgBox::Instance())
        SetUserMessageReporter(nullptr);
}

bool CWinAppEx::EnableUserTools(CommandId placeholder, CommandId first, CommandId last)
{
    // One manager per process: a program's own second request changes nothing.
    if (CUserToolsManager::Get() || last < first)
        return false;
    m_userTools = std::make_unique<CUserToolsManager>(placeholder, first, last, AppProfileKey());
    m_userToolsEnabled = true;
    return true;
}

int CWinAppEx::ExitInstance()
{
    const int code = CWinApp::ExitInstance();
    CHelpClient::Instance().SendExit();
    return code;
}

bool CWinAppEx::InitInstance()
{
    // 1. The class layer's own start.
    if (!CWinApp::InitInstance())
        return false;
    // Qt's standard buttons in the interface language, from here on.
    CStandardButtonTranslator::Install();

    // 2. The registry key; from here on the profile is
    //    HKCU\Software\<key>\<program>.
    CLangResourceManager& resources = GetLangResourceManager();
    if (GetRegistryKey().isEmpty()) {
        const QString key = resources.FindLangString(IDS_REGISTRY_KEY).value_or(QString());
        SetRegistryKey(key.isEmpty() ? QStringLiteral("PX") : key);
    }

    // 3.-5. The interface language. (Start-up in a library module, which
    //    takes the thread's locale, does not exist here.)
    const uint16_t language = ChooseLanguage();

    // 6. The language activated; the program's title comes in it.
    resources.SetLanguage(language);
    const QString title = resources.FindLangString(IDS_APP_TITLE).value_or(QString());
    if (!title.isEmpty())
        SetTitle(title);

    // 7. The help file of that language.
    FindHelpFile();

    // 8. The recent-file list; 0 entries means none.
    const int recentFiles = GetProfileInt(kSettings, QStringLiteral("MaxRecentFiles"), kDefaultRecentFiles);
    if (recentFiles > 0)
        LoadStdProfileSettings(recentFiles);

    // 9. Floating-point errors leave flags that the computations check.
    InstallFpeHandler();

    // 10. The number locale of the interface.
    SetNumberLocale();

    // 11./12. Graphics and tooltips need no start of their own under Qt.

    // 13. The user-tools manager with its stored tools.
    EnableUserTools(ID_TOOLS_PLACEHOLDER, ID_TOOLS_FIRST, ID_TOOLS_LAST);

    return true;
}

uint16_t CWinAppEx::ChooseLanguage()
{
    CLangResourceManager& resources = GetLangResourceManager();

    std::optional<QString> switchValue;
    {
        // Parsed once for the language only; the program parses the command
        // line again in its own part. An unknown switch ends the parse, but a
        // "lang" before it still counts.
        CCommandLineInfo info;
        info.Parse(m_arguments);
        switchValue = info.SwitchValue(QStringLiteral("lang"));
    }

    const uint16_t requested =
        switchValue ? LanguageOfSwitch(*switchValue) : LanguageOfProfile(GetProfileInt(kSettings, kLangId, 0));
    resources.SetLanguage(requested);
    auto effective = uint16_t(resources.SetLocale(requested) & 0xFFFF);

    if (!switchValue && (GetProfileInt(kSettings, kChooseLanguage, 1) != 0 || IsShiftKeyDown())) {
        // Without a choice the locale is the user's default (0x0400), which
        // no entry carries: offer the user's interface language instead.
        const auto preselected = uint16_t(WinApi::convertDefaultLocale(effective) & 0xFFFF);
        CSelLangDlg dialog(CSelLangDlg::Form::Startup, preselected);
        if (dialog.DoModal() == IDOK) {
            effective = dialog.GetLanguage();
            resources.SetLocale(effective);
            WriteProfileInt(kSettings, kLangId, effective);
            WriteProfileInt(kSettings, kChooseLanguage, dialog.GetDoNotAskAgain() ? 0 : 1);
        }
    }
    return effective;
}

void CWinAppEx::SetNumberLocale()
{
    QString name = GetProfileString(kSettings, QStringLiteral("Language"));
    if (name.isEmpty())
        name = GetLangResourceManager().FindLangString(IDS_CRT_LOCALE).value_or(QString());
    if (name.isEmpty())
        return;
    // A name the run time would refuse leaves the number locale as it is.
    if (const auto locale = LocaleFromCrtName(name))
        CInterfaceLocale::SetNumbers(*locale);
}

void CWinAppEx::FindHelpFile(const QString& fileTitle)
{
    m_helpFilePath.clear();
    const CLangResourceManager& resources = GetLangResourceManager();
    const QString title = fileTitle.isNull() ? resources.GetProgramTitle() : fileTitle;
    m_helpFilePath = FindHelpFilePath(QString(), title, resources.GetLanguage());
}

void CWinAppEx::OnHelpFinder()
{
    ShowHelp(GetMainWnd(), 0, HH_DISPLAY_TOPIC);
}

void CWinAppEx::ShowHelp(QWidget* window, uint32_t data, uint32_t command)
{
    // A request that would do nothing at all says why instead.
    if (m_helpFilePath.isEmpty()) {
        AfxMessageBox(IDS_NO_HELP_INSTALLED, MB_OK | MB_ICONINFORMATION, {GetTitle()});
        return;
    }
    HtmlHelp(window, m_helpFilePath, data, command);
}

bool CWinAppEx::IsShiftKeyDown() const
{
    return IsKeyDown(VirtualKey::Shift, true);
}

QString CWinAppEx::GetAboutText() const
{
    return {};
}

void CWinAppEx::OnAppAbout()
{
    CAboutDlg dialog(GetMainWnd());
    dialog.SetExtraText(GetAboutText());
    dialog.DoModal();
}

void CWinAppEx::OnChooseLanguage()
{
    CLangResourceManager& resources = GetLangResourceManager();
    const auto current = uint16_t(resources.GetLocale() & 0xFFFF);
    CSelLangDlg dialog(CSelLangDlg::Form::Menu, current, GetMainWnd());
    if (dialog.DoModal() != IDOK || dialog.GetLanguage() == current)
        return;

    const uint16_t language = dialog.GetLanguage();
    resources.SetLocale(language);
    WriteProfileInt(kSettings, kLangId, language);
    WriteProfileInt(kSettings, kChooseLanguage, 1);
    resources.SetLanguage(language);
    // The help file of the new language first: a restart that fails or is
    // declined keeps this process running in it.
    FindHelpFile();
    if (auto* restart = dynamic_cast<ILanguageRestart*>(GetMainWnd()))
        restart->RestartWithLanguage();
}
