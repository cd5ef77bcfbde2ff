// ctest-label: wizards
// The new-course wizard as a person walks it in the running Editor: File
// New, every page to Finish, and the new course in the structure pane.
#include "editor/main_frame.h"

#include "controls/dialogs/wizard.h"
#include "controls/widgets/content_tool_bar.h"
#include "editor/editor_content_bar.h"
#include "editor/the_app.h"
#include "editor/the_doc.h"
#include "editor/view_tree_content.h"
#include "editor/wizards/content_view_ctrl.h"
#include "editor/wizards/wizard_ids.h"
#include "framework/xml/xml_helpers.h"
#include "framework/widgets/browse_edit.h"
#include "model/course/project_info.h"
#include "model/course/templates.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/recent_file_list.h"
#include "platform/resources/resource_container.h"
#include "tests/framework/app/program_checks.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

void settle()
{
    // Five passes also let events posted while earlier ones were handled run, before the test
    // inspects the widgets.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The wizard shown and walked to the page of a new course's folder.
CWizardSheet& showNewCoursePage(CDialog& dialog)
{
    // The dialog the recorder hands over must be the wizard sheet. A dynamic_cast to a reference
    // throws std::bad_cast if it is not.
    auto& sheet = dynamic_cast<CWizardSheet&>(dialog);
    sheet.show();
    settle();
    // The first Next leaves the welcome page, and the second leaves the type page with its preset
    // choice.
    sheet.PressNext();
    settle();
    sheet.PressNext(); // a new course, as preset
    settle();
    return sheet;
}

// Where a picture of the destination page goes when the variable names a
// file (its folder is made when missing).
QString screenshotPath()
{
    // The result is empty when the variable is unset, which turns the picture off.
    return QString::fromLocal8Bit(qgetenv("TESSALY_WIZARD_SHOT"));
}

void copyFolder(const QString& from, const QString& to)
{
    // The copy recurses into subfolders. A failed file copy fails the test, but ASSERT_TRUE
    // returns only from the current call, so the parent level keeps copying its other entries.
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            copyFolder(entry.filePath(), to + u'/' + entry.fileName());
        else
            ASSERT_TRUE(QFile::copy(entry.filePath(), to + u'/' + entry.fileName()));
    }
}

// The Editor started on a fresh registry, with a course on its command line
// or none, and a templates folder of its own that holds a small test
// program as "Setup".
class CourseWizards : public ::testing::Test
{
protected:
    // WithOpenCourse overrides this to open a course at start.
    virtual QStringList arguments() const { return {u"Editor"_s}; }

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        const QString templates = m_folder.filePath(u"templates"_s);
        // The templates shipped with the sources are copied so the test can add its own Setup
        // without touching the originals.
        copyFolder(QDir::cleanPath(TestSupport::dataPath() + u"/../../templates"_s), templates);
        // The permissions are copied along with the file so the copy stays as executable as
        // SETUP_STUB.
        ASSERT_TRUE(QFile::copy(QStringLiteral(SETUP_STUB), templates + u"/Setup"_s));
        ASSERT_TRUE(QFile::setPermissions(templates + u"/Setup"_s, QFile::permissions(QStringLiteral(SETUP_STUB))));
        // The copied folder is registered as the machine's templates folder. That registration
        // lands in the scoped registry.
        ASSERT_TRUE(CTemplates::RegisterMachineFolder(templates, true));
        copyFolder(TestSupport::dataPath(u"editor/course"_s), m_folder.filePath(u"course"_s));
        // The language seed and the arguments are set before InitInstance, the call that starts
        // the Editor.
        ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
        m_app.SetArguments(arguments());
        ASSERT_TRUE(m_app.InitInstance());
        // m_started records that InitInstance succeeded, so TearDown calls ExitInstance only for a
        // started app. A failed ASSERT above returns early and leaves it false.
        m_started = true;
        m_frame = dynamic_cast<CMainFrame*>(m_app.GetMainWnd());
        ASSERT_NE(m_frame, nullptr);
    }

    void TearDown() override
    {
        if (m_started)
            m_app.ExitInstance();
    }

    // Members are built in order and destroyed in reverse. So the registry scope and recorder
    // exist before the app is constructed, and the app is destroyed before the temporary folder.
    TestSupport::ScopedRegistry m_registry;
    MessageBoxRecorder m_boxes;
    QTemporaryDir m_folder;
    CTheApp m_app;
    bool m_started = false;
    CMainFrame* m_frame = nullptr;
};

} // namespace

