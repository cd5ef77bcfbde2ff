// ctest-label: editorapp
// The Editor's main frame as the program makes it, started on a fresh
// registry with the fixture course on the command line: its states, the
// status bar's progress, the course pane and the commands it routes to the
// course view.
#include "editor/main_frame.h"

#include "controls/widgets/content_tool_bar.h"
#include "editor/course/save_option.h"
#include "editor/course_item_hint.h"
#include "editor/course_page_host.h"
#include "controls/widgets/wait_animation.h"
#include "editor/editor_busy_dialogs.h"
#include "editor/editor_content_bar.h"
#include "editor/editor_ids.h"
#include "editor/project_properties_dlg.h"
#include "editor/the_app.h"
#include "editor/the_doc.h"
#include "editor/view_tree_content.h"
#include "framework/core/process_start.h"
#include "framework/core/user_tool.h"
#include "framework/widgets/user_tools_manager.h"
#include "model/course/manifest.h"
#include "model/course/project_info.h"
#include "model/course/templates.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/view.h"
#include "platform/registry/registry.h"
#include "tests/framework/app/program_checks.h"
#include "tests/model/course/course_test_files.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMovie>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QWidgetAction>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Copies a folder tree recursively. A failed copy ends only this call, but it marks the test as
// failed. The target is a fresh temporary folder, so QFile::copy, which does not overwrite, meets
// no existing files.
void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            copyFolder(entry.filePath(), to + u'/' + entry.fileName());
        else
            ASSERT_TRUE(QFile::copy(entry.filePath(), to + u'/' + entry.fileName()));
    }
}

// The buttons of a toolbar: command ids, "|" for a separator and ">" where
// the right-aligned group starts.
QString buttonsOf(const QToolBar& bar)
{
    // Action data holds the command id. Widget actions other than an expanding spacer give empty
    // strings.
    QStringList parts;
    for (QAction* action : bar.actions()) {
        if (action->isSeparator())
            parts << u"|"_s;
        else if (auto* widget = qobject_cast<QWidgetAction*>(action))
            parts << (widget->defaultWidget() && widget->defaultWidget()->sizePolicy().horizontalPolicy()
                                                     == QSizePolicy::Expanding
                          ? u">"_s
                          : QString());
        else
            parts << QString::number(action->data().toUInt());
    }
    // Removing the empty strings keeps such widgets from leaving double spaces in the joined
    // result.
    parts.removeAll(QString());
    return parts.join(u' ');
}

QStringList menuTitles(const QMenuBar& bar)
{
    QStringList titles;
    for (QAction* action : bar.actions())
        titles << action->text();
    return titles;
}

class EditorFrame : public ::testing::Test
{
protected:
    // The templates folder and the language must be in the registry before the program starts. The
    // course is copied into a temporary folder so that tests may change and save it, and its
    // manifest goes last on the command line.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(CTemplates::RegisterMachineFolder(
            QDir::cleanPath(TestSupport::dataPath() + u"/../../templates"_s), true));
        ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
        copyFolder(TestSupport::dataPath(u"editor/course"_s), m_folder.path());
        m_manifest = m_folder.filePath(u"imsmanifest.xml"_s);
        m_app.SetArguments({u"Editor"_s, u"/lang"_s, u"1033"_s, m_manifest});
        ASSERT_TRUE(m_app.InitInstance());
        // This is set only after a successful start, so TearDown never calls ExitInstance for a
        // program that failed to start.
        m_started = true;
        // The cast checks that the main window really is a CMainFrame.
        m_frame = dynamic_cast<CMainFrame*>(m_app.GetMainWnd());
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->GetCourseView();
        ASSERT_NE(m_view, nullptr);
    }

    void TearDown() override
    {
        if (m_started)
            m_app.ExitInstance();
    }

    // Walks every item, nested ones included, and selects the first course item with the given
    // identifier; if there is none, the test fails.
    void select(const QString& identifier)
    {
        for (QTreeWidgetItemIterator it(m_view); *it; ++it) {
            const auto* object = dynamic_cast<const CTreeItemURL*>(m_view->GetTreeItem(*it));
            if (object && object->m_strIdentifier == identifier) {
                m_view->SelectItemInternally(*it);
                return;
            }
        }
        FAIL() << "no item " << identifier.toStdString();
    }

    QStringList topLevelTitles() const
    {
        QStringList titles;
        for (int i = 0; i < m_view->topLevelItemCount(); ++i)
            titles << m_view->topLevelItem(i)->text(0);
        return titles;
    }

    // Members are destroyed in reverse order, so m_app goes before the temporary folder, the
    // message box recorder and the registry scope declared above it.
    TestSupport::ScopedRegistry m_registry;
    MessageBoxRecorder m_boxes;
    QTemporaryDir m_folder;
    QString m_manifest;
    CTheApp m_app;
    bool m_started = false;
    CMainFrame* m_frame = nullptr;
    CViewTreeContent* m_view = nullptr;
};

