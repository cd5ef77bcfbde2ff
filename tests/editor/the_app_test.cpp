// ctest-label: editorapp
// The Editor's start in this process on a fresh registry: which project it
// opens, the options it reads, and the end without the question formatter.
#include "editor/the_app.h"

#include "controls/dialogs/multi_page_dlg.h"
#include "editor/course/save_option.h"
#include "editor/editor_ids.h"
#include "editor/the_doc.h"
#include "editor/view_source.h"
#include "model/course/manifest.h"
#include "model/course/project_info.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/recent_file_list.h"
#include "platform/registry/registry.h"
#include "tests/framework/app/program_checks.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// This is the per-user key of the program. setProfile appends a section name to it.
const QString kProgramKey = u"Software\\Orbelin\\Editor\\"_s;

// This is the templates folder relative to the test data. cleanPath resolves the ".." parts.
QString shippedTemplates()
{
    return QDir::cleanPath(TestSupport::dataPath() + u"/../../templates"_s);
}

void setProfile(const QString& section, const QString& name, const Registry::Value& value)
{
    ASSERT_EQ(Registry::setValue(Registry::Hive::CurrentUser, kProgramKey + section, name, value), Registry::Status::Ok);
}

// m_registry is declared before m_app, so the scoped registry is built before the app and
// destroyed after it. The app's registry writes therefore never reach the real profile.
class EditorStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
        m_app.SetArguments({u"Editor"_s, u"/lang"_s, u"1033"_s});
    }

    // ExitInstance runs only after a successful InitInstance. The save option is a global that a
    // test can change through the profile, so it is reset here for the next test.
    void TearDown() override
    {
        if (m_started)
            m_app.ExitInstance();
        SetSaveOption(SaveOptionEnquire);
    }

    // A course with a title in a folder of its own; the manifest's path.
    QString course(const QString& name)
    {
        // Each course gets a folder of its own. The title stored through CProjectInfo is what the
        // recent-project list shows.
        EXPECT_TRUE(QDir(m_folder.path()).mkpath(name));
        CManifest manifest;
        EXPECT_TRUE(manifest.CreateNew());
        CProjectInfo info;
        info.m_title = name;
        EXPECT_TRUE(info.Save(manifest));
        const QString path = m_folder.filePath(name + u"/imsmanifest.xml"_s);
        EXPECT_TRUE(manifest.Save(path));
        return path;
    }

    // Paths are written in order to entries 0, 1 and so on of the recent-file section. Entry 0 is
    // the project the start treats as the most recent.
    void recent(const QStringList& paths)
    {
        for (int i = 0; i < paths.size(); ++i)
            setProfile(CRecentFileList::Section(), CRecentFileList::Entry(i), Registry::Value::fromString(paths[i]));
    }

    bool start()
    {
        // m_started records whether the start succeeded, so TearDown knows whether ExitInstance is
        // due.
        m_started = m_app.InitInstance();
        return m_started;
    }

    // "<no document>" tells a missing document apart from an open document with an empty path.
    QString openPath() const { return m_app.GetTheDoc() ? m_app.GetTheDoc()->GetManifestPath() : u"<no document>"_s; }

    TestSupport::ScopedRegistry m_registry;
    QTemporaryDir m_folder;
    MessageBoxRecorder m_boxes;
    CTheApp m_app;
    bool m_started = false;
};

