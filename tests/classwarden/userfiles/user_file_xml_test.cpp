// ctest-label: cwfiles
// A user file as XML: the export against a hand-written document, the way
// back into a new file (checked with olefile), and the import's cases.

#include "classwarden/core/user_file.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"
#include "platform/html/html_dom.h"
#include "tests/classwarden/userfiles/user_file_fixture.h"
#include "tests/classwarden/userfiles/xml_canonical.h"
#include "tests/platform/storage/peer_tools.h"
#include "tests/userdata/user_data_fixture.h"
#include "userdata/user_data_base.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace UserDataTest;
using UserFileFixture::canonicalFile;

namespace {

class UserFileXmlTest : public testing::Test
{
protected:
    // Each test gets a fresh Anna.dat built by the fixture inside a temporary directory, so no
    // test sees another's changes; an invalid directory stops the test here before any path is
    // used.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Anna.dat"));
        UserFileFixture::build(path);
    }

    // Wraps body in an XML declaration and a root element whose first child is the stream Top, so
    // every import below also meets a stream directly under root. EXPECT is used rather than
    // ASSERT because gtest's ASSERT macros only work in functions that return void.
    QString writeXml(const QString& name, const QString& body)
    {
        const QString xml = dir.filePath(name);
        QFile f(xml);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><stream ident='Top'>01</stream>") + body + QStringLiteral("</root>")).toUtf8());
        return xml;
    }

    QTemporaryDir dir;
    QString path;
    // Its asked list is checked to be empty after an export.
    RecordingHost host;
};

// The results of an archive as text, the map's order aside (it is sorted).
QString resultsOf(const QByteArray& archive)
{
    QBuffer buffer;
    buffer.setData(archive);
    buffer.open(QIODevice::ReadOnly);
    CDatabaseQA database;
    EXPECT_TRUE(database.LoadResultsFromStream(buffer));
    return database.GetResultsXml();
}

TEST_F(UserFileXmlTest, ExportWritesTheDocumentedVocabularyBesideTheFile)
{
    // An older export of that name is replaced.
    StorageTest::writeAll(dir.filePath(QStringLiteral("Anna.xml")), "old");
    CUserFile file;
    ASSERT_TRUE(file.Open(path));
    const CUserFile::ExportResult result = file.ExportXml();
    // The XML lands beside the user file with the suffix changed: Anna.dat gives Anna.xml,
    // replacing the file of that name written above.
    EXPECT_EQ(result.xmlPath, dir.filePath(QStringLiteral("Anna.xml")));
    EXPECT_TRUE(result.saveError.isEmpty()) << qPrintable(result.saveError);
    EXPECT_TRUE(result.exportErrors.isEmpty()) << qPrintable(result.exportErrors.join(QLatin1Char('\n')));

    // Compared by content against the golden document, so layout and the order of score items do
    // not matter; an empty expected text means the golden file did not load.
    const QString expected = canonicalFile(UserFileFixture::goldenXmlPath());
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(canonicalFile(result.xmlPath), expected);

    const QByteArray bytes = StorageTest::readAll(result.xmlPath);
    // The raw bytes cover what the canonical form hides: one declaration at the very start, and
    // the ident written in lower case only.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>")) << bytes.left(80).constData();
    EXPECT_EQ(bytes.count("<?xml"), 1);
    EXPECT_FALSE(bytes.contains("ident=\"User\""));
    EXPECT_TRUE(bytes.contains("ident=\"user\""));
    // xmllint with --noout parses the file and prints nothing on success, so its exit code alone
    // says whether the export is well-formed.
    const StorageTest::ProcessResult lint = StorageTest::run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), result.xmlPath});
    EXPECT_EQ(lint.exitCode, 0) << lint.err.constData();
    // The export reads and changes nothing.
    EXPECT_TRUE(host.asked.isEmpty());
}

