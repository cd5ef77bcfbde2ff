// ctest-label: classwarden
// CSV files of users read whole before the users page takes any of them.
#include "classwarden/core/csv_file.h"
#include "classwarden/core/csv_user_import.h"
#include "platform/winapi/code_page.h"

#include <gtest/gtest.h>

namespace {

using CsvUserImport::Fault;

QString dataFile(const char* name)
{
    return QStringLiteral(TESSALY_TEST_DATA_DIR "/classwarden/csv/") + QString::fromLatin1(name);
}

QString faultText(const CsvUserImport::LineFault& f)
{
    static const char* kinds[] = {"quote", "taken", "long"};
    return QStringLiteral("%1:%2:%3").arg(f.line).arg(QString::fromLatin1(kinds[int(f.fault)])).arg(f.login.left(8));
}

struct ImportCase
{
    const char* file;
    QStringList rows;   // each row's first three columns joined by "|"
    QStringList faults; // "line:kind:login (first 8 characters)"
};

class UserImportFiles : public ::testing::TestWithParam<ImportCase>
{
};

// The interface language's code page is Western; the list separator a comma.
TEST_P(UserImportFiles, AreReadWholeOrRefusedWithEveryFaultyLine)
{
    const ImportCase& c = GetParam();
    CCsvFile csv(WinApi::CodePage::Western);
    csv.SetSeparator(u',');
    ASSERT_TRUE(csv.Open(dataFile(c.file)));
    const CsvUserImport::Result result = CsvUserImport::Read(csv, 5, {QStringLiteral("anna")});
    QStringList rows;
    for (const QStringList& row : result.rows)
        rows << row.mid(0, 3).join(u'|');
    QStringList faults;
    for (const CsvUserImport::LineFault& f : result.faults)
        faults << faultText(f);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(faults, c.faults);
}

const ImportCase kCases[] = {
    // UTF-8 without a mark, as Linux programs write it
    {"utf8_nobom.csv", {QStringLiteral("mueller|Jörg|Müller"), QStringLiteral("beck|Anna|Beck")}, {}},
    // not UTF-8: the language's code page
    {"cp1252.csv", {QStringLiteral("anna|Änne|Mäier")}, {QStringLiteral("2:taken:anna")}},
    // semicolons under a comma locale: the header line tells
    {"semicolon_users.csv", {QStringLiteral("s1|Anna|Semi"), QStringLiteral("s2|Ben; Jr|Semi")}, {}},
    {"unterminated.csv", {QStringLiteral("erik|Erik|Ek")}, {QStringLiteral("3:quote:")}},
    // "ANNA" is the grid's anna; "erik" comes twice nowhere
    {"duplicate.csv",
     {QStringLiteral("erik|Erik|Ek"), QStringLiteral("ANNA|Anna|Again"), QStringLiteral("frank|Frank|Fe")},
     {QStringLiteral("3:taken:ANNA")}},
    // 10,000 and 252 characters do not fit "<login>.dat" in 255 bytes; 251 do
    {"long_login.csv",
     {QStringLiteral("short|S|Hort"), QString(10000, u'x') + QStringLiteral("|Long|Login"),
      QString(252, u'y') + QStringLiteral("|Just|Over"), QString(251, u'z') + QStringLiteral("|Just|Fits")},
     {QStringLiteral("3:long:xxxxxxxx"), QStringLiteral("4:long:yyyyyyyy")}},
    // a record beyond the columns ends the reading, as it always did
    {"header3.csv", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Data, UserImportFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ImportCase>& info) {
                             std::string name = info.param.file;
                             for (char& ch : name) {
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

TEST(UserImport, DuplicatesWithinTheFileAndLongLoginsInAnyScript)
{
    CCsvFile csv(WinApi::CodePage::Western);
    csv.SetSeparator(u',');
    // 126 two-byte letters make 252 bytes: with ".dat" one too many.
    csv.SetText(QStringLiteral("Login\nbo\nBO\n") + QString(126, QChar(0x00E9)) + QStringLiteral("\n")
                + QString(125, QChar(0x00E9)) + QStringLiteral("\nbo\n"));
    const CsvUserImport::Result result = CsvUserImport::Read(csv, 5, {});
    QStringList faults;
    for (const CsvUserImport::LineFault& f : result.faults)
        faults << QStringLiteral("%1:%2").arg(f.line).arg(int(f.fault));
    EXPECT_EQ(faults, (QStringList{QStringLiteral("3:1"), QStringLiteral("4:2"), QStringLiteral("6:1")}));
    EXPECT_TRUE(CsvUserImport::LoginFitsFileName(QString(125, QChar(0x00E9))));
}

TEST(UserImport, TheRefusalNamesTwentyLinesThenCountsTheRest)
{
    QList<CsvUserImport::LineFault> faults;
    for (int line = 2; line < 27; ++line)
        faults.append({line, Fault::LoginTaken, QStringLiteral("u%1").arg(line)});
    faults.append({27, Fault::QuoteNotClosed, {}});
    const QStringList lines = CsvUserImport::FaultLines(faults).split(u'\n');
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.first(), QStringLiteral("Line 2: a user with the login name u2 exists already."));
    EXPECT_EQ(lines.at(19), QStringLiteral("Line 21: a user with the login name u21 exists already."));
    EXPECT_EQ(lines.last(), QStringLiteral("... and 6 more lines."));
    EXPECT_EQ(CsvUserImport::FaultLines({{9, Fault::LoginTooLong, {}}}),
              QStringLiteral("Line 9: the login name is too long for the name of a user file."));
}

} // namespace