TEST_F(EditorFrame, OpensTheCourseInTheDesignStateWithItsStructure)
{
    // A clean start shows no message box.
    EXPECT_TRUE(m_boxes.messages().isEmpty());
    EXPECT_EQ(m_frame->GetFrameMenu(), CMainFrame::kMenuDesign);
    EXPECT_EQ(topLevelTitles(), (QStringList{u"Introduction"_s, u"Ohm's law"_s, u"Self test"_s}));
    EXPECT_EQ(m_view->GetSelectedIdentifier(), u"ITEM_INTRO"_s);
    QComboBox* combo = m_frame->GetContentBar()->GetOrganizationCombo();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), u"Course outline"_s);
    EXPECT_EQ(combo->itemText(1), u"Short version"_s);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(combo->isEnabled());
    // The course pane carries the object name id59651.
    EXPECT_EQ(m_frame->findChild<QWidget*>(u"id59651"_s), m_frame->GetContentBar());
}

// enter moves the frame into the state. menu is expected both as the frame menu and as the help
// id, buttons as buttonsOf writes them, and indicator as the number in the indicator's object
// name.
struct StateCase
{
    const char* name;
    std::function<void(CMainFrame&)> enter;
    uint32_t menu;
    QStringList menus;
    QString buttons;
    uint32_t indicator;
};

TEST_F(EditorFrame, EachStateHasItsMenusButtonsAndIndicator)
{
    const QStringList editing{u"&File"_s,  u"&Edit"_s,    u"&Insert"_s,  u"F&ormat"_s, u"&View"_s,
                              u"&Options"_s, u"&Tools"_s, u"&Lessons"_s, u"&Help"_s};
    const QStringList browsing{u"&File"_s,  u"&Edit"_s,    u"&View"_s,   u"&Options"_s,
                               u"&Tools"_s, u"&Lessons"_s, u"&Help"_s};
    // The cases run in order on one frame, and each starts where the one before left it. Tab 7,
    // after preview, keeps menu 44, and "reopened" follows "closed".
    const StateCase cases[] = {
        {"source", [](CMainFrame& f) { f.OnTabActivated(CMainFrame::TabSource); }, 45, browsing,
         u"32508 | 57603 | 57608 | 57651 57650 57653 | 57659 57660 | 2505"_s, 37900},
        {"preview", [](CMainFrame& f) { f.OnTabActivated(CMainFrame::TabPreview); }, 44, browsing,
         u"32508 | 57608 | 57650"_s, 37904},
        {"unknown tab keeps the state", [](CMainFrame& f) { f.OnTabActivated(7); }, 44, browsing,
         u"32508 | 57608 | 57650"_s, 37904},
        {"design", [](CMainFrame& f) { f.OnTabActivated(CMainFrame::TabDesign); }, 46, editing,
         u"32508 | 57603 | 57608 | 57651 57650 57653 | 57659 57660 | 32939 32940 | 32808 32825 32826 | "
         u"32833 32937 | 32834 32835 | 32831 32807 32832 | 32795 | 32806 | 32794 | > 2221 2222"_s,
         37904},
        {"closed", [](CMainFrame& f) { f.OnProjectClosed(); }, 1,
         {u"&File"_s, u"&View"_s, u"&Options"_s, u"&Tools"_s, u"&Lessons"_s, u"&Help"_s}, u"57600 57601"_s, 37904},
        {"reopened", [](CMainFrame& f) { f.ActivateDesignPage(); }, 46, editing,
         u"32508 | 57603 | 57608 | 57651 57650 57653 | 57659 57660 | 32939 32940 | 32808 32825 32826 | "
         u"32833 32937 | 32834 32835 | 32831 32807 32832 | 32795 | 32806 | 32794 | > 2221 2222"_s,
         37904},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.enter(*m_frame);
        EXPECT_EQ(m_frame->GetFrameMenu(), c.menu);
        // In every state the help id equals the frame menu.
        EXPECT_EQ(m_frame->GetHelpId(), c.menu);
        EXPECT_EQ(menuTitles(*m_frame->menuBar()), c.menus);
        EXPECT_EQ(buttonsOf(*m_frame->GetToolBar()), c.buttons);
        EXPECT_EQ(m_frame->GetIndicator()->objectName(), u"id%1"_s.arg(c.indicator));
    }
}

