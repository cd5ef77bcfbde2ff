// ctest-label: userfile
// The per-user compound file: the user record, and every slot on a file
// that holds each kind of element, with the tree and the bytes afterwards.

#include "model/questions/course_score.h"
#include "model/questions/database_qa.h"
#include "platform/archive/archive.h"
#include "tests/platform/storage/peer_tools.h"
#include "tests/userdata/user_data_fixture.h"
#include "userdata/storage_walker.h"
#include "userdata/user_data_storage.h"
#include "userdata/user_results.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace UserDataTest;

namespace {

// The page has a text input, a checkbox and an object. The object's id, lowercased, matches the
// "pictchart" streams written below, and form names are stored lowercased as well.
const QString kPage = QStringLiteral("<html><body><input id='txtName'><input type='checkbox' id='optOk'>"
                                     "<object id='pictChart'></object></body></html>");

QByteArray formData(const QString& name, const QString& value)
{
    // The layout matches the bytes SavePageData writes: a leading 2, a tag before each entry (1
    // here for a text value, 5 for a checkbox in the save test) and a closing 0. Only one text
    // entry is ever built.
    return le32(2) + le32(1) + str(name) + str(value) + le32(0);
}

class UserFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A missing temporary directory would make every path below point nowhere, so the test
        // stops here rather than failing later in confusing ways.
        ASSERT_TRUE(dir.isValid());
        // Each test gets a fresh directory, so the user file starts absent; OpenWithPassword on
        // this path creates it, as the first test shows.
        path = dir.filePath(QStringLiteral("jdoe.dat"));
    }

    // A file with every kind of element the user file holds.
    void buildFull()
    {
        // The tree covers a course with a score archive, one page and a notes stream, and a page
        // lying at the root. It also has an empty page storage and workspaces for toolsets 0 and
        // 3, so each slot test can find or miss its element.
        auto file = CompoundFile::create(path);
        ASSERT_TRUE(file.ok());
        const Storage root = file.value()->root();
        putStream(root, QStringLiteral("User/Data"), userRecord(QStringLiteral("pw"), 2, QStringLiteral("C1")));
        putStream(root, QStringLiteral("User/History2"),
                  historyRecord(QStringLiteral("C1"), QStringLiteral("p1"), fileTime("2024-03-01T10:00:00"),
                                fileTime("2024-03-01T10:01:40"))
                      + historyRecord(QStringLiteral("C2"), QStringLiteral("p9"), fileTime("2024-03-02T10:00:00"),
                                      fileTime("2024-03-02T10:00:10")));
        putStream(root, QStringLiteral("C1/ ScoreDbg5"),
                  scoreArchive(QStringLiteral("c1.qadb"), {{QStringLiteral("q1"), 3, 1}, {QStringLiteral("q2"), 0, 2}}));
        putStream(root, QStringLiteral("C1/p1/Data"), formData(QStringLiteral("txtname"), QStringLiteral("stored")));
        putStream(root, QStringLiteral("C1/p1/pictchart"), QByteArray("object state"));
        putStream(root, QStringLiteral("C1/Notes"), le32(3) + QByteArray("a\0b\0c\0", 6));
        putStream(root, QStringLiteral("p2/Data"), formData(QStringLiteral("txtname"), QStringLiteral("from the root")));
        putStream(root, QStringLiteral("p2/pictchart"), QByteArray("root object"));
        // A form header followed straight by the closing 0 holds no values;
        // RemoveEmptyPageStorages is expected to drop this storage.
        putStream(root, QStringLiteral("Empty/Data"), le32(2) + le32(0));
        putStream(root, QStringLiteral("Workspaces0/First"), QByteArray("\x05\0\0\0", 4));
        putStream(root, QStringLiteral("Workspaces3/Three"), QByteArray());
        // The builder must be closed before any test opens the path, or the store would read an
        // unflushed file.
        ASSERT_TRUE(file.value()->close().ok());
    }

    // The dump maps each storage and stream path to a value; comparing dumps shows whether
    // anything moved or changed.
    StorageTest::TreeDump tree() const { return treeOf(path); }

    bool openForWriting(CUserDataStorage& store)
    {
        // The password matches the one buildFull puts in User/Data, so the open succeeds without
        // any message.
        return store.OpenWithPassword(path, QStringLiteral("pw"));
    }

    QTemporaryDir dir;
    QString path;
    // Collects the messages the storage raises, read through asked and ids(), and replays the
    // answers set in answers.
    RecordingHost host;
};

