// ctest-label: editorapp
#include "editor/the_doc.h"

#include "editor/course/save_option.h"
#include "editor/course_page_host.h"
#include "editor/course_structure_host.h"
#include "editor/editor_ids.h"
#include "editor/select_to_save_dlg.h"
#include "model/course/zip_file_reader.h"
#include "platform/classlib/message_box_recorder.h"

#include "tests/model/course/course_test_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using CourseTest::readFile;
using CourseTest::writeFile;

namespace {

// A page whose save fails a given number of times (-1: always).
class FakePage final : public ICoursePageHost
{
public:
    bool IsPageModified() const override { return modified; }
    // Every call counts. A positive failures value counts down to 0, while -1 never reaches 0, so
    // every save fails. For example, with failures 1 the first save returns false and the second
    // clears modified and returns true.
    bool SavePage() override
    {
        ++saves;
        if (failures != 0) {
            if (failures > 0)
                --failures;
            return false;
        }
        modified = false;
        return true;
    }
    // dropped tells a page whose changes were discarded apart from one that was saved, because
    // both clear modified.
    void DropPageChanges() override { modified = false; dropped = true; }
    // cleared counts the times the document unloads the page.
    void ClearPage() override { ++cleared; }
    void ReloadPageFromFile() override {}

    bool modified = false;
    int failures = 0;
    int saves = 0;
    bool dropped = false;
    int cleared = 0;
};

class FakeStructure final : public ICourseStructureHost
{
public:
    // loaded records the opened manifest's path. Opening clears modified, as a freshly loaded
    // structure has no changes.
    bool LoadManifest(CManifest& manifest) override { loaded = manifest.GetFilePath(); modified = false; return true; }
    void ClearStructure() override { loaded.clear(); modified = false; }
    bool IsStructureModified() const override { return modified; }
    void SetStructureModified(bool on) override { modified = on; }

    QString loaded;
    bool modified = false;
};

// Each test gets a course folder with pages/page.html, a manifest with one item, and a title and
// subfolder "pages" stored through CProjectInfo. The course is opened through m_doc with the two
// fake hosts.
class TheDocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_project = m_folder.path() + u"/course/"_s;
        m_manifestPath = m_project + u"imsmanifest.xml"_s;
        m_pagePath = m_project + u"pages/page.html"_s;
        ASSERT_TRUE(writeFile(m_pagePath, "<html><body>old</body></html>"));
        CManifest manifest;
        ASSERT_TRUE(manifest.CreateNew());
        manifest.AppendItem(u"Page"_s, u"pages/page.html"_s, 10, -1);
        CProjectInfo info;
        info.m_title = u"Course"_s;
        info.m_subfolder = u"pages"_s;
        ASSERT_TRUE(info.Save(manifest));
        ASSERT_TRUE(manifest.Save(m_manifestPath));

        // The hosts are attached before OnOpenDocument, so loading reaches m_structure, and the
        // save and close paths reach m_page.
        m_doc.SetPageHost(&m_page);
        m_doc.SetStructureHost(&m_structure);
        ASSERT_TRUE(m_doc.OnOpenDocument(m_manifestPath));
        m_doc.SetPathName(m_manifestPath, false);
        m_doc.SetCurrentPage(m_pagePath);
    }

    void TearDown() override { SetSaveOption(SaveOptionEnquire); }

    QTemporaryDir m_folder;
    QString m_project;
    QString m_manifestPath;
    QString m_pagePath;
    // m_page and m_structure are declared before m_doc, so they outlive the document that points
    // at them.
    FakePage m_page;
    FakeStructure m_structure;
    CTheDoc m_doc;
};

TEST_F(TheDocTest, OpensAProjectWithItsFolders)
{
    EXPECT_EQ(m_structure.loaded, m_manifestPath);
    EXPECT_FALSE(m_doc.IsProjectModified());
    EXPECT_EQ(m_doc.GetProjectFolder(), m_project);
    EXPECT_EQ(m_doc.GetPageFolder(), m_project + u"pages/"_s);
    EXPECT_EQ(m_doc.GetCurrentPageFolder(), m_project + u"pages/"_s);
    // A relative database path with backslashes is joined to the project folder with forward
    // slashes. An absolute path is returned unchanged.
    m_doc.GetProjectInfo().m_duzedorivu = u"db\\questions.qadb"_s;
    EXPECT_EQ(m_doc.GetDatabasePath(), m_project + u"db/questions.qadb"_s);
    m_doc.GetProjectInfo().m_duzedorivu = u"/data/q.qadb"_s;
    EXPECT_EQ(m_doc.GetDatabasePath(), u"/data/q.qadb"_s);
}