TEST_F(CourseWizards, FileNewWalksEveryPageAndOpensTheNewCourse)
{
    const QString destination = m_folder.filePath(u"Optics"_s);
    std::vector<int32_t> walked;
    std::vector<bool> back;
    // The queued handler runs when the wizard is shown and then answers it with ID_WIZFINISH. The
    // steps inside drive the pages as a user would.
    m_boxes.QueueDialog(ID_WIZFINISH, [&](CDialog& dialog) {
        auto& sheet = dynamic_cast<CWizardSheet&>(dialog);
        sheet.resize(640, 480);
        sheet.show();
        settle();
        // This records, once per page, the active page's dialog id and whether Back can be
        // pressed.
        const auto note = [&] {
            walked.push_back(int32_t(sheet.GetActivePage()->GetDialogId()));
            back.push_back(sheet.GetBackButton()->isVisible() && sheet.GetBackButton()->isEnabled());
        };
        note();
        // The sheet's pictures and the group buttons' icons come from the Editor's bundle.
        EXPECT_FALSE(sheet.GetWatermark().isNull());
        EXPECT_FALSE(sheet.GetHeaderBitmap().isNull());
        for (uint32_t id : {201u, 202u}) {
            // Each button is found by the object name that CDialog derives from its id.
            auto* button = sheet.findChild<QPushButton*>(CDialog::ObjectNameOf(id));
            ASSERT_NE(button, nullptr) << id;
            EXPECT_FALSE(button->icon().isNull()) << id;
        }
        sheet.PressNext();
        settle();
        note();
        sheet.GetActivePage()->Item<QRadioButton>(351)->setChecked(true); // a new course
        sheet.PressNext();
        settle();
        note();
        CWizardPage* page = sheet.GetActivePage();
        page->Item<QLineEdit>(151)->setText(u"Optics for beginners"_s);
        page->Item<CBrowseEdit>(152)->setText(destination);
        page->Item<QRadioButton>(352)->click(); // copy templates
        page->Item<QLineEdit>(153)->setText(u"pages"_s);
        page->Item<QLineEdit>(154)->setText(u"op_"_s);
        settle();
        // A picture of the filled destination page is saved only when the variable names a file.
        const QString shot = screenshotPath();
        if (!shot.isEmpty()) {
            QDir().mkpath(QFileInfo(shot).absolutePath());
            EXPECT_TRUE(sheet.grab().save(shot));
        }
        EXPECT_TRUE(page->Item<QComboBox>(451)->isEnabled());
        sheet.PressNext();
        settle();
        note();
        // PressFinish ends the walk, and hide closes the sheet that was shown for it.
        sheet.PressFinish();
        sheet.hide();
    });
    ASSERT_TRUE(m_frame->ExecuteCommand(ID_FILE_NEW));
    settle();

    // One entry per note call: welcome, type, new course, ready.
    EXPECT_EQ(walked, (std::vector<int32_t>{IDD_NEWCOURSE_WELCOME, IDD_NEWCOURSE_TYPE, IDD_NEWCOURSE_NEW,
                                            IDD_NEWCOURSE_READY}));
    // Back is unusable on the first three pages and usable on the ready page.
    EXPECT_EQ(back, (std::vector<bool>{false, false, false, true}));
    // Any message box during the walk is a failure, each one reported with its string id and text.
    for (const MessageBoxRequest& m : m_boxes.messages())
        ADD_FAILURE() << "message " << m.stringId << ": " << m.text.toStdString();

    auto* doc = dynamic_cast<CTheDoc*>(m_frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    const QString manifest = destination + u"/imsmanifest.xml"_s;
    // Both sides go through cleanPath so that redundant separators in either path do not matter.
    EXPECT_EQ(QDir::cleanPath(doc->GetManifestPath()), QDir::cleanPath(manifest));
    EXPECT_EQ(doc->GetProjectInfo().m_title, u"Optics for beginners"_s);
    ASSERT_NE(m_app.GetRecentFileList(), nullptr);
    // The new course's manifest heads the recent file list.
    EXPECT_EQ(QDir::cleanPath((*m_app.GetRecentFileList())[0]), QDir::cleanPath(manifest));
    CManifest written;
    // The prefix is read back from the manifest written to disk, not from the open document.
    ASSERT_TRUE(written.Load(manifest));
    CProjectInfo stored;
    ASSERT_TRUE(stored.Load(written));
    EXPECT_EQ(stored.m_filePrefix, u"op_"_s);
    EXPECT_EQ(m_frame->GetFrameMenu(), CMainFrame::kMenuDesign);
    // The course pane shows the new course's organization, which the
    // template leaves without pages.
    ASSERT_NE(m_frame->GetCourseView(), nullptr);
    QComboBox* organizations = m_frame->GetContentBar()->GetOrganizationCombo();
    // The organization combo holds exactly one entry, the template's organization.
    ASSERT_EQ(organizations->count(), 1);
    EXPECT_EQ(organizations->itemText(0), u"Empty course"_s);
    EXPECT_TRUE(organizations->isEnabled());
}

TEST_F(CourseWizards, APageWithAMissingEntryStaysAndSaysWhy)
{
    int32_t shown = 0;
    m_boxes.QueueDialog(IDCANCEL, [&](CDialog& dialog) {
        CWizardSheet& sheet = showNewCoursePage(dialog);
        CWizardPage* page = sheet.GetActivePage();
        // First the title alone is empty, then the destination alone. Each time the wizard must
        // stay on the page and show a message.
        page->Item<QLineEdit>(151)->clear();
        sheet.PressNext();
        settle();
        page->Item<QLineEdit>(151)->setText(u"Named"_s);
        page->Item<CBrowseEdit>(152)->clear();
        sheet.PressNext();
        settle();
        // The page is read after the second Next, and the wizard is then cancelled.
        shown = int32_t(sheet.GetActivePage()->GetDialogId());
        sheet.hide();
    });
    ASSERT_TRUE(m_frame->ExecuteCommand(ID_FILE_NEW));
    EXPECT_EQ(shown, IDD_NEWCOURSE_NEW);
    QList<uint32_t> ids;
    for (const MessageBoxRequest& m : m_boxes.messages())
        ids << m.stringId;
    // Exactly two messages appear, in the order the missing entries were met.
    EXPECT_EQ(ids, (QList<uint32_t>{IDS_ENTER_PROJECT_NAME, IDS_CHOOSE_DESTINATION}));
}

TEST_F(CourseWizards, TheDestinationBrowserStartsInTheLastProjectFolder)
{
    const QString first = m_folder.filePath(u"projects"_s);
    ASSERT_TRUE(QDir().mkpath(first));
    // Two folder answers are queued: the first browse picks the folder, and the second is
    // cancelled.
    m_boxes.QueueFolder(first);
    m_boxes.QueueFolder(QString()); // cancelled
    QString afterFirst, afterSecond;
    m_boxes.QueueDialog(IDCANCEL, [&](CDialog& dialog) {
        CWizardSheet& sheet = showNewCoursePage(dialog);
        auto* edit = sheet.GetActivePage()->Item<CBrowseEdit>(152);
        // OnBrowse opens the folder picker, which the recorder answers from its queue.
        edit->OnBrowse();
        afterFirst = edit->text();
        edit->clear();
        edit->OnBrowse();
        afterSecond = edit->text();
        sheet.hide();
    });
    ASSERT_TRUE(m_frame->ExecuteCommand(ID_FILE_NEW));
    EXPECT_EQ(afterFirst, first);
    // A cancelled picker leaves the cleared edit empty.
    EXPECT_TRUE(afterSecond.isEmpty());
    ASSERT_EQ(m_boxes.folderRequests().size(), 2);
    // The second picker opens in the folder chosen the first time.
    EXPECT_EQ(QDir::cleanPath(m_boxes.folderRequests()[1].startFolder), QDir::cleanPath(first));
    // The chosen folder is stored in the profile under Settings/ProjectDir.
    EXPECT_EQ(m_app.GetProfileString(u"Settings"_s, u"ProjectDir"_s), first);
}

TEST_F(CourseWizards, CancelLeavesTheEditorAsItWas)
{
    // The wizard is cancelled straight away. The active document must then still have no manifest
    // path, and exactly one dialog must have been shown.
    m_boxes.QueueDialog(IDCANCEL);
    ASSERT_TRUE(m_frame->ExecuteCommand(ID_FILE_NEW));
    auto* doc = dynamic_cast<CTheDoc*>(m_frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->GetManifestPath().isEmpty());
    EXPECT_EQ(m_boxes.dialogs().size(), 1);
}

// This fixture starts the Editor with the copied course on its command line.
class WithOpenCourse : public CourseWizards
{
protected:
    QStringList arguments() const override
    {
        return {u"Editor"_s, m_folder.filePath(u"course/imsmanifest.xml"_s)};
    }
};

TEST_F(WithOpenCourse, PackageWizardWritesASetupProgramThatCarriesTheCourse)
{
    const QString out = m_folder.filePath(u"out"_s);
    ASSERT_TRUE(QDir().mkpath(out));
    std::vector<int32_t> walked;
    m_boxes.QueueDialog(ID_WIZFINISH, [&](CDialog& dialog) {
        auto& sheet = dynamic_cast<CWizardSheet&>(dialog);
        sheet.show();
        settle();
        // This notes the page and then presses Next, so the last page is noted separately before
        // Finish.
        const auto next = [&] {
            walked.push_back(int32_t(sheet.GetActivePage()->GetDialogId()));
            sheet.PressNext();
            settle();
        };
        next();
        sheet.GetActivePage()->Item<QRadioButton>(351)->setChecked(true); // a setup program
        next();
        CWizardPage* page = sheet.GetActivePage();
        // The folder answer is queued just before OnBrowse uses it.
        m_boxes.QueueFolder(out);
        page->Item<CBrowseEdit>(151)->OnBrowse();
        EXPECT_EQ(page->Item<CBrowseEdit>(151)->text(), out);
        page->Item<QLineEdit>(152)->setText(u"OpticsSetup"_s);
        EXPECT_TRUE(page->Item<QLineEdit>(153)->text().startsWith(u"BooksENU/"_s));
        next();
        page = sheet.GetActivePage();
        page->Item<QLineEdit>(151)->setText(u"OPT1"_s);
        page->Item<QLineEdit>(152)->setText(u"Optics, packed"_s);
        page->Item<QComboBox>(451)->setCurrentText(u"Physics"_s);
        next();
        // The ready page is noted here, because next is not called on it.
        walked.push_back(int32_t(sheet.GetActivePage()->GetDialogId()));
        sheet.PressFinish();
        sheet.hide();
    });
    ASSERT_TRUE(m_frame->ExecuteCommand(ID_CREATE_PACKAGE));
    settle();
    EXPECT_EQ(walked, (std::vector<int32_t>{IDD_DEPLOY_WELCOME, IDD_DEPLOY_TYPE, IDD_DEPLOY_SETUP, IDD_DEPLOY_REGISTER,
                                            IDD_DEPLOY_READY}));
    for (const MessageBoxRequest& m : m_boxes.messages())
        ADD_FAILURE() << "message " << m.stringId << ": " << m.text.toStdString();

    // The chosen output folder is remembered under Directories/DeployFolder.
    EXPECT_EQ(m_app.GetProfileString(u"Directories"_s, u"DeployFolder"_s), out);
    const QString program = out + u"/OpticsSetup"_s;
    QProcess run;
    run.start(program, {});
    // waitForFinished gives the written program up to 30000 ms to end.
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 42);
    Resources::ResourceContainer container;
    // The written program is opened as a resource container and must hold exactly two resources.
    ASSERT_TRUE(container.open(program)) << container.reason().toStdString();
    ASSERT_EQ(container.entries().size(), 2);
    EXPECT_TRUE(container.read(Resources::ResourceKey::named(301, u"COURSE.CAB"_s)).has_value());
    const auto block = container.read(Resources::ResourceKey::numeric(6, 1001));
    ASSERT_TRUE(block.has_value());
    // The block must hold the entered identifier "OPT1" as UTF-16 little-endian, with each
    // character followed by a zero byte. The explicit length of 8 keeps those zeros.
    EXPECT_TRUE(block->contains(QByteArray("O\0P\0T\0" "1\0", 8)));

    // The edited title went into the manifest, and the document asks to save it.
    auto* doc = dynamic_cast<CTheDoc*>(m_frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetProjectInfo().m_title, u"Optics, packed"_s);
    // Packaging changed the open project's title, so the document is marked modified.
    EXPECT_TRUE(doc->IsProjectModified());
}

