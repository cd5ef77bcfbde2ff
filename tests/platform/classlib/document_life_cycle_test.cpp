// ctest-label: classlib
#include "tests/platform/classlib/test_app.h"

#include "platform/archive/archive_object.h"

#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/recent_file_list.h"
#include "platform/save/safe_save.h"
#include "platform/save/save_write_fault.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file that cannot be opened reads as "<missing>", so an absent file differs from an empty one
// in comparisons.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failing ASSERT here returns only from this helper, not from the calling test.
void WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Each test starts with notes.txt holding "old text" on disk and opened, while in memory it holds
// "new text" and is marked modified, so disk and document differ.
class DocumentLifeCycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(u"notes.txt"_s);
        WriteAll(path, "old text");
        ASSERT_NE(app.OpenDocumentFile(path), nullptr);
        ASSERT_EQ(app.Document()->text, u"old text"_s);
        app.Document()->text = u"new text"_s;
        app.Document()->SetModifiedFlag();
    }

    // Members are built in declaration order and destroyed in reverse, so this registry exists
    // before the app and outlives it.
    TestSupport::ScopedRegistry registry; // a recent-file list of this test's own
    QTemporaryDir dir;
    QString path;
    TestApp app;
    // This recorder stands in for the user for the whole test; tests queue answers and file names
    // on it.
    MessageBoxRecorder recorder;
};

TEST_F(DocumentLifeCycle, SaveModifiedFollowsTheAnswer)
{
    // Yes saves and clears the flag; No keeps the old file and the flag but still returns true;
    // Cancel returns false.
    struct Case { int answer; bool result; QByteArray onDisk; bool modifiedAfter; };
    const Case cases[] = {
        {IDYES, true, "new text", false},
        {IDNO, true, "old text", true},
        {IDCANCEL, false, "old text", true},
    };
    for (const Case& c : cases) {
        // Disk and flag are reset on each pass, because a Yes pass writes the file and clears the
        // flag.
        WriteAll(path, "old text");
        app.Document()->SetModifiedFlag();
        // This inner recorder is the one the test expects to get the prompt, since exactly one
        // message is checked on it.
        MessageBoxRecorder answers;
        answers.QueueAnswer(c.answer);
        EXPECT_EQ(app.Document()->SaveModified(), c.result) << c.answer;
        EXPECT_EQ(ReadAll(path), c.onDisk) << c.answer;
        EXPECT_EQ(app.Document()->IsModified(), c.modifiedAfter) << c.answer;
        ASSERT_EQ(answers.messages().size(), 1);
        EXPECT_EQ(answers.messages()[0].text, u"Save changes to notes.txt?"_s);
        // Masking with MB_TYPEMASK leaves out icon bits, so only the button set is compared.
        EXPECT_EQ(answers.messages()[0].flags & MB_TYPEMASK, MB_YESNOCANCEL);
        EXPECT_EQ(answers.unanswered(), 0);
    }
}

