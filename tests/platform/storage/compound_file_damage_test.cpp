// ctest-label: compoundfile
// Damaged files, written by hand from the documented layout
// (tests/data/storage/make_fixtures.py): what fails the open, what marks one
// element damaged while the rest works, what only strict reading refuses,
// and the repair save with its backup.
#include "platform/storage/compound_file.h"
#include "tests/platform/storage/peer_tools.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace StorageTest;

namespace {

// Rebuilds the fixtures' stream content byte by byte: for tag 1, byte 2 is 7 + 26 = 33; the & 0xFF
// does the mod 256.
QByteArray base(int tag, int size)
{
    // The fixtures' content: byte i of the stream tagged t is (7t + 13i) mod 256.
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((tag * 7 + i * 13) & 0xFF);
    return bytes;
}

// The tree of base.cfb as dumpTree reports it: each path maps to a digest of the stream's bytes,
// or to "storage" for a storage.
TreeDump baseTree()
{
    return {{QStringLiteral("Good"), streamDigest(base(1, 100))},
            {QStringLiteral("Big"), streamDigest(base(2, 5000))},
            {QStringLiteral("Sub"), QStringLiteral("storage")},
            {QStringLiteral("Sub/Inner"), streamDigest(base(3, 70))}};
}

TEST(DamagedFixtures, BaseFileReadsStrictly)
{
    auto file = CompoundFile::open(fixture(QStringLiteral("base.cfb")), StorageAccess::ReadOnly, ReadMode::Strict);
    ASSERT_TRUE(file.ok()) << qPrintable(file.error().describe());
    // dumpTree covers the whole tree, so any element missing, added or changed shows up in this
    // one comparison.
    EXPECT_EQ(dumpTree(file.value()->root()), baseTree());
}

struct OpenFault
{
    const char* file;
    // The HRESULT the failed open must carry.
    HRESULT hr;
};

class OpenFaultTest : public testing::TestWithParam<OpenFault>
{
};

TEST_P(OpenFaultTest, FailsTheOpenWithItsError)
{
    const QString path = fixture(QStringLiteral("open/") + QLatin1String(GetParam().file));
    auto file = CompoundFile::open(path, StorageAccess::ReadOnly);
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(file.error().hr, GetParam().hr) << qPrintable(file.error().describe());
    // The error text must name the path of the file that failed.
    EXPECT_TRUE(file.error().text.contains(path)) << qPrintable(file.error().text);
    // A failed open holds no lock.
    EXPECT_EQ(run(QStringLiteral("flock"), {QStringLiteral("-n"), path, QStringLiteral("true")}).exitCode, 0);
    // The same bytes from memory fail alike.
    QFile device(path);
    // Opening the same bytes through a QIODevice must fail with the same HRESULT as opening the
    // path.
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    EXPECT_EQ(CompoundFile::open(&device).error().hr, GetParam().hr);
}

// Header faults give InvalidHeader, while faults in the allocation tables, the directory or the
// mini stream give DocfileCorrupt; each test is named after its fixture file without the
// extension.
INSTANTIATE_TEST_SUITE_P(Fixtures, OpenFaultTest,
                         testing::Values(OpenFault{"not_compound.bin", StorageHr::InvalidHeader},
                                         OpenFault{"short_header.cfb", StorageHr::InvalidHeader},
                                         OpenFault{"sector_1024.cfb", StorageHr::InvalidHeader},
                                         OpenFault{"mini_sector_128.cfb", StorageHr::InvalidHeader},
                                         OpenFault{"cutoff_8192.cfb", StorageHr::InvalidHeader},
                                         OpenFault{"major_5.cfb", StorageHr::InvalidHeader},
                                         OpenFault{"byte_order.cfb", StorageHr::InvalidHeader},
                                         OpenFault{"fat_count_huge.cfb", StorageHr::DocfileCorrupt},
                                         OpenFault{"fat_sector_outside.cfb", StorageHr::DocfileCorrupt},
                                         OpenFault{"difat_loop.cfb", StorageHr::DocfileCorrupt},
                                         OpenFault{"dir_chain_loop.cfb", StorageHr::DocfileCorrupt},
                                         OpenFault{"dir_chain_free.cfb", StorageHr::DocfileCorrupt},
                                         OpenFault{"dir_start_outside.cfb", StorageHr::DocfileCorrupt},
                                         OpenFault{"root_not_root.cfb", StorageHr::DocfileCorrupt},
                                         OpenFault{"root_tree_outside.cfb", StorageHr::DocfileCorrupt},
                                         OpenFault{"root_tree_twice.cfb", StorageHr::DocfileCorrupt},
                                         OpenFault{"root_duplicate.cfb", StorageHr::DocfileCorrupt},
                                         OpenFault{"minifat_loop.cfb", StorageHr::DocfileCorrupt},
                                         OpenFault{"ministream_outside.cfb", StorageHr::DocfileCorrupt},
                                         OpenFault{"ministream_too_long.cfb", StorageHr::DocfileCorrupt}),
                         [](const auto& info) { return QString::fromLatin1(info.param.file).section(QLatin1Char('.'), 0, 0).toStdString(); });

// Only the signature is checked: a short or corrupt file with the signature counts, while a file
// without it or a missing path does not.
TEST(DamagedFixtures, SignatureAloneMakesACompoundFile)
{
    EXPECT_TRUE(CompoundFile::isCompoundFile(fixture(QStringLiteral("open/short_header.cfb"))));
    EXPECT_TRUE(CompoundFile::isCompoundFile(fixture(QStringLiteral("open/dir_chain_loop.cfb"))));
    EXPECT_FALSE(CompoundFile::isCompoundFile(fixture(QStringLiteral("open/not_compound.bin"))));
    EXPECT_FALSE(CompoundFile::isCompoundFile(fixture(QStringLiteral("no such file"))));
}

struct ElementFault
{
    const char* file;
    const char* damaged; // the element listed as damaged; what lies below it is not listed
};

class ElementFaultTest : public testing::TestWithParam<ElementFault>
{
};

TEST_P(ElementFaultTest, MarksOneElementWhileTheRestWorks)
{
    const QString path = fixture(QStringLiteral("element/") + QLatin1String(GetParam().file));
    const QString damaged = QLatin1String(GetParam().damaged);
    auto file = CompoundFile::open(path, StorageAccess::ReadOnly);
    ASSERT_TRUE(file.ok()) << qPrintable(file.error().describe());
    // The open succeeds despite the damage, and everything below is checked against this root.
    const Storage root = file.value()->root();

    // Starts from the base tree and removes the damaged element with all below it; when the
    // damaged key starts with '#', "Good" is removed instead, and the '#' key is added in its
    // place.
    TreeDump expected = baseTree();
    for (const QString& key : expected.keys())
        if (key == damaged || key.startsWith(damaged + QLatin1Char('/')) || (damaged.startsWith(QLatin1Char('#')) && key == QStringLiteral("Good")))
            expected.remove(key);
    // The damaged element itself appears once, with the value "damaged".
    expected[damaged] = QStringLiteral("damaged");
    EXPECT_EQ(dumpTree(root), expected);

    const auto listed = root.entries();
    ASSERT_TRUE(listed.ok());
    // The damaged entry carries a damage description, and opening it as a storage or stream,
    // whichever its kind, fails with DocfileCorrupt.
    for (const StorageEntry& e : listed.value())
        if (e.name == damaged) {
            EXPECT_FALSE(e.damage.isEmpty());
            const HRESULT openHr = e.kind == StorageEntry::Kind::Storage
                                       ? root.openStorage(e.name, StorageAccess::ReadOnly).error().hr
                                       : root.openStream(e.name, StorageAccess::ReadOnly).error().hr;
            EXPECT_EQ(openHr, StorageHr::DocfileCorrupt);
        }
    // The file is closed before the strict open, which must refuse the same file outright.
    file.value()->close();
    EXPECT_FALSE(CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict).ok());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ElementFaultTest,
                         testing::Values(ElementFault{"stream_outside.cfb", "Big"},
                                         ElementFault{"stream_loop.cfb", "Big"},
                                         ElementFault{"stream_into_reserved.cfb", "Big"},
                                         ElementFault{"stream_too_long.cfb", "Big"},
                                         ElementFault{"stream_huge.cfb", "Big"},
                                         ElementFault{"stream_claimed_twice.cfb", "Big"},
                                         ElementFault{"mini_outside.cfb", "Good"},
                                         ElementFault{"storage_tree_outside.cfb", "Sub"},
                                         ElementFault{"storage_duplicate.cfb", "Sub"},
                                         ElementFault{"name_odd_length.cfb", "#1"},
                                         ElementFault{"name_not_terminated.cfb", "#1"},
                                         ElementFault{"unknown_type.cfb", "Good"}),
                         [](const auto& info) { return QString::fromLatin1(info.param.file).section(QLatin1Char('.'), 0, 0).toStdString(); });

