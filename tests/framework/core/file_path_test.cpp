// ctest-label: classlib
#include "framework/core/file_path.h"

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "platform/resources/resource_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One parameter set: a path, the four parts Split should give, and GetFolder's result with and
// without a trailing separator.
struct SplitCase
{
    QString path;
    QString drive, folder, title, extension;
    QString folderWithSeparator; // GetFolder(true)
    QString folderWithout;       // GetFolder(false)
};

// Lets GoogleTest name a failing parameter by its path rather than by its raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.path.toStdString();
}

class SplitTest : public testing::TestWithParam<SplitCase> {};

// Split gives the drive without its colon, and the folder with slashes and no trailing separator,
// except that the root stays '/'. MakePath built from these parts must give the stored path back.
TEST_P(SplitTest, PartsAndFolder)
{
    const SplitCase& c = GetParam();
    const CFilePath path(c.path);
    QString drive, folder, title, extension;
    path.Split(&drive, &folder, &title, &extension);
    EXPECT_EQ(drive, c.drive);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(extension, c.extension);
    EXPECT_EQ(path.GetFileTitle(), c.title);
    EXPECT_EQ(path.GetExtension(), c.extension);
    EXPECT_EQ(path.GetFolder(true), c.folderWithSeparator);
    EXPECT_EQ(path.GetFolder(false), c.folderWithout);

    // Rebuilding from the parts gives the path again.
    CFilePath rebuilt;
    rebuilt.MakePath(drive, folder, title, extension);
    EXPECT_EQ(rebuilt.path(), path.path());
}

// Example: C:\file.txt splits into drive C, folder /, title file and extension txt, and GetFolder
// puts the drive back as C:/ or C:. A dot in a folder name, as in v1.2, is no extension, and in
// a.b.htm only the last dot splits. A path ending in a separator has no title.
INSTANTIATE_TEST_SUITE_P(
    Paths, SplitTest,
    testing::Values(
        SplitCase{u"/home/u/x.qadb"_s, {}, u"/home/u"_s, u"x"_s, u"qadb"_s, u"/home/u/"_s, u"/home/u"_s},
        SplitCase{u"/x.txt"_s, {}, u"/"_s, u"x"_s, u"txt"_s, u"/"_s, u"/"_s},
        SplitCase{u"C:\\file.txt"_s, u"C"_s, u"/"_s, u"file"_s, u"txt"_s, u"C:/"_s, u"C:"_s},
        SplitCase{u"c:/data/x.txt"_s, u"c"_s, u"/data"_s, u"x"_s, u"txt"_s, u"c:/data/"_s, u"c:/data"_s},
        SplitCase{u"\\\\server\\share\\dir\\a.b.htm"_s, {}, u"//server/share/dir"_s, u"a.b"_s, u"htm"_s,
                  u"//server/share/dir/"_s, u"//server/share/dir"_s},
        SplitCase{u"name"_s, {}, {}, u"name"_s, {}, {}, {}},
        SplitCase{u"sub/folder/"_s, {}, u"sub/folder"_s, {}, {}, u"sub/folder/"_s, u"sub/folder"_s},
        SplitCase{u"/opt/v1.2/prog"_s, {}, u"/opt/v1.2"_s, u"prog"_s, {}, u"/opt/v1.2/"_s, u"/opt/v1.2"_s},
        SplitCase{{}, {}, {}, {}, {}, {}, {}}));

// Backslashes are turned into slashes both by the constructor and by Assign.
TEST(FilePath, BackslashesBecomeSlashes)
{
    EXPECT_EQ(CFilePath(u"c:/data/x.txt"_s).path(), u"c:/data/x.txt"_s);
    EXPECT_EQ(CFilePath(u"c:\\data\\x.txt"_s).path(), u"c:/data/x.txt"_s);
    CFilePath path;
    path.Assign(u"a\\b/c"_s);
    EXPECT_EQ(path.path(), u"a/b/c"_s);
}

// MakePath puts a colon after the drive, one slash between folder and title and a dot before the
// extension. This holds whether or not the folder ends in a separator or the extension starts with
// a dot, and empty parts add nothing.
TEST(FilePath, MakePathAddsSeparatorAndDot)
{
    CFilePath path;
    path.MakePath(u"d"_s, u"\\data"_s, u"x"_s, u".txt"_s);
    EXPECT_EQ(path.path(), u"d:/data/x.txt"_s);
    path.MakePath({}, u"/data/"_s, u"x"_s, u"txt"_s);
    EXPECT_EQ(path.path(), u"/data/x.txt"_s);
    path.MakePath({}, {}, u"x"_s, {});
    EXPECT_EQ(path.path(), u"x"_s);
}