TEST_F(WithOpenCourse, ImportWizardTakesTheTickedPagesBelowTheSelectedItem)
{
    // Another course: a chapter with two pages.
    const QString other = m_folder.filePath(u"other/"_s);
    // The other course has a chapter item with two child pages, each backed by its own file.
    ASSERT_TRUE(TestSupport::writeFile(
        other + u"imsmanifest.xml"_s,
        "<manifest identifier='OTHER'><organizations default='O1'><organization identifier='O1'><title>Other</title>"
        "<item identifier='CH' identifierref='RCH'><title>Chapter</title>"
        "<item identifier='X1' identifierref='RX1'><title>Extra one</title></item>"
        "<item identifier='X2' identifierref='RX2'><title>Extra two</title></item></item>"
        "</organization></organizations><resources>"
        "<resource identifier='RCH' href='chapter.htm'/><resource identifier='RX1' href='extra1.htm'/>"
        "<resource identifier='RX2' href='extra2.htm'/></resources></manifest>"));
    for (const char* page : {"chapter.htm", "extra1.htm", "extra2.htm"})
        ASSERT_TRUE(TestSupport::writeFile(other + QLatin1StringView(page), "<p>page</p>"));

    m_boxes.QueueDialog(ID_WIZFINISH, [&](CDialog& dialog) {
        auto& sheet = dynamic_cast<CWizardSheet&>(dialog);
        sheet.show();
        settle();
        CWizardPage* page = sheet.GetActivePage();
        // Another course is chosen, and its manifest is typed into the browse edit.
        page->Item<QRadioButton>(352)->click(); // another course
        page->Item<CBrowseEdit>(151)->setText(other + u"imsmanifest.xml"_s);
        sheet.PressNext();
        settle();
        ASSERT_EQ(sheet.GetActivePage()->GetDialogId(), uint32_t(IDD_IMPORT_PAGES));
        auto* tree = sheet.GetActivePage()->Item<CContentViewCtrl>(480);
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        // Without extended selection the sub-page alone is ticked.
        tree->SetItemChecked(tree->topLevelItem(0)->child(1), true);
        EXPECT_FALSE(tree->IsItemChecked(tree->topLevelItem(0)));
        sheet.PressNext();
        settle();
        sheet.PressNext(); // below the selection
        settle();
        sheet.PressFinish();
        sheet.hide();
    });
    ASSERT_TRUE(m_frame->ExecuteCommand(ID_IMPORT_COURSE));
    settle();
    for (const MessageBoxRequest& m : m_boxes.messages())
        ADD_FAILURE() << "message " << m.stringId << ": " << m.text.toStdString();

    auto* doc = dynamic_cast<CTheDoc*>(m_frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    // These are the titles of the direct item children below ITEM_INTRO in the open course.
    const XmlNodeList below = XmlSelectNodes(doc->GetManifest().FindItem(u"ITEM_INTRO"_s), u"item/title"_s);
    QStringList titles;
    for (int32_t i = 0; i < XmlGetLength(below); ++i)
        titles << XmlGetText(XmlGetItem(below, i));
    // The existing children stay first, and the one imported page is added after them.
    EXPECT_EQ(titles, (QStringList{u"Learning goals"_s, u"Terms"_s, u"Extra two"_s}));
    // Only the ticked page's file is copied into the course folder. The unticked page and the
    // chapter are not.
    EXPECT_TRUE(QFile::exists(m_folder.filePath(u"course/extra2.htm"_s)));
    EXPECT_FALSE(QFile::exists(m_folder.filePath(u"course/extra1.htm"_s)));
    EXPECT_FALSE(QFile::exists(m_folder.filePath(u"course/chapter.htm"_s)));
    EXPECT_TRUE(doc->IsProjectModified());
}

TEST_F(WithOpenCourse, ImportWizardStaysOnTheCourseChoiceWhileTheManifestDoesNotLoad)
{
    const QString broken = m_folder.filePath(u"broken/imsmanifest.xml"_s);
    // The manifest text is cut off, so it cannot be parsed.
    ASSERT_TRUE(TestSupport::writeFile(broken, "<manifest"));
    std::vector<uint32_t> shown;
    m_boxes.QueueDialog(IDCANCEL, [&](CDialog& dialog) {
        auto& sheet = dynamic_cast<CWizardSheet&>(dialog);
        sheet.show();
        settle();
        CWizardPage* page = sheet.GetActivePage();
        page->Item<QRadioButton>(352)->click();
        page->Item<CBrowseEdit>(151)->setText(broken);
        // Next is pressed twice. Each time the wizard must stay on the manifest page and show a
        // message.
        for (int attempt = 0; attempt < 2; ++attempt) {
            sheet.PressNext();
            settle();
            shown.push_back(sheet.GetActivePage()->GetDialogId());
        }
        sheet.hide();
    });
    ASSERT_TRUE(m_frame->ExecuteCommand(ID_IMPORT_COURSE));
    EXPECT_EQ(shown, (std::vector<uint32_t>{IDD_IMPORT_MANIFEST, IDD_IMPORT_MANIFEST}));
    QList<uint32_t> ids;
    for (const MessageBoxRequest& m : m_boxes.messages())
        ids << m.stringId;
    // One cannot-open message appears per attempt.
    EXPECT_EQ(ids, (QList<uint32_t>{IDS_CANNOT_OPEN_FILE, IDS_CANNOT_OPEN_FILE}));
}