TEST_F(EditorFrame, ProgressTakesTheSecondPaneUntilTheTotalIsNegative)
{
    // A value of 15 against a total of 10 is clipped to 10.
    m_frame->SetProgress(15, 10);
    QProgressBar* bar = m_frame->GetProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 10);
    EXPECT_EQ(bar->value(), 10); // clipped to the total
    EXPECT_FALSE(bar->isTextVisible());
    // A negative value is shown as 0.
    m_frame->SetProgress(-3, 10);
    EXPECT_EQ(bar->value(), 0);
    m_frame->SetProgress(4, 10);
    // A later call reuses the same bar.
    EXPECT_EQ(m_frame->GetProgressBar(), bar);
    EXPECT_EQ(bar->value(), 4);

    // A negative total removes the bar altogether and leaves the indicator in view.
    m_frame->SetProgress(0, -1);
    EXPECT_EQ(m_frame->GetProgressBar(), nullptr);
    EXPECT_TRUE(m_frame->findChildren<QProgressBar*>().isEmpty());
    EXPECT_FALSE(m_frame->GetIndicator()->isHidden());
}

// The pane's toolbar acts on the course view and the menu bar's commands
// reach it through the frame, wherever the focus is.
TEST_F(EditorFrame, CourseCommandsReachTheCourseViewFromTheFocusElsewhere)
{
    // The frame is shown and activated so that focus can move to the line edit. With focus away
    // from the course view, any effect on the tree must come through command routing.
    m_frame->show();
    m_frame->activateWindow();
    auto* elsewhere = new QLineEdit(m_frame);
    elsewhere->show();
    select(u"ITEM_OHM"_s);
    elsewhere->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), elsewhere);

    CContentToolBar* paneBar = m_frame->GetContentBar()->GetToolBar();
    // The button states are refreshed before moveDown's enabled state is read.
    paneBar->UpdateCommandUI();
    auto* moveDown = qobject_cast<QToolButton*>(paneBar->ButtonOf(ID_ITEM_MOVE_DOWN));
    ASSERT_NE(moveDown, nullptr);
    ASSERT_TRUE(moveDown->isEnabled());
    // Moving "Ohm's law" down swaps it with "Self test".
    moveDown->click();
    EXPECT_EQ(topLevelTitles(), (QStringList{u"Introduction"_s, u"Self test"_s, u"Ohm's law"_s}));
    EXPECT_TRUE(m_view->IsStructureModified());

    // Move Up from the menu bar's routing: the active view does not know it.
    ASSERT_NE(m_frame->GetActiveView(), nullptr);
    // Move Up is answered by the frame's routing, although the active view does not know the
    // command.
    EXPECT_TRUE(m_frame->QueryCommandState(ID_ITEM_MOVE_UP).enabled());
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_ITEM_MOVE_UP));
    EXPECT_EQ(topLevelTitles(), (QStringList{u"Introduction"_s, u"Ohm's law"_s, u"Self test"_s}));
    // The first item has no previous sibling.
    select(u"ITEM_INTRO"_s);
    EXPECT_FALSE(m_frame->QueryCommandState(ID_ITEM_MOVE_UP).enabled());
    EXPECT_FALSE(m_frame->ExecuteCommand(ID_ITEM_MOVE_UP));
}