TEST(DamagedFixtures, StoragesDeeperThanAThousandLevelsAreDamaged)
{
    // Opened read-write so that creating at the deepest level can be tried; discard at the end
    // keeps the fixture file unchanged.
    auto file = CompoundFile::open(fixture(QStringLiteral("element/nested_too_deep.cfb")), StorageAccess::ReadWrite);
    ASSERT_TRUE(file.ok()) << qPrintable(file.error().describe());
    Storage at = file.value()->root();
    // Opens S1 to S999 one inside the other; at then sits 999 levels down, and its one child,
    // S1000, must be listed as damaged.
    for (int level = 1; level < 1000; ++level) {
        auto next = at.openStorage(QStringLiteral("S%1").arg(level), StorageAccess::ReadWrite);
        ASSERT_TRUE(next.ok()) << level << qPrintable(next.error().describe());
        at = next.value();
    }
    const auto entries = at.entries().value();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, QStringLiteral("S1000"));
    EXPECT_TRUE(entries[0].damaged);
    // Nor is one created at that depth.
    EXPECT_FALSE(at.createStorage(QStringLiteral("Other"), CreateMode::FailIfExists).ok());
    // A stream can still be created at that depth; only new storages are refused there.
    EXPECT_TRUE(at.createStream(QStringLiteral("Stream"), CreateMode::FailIfExists).ok());
    file.value()->discard();
}