TEST_F(UserFileTest, NewFileHoldsTheUserRecordAsDocumented)
{
    {
        CUserDataStorage store;
        ASSERT_TRUE(store.OpenWithPassword(path, QString()));
        EXPECT_FALSE(store.IsReadOnly());
        store.SetLastBook(QStringLiteral("C1"));
        EXPECT_FALSE(store.IsOpen()); // SetLastBook always closes
    }
    EXPECT_TRUE(host.asked.isEmpty());
    // The record is 4+4+256 = 264 bytes: the size 264, version 2 and a 256-byte password area, all
    // zero for an empty password, then the last book string outside that size.
    const QByteArray expected = le32(264) + le32(2) + QByteArray(256, '\0') + str(QStringLiteral("C1"));
    EXPECT_EQ(streamBytes(path, QStringLiteral("User/Data")).toHex(), expected.toHex());
    EXPECT_EQ(tree().keys(), (QStringList{QStringLiteral("User"), QStringLiteral("User/Data")}));

    CUserDataStorage store;
    // Reopening read-only proves the record just written parses back the same way.
    ASSERT_TRUE(store.OpenFile(path, true));
    CUserRecord record;
    ASSERT_TRUE(store.ReadUserRecord(record));
    EXPECT_EQ(record.version, 2);
    EXPECT_EQ(record.password, QString());
    EXPECT_EQ(store.GetLastBook(), QStringLiteral("C1"));
}

TEST_F(UserFileTest, PasswordsRoundTripAndAreStoredObscured)
{
    // 128 UTF-16 units take 2*128 = 256 bytes and fill the password area exactly; the "abc" at
    // index 7 keeps it from being uniform.
    const QString longPassword = QString(128, QChar(u'Z')).replace(7, 3, QStringLiteral("abc"));
    // One- and two-unit, non-Latin and full-length passwords, each written to a fresh file.
    for (const QString& password : {QStringLiteral("Z"), QStringLiteral("ZZ"), QStringLiteral("A\u00e9Z\u4e2d"), longPassword}) {
        QFile::remove(path);
        {
            CUserDataStorage store;
            ASSERT_TRUE(store.OpenWithPassword(path, QString()));
            EXPECT_TRUE(store.SetPassword(password));
        }
        // Only the first 264 bytes are compared: size, version and the obscured password area.
        EXPECT_EQ(streamBytes(path, QStringLiteral("User/Data")).mid(0, 264).toHex(),
                  userRecord(password, 1, QString()).mid(0, 264).toHex());
        CUserDataStorage store;
        EXPECT_TRUE(store.OpenWithPassword(path, password));
        CUserRecord record;
        ASSERT_TRUE(store.ReadUserRecord(record));
        EXPECT_EQ(record.password, password);
    }
    EXPECT_TRUE(host.asked.isEmpty());
    // The stored form of "Z" is the unit itself; of "A" (0x41) it is 0x1B.
    EXPECT_EQ(userRecord(QStringLiteral("AZ"), 1, {}).mid(8, 4).toHex(), QByteArray("1b005a00"));

    CUserDataStorage store;
    // A wrong password still opens the file but returns false and raises message 9118.
    EXPECT_FALSE(store.OpenWithPassword(path, QStringLiteral("wrong")));
    EXPECT_EQ(host.ids(), QList<uint32_t>{9118});
    EXPECT_TRUE(store.IsOpen()); // the file stays open after a wrong password
}

