// ctest-label: compoundfile
// Trees we write, in versions 3 and 4, read back by our strict reader and by
// the independent peers (olefile, gsf) with the same names, sizes and bytes.
#include "platform/storage/compound_file.h"
#include "tests/platform/storage/peer_tools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace StorageTest;

namespace {

// Builds a tree under root and records in expected what it holds.
using Builder = std::function<void(const Storage& root, TreeDump& expected)>;

// Creates a stream with FailIfExists, so a builder that repeats a name fails. It asserts that
// every byte was written and records the digest under "path/name", or under the bare name when
// path is empty. An ASSERT here returns only from addStream.
void addStream(const Storage& storage, const QString& path, const QString& name, const QByteArray& bytes, TreeDump& expected)
{
    auto stream = storage.createStream(name, CreateMode::FailIfExists);
    ASSERT_TRUE(stream.ok()) << qPrintable(stream.error().describe());
    ASSERT_EQ(stream.value()->write(bytes), bytes.size());
    expected[path.isEmpty() ? name : path + QLatin1Char('/') + name] = streamDigest(bytes);
}

// The name becomes part of the generated test name, for example V3_Names.
struct TreeCase
{
    const char* name;
    Builder build;
};

const TreeCase kTrees[] = {
    {"Empty", [](const Storage&, TreeDump&) {}},
    {"StreamSizes",
     [](const Storage& root, TreeDump& expected) {
         // The sizes sit either side of 64, the mini-sector size, and 4096, the mini-stream
         // cutoff. The tag equals the size, so s0 is empty.
         for (int size : {0, 63, 64, 65, 4095, 4096, 4097})
             addStream(root, {}, QStringLiteral("s%1").arg(size), pattern(size, size), expected);
     }},
    {"LargeStreamNeedsDifat",
     [](const Storage& root, TreeDump& expected) {
         // 7864320 bytes is 15360 sectors of 512 in version 3. Each FAT sector maps 128 sectors,
         // so that needs 120 FAT sectors, more than the 109 the header lists.
         addStream(root, {}, QStringLiteral("large"), pattern(9, 7864320), expected);
         // A small stream alongside, so the mini stream and an extended FAT live in the same file.
         addStream(root, {}, QStringLiteral("small"), pattern(8, 100), expected);
     }},
    {"SixDeep",
     [](const Storage& root, TreeDump& expected) {
         // at moves down one level on each pass, starting at the root.
         Storage at = root;
         QString path;
         for (int level = 1; level <= 6; ++level) {
             const QString name = QStringLiteral("level%1").arg(level);
             auto created = at.createStorage(name, CreateMode::FailIfExists);
             ASSERT_TRUE(created.ok());
             path = path.isEmpty() ? name : path + QLatin1Char('/') + name;
             expected[path] = QStringLiteral("storage");
             // Each level gets a 200 * level byte stream (200 to 1200), all below the 4096 cutoff.
             addStream(created.value(), path, QStringLiteral("Data"), pattern(level, 200 * level), expected);
             at = created.value();
         }
     }},
    {"ThreeHundredSiblings",
     [](const Storage& root, TreeDump& expected) {
         // Sizes are (i * 37) % 5000, for example i = 200 → 2400 and i = 0 → 0. Three hundred
         // entries fill many directory sectors.
         for (int i = 0; i < 300; ++i)
             addStream(root, {}, QStringLiteral("n%1").arg(i), pattern(i, (i * 37) % 5000), expected);
     }},
    {"Names",
     [](const Storage& root, TreeDump& expected) {
         // 31 characters is the longest name that fits a directory entry with its terminator.
         addStream(root, {}, QStringLiteral("abcdefghijklmnopqrstuvwxyz01234"), pattern(1, 10), expected);
         addStream(root, {}, QStringLiteral(" ScoreDbg5"), pattern(2, 300), expected);
         // A leading control character, as in property-set stream names.
         addStream(root, {}, QStringLiteral("\x05SummaryInformation"), pattern(3, 50), expected);
         // Non-ASCII names for a storage and a stream, checked through every reader.
         auto storage = root.createStorage(QStringLiteral("Übungsstück äöü"), CreateMode::FailIfExists);
         ASSERT_TRUE(storage.ok());
         expected[QStringLiteral("Übungsstück äöü")] = QStringLiteral("storage");
         addStream(storage.value(), QStringLiteral("Übungsstück äöü"), QStringLiteral("Größe"), pattern(4, 5000), expected);
     }},
};

class TreeTest : public testing::TestWithParam<std::tuple<int, TreeCase>>
{
};

TEST_P(TreeTest, WrittenTreeReadsBackHereAndInPeers)
{
    // version is 3 or 4, and tree is one entry of kTrees.
    const auto& [version, tree] = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.dat"));
    TreeDump expected;
    {
        auto file = CompoundFile::create(path, version);
        ASSERT_TRUE(file.ok()) << qPrintable(file.error().describe());
        tree.build(file.value()->root(), expected);
        // close saves. The block ends the writer before the strict reread.
        const SaveResult saved = file.value()->close();
        ASSERT_TRUE(saved.ok()) << qPrintable(saved.error.describe());
    }

    auto reread = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict);
    ASSERT_TRUE(reread.ok()) << qPrintable(reread.error().describe());
    // The header's version must be the one requested at create.
    EXPECT_EQ(reread.value()->version(), version);
    EXPECT_EQ(dumpTree(reread.value()->root()), expected);
    reread.value()->close();

