// ctest-label: compoundfile
// Edits through the mapped calls: one table of operations on two files with
// the trees expected afterwards (also after a save and a strict re-read),
// then streams as devices and handles whose element went away.
#include "platform/archive/archive.h"
#include "platform/storage/compound_file.h"
#include "tests/platform/storage/peer_tools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace StorageTest;

namespace {

// "path=content" for streams, "path/" for storages, sorted.
QStringList textTree(const Storage& root)
{
    // Walks the tree breadth first, with the vector used as a queue, and carries each storage's
    // path as a prefix such as "Course1/Page1/". Child handles are opened read-only. The walk
    // stops at the first failed listing.
    QStringList lines;
    std::vector<std::pair<Storage, QString>> pending{{root, QString()}};
    while (!pending.empty()) {
        // Copies the front pair before erasing it, because erase would leave a reference to the
        // front dangling.
        auto [storage, prefix] = pending.front();
        pending.erase(pending.begin());
        const auto list = storage.entries();
        // A single "error …" line makes any comparison against an expected tree fail, and the
        // error text shows in the failure message.
        if (!list.ok())
            return {QStringLiteral("error ") + list.error().describe()};
        for (const StorageEntry& e : list.value()) {
            const QString path = prefix + e.name;
            if (e.kind == StorageEntry::Kind::Storage) {
                lines << path + QLatin1Char('/');
                // A storage adds its own "name/" line and is queued, so its children come out as
                // "name/child".
                pending.push_back({storage.openStorage(e.name, StorageAccess::ReadOnly).value(), path + QLatin1Char('/')});
            } else {
                // A stream becomes one line with its whole content read as UTF-8, for example
                // "Course1/ ScoreDbg5=s1".
                lines << path + QLatin1Char('=') + QString::fromUtf8(storage.openStream(e.name, StorageAccess::ReadOnly).value()->readAll());
            }
        }
    }
    // Sorting makes the comparison ignore the storage's own entry order. That order is checked
    // separately in Names.OrderIsShorterFirstThenUpperCase.
    lines.sort();
    return lines;
}

// Takes the list by value, so expected trees can be written in any order and sorted here.
QStringList sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

void put(const Storage& storage, const QString& name, const QByteArray& bytes)
{
    // Replace overwrites a stream of the same name. The ASSERT_TRUE only returns from this void
    // helper, so the test goes on but is already marked failed.
    auto stream = storage.createStream(name, CreateMode::Replace);
    ASSERT_TRUE(stream.ok());
    stream.value()->write(bytes);
}

Storage sub(const Storage& storage, const QString& name)
{
    // Creates the storage, or opens it read-write when it already exists. fillA and fillB can
    // therefore reach the same storage twice without an error.
    auto created = storage.createStorage(name, CreateMode::FailIfExists);
    return created.ok() ? created.value() : storage.openStorage(name, StorageAccess::ReadWrite).value();
}

Storage at(const Storage& root, const QString& path)
{
    // Follows a slash-separated path from the root, opening every part read-write. An empty path
    // yields the root itself, and repeated slashes are skipped.
    Storage s = root;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        s = s.openStorage(part, StorageAccess::ReadWrite).value();
    return s;
}

// File A: the learner's file. File B: another one to merge or import.
void fillA(const Storage& root)
{
    // Builds the tree listed in kTreeA. The stream name " ScoreDbg5" keeps its leading space.
    put(sub(root, QStringLiteral("User")), QStringLiteral("Data"), "u");
    Storage course = sub(root, QStringLiteral("Course1"));
    put(course, QStringLiteral(" ScoreDbg5"), "s1");
    put(sub(course, QStringLiteral("Page1")), QStringLiteral("Data"), "p1");
    put(root, QStringLiteral("Text"), "t");
}

void fillB(const Storage& root)
{
    // Overlaps file A on purpose. Course1 has a different " ScoreDbg5" and a Page2. USER differs
    // from A's User only in case. Text is a storage here but a stream in A. The copyTo cases rely
    // on these clashes.
    Storage course = sub(root, QStringLiteral("Course1"));
    put(course, QStringLiteral(" ScoreDbg5"), "s2");
    put(sub(course, QStringLiteral("Page2")), QStringLiteral("Data"), "p2");
    put(sub(root, QStringLiteral("USER")), QStringLiteral("Data"), "u2");
    put(sub(root, QStringLiteral("Workspaces3")), QStringLiteral("ws"), "w");
    put(sub(root, QStringLiteral("Text")), QStringLiteral("Inside"), "i");
}

// Expected text tree of file A after fillA. It is unsorted and goes through sorted() before every
// comparison.
const QStringList kTreeA{QStringLiteral("Text=t"), QStringLiteral("User/"), QStringLiteral("Course1/"),
                         QStringLiteral("User/Data=u"), QStringLiteral("Course1/Page1/"),
                         QStringLiteral("Course1/ ScoreDbg5=s1"), QStringLiteral("Course1/Page1/Data=p1")};

// One edit on the two opened files. The returned error's hr must equal hr, and each tree list
// gives the tree expected after the edit.
struct EditCase
{
    const char* name;
    std::function<StorageError(const Storage& a, const Storage& b)> edit;
    HRESULT hr;
    QStringList treeA; // empty: unchanged
    QStringList treeB; // empty: unchanged
};

// Reduces a result to its error. A default StorageError stands for success, which the table checks
// as StorageHr::Ok.
StorageError streamError(const StorageResult<std::unique_ptr<StorageStream>>& r) { return r.ok() ? StorageError() : r.error(); }
StorageError storageError(const StorageResult<Storage>& r) { return r.ok() ? StorageError() : r.error(); }

// Names are matched without regard to case. "text" clashes with "Text", "user" renames User, and
// "course1" replaces Course1 and keeps the new spelling. Every failing case expects both trees
// unchanged. In CopyToMergesWithExclusions, "user" and "TEXT" exclude User and Text. Course1 is
// then merged: " ScoreDbg5" takes B's "s2", Page2 is added and Page1 is kept. When only User is
// excluded, B's Text storage meets A's Text stream, and the copy fails without touching A.
const EditCase kEdits[] = {
    {"CreateFailIfExists", [](const Storage& a, const Storage&) { return streamError(a.createStream(QStringLiteral("text"), CreateMode::FailIfExists)); },
     StorageHr::FileAlreadyExists, {}, {}},
    {"CreateStreamReplacesStorage", [](const Storage& a, const Storage&) { return streamError(a.createStream(QStringLiteral("User"), CreateMode::Replace)); },
     StorageHr::Ok,
     {QStringLiteral("Text=t"), QStringLiteral("User="), QStringLiteral("Course1/"), QStringLiteral("Course1/Page1/"),
      QStringLiteral("Course1/ ScoreDbg5=s1"), QStringLiteral("Course1/Page1/Data=p1")}, {}},
    {"CreateStorageReplacesItsContent", [](const Storage& a, const Storage&) { return storageError(a.createStorage(QStringLiteral("course1"), CreateMode::Replace)); },
     StorageHr::Ok, {QStringLiteral("Text=t"), QStringLiteral("User/"), QStringLiteral("course1/"), QStringLiteral("User/Data=u")}, {}},
    {"DestroyTakesTheContent", [](const Storage& a, const Storage&) { return a.destroy(QStringLiteral("Course1")); },
     StorageHr::Ok, {QStringLiteral("Text=t"), QStringLiteral("User/"), QStringLiteral("User/Data=u")}, {}},
    {"DestroyMissing", [](const Storage& a, const Storage&) { return a.destroy(QStringLiteral("Nothing")); }, StorageHr::FileNotFound, {}, {}},
    {"RenameOntoAnotherElement", [](const Storage& a, const Storage&) { return a.rename(QStringLiteral("Text"), QStringLiteral("user")); },
     StorageHr::FileAlreadyExists, {}, {}},
    {"RenameByCase", [](const Storage& a, const Storage&) { return a.rename(QStringLiteral("user"), QStringLiteral("USER")); },
     StorageHr::Ok, {QStringLiteral("Text=t"), QStringLiteral("USER/"), QStringLiteral("Course1/"), QStringLiteral("USER/Data=u"),
                     QStringLiteral("Course1/Page1/"), QStringLiteral("Course1/ ScoreDbg5=s1"), QStringLiteral("Course1/Page1/Data=p1")}, {}},
    {"RenameToLongerNameResorts", [](const Storage& a, const Storage&) { return a.rename(QStringLiteral("Text"), QStringLiteral("Texts and more")); },
     StorageHr::Ok, {QStringLiteral("User/"), QStringLiteral("Course1/"), QStringLiteral("Texts and more=t"), QStringLiteral("User/Data=u"),
                     QStringLiteral("Course1/Page1/"), QStringLiteral("Course1/ ScoreDbg5=s1"), QStringLiteral("Course1/Page1/Data=p1")}, {}},
    {"MoveIntoOwnDescendant",
     [](const Storage& a, const Storage&) { return a.moveElement(QStringLiteral("Course1"), at(a, QStringLiteral("Course1/Page1")), QStringLiteral("X"), TransferMode::Move); },
     StorageHr::AccessDenied, {}, {}},
    {"CopyIntoItself",
     [](const Storage& a, const Storage&) { return a.moveElement(QStringLiteral("Course1"), at(a, QStringLiteral("Course1")), QStringLiteral("X"), TransferMode::Copy); },
     StorageHr::AccessDenied, {}, {}},
    {"MoveOntoExistingName",
     [](const Storage& a, const Storage&) { return a.moveElement(QStringLiteral("Text"), at(a, QStringLiteral("User")), QStringLiteral("data"), TransferMode::Move); },
     StorageHr::FileAlreadyExists, {}, {}},
    {"MoveStreamIntoStorage",
     [](const Storage& a, const Storage&) { return a.moveElement(QStringLiteral("Text"), at(a, QStringLiteral("User")), QStringLiteral("Moved"), TransferMode::Move); },
     StorageHr::Ok, {QStringLiteral("User/"), QStringLiteral("Course1/"), QStringLiteral("User/Data=u"), QStringLiteral("User/Moved=t"),
                     QStringLiteral("Course1/Page1/"), QStringLiteral("Course1/ ScoreDbg5=s1"), QStringLiteral("Course1/Page1/Data=p1")}, {}},
    {"CopyStorageWithinTheFile",
     [](const Storage& a, const Storage&) { return a.moveElement(QStringLiteral("Course1"), a, QStringLiteral("Course2"), TransferMode::Copy); },
     StorageHr::Ok, kTreeA + QStringList{QStringLiteral("Course2/"), QStringLiteral("Course2/Page1/"), QStringLiteral("Course2/ ScoreDbg5=s1"),
                                         QStringLiteral("Course2/Page1/Data=p1")}, {}},
    {"MoveBetweenFiles",
     [](const Storage& a, const Storage& b) { return b.moveElement(QStringLiteral("Workspaces3"), a, QStringLiteral("Workspaces3"), TransferMode::Move); },
     StorageHr::Ok, kTreeA + QStringList{QStringLiteral("Workspaces3/"), QStringLiteral("Workspaces3/ws=w")},
     {QStringLiteral("Text/"), QStringLiteral("USER/"), QStringLiteral("Course1/"), QStringLiteral("Text/Inside=i"), QStringLiteral("USER/Data=u2"),
      QStringLiteral("Course1/Page2/"), QStringLiteral("Course1/ ScoreDbg5=s2"), QStringLiteral("Course1/Page2/Data=p2")}},
    {"CopyToMergesWithExclusions",
     [](const Storage& a, const Storage& b) { return b.copyTo(a, {QStringLiteral("user"), QStringLiteral("TEXT")}); },
     StorageHr::Ok,
     {QStringLiteral("Text=t"), QStringLiteral("User/"), QStringLiteral("Course1/"), QStringLiteral("Workspaces3/"), QStringLiteral("User/Data=u"),
      QStringLiteral("Course1/Page1/"), QStringLiteral("Course1/Page2/"), QStringLiteral("Course1/ ScoreDbg5=s2"), QStringLiteral("Workspaces3/ws=w"),
      QStringLiteral("Course1/Page1/Data=p1"), QStringLiteral("Course1/Page2/Data=p2")}, {}},
    {"CopyToStreamMeetsStorageChangesNothing", [](const Storage& a, const Storage& b) { return b.copyTo(a, {QStringLiteral("User")}); },
     StorageHr::FileAlreadyExists, {}, {}},
    {"CopyToIntoOwnDescendant", [](const Storage& a, const Storage&) { return at(a, QStringLiteral("Course1")).copyTo(at(a, QStringLiteral("Course1/Page1"))); },
     StorageHr::AccessDenied, {}, {}},
    {"ReadOnlyHandleRefusesChanges",
     [](const Storage& a, const Storage&) { return streamError(a.openStorage(QStringLiteral("User"), StorageAccess::ReadOnly).value().createStream(QStringLiteral("X"), CreateMode::Replace)); },
     StorageHr::AccessDenied, {}, {}},
    {"NoMoreAccessThanTheParent",
     [](const Storage& a, const Storage&) {
         // The parent is opened read-only.
         const Storage readOnly = a.openStorage(QStringLiteral("Course1"), StorageAccess::ReadOnly).value();
         // Asking for read-write on a child of that parent is refused with AccessDenied, because a
         // child cannot get more access than its parent.
         return storageError(readOnly.openStorage(QStringLiteral("Page1"), StorageAccess::ReadWrite));
     },
     StorageHr::AccessDenied, {}, {}},
};

// Runs once for each kEdits entry, named after the entry.
class EditTest : public testing::TestWithParam<EditCase>
{
};

TEST_P(EditTest, LeavesTheExpectedTrees)
{
    const EditCase& c = GetParam();
    QTemporaryDir dir;
    // Both files live in a temporary folder that is removed when the test ends.
    const QString pathA = dir.filePath(QStringLiteral("a.dat")), pathB = dir.filePath(QStringLiteral("b.dat"));
    QStringList treeB;
    {
        // B is created with version 4. The strict re-read at the end checks that the version
        // survived.
        auto a = CompoundFile::create(pathA), b = CompoundFile::create(pathB, 4);
        ASSERT_TRUE(a.ok() && b.ok());
        fillA(a.value()->root());
        fillB(b.value()->root());
        // Checks the fill before editing, and records B's tree as the baseline for cases that
        // leave B unchanged.
        ASSERT_EQ(textTree(a.value()->root()), sorted(kTreeA));
        treeB = textTree(b.value()->root());
        // Closing saves both files. Their bytes are then kept, so a failed edit can be shown to
        // leave them byte for byte as saved.
        ASSERT_TRUE(a.value()->close().ok());
        ASSERT_TRUE(b.value()->close().ok());
    }
    const QByteArray bytesA = readAll(pathA), bytesB = readAll(pathB);
    {
        // Reopens both files read-write, so the edit works on the saved files rather than on the
        // objects that created them.
        auto a = CompoundFile::open(pathA, StorageAccess::ReadWrite), b = CompoundFile::open(pathB, StorageAccess::ReadWrite);
        ASSERT_TRUE(a.ok() && b.ok());
        const StorageError e = c.edit(a.value()->root(), b.value()->root());
        // On a mismatch, describe() is printed so the actual error can be seen.
        EXPECT_EQ(e.hr, c.hr) << qPrintable(e.describe());
        // An empty expected list means the tree must still match its pre-edit state.
        EXPECT_EQ(textTree(a.value()->root()), sorted(c.treeA.isEmpty() ? kTreeA : c.treeA));
        EXPECT_EQ(textTree(b.value()->root()), sorted(c.treeB.isEmpty() ? treeB : c.treeB));
        // After a successful edit, close() must save. After a failed one, neither file may report
        // changes and the bytes on disk must match.
        if (e.ok()) {
            ASSERT_TRUE(a.value()->close().ok());
            ASSERT_TRUE(b.value()->close().ok());
        } else {
            // A failed operation changed nothing: closing writes nothing.
            EXPECT_FALSE(a.value()->hasChanges());
            EXPECT_FALSE(b.value()->hasChanges());
            // The results of these close() calls are not checked; the byte comparisons that follow
            // are the check.
            a.value()->close();
            b.value()->close();
            EXPECT_EQ(readAll(pathA), bytesA);
            EXPECT_EQ(readAll(pathB), bytesB);
        }
    }
    // A strict read-only reopen shows that the saved files are well formed and that the edited
    // trees survived the save.
    auto a = CompoundFile::open(pathA, StorageAccess::ReadOnly, ReadMode::Strict);
    auto b = CompoundFile::open(pathB, StorageAccess::ReadOnly, ReadMode::Strict);
    ASSERT_TRUE(a.ok()) << qPrintable(a.error().describe());
    ASSERT_TRUE(b.ok()) << qPrintable(b.error().describe());
    EXPECT_EQ(b.value()->version(), 4);
    EXPECT_EQ(textTree(a.value()->root()), sorted(c.treeA.isEmpty() ? kTreeA : c.treeA));
    EXPECT_EQ(textTree(b.value()->root()), sorted(c.treeB.isEmpty() ? treeB : c.treeB));
}

// Uses each case's name as the test name.
INSTANTIATE_TEST_SUITE_P(Calls, EditTest, testing::ValuesIn(kEdits), [](const auto& info) { return std::string(info.param.name); });

TEST(Names, InvalidNamesAreRefusedEverywhere)
{
    QTemporaryDir dir;
    auto file = CompoundFile::create(dir.filePath(QStringLiteral("n.dat")));
    const Storage root = file.value()->root();
    put(root, QStringLiteral("ok"), "x");
    // The refused names are: empty, containing '/', '\\', ':' or '!', containing an embedded NUL,
    // and 32 characters long. Creating, renaming to and opening each one must give InvalidName.
    for (const QString& name : {QString(), QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("a:b"), QStringLiteral("a!b"),
                                QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QString(32, QLatin1Char('n'))}) {
        EXPECT_EQ(root.createStream(name, CreateMode::Replace).error().hr, StorageHr::InvalidName);
        EXPECT_EQ(root.createStorage(name, CreateMode::Replace).error().hr, StorageHr::InvalidName);
        EXPECT_EQ(root.rename(QStringLiteral("ok"), name).hr, StorageHr::InvalidName);
        EXPECT_EQ(root.openStream(name, StorageAccess::ReadOnly).error().hr, StorageHr::InvalidName);
    }
    // A 31-character name is accepted, so together with the loop this pins the limit at 31
    // characters.
    EXPECT_TRUE(root.createStream(QString(31, QLatin1Char('n')), CreateMode::FailIfExists).ok());
    // A control character at the start of a name is allowed.
    EXPECT_TRUE(root.createStream(QStringLiteral("\x01") + QStringLiteral("low"), CreateMode::FailIfExists).ok());
    // Discarding drops the file without saving.
    file.value()->discard();
}

TEST(Names, OrderIsShorterFirstThenUpperCase)
{
    QTemporaryDir dir;
    auto file = CompoundFile::create(dir.filePath(QStringLiteral("o.dat")));
    const Storage root = file.value()->root();
    // Empty streams are enough, because only the names are compared.
    for (const char* name : {"bb", "Ab", "a", "ä", "B", "aC", "Ä1"})
        put(root, QString::fromUtf8(name), "");
    QStringList names;
    const auto list = root.entries();
    for (const StorageEntry& e : list.value())
        names << e.name;
    // 'Ä' (U+00C4) sorts after 'B'; 'ä' upper-cases to 'Ä'.
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("B"), QString::fromUtf8("ä"), QStringLiteral("Ab"),
                                  QStringLiteral("aC"), QStringLiteral("bb"), QString::fromUtf8("Ä1")}));
    file.value()->discard();
}