TEST_F(UserFileTest, OlderRecordFormsAndBrokenRecords)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool readable;
        QString password;
        QString lastBook;
    };
    QByteArray ansi("s\xe9kret");
    for (char& c : ansi)
        c = char(uchar(c) ^ 0x5A);
    const Case cases[] = {
        {"Ansi136", le32(136) + le32(1) + ansi + QByteArray(128 - ansi.size(), '\0'), true, QStringLiteral("s\u00e9kret"), {}},
        {"Version1KeepsLastBookUnread", userRecord(QStringLiteral("x"), 1, QStringLiteral("C7")), true, QStringLiteral("x"), {}},
        {"Version2", userRecord(QStringLiteral("x"), 2, QStringLiteral("C7")), true, QStringLiteral("x"), QStringLiteral("C7")},
        {"SizeZero", le32(0) + le32(2) + QByteArray(256, '\0'), false, {}, {}},
        {"Size300", le32(300) + le32(2) + QByteArray(296, '\0'), false, {}, {}},
        {"Size264Cut", le32(264) + le32(2) + QByteArray(12, '\0'), false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        {
            auto file = CompoundFile::create(path);
            ASSERT_TRUE(file.ok());
            putStream(file.value()->root(), QStringLiteral("User/Data"), c.bytes);
        }
        CUserDataStorage store;
        ASSERT_TRUE(store.OpenFile(path, false));
        CUserRecord record;
        // ASSERT_EQ so that a record read when it should fail stops the case, not just the check.
        ASSERT_EQ(store.ReadUserRecord(record), c.readable);
        if (!c.readable)
            continue;
        EXPECT_EQ(record.password, c.password);
        EXPECT_EQ(store.GetLastBook(), c.lastBook);
    }

    // A password change writes the 136-byte form back in the 264-byte one, keeping the version.
    QFile::remove(path);
    {
        auto file = CompoundFile::create(path);
        putStream(file.value()->root(), QStringLiteral("User/Data"), cases[0].bytes);
    }
    CUserDataStorage store;
    ASSERT_TRUE(store.OpenWithPassword(path, QStringLiteral("s\u00e9kret")));
    EXPECT_TRUE(store.SetPassword(QStringLiteral("new")));
    store.Close();
    // The 136-byte record is rewritten as the 264-byte one, still at version 1.
    EXPECT_EQ(streamBytes(path, QStringLiteral("User/Data")).toHex(), userRecord(QStringLiteral("new"), 1, {}).toHex());

    // An unreadable record: message 9121 and a new empty record; SetPassword then says false.
    QFile::remove(path);
    {
        auto file = CompoundFile::create(path);
        putStream(file.value()->root(), QStringLiteral("User/Data"), cases[4].bytes);
    }
    // The same store object is reused after Close. A record of size 300 gives message 9121, the
    // stream is replaced by an empty version 2 record, and the open still succeeds.
    ASSERT_TRUE(store.OpenWithPassword(path, QStringLiteral("anything")));
    EXPECT_EQ(host.ids(), QList<uint32_t>{9121});
    EXPECT_EQ(streamBytes(path, QStringLiteral("User/Data")).toHex(), userRecord({}, 2, {}).toHex());
}

