/*
 * Builds the compound file every user-file test starts from. results() serialises two question
 * results through CDatabaseQA. page() writes one page's control records with a choice of encoding
 * for the option's value. build creates a new file and fills it with those streams plus entries
 * that stress the tools. These extras include an empty stream, streams below a storage named
 * "user", pages P7 to P9 that are odd in different ways, a lower-case root "data" stream and two
 * Workspaces storages. Tests compare against these exact contents, so a change here moves their
 * expectations.
 */
#include "tests/classwarden/userfiles/user_file_fixture.h"

#include "model/questions/database_qa.h"
#include "model/questions/result_qa.h"
#include "tests/userdata/user_data_fixture.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace UserDataTest;

namespace UserFileFixture {

namespace {

QByteArray results()
{
    CDatabaseQA database;
    database.path = QStringLiteral("C:\\Courses\\c1.qadb");
    // Results are keyed by itemIdent. Q12's answers include an empty value and "<b>", which the
    // XML export has to write out and escape.
    auto q12 = std::make_unique<CResultQA>(QStringLiteral("Q12"), 1);
    q12->score = 2;
    q12->retries = 1;
    q12->AddRec(CResultRec(QStringLiteral("1"), QStringLiteral("a")));
    q12->AddRec(CResultRec(QStringLiteral("2"), QString()));
    // The identifiers "1", "2" and "x7" are what the ModifyScore test expects to become TQ12_1,
    // TQ12_2 and xQ12_3; renaming them changes that expectation.
    q12->AddRec(CResultRec(QStringLiteral("x7"), QStringLiteral("<b>")));
    q12->feedbackText = QStringLiteral("Well done");
    q12->feedbackClass = QStringLiteral("right");
    database.results[q12->itemIdent] = std::move(q12);
    auto q7 = std::make_unique<CResultQA>(QStringLiteral("Q7"), 2);
    q7->score = 0;
    q7->retries = 3;
    // Seven characters long; the ModifyScore test relies on this length to leave Q7's identifiers
    // as they are.
    q7->AddRec(CResultRec(QStringLiteral("abcdefg"), QStringLiteral("1")));
    q7->AddRec(CResultRec(QStringLiteral("1"), QStringLiteral("0")));
    database.results[q7->itemIdent] = std::move(q7);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because the function returns bytes; on failure whatever was
    // written is still returned.
    EXPECT_TRUE(database.StoreResultsToStream(buffer));
    return bytes;
}

// {12345678-9ABC-DEF0-1122-334455667788} as the platform stores a class identifier.
QByteArray classId()
{
    // The cast keeps the bit pattern: 0x9ABC is above the int16_t range and wraps to a negative
    // value, but le16 still writes bytes BC 9A.
    return le32(0x12345678) + le16(int16_t(0x9ABC)) + le16(int16_t(0xDEF0))
        + QByteArray::fromHex("1122334455667788");
}

QByteArray page(const QByteArray& option)
{
    // A 32-bit version comes first, then records, each starting with a 32-bit type and a name, and
    // type 0 ends the list. The text values carry &, < and a newline for the export's escaping.
    return le32(2)                                                                          //
        + le32(1) + str(QStringLiteral("txtname")) + str(QStringLiteral("Anna & <Bo>"))     //
        + le32(2) + str(QStringLiteral("txtanotes")) + str(QStringLiteral("two\nlines"))     //
        + le32(3) + str(QStringLiteral("pictchart")) + classId()                             //
        + le32(5) + str(QStringLiteral("optyes")) + option                                   //
        + le32(6) + str(QStringLiteral("btnnext")) + varInt(1) + varBool(true)               //
        + le32(7) + str(QStringLiteral("selcolour")) + le32(3)                               //
        + le32(0);
}

} // namespace

QByteArray pageData()
{
    // The option's value is a boolean here; pageDataImported differs only in storing the integer
    // 1.
    return page(varBool(true));
}

QByteArray pageDataImported()
{
    return page(varInt(1));
}

QString goldenXmlPath()
{
    // TESSALY_TEST_DATA_DIR is a string literal joined with the rest at compile time.
    return QStringLiteral(TESSALY_TEST_DATA_DIR "/classwarden/userfile_export.xml");
}

void build(const QString& path)
{
    // Created new and filled in order. The tools tests call build again on the same path before
    // each case.
    auto file = CompoundFile::create(path);
    ASSERT_TRUE(file.ok());
    const Storage root = file.value()->root();
    putStream(root, QStringLiteral("User/Data"), userRecord(QStringLiteral("pw"), 2, QStringLiteral("C1")));
    putStream(root, QStringLiteral("User/History2"),
              historyRecord(QStringLiteral("C1"), QStringLiteral("P1"), fileTime("2024-03-01T10:00:00"),
                            fileTime("2024-03-01T10:01:40")));
    // The stream name starts with a space; the ModifyScore test looks for such names in other
    // letter cases too.
    putStream(root, QStringLiteral("C1/ ScoreDbg5"), results());
    putStream(root, QStringLiteral("C1/P1/Data"), pageData());
    // Four raw bytes that the text view is expected to show as 0102ABFF.
    putStream(root, QStringLiteral("C1/Notes"), QByteArray("\x01\x02\xAB\xff", 4));
    // A stream of zero bytes, kept so every reader meets an empty stream.
    putStream(root, QStringLiteral("C1/Empty"), QByteArray());
    putStream(root, QStringLiteral("C2/Data"), le32(2) + le32(1) + le32(-1) + QByteArray("ab", 2));
    putStream(root, QStringLiteral("C2/user/Note"), QByteArray("n"));
    putStream(root, QStringLiteral("P9/Data"), le32(2) + le32(0));
    putStream(root, QStringLiteral("P8/Data"), le32(3) + le32(1) + str(QStringLiteral("x")) + le32(0));
    putStream(root, QStringLiteral("P7/Other"), QByteArray("\x10", 1));
    // Lower case on purpose: a root stream that must not be taken for a page's "Data", and which
    // MoveRootEntries leaves at the root.
    putStream(root, QStringLiteral("data"), le32(2) + le32(0));
    putStream(root, QStringLiteral("Workspaces0/ws"), QByteArray("\x05\0\0\0", 4));
    putStream(root, QStringLiteral("Workspaces12/ws"), QByteArray("\x0c", 1));
    // The close result is asserted so a failed write stops the test at once.
    ASSERT_TRUE(file.value()->close().ok());
}

} // namespace UserFileFixture