TEST(Streams, ResizeAcrossTheMiniCutoffAndWritesPastTheEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.dat"));
    // 4000 bytes of test pattern. Resizing to 5000 moves the stream across the mini cutoff, and
    // resizing to 10 later moves it back below.
    QByteArray expected = pattern(1, 4000);
    {
        auto file = CompoundFile::create(path);
        auto stream = file.value()->root().createStream(QStringLiteral("S"), CreateMode::FailIfExists).take();
        stream->write(expected);
        // Growing the stream fills the new bytes 4000 to 4999 with zeros.
        ASSERT_TRUE(stream->resize(5000));
        expected.append(QByteArray(1000, '\0'));
        // Seeking to 6000 goes past the 5000-byte end. The write there zero-fills 5000 to 5999 and
        // ends the stream at 6003.
        ASSERT_TRUE(stream->seek(6000));
        stream->write("end");
        expected.append(QByteArray(1000, '\0')).append("end");
        EXPECT_EQ(stream->size(), 6003);
        // save() keeps the file open and the stream handle usable.
        ASSERT_TRUE(file.value()->save().ok());
        // The handle reads the saved file now.
        stream->seek(0);
        EXPECT_EQ(stream->readAll(), expected);
        // Shrinking after the save is kept only by the close that follows.
        ASSERT_TRUE(stream->resize(10));
        expected.truncate(10);
        ASSERT_TRUE(file.value()->close().ok());
    }
    auto file = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict);
    ASSERT_TRUE(file.ok()) << qPrintable(file.error().describe());
    auto stream = file.value()->root().openStream(QStringLiteral("S"), StorageAccess::ReadOnly).take();
    EXPECT_EQ(stream->readAll(), expected);
    // A read-only stream refuses writes and returns -1.
    EXPECT_EQ(stream->write("x"), -1);
}