TEST_F(EditorFrame, TheClosedCoursePaneComesBackWithItsCommand)
{
    m_frame->show();
    CEditorContentBar* pane = m_frame->GetContentBar();
    ASSERT_TRUE(pane->isVisible());
    EXPECT_TRUE(m_frame->QueryCommandState(ID_VIEW_COURSE_PANE).checked());
    // The checked state of the pane command follows the pane's visibility.
    pane->close();
    EXPECT_FALSE(pane->isVisible());
    EXPECT_FALSE(m_frame->QueryCommandState(ID_VIEW_COURSE_PANE).checked());
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_VIEW_COURSE_PANE));
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(m_frame->QueryCommandState(ID_VIEW_COURSE_PANE).checked());
    // The docking framework's command for the pane does the same.
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_VIEW_COURSE_PANE_TOGGLE));
    EXPECT_FALSE(pane->isVisible());
    EXPECT_FALSE(m_frame->QueryCommandState(ID_VIEW_COURSE_PANE).checked());
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_VIEW_COURSE_PANE_TOGGLE));
    EXPECT_TRUE(pane->isVisible());
}

TEST_F(EditorFrame, ClosingTheProjectEmptiesThePaneAndLeavesTheProjectState)
{
    // Closing the project empties the tree, disables the organization list and clears the manifest
    // path. With no project open, the close command is disabled.
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_FILE_CLOSE_PROJECT));
    EXPECT_EQ(m_frame->GetFrameMenu(), CMainFrame::kMenuNoProject);
    EXPECT_EQ(m_view->topLevelItemCount(), 0);
    EXPECT_FALSE(m_frame->GetContentBar()->GetOrganizationCombo()->isEnabled());
    EXPECT_TRUE(m_app.GetTheDoc()->GetManifestPath().isEmpty());
    EXPECT_FALSE(m_frame->QueryCommandState(ID_FILE_CLOSE_PROJECT).enabled());
}

// Choosing an organization in the pane shows it and makes it the default.
TEST_F(EditorFrame, ChoosingAnOrganizationShowsItAndMakesItTheDefault)
{
    QComboBox* combo = m_frame->GetContentBar()->GetOrganizationCombo();
    // QComboBox emits activated only for a choice the user makes, so the test emits it itself
    // after setting the index.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(topLevelTitles(), QStringList{u"Ohm's law in brief"_s});
    CManifest& manifest = m_app.GetTheDoc()->GetManifest();
    int32_t defaultPosition = -1;
    // GetOrganizationTitles writes the default's position through the pointer; 1 is "Short
    // version".
    manifest.GetOrganizationTitles(&defaultPosition);
    EXPECT_EQ(defaultPosition, 1);
    EXPECT_TRUE(m_app.GetTheDoc()->IsProjectModified());
}

// A page view that records the document's updates and the prints.
class FakePageView : public CView
{
public:
    // The print handler only counts how often Print arrives.
    FakePageView()
    {
        OnCommand(ID_FILE_PRINT, [this] { ++prints; });
    }
    // Records each hint and the identifier of its course item, or an empty string when the hint
    // object carries no item.
    void OnUpdate(CView*, long hint, CObject* hintObject) override
    {
        hints << hint;
        const auto* item = dynamic_cast<CCourseItemHint*>(hintObject);
        items << (item && item->GetItem() ? item->GetItem()->m_strIdentifier : QString());
    }
    QList<long> hints;
    QStringList items;
    int prints = 0;
};

