// ctest-label: duzedorivu;dzoptions
// The Options commands on the whole database: the word list, and the logic
// applied to another database file.
#include "duzedorivu/option_commands.h"
#include "duzedorivu/replace_logic_dlg.h"
#include "model/questions/word_list.h"
#include "tests/duzedorivu/duzedorivu_fixture.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace DuzedorivuTest;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixture's "Capital" question in another database: as it is, without
// logic, or missing; and a question the fixture does not have.
QByteArray targetDatabase(const QString& capitalLogic, bool withCapital = true)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<questestinterop version=\"200\">\n");
    if (withCapital)
        xml += QStringLiteral("  <item title=\"Hauptstadt\" ident=\"%1\" type=\"1\"><text>Welche Stadt?</text>%2</item>\n")
                   .arg(kCapital, capitalLogic);
    xml += QStringLiteral("  <item title=\"Other\" ident=\"QAOTHER\" type=\"1\"/>\n</questestinterop>\n");
    return xml.toUtf8();
}

class OptionCommands : public TreeFixture
{
protected:
    QString SourceLogic() const
    {
        return XmlGetXml(XmlSelectSingleNode(database.SelectItem(kCapital), QStringLiteral("resprocessing")));
    }
    QString Target(const QByteArray& bytes, const QString& name = QStringLiteral("target.qadb"))
    {
        const QString file = folder.filePath(QStringLiteral("other/") + name);
        EXPECT_TRUE(TestSupport::writeFile(file, bytes));
        return file;
    }
    QString MessageText(int i) const { return recorder.messages().value(i).text; }

    MessageBoxRecorder recorder;
};

} // namespace

// The target already holds the open database's own logic, so there is nothing to report: no dialog
// and no message appear, and the target is saved at once.
TEST_F(OptionCommands, AnEmptyReportSavesTheTargetAtOnce)
{
    // The target's Capital item gets SourceLogic() verbatim, which is what makes the report empty.
    const QString target = Target(targetDatabase(SourceLogic()));
    // This snapshot of the open database is compared after the run to show that applying logic
    // elsewhere leaves the source unchanged.
    const QString before = XmlGetXml(database.document);
    // The queued name answers the file prompt with which RunApplyLogic asks for the target
    // database.
    recorder.QueueFileName(target);
    EXPECT_EQ(RunApplyLogic(database), ApplyLogicResult::Saved);
    EXPECT_TRUE(recorder.dialogs().isEmpty());
    EXPECT_TRUE(recorder.messages().isEmpty());
    EXPECT_EQ(XmlGetXml(database.document), before) << "the open database is only read";
    // The target is reloaded from disk, so the checks see what was written rather than anything
    // still held in memory.
    CDatabaseQA saved;
    ASSERT_TRUE(saved.Load(target));
    EXPECT_EQ(XmlGetXml(XmlSelectSingleNode(saved.SelectItem(kCapital), QStringLiteral("resprocessing"))), SourceLogic());
    // The title stays the target's own German one, so only the logic is carried over, not the rest
    // of the item.
    EXPECT_EQ(saved.GetItemTitle(kCapital), QStringLiteral("Hauptstadt"));
    EXPECT_EQ(recorder.fileRequests().value(0).filter,
              QStringLiteral("Duzedorivu database (*.qadb);;All files (*)"));
}

TEST_F(OptionCommands, TheReportIsShownAndCancelLeavesTheTargetByteForByte)
{
    // An empty logic argument gives a Capital item without a resprocessing element, which is the
    // "Logic did not exist" case.
    const QByteArray bytes = targetDatabase(QString());
    const QString target = Target(bytes);
    recorder.QueueFileName(target);
    QString shown;
    // IDCANCEL closes the report dialog; the callback runs while the dialog is up, so it can read
    // the message box's text first.
    recorder.QueueDialog(IDCANCEL, [&](CDialog& d) {
        shown = d.Item<QPlainTextEdit>(CReplaceLogicDlg::kMessages)->toPlainText();
        // Kept as evidence of what a person sees, when asked for.
        if (const QString to = qEnvironmentVariable("DUZEDORIVU_SCREENSHOTS"); !to.isEmpty()) {
            d.show();
            QTest::qWait(300);
            d.grab().save(to + QStringLiteral("/28_replace_logic.png"));
            d.hide();
        }
    });
    EXPECT_EQ(RunApplyLogic(database), ApplyLogicResult::Dropped);
    // The report holds one line per question: the ident, a colon and the reason, each line ending
    // in a newline.
    EXPECT_EQ(shown, kCapital + QStringLiteral(": Logic did not exist in destination database.\n"));
    // Dropped means the target was never rewritten, so it still matches the bytes from before the
    // run.
    EXPECT_EQ(readAll(target), bytes);

    // "Save Database" saves it with the logic.
    recorder.QueueFileName(target);
    // IDOK is the report's save button; the same unchanged target now gets the logic written into
    // it.
    recorder.QueueDialog(IDOK);
    EXPECT_EQ(RunApplyLogic(database), ApplyLogicResult::Saved);
    CDatabaseQA saved;
    ASSERT_TRUE(saved.Load(target));
    EXPECT_EQ(XmlGetXml(XmlSelectSingleNode(saved.SelectItem(kCapital), QStringLiteral("resprocessing"))), SourceLogic());
}

