// ctest-label: platform
#include "platform/registry/reg_file.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_watcher.h"
#include "tests/support/test_environment.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Registry;

namespace {

const QString kTestKey = QStringLiteral("Software\\Orbelin\\Test");

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QSaveFile writes beside the target and renames on commit, so a reader never sees half a file. A
// failed ASSERT here returns only from this helper, and the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    ASSERT_TRUE(f.commit());
}

// Builds a value with any type code and raw bytes, for type codes that no from… factory produces.
Value typed(ValueType type, QByteArray bytes)
{
    Value v;
    v.type = type;
    v.bytes = std::move(bytes);
    return v;
}

// The values of tests/data/registry/all_types.reg, in the order they stand there.
const std::vector<std::pair<QString, Value>>& fixtureValues()
{
    // Built once, on first use, and shared by every test that reads or writes the fixture.
    static const std::vector<std::pair<QString, Value>> values = [] {
        QByteArray blob;
        // 40 bytes running from 0x00 to 0x27.
        for (int i = 0; i < 40; ++i)
            blob.append(char(i));
        return std::vector<std::pair<QString, Value>>{
            {QStringLiteral("Text"), Value::fromString(QStringLiteral("C:\\Path \"quoted\""))},
            {QString(), Value::fromString(QStringLiteral("default"))},
            {QStringLiteral("Count"), Value::fromDWord(0x1f)},
            {QStringLiteral("Big"), Value::fromQWord(0x0102030405060708ull)},
            {QStringLiteral("Blob"), Value::fromBinary(blob)},
            {QStringLiteral("Expand"), Value::fromString(QStringLiteral("%A%"), ValueType::ExpandString)},
            {QStringLiteral("Multi"), Value::fromMultiString({QStringLiteral("a"), QStringLiteral("bc")})},
            {QStringLiteral("Lines"), Value::fromString(QStringLiteral("a\nb"))},
            {QStringLiteral("Ümlaut"), Value::fromString(QStringLiteral("€ and ü"))},
            {QStringLiteral("None"), typed(ValueType(0), QByteArray("\x01\x02", 2))},
        };
    }();
    return values;
}

void expectFixtureValues()
{
    for (const auto& [name, expected] : fixtureValues()) {
        // Starts as an error so the test proves that value() sets Ok rather than leaving the
        // status as it was.
        Status status = Status::IoError;
        const std::optional<Value> v = value(Hive::CurrentUser, kTestKey, name, &status);
        EXPECT_EQ(status, Status::Ok) << name.toStdString();
        ASSERT_TRUE(v.has_value()) << name.toStdString();
        EXPECT_EQ(*v, expected) << name.toStdString();
    }
    // The per-name lookups would miss any extra value, so the number of names is checked as well.
    EXPECT_EQ(valueNames(Hive::CurrentUser, kTestKey).size(), qsizetype(fixtureValues().size()));
}

class RegistryTest : public ::testing::Test
{
protected:
    // gtest constructs a fixture for each test, so each test gets its own ScopedRegistry and its
    // hive files are found under registry.path().
    TestSupport::ScopedRegistry registry;
    QString hkcu() const { return registry.path() + QStringLiteral("/HKCU.reg"); }
};

} // namespace