TEST_F(UserFileTest, ReadingSlots)
{
    buildFull();
    CUserDataStorage store;
    ASSERT_TRUE(store.OpenFile(path, true));

    // HasScore and LoadScore look only for the " ScoreDbg5" stream in the course storage; C2 has
    // history but no such stream.
    EXPECT_TRUE(store.HasScore(QStringLiteral("C1")));
    EXPECT_FALSE(store.HasScore(QStringLiteral("C2")));
    CDatabaseQA database;
    ASSERT_TRUE(store.LoadScore(QStringLiteral("C1"), database));
    EXPECT_EQ(database.path, QStringLiteral("c1.qadb"));
    ASSERT_EQ(database.results.size(), 2u);
    EXPECT_EQ(database.results.at(QStringLiteral("q1"))->score, 3);
    EXPECT_FALSE(store.LoadScore(QStringLiteral("C2"), database));

    CCourseScore score;
    // LoadCourseScore adds to the score it is given: 10 preset + q1's 3 = 13 points. Attempts sum
    // the third values, 1 + 2 = 3.
    score.points = 10; // values add up to what the record holds
    ASSERT_TRUE(store.LoadCourseScore(QStringLiteral("C1"), score));
    EXPECT_EQ(score.points, 13);
    EXPECT_EQ(score.attempts, 3);
    EXPECT_EQ(score.repeated, 1);
    EXPECT_EQ(score.questions.value(QStringLiteral("q2")).attempts, 2);

    CCourseScoreMap scores;
    store.CollectCourseScores(scores);
    ASSERT_EQ(scores.size(), 1u);
    // A fresh map gets only the record's own 3 points. Only C1 has a score stream, so the map has
    // one entry.
    EXPECT_EQ(scores.at(QStringLiteral("C1"))->points, 3);
    EXPECT_EQ(scores.at(QStringLiteral("C1"))->databasePath, QStringLiteral("c1.qadb"));

    QString text;
    ASSERT_TRUE(store.ReadTextStream(QStringLiteral("C1"), QStringLiteral("Notes"), text));
    // Notes holds a count of 3 then three UTF-16 units, read back as "abc".
    EXPECT_EQ(text, QStringLiteral("abc"));
    EXPECT_FALSE(store.ReadTextStream(QStringLiteral("C1"), QStringLiteral("Missing"), text));

    HtmlDocument course = HtmlDocument::fromText(kPage);
    // Restoring course data fills txtName from C1/p1/Data and fails for a course that has no
    // storage.
    EXPECT_TRUE(store.RestoreCourseFormData(QStringLiteral("C1"), course));
    EXPECT_EQ(course.elementById(QStringLiteral("txtName")).value(), QStringLiteral("stored"));
    EXPECT_FALSE(store.RestoreCourseFormData(QStringLiteral("C9"), course));

    // A read-only file: the root page is restored from where it lies, and nothing moves.
    HtmlDocument page = HtmlDocument::fromText(kPage);
    // The page is looked up first in C1 and then at the root. Since the file is read-only, p2 is
    // read where it lies.
    store.RestorePageData(QStringLiteral("C1"), QStringLiteral("p2"), page);
    EXPECT_EQ(page.elementById(QStringLiteral("txtName")).value(), QStringLiteral("from the root"));

    StringList list;
    // With no toolset set, the list reads Workspaces0 and holds "First".
    store.FillWorkspaceListBox(list);
    EXPECT_EQ(list.items, QStringList{QStringLiteral("First")});
    store.SetToolsetId(7);
    StringList untouched;
    // No Workspaces7 storage exists, so the combo keeps the item it was made with.
    store.FillWorkspaceComboBox(untouched);
    EXPECT_EQ(untouched.items, QStringList{QStringLiteral("before")});

    CUserResults results;
    store.LoadHistorySummary(results);
    // C1's visit runs 10:00:00 to 10:01:40, giving 100 s. C2's runs 10:00:00 to 10:00:10, giving
    // 10 s. The total is 110 s over 2 records, and an unknown course gives 0.
    EXPECT_EQ(results.GetTime(), 110);
    EXPECT_EQ(results.GetTime(QStringLiteral("C1")), 100);
    EXPECT_EQ(results.GetCount(), 2);
    EXPECT_EQ(results.GetTime(QStringLiteral("C3")), 0);

    EXPECT_TRUE(host.asked.isEmpty());
    const StorageTest::TreeDump before = tree();
    store.Close();
    // Close on a read-only store must leave the tree as it was.
    EXPECT_EQ(tree(), before);
}