TEST_F(TheDocTest, ARefusedFileKeepsTheOpenProject)
{
    MessageBoxRecorder boxes;
    CourseTest::MessageRecorder messages;
    const QByteArray before = readFile(m_manifestPath);

    const QString otherRoot = m_folder.filePath(u"other/imsmanifest.xml"_s);
    // A file whose root element is not a manifest is refused with one IDS_NO_MANIFEST box.
    ASSERT_TRUE(writeFile(otherRoot, "<?xml version=\"1.0\"?><config><x/></config>"));
    EXPECT_FALSE(m_doc.OnOpenDocument(otherRoot));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].stringId, IDS_NO_MANIFEST);

    const QString broken = m_folder.filePath(u"broken/imsmanifest.xml"_s);
    ASSERT_TRUE(writeFile(broken, "<?xml version=\"1.0\"?>\n<manifest>\n<organizations>\n</manifest>"));
    EXPECT_FALSE(m_doc.OnOpenDocument(broken));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].contains(u"could not be opened"_s)) << messages.messages[0].toStdString();
    EXPECT_TRUE(messages.messages[0].contains(u"4: "_s)) << "the line of the fault: " << messages.messages[0].toStdString();

    // Both refusals leave the open project, its info and the structure's loaded path as they were.
    EXPECT_EQ(m_doc.GetManifestPath(), m_manifestPath);
    EXPECT_EQ(m_doc.GetProjectInfo().m_title, u"Course"_s);
    EXPECT_EQ(m_structure.loaded, m_manifestPath);
    m_doc.SetModifiedFlag(true);
    ASSERT_TRUE(m_doc.OnSaveDocument(m_manifestPath));
    // Saving the kept project writes the same bytes that were read before, so neither refused file
    // leaked into it.
    EXPECT_EQ(readFile(m_manifestPath), before);
}

TEST_F(TheDocTest, AManifestWithoutProjectSettingsOpensAndGetsThem)
{
    MessageBoxRecorder boxes;
    CManifest plain;
    ASSERT_TRUE(plain.CreateNew());
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(u"plain"_s));
    const QString path = m_folder.filePath(u"plain/imsmanifest.xml"_s);
    ASSERT_TRUE(plain.Save(path));

    // The open succeeds with one IDS_NO_PROJECT_ELEMENT box. The title is empty because the info
    // of the previous course is not carried over.
    EXPECT_TRUE(m_doc.OnOpenDocument(path));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].stringId, IDS_NO_PROJECT_ELEMENT);
    EXPECT_TRUE(m_doc.GetProjectInfo().m_title.isEmpty()) << "nothing of the project open before";
    EXPECT_EQ(m_doc.GetManifestPath(), path);

    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    CManifest saved;
    ASSERT_TRUE(saved.Load(path));
    // Saving writes a project element into the manifest that had none.
    EXPECT_FALSE(FindProjectElement(saved).isNull());
}

TEST_F(TheDocTest, AFailedManifestSaveKeepsTheChangesMarked)
{
    CourseTest::MessageRecorder messages;
    ASSERT_TRUE(writeFile(m_folder.filePath(u"afile"_s), "x"));
    m_structure.modified = true;
    // The target's parent "afile" is a regular file, so the manifest cannot be written. The
    // changed flags stay set, the path stays the old one, and exactly one message is shown.
    EXPECT_FALSE(m_doc.OnSaveDocument(m_folder.filePath(u"afile/imsmanifest.xml"_s)));
    EXPECT_TRUE(m_doc.IsProjectModified());
    EXPECT_TRUE(m_structure.modified);
    EXPECT_EQ(messages.messages.size(), 1) << "the manifest's own message, once";
    EXPECT_EQ(m_doc.GetManifestPath(), m_manifestPath);

    // A page that cannot be written fails the save too, and stays changed.
    m_page.modified = true;
    // The page fails once. The manifest part succeeds, so only the page stays changed, yet the
    // save as a whole reports false.
    m_page.failures = 1;
    EXPECT_FALSE(m_doc.OnSaveDocument(m_manifestPath));
    EXPECT_FALSE(m_doc.IsProjectModified()) << "the manifest itself was written";
    EXPECT_TRUE(m_page.modified);
}

struct SaveCase
{
    int32_t option;
    int failures;              // of the page's save: 0, 1, -1 (always)
    std::vector<int> answers;  // to dialog 3671, in order
    bool result;
    bool pageSaved;
    bool pageDropped;
};

// This runs the TheDocTest setup for each SaveCase row.
class SaveModifiedTest : public TheDocTest, public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P(SaveModifiedTest, AsksAsTheOptionSays)
{
    const SaveCase& c = GetParam();
    // The global option is set before SaveModified reads it. TearDown resets it.
    SetSaveOption(c.option);
    MessageBoxRecorder boxes;
    QList<QStringList> listed;
    // One answer is queued per expected dialog. Each callback records the parts that dialog lists
    // as still changed.
    for (int answer : c.answers)
        boxes.QueueDialog(answer, [&listed](CDialog& dialog) {
            listed << static_cast<CSelectToSaveDlg&>(dialog).GetChanged();
        });
    m_doc.SetModifiedFlag(true);
    m_page.modified = true;
    m_page.failures = c.failures;