TEST_F(OptionCommands, MissingQuestionsAreReported)
{
    // With withCapital false the target lacks the question itself, so the report gives a different
    // reason than when only the logic is missing.
    const QString target = Target(targetDatabase(QString(), false));
    recorder.QueueFileName(target);
    QString shown;
    recorder.QueueDialog(IDCANCEL, [&](CDialog& d) {
        shown = d.Item<QPlainTextEdit>(CReplaceLogicDlg::kMessages)->toPlainText();
    });
    EXPECT_EQ(RunApplyLogic(database), ApplyLogicResult::Dropped);
    EXPECT_EQ(shown, kCapital + QStringLiteral(": Question does not exist in destination database.\n"));
}

TEST_F(OptionCommands, AFailedSaveIsReportedAndTheFileKept)
{
    const QString target = Target(targetDatabase(QString()));
    // This is the folder that Target writes into; the test turns it into a file while the report
    // is shown.
    const QString otherFolder = folder.filePath(QStringLiteral("other"));
    recorder.QueueFileName(target);
    // While the report is shown the target's folder becomes a file: the
    // save cannot succeed, for root neither.
    recorder.QueueDialog(IDOK, [&](CDialog&) {
        // The folder is moved aside and a plain file takes its name, so "other/target.qadb" has a
        // file as its parent and cannot be written.
        ASSERT_TRUE(QDir().rename(otherFolder, otherFolder + QStringLiteral(".moved")));
        ASSERT_TRUE(TestSupport::writeFile(otherFolder, "a file"));
    });
    // SaveFailed comes with exactly one message, and that message names the target's path.
    EXPECT_EQ(RunApplyLogic(database), ApplyLogicResult::SaveFailed);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_TRUE(MessageText(0).contains(target)) << MessageText(0).toStdString();
    EXPECT_EQ(readAll(otherFolder), QByteArray("a file"));
    EXPECT_EQ(readAll(otherFolder + QStringLiteral(".moved/target.qadb")), targetDatabase(QString()));
}

TEST_F(OptionCommands, ATargetThatIsNoDatabaseIsNotTouched)
{
    // The elements are never closed, so the text does not parse as a database.
    const QByteArray broken("<questestinterop><item ident=\"x\">");
    const QString target = Target(broken);
    recorder.QueueFileName(target);
    // The load fails before any report, so exactly one message appears and the broken file keeps
    // its bytes.
    EXPECT_EQ(RunApplyLogic(database), ApplyLogicResult::NotLoaded);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_TRUE(MessageText(0).startsWith(QStringLiteral("Unable to load database file:"))) << MessageText(0).toStdString();
    EXPECT_EQ(readAll(target), broken);

    // An empty name is what a cancelled file prompt returns; it ends the command with Cancelled
    // before anything is loaded.
    recorder.QueueFileName(QString());
    EXPECT_EQ(RunApplyLogic(database), ApplyLogicResult::Cancelled);
}

TEST_F(OptionCommands, TheOpenDatabaseItselfAsTarget)
{
    // The target is the open database's own file, so logic is copied from the document onto its
    // copy on disk.
    recorder.QueueFileName(path);
    EXPECT_EQ(RunApplyLogic(database), ApplyLogicResult::Saved);
    EXPECT_TRUE(recorder.dialogs().isEmpty());
    // The logic is put back behind the question's other elements.
    CDatabaseQA saved;
    ASSERT_TRUE(saved.Load(path));
    EXPECT_EQ(XmlGetXml(XmlSelectSingleNode(saved.SelectItem(kCapital), QStringLiteral("resprocessing"))), SourceLogic());
    EXPECT_EQ(XmlGetXml(XmlSelectSingleNode(saved.SelectItem(kCapital), QStringLiteral("text"))),
              XmlGetXml(XmlSelectSingleNode(database.SelectItem(kCapital), QStringLiteral("text"))));
    // Equal item counts show that no item was added or lost when the file was rewritten in place.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(saved.document, QStringLiteral("//item"))),
              XmlGetLength(XmlSelectNodes(database.document, QStringLiteral("//item"))));
}

TEST_F(OptionCommands, TheWordListNeedsADatabaseFile)
{
    ASSERT_TRUE(RunCreateWordList(database));
    // The word list is named after the database file, with ".txt" added to its full path.
    const QString list = path + QStringLiteral(".txt");
    QStringList sources;
    QStringList translations;
    ASSERT_TRUE(QFile::exists(list));
    // The list begins with the two-byte order mark and then the header's first word in UTF-16
    // little-endian.
    EXPECT_TRUE(readAll(list).startsWith("\xFF\xFE" "S\0o\0u\0r\0c\0e\0"));

    // This database is built from the file's text instead of being loaded from it;
    // RunCreateWordList rejects it with a single message.
    CDatabaseQA unsaved;
    ASSERT_TRUE(unsaved.NewFromTemplate(QString::fromUtf8(readAll(path))));
    EXPECT_FALSE(RunCreateWordList(unsaved));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_TRUE(MessageText(0).contains(QStringLiteral("save the database first"))) << MessageText(0).toStdString();
    // A list named from an empty path would be just ".txt"; this checks that the refusal writes no
    // such file.
    EXPECT_FALSE(QFile::exists(QStringLiteral(".txt")));
}

TEST_F(OptionCommands, TranslateAsksForTheListWithItsFilter)
{
    recorder.QueueFileName(QString());
    // The queued empty name cancels the file prompt, so the command returns false and the database
    // stays unmodified.
    EXPECT_FALSE(RunTranslateDatabase(database));
    EXPECT_EQ(recorder.fileRequests().value(0).filter, QStringLiteral("Text Files (*.txt);;All Files (*)"));
    EXPECT_FALSE(database.modified);
}
