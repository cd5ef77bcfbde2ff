// ctest-label: qmdialogs
// The exam dialogs under the recorder, answered as a person would: the
// export dialog's checks, its copy of the settings, its registration fields
// and its folder browse; the printable and Adapt Page dialogs; the random
// exam dialog's modes and ranges.

#include "framework/widgets/browse_edit.h"
#include "model/config/tessaly_settings_xml.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/win_app.h"
#include "quizmint/dialogs/customize_page_dlg.h"
#include "quizmint/dialogs/exam_dialog_fields.h"
#include "quizmint/dialogs/new_exam_dlg.h"
#include "quizmint/dialogs/new_exam_print_dlg.h"
#include "quizmint/dialogs/random_exam_dlg.h"
#include "tests/support/test_environment.h"
#include "tests/quizmint/dialogs/exam_configuration.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets a line edit found by control id. ASSERT_NE inside a void helper returns only from this
// helper, so a missing control is recorded as a failure with its id while the calling test keeps
// running.
void setText(CDialog& dialog, uint32_t id, const QString& text)
{
    auto* edit = dialog.Item<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
}

// Looks the control up as QAbstractButton, so both check boxes and radio buttons work. setChecked
// emits toggled but not clicked, unlike the click() calls used elsewhere in these tests.
void setChecked(CDialog& dialog, uint32_t id, bool on)
{
    auto* box = dialog.Item<QAbstractButton>(id);
    ASSERT_NE(box, nullptr) << id;
    box->setChecked(on);
}

// Each test starts with a fresh registry scope, a temporary directory and a recorder. Settings
// start with label "Exam" and duration 1800, and a configuration file is written from
// kExamConfiguration and loaded into config.
class ExamDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every path used below lies inside this directory, so a directory that failed to be
        // created would make each later step meaningless.
        ASSERT_TRUE(dir.isValid());
        settings.label = QStringLiteral("Exam");
        // Duration is kept in seconds: 1800 is shown as "30:00", and "1:30" typed later comes back
        // as 90.
        settings.duration = 1800;
        configPath = dir.filePath(QStringLiteral("Tessaly.config"));
        ASSERT_TRUE(TestSupport::writeFile(configPath, kExamConfiguration));
        // Loading the file gives the dialogs two groups and the names Algebra and Midterm already
        // in use.
        ASSERT_TRUE(config.LoadConfig(configPath));
    }

    // Members are destroyed in reverse order, so config is destroyed first and the registry scope
    // last.
    TestSupport::ScopedRegistry registry;
    QTemporaryDir dir;
    // Message boxes and folder pickers go to the recorder. Answers queued with QueueAnswer and
    // QueueFolder reply to them, and messages() and folderRequests() list what was shown.
    MessageBoxRecorder recorder;
    CExamSettings settings;
    QString configPath;
    CTessalySettingsXml config;
};

