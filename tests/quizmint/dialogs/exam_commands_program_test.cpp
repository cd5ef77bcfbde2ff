// ctest-label: qmdialogs;webengine
// The real program object in this process on a moved registry and a
// temporary installation: a project opened from the command line, Create
// Random Test and Export Exam run from its commands and answered as a person
// would, and what they leave: the rows and band, the exam folder, the
// exam's registration for a group and the course player started on it.
#include "tests/quizmint/quizmint_fixture.h"

#include "framework/core/process_start.h"
#include "model/config/config_path.h"
#include "platform/classlib/dialog.h"
#include "platform/msi/installed_component.h"
#include "platform/registry/registry.h"
#include "quizmint/core/course_player.h"
#include "quizmint/core/exam_random.h"
#include "quizmint/grid_cell_qa.h"
#include "quizmint/main_frame.h"
#include "quizmint/quizmint_ids.h"
#include "quizmint/the_app.h"
#include "quizmint/the_doc.h"
#include "quizmint/view_list_qa.h"
#include "tests/quizmint/dialogs/exam_configuration.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace QuizmintTest;

namespace {

// Evidence for a person, kept only when asked for; it asserts nothing.
void Keep(QWidget& widget, const QString& name)
{
    if (const QString to = qEnvironmentVariable("QUIZMINT_SCREENSHOTS"); !to.isEmpty())
        widget.grab().save(to + u'/' + name);
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(ExamCommandsProgram, RandomTestThenExportWritesRegistersAndPreviewsTheExam)
{
    TestSupport::ScopedRegistry registry;
    PoolFolder pools;
    QTemporaryDir folder;
    MessageBoxRecorder recorder;
    RegisterTemplates();

    // The installation: its configuration file with two groups, and the
    // course player's component.
    const QString configPath = folder.filePath(QStringLiteral("config/Tessaly.config"));
    ASSERT_TRUE(TestSupport::writeFile(configPath, kExamConfiguration));
    ASSERT_TRUE(WriteConfigFileRegistration(configPath));
    ASSERT_EQ(Registry::setValue(Registry::Hive::LocalMachine, Msi::InstalledComponentKey(CoursePlayerComponent()),
                                 Msi::InstalledComponentPathValue(),
                                 Registry::Value::fromString(QStringLiteral("/opt/player/"))),
              Registry::Status::Ok);
    QList<QStringList> starts;
    const ProcessLauncher previousLauncher = SetProcessLauncher([&](const QStringList& args, bool) {
        starts.append(args);
        return StartedProcess{true, 1, -1};
    });

    // The project: three pools and one row that the draw replaces.
    CExamProject project;
    project.settings.Reset();
    for (const char* name : {"alpha.qadb", "Beta.qadb", "gamma.qadb"})
        project.pools << QFileInfo(pools.File(QString::fromLatin1(name))).absoluteFilePath();
    CExamRow logic;
    logic.poolPath = logic.secondLine = project.pools.last();
    logic.title = QStringLiteral("Logic");
    logic.duration = 45;
    logic.score = 2;
    logic.image = 4;
    logic.idents = {Ident(31)};
    project.rows = {logic};
    const QString projectPath = folder.filePath(QStringLiteral("exam.qmproj"));
    WriteProject(project, projectPath);

    CTheApp app;
    app.SetArguments({QStringLiteral("Quizmint"), QStringLiteral("/lang"), QStringLiteral("1033"), projectPath});
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    frame->resize(1200, 720);
    frame->show();
    QApplication::processEvents();
    CViewListQA* list = frame->GetMainView();
    ASSERT_EQ(list->GetRowCount(), 1);

    // Create Random Test: four questions, each time the first candidate of
    // the tree order (the alpha pool's 2, 3, 4 and 7).
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        dialog.Item<QRadioButton>(352)->click();
        dialog.Item<QLineEdit>(152)->setText(QStringLiteral("4"));
    });
    {
        CExamRandomScope first([](uint32_t) { return 0u; });
        ASSERT_TRUE(frame->ExecuteCommand(ID_LIST_RANDOM_EXAM));
    }
    ASSERT_EQ(list->GetRowCount(), 4);
    EXPECT_EQ(list->GetRowCell(0)->row.idents, QStringList{Ident(2)});
    EXPECT_EQ(list->BandLeftText(), QStringLiteral("4 questions; 7 points"));
    EXPECT_EQ(list->BandRightText(), QStringLiteral("Total time: 11:00"));
    EXPECT_TRUE(app.GetTheDoc()->IsModified());
    QApplication::processEvents();
    Keep(*frame, QStringLiteral("33_random_test.png"));

