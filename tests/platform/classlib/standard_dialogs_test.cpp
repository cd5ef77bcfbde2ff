// ctest-label: classlib;ctlbase
// The standard dialogs behind the presenter: the recorder answers each like a
// person, and the programs' own presenter hands the request to Qt's dialogs.
#include "platform/classlib/color_dialog.h"
#include "platform/classlib/folder_dialog.h"
#include "platform/classlib/font_dialog.h"
#include "platform/classlib/message_box_recorder.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

TEST(StandardDialogs, RecorderAnswersFileDialogsWithFilesOrCancel)
{
    // While the recorder exists, MessageBoxPresenter::current() takes its answers from the
    // recorder's queue, one queued answer per call, in the order they were queued.
    MessageBoxRecorder recorder;
    FileNameRequest request;
    request.title = u"Import"_s;
    request.filter = u"Pages (*.html);;Texts (*.txt);;All files (*)"_s;
    // Counted from zero, so index 1 names the "Texts (*.txt)" filter.
    request.filterIndex = 1;
    request.multiple = true;
    request.startFolder = u"/data/courses"_s;
    request.resolveLinks = false;

    // The second argument is the filter index the answer reports. The call after it passes none,
    // so the answer keeps the request's index of 1.
    recorder.QueueFileNames({u"/data/a.txt"_s, u"/data/b.txt"_s}, 2);
    recorder.QueueFileNames({u"/data/c.txt"_s}); // the filter left as shown
    // An empty list is a Cancel: AskFileNames returns false.
    recorder.QueueFileNames({});                 // Cancel

    FileNameAnswer answer;
    ASSERT_TRUE(MessageBoxPresenter::current().AskFileNames(nullptr, request, answer));
    EXPECT_EQ(answer.files, (QStringList{u"/data/a.txt"_s, u"/data/b.txt"_s}));
    EXPECT_EQ(answer.filterIndex, 2);
    ASSERT_TRUE(MessageBoxPresenter::current().AskFileNames(nullptr, request, answer));
    EXPECT_EQ(answer.files, QStringList{u"/data/c.txt"_s});
    EXPECT_EQ(answer.filterIndex, 1);
    // Cleared first, so the check below shows that a cancelled call yields no files, whatever an
    // earlier answer held.
    answer = {};
    EXPECT_FALSE(MessageBoxPresenter::current().AskFileNames(nullptr, request, answer));
    EXPECT_TRUE(answer.files.isEmpty());

    // Every call is recorded, the cancelled one too, and the recorded request keeps each field
    // exactly as the caller set it.
    ASSERT_EQ(recorder.fileRequests().size(), 3);
    const FileNameRequest& seen = recorder.fileRequests().first();
    EXPECT_EQ(seen.title, u"Import"_s);
    EXPECT_EQ(seen.startFolder, u"/data/courses"_s);
    EXPECT_EQ(seen.filterIndex, 1);
    EXPECT_TRUE(seen.multiple);
    EXPECT_FALSE(seen.resolveLinks);
    // Three answers were queued for three calls, so none found the queue empty.
    EXPECT_EQ(recorder.unanswered(), 0);

    // One file only where several were not asked for, even when more come back.
    request.multiple = false;
    // Two names queued for a request that does not allow several: AskFileName hands back only the
    // first.
    recorder.QueueFileNames({u"/x/1"_s, u"/x/2"_s});
    QString single;
    ASSERT_TRUE(MessageBoxPresenter::current().AskFileName(nullptr, request, single));
    EXPECT_EQ(single, u"/x/1"_s);
    // The queue is now empty, so this call is answered as Cancel and counted as unanswered.
    ASSERT_TRUE(MessageBoxPresenter::current().AskFileNames(nullptr, request, answer) == false);
    EXPECT_EQ(recorder.unanswered(), 1);
}

