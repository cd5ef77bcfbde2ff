// ctest-label: cwfiles
// The user files page's tools on the fixture file, each checked afterwards
// with olefile: delete, rename, merge, clean, move root entries, modify
// score and the rendering as text.

#include "classwarden/core/user_file.h"
#include "framework/xml/xml_dom.h"
#include "model/questions/database_qa.h"
#include "model/questions/result_qa.h"
#include "tests/classwarden/userfiles/user_file_fixture.h"
#include "tests/platform/storage/peer_tools.h"
#include "tests/userdata/user_data_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace UserDataTest;
using StorageTest::TreeDump;

namespace {

// A back end whose creation of a new file, or opening of a backup, fails.
class FailingStore : public CUserDataStorage
{
public:
    // Both flags are meant to be set only after Open, so the working file opens normally and only
    // the calls inside Clean fail.
    bool failCreate = false;
    bool failBackupOpen = false;

protected:
    StorageResult<std::unique_ptr<CompoundFile>> CreateStore(const QString& path) override
    {
        // The error text includes "injected", which the test checks to be sure this failure, and
        // no other, reached the result.
        if (failCreate)
            return StorageError::make(StorageHr::MediumFull, QStringLiteral("injected: no space for \"%1\"").arg(path));
        return CUserDataStorage::CreateStore(path);
    }
    StorageResult<std::unique_ptr<CompoundFile>> OpenStore(const QString& path, StorageAccess access) override
    {
        // Only paths ending in ".bak" fail, so the working file still opens read-write while its
        // backup cannot be read.
        if (failBackupOpen && path.endsWith(QLatin1String(".bak")))
            return StorageError::make(StorageHr::ReadFault, QStringLiteral("injected: \"%1\" cannot be read").arg(path));
        return CUserDataStorage::OpenStore(path, access);
    }
};

class UserFileToolsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test builds its own fixture and records both its bytes and the olefile tree;
        // without() derives expected trees from that tree.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Anna.dat"));
        UserFileFixture::build(path);
        original = fileBytes(path);
        originalTree = olefile(path);
    }

    static TreeDump olefile(const QString& file)
    {
        QString why;
        const TreeDump tree = StorageTest::olefileTree(file, &why);
        EXPECT_FALSE(tree.isEmpty()) << qPrintable(why);
        return tree;
    }

    // The fixture's tree less the entries below the given paths.
    TreeDump without(const QStringList& gone) const
    {
        // An entry is dropped when it equals a given path or lies below it. The appended '/' stops
        // "C1/P1" from also dropping a sibling such as "C1/P10".
        TreeDump tree = originalTree;
        for (auto it = tree.begin(); it != tree.end();) {
            bool drop = false;
            for (const QString& g : gone)
                drop = drop || it.key() == g || it.key().startsWith(g + QLatin1Char('/'));
            // erase returns the entry after the removed one, so the loop neither skips nor
            // revisits entries.
            it = drop ? tree.erase(it) : std::next(it);
        }
        return tree;
    }

    QTemporaryDir dir;
    QString path;
    QByteArray original;
    TreeDump originalTree;
    RecordingHost host;
};