TEST_F(DocumentLifeCycle, UnchangedDocumentIsNotAsked)
{
    app.Document()->SetModifiedFlag(false);
    // No prompt is shown, and the result is true.
    EXPECT_TRUE(app.Document()->SaveModified());
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST_F(DocumentLifeCycle, UntitledDocumentAsksForANameAndCancelKeepsIt)
{
    recorder.QueueAnswer(IDNO);
    // An empty path makes a new untitled document. The IDNO queued above answers the save prompt
    // for the edited notes.txt, so the file keeps "old text".
    ASSERT_NE(app.OpenDocumentFile({}), nullptr);
    EXPECT_EQ(ReadAll(path), "old text");
    EXPECT_EQ(app.Document()->GetTitle(), u"Untitled"_s);
    app.Document()->text = u"draft"_s;
    app.Document()->SetModifiedFlag();

    recorder.QueueAnswer(IDYES);
    // An empty file name means the user cancelled, so SaveModified fails and the document stays
    // modified.
    recorder.QueueFileName(QString()); // the user cancels the file dialog
    EXPECT_FALSE(app.Document()->SaveModified());
    EXPECT_TRUE(app.Document()->IsModified());

    recorder.QueueAnswer(IDYES);
    const QString target = dir.filePath(u"draft.txt"_s);
    recorder.QueueFileName(target);
    EXPECT_TRUE(app.Document()->SaveModified());
    EXPECT_EQ(ReadAll(target), "draft");
    EXPECT_EQ(app.Document()->GetPathName(), target);
    // The file dialog was asked for the "txt" suffix, with "Untitled.txt" as the suggested name.
    EXPECT_EQ(recorder.fileRequests().last().defaultSuffix, u"txt"_s);
    EXPECT_EQ(recorder.fileRequests().last().fileName, u"Untitled.txt"_s);
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST_F(DocumentLifeCycle, FailedSaveKeepsTheOldFileAndTheChanges)
{
    // A parent that is a file: the save cannot create its file there.
    const QString blocked = path + u"/inside.txt"_s;
    // The parent of the target is a regular file. The save fails, the document keeps its old path
    // and its changes, and one save-failure message is shown.
    EXPECT_FALSE(app.Document()->DoSave(blocked));
    EXPECT_TRUE(app.Document()->IsModified());
    EXPECT_EQ(app.Document()->GetPathName(), path);
    EXPECT_EQ(ReadAll(path), "old text");
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, IDS_FAILED_TO_SAVE_DOC);
}

TEST_F(DocumentLifeCycle, FailedSaveSaysWhyTheDiskOrFolderRefusedIt)
{
    const QString fresh = dir.filePath(u"fresh.txt"_s);
    // The first case fails writing over the existing file with ENOSPC after 3 bytes. The second
    // fails making the new file. Each message must name the target and the system's reason.
    const struct
    {
        const char* name;
        QString target;
        SafeSave::Testing::Faults faults;
        int writeErrno; // writing fails with this after 3 bytes
        QString reason;
    } cases[] = {
        {"disk full while writing", path, {}, ENOSPC, u"No space left on device"_s},
        {"folder takes no new file", fresh, {EACCES, 0, 0}, 0, u"Permission denied"_s},
    };
    for (const auto& c : cases) {
        MessageBoxRecorder messages;
        SafeSave::Testing::InjectFaults(c.faults);
        if (c.writeErrno != 0)
            SafeSave::Testing::InjectWriteFault(c.writeErrno, 3);
        EXPECT_FALSE(app.Document()->DoSave(c.target)) << c.name;
        // Faults are cleared before any assertion, so a failing ASSERT that leaves the test cannot
        // leave them set.
        SafeSave::Testing::ClearFaults();
        ASSERT_EQ(messages.messages().size(), 1) << c.name;
        EXPECT_EQ(messages.messages()[0].stringId, IDS_FAILED_TO_SAVE_DOC) << c.name;
        EXPECT_TRUE(messages.messages()[0].text.contains(c.target)) << c.name;
        EXPECT_TRUE(messages.messages()[0].text.contains(c.reason)) << messages.messages()[0].text.toStdString();
        EXPECT_TRUE(app.Document()->IsModified()) << c.name;
        EXPECT_EQ(ReadAll(path), "old text") << c.name;
        // The new file must not exist after either case, so a failed save leaves no partial file
        // behind.
        EXPECT_FALSE(QFile::exists(fresh)) << c.name;
    }
}

TEST_F(DocumentLifeCycle, SaveAsMovesTheDocumentToTheNewName)
{
    const QString copy = dir.filePath(u"copy.txt"_s);
    recorder.QueueFileName(copy);
    // Save As takes its name from the recorder. The copy gets the edited text and the original
    // stays untouched. The frame title and the top of the recent-file list then show the new name.
    EXPECT_TRUE(app.Frame()->ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(ReadAll(copy), "new text");
    EXPECT_EQ(ReadAll(path), "old text");
    EXPECT_EQ(app.Document()->GetPathName(), copy);
    EXPECT_EQ(app.Frame()->windowTitle(), u"copy.txt - ClassTest"_s);
    EXPECT_EQ(app.GetRecentFileList()->files().value(0), copy) ;
}

TEST_F(DocumentLifeCycle, UnreadableFileLeavesACleanNewDocument)
{
    // IDNO answers the save prompt for the edited notes.txt; the failure report is the second
    // message.
    recorder.QueueAnswer(IDNO);
    const QString bad = dir.filePath(u"bad.txt"_s);
    WriteAll(bad, "BAD data");
    // The open fails and leaves an empty, untitled, unmodified document, not the old one.
    EXPECT_EQ(app.OpenDocumentFile(bad), nullptr);
    EXPECT_TRUE(app.Document()->text.isEmpty());
    EXPECT_TRUE(app.Document()->GetPathName().isEmpty());
    EXPECT_FALSE(app.Document()->IsModified());
    ASSERT_EQ(recorder.messages().size(), 2);
    EXPECT_EQ(recorder.messages()[1].stringId, IDS_FAILED_TO_OPEN_DOC);
    EXPECT_TRUE(recorder.messages()[1].text.contains(u"not a text document"_s));
}

TEST_F(DocumentLifeCycle, OpenCancelledBySaveModifiedKeepsTheDocument)
{
    // Cancel on the save prompt aborts the open, so it returns null and the edited notes.txt stays
    // loaded.
    recorder.QueueAnswer(IDCANCEL);
    const QString other = dir.filePath(u"other.txt"_s);
    WriteAll(other, "other");
    EXPECT_EQ(app.OpenDocumentFile(other), nullptr);
    EXPECT_EQ(app.Document()->text, u"new text"_s);
    EXPECT_EQ(app.Document()->GetPathName(), path);
}

TEST_F(DocumentLifeCycle, ClosingTheFrameAsksFirst)
{
    app.Frame()->show();
    recorder.QueueAnswer(IDCANCEL);
    // ExecuteCommand returns true both times, so it reports that the command was handled; whether
    // the frame closed is read from isVisible.
    EXPECT_TRUE(app.Frame()->ExecuteCommand(ID_APP_EXIT));
    EXPECT_TRUE(app.Frame()->isVisible());

    recorder.QueueAnswer(IDNO);
    EXPECT_TRUE(app.Frame()->ExecuteCommand(ID_APP_EXIT));
    EXPECT_FALSE(app.Frame()->isVisible());
    EXPECT_EQ(ReadAll(path), "old text");
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST_F(DocumentLifeCycle, RecentFileEntriesShowAndOpenTheList)
{
    FakeLookup lookup;
    // Menu 128 holds one recent-file command. The test expects loading it to give one action per
    // list slot, with empty slots hidden.
    lookup.menus.insert(128, {128, {Popup(u"&File"_s, {Command(ID_FILE_MRU_FILE1, u"Recent File"_s)})}});
    const QString other = dir.filePath(u"other.txt"_s);
    WriteAll(other, "other");
    recorder.QueueAnswer(IDNO);
    // IDNO discards the edits to notes.txt; opening other.txt puts it first in the recent-file
    // list.
    ASSERT_NE(app.OpenDocumentFile(other), nullptr); // the list is now other, notes

    ASSERT_TRUE(app.Frame()->LoadMenu(128));
    const QList<QAction*> entries = app.Frame()->menuBar()->actions().first()->menu()->actions();
    ASSERT_EQ(entries.size(), 4); // one per slot of the list
    QStringList shown;
    for (QAction* entry : entries) {
        if (entry->isVisible())
            shown << entry->text();
    }
    EXPECT_EQ(shown, (QStringList{u"&1 other.txt"_s, u"&2 notes.txt"_s}));

    // Entry 2 is notes.txt, which is reopened from disk, so its text is "old text" again.
    entries[1]->trigger();
    EXPECT_EQ(app.Document()->GetPathName(), path);
    EXPECT_EQ(app.Document()->text, u"old text"_s);

    // A file that has gone leaves the list.
    QFile::remove(other);
    // The reopened notes.txt is now first, so entries[1] stands for the deleted other.txt.
    // Triggering it fails, reports IDS_FAILED_TO_OPEN_DOC and drops the file from the list.
    app.Frame()->UpdateCommandUI();
    entries[1]->trigger();
    EXPECT_EQ(app.GetRecentFileList()->files(), QStringList{path});
    EXPECT_EQ(recorder.messages().last().stringId, IDS_FAILED_TO_OPEN_DOC);
}

TEST(DocumentViews, ClearAllViewsCallsEveryViewInOrder)
{
    // Views are called in the order they were added, and RemoveView detaches a view, so its
    // GetDocument returns null.
    TextDocument document;
    QList<QString> journal;
    RecordingView first, second;
    first.name = u"first"_s;
    second.name = u"second"_s;
    first.journal = second.journal = &journal;
    document.AddView(&first);
    document.AddView(&second);
    document.ClearAllViews();
    EXPECT_EQ(journal, (QList<QString>{u"first"_s, u"second"_s}));
    EXPECT_EQ(second.GetDocument(), &document);
    document.RemoveView(&first);
    journal.clear();
    document.ClearAllViews();
    EXPECT_EQ(journal, QList<QString>{u"second"_s});
    EXPECT_EQ(first.GetDocument(), nullptr);
}

// The hint and its object reach every view but the one that sent them.
TEST(DocumentViews, UpdateAllViewsPassesTheHintObjectToTheOtherViews)
{
    TextDocument document;
    QList<QString> journal;
    RecordingView first, second, third;
    first.name = u"first"_s;
    second.name = u"second"_s;
    third.name = u"third"_s;
    first.journal = second.journal = third.journal = &journal;
    for (RecordingView* view : {&first, &second, &third})
        document.AddView(view);
    CObject hintObject;
    // The sender, second, is skipped. Each other view logs "name:hint" and receives the hint
    // object.
    document.UpdateAllViews(&second, 500, &hintObject);
    EXPECT_EQ(journal, (QList<QString>{u"first:500"_s, u"third:500"_s}));
    EXPECT_EQ(first.lastHintObject, &hintObject);
    EXPECT_EQ(second.lastHintObject, nullptr);
    EXPECT_EQ(third.lastHintObject, &hintObject);

    journal.clear();
    // With no sender, every view is updated with hint 0 and a null hint object, which replaces the
    // earlier one.
    document.UpdateAllViews(nullptr);
    EXPECT_EQ(journal, (QList<QString>{u"first:0"_s, u"second:0"_s, u"third:0"_s}));
    EXPECT_EQ(first.lastHintObject, nullptr);
}

} // namespace