// One operation with an argument on a start path.
struct EditCase
{
    const char* operation;
    QString start;
    QString argument;
    QString expected;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.operation << "(" << c.start.toStdString() << ", " << c.argument.toStdString() << ")";
}

class EditTest : public testing::TestWithParam<EditCase> {};

// The operation is chosen by its name, so one table covers all five edits; an unknown name fails
// the case.
TEST_P(EditTest, Result)
{
    const EditCase& c = GetParam();
    CFilePath path(c.start);
    const std::string op = c.operation;
    if (op == "AddExtension")
        path.AddExtension(c.argument);
    else if (op == "SetExtension")
        path.SetExtension(c.argument);
    else if (op == "SetFileName")
        path.SetFileName(c.argument);
    else if (op == "SetFileTitle")
        path.SetFileTitle(c.argument);
    else if (op == "SetFolder")
        path.SetFolder(c.argument);
    else
        FAIL() << "unknown operation " << op;
    EXPECT_EQ(path.path(), c.expected);
}

// AddExtension leaves the path alone when it already ends in the extension, ignoring case, but
// otherwise adds it after any other extension, as a.txt.xml shows. SetExtension replaces only the
// last extension, and an empty one removes it together with its dot. An empty file name keeps the
// folder and its slash. SetFileTitle keeps a drive that has no folder. SetFolder on an empty path
// gives the folder alone.
INSTANTIATE_TEST_SUITE_P(
    Operations, EditTest,
    testing::Values(
        EditCase{"AddExtension", u"a.txt"_s, u"xml"_s, u"a.txt.xml"_s},
        EditCase{"AddExtension", u"a.XML"_s, u"xml"_s, u"a.XML"_s},
        EditCase{"AddExtension", u"a"_s, u"xml"_s, u"a.xml"_s},
        EditCase{"AddExtension", u"/d/a"_s, u".cab"_s, u"/d/a.cab"_s},
        EditCase{"AddExtension", u"/d/a.zip"_s, u".ZIP"_s, u"/d/a.zip"_s},
        EditCase{"SetExtension", u"/d/movie.swf"_s, u".jpeg"_s, u"/d/movie.jpeg"_s},
        EditCase{"SetExtension", u"/d/prog"_s, u"config"_s, u"/d/prog.config"_s},
        EditCase{"SetExtension", u"/d/a.b.c"_s, u"x"_s, u"/d/a.b.x"_s},
        EditCase{"SetExtension", u"/d/a.txt"_s, {}, u"/d/a"_s},
        EditCase{"SetFileName", u"/usr/bin/Quizmint"_s, u"Duzedorivu"_s, u"/usr/bin/Duzedorivu"_s},
        EditCase{"SetFileName", u"c:\\p\\a.txt"_s, u"b.htm"_s, u"c:/p/b.htm"_s},
        EditCase{"SetFileName", u"/p/a.txt"_s, {}, u"/p/"_s},
        EditCase{"SetFileTitle", u"/p/a.txt"_s, u"b"_s, u"/p/b.txt"_s},
        EditCase{"SetFileTitle", u"d:a.txt"_s, u"b"_s, u"d:b.txt"_s},
        EditCase{"SetFolder", u"/p/a.txt"_s, u"/exam"_s, u"/exam/a.txt"_s},
        EditCase{"SetFolder", u"a.txt"_s, u"c:\\exam\\"_s, u"c:/exam/a.txt"_s},
        EditCase{"SetFolder", {}, u"/exam"_s, u"/exam/"_s}));

// The file name is everything after the last slash, all dots included; nothing follows a trailing
// slash.
TEST(FilePath, FileName)
{
    EXPECT_EQ(CFilePath(u"/a/b.tar.gz"_s).GetFileName(), u"b.tar.gz"_s);
    EXPECT_EQ(CFilePath(u"/a/README"_s).GetFileName(), u"README"_s);
    EXPECT_EQ(CFilePath(u"/a/"_s).GetFileName(), QString());
}

