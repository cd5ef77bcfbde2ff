// ctest-label: duzedorivu
#include "tests/duzedorivu/duzedorivu_fixture.h"

#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/new_project_dlg.h"
#include "platform/registry/registry.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

using namespace DuzedorivuTest;

namespace {

// Fills the New Database dialog as a person would.
std::function<void(CDialog&)> TypeIntoNewDatabase(const QString& folder, const QString& name, bool copyTemplates)
{
    // The lambda captures by value, so the strings outlive this call until the recorder runs it on
    // the opened dialog. It fills the folder field, the name field and the template copy check
    // box.
    return [=](CDialog& dialog) {
        dialog.Item<QLineEdit>(151)->setText(folder);
        dialog.Item<QLineEdit>(152)->setText(name);
        dialog.Item<QCheckBox>(301)->setChecked(copyTemplates);
    };
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so comparisons with a missing file
    // compare against empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(NewDatabaseDialog, RefusesFoldersAndNamesWithTheirMessages)
{
    const QString folderCharacters = QStringLiteral("*?[]|<>+=;,\"");
    // The name set is the folder set plus both slashes, so path separators are refused only in
    // names.
    const QString nameCharacters = QStringLiteral("*?[]|<>+=;,\"/\\");
    struct Case
    {
        QString folder;
        QString name;
        uint32_t message; // 0: accepted
        QString insertion;
    };
    // The cases include a blank folder of three spaces, which is treated like an empty one. A bad
    // folder paired with an empty name reports the folder's characters, so the folder is checked
    // first. Spaces, dots and a relative folder are accepted.
    const QList<Case> cases = {
        {QString(), QStringLiteral("quiz"), IDS_ENTER_DB_FOLDER, QString()},
        {QStringLiteral("   "), QStringLiteral("quiz"), IDS_ENTER_DB_FOLDER, QString()},
        {QStringLiteral("/tmp/a*b"), QStringLiteral("quiz"), IDS_INVALID_CHARACTERS, folderCharacters},
        {QStringLiteral("/tmp/a;b"), QString(), IDS_INVALID_CHARACTERS, folderCharacters},
        {QStringLiteral("/tmp"), QString(), IDS_ENTER_DB_NAME, QString()},
        {QStringLiteral("/tmp"), QStringLiteral("sub/quiz"), IDS_INVALID_CHARACTERS, nameCharacters},
        {QStringLiteral("/tmp"), QStringLiteral("sub\\quiz"), IDS_INVALID_CHARACTERS, nameCharacters},
        {QStringLiteral("/tmp"), QStringLiteral("a+b"), IDS_INVALID_CHARACTERS, nameCharacters},
        {QStringLiteral("/tmp/my folder"), QStringLiteral("quiz.QADB"), 0, QString()},
        {QStringLiteral("relative/folder"), QStringLiteral("x.txt"), 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.folder + u'|' + c.name).toStdString());
        MessageBoxRecorder recorder;
        // The recorder fills the dialog and presses OK. When an entry is refused, the test expects
        // IDCANCEL and exactly one recorded message.
        recorder.QueueDialog(IDOK, TypeIntoNewDatabase(c.folder, c.name, true));
        CNewProjectDlg dialog;
        const int result = dialog.DoModal();
        if (c.message == 0) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(recorder.messages().isEmpty());
            continue;
        }
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(recorder.messages().size(), 1);
        EXPECT_EQ(recorder.messages()[0].stringId, c.message);
        if (!c.insertion.isEmpty())
            EXPECT_TRUE(recorder.messages()[0].text.endsWith(c.insertion)) << recorder.messages()[0].text.toStdString();
    }
}