TEST_F(UserFileTest, RootPageMovesIntoItsCourseWithItsObjectStream)
{
    buildFull();
    CUserDataStorage store;
    ASSERT_TRUE(openForWriting(store));
    HtmlDocument page = HtmlDocument::fromText(kPage);
    // C2 has no p2 storage, so the root p2 is read and, the file being writable, moved under C2
    // together with its pictchart stream.
    store.RestorePageData(QStringLiteral("C2"), QStringLiteral("p2"), page);
    EXPECT_EQ(page.elementById(QStringLiteral("txtName")).value(), QStringLiteral("from the root"));
    store.Close();
    const StorageTest::TreeDump after = tree();
    EXPECT_FALSE(after.contains(QStringLiteral("p2")));
    EXPECT_EQ(after.value(QStringLiteral("C2/p2/pictchart")), StorageTest::streamDigest(QByteArray("root object")));
    EXPECT_TRUE(after.contains(QStringLiteral("C2/p2/Data")));

    // When the course already has that page, the course's page is used and the root one stays.
    {
        auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
        // Puts a root p1 beside the existing C1/p1 to test which one wins.
        putStream(file.value()->root(), QStringLiteral("p1/Data"), formData(QStringLiteral("txtname"), QStringLiteral("old")));
    }
    ASSERT_TRUE(openForWriting(store));
    store.RestorePageData(QStringLiteral("C1"), QStringLiteral("p1"), page);
    // The course's page gives "stored", and the root p1 is left in place.
    EXPECT_EQ(page.elementById(QStringLiteral("txtName")).value(), QStringLiteral("stored"));
    store.Close();
    EXPECT_TRUE(tree().contains(QStringLiteral("p1/Data")));
    EXPECT_TRUE(host.asked.isEmpty());
}