TEST_F(UserFileToolsTest, DeleteAndRenameActOnTheEntryTheTreePathNames)
{
    // Each case pairs an action with whether it should succeed and with the tree expected
    // afterwards, computed from the fixture's tree.
    struct Case
    {
        const char* name;
        std::function<StorageError(CUserFile&)> act;
        bool succeeds;
        std::function<TreeDump(const TreeDump&)> expected; // from the fixture's tree
    };
    const auto same = [](const TreeDump& t) { return t; };
    // Paths use backslashes with a leading one, as the tree view names entries. Every failing case
    // expects the fixture's tree unchanged; renaming onto "Empty" must fail because C1/Empty
    // exists.
    const Case cases[] = {
        {"delete a storage with its children", [](CUserFile& f) { return f.DeleteEntry(QStringLiteral("\\C1\\P1")); }, true,
         [this](const TreeDump&) { return without({QStringLiteral("C1/P1")}); }},
        {"delete a stream", [](CUserFile& f) { return f.DeleteEntry(QStringLiteral("\\C1\\Notes")); }, true,
         [this](const TreeDump&) { return without({QStringLiteral("C1/Notes")}); }},
        {"delete a root storage", [](CUserFile& f) { return f.DeleteEntry(QStringLiteral("\\P9")); }, true,
         [this](const TreeDump&) { return without({QStringLiteral("P9")}); }},
        {"delete what is not there", [](CUserFile& f) { return f.DeleteEntry(QStringLiteral("\\C1\\Nothing")); }, false, same},
        {"delete below what is not there", [](CUserFile& f) { return f.DeleteEntry(QStringLiteral("\\C9\\P1\\Data")); }, false, same},
        {"delete below a stream", [](CUserFile& f) { return f.DeleteEntry(QStringLiteral("\\C1\\Notes\\X")); }, false, same},
        {"rename", [](CUserFile& f) { return f.RenameEntry(QStringLiteral("\\C1\\Notes"), QStringLiteral("Memo")); }, true,
         [this](const TreeDump&) {
             // A rename keeps the stream's content digest and only moves it to the new name.
             TreeDump t = without({QStringLiteral("C1/Notes")});
             t.insert(QStringLiteral("C1/Memo"), originalTree.value(QStringLiteral("C1/Notes")));
             return t;
         }},
        {"rename onto an existing name", [](CUserFile& f) { return f.RenameEntry(QStringLiteral("\\C1\\Notes"), QStringLiteral("Empty")); }, false, same},
        {"rename what is not there", [](CUserFile& f) { return f.RenameEntry(QStringLiteral("\\C1\\Nothing"), QStringLiteral("X")); }, false, same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for every case so one case's delete or rename cannot show up in the next; its
        // bytes are taken from this fresh build.
        UserFileFixture::build(path);
        const QByteArray built = fileBytes(path);
        CUserFile file;
        ASSERT_TRUE(file.Open(path));
        const StorageError error = c.act(file);
        EXPECT_EQ(error.ok(), c.succeeds) << qPrintable(error.describe());
        if (!c.succeeds) {
            // A refusal must carry an explanation for the user, not just a failing code.
            EXPECT_FALSE(error.text.isEmpty());
        }
        file.Close();
        EXPECT_EQ(olefile(path), c.expected(originalTree));
        if (!c.succeeds) {
            // A failed action must leave the file byte-identical, not merely with the same tree.
            EXPECT_EQ(fileBytes(path), built);
        }
    }
}

TEST_F(UserFileToolsTest, MergeCopiesAnotherFileAndRefusesTheFileItself)
{
    CUserFile file;
    ASSERT_TRUE(file.Open(path));
    // The file itself is held: the second open fails and nothing changes.
    const StorageError self = file.Merge(path);
    EXPECT_EQ(self.hr, StorageHr::ShareViolation) << qPrintable(self.describe());
    EXPECT_FALSE(self.text.isEmpty());
    EXPECT_TRUE(file.IsOpen());

    const QString other = dir.filePath(QStringLiteral("Bo.dat"));
    {
        auto created = CompoundFile::create(other);
        ASSERT_TRUE(created.ok());
        putStream(created.value()->root(), QStringLiteral("C1/Notes"), QByteArray("new"));
        putStream(created.value()->root(), QStringLiteral("C1/P2/Data"), le32(2) + le32(0));
        putStream(created.value()->root(), QStringLiteral("C5/x"), QByteArray("5"));
        ASSERT_TRUE(created.value()->close().ok());
    }
    // A missing source must fail; any code other than Ok is accepted.
    EXPECT_TRUE(file.Merge(dir.filePath(QStringLiteral("missing.dat"))).hr != StorageHr::Ok);
    const StorageError merged = file.Merge(other);
    EXPECT_TRUE(merged.ok()) << qPrintable(merged.describe());
    file.Close();
    // The merge replaces C1/Notes with the other file's content and adds the new storages and
    // streams; every other fixture entry stays as it was.
    TreeDump expected = originalTree;
    expected[QStringLiteral("C1/Notes")] = StorageTest::streamDigest("new");
    expected[QStringLiteral("C1/P2")] = QStringLiteral("storage");
    expected[QStringLiteral("C1/P2/Data")] = StorageTest::streamDigest(le32(2) + le32(0));
    expected[QStringLiteral("C5")] = QStringLiteral("storage");
    expected[QStringLiteral("C5/x")] = StorageTest::streamDigest("5");
    EXPECT_EQ(olefile(path), expected);
    // The merge must finish without asking the user anything.
    EXPECT_TRUE(host.asked.isEmpty());
}

TEST_F(UserFileToolsTest, CleanRemovesEmptyPagesAndKeepsEveryOlderCopy)
{
    // P9 is the only page the tests expect Clean to remove from the fixture.
    const TreeDump cleaned = without({QStringLiteral("P9")});
    CUserFile file;
    ASSERT_TRUE(file.Open(path));
    const CUserFile::CleanResult first = file.Clean();
    ASSERT_TRUE(first.ok()) << qPrintable(first.error.describe());
    EXPECT_EQ(first.backupPath, path + QStringLiteral(".bak"));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetPath(), path);
    // Closing inside the lambda releases the file before its bytes are read.
    const QByteArray afterFirst = [&] {
        file.Close();
        return fileBytes(path);
    }();
    EXPECT_EQ(olefile(path), cleaned);
    // The copy is the file as step 1 left it.
    const QByteArray firstCopy = fileBytes(first.backupPath);
    // The backup has the cleaned tree as well, since it is the file as step 1 left it.
    EXPECT_EQ(olefile(first.backupPath), cleaned);

    ASSERT_TRUE(file.Open(path));
    const CUserFile::CleanResult second = file.Clean();
    ASSERT_TRUE(second.ok());
    // ".bak" is now taken, so the second Clean picks ".1.bak" and leaves the first backup
    // untouched.
    EXPECT_EQ(second.backupPath, path + QStringLiteral(".1.bak"));
    file.Close();
    EXPECT_EQ(fileBytes(first.backupPath), firstCopy);
    EXPECT_EQ(fileBytes(second.backupPath), afterFirst);
    EXPECT_EQ(olefile(path), cleaned);
    EXPECT_TRUE(host.asked.isEmpty());
}

