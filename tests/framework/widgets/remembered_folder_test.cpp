// ctest-label: ctlbase;framework
// Remembered folders, the suite's file dialog and the folder browser, with
// the recorder answering for the person and a fresh profile per test.
#include "framework/widgets/browse_for_folder.h"
#include "framework/widgets/fec_file_dialog.h"
#include "framework/widgets/remembered_folder.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/win_app.h"
#include "tests/framework/core/fake_resource_lookup.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets an application object with its registry key set, a recorder that answers file and
// folder dialogs, and a real temporary folder. Members are built in declaration order, and the
// constructor body runs after all of them, so the key is set before any test body runs.
class RememberedFolderTest : public ::testing::Test
{
protected:
    RememberedFolderTest() { app.SetRegistryKey(u"Orbelin"_s); }

    // Reads what is stored under the Directories section for the given value name.
    QString stored(const QString& key) const { return app.GetProfileString(u"Directories"_s, key); }

    CWinApp app{u"Fixture"_s};
    MessageBoxRecorder recorder;
    QTemporaryDir dir;
};

TEST_F(RememberedFolderTest, FileDialogsStartThereAndTheCurrentFolderStays)
{
    const QString before = QDir::currentPath();
    // Seeds the remembered folder that the scope below reads back.
    ASSERT_TRUE(app.WriteProfileString(u"Directories"_s, u"ImportFile"_s, dir.path()));
    QString chosen;
    {
        // While this object lives, file dialogs start in the stored folder; the process's current
        // folder is never changed.
        CRememberedFolder remembered(u"ImportFile"_s);
        EXPECT_EQ(remembered.GetFolder(), dir.path());
        EXPECT_EQ(QDir::currentPath(), before);
        // Store fails while no file has been chosen through a dialog.
        EXPECT_FALSE(remembered.Store()); // nothing chosen yet

        // The next file dialog is answered with this path instead of asking anyone.
        recorder.QueueFileName(u"/elsewhere/picked/file.xml"_s);
        ASSERT_TRUE(MessageBoxPresenter::current().AskFileName(nullptr, {}, chosen));
        EXPECT_EQ(recorder.fileRequests().last().startFolder, dir.path());
        EXPECT_TRUE(remembered.Store());
        // Only the folder part of the chosen file is stored: "/elsewhere/picked" from
        // ".../picked/file.xml".
        EXPECT_EQ(stored(u"ImportFile"_s), u"/elsewhere/picked"_s);
        // An explicit path overrides what the dialog chose.
        EXPECT_TRUE(remembered.Store(u"/given"_s));
        EXPECT_EQ(stored(u"ImportFile"_s), u"/given"_s);
    }
    EXPECT_EQ(QDir::currentPath(), before);
    recorder.QueueFileName(QString());
    MessageBoxPresenter::current().AskFileName(nullptr, {}, chosen);
    // Once the scope has ended, dialogs get no start folder.
    EXPECT_TRUE(recorder.fileRequests().last().startFolder.isEmpty()); // the scope ended

    // Nothing remembered: the dialog keeps its own start.
    CRememberedFolder none(u"NeverStored"_s);
    EXPECT_TRUE(none.GetFolder().isEmpty());
    recorder.QueueFileName(QString());
    MessageBoxPresenter::current().AskFileName(nullptr, {}, chosen);
    EXPECT_TRUE(recorder.fileRequests().last().startFolder.isEmpty());
}

TEST_F(RememberedFolderTest, FileDialogWithAValueNameRemembersItsFolder)
{
    ASSERT_TRUE(app.WriteProfileString(u"Directories"_s, u"CopyCourseFolder"_s, dir.path()));
    // An open dialog with a default extension and file name, multi-select, a Windows-style filter,
    // no parent, and the value name under which its folder is remembered.
    CFECFileDialog dialog(true, u"xml"_s, u"imsmanifest.xml"_s, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                          u"Course files|*.xml;*.zip|All files|*.*||"_s, nullptr, u"CopyCourseFolder"_s);
    // Filter indices go in 1-based: 2 here reaches the request as 1. The recorder's answer of 0
    // comes back from GetFilterIndex as 1.
    dialog.SetFilterIndex(2);
    recorder.QueueFileNames({u"/courses/a/one.zip"_s, u"/courses/a/two.zip"_s}, 0);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const FileNameRequest& request = recorder.fileRequests().last();
    EXPECT_EQ(request.startFolder, dir.path());
    EXPECT_EQ(request.fileName, u"imsmanifest.xml"_s);
    // Each "description|patterns" pair becomes "description (patterns)", with ';' turned into
    // spaces, "*.*" into "*", and pairs joined by ";;".
    EXPECT_EQ(request.filter, u"Course files (*.xml *.zip);;All files (*)"_s);
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_TRUE(request.multiple);
    EXPECT_TRUE(request.open);
    EXPECT_EQ(dialog.GetPathNames(), (QStringList{u"/courses/a/one.zip"_s, u"/courses/a/two.zip"_s}));
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
    // The file name, title, extension and folder getters all describe the first chosen path.
    EXPECT_EQ(dialog.GetFileName(), u"one.zip"_s);
    EXPECT_EQ(dialog.GetFileTitle(), u"one"_s);
    EXPECT_EQ(dialog.GetFileExt(), u"zip"_s);
    EXPECT_EQ(dialog.GetFolderPath(), u"/courses/a"_s);
    // DoModal alone writes nothing; the folder is stored only when StoreFolder is called.
    EXPECT_EQ(stored(u"CopyCourseFolder"_s), dir.path()); // only when asked
    EXPECT_TRUE(dialog.StoreFolder());
    EXPECT_EQ(stored(u"CopyCourseFolder"_s), u"/courses/a"_s);

    // Its own start folder wins; Cancel leaves nothing chosen to store.
    dialog.SetInitialDir(u"/own"_s);
    // An empty answer acts as Cancel.
    recorder.QueueFileName(QString());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(recorder.fileRequests().last().startFolder, u"/own"_s);
    EXPECT_FALSE(dialog.StoreFolder());

    // Without a value name nothing is remembered; links can stay links.
    CFECFileDialog plain(false, {}, {}, OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT | OFN_NODEREFERENCELINKS);
    recorder.QueueFileName(u"/out/file.txt"_s);
    ASSERT_EQ(plain.DoModal(), IDOK);
    EXPECT_FALSE(recorder.fileRequests().last().multiple); // a save dialog takes one file
    EXPECT_FALSE(recorder.fileRequests().last().resolveLinks);
    EXPECT_FALSE(plain.StoreFolder());
}