TEST_F(UserFileTest, WritingSlotsSaveTheirChanges)
{
    buildFull();
    const StorageTest::TreeDump before = tree();
    CUserDataStorage store;
    ASSERT_TRUE(openForWriting(store));

    // A page's form values: the page storage is made anew.
    HtmlDocument page = HtmlDocument::fromText(kPage);
    page.elementById(QStringLiteral("txtName")).setValue(QStringLiteral("typed"));
    page.elementById(QStringLiteral("optOk")).setChecked(true);
    // The page storage is recreated, so the old pictchart stream is gone. The checkbox entry uses
    // tag 5, the lowercased id "optok" and a boolean value.
    store.SavePageData(QStringLiteral("C1"), QStringLiteral("p1"), page);
    EXPECT_EQ(streamBytes(path, QStringLiteral("C1/p1/Data")).toHex(),
              (le32(2) + le32(1) + str(QStringLiteral("txtname")) + str(QStringLiteral("typed")) + le32(5)
               + str(QStringLiteral("optok")) + varBool(true) + le32(0))
                  .toHex());
    EXPECT_TRUE(streamBytes(path, QStringLiteral("C1/p1/pictchart")).isNull());
    // Nothing for an empty course id or a page without form elements.
    store.SavePageData(QString(), QStringLiteral("p1"), page);
    store.SavePageData(QStringLiteral("C5"), QStringLiteral("p1"), HtmlDocument::fromText(QStringLiteral("<p>x</p>")));
    // Neither call makes a storage; C5 stays absent.
    EXPECT_FALSE(tree().contains(QStringLiteral("C5")));

    // A visit: started by RestorePageData, recorded by AppendHistory.
    store.RestorePageData(QStringLiteral("C1"), QStringLiteral("p1"), page);
    store.AppendHistory(QStringLiteral("C1"), QStringLiteral("p1"));
    store.AppendHistory(QStringLiteral("C1"), QString()); // no page, no record
    const QByteArray history = streamBytes(path, QStringLiteral("User/History2"));
    // buildFull wrote two history records of 10 + 10 + 16 bytes each, so the new data starts at
    // 72. A 2-character string takes 10 bytes here (str("C1") + str("p1") spans 4 + 6 + 4 + 6).
    const QByteArray added = history.mid(2 * (10 + 10 + 16));
    EXPECT_EQ(added.left(4 + 6 + 4 + 6).toHex(), (str(QStringLiteral("C1")) + str(QStringLiteral("p1"))).toHex());
    // Exactly one record was added; the call without a page added none.
    EXPECT_EQ(added.size(), 4 + 6 + 4 + 6 + 16);

    // Results, text streams and workspaces.
    CDatabaseQA database;
    ASSERT_TRUE(store.LoadScore(QStringLiteral("C1"), database));
    database.results.at(QStringLiteral("q1"))->score = 5;
    // Saving under C3 creates that course storage; the archive carries the changed score 5 and the
    // original path.
    EXPECT_TRUE(store.SaveScore(QStringLiteral("C3"), database));
    EXPECT_EQ(streamBytes(path, QStringLiteral("C3/ ScoreDbg5")),
              scoreArchive(QStringLiteral("c1.qadb"), {{QStringLiteral("q1"), 5, 1}, {QStringLiteral("q2"), 0, 2}}));
    EXPECT_TRUE(store.WriteTextStream(QStringLiteral("C3"), QStringLiteral("Note"), QStringLiteral("hi")));
    // A text stream is a count of UTF-16 units followed by the units, without a terminator.
    EXPECT_EQ(streamBytes(path, QStringLiteral("C3/Note")), le32(2) + QByteArray("h\0i\0", 4));
    // An empty course id is refused.
    EXPECT_FALSE(store.WriteTextStream(QString(), QStringLiteral("Note"), QStringLiteral("hi")));

    Workspace workspace;
    workspace.text = QStringLiteral("layout");
    EXPECT_TRUE(store.SaveWorkspace(QStringLiteral("Mine"), workspace));
    // After the rename only "Ours" loads; the old name fails.
    EXPECT_TRUE(store.RenameWorkspace(QStringLiteral("Mine"), QStringLiteral("Ours")));
    Workspace loaded;
    EXPECT_TRUE(store.LoadWorkspace(QStringLiteral("Ours"), loaded));
    EXPECT_EQ(loaded.text, QStringLiteral("layout"));
    EXPECT_FALSE(store.LoadWorkspace(QStringLiteral("Mine"), loaded));
    EXPECT_TRUE(store.DeleteWorkspace(QStringLiteral("First")));
    // A second delete of the same name returns false.
    EXPECT_FALSE(store.DeleteWorkspace(QStringLiteral("First")));
    // Switching the toolset makes the workspace calls use Workspaces3.
    store.SetToolsetId(3);
    EXPECT_TRUE(store.LoadWorkspace(QStringLiteral("Three"), loaded)); // empty: loaded, nothing read
    StringList names;
    store.FillWorkspaceComboBox(names);
    EXPECT_EQ(names.items, QStringList{QStringLiteral("Three")});

    // Only page storages whose form holds no values go: "Empty" is removed, while p2 and C1 stay.
    store.RemoveEmptyPageStorages();
    EXPECT_TRUE(host.asked.isEmpty());
    store.Close();

    const StorageTest::TreeDump after = tree();
    EXPECT_FALSE(after.contains(QStringLiteral("Empty")));
    EXPECT_TRUE(after.contains(QStringLiteral("p2")));
    EXPECT_TRUE(after.contains(QStringLiteral("C1")));
    EXPECT_TRUE(after.contains(QStringLiteral("Workspaces0/Ours")));
    EXPECT_FALSE(after.contains(QStringLiteral("Workspaces0/First")));
    // Streams the test never wrote must come back unchanged.
    EXPECT_EQ(after.value(QStringLiteral("C1/ ScoreDbg5")), before.value(QStringLiteral("C1/ ScoreDbg5")));
    EXPECT_EQ(after.value(QStringLiteral("User/Data")), before.value(QStringLiteral("User/Data")));

    // Every file we write is one the independent reader accepts.
    QString error;
    // The file is read by olefile through the peer tools, and its tree must match ours entry for
    // entry.
    const StorageTest::TreeDump peer = StorageTest::olefileTree(path, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(peer, after);
}

TEST_F(UserFileTest, MergeAndImport)
{
    buildFull();
    const QString other = dir.filePath(QStringLiteral("other.dat"));
    {
        auto file = CompoundFile::create(other);
        putStream(file.value()->root(), QStringLiteral("User/Data"), userRecord(QStringLiteral("theirs"), 2, {}));
        putStream(file.value()->root(), QStringLiteral("C9/ ScoreDbg5"), scoreArchive(QStringLiteral("c9.qadb"), {}));
        putStream(file.value()->root(), QStringLiteral("C1/p7/Data"), formData(QStringLiteral("txt1"), QStringLiteral("x")));
    }
    CUserDataStorage store;
    ASSERT_TRUE(openForWriting(store));
    // Merging adds the other file's courses and pages, keeps this file's streams such as
    // C1/p1/pictchart and leaves this user record alone.
    EXPECT_TRUE(store.MergeUserFile(other));
    // A missing source file makes the merge return false.
    EXPECT_FALSE(store.MergeUserFile(dir.filePath(QStringLiteral("missing.dat"))));
    store.Close();
    StorageTest::TreeDump merged = tree();
    EXPECT_TRUE(merged.contains(QStringLiteral("C9/ ScoreDbg5")));
    EXPECT_TRUE(merged.contains(QStringLiteral("C1/p7/Data")));
    EXPECT_TRUE(merged.contains(QStringLiteral("C1/p1/pictchart")));
    EXPECT_EQ(streamBytes(path, QStringLiteral("User/Data")), userRecord(QStringLiteral("pw"), 2, QStringLiteral("C1")));

    // The other file has no workspaces of toolset 0: asked first; No keeps everything.
    ASSERT_TRUE(openForWriting(store));
    // The first import asks 9136 and gets No, so it returns false and changes nothing; the second
    // gets Yes.
    host.answers = {UserDataAnswer::No, UserDataAnswer::Yes};
    EXPECT_FALSE(store.ImportUserFile(other));
    ASSERT_EQ(host.ids(), QList<uint32_t>{9136});
    // The question names the other file by its base name in quotes.
    EXPECT_TRUE(host.asked.front().text.contains(QStringLiteral("\"other\"")));
    EXPECT_TRUE(store.ImportUserFile(other));
    store.Close();
    // Import, unlike merge, takes over the other file's user record.
    EXPECT_EQ(streamBytes(path, QStringLiteral("User/Data")), userRecord(QStringLiteral("theirs"), 2, {}));
}

TEST_F(UserFileTest, SlotsWithoutAFileOrReadOnly)
{
    buildFull();
    // The raw bytes are kept so the end of the first part can show nothing at all was written.
    const QByteArray bytes = fileBytes(path);
    CUserDataStorage store;
    HtmlDocument page = HtmlDocument::fromText(kPage);
    CDatabaseQA database;
    Workspace workspace;
    // Each write slot either returns false or does nothing, first with no file and then on a
    // read-only one.
    auto everyWrite = [&] {
        EXPECT_FALSE(store.SaveScore(QStringLiteral("C1"), database));
        store.SavePageData(QStringLiteral("C1"), QStringLiteral("p1"), page);
        store.AppendHistory(QStringLiteral("C1"), QStringLiteral("p1"));
        EXPECT_FALSE(store.WriteTextStream(QStringLiteral("C1"), QStringLiteral("T"), QStringLiteral("t")));
        EXPECT_FALSE(store.SaveWorkspace(QStringLiteral("W"), workspace));
        EXPECT_FALSE(store.MergeUserFile(path));
    };
    everyWrite();
    // Without an open file the history XML is empty.
    EXPECT_EQ(store.GetHistoryXml(QString()), QString());
    ASSERT_TRUE(store.OpenFile(path, false));
    everyWrite();
    store.Close();
    // Writes on a read-only open leave the file byte for byte as it was.
    EXPECT_EQ(fileBytes(path), bytes);
    EXPECT_TRUE(host.asked.isEmpty());

    // A file that is not there: message 9119 with the path.
    EXPECT_FALSE(store.OpenFile(dir.filePath(QStringLiteral("none.dat")), true));
    ASSERT_EQ(host.ids(), QList<uint32_t>{9119});
    EXPECT_TRUE(host.asked.front().text.startsWith(dir.filePath(QStringLiteral("none.dat"))));

    // A user file without "User": nothing is recorded, nothing is said.
    QFile::remove(path);
    {
        auto file = CompoundFile::create(path);
        putStream(file.value()->root(), QStringLiteral("C1/Text"), QByteArray(4, '\0'));
    }
    // The file has no "User" storage, so AppendHistory has nowhere to record the visit.
    ASSERT_TRUE(store.OpenForWriting(path, false));
    const QByteArray without = fileBytes(path);
    store.AppendHistory(QStringLiteral("C1"), QStringLiteral("p1"));
    store.Close();
    // Opening, appending and closing leave such a file's bytes unchanged.
    EXPECT_EQ(fileBytes(path), without);
}

} // namespace