// FileDialogFolderScope objects nest. The innermost one supplies the start folder to any request
// that has none of its own, and after an accepted dialog it records the folder of the chosen file.
TEST(StandardDialogs, FolderScopeGivesTheStartFolderAndNotesTheChoice)
{
    MessageBoxRecorder recorder;
    FileNameRequest request;
    QString chosen;
    {
        FileDialogFolderScope outer(u"/remembered"_s);
        recorder.QueueFileName(u"/elsewhere/picked.txt"_s);
        ASSERT_TRUE(MessageBoxPresenter::current().AskFileName(nullptr, request, chosen));
        EXPECT_EQ(recorder.fileRequests().last().startFolder, u"/remembered"_s);
        // Only the folder part of "/elsewhere/picked.txt" is recorded, not the file name.
        EXPECT_EQ(outer.chosenFolder(), u"/elsewhere"_s);
        {
            FileDialogFolderScope inner(u"/inner"_s);
            FileNameRequest own = request;
            own.startFolder = u"/own"_s; // a caller's own start folder wins
            // An empty name queued here acts as Cancel.
            recorder.QueueFileName(QString());
            EXPECT_FALSE(MessageBoxPresenter::current().AskFileName(nullptr, own, chosen));
            EXPECT_EQ(recorder.fileRequests().last().startFolder, u"/own"_s);
            EXPECT_TRUE(inner.chosenFolder().isEmpty()); // a cancelled dialog notes nothing
            recorder.QueueFileName(QString());
            // This request has no start folder of its own, so it takes the inner scope's folder.
            MessageBoxPresenter::current().AskFileName(nullptr, request, chosen);
            EXPECT_EQ(recorder.fileRequests().last().startFolder, u"/inner"_s);
        }
        // The inner scope is gone, so the outer one supplies the folder again and still holds its
        // earlier choice.
        recorder.QueueFileName(QString());
        MessageBoxPresenter::current().AskFileName(nullptr, request, chosen);
        EXPECT_EQ(recorder.fileRequests().last().startFolder, u"/remembered"_s);
        EXPECT_EQ(outer.chosenFolder(), u"/elsewhere"_s);
    }
    // Once every scope has ended, innermost() is null and requests keep their own start folder,
    // which here is empty.
    EXPECT_EQ(FileDialogFolderScope::innermost(), nullptr);
    recorder.QueueFileName(QString());
    MessageBoxPresenter::current().AskFileName(nullptr, request, chosen);
    EXPECT_TRUE(recorder.fileRequests().last().startFolder.isEmpty());
}

// The free functions AskFolder, AskColor and AskFont go through the same recorder. An empty
// folder, an invalid QColor or nullopt for a font each stand for Cancel.
TEST(StandardDialogs, RecorderAnswersFolderColourAndFontDialogs)
{
    MessageBoxRecorder recorder;
    recorder.QueueFolder(u"/chosen/folder"_s);
    recorder.QueueFolder(QString());
    recorder.QueueColor(QColor(10, 20, 30));
    recorder.QueueColor(QColor());
    QFont font(u"Serif"_s, 14);
    font.setBold(true);
    recorder.QueueFont(font);
    recorder.QueueFont(std::nullopt);

    QString folder = u"/before"_s;
    // The braced request is title, start folder, then the new-folder flag, as the recorded request
    // shows below.
    ASSERT_TRUE(AskFolder(nullptr, {u"Choose"_s, u"/start"_s, false}, folder));
    EXPECT_EQ(folder, u"/chosen/folder"_s);
    // A cancelled ask leaves the out parameter as it was.
    EXPECT_FALSE(AskFolder(nullptr, {}, folder));
    EXPECT_EQ(folder, u"/chosen/folder"_s);
    ASSERT_EQ(recorder.folderRequests().size(), 2);
    EXPECT_EQ(recorder.folderRequests().first().title, u"Choose"_s);
    EXPECT_EQ(recorder.folderRequests().first().startFolder, u"/start"_s);
    EXPECT_FALSE(recorder.folderRequests().first().newFolderButton);

    QColor color = Qt::blue;
    // The second field is the initial colour, which the recorder keeps with the request.
    ASSERT_TRUE(AskColor(nullptr, {{}, Qt::blue, false}, color));
    EXPECT_EQ(color, QColor(10, 20, 30));
    EXPECT_FALSE(AskColor(nullptr, {{}, Qt::green, false}, color));
    EXPECT_EQ(color, QColor(10, 20, 30));
    ASSERT_EQ(recorder.colorRequests().size(), 2);
    EXPECT_EQ(recorder.colorRequests().last().initial, QColor(Qt::green));

    QFont got;
    // The request is a title and an initial font; the recorded initial font keeps its size of 9
    // points.
    ASSERT_TRUE(AskFont(nullptr, {u"Font"_s, QFont(u"Sans"_s, 9)}, got));
    EXPECT_EQ(got.family(), u"Serif"_s);
    EXPECT_TRUE(got.bold());
    const QFont kept = got;
    EXPECT_FALSE(AskFont(nullptr, {}, got));
    EXPECT_EQ(got, kept);
    ASSERT_EQ(recorder.fontRequests().size(), 2);
    EXPECT_EQ(recorder.fontRequests().first().initial.pointSize(), 9);

    EXPECT_EQ(recorder.unanswered(), 0);
    EXPECT_FALSE(AskColor(nullptr, {}, color)); // nothing queued: Cancel
    EXPECT_EQ(recorder.unanswered(), 1);
}