TEST_F(RegistryTest, ReadsEveryValueTypeFromAHandWrittenFile)
{
    // Only the reader is used here: the hand-written file is put in place, and then it is read
    // back through the public API.
    writeFile(hkcu(), readFile(TestSupport::dataPath(QStringLiteral("registry/all_types.reg"))));
    expectFixtureValues();
    // An ExpandString is returned as stored, with %A% unexpanded.
    EXPECT_EQ(stringValue(Hive::CurrentUser, kTestKey, QStringLiteral("Expand")), QStringLiteral("%A%"));
    // Count is a DWORD and not text, so the given default "x" comes back.
    EXPECT_EQ(stringValue(Hive::CurrentUser, kTestKey, QStringLiteral("Count"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(dwordValue(Hive::CurrentUser, kTestKey, QStringLiteral("Count")), 0x1fu);
    // A QWORD is not narrowed to fit; dwordValue gives no value at all.
    EXPECT_FALSE(dwordValue(Hive::CurrentUser, kTestKey, QStringLiteral("Big")).has_value());
}

TEST_F(RegistryTest, ReadsUtf16LittleEndianWithByteOrderMark)
{
    const QString text = QString::fromUtf8(readFile(TestSupport::dataPath(QStringLiteral("registry/all_types.reg"))));
    // FF FE marks little-endian UTF-16. Each UTF-16 unit is written low byte first, so "€"
    // (U+20AC) becomes AC 20. Characters outside the BMP are already two surrogate units in a
    // QString, so they come out as valid pairs.
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : text) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    writeFile(hkcu(), utf16);
    expectFixtureValues();
}

TEST_F(RegistryTest, WritesTheRegistryEditorText)
{
    // Keys are listed in case-insensitive order whatever order they were made in.
    ASSERT_EQ(createKey(Hive::CurrentUser, kTestKey), Status::Ok);
    ASSERT_EQ(createKey(Hive::CurrentUser, QStringLiteral("Software\\Orbelin\\Alpha")), Status::Ok);
    for (const auto& [name, v] : fixtureValues())
        ASSERT_EQ(setValue(Hive::CurrentUser, kTestKey, name, v), Status::Ok);
    // The writer's output must match the same fixture file byte for byte, so one file checks both
    // reading and writing.
    EXPECT_EQ(readFile(hkcu()), readFile(TestSupport::dataPath(QStringLiteral("registry/all_types.reg"))));
}

TEST_F(RegistryTest, EdgeValuesSurviveAFreshParseOfTheFile)
{
    QByteArray longBlob;
    // char(i * 7) wraps around, so the 1000 bytes cover many byte values and need many hex lines.
    for (int i = 0; i < 1000; ++i)
        longBlob.append(char(i * 7));
    // Each case is an edge for the text format: NUL and line breaks in strings, a quote or a
    // trailing backslash in a name, a surrogate pair, empty data of every kind, the largest
    // numbers and a type code with no factory.
    const std::vector<std::pair<QString, Value>> cases = {
        {QStringLiteral("empty text"), Value::fromString(QString())},
        {QStringLiteral("nul inside"), Value::fromString(QStringLiteral("a%1b").arg(QChar(0)))},
        {QStringLiteral("trailing nul"), Value::fromString(QStringLiteral("a").append(QChar(0)))},
        {QStringLiteral("cr lf"), Value::fromString(QStringLiteral("x\r\ny"))},
        {QStringLiteral("backslash end\\"), Value::fromString(QStringLiteral("C:\\"))},
        {QStringLiteral("quote \" in name"), Value::fromString(QStringLiteral("\"\""))},
        {QStringLiteral("surrogates"), Value::fromString(QStringLiteral("\U0001F600"))},
        {QStringLiteral("empty expand"), Value::fromString(QString(), ValueType::ExpandString)},
        {QStringLiteral("empty binary"), Value::fromBinary({})},
        {QStringLiteral("long binary"), Value::fromBinary(longBlob)},
        {QStringLiteral("empty multi"), Value::fromMultiString({})},
        {QStringLiteral("multi with gap"), Value::fromMultiString({QStringLiteral("a"), QString(), QStringLiteral("b")})},
        {QStringLiteral("dword max"), Value::fromDWord(0xFFFFFFFFu)},
        {QStringLiteral("qword max"), Value::fromQWord(~0ull)},
        {QStringLiteral("other type"), typed(ValueType(0x20), QByteArray("\0\xff", 2))},
    };
    for (const auto& [name, v] : cases)
        ASSERT_EQ(setValue(Hive::CurrentUser, kTestKey, name, v), Status::Ok) << name.toStdString();

    // The saved text is parsed directly with readRegFile, so every case must survive a real round
    // trip through the file format.
    const RegFileReadResult parsed = readRegFile(readFile(hkcu()), Hive::CurrentUser);
    ASSERT_TRUE(parsed.ok) << parsed.message.toStdString();
    // splitKeyPath turns the backslash path into the components that findKey walks.
    const RegKey* key = parsed.root.findKey(splitKeyPath(kTestKey));
    ASSERT_NE(key, nullptr);
    for (const auto& [name, v] : cases) {
        const Value* read = key->findValue(name);
        ASSERT_NE(read, nullptr) << name.toStdString();
        EXPECT_EQ(*read, v) << name.toStdString();
    }
}

TEST(RegFileReader, AcceptsWhatTheRegistryEditorWrites)
{
    // The text covers forms that the Registry Editor may produce: a UTF-8 BOM, CRLF line ends, a
    // lower-case hive name, a doubled and a trailing backslash in the key path, spaces around "=",
    // hex data continued over lines with a backslash, and a DWORD without zero padding.
    const QByteArray text = "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
                            "; a comment\r\n"
                            "[hkey_current_user\\Software\\\\A\\]\r\n"
                            "\"Bin\" = hex:01,02,\\\r\n"
                            "  03,\\\r\n"
                            "  04\r\n"
                            "\"D\"=dword:1F\r\n"
                            "[HKEY_CURRENT_USER\\Software\\a]\r\n"
                            "\"D\"=dword:00000002\r\n";
    const RegFileReadResult r = readRegFile(text, Hive::CurrentUser);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The lookup uses neither spelling from the file, yet it finds the key; name() reports the
    // first section's spelling, "A".
    const RegKey* key = r.root.findKey({QStringLiteral("SOFTWARE"), QStringLiteral("A")});
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->name(), QStringLiteral("A"));
    ASSERT_NE(key->findValue(QStringLiteral("bin")), nullptr);
    EXPECT_EQ(key->findValue(QStringLiteral("bin"))->bytes, QByteArray("\x01\x02\x03\x04"));
    // A repeated section adds to the same key; the later value wins.
    EXPECT_EQ(key->findValue(QStringLiteral("d"))->number, 2u);
    // An empty file is accepted even though it has no header, while the non-empty file without a
    // header below is refused.
    EXPECT_TRUE(readRegFile(QByteArray(), Hive::LocalMachine).ok);
}

TEST(RegFileReader, RefusesMalformedFilesNamingTheLine)
{
    const QByteArray header = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n";
    const struct {
        const char* what;
        QByteArray text;
        int line;
    } cases[] = {
        {"no header", "[HKEY_CURRENT_USER\\K]\n\"a\"=\"b\"\n", 1},
        {"old header", "REGEDIT4\n", 1},
        {"value before a key", "Windows Registry Editor Version 5.00\n\"a\"=\"b\"\n", 2},
        {"another hive's root", "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\K]\n", 2},
        {"key without bracket", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\K\n", 2},
        {"unterminated text", header + "\"a\"=\"b\n", 4},
        {"unterminated name", header + "\"a=\"b\"\n", 4},
        {"unknown escape", header + "\"a\"=\"\\n\"\n", 4},
        {"text after the quote", header + "\"a\"=\"b\"c\n", 4},
        {"missing equals", header + "\"a\" \"b\"\n", 4},
        {"dword too long", header + "\"a\"=dword:123456789\n", 4},
        {"dword not hex", header + "\"a\"=dword:xyz\n", 4},
        {"dword empty", header + "\"a\"=dword:\n", 4},
        {"bad hex byte", header + "\"a\"=hex:01,zz\n", 4},
        {"hex byte too long", header + "\"a\"=hex:100\n", 4},
        {"empty hex byte", header + "\"a\"=hex:01,,02\n", 4},
        {"bad type", header + "\"a\"=hex(q):01\n", 4},
        {"odd text bytes", header + "\"a\"=hex(2):41,00,00\n", 4},
        {"short qword", header + "\"a\"=hex(b):01,02\n", 4},
        {"unknown data", header + "\"a\"=-\n", 4},
        {"stray line", header + "garbage\n", 4},
        {"not UTF-8", header + "\"a\"=\"\xff\xfe\xfd\"\n", 0},
        {"odd UTF-16", QByteArray("\xFF\xFE\x41", 3), 0},
        {"key nested too deep", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER" + QByteArray("\\a").repeated(513) + "]\n", 2},
    };
    for (const auto& c : cases) {
        const RegFileReadResult r = readRegFile(c.text, Hive::CurrentUser);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.line, c.line) << c.what;
        EXPECT_FALSE(r.message.isEmpty()) << c.what;
        // A failed parse returns an empty tree, not the keys read before the error.
        EXPECT_TRUE(r.root.valueNames().isEmpty() && r.root.subKeys().empty()) << c.what;
    }
}

TEST_F(RegistryTest, AFileThatCannotBeParsedIsNeverOverwritten)
{
    // "nope" is not hex, so the whole file cannot be parsed.
    const QByteArray broken = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"a\"=dword:nope\n";
    writeFile(hkcu(), broken);

    // Starts as Ok so the test proves that value() reports ParseError itself.
    Status status = Status::Ok;
    EXPECT_FALSE(value(Hive::CurrentUser, QStringLiteral("K"), QStringLiteral("a"), &status).has_value());
    EXPECT_EQ(status, Status::ParseError);
    EXPECT_EQ(setValue(Hive::CurrentUser, QStringLiteral("K"), QStringLiteral("b"), Value::fromDWord(1)), Status::ParseError);
    EXPECT_EQ(createKey(Hive::CurrentUser, QStringLiteral("New")), Status::ParseError);
    EXPECT_EQ(deleteKey(Hive::CurrentUser, QStringLiteral("K")), Status::ParseError);
    EXPECT_EQ(deleteValue(Hive::CurrentUser, QStringLiteral("K"), QStringLiteral("a")), Status::ParseError);
    // Every operation was refused, and the file still holds exactly the broken bytes.
    EXPECT_EQ(readFile(hkcu()), broken);

    // Once repaired, the hive works again.
    writeFile(hkcu(), "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"a\"=dword:00000007\n");
    EXPECT_EQ(dwordValue(Hive::CurrentUser, QStringLiteral("K"), QStringLiteral("a")), 7u);
    EXPECT_EQ(setValue(Hive::CurrentUser, QStringLiteral("K"), QStringLiteral("b"), Value::fromDWord(1)), Status::Ok);
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    ASSERT_EQ(setValue(Hive::CurrentUser, QStringLiteral("Software\\Orbelin\\App"), QStringLiteral("Width"),
                       Value::fromDWord(1)),
              Status::Ok);
    // The same key and value in other letter cases: this write replaces the first value instead of
    // adding a second one.
    ASSERT_EQ(setValue(Hive::CurrentUser, QStringLiteral("SOFTWARE\\orbelin\\APP"), QStringLiteral("WIDTH"),
                       Value::fromDWord(2)),
              Status::Ok);
    EXPECT_EQ(dwordValue(Hive::CurrentUser, QStringLiteral("software\\ORBELIN\\app"), QStringLiteral("width")), 2u);
    // Listings return the first spelling, "Orbelin", not the upper-case form used later.
    EXPECT_EQ(subKeys(Hive::CurrentUser, QStringLiteral("SOFTWARE")), QStringList{QStringLiteral("Orbelin")});
    EXPECT_EQ(valueNames(Hive::CurrentUser, QStringLiteral("Software\\Orbelin\\App")), QStringList{QStringLiteral("Width")});
    const QByteArray file = readFile(hkcu());
    // The writer ends lines with "\n" and pads a DWORD to eight hex digits, whatever form the
    // input took.
    EXPECT_TRUE(file.contains("[HKEY_CURRENT_USER\\Software\\Orbelin\\App]\n\"Width\"=dword:00000002\n"));
    // Outer and doubled backslashes name the same key.
    EXPECT_TRUE(keyExists(Hive::CurrentUser, QStringLiteral("\\Software\\\\Orbelin\\App\\")));
}

TEST_F(RegistryTest, KeysAndValuesAreCreatedAndDeleted)
{
    const QString app = QStringLiteral("Software\\Orbelin\\App");
    EXPECT_EQ(createKey(Hive::LocalMachine, app + QStringLiteral("\\Empty")), Status::Ok);
    // Setting a value below keys that do not exist yet creates Sub and Deeper on the way.
    EXPECT_EQ(setValue(Hive::LocalMachine, app + QStringLiteral("\\Sub\\Deeper"), QStringLiteral("v"),
                       Value::fromString(QStringLiteral("x"))),
              Status::Ok);
    EXPECT_EQ(subKeys(Hive::LocalMachine, app), (QStringList{QStringLiteral("Empty"), QStringLiteral("Sub")}));
    // An empty key is kept in the file, so another program sees it.
    EXPECT_TRUE(readFile(registry.path() + QStringLiteral("/HKLM.reg"))
                    .contains("[HKEY_LOCAL_MACHINE\\Software\\Orbelin\\App\\Empty]"));
    // Each hive has its own file, so keys made in LocalMachine do not appear in CurrentUser.
    EXPECT_FALSE(keyExists(Hive::CurrentUser, app));

    // A missing value and a missing key both give NotFound.
    EXPECT_EQ(deleteValue(Hive::LocalMachine, app + QStringLiteral("\\Sub\\Deeper"), QStringLiteral("missing")),
              Status::NotFound);
    EXPECT_EQ(deleteValue(Hive::LocalMachine, app + QStringLiteral("\\Missing"), QStringLiteral("v")), Status::NotFound);
    // The value is stored as "v"; the name is matched regardless of case.
    EXPECT_EQ(deleteValue(Hive::LocalMachine, app + QStringLiteral("\\Sub\\Deeper"), QStringLiteral("V")), Status::Ok);
    Status status = Status::Ok;
    EXPECT_FALSE(value(Hive::LocalMachine, app + QStringLiteral("\\Sub\\Deeper"), QStringLiteral("v"), &status));
    EXPECT_EQ(status, Status::NotFound);

    // Deleting a key removes its whole subtree, including Deeper, and the path is matched
    // regardless of case.
    EXPECT_EQ(deleteKey(Hive::LocalMachine, app + QStringLiteral("\\sub")), Status::Ok);
    EXPECT_FALSE(keyExists(Hive::LocalMachine, app + QStringLiteral("\\Sub\\Deeper")));
    EXPECT_EQ(deleteKey(Hive::LocalMachine, app + QStringLiteral("\\Sub")), Status::NotFound);
    // An empty path, which would name the whole hive, is refused.
    EXPECT_EQ(deleteKey(Hive::LocalMachine, QString()), Status::InvalidName);
    EXPECT_TRUE(keyExists(Hive::LocalMachine, app + QStringLiteral("\\Empty")));

    // Line breaks are refused in value and key names, while string data may contain them (the
    // "Lines" and "cr lf" cases).
    EXPECT_EQ(setValue(Hive::LocalMachine, app, QStringLiteral("two\nlines"), Value::fromDWord(1)), Status::InvalidName);
    EXPECT_EQ(createKey(Hive::LocalMachine, QStringLiteral("a\rb")), Status::InvalidName);
    // The limit is 512 levels: 513 are refused and 512 are accepted. The leading backslash adds no
    // level.
    EXPECT_EQ(createKey(Hive::LocalMachine, QStringLiteral("\\k").repeated(513)), Status::InvalidName);
    EXPECT_EQ(createKey(Hive::LocalMachine, QStringLiteral("\\k").repeated(512)), Status::Ok);
}

TEST_F(RegistryTest, SeesWhatAnotherProgramSaved)
{
    ASSERT_EQ(setValue(Hive::CurrentUser, QStringLiteral("K"), QStringLiteral("a"), Value::fromDWord(1)), Status::Ok);
    EXPECT_EQ(dwordValue(Hive::CurrentUser, QStringLiteral("K"), QStringLiteral("a")), 1u);
    // Same size, replaced the way every writer saves: beside, then renamed.
    writeFile(hkcu(), "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"a\"=dword:00000009\n\n");
    // dword:00000001 and dword:00000009 have the same length, so this read must notice the renamed
    // file even though its size is unchanged.
    EXPECT_EQ(dwordValue(Hive::CurrentUser, QStringLiteral("K"), QStringLiteral("a")), 9u);
    // A write starts from the other program's content, not from a stale copy.
    ASSERT_EQ(setValue(Hive::CurrentUser, QStringLiteral("K"), QStringLiteral("b"), Value::fromDWord(2)), Status::Ok);
    // "a" keeps the other program's 9 after "b" is written.
    EXPECT_EQ(dwordValue(Hive::CurrentUser, QStringLiteral("K"), QStringLiteral("a")), 9u);
}

TEST(RegistryLocation, TheVariableMovesEveryHiveAndIsReadOnEachCall)
{
    std::optional<TestSupport::ScopedRegistry> first(std::in_place);
    // The hive path follows the active ScopedRegistry.
    EXPECT_EQ(hiveFilePath(Hive::ClassesRoot), first->path() + QStringLiteral("/HKCR.reg"));
    ASSERT_EQ(setValue(Hive::ClassesRoot, QStringLiteral(".qadb"), QString(), Value::fromString(QStringLiteral("x"))),
              Status::Ok);
    {
        // A nested ScopedRegistry moves every hive: the key made under the first one cannot be
        // seen, and it is seen again once the nested one is gone.
        TestSupport::ScopedRegistry second;
        EXPECT_EQ(hiveFilePath(Hive::LocalMachine), second.path() + QStringLiteral("/HKLM.reg"));
        EXPECT_FALSE(keyExists(Hive::ClassesRoot, QStringLiteral(".qadb")));
    }
    // An empty value name reads the key's default value.
    EXPECT_EQ(stringValue(Hive::ClassesRoot, QStringLiteral(".qadb"), QString()), QStringLiteral("x"));
}

TEST(RegistryLocation, WithoutTheVariableUsesTheUserAndMachineFolders)
{
    QTemporaryDir home;
    // The three variables are saved and restored straight after the paths are taken, so later
    // tests in the same process see the old environment.
    const QByteArray saved[3] = {qgetenv("TESSALY_REGISTRY_DIR"), qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DATA_HOME")};
    qunsetenv("TESSALY_REGISTRY_DIR");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));

    const QString user = hiveFilePath(Hive::CurrentUser);
    const QString machine = hiveFilePath(Hive::LocalMachine);
    const QString classes = hiveFilePath(Hive::ClassesRoot);

    qputenv("TESSALY_REGISTRY_DIR", saved[0]);
    saved[1].isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", saved[1]);
    saved[2].isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", saved[2]);

    EXPECT_EQ(user, home.path() + QStringLiteral("/config/Orbelin/HKCU.reg"));
    // The machine hive is either in the shared system folder or, when the machine has none, under
    // XDG_DATA_HOME; both are accepted.
    EXPECT_TRUE(machine == QStringLiteral("/var/lib/tessaly/registry/HKLM.reg")
                || machine == home.path() + QStringLiteral("/data/Orbelin/machine/HKLM.reg"))
        << machine.toStdString();
    // section(…, 0, -2) removes the file name, so this checks that HKCR lives in the same folder
    // as HKLM.
    EXPECT_EQ(classes.section(QLatin1Char('/'), 0, -2), machine.section(QLatin1Char('/'), 0, -2));
}

