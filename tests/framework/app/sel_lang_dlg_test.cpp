// ctest-label: startup
#include "tests/framework/app/fixture_app.h"

#include "framework/app/app_ids.h"
#include "framework/app/language_restart.h"
#include "framework/app/sel_lang_dlg.h"
#include "platform/classlib/frame_wnd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using Registry::Hive;
using Entry = CSelLangDlg::Entry;

namespace {

class LanguageDialogTest : public StartTest
{
protected:
    // An application with its registry key, nothing run yet.
    FixtureApp app;
    void SetUp() override
    {
        StartTest::SetUp();
        app.SetRegistryKey(u"Orbelin"_s);
        GetLangResourceManager().SetLanguage(1033);
    }
};

TEST_F(LanguageDialogTest, EveryLanguageOnceWhenNoneIsSelectedByTheProfile)
{
    // German is built in and a bundle too; it is listed once. Both Portuguese
    // share their native name and get their countries.
    const QList<Entry> expected = {
        {1031, u"Deutsch"_s},
        {1033, u"English"_s},
        {1046, u"portugu\u00EAs (Brasil)"_s},
        {2070, u"portugu\u00EAs (Portugal)"_s},
        {3082, u"espa\u00F1ol"_s},
    };
    EXPECT_EQ(CSelLangDlg::OfferedLanguages(app, GetLangResourceManager()), expected);
}

TEST_F(LanguageDialogTest, ProfileValuesSelectTheLanguagesOffered)
{
    FixtureProfile::SetText(Hive::LocalMachine, u"LangDEU"_s, u"1"_s);
    FixtureProfile::SetText(Hive::LocalMachine, u"LangENU"_s, u"1"_s);
    FixtureProfile::SetText(Hive::LocalMachine, u"LangPTB"_s, u""_s); // empty: not offered
    const QList<Entry> installed = {{1031, u"Deutsch"_s}, {1033, u"English"_s}};
    EXPECT_EQ(CSelLangDlg::OfferedLanguages(app, GetLangResourceManager()), installed);

    // The user's own value adds to the machine's; a lone Portuguese keeps its plain name.
    FixtureProfile::SetText(Hive::CurrentUser, u"LangPTG"_s, u"yes"_s);
    const QList<Entry> withUser = {{1031, u"Deutsch"_s}, {1033, u"English"_s}, {2070, u"portugu\u00EAs"_s}};
    EXPECT_EQ(CSelLangDlg::OfferedLanguages(app, GetLangResourceManager()), withUser);
}

TEST_F(LanguageDialogTest, ASingleLanguageIsTakenWithoutShowingTheDialog)
{
    FixtureProfile::SetText(Hive::LocalMachine, u"LangPTB"_s, u"1"_s);
    for (auto form : {CSelLangDlg::Form::Menu, CSelLangDlg::Form::Startup}) {
        CSelLangDlg dialog(form, 1033);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetLanguage(), 1046);
    }
    EXPECT_TRUE(recorder.dialogs().isEmpty());

    // At start: taken and stored like a choice, so the next start offers it again.
    FixtureApp start;
    ASSERT_TRUE(start.InitInstance());
    EXPECT_TRUE(recorder.dialogs().isEmpty());
    EXPECT_EQ(FixtureProfile::Int(u"LangID"_s), 1046u);
    EXPECT_EQ(FixtureProfile::Int(u"ChooseLanguage"_s), 1u);
}

void PressEscape(QWidget& dialog)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
}

TEST_F(LanguageDialogTest, StartupFormIgnoresCancelMenuFormCancels)
{
    CSelLangDlg startup(CSelLangDlg::Form::Startup, 1031);
    startup.OnInitDialog();
    EXPECT_EQ(startup.windowTitle(), u"Language Selection"_s);
    EXPECT_EQ(startup.Item<QLabel>(0xFFFF)->text(), u"Choose a language:"_s);
    EXPECT_EQ(startup.Item<QCheckBox>(IDC_DO_NOT_ASK_AGAIN)->text(), u"Do not show this message in the future"_s);
    EXPECT_EQ(startup.GetDlgItem(IDCANCEL), nullptr);
    startup.show();
    PressEscape(startup);
    EXPECT_TRUE(startup.isVisible());
    startup.Item<QPushButton>(IDOK)->click();
    EXPECT_FALSE(startup.isVisible());
    EXPECT_EQ(startup.result(), IDOK);
    EXPECT_EQ(startup.GetLanguage(), 1031);

    CSelLangDlg menu(CSelLangDlg::Form::Menu, 1031);
    menu.OnInitDialog();
    EXPECT_EQ(menu.GetDlgItem(IDC_DO_NOT_ASK_AGAIN), nullptr);
    menu.show();
    PressEscape(menu);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(menu.result(), IDCANCEL);
}

TEST_F(LanguageDialogTest, PreselectsTheLanguageElseEnglish)
{
    struct Case { uint16_t preselect; int selected; };
    for (const Case c : {Case{3082, 3082}, Case{1031, 1031}, Case{1040, 1033}, Case{0x0C07, 1031}}) {
        CSelLangDlg dialog(CSelLangDlg::Form::Menu, c.preselect);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.Item<QComboBox>(IDC_LANGUAGE_LIST)->currentData().toInt(), c.selected) << c.preselect;
    }
}

// A main window that restarts the program when asked.
class RestartingFrame : public CFrameWnd, public ILanguageRestart
{
public:
    int restarts = 0;
    void RestartWithLanguage() override { ++restarts; }
};

TEST_F(LanguageDialogTest, ChooseLanguageCommand)
{
    auto choose = [this](uint16_t language) {
        recorder.QueueDialog(IDOK, [language](CDialog& dialog) {
            auto* list = dialog.Item<QComboBox>(IDC_LANGUAGE_LIST);
            list->setCurrentIndex(list->findData(uint(language)));
        });
        ASSERT_TRUE(app.OnCmdMsg(ID_CHOOSE_LANGUAGE, CCmdTarget::Route::Execute, nullptr));
    };
    GetLangResourceManager().SetLocale(1033);

    // The language in use, or Cancel: nothing changes.
    choose(1033);
    recorder.QueueDialog(IDCANCEL);
    app.OnChooseLanguage();
    ASSERT_EQ(recorder.dialogs().size(), 2);
    EXPECT_EQ(recorder.dialogs()[0].id, IDD_SELECT_LANGUAGE);
    EXPECT_FALSE(FixtureProfile::Int(u"LangID"_s));
    EXPECT_TRUE(recorder.messages().isEmpty());

    // Another language without a window that can restart: stored and
    // activated, to apply fully at the next start; nothing is asked.
    FixtureProfile::SetInt(Hive::CurrentUser, u"ChooseLanguage"_s, 0);
    choose(1031);
    EXPECT_EQ(FixtureProfile::Int(u"LangID"_s), 1031u);
    EXPECT_EQ(FixtureProfile::Int(u"ChooseLanguage"_s), 1u);
    EXPECT_EQ(GetLangResourceManager().GetLanguage(), 1031);
    EXPECT_EQ(GetLangResourceManager().GetLocale(), 1031u);
    EXPECT_TRUE(recorder.messages().isEmpty());

    // A main window that can restart does so instead.
    auto* frame = new RestartingFrame;
    app.SetMainWnd(frame);
    choose(1033);
    EXPECT_EQ(frame->restarts, 1);
    EXPECT_TRUE(recorder.messages().isEmpty());
    EXPECT_EQ(FixtureProfile::Int(u"LangID"_s), 1033u);
    app.SetMainWnd(nullptr);
    delete frame;
}

} // namespace
