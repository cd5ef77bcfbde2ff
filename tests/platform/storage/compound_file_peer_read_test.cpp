// ctest-label: compoundfile
// Files that other writers made, read as olefile reads them: gsf's createole
// from a folder tree, a version-4 file from libgsf, and MSI packages from wixl.
#include "platform/storage/compound_file.h"
#include "tests/platform/storage/peer_tools.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace StorageTest;

namespace {

// Opens the file read-only with our reader and dumps its tree. A failed open is a non-fatal
// failure that prints the error, and the empty dump it returns then fails the comparison in the
// caller.
TreeDump ours(const QString& path)
{
    auto file = CompoundFile::open(path, StorageAccess::ReadOnly);
    EXPECT_TRUE(file.ok()) << qPrintable(file.error().describe());
    return file.ok() ? dumpTree(file.value()->root()) : TreeDump();
}

TEST(PeerFiles, GsfCreateoleFolderTree)
{
    QTemporaryDir dir;
    // mkpath makes tree, tree/sub and tree/sub/deeper in one call, so writing sub/deeper/c finds
    // its folder.
    QDir(dir.path()).mkpath(QStringLiteral("tree/sub/deeper"));
    // Keys are relative to the tree folder, because createole runs inside it. Folders appear as
    // "storage" entries and the tree folder itself is not a key.
    TreeDump expected{{QStringLiteral("sub"), QStringLiteral("storage")}, {QStringLiteral("sub/deeper"), QStringLiteral("storage")}};
    // The sizes cover a small stream, one over and one at 4096 bytes, and a 10 << 20 =
    // 10485760-byte stream. The tag is size % 97, for example 100 → 3 and 5000 → 53, so each file
    // gets different bytes.
    const std::pair<const char*, int> files[] = {{"a.txt", 100}, {"sub/b.bin", 5000}, {"sub/deeper/c", 4096}, {"big", 10 << 20}};
    for (const auto& [name, size] : files) {
        const QByteArray bytes = pattern(size % 97, size);
        writeAll(dir.filePath(QStringLiteral("tree/") + QLatin1String(name)), bytes);
        // The slash-separated name matches the path form that both olefile and dumpTree report.
        expected[QLatin1String(name)] = streamDigest(bytes);
    }
    const QString path = dir.filePath(QStringLiteral("out.ole"));
    // The literal "sh" becomes $0, the tree folder $1 and the output $2. Passing the paths as
    // arguments keeps spaces in the temporary path out of the command text. Only "sub" is named,
    // yet the expected map holds everything below it.
    const ProcessResult r = run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cd \"$1\" && gsf createole \"$2\" a.txt sub big"),
                                                       QStringLiteral("sh"), dir.filePath(QStringLiteral("tree")), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    QString error;
    // olefile and our reader must each produce the same expected map, so both are checked against
    // the same content.
    EXPECT_EQ(olefileTree(path, &error), expected) << qPrintable(error);
    EXPECT_EQ(ours(path), expected);
}

TEST(PeerFiles, LibgsfVersion4)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v4.ole"));
    // The helper writes Top, Sub/Small and Sub/Large with 4096-byte sectors.
    const ProcessResult r = run(QStringLiteral(GSF_V4_WRITER), {path});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // The helper's byte formula is the same as pattern's, so pattern with tags 1, 2, 3 rebuilds
    // its stream contents.
    const TreeDump expected{{QStringLiteral("Top"), streamDigest(pattern(1, 5000))},
                            {QStringLiteral("Sub"), QStringLiteral("storage")},
                            {QStringLiteral("Sub/Small"), streamDigest(pattern(2, 100))},
                            {QStringLiteral("Sub/Large"), streamDigest(pattern(3, 10000))}};
    QString error;
    EXPECT_EQ(olefileTree(path, &error), expected) << qPrintable(error);
    EXPECT_EQ(ours(path), expected);
    // Opened again because ours() does not expose the file's version.
    auto file = CompoundFile::open(path, StorageAccess::ReadOnly);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.value()->version(), 4);
}

TEST(PeerFiles, WixlPackages)
{
    QTemporaryDir dir;
    writeAll(dir.filePath(QStringLiteral("readme.txt")), pattern(5, 3000));
    writeAll(dir.filePath(QStringLiteral("course.bin")), pattern(6, 70000));
    // wixl chooses the package's stream layout, so no expected tree is written out and olefile's
    // dump serves as the reference.
    const QByteArray wxs = R"(<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="Storage Test" Language="1033" Version="1.2.3" Manufacturer="Tessaly Tests"
           UpgradeCode="12345678-1234-1234-1234-123456789abc">
    <Package InstallerVersion="200" Compressed="yes" Comments="compound-file test package"/>
    <Media Id="1" Cabinet="data.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFilesFolder">
        <Directory Id="INSTALLDIR" Name="StorageTest">
          <Component Id="Files" Guid="87654321-4321-4321-4321-cba987654321">
            <File Id="Readme" Source="readme.txt"/>
            <File Id="Course" Source="course.bin"/>
          </Component>
        </Directory>
      </Directory>
    </Directory>
    <Feature Id="Main" Level="1"><ComponentRef Id="Files"/></Feature>
  </Product>
</Wix>
)";
    writeAll(dir.filePath(QStringLiteral("p.wxs")), wxs);
    const QString path = dir.filePath(QStringLiteral("p.msi"));
    // Running from the folder lets the Source="readme.txt" and "course.bin" paths in p.wxs
    // resolve.
    const ProcessResult r = run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cd \"$1\" && wixl -o p.msi p.wxs"), QStringLiteral("sh"), dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    QString error;
    const TreeDump peer = olefileTree(path, &error);
    // olefileTree returns an empty map on failure, and two empty maps would compare equal.
    ASSERT_FALSE(peer.isEmpty()) << qPrintable(error);
    EXPECT_EQ(ours(path), peer);
    // Our copy of the package reads the same in olefile.
    const QString copy = dir.filePath(QStringLiteral("copy.msi"));
    {
        // The block ends both files before olefile reads the copy. copyTo writes the whole tree,
        // and close saves it.
        auto source = CompoundFile::open(path, StorageAccess::ReadOnly);
        auto target = CompoundFile::create(copy);
        ASSERT_TRUE(source.value()->root().copyTo(target.value()->root()).ok());
        ASSERT_TRUE(target.value()->close().ok());
    }
    // The copy must read exactly like the package, MSI stream names included.
    EXPECT_EQ(olefileTree(copy, &error), peer) << qPrintable(error);
}

} // namespace