TEST_F(ExamDialogs, ExportDialogChecksEachFieldAndKeepsTheSettingsUntilAnOkPasses)
{
    // full holds a file, so choosing it leads to message 745, which is answered No in the cases
    // and Yes at the end.
    const QString full = dir.filePath(QStringLiteral("full"));
    ASSERT_TRUE(TestSupport::writeFile(full + QStringLiteral("/old.html"), "x"));
    // onlyFolders holds just an empty subfolder, and no case queues an answer for it, so a
    // subfolder alone does not count as content.
    const QString onlyFolders = dir.filePath(QStringLiteral("folders"));
    ASSERT_TRUE(QDir().mkpath(onlyFolders + QStringLiteral("/sub")));

    CNewExamDlg dialog(settings, &config);
    // Set before OnInitDialog so that it is the identifier shown in control 153.
    dialog.m_strUniqueId = QStringLiteral("ENU_0000002A");
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create exam"));
    EXPECT_EQ(dialog.Item<QLineEdit>(154)->text(), QStringLiteral("30:00"));
    EXPECT_EQ(dialog.Item<QLineEdit>(153)->text(), QStringLiteral("ENU_0000002A"));
    EXPECT_TRUE(dialog.Item<QCheckBox>(301)->isEnabled());
    // The group list starts disabled because register box 301 starts unchecked.
    EXPECT_FALSE(dialog.Item<QListWidget>(401)->isEnabled()); // register is off
    auto* groups = dialog.Item<QListWidget>(401);
    ASSERT_EQ(groups->count(), 2);
    EXPECT_EQ(groups->item(0)->text(), QStringLiteral("Class A"));
    EXPECT_EQ(groups->item(1)->checkState(), Qt::Unchecked);

    // Each failing field shows its message; nothing reaches the settings.
    const struct
    {
        QString label, folder, id, duration;
        bool register_;
        // The string id that must be the last message shown for this case.
        uint32_t message;
        // Zero queues nothing; IDNO turns down the folder that holds a file, so the check fails at
        // 745.
        int answer; // to the folder question
    } cases[] = {
        {QString(), onlyFolders, QString(), QStringLiteral("10:00"), false, 727, 0},
        {QStringLiteral("New"), QString(), QString(), QStringLiteral("10:00"), false, 743, 0},
        {QStringLiteral("New"), full, QString(), QStringLiteral("10:00"), false, 745, IDNO},
        {QStringLiteral("New"), onlyFolders, QString(), QStringLiteral("10:00"), true, 726, 0},
        {QStringLiteral("New"), onlyFolders, QStringLiteral("algebra"), QStringLiteral("10:00"), true, 730, 0},
        {QStringLiteral("New"), onlyFolders, QStringLiteral("MIDTERM"), QStringLiteral("10:00"), true, 730, 0},
        {QStringLiteral("New"), onlyFolders, QStringLiteral("Final"), QStringLiteral("1:2:3:4"), true, 61725, 0},
    };
    // Each row breaks one thing. An empty label gives 727, an empty folder 743, a folder with
    // files answered No 745, and register without an identifier 726. "algebra" and "MIDTERM" give
    // 730, so a clash with a course or a test is found whatever the case. A four-part duration
    // gives 61725.
    for (const auto& c : cases) {
        setText(dialog, 151, c.label);
        setText(dialog, 152, c.folder);
        setText(dialog, 153, c.id);
        setText(dialog, 154, c.duration);
        setChecked(dialog, 301, c.register_);
        if (c.answer)
            recorder.QueueAnswer(c.answer);
        // Counting first proves that a new message appeared, not just that an old one is still
        // last.
        const qsizetype before = recorder.messages().size();
        // UpdateData(true) reads the controls back; false means a check refused them.
        EXPECT_FALSE(dialog.UpdateData(true)) << c.message;
        ASSERT_GT(recorder.messages().size(), before);
        EXPECT_EQ(recorder.messages().last().stringId, c.message);
        // After every refusal the settings still hold the fixture's values, so the dialog writes
        // nothing until all checks pass.
        EXPECT_EQ(settings.label, QStringLiteral("Exam"));
        EXPECT_TRUE(settings.folder.isEmpty());
        EXPECT_EQ(settings.duration, 1800);
    }

    // A folder with files, answered Yes, and two groups of which one ticked.
    setText(dialog, 151, QStringLiteral("Final"));
    setText(dialog, 152, full);
    setText(dialog, 153, QStringLiteral("Final"));
    // Read as minutes and seconds: 1 × 60 + 30 = 90.
    setText(dialog, 154, QStringLiteral("1:30"));
    setChecked(dialog, 301, true);
    // Box 303 maps to settings.shuffle, as the expectation below shows.
    setChecked(dialog, 303, true);
    // Only the second group, "Class B", is ticked.
    groups->item(1)->setCheckState(Qt::Checked);
    // Answers the folder-with-files question for full.
    recorder.QueueAnswer(IDYES);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(settings.label, QStringLiteral("Final"));
    EXPECT_EQ(settings.folder, full);
    EXPECT_EQ(settings.duration, 90);
    EXPECT_TRUE(settings.shuffle);
    EXPECT_TRUE(settings.registerExam);
    // On success the identifier typed in 153 is written back to m_strUniqueId.
    EXPECT_EQ(dialog.m_strUniqueId, QStringLiteral("Final"));
    // m_groups holds the names of the ticked groups only.
    EXPECT_EQ(dialog.m_groups, QStringList{QStringLiteral("Class B")});
}

TEST_F(ExamDialogs, WithoutConfigurationNothingCanBeRegistered)
{
    CNewExamDlg dialog(settings, nullptr);
    ASSERT_TRUE(dialog.OnInitDialog());
    // With a null configuration the register box is disabled and no groups are listed.
    EXPECT_FALSE(dialog.Item<QCheckBox>(301)->isEnabled());
    EXPECT_EQ(dialog.Item<QListWidget>(401)->count(), 0);
    setText(dialog, 152, dir.filePath(QStringLiteral("new")));
    // Label and duration come from the settings, so only the folder has to be typed; with register
    // off, no identifier is checked.
    ASSERT_TRUE(dialog.UpdateData(true)); // no identifier asked for
    EXPECT_EQ(settings.folder, dir.filePath(QStringLiteral("new")));
}