    EXPECT_EQ(m_doc.SaveModified(), c.result);
    // The number of dialogs must equal the number of queued answers, and unanswered() being 0
    // confirms every answer was used.
    ASSERT_EQ(boxes.dialogs().size(), static_cast<qsizetype>(c.answers.size()));
    for (const MessageBoxRecorder::Dialog& dialog : boxes.dialogs())
        EXPECT_EQ(dialog.id, IDD_SELECT_TO_SAVE);
    EXPECT_EQ(boxes.unanswered(), 0);
    // Under SaveOptionEnquire the first dialog lists both parts. Under the other options the
    // manifest was already saved before a failed page save, so only the page is listed.
    if (!listed.isEmpty())
        EXPECT_EQ(listed[0], (c.option == SaveOptionEnquire ? QStringList{u"Manifest file"_s, u"Course page"_s}
                                                            : QStringList{u"Course page"_s}))
            << "after a failed save only what is still unsaved";
    // A saved page is one whose modified flag was cleared by SavePage rather than by
    // DropPageChanges.
    EXPECT_EQ(!m_page.modified && !m_page.dropped, c.pageSaved);
    EXPECT_EQ(m_page.dropped, c.pageDropped);
}

// For example, in row {0, -1, {IDYES, IDNO}} the silent save fails and a dialog appears. Yes fails
// again, so a second dialog appears, and No drops the page, so SaveModified returns true. In row
// {2, -1, {IDYES, IDCANCEL}} the same path ends with Cancel and returns false.
INSTANTIATE_TEST_SUITE_P(
    Options, SaveModifiedTest,
    ::testing::Values(
        // Asked: Yes saves; a Yes that fails keeps the project open.
        SaveCase{1, 0, {IDYES}, true, true, false},
        SaveCase{1, 1, {IDYES}, false, false, false},
        SaveCase{1, -1, {IDYES}, false, false, false},
        SaveCase{1, 0, {IDNO}, true, false, true},
        SaveCase{1, 0, {IDCANCEL}, false, false, false},
        // Not asked: saved; a failure asks with what is left.
        SaveCase{0, 0, {}, true, true, false},
        SaveCase{0, 1, {IDYES}, true, true, false},
        SaveCase{0, -1, {IDYES, IDNO}, true, false, true},
        SaveCase{2, 0, {}, true, true, false},
        SaveCase{2, 1, {IDYES}, true, true, false},
        SaveCase{2, -1, {IDYES, IDCANCEL}, false, false, false},
        SaveCase{3, 0, {}, true, true, false},
        SaveCase{3, 1, {IDYES}, true, true, false},
        SaveCase{3, -1, {IDNO}, true, false, true}));

TEST_F(TheDocTest, NothingChangedAsksNothing)
{
    MessageBoxRecorder boxes;
    // With nothing changed, SaveModified returns true without showing a dialog.
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_TRUE(boxes.dialogs().isEmpty());
    m_structure.modified = true;
    // With only the structure changed, the manifest is the only changed part listed.
    EXPECT_EQ(m_doc.ChangedParts(), QStringList{u"Manifest file"_s});
}

TEST_F(TheDocTest, BackupOptionKeepsManifestAndPage)
{
    SetSaveOption(SaveOptionBackupUnchanged);
    const QByteArray manifestBefore = readFile(m_manifestPath);
    m_doc.SetModifiedFlag(true);
    m_page.modified = true;
    // A closing frame makes SaveModified unload the page as well, which is counted once by
    // ClearPage.
    m_doc.SetFrameClosing(true);
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_EQ(m_page.cleared, 1) << "a closing frame unloads the page";

    CZipFileReader reader;
    ASSERT_TRUE(reader.Open(m_project + u"__BACKUP__/Backup.zip"_s));
    // The backup zip in __BACKUP__ holds exactly the two files as they were on disk before the
    // save: the manifest and the page's old HTML.
    EXPECT_EQ(reader.GetEntryCount(), 2u);
    ASSERT_TRUE(reader.LocateFile(u"imsmanifest.xml"_s, false));
    EXPECT_EQ(reader.ReadCurrentFile().value_or("<unreadable>"), manifestBefore);
    ASSERT_TRUE(reader.LocateFile(u"pages/page.html"_s, false));
    EXPECT_EQ(reader.ReadCurrentFile().value_or("<unreadable>"), QByteArray("<html><body>old</body></html>"));

    // A backup that cannot be made asks as option 1 does.
    reader.Close();
    QDir(m_project + u"__BACKUP__"_s).removeRecursively();
    ASSERT_TRUE(writeFile(m_project + u"__BACKUP__"_s, "in the way"));
    MessageBoxRecorder boxes;
    boxes.QueueDialog(IDCANCEL);
    m_page.modified = true;
    // The failed backup leads to one dialog. The queued Cancel makes SaveModified return false.
    EXPECT_FALSE(m_doc.SaveModified());
    EXPECT_EQ(boxes.dialogs().size(), 1);
}

} // namespace