TEST(FileFilter, WindowsFiltersBecomeQtFilters)
{
    // The cases cover trailing single and double bars, a description that already holds its
    // patterns, text after "||" being ignored, a description without patterns becoming "(*)", a
    // filter already in Qt form passing through unchanged, and empty input staying empty.
    const std::pair<QString, QString> cases[] = {
        {u"All Files|*.*|"_s, u"All Files (*)"_s},
        {u"All Files (*.*)|*.*||"_s, u"All Files (*)"_s},
        {u"Pages (*.htm;*.html)|*.htm;*.html|Texts|*.txt||ignored|*.x|"_s, u"Pages (*.htm *.html);;Texts (*.txt)"_s},
        {u"Description only|"_s, u"Description only (*)"_s},
        {u"Already Qt (*.qadb);;All (*)"_s, u"Already Qt (*.qadb);;All (*)"_s},
        {QString(), QString()},
    };
    for (const auto& [windows, qt] : cases)
        EXPECT_EQ(QtFileFilter(windows), qt) << windows.toStdString();
}

TEST_F(RememberedFolderTest, FolderBrowserStartsAtTheNearestFolderThatExists)
{
    FakeResourceLookup strings;
    // BrowseForFolder takes its title as a string id, which this lookup maps to text.
    strings.strings.insert(731, u"Choose a folder for the new course:"_s);
    // Only a/b exists, so a start point has to be found by walking up from deeper, missing
    // folders.
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"a/b"_s));

    QString path = dir.filePath(u"a/b/gone/also gone"_s);
    recorder.QueueFolder(dir.filePath(u"a"_s));
    // The path is read as the start point and overwritten with the folder the recorder chose.
    ASSERT_TRUE(BrowseForFolder(nullptr, path, 731, CSIDL_DESKTOP, true));
    EXPECT_EQ(path, dir.filePath(u"a"_s));
    const FolderRequest& request = recorder.folderRequests().last();
    // Two missing levels are walked past, and the browser starts at a/b, the nearest folder that
    // exists.
    EXPECT_EQ(request.startFolder, dir.filePath(u"a/b"_s));
    EXPECT_EQ(request.title, u"Choose a folder for the new course:"_s);
    EXPECT_FALSE(request.newFolderButton);

    // Cancel leaves the path; stored paths may use backslashes.
    path = dir.path() + u"\\a\\missing"_s;
    recorder.QueueFolder(QString());
    // Title id 0 gives an empty title, and this shorter call leaves the new-folder button on.
    EXPECT_FALSE(BrowseForFolder(nullptr, path, 0));
    EXPECT_EQ(path, dir.path() + u"\\a\\missing"_s);
    // The backslashes are read as separators, so the nearest existing folder of "\a\missing" is a.
    EXPECT_EQ(recorder.folderRequests().last().startFolder, dir.filePath(u"a"_s));
    EXPECT_TRUE(recorder.folderRequests().last().title.isEmpty());
    EXPECT_TRUE(recorder.folderRequests().last().newFolderButton);

    // No path, or one of which nothing exists: the desktop folder, else home.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString root = QDir(desktop).exists() ? desktop : QDir::homePath();
    // An empty path, or a relative one of which nothing exists, starts at the desktop folder when
    // it exists and otherwise at home. An absolute path with nothing below the root starts at "/".
    EXPECT_EQ(FolderBrowserStart(QString()), root);
    EXPECT_EQ(FolderBrowserStart(u"nothing/here"_s), root);
    EXPECT_EQ(FolderBrowserStart(u"/no such folder anywhere"_s), u"/"_s);
}

TEST(WindowValid, FollowsTheWidgetsLife)
{
    auto* widget = new QWidget;
    const QPointer<QWidget> watched(widget);
    // Validity follows the QPointer, which becomes null when the widget is deleted; a plain null
    // is never valid.
    EXPECT_TRUE(IsWindowValid(watched));
    delete widget;
    EXPECT_FALSE(IsWindowValid(watched));
    EXPECT_FALSE(IsWindowValid(nullptr));
}

} // namespace