class StrictOnlyTest : public testing::TestWithParam<const char*>
{
};

// The lenient open must show the full base tree, while the strict open refuses the same file with
// InvalidHeader.
TEST_P(StrictOnlyTest, LenientReadsWhatStrictRefuses)
{
    const QString path = fixture(QStringLiteral("strict/") + QLatin1String(GetParam()));
    auto lenient = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Lenient);
    ASSERT_TRUE(lenient.ok()) << qPrintable(lenient.error().describe());
    EXPECT_EQ(dumpTree(lenient.value()->root()), baseTree());
    // The lenient file is closed before the same path is opened again strictly.
    lenient.value()->close();
    auto strict = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict);
    ASSERT_FALSE(strict.ok());
    EXPECT_EQ(strict.error().hr, StorageHr::InvalidHeader) << qPrintable(strict.error().describe());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, StrictOnlyTest,
                         testing::Values("minor_version.cfb", "header_clsid.cfb", "reserved_fields.cfb", "transaction.cfb",
                                         "dir_count_v3.cfb", "stream_times.cfb", "red_root.cfb", "mis_sorted.cfb",
                                         "unzeroed_unused.cfb", "short_last_sector.cfb", "v3_size_high_bits.cfb"),
                         [](const auto& info) { return QString::fromLatin1(info.param).section(QLatin1Char('.'), 0, 0).toStdString(); });

// The repair path: a save of a file with a damaged element keeps the old file
// as a backup, writes the file without the element and names it.
class RepairTest : public testing::Test
{
protected:
    // The damaged fixture is copied to a temporary file, since the repair save rewrites it and
    // writes backups next to it.
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("learner.dat"));
        original = readAll(fixture(QStringLiteral("element/stream_loop.cfb")));
        writeAll(path, original);
    }

    // Opens the file, changes one stream and closes it.
    SaveResult editAndClose(const BackupHooks& hooks = {})
    {
        // The open must succeed despite the damaged Big stream; if it does not, the failure is
        // recorded and an empty SaveResult is returned.
        auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
        EXPECT_TRUE(file.ok());
        if (!file.ok())
            return {};
        // Hooks are set before any change, so the backup taken when close saves the file uses
        // them.
        file.value()->setBackupHooksForTesting(hooks);
        // Replace creates "New" or overwrites it; the write gives close a change to save.
        auto stream = file.value()->root().createStream(QStringLiteral("New"), CreateMode::Replace);
        stream.value()->write("fresh");
        return file.value()->close();
    }

    QTemporaryDir dir;
    QString path;
    QByteArray original;
};