TEST_F(ExamDialogs, RegisterBoxEnablesGroupsAndIdentifier)
{
    CNewExamDlg dialog(settings, &config);
    ASSERT_TRUE(dialog.OnInitDialog());
    // click() toggles the box and emits clicked, which enables both the group list and the
    // identifier field.
    dialog.Item<QCheckBox>(301)->click();
    EXPECT_TRUE(dialog.Item<QListWidget>(401)->isEnabled());
    EXPECT_TRUE(dialog.Item<QLineEdit>(153)->isEnabled());
    // A second click turns register off again and disables the identifier field.
    dialog.Item<QCheckBox>(301)->click();
    EXPECT_FALSE(dialog.Item<QLineEdit>(153)->isEnabled());
}

TEST_F(ExamDialogs, FolderBrowseStartsAtSettingsThenProjectDirThenBooksPath)
{
    // The application object with its registry key gives the profile where the browse stores
    // ProjectDir, read back below.
    CWinApp app(QStringLiteral("Quizmint"));
    app.SetRegistryKey(QStringLiteral("Orbelin"));
    // A non-empty settings folder wins over everything else.
    EXPECT_EQ(ExamFolderBrowseStart(QStringLiteral("/exams/a"), [] { return QStringLiteral("/books"); }),
              QStringLiteral("/exams/a"));
    // With no settings folder and no ProjectDir stored yet, the value from the callable is used.
    EXPECT_EQ(ExamFolderBrowseStart(QString(), [] { return QStringLiteral("/books"); }), QStringLiteral("/books"));
    // When both are empty, the result is empty.
    EXPECT_TRUE(ExamFolderBrowseStart(QString(), [] { return QString(); }).isEmpty());

    CNewExamPrintDlg dialog(settings);
    ASSERT_TRUE(dialog.OnInitDialog());
    // In the printable dialog, control 152 is a CBrowseEdit.
    auto* folder = dialog.Item<CBrowseEdit>(152);
    folder->setText(QStringLiteral("typed"));
    recorder.QueueFolder(QString()); // Cancel keeps the text
    // A browse notification from control 152 carrying its current text. OnFolderBrowseNotify
    // writes the chosen folder into record.text and into the folder it is given.
    CBrowseEditNotify record{folder, 152, BEN_BROWSE, folder, folder->text()};
    int reply = 0;
    // settings.printFolder is passed as the folder to update, and reply is set by the handler.
    OnFolderBrowseNotify(dialog, settings.printFolder, record, reply);
    // The reply is 1 even when the picker is cancelled.
    EXPECT_EQ(reply, 1);
    EXPECT_EQ(record.text, QStringLiteral("typed"));
    EXPECT_TRUE(settings.printFolder.isEmpty());

    // The picker returns this path even though the folder does not exist yet.
    recorder.QueueFolder(dir.filePath(QStringLiteral("chosen")));
    OnFolderBrowseNotify(dialog, settings.printFolder, record, reply);
    EXPECT_EQ(record.text, dir.filePath(QStringLiteral("chosen")));
    EXPECT_EQ(settings.printFolder, dir.filePath(QStringLiteral("chosen")));
    EXPECT_TRUE(settings.folder.isEmpty()); // the exam's folder is another
    // The chosen folder is also stored in the profile under Settings/ProjectDir.
    EXPECT_EQ(app.GetProfileString(QStringLiteral("Settings"), QStringLiteral("ProjectDir")),
              dir.filePath(QStringLiteral("chosen")));
    // Now the profile's folder is where an empty settings folder starts.
    EXPECT_EQ(ExamFolderBrowseStart(QString(), [] { return QStringLiteral("/books"); }),
              dir.filePath(QStringLiteral("chosen")));
    // The next browse starts in the folder chosen before.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("chosen"))));
    recorder.QueueFolder(QString());
    OnFolderBrowseNotify(dialog, settings.printFolder, record, reply);
    // Three pickers have been opened, the cancelled ones included.
    ASSERT_EQ(recorder.folderRequests().size(), 3);
    // QDir compares canonical paths when both folders exist, which is why the folder is created
    // above; spelling differences in the start path then do not matter.
    EXPECT_EQ(QDir(recorder.folderRequests()[2].startFolder), QDir(dir.filePath(QStringLiteral("chosen"))));
}