TEST(Streams, HandlesOfDestroyedReplacedOrClosedElementsAreReverted)
{
    QTemporaryDir dir;
    auto file = CompoundFile::create(dir.filePath(QStringLiteral("r.dat")));
    const Storage root = file.value()->root();
    fillA(root);
    // Handles are taken before the changes, so the test can watch each one lose its element.
    auto text = root.openStream(QStringLiteral("Text"), StorageAccess::ReadWrite).take();
    const Storage user = root.openStorage(QStringLiteral("User"), StorageAccess::ReadWrite).value();
    auto userData = user.openStream(QStringLiteral("Data"), StorageAccess::ReadOnly).take();
    const Storage course = root.openStorage(QStringLiteral("Course1"), StorageAccess::ReadWrite).value();

    // Destroying the Text stream reverts the handle open on it. Reads then return -1 and
    // lastError() reports Reverted.
    ASSERT_TRUE(root.destroy(QStringLiteral("Text")).ok());
    char byte;
    EXPECT_EQ(text->read(&byte, 1), -1);
    EXPECT_EQ(text->lastError().hr, StorageHr::Reverted);
    // Replacing User with a new storage reverts both the old storage handle and the stream handle
    // opened through it.
    ASSERT_TRUE(root.createStorage(QStringLiteral("User"), CreateMode::Replace).ok());
    EXPECT_EQ(user.entries().error().hr, StorageHr::Reverted);
    EXPECT_EQ(userData->read(&byte, 1), -1);
    EXPECT_EQ(userData->lastError().hr, StorageHr::Reverted);
    // Course1 was not touched, so its handle is still usable at this point.
    EXPECT_TRUE(course.isValid());
    // Discarding reverts every handle still open, including the root.
    file.value()->discard();
    EXPECT_EQ(course.entries().error().hr, StorageHr::Reverted);
    EXPECT_EQ(root.createStream(QStringLiteral("x"), CreateMode::Replace).error().hr, StorageHr::Reverted);
    // Assigning an error result destroys the CompoundFile. Only after that does course.isValid()
    // turn false.
    file = StorageResult<std::unique_ptr<CompoundFile>>(StorageError());
    EXPECT_FALSE(course.isValid());
}