TEST_F(EditorFrame, TheSelectedItemAndPrintReachThePageView)
{
    CTheDoc* document = m_app.GetTheDoc();
    auto* page = new FakePageView;
    // Only the active view leaves the document. The fake page then takes its place in both the
    // frame and the document.
    for (CView* view : document->GetViews())
        if (view == m_frame->GetActiveView())
            document->RemoveView(view);
    m_frame->AddView(page);
    document->AddView(page);
    m_frame->SetActiveView(page);

    QTreeWidgetItem* ohm = nullptr;
    for (QTreeWidgetItemIterator it(m_view); *it; ++it)
        if ((*it)->text(0) == u"Ohm's law"_s)
            ohm = *it;
    ASSERT_NE(ohm, nullptr);
    // One selection gives exactly one HINT_COURSE_ITEM_SELECTED, carrying the selected item.
    m_view->setCurrentItem(ohm); // as a click does
    EXPECT_EQ(page->hints, QList<long>{HINT_COURSE_ITEM_SELECTED});
    EXPECT_EQ(page->items, QStringList{u"ITEM_OHM"_s});

    // A whole update reaches every view; the course view sends none of its own.
    document->UpdateAllViews(nullptr);
    // A whole update arrives as hint 0.
    EXPECT_EQ(page->hints, (QList<long>{HINT_COURSE_ITEM_SELECTED, 0}));

    // The course view offers Print and hands it to the page view.
    m_frame->show();
    m_view->setFocus();
    CCmdUI state(ID_FILE_PRINT);
    // The course view fills in the command state for Print, as a menu would ask for it.
    UpdateCommandState(*m_view, state);
    EXPECT_TRUE(state.enabled());
    // Print is executed on the course view and passed on to the page; the second print arrives
    // through the frame.
    EXPECT_TRUE(m_view->OnCmdMsg(ID_FILE_PRINT, CCmdTarget::Route::Execute, nullptr));
    EXPECT_EQ(page->prints, 1);
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_FILE_PRINT));
    EXPECT_EQ(page->prints, 2);
}

// A file that is not a manifest leaves the open project as it was: its
// path, its title, its tree and the state of the frame.
TEST_F(EditorFrame, AFailedOpenKeepsTheOpenProject)
{
    CTheDoc* document = m_app.GetTheDoc();
    const QString title = document->GetTitle();
    const QString other = m_folder.filePath(u"other.xml"_s);
    ASSERT_TRUE(TestSupport::writeFile(other, "<?xml version=\"1.0\"?><catalog/>"));
    // The IDS_NO_MANIFEST box is answered with OK.
    m_boxes.QueueAnswer(IDOK);
    EXPECT_EQ(m_app.OpenDocumentFile(other), nullptr);
    ASSERT_EQ(m_boxes.messages().size(), 1);
    EXPECT_EQ(m_boxes.messages()[0].stringId, IDS_NO_MANIFEST);
    EXPECT_EQ(document->GetManifestPath(), m_manifest);
    // Comparing as QFileInfo lets two spellings of the same file path compare equal.
    EXPECT_EQ(QFileInfo(document->GetPathName()), QFileInfo(m_manifest));
    EXPECT_EQ(document->GetTitle(), title);
    EXPECT_EQ(topLevelTitles(), (QStringList{u"Introduction"_s, u"Ohm's law"_s, u"Self test"_s}));
    EXPECT_EQ(m_frame->GetFrameMenu(), CMainFrame::kMenuDesign);
}

// Holds the dialog id, the animation clip's resource id, and the expected caption and text.
struct BusyCase
{
    uint32_t dialog;
    uint16_t clip;
    QString caption;
    QString text;
};

TEST_F(EditorFrame, BusyDialogsShowTheirTextOverALoopingClip)
{
    const BusyCase cases[] = {
        {IDD_BUSY_COPY, IDR_CLIP_COPY, u"Copy"_s, u"Copying the necessary files.\nPlease wait..."_s},
        {IDD_BUSY_SETUP, IDR_CLIP_SETUP, u"Setup"_s, u"Creating the installation package.\nPlease wait..."_s},
    };
    m_frame->show();
    for (const BusyCase& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        {
            CWaitAnimation wait(c.dialog, c.clip);
            CAnimThreadDialog* dialog = wait.GetDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isVisible());
            // While the busy dialog is shown, the frame is disabled.
            EXPECT_FALSE(m_frame->isEnabled());
            EXPECT_FALSE(dialog->HasCancelButton());
            EXPECT_EQ(dialog->windowTitle(), c.caption);
            auto* text = dialog->findChild<QLabel*>(u"id65535"_s);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), c.text);
            auto* clip = dialog->Item<QLabel>(CWaitAnimation::IDC_ANIMATION);
            ASSERT_NE(clip, nullptr);
            ASSERT_NE(clip->movie(), nullptr);
            EXPECT_EQ(clip->movie()->state(), QMovie::Running);
            EXPECT_GT(clip->movie()->frameCount(), 1);
            EXPECT_EQ(clip->movie()->loopCount(), -1); // for ever
            // Pump processes pending events while the dialog is up.
            wait.Pump();
        }
        EXPECT_TRUE(m_frame->isEnabled());
    }
}