TEST(NewDatabaseDialog, PathGetsTheExtensionOnceAndAnAbsoluteFolder)
{
    struct Case
    {
        QString name;
        QString file;
    };
    // .qadb is appended unless the name already ends in it, in any case: "quiz.QADB" is kept as it
    // is, while "x.txt" becomes "x.txt.qadb".
    for (const Case& c : {Case{QStringLiteral("quiz"), QStringLiteral("quiz.qadb")},
                          Case{QStringLiteral("quiz.QADB"), QStringLiteral("quiz.QADB")},
                          Case{QStringLiteral("x.txt"), QStringLiteral("x.txt.qadb")},
                          Case{QStringLiteral("v1.2.qadb"), QStringLiteral("v1.2.qadb")}}) {
        QString folder;
        QString path;
        ASSERT_TRUE(CTheDoc::MakeNewDatabasePath(QStringLiteral("/data/quizzes"), c.name, folder, path));
        // The folder comes back absolute and with a trailing slash.
        EXPECT_EQ(folder, QStringLiteral("/data/quizzes/"));
        EXPECT_EQ(path, QStringLiteral("/data/quizzes/") + c.file);
    }
    QString folder;
    QString path;
    ASSERT_TRUE(CTheDoc::MakeNewDatabasePath(QStringLiteral("sub/../quizzes"), QStringLiteral("q"), folder, path));
    // A relative folder is resolved against the current directory, and ".." is collapsed:
    // sub/../quizzes becomes <cwd>/quizzes/.
    EXPECT_EQ(folder, QDir::currentPath() + QStringLiteral("/quizzes/"));

    MessageBoxRecorder recorder;
    // A 5001-character path is refused: the result is false and exactly one IDS_INVALID_PATH
    // message is shown.
    EXPECT_FALSE(CTheDoc::MakeNewDatabasePath(QStringLiteral("/") + QString(5000, u'x'), QStringLiteral("q"), folder, path));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, IDS_INVALID_PATH);
}

using DatabaseDocument = TreeFixture;

TEST_F(DatabaseDocument, NewDatabaseAsksBeforeReplacingAFileAndStoresTheFolder)
{
    MessageBoxRecorder recorder;
    const QString target = folder.filePath(QStringLiteral("new/quiz.qadb"));
    // The first time the folder does not exist yet; the second time the file
    // does, and No keeps it.
    recorder.QueueDialog(IDOK, TypeIntoNewDatabase(folder.filePath(QStringLiteral("new")), QStringLiteral("quiz"), false));
    document.OnNewDatabase();
    // The missing "new" folder is created and the file is written there. The document and the
    // database both take the new path, and the tree is empty.
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(document.GetPathName(), target);
    EXPECT_EQ(database.path, target);
    EXPECT_EQ(TreeOrder(), QStringList());
    const QByteArray written = ReadAll(target);
    // The written file must carry a version 200 root and the template's content.
    EXPECT_TRUE(written.contains("<questestinterop version=\"200\""));
    EXPECT_TRUE(written.contains("qafb700"));

    // The fixture file is swapped for a copy of the new database, so choosing the name "geography"
    // in the same folder hits an existing file.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(target, path));
    recorder.QueueDialog(IDOK, TypeIntoNewDatabase(folder.path(), QStringLiteral("geography"), false));
    recorder.QueueAnswer(IDNO);
    document.OnNewDatabase();
    // Only the overwrite question is asked. No leaves both the file and the document's current
    // path untouched.
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, IDS_FILE_EXISTS_OVERWRITE);
    EXPECT_EQ(document.GetPathName(), target);
}

TEST_F(DatabaseDocument, NewDatabaseThatCannotBeWrittenTakesNoPath)
{
    MessageBoxRecorder recorder;
    // A folder below a file can be neither made nor written.
    const QString blocked = folder.filePath(QStringLiteral("geography.qadb/sub"));
    recorder.QueueDialog(IDOK, TypeIntoNewDatabase(blocked, QStringLiteral("quiz"), false));
    document.OnNewDatabase();
    // The person is told which file could not be written.
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_TRUE(recorder.messages()[0].text.contains(blocked + QStringLiteral("/quiz.qadb")))
        << recorder.messages()[0].text.toStdString();
    // A failed creation leaves the document with no path and unmodified.
    EXPECT_TRUE(document.GetPathName().isEmpty());
    EXPECT_FALSE(document.IsModified());
}