TEST_F(UserFileXmlTest, ImportOfTheExportGivesTheSameFile)
{
    // Each CUserFile is destroyed at the end of its block, before the next step uses the files it
    // wrote.
    QString xml;
    {
        CUserFile file;
        ASSERT_TRUE(file.Open(path));
        xml = file.ExportXml().xmlPath;
    }
    const QString copy = dir.filePath(QStringLiteral("copy.dat"));
    {
        CUserFile file;
        ASSERT_TRUE(file.Open(copy, true));
        const UserFileImport imported = file.ImportXml(xml);
        EXPECT_TRUE(imported.loaded);
        EXPECT_TRUE(imported.error.ok()) << qPrintable(imported.error.describe());
        // Exported again, the XML is the same but for the stream at the
        // root, which an import leaves out.
        const CUserFile::ExportResult again = file.ExportXml();
        QString expected = canonicalFile(xml);
        // The count of one makes sure remove takes exactly that stream, so the comparison cannot
        // pass just because the text was never there.
        const QString rootStream = QStringLiteral("<stream ident=\"data\">0200000000000000</stream>");
        EXPECT_EQ(expected.count(rootStream), 1);
        expected.remove(rootStream);
        EXPECT_EQ(canonicalFile(again.xmlPath), expected);
    }

    QString why;
    // olefile lists each entry of the compound file by path; why receives the reason when the tool
    // gives nothing.
    const StorageTest::TreeDump original = StorageTest::olefileTree(path, &why);
    ASSERT_FALSE(original.isEmpty()) << qPrintable(why);
    const StorageTest::TreeDump reimported = StorageTest::olefileTree(copy, &why);
    ASSERT_FALSE(reimported.isEmpty()) << qPrintable(why);
    StorageTest::TreeDump expected;
    // Root entries whose value is storage are kept, because storages at the root are imported;
    // only root streams and everything under User are dropped.
    for (auto it = original.cbegin(); it != original.cend(); ++it) {
        // "User" is never exported, and streams at the root are not imported.
        if (it.key().startsWith(QLatin1String("User"))
            || (!it.key().contains(QLatin1Char('/')) && it.value() != QLatin1String("storage")))
            continue;
        expected.insert(it.key(), it.value());
    }
    // Bytes that legitimately differ are compared decoded below.
    const QString score = QStringLiteral("C1/ ScoreDbg5");
    const QString page = QStringLiteral("C1/P1/Data");
    ASSERT_TRUE(reimported.contains(score) && reimported.contains(page));
    expected[score] = reimported[score];
    expected[page] = reimported[page];
    EXPECT_EQ(reimported, expected);

    EXPECT_EQ(resultsOf(streamBytes(copy, score)), resultsOf(streamBytes(path, score)));
    EXPECT_EQ(streamBytes(copy, page), UserFileFixture::pageDataImported());
    // The version-3 page data and the stream with a bad count come back byte for byte.
    EXPECT_EQ(streamBytes(copy, QStringLiteral("P8/Data")), streamBytes(path, QStringLiteral("P8/Data")));
    EXPECT_EQ(streamBytes(copy, QStringLiteral("C2/Data")), streamBytes(path, QStringLiteral("C2/Data")));

    // The button record is what a page with that disabled button stores.
    const HtmlDocument pageDocument =
        HtmlDocument::fromText(QStringLiteral("<html><body><input type='button' id='btnNext' disabled></body></html>"));
    QByteArray button;
    QBuffer buffer(&button);
    buffer.open(QIODevice::WriteOnly);
    // SaveButtonState writes the record under the lower-case name btnnext while the element is
    // found by its id btnNext; the imported page data must hold exactly those bytes.
    ASSERT_TRUE(CUserDataBase::SaveButtonState(QStringLiteral("btnnext"), pageDocument.findElement(QStringLiteral("btnNext")), buffer));
    EXPECT_TRUE(streamBytes(copy, page).contains(button));
}

// One row of the import table; body follows the Top stream in the document that writeXml builds.
struct ImportCase
{
    const char* name;
    QString body;             // inside "root"
    QString stream;           // path of the stream to look at
    QByteArray bytes;         // its bytes after the import
};

// Bytes of a form stream holding one option record named opt1: version word 2, record type 5, the
// name, the value as a variant, then the zero word that ends the records.
QByteArray option(int32_t value)
{
    return le32(2) + le32(5) + str(QStringLiteral("opt1")) + varInt(value) + le32(0);
}