// Registers a second templates folder that holds CSS, print CSS, a script and PrintTemplate.xml.
// The page folder already has an old course.css, so a copy must overwrite it.
class EditorCopyTemplates : public EditorFrame
{
protected:
    void SetUp() override
    {
        EditorFrame::SetUp();
        ASSERT_TRUE(m_templates.isValid());
        const QString t = m_templates.path();
        ASSERT_TRUE(TestSupport::writeFile(t + u"/css/course.css"_s, "body { color: navy }\n"));
        ASSERT_TRUE(TestSupport::writeFile(t + u"/css/print/print.css"_s, "@page {}\n"));
        ASSERT_TRUE(TestSupport::writeFile(t + u"/script/course.js"_s, "var x = 1;\n"));
        ASSERT_TRUE(TestSupport::writeFile(t + u"/PrintTemplate.xml"_s, "<print/>\n"));
        // No "images" folder: what the templates lack is not copied.
        ASSERT_TRUE(CTemplates::RegisterMachineFolder(t, true));
        m_pages = m_folder.filePath(u"pages/"_s);
        ASSERT_TRUE(TestSupport::writeFile(m_pages + u"css/course.css"_s, "old\n"));
    }

    QTemporaryDir m_templates;
    QString m_pages;
};

TEST_F(EditorCopyTemplates, YesCopiesTheTemplatesIntoThePageFolder)
{
    // The IDS_DELETE_TEMPLATES question is answered with Yes.
    m_boxes.QueueAnswer(IDYES);
    EXPECT_TRUE(m_app.GetTheDoc()->CopyTemplates());
    ASSERT_EQ(m_boxes.messages().size(), 1);
    EXPECT_EQ(m_boxes.messages()[0].stringId, IDS_DELETE_TEMPLATES);
    EXPECT_EQ(CourseTest::readFile(m_pages + u"css/course.css"_s), "body { color: navy }\n");
    EXPECT_EQ(CourseTest::readFile(m_pages + u"css/print/print.css"_s), "@page {}\n");
    EXPECT_EQ(CourseTest::readFile(m_pages + u"script/course.js"_s), "var x = 1;\n");
    EXPECT_EQ(CourseTest::readFile(m_pages + u"PrintTemplate.xml"_s), "<print/>\n");
    EXPECT_FALSE(QFileInfo::exists(m_pages + u"images"_s));
}

TEST_F(EditorCopyTemplates, NoOrAMissingTemplatesFolderCopiesNothing)
{
    m_boxes.QueueAnswer(IDNO);
    EXPECT_FALSE(m_app.GetTheDoc()->CopyTemplates());
    // With No, the old course.css stays.
    EXPECT_EQ(CourseTest::readFile(m_pages + u"css/course.css"_s), "old\n");

    // The installation's record of the templates folder is gone.
    ASSERT_EQ(Registry::setValue(Registry::Hive::LocalMachine, CTemplates::RegistryKey, CTemplates::RegistryValue,
                                 Registry::Value::fromString(QString())),
              Registry::Status::Ok);
    // Here the question is answered with Yes, yet nothing is copied. The three messages are the
    // first question, the second question and IDS_TEMPLATES_NOT_COPIED.
    m_boxes.QueueAnswer(IDYES);
    EXPECT_FALSE(m_app.GetTheDoc()->CopyTemplates());
    ASSERT_EQ(m_boxes.messages().size(), 3);
    EXPECT_EQ(m_boxes.messages()[2].stringId, IDS_TEMPLATES_NOT_COPIED);
    EXPECT_EQ(CourseTest::readFile(m_pages + u"css/course.css"_s), "old\n");
    EXPECT_FALSE(QFileInfo::exists(m_pages + u"script"_s));
}