TEST_F(DatabaseDocument, FailedSaveKeepsThePathAndTheChanges)
{
    MessageBoxRecorder recorder;
    database.modified = true;
    const QByteArray before = ReadAll(path);
    // The target lies under a regular file, so saving fails. The modified flags, the database path
    // and the original file's bytes must all stay as they were.
    EXPECT_FALSE(document.OnSaveDocument(folder.filePath(QStringLiteral("geography.qadb/copy.qadb"))));
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(database.modified);
    EXPECT_EQ(database.path, path);
    EXPECT_EQ(ReadAll(path), before);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_TRUE(recorder.messages()[0].text.contains(QStringLiteral("copy.qadb")));

    // Saving where it can: the file holds the change, nothing is modified.
    XmlSetAttribute(database.SelectItem(kCapital), QStringLiteral("title"), QStringLiteral("Capital city"));
    EXPECT_TRUE(document.DoSave(path));
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(database.modified);
    EXPECT_TRUE(ReadAll(path).contains("title=\"Capital city\""));
}

TEST_F(DatabaseDocument, OpenAsksForMissingTemplatesAndKeepsAVersion200FileUnmodified)
{
    MessageBoxRecorder recorder;
    // The fixture folder has no css/Duzedorivu.css, so opening asks about missing templates. No
    // declines, and no css folder is made.
    recorder.QueueAnswer(IDNO);
    ASSERT_TRUE(document.OnOpenDocument(path));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, IDS_COPY_MISSING_TEMPLATES);
    // A version 200 file is not upgraded and stays unmodified, and the tree lists the items in
    // document order.
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(TreeOrder(), DocumentOrder());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("css"))));
}

TEST_F(DatabaseDocument, YesCopiesOnlyTheMissingTemplates)
{
    // The folder has the project's print style sheet, changed by its
    // owner, and a style sheet of its own; the main one is missing.
    const QByteArray changed = "/* the course's own print rules */\n";
    const QByteArray own = "p { margin: 0; }\n";
    ASSERT_TRUE(TestSupport::writeFile(folder.filePath(QStringLiteral("css/print.css")), changed));
    ASSERT_TRUE(TestSupport::writeFile(folder.filePath(QStringLiteral("css/course.css")), own));
    MessageBoxRecorder recorder;
    recorder.QueueAnswer(IDYES);
    // Yes copies only the missing main style sheet. The changed print.css and the folder's own
    // course.css keep their bytes.
    ASSERT_TRUE(document.OnOpenDocument(path));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, IDS_COPY_MISSING_TEMPLATES);
    EXPECT_EQ(ReadAll(folder.filePath(QStringLiteral("css/Duzedorivu.css"))),
              ReadAll(TestSupport::dataPath(QStringLiteral("duzedorivu/css/Duzedorivu.css"))));
    EXPECT_EQ(ReadAll(folder.filePath(QStringLiteral("css/print.css"))), changed);
    EXPECT_EQ(ReadAll(folder.filePath(QStringLiteral("css/course.css"))), own);

    // Without a configuration nothing is copied and the person is told.
    QFile::remove(folder.filePath(QStringLiteral("css/Duzedorivu.css")));
    // An empty configuration leaves nothing to copy from. The three messages are the earlier
    // question, the same question again, and the notice that nothing was copied.
    config = CTemplates();
    recorder.QueueAnswer(IDYES);
    ASSERT_TRUE(document.OnOpenDocument(path));
    ASSERT_EQ(recorder.messages().size(), 3);
    EXPECT_EQ(recorder.messages()[2].stringId, IDS_TEMPLATES_NOT_COPIED);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("css/Duzedorivu.css"))));
}