TEST_F(UserFileToolsTest, CleanThatCannotWriteTheNewFileGivesBackTheOriginal)
{
    // Without an empty page, step 1 changes nothing: the file before Clean is
    // the original that must come back.
    {
        auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
        ASSERT_TRUE(file.ok());
        // Removing P9 leaves Clean no empty page, so its first step changes nothing.
        ASSERT_TRUE(file.value()->root().destroy(QStringLiteral("P9")).ok());
        ASSERT_TRUE(file.value()->close().ok());
    }
    const QByteArray before = fileBytes(path);
    // Runs twice: once with creating the new file failing, once with reading the backup failing.
    for (const bool failCreate : {true, false}) {
        SCOPED_TRACE(failCreate ? "creating the new file fails" : "reading the backup fails");
        auto store = std::make_unique<FailingStore>();
        // The reference stays usable after the store moves into the file, so the flags can be set
        // after Open.
        FailingStore& failing = *store;
        CUserFile file(std::move(store));
        ASSERT_TRUE(file.Open(path));
        failing.failCreate = failCreate;
        failing.failBackupOpen = !failCreate;
        const CUserFile::CleanResult result = file.Clean();
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error.text.contains(QLatin1String("injected"))) << qPrintable(result.error.describe());
        // A failed Clean reports no backup and, as checked below, leaves no ".bak" file.
        EXPECT_TRUE(result.backupPath.isEmpty());
        // Opened again, as it was.
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(file.GetPath(), path);
        EXPECT_EQ(fileBytes(path), before);
        file.Close();
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bak")));
    }
    EXPECT_TRUE(host.asked.isEmpty());
}

TEST_F(UserFileToolsTest, CleanOfADamagedFileKeepsBothCopies)
{
    {
        auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
        ASSERT_TRUE(file.ok());
        // A 5000-byte stream in a new storage C3, which the next lines damage in the file's bytes.
        putStream(file.value()->root(), QStringLiteral("C3/Big"), StorageTest::pattern(1, 5000));
        ASSERT_TRUE(file.value()->close().ok());
    }
    QByteArray damaged = fileBytes(path);
    // The expectations below show the effect: the cleaned file keeps C3 but loses Big, while
    // ".bak" keeps the damaged bytes.
    loopStreamChain(damaged, QStringLiteral("Big"), 5000);
    StorageTest::writeAll(path, damaged);

    CUserFile file;
    ASSERT_TRUE(file.Open(path));
    const CUserFile::CleanResult result = file.Clean();
    ASSERT_TRUE(result.ok()) << qPrintable(result.error.describe());
    // Step 1's save kept the damaged file; step 3 took the next free name.
    EXPECT_EQ(result.backupPath, path + QStringLiteral(".1.bak"));
    file.Close();
    EXPECT_EQ(fileBytes(path + QStringLiteral(".bak")), damaged);
    const TreeDump kept = olefile(result.backupPath);
    EXPECT_TRUE(kept.contains(QStringLiteral("C3")));
    EXPECT_FALSE(kept.contains(QStringLiteral("C3/Big")));
    TreeDump expected = without({QStringLiteral("P9")});
    expected.insert(QStringLiteral("C3"), QStringLiteral("storage"));
    EXPECT_EQ(olefile(path), expected);
}