class Point : public CObject
{
public:
    Point() = default;
    Point(int32_t x, int32_t y) : x(x), y(y) {}
    // The class name and number this class is archived under. The loader finds the class by them
    // through the registry.
    ArchiveClass GetArchiveClass() const override { return {"CPoint3", 1}; }
    void Serialize(CArchive& ar) override
    {
        // Writing and reading must keep the same order, x before y, each as a 32-bit integer.
        if (ar.IsStoring()) {
            ar.WriteInt32(x);
            ar.WriteInt32(y);
        } else {
            x = ar.ReadInt32();
            y = ar.ReadInt32();
        }
    }
    int32_t x = 0, y = 0;
};

TEST(Streams, ArchiveObjectArrayGoesThroughAStream)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ws.dat"));
    std::vector<std::unique_ptr<Point>> points;
    for (int i = 0; i < 700; ++i)
        points.push_back(std::make_unique<Point>(i, -i));
    {
        auto file = CompoundFile::create(path);
        auto ws = file.value()->root().createStorage(QStringLiteral("Workspaces3"), CreateMode::Replace).value();
        auto stream = ws.createStream(QStringLiteral("Mine"), CreateMode::Replace).take();
        {
            CArchive ar(stream.get(), CArchive::store);
            ar.WriteString(u"workspace");
            ar.WriteObjectArray(points);
        }
        // The file object is then destroyed while still open. The lock test shows that this saves
        // like close().
        ASSERT_TRUE(ws.commit().ok());
    }
    // Without the registered class, the loader could not create Point objects from the archived
    // class name.
    ArchiveClassRegistry registry;
    registry.add<Point>();
    auto file = CompoundFile::open(path, StorageAccess::ReadOnly);
    auto stream = file.value()->root().openStorage(QStringLiteral("Workspaces3"), StorageAccess::ReadOnly).value()
                      .openStream(QStringLiteral("Mine"), StorageAccess::ReadOnly).take();
    CArchive ar(stream.get(), CArchive::load);
    ar.SetClassRegistry(&registry);
    EXPECT_EQ(ar.ReadString(), QStringLiteral("workspace"));
    const auto loaded = ar.ReadObjectArray<Point>();
    ASSERT_EQ(loaded.size(), points.size());
    EXPECT_EQ(loaded[699]->x, 699);
    EXPECT_EQ(loaded[699]->y, -699);
    // Zero bytes left shows the reader consumed exactly what was written. value_or(-1) makes a
    // missing value fail the check.
    EXPECT_EQ(ar.BytesLeft().value_or(-1), 0);
}