TEST_F(DatabaseDocument, OpenOfAnOlderFileIsModifiedOnlyWhenTheUpgradeChangedIt)
{
    const QByteArray ownTexts = "<global><feedback ident=\"qafb001\" class=\"qaempty\">Mine</feedback></global>";
    const struct
    {
        const char* name;
        QByteArray root;     // the root's start tag
        QByteArray global;   // what the file's root holds before its question
        bool modified;
        int version;         // after the open
        int feedback;        // global feedback texts after the open
    } cases[] = {
        // Version 100 gets the template's 14 texts.
        {"no version, no texts", "<questestinterop>", "", true, 200, 14},
        // The template has no texts for version 150: nothing is changed.
        {"version 150 with its own texts", "<questestinterop version=\"150\">", ownTexts, false, 150, 1},
        // ... but a missing "global" is made.
        {"version 150 without texts", "<questestinterop version=\"150\">", "", true, 150, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxRecorder recorder;
        // The two No answers are queued in the order the questions come: first the
        // missing-templates question, then any save question at close.
        recorder.QueueAnswer(IDNO); // no templates copied
        recorder.QueueAnswer(IDNO); // nothing saved
        const QString old = folder.filePath(QStringLiteral("old.qadb"));
        // Each case writes a file made of the root tag, the optional global part and a single
        // question QAOLD.
        ASSERT_TRUE(TestSupport::writeFile(old, "<?xml version=\"1.0\"?>" + c.root + c.global
                                                    + "<item ident=\"QAOLD\" title=\"Old\" type=\"1\"><text>T</text>"
                                                      "</item></questestinterop>"));
        ASSERT_TRUE(document.OnOpenDocument(old));
        EXPECT_EQ(document.IsModified(), c.modified);
        EXPECT_EQ(database.version, c.version);
        EXPECT_EQ(XmlGetLength(XmlSelectNodes(database.document, QStringLiteral("/questestinterop/global/feedback"))),
                  c.feedback);
        // QAOLD is the only entry and has no parent group, hence the empty ident before the slash.
        EXPECT_EQ(TreeOrder(), QStringList{QStringLiteral("/QAOLD")});
        // Closing a file nobody changed asks nothing.
        const qsizetype asked = recorder.messages().size();
        EXPECT_TRUE(document.SaveModified());
        // SaveModified asks exactly once for a modified document, and No still lets it return
        // true.
        EXPECT_EQ(recorder.messages().size(), asked + (c.modified ? 1 : 0));
    }
}

TEST_F(DatabaseDocument, OpenOfABrokenFileShowsTheTemplateAndNothingInTheTree)
{
    MessageBoxRecorder recorder;
    const QString broken = folder.filePath(QStringLiteral("broken.qadb"));
    // The unclosed item makes the XML unparseable.
    ASSERT_TRUE(TestSupport::writeFile(broken, "<questestinterop><item></questestinterop>"));
    EXPECT_FALSE(document.OnOpenDocument(broken));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_TRUE(recorder.messages()[0].text.startsWith(QStringLiteral("Unable to load database file:")));
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    // After the failed open the database holds the template, with the same 14 global feedback
    // texts as an upgraded file, while the tree shows nothing.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(database.document, QStringLiteral("/questestinterop/global/feedback"))), 14);
}

TEST_F(DatabaseDocument, CloseKeepsTheClosedPathForTheCommandsThatNeedOne)
{
    MessageBoxRecorder recorder;
    database.modified = true;
    // Cancel on the save question aborts the close: the three top-level entries and the path stay.
    recorder.QueueAnswer(IDCANCEL);
    document.OnCloseDatabase();
    // Cancelled: still open.
    EXPECT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(document.GetPathName(), path);

    recorder.QueueAnswer(IDNO);
    document.OnCloseDatabase();
    // No closes without saving. The document drops its path, but database.path keeps it, and these
    // commands stay enabled as long as it is set.
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_TRUE(document.GetPathName().isEmpty());
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(database.path, path);
    for (CommandId id : {ID_DB_CLOSE, ID_DB_PROPERTIES, ID_DB_QTI_EXPORT}) {
        CCmdUI ui(id);
        // The update route must report the command as handled before its enabled state is read.
        ASSERT_TRUE(document.OnCmdMsg(id, CCmdTarget::Route::Update, &ui));
        EXPECT_TRUE(ui.enabled()) << id;
    }
    // With database.path cleared too, Close turns disabled.
    database.path.clear();
    CCmdUI ui(ID_DB_CLOSE);
    document.OnCmdMsg(ID_DB_CLOSE, CCmdTarget::Route::Update, &ui);
    EXPECT_FALSE(ui.enabled());
}