std::vector<ImportCase> importCases()
{
    // data puts the body in a stream named Data, read as form records; other puts it in Bin, which
    // takes only hexadecimal.
    const QString data = QStringLiteral("<storage ident='S'><stream ident='Data'>%1</stream></storage>");
    const QString other = QStringLiteral("<storage ident='S'><stream ident='Bin'>%1</stream></storage>");
    // Worked rows: 0A1G22 gives 0A and stops at 1G; abC gives AB and drops C; option text x gives
    // the same bytes as 1; 12th gives 12; after img the input b is lost, leaving a and the end
    // word; a Data stream holding plain hex 03000000 keeps those four bytes.
    return {
        {"hex stops at the first pair that is not hexadecimal", other.arg(QStringLiteral("0A1G22")), QStringLiteral("S/Bin"), QByteArray("\x0a", 1)},
        {"hex of odd length drops the lone digit", other.arg(QStringLiteral("abC")), QStringLiteral("S/Bin"), QByteArray("\xab", 1)},
        {"empty stream", other.arg(QString()), QStringLiteral("S/Bin"), QByteArray()},
        {"option 1", data.arg(QStringLiteral("<option ident='opt1'>1</option>")), QStringLiteral("S/Data"), option(1)},
        {"option x", data.arg(QStringLiteral("<option ident='opt1'>x</option>")), QStringLiteral("S/Data"), option(1)},
        {"option 0", data.arg(QStringLiteral("<option ident='opt1'>0</option>")), QStringLiteral("S/Data"), option(0)},
        {"button of an older export, without text", data.arg(QStringLiteral("<button ident='b'/>")), QStringLiteral("S/Data"),
         le32(2) + le32(6) + str(QStringLiteral("b")) + varInt(1) + varBool(false) + le32(0)},
        {"select reads the leading digits", data.arg(QStringLiteral("<select ident='s'>12th</select>")), QStringLiteral("S/Data"),
         le32(2) + le32(7) + str(QStringLiteral("s")) + le32(12) + le32(0)},
        {"an unknown element ends the records", data.arg(QStringLiteral("<input ident='a'>v</input><img/><input ident='b'/>")),
         QStringLiteral("S/Data"), le32(2) + le32(1) + str(QStringLiteral("a")) + str(QStringLiteral("v")) + le32(0)},
        {"Data as hexadecimal", data.arg(QStringLiteral("03000000")), QStringLiteral("S/Data"), le32(3)},
        {"storages before streams, nested", QStringLiteral("<storage ident='S'><stream ident='x'>01</stream><storage ident='T'>"
                                                           "<stream ident='y'>02</stream></storage></storage>"),
         QStringLiteral("S/T/y"), QByteArray("\x02", 1)},
    };
}

TEST_F(UserFileXmlTest, ImportWritesEachElementAsTheTableSays)
{
    // Each case starts with new.dat removed, so no stream from an earlier case can satisfy the
    // check.
    for (const ImportCase& c : importCases()) {
        SCOPED_TRACE(c.name);
        const QString target = dir.filePath(QStringLiteral("new.dat"));
        QFile::remove(target);
        CUserFile file;
        ASSERT_TRUE(file.Open(target, true));
        const UserFileImport result = file.ImportXml(writeXml(QStringLiteral("in.xml"), c.body));
        EXPECT_TRUE(result.ok()) << qPrintable(result.error.describe());
        // Closed before streamBytes and treeOf read the same path from disk.
        file.Close();
        EXPECT_EQ(streamBytes(target, c.stream), c.bytes);
        // Streams directly under "root" are never imported.
        EXPECT_FALSE(treeOf(target).contains(QStringLiteral("Top")));
    }
}