// Answers the next modal dialog of type T once it shows.
template<class T>
void answerNextDialog(std::function<void(T&)> act)
{
    // singleShot(0) fires once the event loop runs, which happens inside the modal loop of the
    // dialog opened by the next call. So this must be called before the call that shows the
    // dialog. The callable is copied into the lambda, which outlives the caller's std::function.
    // An ASSERT in here leaves only the lambda, not the test.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

// No recorder exists here, so current() is the program's own presenter, which shows real Qt
// dialogs. Each one is answered by a timer set up just before it opens.
TEST(StandardDialogs, ProgramsPresenterShowsQtDialogsForTheRequests)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A subfolder for the folder dialog and two empty files for the multi-file dialog to select.
    QDir(dir.path()).mkdir(u"sub"_s);
    for (const char* name : {"a.txt", "b.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    MessageBoxPresenter& programs = MessageBoxPresenter::current();

    FileNameRequest request;
    request.filter = u"Pages (*.html);;Texts (*.txt)"_s;
    request.filterIndex = 1;
    request.multiple = true;
    request.startFolder = dir.path();
    answerNextDialog<QFileDialog>([&](QFileDialog& dialog) {
        // The request's start folder, its filter index 1 and its multiple flag show up as the
        // dialog's folder, its selected filter and the ExistingFiles mode.
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        EXPECT_EQ(dialog.selectedNameFilter(), u"Texts (*.txt)"_s);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        // Both names in quotes, the form the dialog's file name field takes for several files.
        dialog.selectFile(u"\"a.txt\" \"b.txt\""_s);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    FileNameAnswer answer;
    ASSERT_TRUE(programs.AskFileNames(nullptr, request, answer));
    EXPECT_EQ(answer.files.size(), 2);
    // The answer reports the filter that stayed selected, still index 1.
    EXPECT_EQ(answer.filterIndex, 1);

    answerNextDialog<QFileDialog>([&](QFileDialog& dialog) {
        // A folder request opens the file dialog in Directory mode.
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ReadOnly)); // no new-folder button
        dialog.selectFile(dir.filePath(u"sub"_s));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    QString folder;
    ASSERT_TRUE(AskFolder(nullptr, {u"Folder"_s, dir.path(), false}, folder));
    // canonicalPath compares the paths after resolving links, so a temporary folder reached
    // through a link still matches.
    EXPECT_EQ(QDir(folder).canonicalPath(), QDir(dir.filePath(u"sub"_s)).canonicalPath());

    answerNextDialog<QColorDialog>([](QColorDialog& dialog) {
        // The dialog opens on the request's initial colour.
        EXPECT_EQ(dialog.currentColor(), QColor(Qt::blue));
        dialog.setCurrentColor(Qt::red);
        dialog.accept();
    });
    QColor color;
    ASSERT_TRUE(AskColor(nullptr, {{}, Qt::blue, false}, color));
    EXPECT_EQ(color, QColor(Qt::red));
    // A rejected colour dialog returns false and leaves the colour as it was.
    answerNextDialog<QColorDialog>([](QColorDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(AskColor(nullptr, {{}, Qt::blue, false}, color));
    EXPECT_EQ(color, QColor(Qt::red));

    QFont shown;
    // The result is compared with the font as the dialog reports it after the change, not with the
    // font that was set.
    answerNextDialog<QFontDialog>([&](QFontDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Pick"_s);
        QFont larger = dialog.currentFont();
        larger.setPointSize(23);
        dialog.setCurrentFont(larger);
        shown = dialog.currentFont();
        dialog.accept();
    });
    // Starts from the application font at 9 points, so the change to 23 points is visible in the
    // result.
    QFont initial = QApplication::font();
    initial.setPointSize(9);
    QFont font;
    ASSERT_TRUE(AskFont(nullptr, {u"Pick"_s, initial}, font));
    EXPECT_EQ(font, shown);
    EXPECT_EQ(font.pointSize(), 23);
}

} // namespace