TEST_F(EditorStart, OpensTheProjectTheOptionsAndTheCommandLineSay)
{
    struct Case
    {
        const char* name;
        int startup;
        bool recentExists;
        bool commandLine;
        const char* opened; // "", "recent" or "named"
    };
    // Startup 1 shows the start page and opens nothing. Startup 0 opens the recent project unless
    // a path on the command line takes precedence. A deleted recent project opens nothing.
    const Case cases[] = {
        {"start page, recent project", 1, true, false, ""},
        {"recent project", 0, true, false, "recent"},
        {"command line before the recent project", 0, true, true, "named"},
        {"recent project deleted", 0, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh scoped registry, so templates, language and profile values are
        // registered again inside it.
        TestSupport::ScopedRegistry registry;
        ASSERT_TRUE(CTemplates::RegisterMachineFolder(shippedTemplates(), true));
        ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
        setProfile(u"Settings"_s, u"Startup"_s, Registry::Value::fromDWord(c.startup));
        // When the recent project should not exist, the path points into a folder that is never
        // created.
        const QString recentPath = c.recentExists ? course(u"recent"_s) : m_folder.filePath(u"gone/imsmanifest.xml"_s);
        const QString other = course(u"other"_s);
        recent({recentPath, other});
        // The named course always exists but is passed only when the case uses the command line.
        const QString named = course(u"named"_s);

        CTheApp app;
        QStringList arguments{u"Editor"_s, u"/lang"_s, u"1033"_s};
        if (c.commandLine)
            arguments << named;
        app.SetArguments(arguments);
        ASSERT_TRUE(app.InitInstance());
        const QString opened = app.GetTheDoc()->GetManifestPath();
        const QString expected = QString::fromLatin1(c.opened) == u"recent"_s ? recentPath
                               : QString::fromLatin1(c.opened) == u"named"_s ? named
                                                                              : QString();
        // The paths are compared in absolute form. An empty expectation stands for "nothing
        // opened" and is compared as an empty string.
        EXPECT_EQ(QFileInfo(opened).absoluteFilePath(), expected.isEmpty() ? QString() : QFileInfo(expected).absoluteFilePath());
        // Whatever the profile said, the mode reads 1 once the start is over, while the profile's
        // own value is left unchanged.
        EXPECT_EQ(app.GetStartupMode(), 1) << "after the start the mode stands for the start page";
        EXPECT_EQ(ProgramChecks::ProfileInt(u"Editor"_s, u"Startup"_s), std::optional<uint32_t>(c.startup))
            << "the profile keeps its value";
        const QStringList files = app.GetRecentFileList()->files();
        // The list keeps the recent path exactly when that project exists.
        EXPECT_EQ(files.contains(recentPath), c.recentExists) << "a deleted project leaves the list";
        // Each case's app is ended before its scoped registry goes out of scope at the end of the
        // iteration.
        app.ExitInstance();
    }
}

TEST_F(EditorStart, AGoneRecentProjectIsDroppedWhenTheStartPageListedTheProjectsFirst)
{
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(shippedTemplates(), true));
    setProfile(u"Settings"_s, u"Startup"_s, Registry::Value::fromDWord(0));
    const QString other = course(u"other"_s);
    recent({m_folder.filePath(u"gone/imsmanifest.xml"_s), other});
    // Steps 1 to 10 run one at a time. m_started is set by hand, because InitInstance was not
    // called but ExitInstance is still needed.
    for (int step = 1; step <= 10; ++step)
        ASSERT_EQ(m_app.RunStartStep(step), CTheApp::StartResult::Continue) << step;
    m_started = true;
    // The start page, shown with the frame, lists the projects (and drops the
    // gone one) before the most recent project is opened.
    EXPECT_EQ(m_app.GetRecentProjects(), QStringList{u"other"_s});
    // Step 11 would open the most recent project. That entry was the gone one, so nothing opens,
    // and "other" in entry 1 stays closed.
    EXPECT_EQ(m_app.RunStartStep(11), CTheApp::StartResult::Continue);
    EXPECT_EQ(openPath(), QString()) << "the project that was not the most recent stays closed";
    EXPECT_EQ(m_app.GetRecentFileList()->files(), QStringList{other});
}

TEST_F(EditorStart, EndsWithMessage306WithoutTheFormatFile)
{
    // The empty temporary folder is registered as the templates folder, so the format file the
    // start needs is missing.
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(m_folder.path(), true));
    EXPECT_FALSE(start());
    ASSERT_FALSE(m_boxes.messages().isEmpty());
    // The last box is the templates error, and no main window is left behind.
    EXPECT_EQ(m_boxes.messages().last().stringId, IDS_TEMPLATES_QA_MISSING);
    EXPECT_EQ(m_app.GetMainWnd(), nullptr);
}

TEST_F(EditorStart, ReadsAndKeepsTheOptions)
{
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(shippedTemplates(), true));
    // Before the profile is read the defaults hold.
    EXPECT_EQ(GetSaveOption(), SaveOptionEnquire);
    // Profile value 3 is read at start and appears as SaveOptionBackupUnchanged.
    setProfile(u"Settings"_s, u"SaveOption"_s, Registry::Value::fromDWord(3));
    ASSERT_TRUE(start());
    EXPECT_EQ(GetSaveOption(), SaveOptionBackupUnchanged);
    // Canonical paths are compared so that "..", separators and links do not matter.
    EXPECT_EQ(QFileInfo(m_app.GetStartPageUrl()).canonicalFilePath(),
              QFileInfo(shippedTemplates() + u"/Start.html"_s).canonicalFilePath());

    // WriteOptions stores startup 0 and save option 2 in the profile, and the global option
    // follows at once as SaveOptionDoNotEnquire.
    m_app.WriteOptions(0, 2);
    EXPECT_EQ(ProgramChecks::ProfileInt(u"Editor"_s, u"Startup"_s), std::optional<uint32_t>(0));
    EXPECT_EQ(ProgramChecks::ProfileInt(u"Editor"_s, u"SaveOption"_s), std::optional<uint32_t>(2));
    EXPECT_EQ(GetSaveOption(), SaveOptionDoNotEnquire);
}