TEST_F(UserFileXmlTest, ImportStopsAtTheFirstStoreErrorAndKeepsWhatCameBefore)
{
    // 40 units, beyond the 31-unit limit the second case names.
    const QString longName = QString(40, QLatin1Char('n'));
    struct Case
    {
        const char* name;
        QString body;
    };
    // In each case a storage New with stream a comes first and succeeds, then an entry that fails,
    // then Later. C1 already exists in the fixture; stream A fails after a, so the existing-name
    // check ignores case.
    const Case cases[] = {
        {"a storage that exists", QStringLiteral("<storage ident='New'><stream ident='a'>01</stream></storage>"
                                                 "<storage ident='C1'/><storage ident='Later'/>")},
        {"a name over 31 units", QStringLiteral("<storage ident='New'><stream ident='a'>01</stream></storage>"
                                                "<storage ident='%1'/><storage ident='Later'/>").arg(longName)},
        {"a stream that exists", QStringLiteral("<storage ident='New'><stream ident='a'>01</stream><stream ident='A'>02</stream></storage>"
                                                "<storage ident='Later'/>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case, since the previous one left New in the file.
        UserFileFixture::build(path);
        const StorageTest::TreeDump before = treeOf(path);
        CUserFile file;
        ASSERT_TRUE(file.Open(path));
        const UserFileImport result = file.ImportXml(writeXml(QStringLiteral("in.xml"), c.body));
        EXPECT_TRUE(result.loaded);
        EXPECT_FALSE(result.error.ok());
        EXPECT_FALSE(result.error.text.isEmpty());
        file.Close();
        StorageTest::TreeDump after = treeOf(path);
        // What was written before the error stays: New/a holds the single byte 01.
        EXPECT_EQ(after.value(QStringLiteral("New/a")), StorageTest::streamDigest(QByteArray("\x01", 1)));
        EXPECT_FALSE(after.contains(QStringLiteral("Later")));
        after.remove(QStringLiteral("New"));
        after.remove(QStringLiteral("New/a"));
        // With New and New/a taken out the tree equals the one before, so the failing step changed
        // nothing else.
        EXPECT_EQ(after, before);
    }
}

TEST_F(UserFileXmlTest, ImportOfXmlThatDoesNotLoadChangesNothing)
{
    // 100,000 nested storages, named s0 to s9 in turn, then closed in reverse.
    QString deep;
    for (int i = 0; i < 100000; ++i)
        deep += QStringLiteral("<storage ident='s%1'>").arg(i % 10);
    for (int i = 0; i < 100000; ++i)
        deep += QStringLiteral("</storage>");
    // Three ways the document fails to load: an unclosed element, nesting the parser refuses, and
    // a path never written.
    const QString files[] = {
        writeXml(QStringLiteral("broken.xml"), QStringLiteral("<storage ident='New'>")),
        // The parser refuses such nesting long before the store's limit of 1,000 levels.
        writeXml(QStringLiteral("deep.xml"), deep),
        dir.filePath(QStringLiteral("missing.xml")),
    };
    // The whole file is compared byte for byte after each attempt, not just its tree.
    const QByteArray before = fileBytes(path);
    for (const QString& xml : files) {
        CUserFile file;
        ASSERT_TRUE(file.Open(path));
        const UserFileImport result = file.ImportXml(xml);
        EXPECT_FALSE(result.loaded) << qPrintable(xml);
        file.Close();
        EXPECT_EQ(fileBytes(path), before) << qPrintable(xml);
    }
}

TEST_F(UserFileXmlTest, FormDataThatCannotBeReadWholeIsExportedAsHexadecimal)
{
    // One input record named a with value b, shared by the failing cases and the final readable
    // one.
    const QByteArray record = le32(1) + str(QStringLiteral("a")) + str(QStringLiteral("b"));
    // Worked sizes: le32(1) + le64(0) gives version 1 with only 8 of its 16 bytes of values;
    // le32(-1) is the count 0xFFFFFFFF; 1048578 is 1 MiB plus 2.
    const QByteArray cases[] = {
        le32(9) + le32(0),                                        // version 9
        le32(-1) + le32(0),                                       // negative version
        QByteArray("\x02\0", 2),                                  // unreadable version
        le32(1) + le64(0),                                        // version 1 short of its two values
        le32(2) + le32(1) + le32(-1),                             // count 0xFFFFFFFF
        le32(2) + le32(1) + le32(1) + QByteArray(4, 'x'),         // count 1
        le32(2) + le32(1) + le32(1048578) + QByteArray(8, 'x'),   // count over 1 MiB
        le32(2) + le32(4) + str(QStringLiteral("a")) + le32(0),  // type 4
        le32(2) + record,                                         // no end record
        le32(2) + record + le32(0) + QByteArray("z", 1),         // bytes after it
        le32(2) + le32(5) + str(QStringLiteral("o")) + le16(9),   // a variant that cannot be read
        le32(2) + le32(3) + str(QStringLiteral("o")) + QByteArray(15, 'c'), // a class identifier cut short
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().constData());
        XmlDocument document;
        XmlCreateDocument(document);
        const XmlNode element = XmlAppendNewElement(document, QStringLiteral("stream"));
        // A false result with no children sends the stream to hexadecimal instead, so ToHex and
        // FromHex must give the bytes back unchanged.
        EXPECT_FALSE(UserFileXml::FormRecordsToXml(bytes, element));
        EXPECT_FALSE(element.hasChildNodes());
        // And the hexadecimal form comes back as the same bytes.
        EXPECT_EQ(UserFileXml::FromHex(UserFileXml::ToHex(bytes)), bytes);
    }
    // Versions 0 and 1 (with its two values) read.
    XmlDocument document;
    XmlCreateDocument(document);
    const XmlNode element = XmlAppendNewElement(document, QStringLiteral("stream"));
    // Version 1 carries two 64-bit values, 7 and 8 here, ahead of the records; they leave no trace
    // in the XML, which holds only the input element.
    EXPECT_TRUE(UserFileXml::FormRecordsToXml(le32(1) + le64(7) + le64(8) + record + le32(0), element));
    EXPECT_EQ(XmlGetXml(element), QStringLiteral("<stream><input ident=\"a\">b</input></stream>"));
}

TEST_F(UserFileXmlTest, ExportSkipsWhatCannotBeReadAndSaysSo)
{
    // A damaged stream, and a results archive that does not load.
    {
        // A new storage C3 gets Big of 5000 bytes, a score stream that is not an archive, and
        // After with the one byte 01.
        auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
        ASSERT_TRUE(file.ok());
        putStream(file.value()->root(), QStringLiteral("C3/Big"), StorageTest::pattern(1, 5000));
        putStream(file.value()->root(), QStringLiteral("C3/ ScoreDbg5"), QByteArray("not an archive"));
        putStream(file.value()->root(), QStringLiteral("C3/After"), QByteArray("\x01", 1));
        ASSERT_TRUE(file.value()->close().ok());
    }
    // loopStreamChain edits the raw file bytes for the stream Big, and the damaged bytes are
    // written back before the file is opened.
    QByteArray bytes = fileBytes(path);
    loopStreamChain(bytes, QStringLiteral("Big"), 5000);
    StorageTest::writeAll(path, bytes);

    CUserFile file;
    ASSERT_TRUE(file.Open(path));
    const CUserFile::ExportResult result = file.ExportXml();
    EXPECT_TRUE(result.saveError.isEmpty());
    // One line per unreadable stream, each naming its path with backslashes, while the file itself
    // still saves.
    ASSERT_EQ(result.exportErrors.size(), 2) << qPrintable(result.exportErrors.join(QLatin1Char('\n')));
    for (const QString& line : result.exportErrors)
        EXPECT_TRUE(line.startsWith(QLatin1String("Error in ExportXml: "))) << qPrintable(line);
    EXPECT_TRUE(result.exportErrors.join(QLatin1Char('\n')).contains(QLatin1String("\\C3\\Big")));
    EXPECT_TRUE(result.exportErrors.join(QLatin1Char('\n')).contains(QLatin1String("\\C3\\ ScoreDbg5")));
    const QByteArray xml = StorageTest::readAll(result.xmlPath);
    // Big and C3's score stream are left out altogether rather than written as hexadecimal.
    EXPECT_FALSE(xml.contains("\"Big\""));
    EXPECT_EQ(xml.count("ident=\" ScoreDbg5\""), 1); // C1's only
    // What comes after in the same storage is still there.
    EXPECT_TRUE(xml.contains("<stream ident=\"After\">01</stream>"));
}

} // namespace