TEST_F(ExamDialogs, PrintableAndAdaptPageDialogs)
{
    // Zero seconds is shown as "00:00".
    settings.duration = 0;
    // The printable version proposes its own folder, never the exam's.
    settings.folder = dir.filePath(QStringLiteral("exam"));
    CNewExamPrintDlg printable(settings);
    ASSERT_TRUE(printable.OnInitDialog());
    EXPECT_EQ(printable.windowTitle(), QStringLiteral("Create printable version"));
    EXPECT_EQ(printable.Item<QLineEdit>(154)->text(), QStringLiteral("00:00"));
    // Empty even though settings.folder is set.
    EXPECT_TRUE(printable.Item<QLineEdit>(152)->text().isEmpty());
    setText(printable, 152, dir.filePath(QStringLiteral("print")));
    // A non-numeric duration is refused with the same 61725 as the four-part one.
    setText(printable, 154, QStringLiteral("abc"));
    EXPECT_FALSE(printable.UpdateData(true));
    EXPECT_EQ(recorder.messages().last().stringId, 61725u);
    EXPECT_TRUE(settings.printFolder.isEmpty());
    // A single part is taken as seconds, so "45" becomes 45.
    setText(printable, 154, QStringLiteral("45"));
    // Unchecking box 302 makes settings.preview false.
    setChecked(printable, 302, false);
    ASSERT_TRUE(printable.UpdateData(true));
    EXPECT_EQ(settings.duration, 45);
    EXPECT_FALSE(settings.preview);
    EXPECT_EQ(settings.printFolder, dir.filePath(QStringLiteral("print")));
    EXPECT_EQ(settings.folder, dir.filePath(QStringLiteral("exam")));

    CCustomizePageDlg page;
    // A false m_bNewPage shows box 301 unchecked.
    page.m_bNewPage = false;
    // The script as stored uses CRLF; the edited text comes back with the plain "\n" it was typed
    // with.
    page.m_strScript = QStringLiteral("var a = 1;\r\nvar b = 2;");
    ASSERT_TRUE(page.OnInitDialog());
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Adapt page"));
    EXPECT_FALSE(page.Item<QCheckBox>(301)->isChecked());
    page.Item<QPlainTextEdit>(151)->setPlainText(QStringLiteral("go();\nstop();"));
    setChecked(page, 301, true);
    // Copies both the check box and the text back into the members.
    ASSERT_TRUE(page.UpdateData(true));
    EXPECT_TRUE(page.m_bNewPage);
    EXPECT_EQ(page.m_strScript, QStringLiteral("go();\nstop();"));
}

// A manifest of the family's layout: the organization "TOC1" and the
// printable one, the default given.
QByteArray manifestWithDefault(const char* defaultOrganization)
{
    // Only the default attribute varies. With TOC_PRINT as default the folder holds an earlier
    // printable version, which the dialog accepts.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<manifest identifier=\"MANIFEST1\" xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\">"
                      "<organizations default=\"") + defaultOrganization + "\">"
        "<organization identifier=\"TOC1\"><title>Exam</title></organization>"
        "<organization identifier=\"TOC_PRINT\"><title>Printable version</title></organization>"
        "</organizations><resources/></manifest>\n";
}