// Properties (32501): the course's settings in dialog 3500; OK marks the
// project modified, and the next save writes them into the manifest.
TEST_F(EditorFrame, PropertiesEditTheCourseSettings)
{
    CTheDoc* document = m_app.GetTheDoc();
    // The callback runs on the open dialog before it is answered with OK. Field 151 holds the
    // title, 154 the question database file, and 155 is absent for a course.
    m_boxes.QueueDialog(IDOK, [](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDialogId(), CProjectPropertiesDlg::IDD_COURSE);
        EXPECT_EQ(dialog.windowTitle(), u"Project Properties"_s);
        EXPECT_EQ(dialog.Item<QLineEdit>(151)->text(), u"Electrical basics"_s);
        EXPECT_EQ(dialog.Item<QLineEdit>(155), nullptr) << "a course has no number of questions";
        dialog.Item<QLineEdit>(151)->setText(u"Electrical basics, second edition"_s);
        dialog.Item<QLineEdit>(154)->setText(u"questions.qadb"_s);
    });
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_FILE_PROPERTIES));
    EXPECT_EQ(document->GetProjectInfo().m_title, u"Electrical basics, second edition"_s);
    EXPECT_TRUE(document->IsProjectModified());
    // The database file name is resolved against the course folder.
    EXPECT_EQ(QFileInfo(document->GetDatabasePath()), QFileInfo(m_folder.filePath(u"questions.qadb"_s)));

    // Saving and then loading the manifest again shows that both settings were written.
    ASSERT_TRUE(document->DoFileSave());
    CManifest saved;
    ASSERT_TRUE(saved.Load(m_manifest));
    CProjectInfo info;
    ASSERT_TRUE(info.Load(saved));
    EXPECT_EQ(info.m_title, u"Electrical basics, second edition"_s);
    EXPECT_EQ(info.m_duzedorivu, u"questions.qadb"_s);

    // Cancel keeps the settings and the flags.
    m_boxes.QueueDialog(IDCANCEL, [](CDialog& dialog) { dialog.Item<QLineEdit>(151)->setText(u"Never"_s); });
    // The save just above cleared the modified flag, and a cancelled dialog leaves it clear.
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_FILE_PROPERTIES));
    EXPECT_EQ(document->GetProjectInfo().m_title, u"Electrical basics, second edition"_s);
    EXPECT_FALSE(document->IsProjectModified());
}

struct ExamCase
{
    const char* questions;
    const char* duration;
    bool accepted;
};

// An exam's number of questions and duration lie between 3 and 3000; a
// value outside keeps the dialog open with the range message and changes
// nothing.
TEST(ProjectPropertiesDlg, AnExamTakesItsNumbersOnlyInRange)
{
    // Both bounds, 3 and 3000, are accepted in either field. 2, 3001 and a word are rejected.
    const ExamCase cases[] = {
        {"3", "3000", true}, {"3000", "3", true}, {"2", "60", false},
        {"20", "3001", false}, {"twenty", "60", false},
    };
    for (const ExamCase& c : cases) {
        SCOPED_TRACE(c.questions + std::string(" ") + c.duration);
        // Each case starts from fresh settings of 10 questions and 600, so any change shows.
        CProjectInfo info;
        info.m_bExam = true;
        info.m_pages = 10;
        info.m_duration = 600;
        info.m_title = u"Exam"_s;
        MessageBoxRecorder boxes;
        boxes.QueueDialog(IDOK, [&c](CDialog& dialog) {
            EXPECT_EQ(dialog.GetDialogId(), CProjectPropertiesDlg::IDD_EXAM);
            EXPECT_EQ(dialog.Item<QLineEdit>(155)->text(), u"10"_s);
            EXPECT_EQ(dialog.Item<QLineEdit>(156)->text(), u"600"_s);
            dialog.Item<QLineEdit>(151)->setText(u"Changed"_s);
            dialog.Item<QLineEdit>(155)->setText(QString::fromLatin1(c.questions));
            dialog.Item<QLineEdit>(156)->setText(QString::fromLatin1(c.duration));
            // Checkbox 301 sets m_bShuffle, but only when the dialog is accepted.
            dialog.Item<QCheckBox>(301)->setChecked(true);
        });
        CProjectPropertiesDlg dialog(info, QString());
        EXPECT_EQ(dialog.DoModal() == IDOK, c.accepted);
        EXPECT_EQ(info.m_title == u"Changed"_s, c.accepted);
        EXPECT_EQ(info.m_bShuffle, c.accepted);
        if (c.accepted) {
            // The accepted text is read back as numbers, so "3000" gives 3000.
            EXPECT_EQ(info.m_pages, QByteArray(c.questions).toUInt());
            EXPECT_EQ(info.m_duration, QByteArray(c.duration).toInt());
        } else {
            EXPECT_EQ(info.m_pages, 10u);
            EXPECT_EQ(info.m_duration, 600);
            EXPECT_FALSE(boxes.messages().isEmpty()) << "the person is told why";
        }
    }
}

