// ctest-label: dzimport
// The import wizard driven page by page, and the question tree's import.
#include "tests/duzedorivu/duzedorivu_fixture.h"

#include "duzedorivu/import_wizard.h"
#include "duzedorivu/tree_ctrl_qa.h"
#include "framework/widgets/browse_edit.h"

#include <QApplication>
#include <QCheckBox>

using namespace DuzedorivuTest;
using namespace Qt::Literals::StringLiterals;

namespace {

void settle()
{
    // Several passes of the event loop let events that were posted while earlier events were
    // handled also run, so a page change is complete before the test reads the wizard.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, so a missing copy compares unequal to
    // the expected content and does not stop the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pages of a running wizard, found by their ids.
struct Wizard
{
    // Only a reference to the sheet is held, so a Wizard is valid only inside the dialog callback
    // that builds it.
    CWizardSheet& sheet;
    CImportSelectQADB& database() const
    {
        // Page 1 is taken as the database page and page 2 as the questions page; the result of
        // qobject_cast is dereferenced at once.
        return *qobject_cast<CImportSelectQADB*>(sheet.GetPage(1));
    }
    CImportSelectQA& questions() const { return *qobject_cast<CImportSelectQA*>(sheet.GetPage(2)); }
    // The active page's dialog id, which the tests compare with the IDD_IMPORT_ page constants.
    uint32_t shown() const { return sheet.GetActivePage()->GetDialogId(); }
    void next()
    {
        sheet.PressNext();
        // Settling after each press means shown() afterwards reports the page that was reached.
        settle();
    }
    void back()
    {
        sheet.PressBack();
        settle();
    }
    // From the welcome page to the questions of the file.
    void chooseFile(const QString& path)
    {
        // Starting from the welcome page, this first steps past it. After back() the database page
        // is already shown, so only the path is typed and Next pressed.
        if (shown() == IDD_IMPORT_WELCOME)
            next();
        database().GetPathEdit()->setText(path);
        next();
    }
    QTreeWidgetItem* entry(const QString& title) const
    {
        // MatchRecursive also finds nested entries such as "Deepest sea" under "Seas". The first
        // exact match is returned, and nullptr is returned when there is none, which the tests use
        // to assert that an entry is absent.
        const QList<QTreeWidgetItem*> found = questions().m_tree->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    QStringList topTitles() const
    {
        QStringList titles;
        // Only top-level items and their first column are read, so nested entries are not listed.
        for (int i = 0; i < questions().m_tree->topLevelItemCount(); ++i)
            titles << questions().m_tree->topLevelItem(i)->text(0);
        return titles;
    }
};

class ImportWizard : public TreeFixture
{
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        ASSERT_TRUE(other.isValid());
        // The source database and its image are copied into the separate temporary folder `other`,
        // so the import reads files that lie outside the open database's folder.
        sourcePath = other.filePath(u"source.qadb"_s);
        ASSERT_TRUE(QFile::copy(TestSupport::dataPath(u"duzedorivu/import/source.qadb"_s), sourcePath));
        ASSERT_TRUE(QDir(other.path()).mkpath(u"img"_s));
        ASSERT_TRUE(QFile::copy(TestSupport::dataPath(u"duzedorivu/import/img/a.png"_s), other.filePath(u"img/a.png"_s)));
        // This is cleared after setup so that a later check of database.modified sees only what
        // the import changed.
        database.modified = false;
    }
    // Runs the tree's import; `walk` drives the wizard, which then ends with
    // the result.
    void runImport(int result, const std::function<void(Wizard&)>& walk)
    {
        // The callback is queued before ImportQuestions is called, because the wizard opens from
        // within that call; `result` becomes the dialog's result. A dialog that is no CWizardSheet
        // makes the reference dynamic_cast throw std::bad_cast.
        recorder.QueueDialog(result, [walk](CDialog& dialog) {
            auto& sheet = dynamic_cast<CWizardSheet&>(dialog);
            // The first page is settled before `walk` looks at it.
            settle();
            Wizard wizard{sheet};
            walk(wizard);
        });
        tree.ImportQuestions();
    }
    QStringList treeTopTitles() const
    {
        QStringList titles;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            titles << tree.topLevelItem(i)->text(0);
        return titles;
    }

    // This records each message box and dialog shown; the tests compare its counts before and
    // after a step.
    MessageBoxRecorder recorder;
    QTemporaryDir other;
    QString sourcePath;
};

} // namespace

TEST_F(ImportWizard, TheDatabasePageRefusesWhatNamesNoFile)
{
    // Each case gives the typed text and the expected message string id; 0 means the path is
    // accepted.
    struct Case
    {
        QString typed;
        uint32_t message;
    };
    const QString existing = sourcePath;
    // The accepting case must stay last, because after it the wizard has moved on to the questions
    // page.
    const std::vector<Case> cases = {
        {QString(), IDS_ENTER_FILENAME},
        {u"   "_s, IDS_ENTER_FILENAME},
        {u"/tmp/a*.qadb"_s, IDS_INVALID_FILENAME},
        {u"/tmp/a;b.qadb"_s, IDS_INVALID_FILENAME},
        {u"/tmp/\"a\".qadb"_s, IDS_INVALID_FILENAME},
        {other.filePath(u"none.qadb"_s), IDS_FILE_MUST_EXIST},
        {other.path(), IDS_FILE_MUST_EXIST},
        {u"  "_s + existing + u" "_s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The text is trimmed first, as the page does. For example, "  " + existing + " " trims to
        // the existing file and gives 0.
        EXPECT_EQ(CheckImportSourcePath(c.typed.trimmed()), c.message);
    }
    // The same cases are then run through the page itself, and the wizard is cancelled at the end.
    runImport(IDCANCEL, [&](Wizard& wizard) {
        wizard.next();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            const qsizetype before = recorder.messages().size();
            wizard.database().GetPathEdit()->setText(c.typed);
            wizard.next();
            // A refused path keeps the database page shown and adds exactly one message with that
            // id. The accepted path moves on, and m_strPath holds the trimmed path.
            if (c.message) {
                EXPECT_EQ(wizard.shown(), IDD_IMPORT_SELECT_DATABASE);
                ASSERT_EQ(recorder.messages().size(), before + 1);
                EXPECT_EQ(recorder.messages().back().stringId, c.message);
            } else {
                EXPECT_EQ(wizard.shown(), IDD_IMPORT_SELECT_QUESTIONS);
                EXPECT_EQ(wizard.database().m_strPath, existing);
            }
        }
    });
}

TEST_F(ImportWizard, BackAndAnotherFileReloadsTheSameFileKeepsTheTicks)
{
    runImport(IDCANCEL, [&](Wizard& wizard) {
        wizard.chooseFile(sourcePath);
        ASSERT_EQ(wizard.shown(), IDD_IMPORT_SELECT_QUESTIONS);
        EXPECT_EQ(wizard.topTitles(), (QStringList{u"Rivers and seas"_s, u"Mountains"_s}));
        EXPECT_EQ(wizard.sheet.GetHeaderBitmap().isNull(), false);
        // Ticking the group "Seas" also ticks its child "Deepest sea", as the assertion on the
        // next line checks.
        wizard.questions().m_tree->SetItemChecked(wizard.entry(u"Seas"_s), true);
        ASSERT_TRUE(wizard.questions().m_tree->IsItemChecked(wizard.entry(u"Deepest sea"_s)));

        // Going back and forward with the same file must not reload it, so the tick on the child
        // survives.
        wizard.back();
        wizard.next();
        EXPECT_TRUE(wizard.questions().m_tree->IsItemChecked(wizard.entry(u"Deepest sea"_s)));

        wizard.back();
        // `path` is the fixture's open database. A different file reloads the tree, so the
        // source's titles and its entries are gone.
        wizard.chooseFile(path);  // the open database's own file
        EXPECT_EQ(wizard.topTitles(), (QStringList{u"Europe"_s, u"Asia"_s, u"Mountains"_s}));
        EXPECT_EQ(wizard.entry(u"Deepest sea"_s), nullptr);
    });
}

TEST_F(ImportWizard, FinishAddsTheTickedEntriesAndMarksTheDatabaseModified)
{
    const QStringList before = treeTopTitles();
    runImport(ID_WIZFINISH, [&](Wizard& wizard) {
        wizard.chooseFile(sourcePath);
        // The group without tick, two of its entries with one.
        wizard.questions().m_tree->SetItemChecked(wizard.entry(u"Longest river"_s), true);
        wizard.questions().m_tree->SetItemChecked(wizard.entry(u"Seas"_s), true);
        wizard.next();
        EXPECT_EQ(wizard.shown(), IDD_IMPORT_DONE);
        wizard.sheet.PressFinish();
    });
    EXPECT_EQ(treeTopTitles(), (before + QStringList{u"Longest river"_s, u"Seas"_s}));
    EXPECT_TRUE(database.modified);
    // One imported entry is looked up by its ident to show it arrived with that ident.
    EXPECT_NE(tree.FindItemByIdent(u"QA000000000000000000000000000000A4"_s), nullptr);
    // The source's img/a.png is expected to be copied next to the open database, with its content
    // unchanged.
    EXPECT_EQ(readAll(folder.filePath(u"img/a.png"_s)), QByteArray("PNGDATA-a"));
    // The closing message names what was left out and the files not copied.
    ASSERT_FALSE(recorder.messages().isEmpty());
    // The closing message mentions the source's seven outcome conditions, which were not imported,
    // and the /etc/passwd resource, which was not copied.
    EXPECT_NE(recorder.messages().back().text.indexOf(u"\"outcomes\" (7 conditions)"_s), -1);
    EXPECT_NE(recorder.messages().back().text.indexOf(u"/etc/passwd"_s), -1);
}

TEST_F(ImportWizard, NewIdentsForEveryImportedEntryWhenAsked)
{
    runImport(ID_WIZFINISH, [&](Wizard& wizard) {
        wizard.chooseFile(sourcePath);
        wizard.questions().m_tree->SetItemChecked(wizard.entry(u"Mountains"_s), true);
        // The "new ids" check box is found through the object name that belongs to its control id.
        wizard.questions().findChild<QCheckBox*>(CDialog::ObjectNameOf(IDC_IMPORT_NEW_IDS))->setChecked(true);
        wizard.next();
        wizard.sheet.PressFinish();
    });
    // The source's Mountains shares its ident with the database's own: both stay.
    const QStringList titles = treeTopTitles();
    // Both Mountains entries are present, yet only one item carries Ident(7), so the imported copy
    // must have received a new ident.
    EXPECT_EQ(titles.count(u"Mountains"_s), 2);
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(database.document, u"//item[@ident='%1']"_s.arg(Ident(7)))), 1);
}