TEST_F(ExamDialogs, PrintableVersionRefusesAFolderThatHoldsAnExportedExamOrCourse)
{
    struct Case
    {
        const char* name;
        const char* file;     // written into the folder
        QByteArray content;
        // When true, message 756 naming the folder is expected; otherwise 745 is expected and
        // answered Yes.
        bool refused;
    };
    const std::vector<Case> cases{
        {"exported exam", "imsmanifest.xml", manifestWithDefault("TOC1"), true},
        {"manifest in capitals", "IMSMANIFEST.XML", manifestWithDefault("TOC1"), true},
        {"course without a printable organization", "imsmanifest.xml",
         "<manifest identifier=\"C\"><organizations default=\"A\"><organization identifier=\"A\"/></organizations>"
         "</manifest>",
         true},
        {"manifest that does not load", "imsmanifest.xml", "<manifest", true},
        // A printable version written before is written again, after 745.
        {"printable version", "imsmanifest.xml", manifestWithDefault("TOC_PRINT"), false},
        {"other files", "Report.html", "<p>old</p>", false},
    };
    for (const Case& c : cases) {
        // Prefixes every failure in this iteration with the case name.
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so files from earlier cases never mix in.
        const QString folder = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(TestSupport::writeFile(folder + u'/' + QLatin1String(c.file), c.content));
        // Cleared so that an accepted earlier case cannot leave printFolder set.
        settings.printFolder.clear();
        CNewExamPrintDlg printable(settings);
        ASSERT_TRUE(printable.OnInitDialog());
        setText(printable, 152, folder);
        const qsizetype before = recorder.messages().size();
        // Only accepted folders lead to the 745 question, so only they get a Yes queued.
        if (!c.refused)
            recorder.QueueAnswer(IDYES);
        EXPECT_EQ(printable.UpdateData(true), !c.refused);
        // Exactly one message per case: either the refusal or the question, never both.
        ASSERT_EQ(recorder.messages().size(), before + 1);
        const MessageBoxRequest& message = recorder.messages().last();
        EXPECT_EQ(message.stringId, c.refused ? 756u : 745u);
        if (c.refused) {
            // The refusal text names the refused folder.
            EXPECT_TRUE(message.text.contains(folder)) << message.text.toStdString();
            EXPECT_TRUE(settings.printFolder.isEmpty());
        } else {
            EXPECT_EQ(settings.printFolder, folder);
        }
    }
}

TEST_F(ExamDialogs, RandomExamModesAndRanges)
{
    CRandomExamDlg dialog;
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create random exam"));
    // Defaults: duration "45:00", number 10 and 30 seconds.
    EXPECT_EQ(dialog.Item<QLineEdit>(151)->text(), QStringLiteral("45:00"));
    EXPECT_EQ(dialog.Item<QLineEdit>(152)->text(), QStringLiteral("10"));
    EXPECT_EQ(dialog.Item<QLineEdit>(153)->text(), QStringLiteral("30"));
    EXPECT_TRUE(dialog.Item<QLineEdit>(151)->isEnabled());
    // In the initial mode only the duration field is enabled.
    EXPECT_FALSE(dialog.Item<QLineEdit>(152)->isEnabled());

    // Switching the mode takes the add box over and reloads the typed texts.
    setText(dialog, 152, QStringLiteral("77"));
    // The add box is ticked before switching, to show that it carries over into the new mode.
    setChecked(dialog, 301, true);
    // Clicking radio 352 switches to ByNumber.
    dialog.Item<QRadioButton>(352)->click();
    EXPECT_EQ(dialog.m_request.mode, RandomExamRequest::ByNumber);
    EXPECT_TRUE(dialog.m_request.add);
    // The typed "77" is replaced by 10: switching mode reloads the fields from m_request.
    EXPECT_EQ(dialog.Item<QLineEdit>(152)->text(), QStringLiteral("10"));
    EXPECT_FALSE(dialog.Item<QLineEdit>(151)->isEnabled());
    EXPECT_TRUE(dialog.Item<QLineEdit>(152)->isEnabled());

    const struct
    {
        const char* number;
        const char* seconds;
        uint32_t message;
    } refused[] = {
        {"-1", "30", 1016}, {"10001", "30", 1014}, {"x", "30", 61712}, {"5", "-5", 61719},
    };
    // The number must be within 0..10000: -1 gives 1016, 10001 gives 1014 and "x" gives 61712.
    // Negative seconds give 61719.
    for (const auto& c : refused) {
        setText(dialog, 152, QString::fromUtf8(c.number));
        setText(dialog, 153, QString::fromUtf8(c.seconds));
        EXPECT_FALSE(dialog.UpdateData(true)) << c.number;
        EXPECT_EQ(recorder.messages().last().stringId, c.message) << c.number;
        // After every refusal the stored number is still 10.
        EXPECT_EQ(dialog.m_request.number, 10);
    }
    // Both bounds are accepted: 10000 as the number and 0 seconds.
    setText(dialog, 152, QStringLiteral("10000"));
    setText(dialog, 153, QStringLiteral("0"));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_request.number, 10000);
    EXPECT_EQ(dialog.m_request.defaultSeconds, 0u);
    // Still 2700, that is 45:00 in seconds, while its field is disabled.
    EXPECT_EQ(dialog.m_request.duration, 2700);
}

} // namespace