TEST(FilePath, BackslashHelpers)
{
    struct Case { QString in, appended, removed; };
    // AppendBackslash adds a slash only when the text does not already end in / or \, so an empty
    // text becomes /. RemoveTrailingBackslash takes off at most one separator and leaves alone a
    // text that is only a separator; /a// shows this by becoming /a/.
    const Case cases[] = {
        {{}, u"/"_s, {}},
        {u"/"_s, u"/"_s, u"/"_s},
        {u"\\"_s, u"\\"_s, u"\\"_s},
        {u"/a"_s, u"/a/"_s, u"/a"_s},
        {u"/a/"_s, u"/a/"_s, u"/a"_s},
        {u"c:\\a\\"_s, u"c:\\a\\"_s, u"c:\\a"_s},
        {u"/a//"_s, u"/a//"_s, u"/a/"_s},
    };
    for (const Case& c : cases) {
        QString appended = c.in;
        AppendBackslash(appended);
        EXPECT_EQ(appended, c.appended) << c.in.toStdString();
        QString removed = c.in;
        RemoveTrailingBackslash(removed);
        EXPECT_EQ(removed, c.removed) << c.in.toStdString();
    }
}

TEST(FilePath, RandomNames)
{
    static const QRegularExpression hex(u"^[0-9a-f]*$"_s);
    // Lengths are clamped to 0 through 20, so -1 gives an empty name and 25 gives twenty digits,
    // all lower-case hex.
    for (int n : {-1, 0, 1, 8, 20, 25}) {
        const QString name = MakeRandomName(n);
        EXPECT_EQ(name.size(), std::clamp(n, 0, 20)) << n;
        EXPECT_TRUE(hex.match(name).hasMatch()) << name.toStdString();
    }
    // Twenty digits from a good source do not repeat between calls.
    EXPECT_NE(MakeRandomName(20), MakeRandomName(20));
}

// Relative paths of plain texts.
struct RelativeCase
{
    QString path;
    QString base;
    bool allowParentSteps;
    bool ok;
    // Every failing case expects the input unchanged here.
    QString result; // the path afterwards
};

void PrintTo(const RelativeCase& c, std::ostream* os)
{
    *os << c.path.toStdString() << " against " << c.base.toStdString() << (c.allowParentSteps ? " (..)" : "");
}

class RelativeTest : public testing::TestWithParam<RelativeCase> {};

TEST_P(RelativeTest, Result)
{
    const RelativeCase& c = GetParam();
    QString path = c.path;
    // A message id of 0 shows no message on failure; the later reporter test checks a nonzero id.
    EXPECT_EQ(MakeRelativePath(path, c.base, 0, c.allowParentSteps), c.ok);
    EXPECT_EQ(path, c.result);
}

// In /a/b/c/x against /a/d/e the common root is /a, so two steps up leave e and d, and b/c/x
// follows: ../../b/c/x. Network paths fail outside the base even when parent steps are allowed,
// and a different drive fails too. A path equal to its base gives '.', and results use slashes
// even when the input had backslashes.
INSTANTIATE_TEST_SUITE_P(
    Paths, RelativeTest,
    testing::Values(
        // Network paths must lie below the base; case does not matter and is kept.
        RelativeCase{u"\\\\server\\share\\dir\\file.htm"_s, u"\\\\server\\share"_s, false, true, u"dir/file.htm"_s},
        RelativeCase{u"//SERVER/Share/Dir/File.htm"_s, u"//server/share/"_s, false, true, u"Dir/File.htm"_s},
        RelativeCase{u"\\\\server\\share\\x.htm"_s, u"\\\\server\\other"_s, true, false,
                     u"\\\\server\\share\\x.htm"_s},
        RelativeCase{u"\\\\server\\share\\x.htm"_s, u"/server/share"_s, true, false, u"\\\\server\\share\\x.htm"_s},
        // Drive paths: the same drive, names compared without regard to case.
        RelativeCase{u"c:\\a\\x.htm"_s, u"c:\\b"_s, false, false, u"c:\\a\\x.htm"_s},
        RelativeCase{u"c:\\a\\x.htm"_s, u"c:\\b"_s, true, true, u"../a/x.htm"_s},
        RelativeCase{u"C:\\Course\\pages\\p.htm"_s, u"c:\\course\\"_s, false, true, u"pages/p.htm"_s},
        RelativeCase{u"d:\\a\\x.htm"_s, u"c:\\a"_s, true, false, u"d:\\a\\x.htm"_s},
        // Native paths: case matters.
        RelativeCase{u"/course/pages/p.htm"_s, u"/course"_s, false, true, u"pages/p.htm"_s},
        RelativeCase{u"/course/p.htm"_s, u"/course/"_s, false, true, u"p.htm"_s},
        RelativeCase{u"/Course/p.htm"_s, u"/course"_s, false, false, u"/Course/p.htm"_s},
        RelativeCase{u"/Course/p.htm"_s, u"/course"_s, true, true, u"../Course/p.htm"_s},
        RelativeCase{u"/a/b/c/x"_s, u"/a/d/e"_s, true, true, u"../../b/c/x"_s},
        RelativeCase{u"/a/./b/x"_s, u"/a/b"_s, false, true, u"x"_s},
        RelativeCase{u"/a"_s, u"/a"_s, false, true, u"."_s},
        // A relative path and an absolute base do not share a root.
        RelativeCase{u"pages/p.htm"_s, u"/course"_s, true, false, u"pages/p.htm"_s},
        RelativeCase{u"/course/p.htm"_s, u"course"_s, true, false, u"/course/p.htm"_s},
        RelativeCase{u"course/pages/p.htm"_s, u"course"_s, false, true, u"pages/p.htm"_s}));