// Run only as a child of NothingIsWrittenOutsideAMovedRegistry: works every
// hive through the whole interface while HOME and the XDG folders point at a
// folder that must stay empty.
TEST(RegistryLocation, DISABLED_ChildUsingEveryHive)
{
    // The test main moved the registry already; the parent names the folder.
    const QString moved = qEnvironmentVariable("REGISTRY_TEST_PROBE_DIR");
    // Without the parent's folder the child fails here before touching any hive.
    ASSERT_FALSE(moved.isEmpty());
    qputenv("TESSALY_REGISTRY_DIR", QFile::encodeName(moved));
    EXPECT_EQ(machineFolder().toStdString(), moved.toStdString());
    // The watcher's code runs under the empty HOME as well, so any file it writes would show up in
    // the parent's check.
    ValueWatcher watcher;
    for (Hive hive : {Hive::CurrentUser, Hive::LocalMachine, Hive::ClassesRoot}) {
        EXPECT_EQ(QFileInfo(hiveFilePath(hive)).absolutePath().toStdString(), moved.toStdString());
        watcher.watch(hive, kTestKey, QStringLiteral("v"));
        ASSERT_EQ(setValue(hive, kTestKey, QStringLiteral("v"), Value::fromDWord(1)), Status::Ok);
        ASSERT_EQ(createKey(hive, kTestKey + QStringLiteral("\\Sub")), Status::Ok);
        EXPECT_EQ(subKeys(hive, kTestKey), QStringList{QStringLiteral("Sub")});
        EXPECT_EQ(valueNames(hive, kTestKey), QStringList{QStringLiteral("v")});
        // Each hive ends with its test key but no values or subkeys; its file still exists, as the
        // parent checks.
        ASSERT_EQ(deleteKey(hive, kTestKey + QStringLiteral("\\Sub")), Status::Ok);
        ASSERT_EQ(deleteValue(hive, kTestKey, QStringLiteral("v")), Status::Ok);
    }
    watcher.recheck();
}