TEST_F(EditorStart, CustomizeKeepsTheChosenOptions)
{
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(shippedTemplates(), true));
    ASSERT_TRUE(start());
    // choose() builds a callback that checks the radio buttons whose object names come from the
    // given ids. The ASSERT inside only leaves that callback.
    const auto choose = [](uint32_t startup, uint32_t save) {
        return [startup, save](CDialog& dialog) {
            for (uint32_t id : {startup, save}) {
                auto* radio = dialog.findChild<QRadioButton*>(CDialog::ObjectNameOf(id));
                ASSERT_NE(radio, nullptr) << id;
                radio->setChecked(true);
            }
        };
    };
    QStringList shown;
    // The callback records what the dialog first shows: radios 352 and 354 checked, and the source
    // editor's size 10 on page 3. It then picks radios 351 and 356, size 14, and clears checkbox
    // 302.
    m_boxes.QueueDialog(IDOK, [&](CDialog& dialog) {
        // The page shows the options in force.
        shown << QString::number(dialog.findChild<QRadioButton*>(u"id352"_s)->isChecked())
              << QString::number(dialog.findChild<QRadioButton*>(u"id354"_s)->isChecked());
        choose(351, 356)(dialog);
        // The source editor's page under "Editor", shown with the size in force.
        ASSERT_TRUE(static_cast<CMultiPageTreeDlg&>(dialog).ShowPage(3));
        shown << dialog.findChild<QLineEdit*>(u"id151"_s)->text();
        dialog.findChild<QLineEdit*>(u"id151"_s)->setText(u"14"_s);
        dialog.findChild<QCheckBox*>(u"id302"_s)->setChecked(false);
        // OK as the person clicks it: every page gives its values.
        static_cast<CMultiPageTreeDlg&>(dialog).OnOK();
    });
    m_app.OnCustomize();
    EXPECT_EQ(shown, (QStringList{u"1"_s, u"1"_s, u"10"_s}));
    // Radio 351 is stored as startup 0 and radio 356 as save option 3, which is
    // SaveOptionBackupUnchanged.
    EXPECT_EQ(ProgramChecks::ProfileInt(u"Editor"_s, u"Startup"_s), std::optional<uint32_t>(0));
    EXPECT_EQ(ProgramChecks::ProfileInt(u"Editor"_s, u"SaveOption"_s), std::optional<uint32_t>(3));
    EXPECT_EQ(GetSaveOption(), SaveOptionBackupUnchanged);
    EXPECT_EQ(m_app.GetStartupMode(), 0);
    // The default of 1 is passed on purpose, so a 0 here can only come from the value written by
    // clearing checkbox 302.
    EXPECT_EQ(m_app.GetProfileInt(u"Editor"_s, u"SyntaxColoring"_s, 1), 0);
    // The size typed into page 3 reaches the font shared by the source views.
    EXPECT_EQ(CViewSource::SharedFont().height, 14);

    // Cancel changes nothing.
    m_boxes.QueueDialog(IDCANCEL, choose(352, 353));
    m_app.OnCustomize();
    EXPECT_EQ(ProgramChecks::ProfileInt(u"Editor"_s, u"SaveOption"_s), std::optional<uint32_t>(3));
    EXPECT_EQ(GetSaveOption(), SaveOptionBackupUnchanged);
    // The recorder counts both Customize dialogs, and the first one has IDD_CUSTOMIZE.
    EXPECT_EQ(m_boxes.dialogs().size(), 2);
    EXPECT_EQ(m_boxes.dialogs()[0].id, IDD_CUSTOMIZE);
}

TEST_F(EditorStart, RecentProjectsListTitlesAndDropBrokenEntries)
{
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(shippedTemplates(), true));
    const QString first = course(u"first"_s);
    const QString broken = m_folder.filePath(u"broken.xml"_s);
    // "<manifest" cannot be parsed, so the project has no title to show.
    ASSERT_TRUE(TestSupport::writeFile(broken, "<manifest"));
    const QString second = course(u"second"_s);
    recent({first, broken, m_folder.filePath(u"gone/imsmanifest.xml"_s), second});
    ASSERT_TRUE(start());
    // The broken file and the missing path are dropped from both lists. The order of the projects
    // that remain is kept.
    EXPECT_EQ(m_app.GetRecentProjects(), (QStringList{u"first"_s, u"second"_s}));
    EXPECT_EQ(m_app.GetRecentFileList()->files(), (QStringList{first, second}));
}

} // namespace