TEST(FilePath, GetRelativePathAllowsParentStepsAndKeepsFailures)
{
    // Parent steps are allowed here, and with a different drive the stored path comes back with
    // slashes.
    EXPECT_EQ(CFilePath(u"/a/x.htm"_s).GetRelativePath(u"/b"_s), u"../a/x.htm"_s);
    EXPECT_EQ(CFilePath(u"d:/a/x.htm"_s).GetRelativePath(u"c:/a"_s), u"d:/a/x.htm"_s);
}

// Collects what is shown to the person.
class RecordingReporter : public IErrorReporter
{
public:
    // Keeps every text in order, so a test can check both what was shown and how many times.
    void Report(const QString& text) override { texts.append(text); }
    QStringList texts;
};

class FixedStrings : public Resources::ResourceLookup
{
public:
    // Every id gives "string <id>", so a test can see which id was looked up.
    std::optional<QString> string(uint32_t id) const override { return u"string %1"_s.arg(id); }
    std::optional<Resources::Menu> menu(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::Dialog> dialog(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::Toolbar> toolbar(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::AcceleratorTable> accelerators(uint32_t) const override { return std::nullopt; }
    std::optional<QByteArray> custom(const QString&, const QString&) const override { return std::nullopt; }
};

TEST(FilePath, FailedRelativePathShowsTheMessageOnlyWhenGivenOne)
{
    RecordingReporter recorder;
    FixedStrings strings;
    // Both the reporter and the string lookup are set globally, and both are put back to nullptr
    // at the end so later tests do not see them.
    SetUserMessageReporter(&recorder);
    Resources::ResourceLookup::setCurrent(&strings);

    QString path = u"/a/x.htm"_s;
    EXPECT_FALSE(MakeRelativePath(path, u"/b"_s, 0, false));
    EXPECT_TRUE(recorder.texts.isEmpty());
    // A nonzero id is looked up as a string and shown once; the successful call that follows adds
    // nothing.
    EXPECT_FALSE(MakeRelativePath(path, u"/b"_s, 4711, false));
    EXPECT_EQ(recorder.texts, QStringList{u"string 4711"_s});
    EXPECT_TRUE(MakeRelativePath(path, u"/a"_s, 4711, false));
    EXPECT_EQ(recorder.texts.size(), 1);

    Resources::ResourceLookup::setCurrent(nullptr);
    SetUserMessageReporter(nullptr);
}

class FolderTest : public testing::Test
{
protected:
    // Resolves a name inside this fixture's temporary folder, which each test gets fresh and which
    // is removed afterwards.
    QString at(const QString& relative) const { return m_dir.filePath(relative); }
    void makeFile(const QString& relative) const
    {
        QFile file(at(relative));
        // A failed open ends only this helper; the file is left empty.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir m_dir;
};

TEST_F(FolderTest, CreateDirectories)
{
    const QString before = QDir::currentPath();

    // Without recursion a missing parent is not made.
    EXPECT_FALSE(CFilePath(at(u"new1/new2"_s)).CreateDirectories(false));
    EXPECT_FALSE(QFileInfo::exists(at(u"new1"_s)));

    EXPECT_TRUE(CFilePath(at(u"new1/new2"_s)).CreateDirectories(true));
    EXPECT_TRUE(QFileInfo(at(u"new1/new2"_s)).isDir());
    // A trailing slash names the same folder; new3's parent already exists, so no recursion is
    // needed.
    EXPECT_TRUE(CFilePath(at(u"new1/new2/new3/"_s)).CreateDirectories(false));
    EXPECT_TRUE(QFileInfo(at(u"new1/new2/new3"_s)).isDir());

    // An existing folder counts as made, and the current folder stays.
    EXPECT_TRUE(CFilePath(at(u"new1/new2"_s)).CreateDirectories(true));
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(FolderTest, CreateDirectoriesFailsWhereAFileStands)
{
    makeFile(u"file"_s);
    // The folder's parent exists, but the name is taken by a file: no success.
    EXPECT_FALSE(CFilePath(at(u"file"_s)).CreateDirectories(true));
    EXPECT_FALSE(CFilePath(at(u"file/sub"_s)).CreateDirectories(true));
    EXPECT_FALSE(QFileInfo(at(u"file"_s)).isDir());
    EXPECT_FALSE(CFilePath().CreateDirectories(true));
}

TEST_F(FolderTest, IsFolderWithoutFiles)
{
    CFilePath folder;
    folder.SetFolder(m_dir.path());
    // Only files directly in the folder count: a file in a sub-folder does not, a hidden one does,
    // and a missing folder has none.
    EXPECT_TRUE(folder.IsFolderWithoutFiles());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"sub"_s));
    makeFile(u"sub/inner.txt"_s);
    EXPECT_TRUE(folder.IsFolderWithoutFiles()) << "files of sub-folders do not count";
    makeFile(u".hidden"_s);
    EXPECT_FALSE(folder.IsFolderWithoutFiles());
    EXPECT_TRUE(CFilePath(at(u"missing"_s)).IsFolderWithoutFiles());
}

TEST_F(FolderTest, MakeUniqueFileTitleKeepsFolderAndExtension)
{
    CFilePath path(at(u"old.htm"_s));
    makeFile(u"old.htm"_s);
    // The title is replaced by eight lower-case hex digits. Folder and extension stay, and the new
    // path names no existing file.
    ASSERT_TRUE(path.MakeUniqueFileTitle(true, 10));
    static const QRegularExpression title(u"^[0-9a-f]{8}$"_s);
    EXPECT_TRUE(title.match(path.GetFileTitle()).hasMatch()) << path.path().toStdString();
    EXPECT_EQ(path.GetExtension(), u"htm"_s);
    EXPECT_EQ(path.GetFolder(false), m_dir.path());
    EXPECT_FALSE(path.Exists());
}

TEST(FilePathOfKind, WellKnownPaths)
{
    const CFilePath program = CFilePath::CFilePathOfKind(CFilePath::ProgramFile);
    ASSERT_FALSE(program.isEmpty());
    EXPECT_TRUE(program.Exists());
    // On Linux the program file is the resolved target of /proc/self/exe.
    EXPECT_EQ(program.path(), QFileInfo(u"/proc/self/exe"_s).canonicalFilePath());

    // The folder keeps its trailing slash. The config and ini names are appended to the whole
    // program path instead of replacing an extension.
    EXPECT_EQ(CFilePath::CFilePathOfKind(CFilePath::ProgramFolder).path(), program.GetFolder(true));
    EXPECT_EQ(CFilePath::CFilePathOfKind(CFilePath::ConfigFile).path(), program.path() + u".config"_s);
    EXPECT_EQ(CFilePath::CFilePathOfKind(CFilePath::IniFile).path(), program.path() + u".ini"_s);
    EXPECT_EQ(CFilePath::CFilePathOfKind(CFilePath::CurrentFolder).path(), QDir::currentPath() + u'/');
    EXPECT_EQ(CFilePath::CFilePathOfKind(CFilePath::TempFolder).path(), QDir::tempPath() + u'/');
    // These kind values give an empty path.
    for (int kind : {1, 2, 9, -1})
        EXPECT_TRUE(CFilePath::CFilePathOfKind(kind).isEmpty()) << kind;
}

TEST(FilePathOfKind, NewTemporaryFileIsCreatedEmptyAndPrivate)
{
    QTemporaryDir dir;
    const QByteArray previous = qgetenv("TMPDIR");
    // TMPDIR points the temporary folder at a test folder, and it is restored before any check can
    // stop the test.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const CFilePath first = CFilePath::CFilePathOfKind(CFilePath::NewTempFile);
    const CFilePath second = CFilePath::CFilePathOfKind(CFilePath::NewTempFile);
    qputenv("TMPDIR", previous);

    for (const CFilePath& file : {first, second}) {
        ASSERT_FALSE(file.isEmpty());
        const QFileInfo info(file.path());
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath(), QDir(dir.path()).absolutePath());
        EXPECT_TRUE(file.GetFileName().startsWith(u"TMP"_s)) << file.path().toStdString();
        // Neither group nor others may read the new file.
        EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    }
    EXPECT_NE(first.path(), second.path());
}

// A source that counts its calls and gives the numbers of a script, so the
// names it leads to are known.
std::atomic<int> g_draws{0};
// Returns 0 for draws 0 through 9 and 0x1111 after that; tests reset g_draws before each scripted
// run.
quint32 scriptedNumber()
{
    // Each name takes five draws; the first two names are "0000...", then "1111...".
    const int draw = g_draws++;
    return draw < 10 ? 0x0000u : 0x1111u;
}

TEST(FilePathOfKind, NamesComeFromTheSystemsCryptographicSource)
{
    // SetRandomNumberSource returns the source it replaces, which must be put back at the end so
    // later tests get real random names.
    const RandomNumberSource previous = SetRandomNumberSource(&scriptedNumber);
    EXPECT_EQ(previous, &SystemRandomNumber) << "the default source is the system's cryptographic one";
    g_draws = 0;
    // With only zeros drawn, every digit of the name is zero.
    EXPECT_EQ(MakeRandomName(8), u"00000000"_s);
    EXPECT_EQ(g_draws, 5) << "every digit comes from the source";
    SetRandomNumberSource(previous);
}

TEST(FilePathOfKind, NewTemporaryFileNeverOpensOrFollowsWhatIsThere)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u"victim.txt"_s);
    // The first two names the script gives are taken: one by a link to a
    // file elsewhere, one (after the link is replaced) by a file of its own.
    const QString taken = dir.filePath(u"TMP00000000.tmp"_s);
    {
        QFile victim(target);
        ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
        victim.write("keep");
    }
    const QByteArray previousDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const RandomNumberSource previous = SetRandomNumberSource(&scriptedNumber);
    // Each round puts a link, then a plain file, at the first name the script produces.
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a file");
        QFile::remove(taken);
        if (link) {
            ASSERT_TRUE(QFile::link(target, taken));
        } else {
            QFile file(taken);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("mine");
        }
        // Resetting the counter makes each round try the same names again.
        g_draws = 0;
        const CFilePath made = CFilePath::CFilePathOfKind(CFilePath::NewTempFile);
        EXPECT_EQ(made.path(), dir.filePath(u"TMP11111111.tmp"_s)) << "the next name is taken instead";
        QFile victim(target);
        ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
        // The link's target still holds its content, and in the file round the existing file keeps
        // its own as well.
        EXPECT_EQ(victim.readAll(), QByteArray("keep"));
        if (!link) {
            QFile file(taken);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("mine"));
        }
        // The made file is removed so the next round starts from the same folder contents.
        QFile::remove(made.path());
    }
    SetRandomNumberSource(previous);
    qputenv("TMPDIR", previousDir);
}

TEST(FilePathOfKind, NoTemporaryFileWhereNoneCanBeMade)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"missing"_s);
    const QByteArray previous = qgetenv("TMPDIR");
    // No file can be created in a missing TMPDIR folder, so the result is an empty path rather
    // than a name.
    qputenv("TMPDIR", QFile::encodeName(missing));
    const CFilePath file = CFilePath::CFilePathOfKind(CFilePath::NewTempFile);
    qputenv("TMPDIR", previous);
    EXPECT_TRUE(file.isEmpty());
}

} // namespace