TEST(RegistryLocation, NothingIsWrittenOutsideAMovedRegistry)
{
    TestSupport::ScopedRegistry registry;
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    // Every entry below a folder, folders included, relative to it.
    const auto entriesBelow = [](const QString& folder) {
        QStringList entries;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << QDir(folder).relativeFilePath(it.next());
        entries.sort();
        return entries;
    };
    // A shared machine folder, when this machine has one, must not change either.
    const QString shared = QStringLiteral("/var/lib/tessaly/registry");
    const QStringList sharedBefore = entriesBelow(shared);

    // The child inherits the parent's environment, with the probe folder added and HOME and four
    // XDG folders pointing at paths inside "outside" that do not exist yet.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("REGISTRY_TEST_PROBE_DIR"), registry.path());
    env.insert(QStringLiteral("HOME"), outside.filePath(QStringLiteral("home")));
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(variable), outside.filePath(QString::fromLatin1(variable)));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // Runs this same test binary again with only the child test selected;
    // --gtest_also_run_disabled_tests is needed because gtest skips DISABLED_ tests otherwise.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RegistryLocation.DISABLED_ChildUsingEveryHive"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);

    // Even the HOME and XDG folders themselves must not have been created.
    EXPECT_EQ(entriesBelow(outside.path()), QStringList());
    EXPECT_EQ(entriesBelow(shared), sharedBefore);
    // All three hive files in the probe folder show that the child's writes went there.
    for (const QString& hive : {QStringLiteral("HKCU.reg"), QStringLiteral("HKLM.reg"), QStringLiteral("HKCR.reg")})
        EXPECT_TRUE(QFileInfo::exists(registry.path() + u'/' + hive)) << hive.toStdString();
}