TEST(Streams, CopiesKeepClassIdentifierAndStateBits)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.dat"));
    // The fixture's "Sub" storage carries a class identifier and state bits, which the copy must
    // keep.
    auto source = CompoundFile::open(fixture(QStringLiteral("base.cfb")), StorageAccess::ReadOnly);
    ASSERT_TRUE(source.ok());
    QByteArray clsid;
    // The expected class identifier is the bytes 0 to 15 in order.
    for (int i = 0; i < 16; ++i)
        clsid.append(static_cast<char>(i));
    {
        auto target = CompoundFile::create(path);
        // Copies across files, from a read-only source into a new file, under a new name.
        ASSERT_TRUE(source.value()->root().moveElement(QStringLiteral("Sub"), target.value()->root(), QStringLiteral("Copy"), TransferMode::Copy).ok());
        ASSERT_TRUE(target.value()->close().ok());
    }
    auto copy = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict);
    const StorageEntry e = copy.value()->root().openStorage(QStringLiteral("Copy"), StorageAccess::ReadOnly).value().entry().value();
    EXPECT_EQ(e.clsid, clsid);
    EXPECT_EQ(e.stateBits, 0x2Au);
    // A non-zero creation time shows the copy records a timestamp.
    EXPECT_NE(e.created, 0u);
}

} // namespace