// A user tool's document macros name the page being edited, not the
// manifest.
TEST_F(EditorFrame, UserToolsRunOnTheCurrentPage)
{
    // The tool runs sh with the $(DocNameExt) macro under command id 12002. The process launcher
    // is replaced so that the arguments are recorded and nothing is started.
    CUserToolsManager* manager = CUserToolsManager::Get();
    ASSERT_NE(manager, nullptr);
    auto tool = std::make_shared<CUserTool>();
    tool->m_strLabel = u"Check page"_s;
    tool->SetCommand(u"sh"_s);
    tool->m_strArguments = u"-c true $(DocNameExt)"_s;
    tool->m_uiCmdId = 12002;
    manager->SetUserTools({tool});
    QList<QStringList> started;
    const FolderProcessLauncher previous
        = SetFolderProcessLauncher([&started](const QStringList& args, bool, const QString&) {
              started << args;
              return StartedProcess{true, 1, -1};
          });
    // The page being edited is pages/ohm.html in the course folder.
    m_app.GetTheDoc()->SetCurrentPage(m_folder.filePath(u"pages/ohm.html"_s));
    EXPECT_TRUE(m_frame->ExecuteCommand(12002));
    // The launcher and the tools are restored before the assertions, which could otherwise return
    // early and leave them in place.
    SetFolderProcessLauncher(previous);
    manager->SetUserTools({});
    ASSERT_EQ(started.size(), 1);
    const QString arguments = started[0].join(u' ');
    EXPECT_TRUE(arguments.endsWith(u"ohm.html"_s)) << arguments.toStdString();
    EXPECT_FALSE(arguments.contains(u"imsmanifest"_s)) << arguments.toStdString();
}

// The page side of the document, recording what closing asks of it.
class RecordingPageHost : public ICoursePageHost
{
public:
    // modified starts true, so closing meets an unsaved page; SavePage clears it.
    bool IsPageModified() const override { return modified; }
    bool SavePage() override
    {
        journal << u"save"_s;
        modified = false;
        return true;
    }
    void DropPageChanges() override { journal << u"drop"_s; }
    void ClearPage() override { journal << u"clear"_s; }
    void ReloadPageFromFile() override { journal << u"reload"_s; }
    bool modified = true;
    QStringList journal;
};

// Closing the frame saves the page as the option says and then unloads it;
// a close the person cancels keeps the page and the frame as they were.
TEST_F(EditorFrame, ClosingTheFrameSettlesAndUnloadsThePage)
{
    CTheDoc* document = m_app.GetTheDoc();
    RecordingPageHost page;
    document->SetPageHost(&page);
    m_frame->show();

    // When asked, the person cancels the save question, so the close is refused and the page is
    // left untouched.
    SetSaveOption(SaveOptionEnquire);
    m_boxes.QueueDialog(IDCANCEL); // the save question
    EXPECT_FALSE(m_frame->close());
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_FALSE(m_frame->IsClosing());
    EXPECT_TRUE(page.journal.isEmpty());

    // Without asking, the page is saved first and then cleared.
    SetSaveOption(SaveOptionDoNotEnquire);
    EXPECT_TRUE(m_frame->close());
    EXPECT_TRUE(m_frame->IsClosing());
    EXPECT_EQ(page.journal, (QStringList{u"save"_s, u"clear"_s}));
    // The page host and the save option are set back so that later tests do not see this page or
    // option.
    document->SetPageHost(nullptr);
    SetSaveOption(SaveOptionEnquire);
}

} // namespace