// Run only as a child of TwoProcessesLoseNoValue: writes 500 values of its own.
TEST(RegistryConcurrency, DISABLED_ChildWriter)
{
    const QByteArray dir = qgetenv("REGISTRY_TEST_WRITER_DIR");
    const QString id = qEnvironmentVariable("REGISTRY_TEST_WRITER_ID");
    ASSERT_FALSE(dir.isEmpty());
    qputenv("TESSALY_REGISTRY_DIR", dir);
    // Names are "<id>-<i>", so the two writers never write the same name; each value equals its
    // index.
    for (uint32_t i = 0; i < 500; ++i) {
        ASSERT_EQ(setValue(Hive::CurrentUser, QStringLiteral("Software\\Orbelin\\Shared"),
                           QStringLiteral("%1-%2").arg(id).arg(i), Value::fromDWord(i)),
                  Status::Ok);
    }
}

TEST(RegistryConcurrency, TwoProcessesLoseNoValue)
{
    TestSupport::ScopedRegistry registry;
    QProcess writers[2];
    // Both children are started before either is awaited, so their writes to the same HKCU file
    // overlap.
    for (int w = 0; w < 2; ++w) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("REGISTRY_TEST_WRITER_DIR"), registry.path());
        env.insert(QStringLiteral("REGISTRY_TEST_WRITER_ID"), QStringLiteral("W%1").arg(w));
        writers[w].setProcessEnvironment(env);
        writers[w].setProcessChannelMode(QProcess::ForwardedChannels);
        writers[w].start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--gtest_filter=RegistryConcurrency.DISABLED_ChildWriter"),
                          QStringLiteral("--gtest_also_run_disabled_tests")});
    }
    for (QProcess& p : writers) {
        // Up to 300 s per child for 500 writes each.
        ASSERT_TRUE(p.waitForFinished(300000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }
    // 2 × 500 names. A write that started from content read before the other process saved would
    // drop that process's values and leave fewer than 1000.
    EXPECT_EQ(valueNames(Hive::CurrentUser, QStringLiteral("Software\\Orbelin\\Shared")).size(), 1000);
    for (int w = 0; w < 2; ++w) {
        for (uint32_t i = 0; i < 500; ++i) {
            EXPECT_EQ(dwordValue(Hive::CurrentUser, QStringLiteral("Software\\Orbelin\\Shared"),
                                 QStringLiteral("W%1-%2").arg(w).arg(i)),
                      i);
        }
    }
}