TEST_F(ImportWizard, CancelChangesNothing)
{
    const QByteArray file = readAll(path);
    const QString text = XmlGetXml(database.document);
    // Rounds 0 to 3 cancel on the welcome page, on the database page, on the questions page, and
    // on the last page after ticking. Each round then checks that the XML, the file bytes and the
    // modified flag are unchanged and that no img folder was created.
    for (int stop = 0; stop < 4; ++stop) {
        SCOPED_TRACE(stop);
        runImport(IDCANCEL, [&](Wizard& wizard) {
            if (stop >= 1)
                wizard.next();
            if (stop >= 2)
                wizard.chooseFile(sourcePath);
            if (stop >= 3) {
                wizard.questions().m_tree->SetItemChecked(wizard.entry(u"Rivers and seas"_s), true);
                wizard.next();
            }
            wizard.sheet.PressCancel();
        });
        EXPECT_FALSE(database.modified);
        EXPECT_EQ(XmlGetXml(database.document), text);
        EXPECT_EQ(readAll(path), file);
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"img"_s)));
    }
}

TEST_F(ImportWizard, ASourceThatIsNoDatabaseImportsNothing)
{
    const QString broken = other.filePath(u"broken.qadb"_s);
    const QString foreign = other.filePath(u"settings.qadb"_s);
    // The first case is malformed XML with an unclosed element. The second is well-formed but has
    // another root element.
    const struct
    {
        QString path;
        const char* content;
        QString message;
    } cases[] = {
        {broken, "<questestinterop><item ident=\"x\">", u"Unable to load database file:"_s},
        // Well-formed, with questions-like elements, but another kind of file.
        {foreign, "<configuration><item ident=\"x\" title=\"t\" type=\"1\"/></configuration>",
         foreign + u" is not a question database."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The file is written anew each round, inside the source folder.
        ASSERT_TRUE(TestSupport::writeFile(c.path, c.content));
        const QStringList before = treeTopTitles();
        const qsizetype told = recorder.messages().size();
        runImport(ID_WIZFINISH, [&](Wizard& wizard) {
            wizard.chooseFile(c.path);
            // Loading fails without stopping the wizard: the questions page still opens, with an
            // empty tree.
            EXPECT_EQ(wizard.shown(), IDD_IMPORT_SELECT_QUESTIONS);
            EXPECT_EQ(wizard.questions().m_tree->topLevelItemCount(), 0);
            wizard.next();
            wizard.sheet.PressFinish();
        });
        ASSERT_GT(recorder.messages().size(), told);
        // The first message raised in this round must begin with the expected text and name the
        // file.
        const QString text = recorder.messages()[told].text;
        EXPECT_TRUE(text.startsWith(c.message)) << text.toStdString();
        EXPECT_NE(text.indexOf(c.path), -1);
        EXPECT_EQ(treeTopTitles(), before);
        EXPECT_FALSE(database.modified);
    }
}

TEST_F(ImportWizard, AfterCloseTheResourcesGoToTheClosedDatabasesFolder)
{
    // After the close, database.path still names the old file. The import's resources are expected
    // in that database's folder.
    document.OnCloseDatabase();
    ASSERT_EQ(database.path, path);
    runImport(ID_WIZFINISH, [&](Wizard& wizard) {
        wizard.chooseFile(sourcePath);
        wizard.questions().m_tree->SetItemChecked(wizard.entry(u"Rivers and seas"_s), true);
        wizard.next();
        wizard.sheet.PressFinish();
    });
    EXPECT_EQ(readAll(folder.filePath(u"img/a.png"_s)), QByteArray("PNGDATA-a"));
}