    QString error;
    EXPECT_EQ(olefileTree(path, &error), expected) << qPrintable(error);

    // gsf list shows only sizes, so each "size:sha1" value keeps the part before the colon, for
    // example "100:<hex>" → "100". Storages stay "storage".
    TreeDump sizes;
    for (auto it = expected.begin(); it != expected.end(); ++it)
        sizes[it.key()] = it.value() == QStringLiteral("storage") ? it.value() : it.value().section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(gsfList(path, &error), sizes) << qPrintable(error);
    // At most eight streams are compared through gsf cat, one process each. Keys are taken in map
    // order, and names holding character 5 are left out.
    int catted = 0;
    for (auto it = expected.begin(); it != expected.end() && catted < 8; ++it) {
        if (it.value() == QStringLiteral("storage") || it.key().contains(QChar(5)))
            continue;
        EXPECT_EQ(streamDigest(gsfCat(path, it.key())), it.value()) << qPrintable(it.key());
        ++catted;
    }
}

// Combine gives 2 × 6 = 12 cases, named like V4_SixDeep.
INSTANTIATE_TEST_SUITE_P(Versions, TreeTest, testing::Combine(testing::Values(3, 4), testing::ValuesIn(kTrees)),
                         [](const auto& info) {
                             return QStringLiteral("V%1_%2").arg(std::get<0>(info.param)).arg(QLatin1String(std::get<1>(info.param).name)).toStdString();
                         });

// olefile rewrites the streams with contents of the same sizes, 256 + 44 = 300 and 9000 bytes. A
// mini stream and a sector stream are both written by a peer.
TEST(TreeTest, OlefileWritesIntoOurFileAndWeReadItsBytes)
{
    for (int version : {3, 4}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("w.dat"));
        {
            auto file = CompoundFile::create(path, version);
            ASSERT_TRUE(file.ok());
            auto storage = file.value()->root().createStorage(QStringLiteral("User"), CreateMode::FailIfExists);
            for (const auto& [name, size] : {std::pair{QStringLiteral("Mini"), 300}, std::pair{QStringLiteral("Large"), 9000}}) {
                auto stream = storage.value().createStream(name, CreateMode::FailIfExists);
                stream.value()->write(pattern(1, size));
            }
            ASSERT_TRUE(file.value()->close().ok());
        }
        // DEFECT_UNSURE makes olefile fail on defects it is unsure of, so the test fails at this
        // step if olefile dislikes our file.
        const ProcessResult r = run(QStringLiteral("/usr/bin/python3"),
                                    {QStringLiteral("-c"),
                                     QStringLiteral("import olefile, sys\n"
                                                    "ole = olefile.OleFileIO(sys.argv[1], write_mode=True, raise_defects=olefile.DEFECT_UNSURE)\n"
                                                    "ole.write_stream('User/Mini', bytes(range(256)) + b'x' * 44)\n"
                                                    "ole.write_stream('User/Large', b'L' * 9000)\n"
                                                    "ole.close()\n"),
                                     path});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        // Lenient mode, since the file was last written by olefile.
        auto file = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Lenient);
        ASSERT_TRUE(file.ok()) << qPrintable(file.error().describe());
        auto user = file.value()->root().openStorage(QStringLiteral("User"), StorageAccess::ReadOnly);
        ASSERT_TRUE(user.ok());
        QByteArray mini;
        for (int i = 0; i < 256; ++i)
            mini.append(static_cast<char>(i));
        mini.append(QByteArray(44, 'x'));
        EXPECT_EQ(user.value().openStream(QStringLiteral("Mini"), StorageAccess::ReadOnly).value()->readAll(), mini);
        EXPECT_EQ(user.value().openStream(QStringLiteral("Large"), StorageAccess::ReadOnly).value()->readAll(), QByteArray(9000, 'L'));
    }
}

} // namespace