    // Export Exam: label, folder and the group "Class A" under the proposed
    // identifier; the preview stays on.
    const QString examFolder = folder.filePath(QStringLiteral("out/Final exam")) + u'/';
    QString title;
    QString proposed;
    QString duration;
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        title = dialog.windowTitle();
        proposed = dialog.Item<QLineEdit>(153)->text();
        duration = dialog.Item<QLineEdit>(154)->text();
        dialog.Item<QLineEdit>(151)->setText(QStringLiteral("Final exam"));
        dialog.Item<QLineEdit>(152)->setText(examFolder.chopped(1));
        dialog.Item<QCheckBox>(301)->click();
        dialog.Item<QListWidget>(401)->item(0)->setCheckState(Qt::Checked);
        dialog.show();
        QApplication::processEvents();
        Keep(dialog, QStringLiteral("33_export_dialog.png"));
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_LIST_EXPORT));
    EXPECT_EQ(title, QStringLiteral("Create exam"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ENU_[0-9A-F]{8}$")).match(proposed).hasMatch())
        << proposed.toStdString();
    EXPECT_EQ(duration, QStringLiteral("11:00"));

    // The exam folder, complete.
    for (const char* name : {"T0001.html", "T0010.html", "T0011.html", "T0012.html", "T0013.html", "T9000.html",
                             "Report.html", "imsmanifest.xml", "dbCopy.qadb"})
        EXPECT_TRUE(QFileInfo(examFolder + QString::fromLatin1(name)).size() > 0) << name;
    EXPECT_FALSE(QFileInfo::exists(examFolder + QStringLiteral("T0014.html")));
    EXPECT_TRUE(ReadText(examFolder + QStringLiteral("T0001.html")).contains(QStringLiteral("Final exam")));

    // The "Test" element and its group in the configuration file.
    const QString config = ReadText(configPath);
    const QRegularExpression test(QStringLiteral("<Test [^>]*Name=\"%1\"[^>]*>").arg(proposed));
    EXPECT_TRUE(test.match(config).hasMatch()) << config.toStdString();
    EXPECT_EQ(GroupExamNames(configPath, QStringLiteral("Class A")), QStringList{proposed});
    EXPECT_TRUE(GroupExamNames(configPath, QStringLiteral("Class B")).isEmpty());

    // The player, started on the manifest.
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0], (QStringList{QStringLiteral("/opt/player/Tessaly.exe"), QStringLiteral("/lang"),
                                      QStringLiteral("1033"), QStringLiteral("/preview"),
                                      examFolder + QStringLiteral("imsmanifest.xml")}));

    // Create Printable Version over the exported, registered exam: the
    // dialog proposes a folder of its own, and the exam's folder, typed in,
    // is refused by name; the exam stays whole and registered.
    QMap<QString, QByteArray> exam;
    for (const QString& name : TestSupport::filesBelow(examFolder))
        exam.insert(name, ReadBytes(examFolder + name));
    QString proposedPrintFolder = QStringLiteral("(not shown)");
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        proposedPrintFolder = dialog.Item<QLineEdit>(152)->text();
        dialog.Item<QLineEdit>(152)->setText(examFolder.chopped(1));
        dialog.Item<QCheckBox>(302)->setChecked(false);
    });
    recorder.QueueAnswer(IDOK);
    ASSERT_TRUE(frame->ExecuteCommand(ID_LIST_PRINTABLE));
    EXPECT_TRUE(proposedPrintFolder.isEmpty()) << proposedPrintFolder.toStdString();
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, 756u);
    EXPECT_TRUE(recorder.messages()[0].text.contains(examFolder.chopped(1))) << recorder.messages()[0].text.toStdString();
    EXPECT_EQ(TestSupport::filesBelow(examFolder), QStringList(exam.keys()));
    for (auto file = exam.cbegin(); file != exam.cend(); ++file)
        EXPECT_EQ(ReadBytes(examFolder + file.key()), file.value()) << file.key().toStdString();
    EXPECT_EQ(GroupExamNames(configPath, QStringLiteral("Class A")), QStringList{proposed});

    // Into a folder of its own it is written, and proposed there next time.
    const QString printFolder = folder.filePath(QStringLiteral("out/Final exam printed"));
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        dialog.Item<QLineEdit>(152)->setText(printFolder);
        dialog.Item<QCheckBox>(302)->setChecked(false);
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_LIST_PRINTABLE));
    EXPECT_TRUE(QFileInfo(printFolder + QStringLiteral("/Report.html")).size() > 0);
    EXPECT_FALSE(QFileInfo::exists(printFolder + QStringLiteral("/T0001.html")));
    EXPECT_EQ(app.GetTheDoc()->GetSettings().printFolder, printFolder + u'/');
    EXPECT_EQ(app.GetTheDoc()->GetSettings().folder, examFolder);
    recorder.QueueDialog(IDCANCEL, [&](CDialog& dialog) { proposedPrintFolder = dialog.Item<QLineEdit>(152)->text(); });
    ASSERT_TRUE(frame->ExecuteCommand(ID_LIST_PRINTABLE));
    EXPECT_EQ(proposedPrintFolder, printFolder + u'/');

    // Label and folder are kept in the project; nobody was asked anything else.
    EXPECT_EQ(app.GetTheDoc()->GetSettings().label, QStringLiteral("Final exam"));
    EXPECT_EQ(recorder.unanswered(), 0);
    for (const MessageBoxRequest& message : recorder.messages().mid(1))
        ADD_FAILURE() << message.stringId << ": " << message.text.toStdString();

    SetProcessLauncher(previousLauncher);
    app.ExitInstance();
}