TEST_F(RepairTest, SaveKeepsTheOldFileAndLeavesTheDamagedStreamOut)
{
    const SaveResult saved = editAndClose();
    ASSERT_TRUE(saved.ok()) << qPrintable(saved.error.describe());
    // The first free backup name is the path plus ".bak", and it holds the original bytes.
    EXPECT_EQ(saved.backupPath, path + QStringLiteral(".bak"));
    EXPECT_EQ(readAll(saved.backupPath), original);
    // dropped names the damaged stream that the saved file leaves out.
    EXPECT_EQ(saved.dropped, QStringList{QStringLiteral("Big")});

    TreeDump expected = baseTree();
    expected.remove(QStringLiteral("Big"));
    expected[QStringLiteral("New")] = streamDigest("fresh");
    // The repaired file must pass strict reading, and the peer tool olefileTree must read the same
    // tree from it.
    auto reread = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict);
    ASSERT_TRUE(reread.ok()) << qPrintable(reread.error().describe());
    EXPECT_EQ(dumpTree(reread.value()->root()), expected);
    QString error;
    EXPECT_EQ(olefileTree(path, &error), expected) << qPrintable(error);
}

TEST_F(RepairTest, BackupThatCannotBeWrittenFailsTheSave)
{
    BackupHooks hooks;
    // The hook makes the backup copy fail partway; the save then fails, the file keeps its
    // original bytes and no partial .bak is left.
    hooks.failCopyAfter = 1000;
    const SaveResult saved = editAndClose(hooks);
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(readAll(path), original);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bak")));
}

TEST_F(RepairTest, BackupTakesTheNextFreeNameAndKeepsOlderOnes)
{
    // With .bak and .1.bak taken, the backup goes to .2.bak, and the older two keep their content.
    writeAll(path + QStringLiteral(".bak"), "oldest");
    writeAll(path + QStringLiteral(".1.bak"), "older");
    const SaveResult saved = editAndClose();
    ASSERT_TRUE(saved.ok()) << qPrintable(saved.error.describe());
    EXPECT_EQ(saved.backupPath, path + QStringLiteral(".2.bak"));
    EXPECT_EQ(readAll(path + QStringLiteral(".2.bak")), original);
    EXPECT_EQ(readAll(path + QStringLiteral(".bak")), "oldest");
    EXPECT_EQ(readAll(path + QStringLiteral(".1.bak")), "older");
}

TEST_F(RepairTest, NameTakenBetweenCheckAndWriteIsSkipped)
{
    BackupHooks hooks;
    // beforeTake runs just before a backup name is taken; writing .bak at that moment takes the
    // name after it was found free, so the save moves on to .1.bak and leaves the raced file
    // alone.
    hooks.beforeTake = [this](const QString& name) {
        if (name == path + QStringLiteral(".bak"))
            writeAll(name, "raced");
    };
    const SaveResult saved = editAndClose(hooks);
    ASSERT_TRUE(saved.ok()) << qPrintable(saved.error.describe());
    EXPECT_EQ(saved.backupPath, path + QStringLiteral(".1.bak"));
    EXPECT_EQ(readAll(path + QStringLiteral(".bak")), "raced");
    EXPECT_EQ(readAll(saved.backupPath), original);
}

TEST(Backup, RenameNeverReplacesAnExistingBackup)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("user.dat"));
    writeAll(path, "not a compound file");
    writeAll(path + QStringLiteral(".bak"), "earlier");
    // Rename mode moves the file itself to the backup name, so the path is gone afterwards; since
    // .bak exists, .1.bak is used.
    auto renamed = makeBackup(path, BackupMode::Rename);
    ASSERT_TRUE(renamed.ok()) << qPrintable(renamed.error().describe());
    EXPECT_EQ(renamed.value(), path + QStringLiteral(".1.bak"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(readAll(path + QStringLiteral(".1.bak")), "not a compound file");
    EXPECT_EQ(readAll(path + QStringLiteral(".bak")), "earlier");
}

} // namespace