TEST_F(UserFileToolsTest, MoveRootEntriesMovesEveryStorageAndRefusesAnExistingName)
{
    CUserFile file;
    ASSERT_TRUE(file.Open(path));
    // "C1" already exists at the root, so the move is refused with FileAlreadyExists and the file
    // stays byte-identical.
    EXPECT_EQ(file.MoveRootEntries(QStringLiteral("C1")).hr, StorageHr::FileAlreadyExists);
    file.Close();
    EXPECT_EQ(fileBytes(path), original);

    ASSERT_TRUE(file.Open(path));
    const StorageError moved = file.MoveRootEntries(QStringLiteral("Old"));
    EXPECT_TRUE(moved.ok()) << qPrintable(moved.describe());
    file.Close();
    TreeDump expected;
    // Storages and everything below them go under "Old/", while root streams stay; "C1/Notes"
    // becomes "Old/C1/Notes" and "data" stays "data".
    for (auto it = originalTree.cbegin(); it != originalTree.cend(); ++it) {
        // Streams at the root stay where they are.
        const bool rootStream = !it.key().contains(QLatin1Char('/')) && it.value() != QLatin1String("storage");
        expected.insert(rootStream ? it.key() : QStringLiteral("Old/") + it.key(), it.value());
    }
    expected.insert(QStringLiteral("Old"), QStringLiteral("storage"));
    EXPECT_EQ(olefile(path), expected);
}

// Builds an archive with one result of type 1 per question; every answer gets the value "v" and
// the given answers become the record identifiers.
QByteArray archive(const QString& path, const std::vector<std::pair<QString, QStringList>>& questions)
{
    CDatabaseQA database;
    database.path = path;
    for (const auto& [ident, answers] : questions) {
        auto result = std::make_unique<CResultQA>(ident, 1);
        for (const QString& answer : answers)
            result->AddRec(CResultRec(answer, QStringLiteral("v")));
        database.results[ident] = std::move(result);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(database.StoreResultsToStream(buffer));
    return bytes;
}

TEST_F(UserFileToolsTest, ModifyScoreRenumbersShortAnswerIdentifiers)
{
    // A 400-character database path makes the old archive much longer than the new one, so
    // leftover old bytes would show.
    const QString longPath(400, QLatin1Char('p'));
    {
        auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
        ASSERT_TRUE(file.ok());
        // A long database path and long identifiers that become short: the
        // new archive is much shorter than the old one.
        putStream(file.value()->root(), QStringLiteral("C4/P1/ sCOREdBG5"),
                  archive(longPath, {{QStringLiteral("Q"), {QStringLiteral("abcdef"), QStringLiteral("9zzzzz")}}}));
        // Neither stream holds an archive; both are expected unchanged, including the one with the
        // archive name.
        putStream(file.value()->root(), QStringLiteral("C4/Other"), QByteArray("not an archive"));
        putStream(file.value()->root(), QStringLiteral("C4/ ScoreDbg5"), QByteArray("not an archive"));
        ASSERT_TRUE(file.value()->close().ok());
    }
    const TreeDump before = olefile(path);
    CUserFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_TRUE(file.ModifyScore().ok());
    file.Close();

    QBuffer buffer;
    buffer.setData(streamBytes(path, QStringLiteral("C1/ ScoreDbg5")));
    buffer.open(QIODevice::ReadOnly);
    CDatabaseQA database;
    ASSERT_TRUE(database.LoadResultsFromStream(buffer));
    QStringList q12, q7;
    for (const auto& rec : database.results.at(QStringLiteral("Q12"))->records)
        q12.append(rec->ident);
    for (const auto& rec : database.results.at(QStringLiteral("Q7"))->records)
        q7.append(rec->ident);
    // A leading letter is kept and a leading digit gives T, then the question's identifier, an
    // underscore and the position from 1: "1" becomes TQ12_1 and "x7" becomes xQ12_3.
    EXPECT_EQ(q12, (QStringList{QStringLiteral("TQ12_1"), QStringLiteral("TQ12_2"), QStringLiteral("xQ12_3")}));
    // The first identifier is 7 characters long: the question stays as it was.
    EXPECT_EQ(q7, (QStringList{QStringLiteral("abcdefg"), QStringLiteral("1")}));

    // Exactly the new archive: no old bytes after it.
    EXPECT_EQ(streamBytes(path, QStringLiteral("C4/P1/ sCOREdBG5")),
              archive(longPath, {{QStringLiteral("Q"), {QStringLiteral("aQ_1"), QStringLiteral("TQ_2")}}}));
    // Everything else is untouched.
    TreeDump after = olefile(path);
    // The two rewritten archives are removed from the after tree once both are shown to have
    // existed before.
    for (const QString& changed : {QStringLiteral("C1/ ScoreDbg5"), QStringLiteral("C4/P1/ sCOREdBG5")}) {
        after.remove(changed);
        EXPECT_TRUE(before.contains(changed));
    }
    TreeDump unchanged = before;
    unchanged.remove(QStringLiteral("C1/ ScoreDbg5"));
    unchanged.remove(QStringLiteral("C4/P1/ sCOREdBG5"));
    // Every entry other than the two archives must match the tree from before ModifyScore.
    EXPECT_EQ(after, unchanged);
}

TEST_F(UserFileToolsTest, TextViewRendersTheExportWithTheShippedStylesheet)
{
    CUserFile file;
    ASSERT_TRUE(file.Open(path));
    // TESSALY_SOURCE_DIR is a string literal joined with the rest at compile time, so the
    // stylesheet shipped in the source tree is the one tested.
    const QString shipped = QStringLiteral(TESSALY_SOURCE_DIR "/resources/classwarden/data/datxml.xsl");
    QString html;
    XmlParseError error;
    ASSERT_TRUE(file.RenderAsHtml(shipped, &html, &error)) << qPrintable(error.reason);
    // Every element name the export uses must appear rendered as a blue span.
    for (const char* name : {"storage", "stream", "score", "item", "outcomes", "outcome", "feedback", "input", "textarea",
                             "object", "option", "button", "select"})
        EXPECT_TRUE(html.contains(QStringLiteral("<span style=\"color:blue\">%1</span>").arg(QLatin1String(name)))) << name;
    // Elements without content are grey lines; attributes navy with black values; text red.
    EXPECT_TRUE(html.contains(QStringLiteral("<div class=\"e\" style=\"color:gray\">&lt;stream")));
    EXPECT_TRUE(html.contains(QStringLiteral("<span style=\"color:navy\">ident</span><span style=\"color:black\">=\"C1\"</span>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<span style=\"color:red\">0102ABFF</span>")));
    EXPECT_FALSE(html.contains(QStringLiteral(">root<")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-size: 10pt")));

    // A stylesheet that is no XSLT, or none at all, says why.
    const QString old = dir.filePath(QStringLiteral("old.xsl"));
    // A stylesheet in an older XSL namespace, which the renderer must refuse with a reason.
    StorageTest::writeAll(old, "<?xml version=\"1.0\"?>\n<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/TR/WD-xsl\">\n"
                               "<xsl:template match=\"/\"><xsl:apply-templates/></xsl:template>\n</xsl:stylesheet>\n");
    const QString broken = dir.filePath(QStringLiteral("broken.xsl"));
    // Not well-formed XML at all.
    StorageTest::writeAll(broken, "<xsl:stylesheet>\n<oops>\n");
    for (const QString& sheet : {old, broken, dir.filePath(QStringLiteral("missing.xsl"))}) {
        // Both values are reset before each try, so what gets checked comes from this failing
        // call.
        html = QStringLiteral("left");
        error = XmlParseError();
        EXPECT_FALSE(file.RenderAsHtml(sheet, &html, &error)) << qPrintable(sheet);
        EXPECT_FALSE(error.reason.isEmpty()) << qPrintable(sheet);
        // The error must name a location, whichever of the three sheets failed.
        EXPECT_EQ(error.url.isEmpty(), false);
    }
}

} // namespace
