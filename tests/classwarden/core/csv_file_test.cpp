// ctest-label: classwarden
#include "classwarden/core/csv_file.h"
#include "framework/core/file_exception.h"
#include "platform/winapi/code_page.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The TESSALY_TEST_DATA_DIR definition is pasted as a string literal in front of the subfolder of
// the CSV samples.
QString dataFile(const char* name)
{
    return QStringLiteral(TESSALY_TEST_DATA_DIR "/classwarden/csv/") + QString::fromLatin1(name);
}

// What an import with five data columns reads: the header's names, then
// the records that ReadRecord accepted, each as its fields joined by "|",
// and the status it stopped with.
struct Reading
{
    QStringList header;
    QStringList records;
    int status = 0;
};

// The column count is set before the header is read. GetColumnCount can still report more columns
// than asked for, as the seven-name header7 case expects. The result of GetField is ignored, so a
// field a record does not fill shows as an empty string, as in "ben|Ben|Braun||".
Reading readAll(CCsvFile& csv, int columns = 5)
{
    Reading r;
    csv.SetColumnCount(columns);
    for (int i = 0; i < csv.GetColumnCount(); ++i)
        r.header << csv.GetColumn(i).name;
    while (csv.ReadRecord()) {
        QStringList fields;
        for (int i = 0; i < csv.GetColumnCount(); ++i) {
            QString value;
            csv.GetField(i, value);
            fields << value;
        }
        r.records << fields.join(u'|');
    }
    r.status = csv.GetStatus();
    return r;
}

// One sample file: the separator set before Open, and the header names, joined records and final
// status expected from readAll.
struct CsvCase
{
    const char* file;
    char16_t separator;
    QStringList header;
    QStringList records;
    int status;
};

class CsvFiles : public ::testing::TestWithParam<CsvCase>
{
};

TEST_P(CsvFiles, ReadAsTheUsersPageImportsThem)
{
    const CsvCase& c = GetParam();
    // The Western code page given to the reader. The cp1252 case expects its umlauts to come out
    // through it.
    CCsvFile csv(WinApi::CodePage::Western);
    csv.SetSeparator(QChar(c.separator));
    ASSERT_TRUE(csv.Open(dataFile(c.file)));
    // Reads with the default of five columns, the width the users page imports.
    const Reading r = readAll(csv);
    EXPECT_EQ(r.header, c.header);
    EXPECT_EQ(r.records, c.records);
    EXPECT_EQ(r.status, c.status);
}

// The five header names that most of the sample files share.
const QStringList kHeader{QStringLiteral("Login"), QStringLiteral("First"), QStringLiteral("Last"),
                          QStringLiteral("Group"), QStringLiteral("Folder")};

// The expected results show several rules. A record wider than the header stops the reading with
// TooManyFields. An unclosed quote keeps the records before it and ends with QuoteNotClosed.
// Invalid UTF-8 appears as U+FFFD inside the field.
const CsvCase kCases[] = {
    {"utf8_bom.csv", u',', kHeader,
     {QStringLiteral("anna|Änne|Müller|Class A|"), QStringLiteral("ben|Ben|Braun||")}, CCsvFile::Ok},
    {"utf16le.csv", u',', kHeader,
     {QStringLiteral("anna|Änne|Müller|Class A|"), QStringLiteral("ben|Ben|Braun||")}, CCsvFile::Ok},
    // no mark: the text test recognises it
    {"utf16le_nobom.csv", u',', kHeader, {QStringLiteral("anna|Anne|Maier|Class A|")}, CCsvFile::Ok},
    {"cp1252.csv", u',', kHeader, {QStringLiteral("anna|Änne|Mäier|Class A|")}, CCsvFile::Ok},
    // two blanks, Anna, a blank, the separator, a blank and Maier
    {"semicolon.csv", u';',
     {QStringLiteral("Login"), QStringLiteral("First"), QStringLiteral("Last"), QString(), QString()},
     {QStringLiteral("Anna|Maier|||")}, CCsvFile::Ok},
    {"quoted_break.csv", u',', kHeader,
     {QStringLiteral("anna|Anna\nMaria|Maier||"), QStringLiteral("ben|Ben|Braun \"B\" Jr|x|")}, CCsvFile::Ok},
    // seven header fields let records have seven
    {"header7.csv", u',',
     {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"),
      QStringLiteral("f"), QStringLiteral("g")},
     {QStringLiteral("anna|Anna|Maier|Class A|/srv/anna/|six|seven"), QStringLiteral("ben|Ben|Braun||||")},
     CCsvFile::Ok},
    // three header fields: the first record of six ends the reading
    {"header3.csv", u',', {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString(), QString()}, {},
     CCsvFile::TooManyFields},
    // the first line is taken as the header
    {"data_first.csv", u',',
     {QStringLiteral("anna"), QStringLiteral("Anna"), QStringLiteral("Maier"), QStringLiteral("Class A"), QString()},
     {QStringLiteral("ben|Ben|Braun|Class B|")}, CCsvFile::Ok},
    {"unterminated.csv", u',', kHeader, {QStringLiteral("erik|Erik|Ek||")}, CCsvFile::QuoteNotClosed},
    {"nul_bytes.csv", u',', kHeader, {QStringLiteral("erik|Erik|Ek||")}, CCsvFile::Ok},
    {"bad_utf8.csv", u',', kHeader, {QStringLiteral("erik|Er\uFFFD(ik|Ek||")}, CCsvFile::Ok},
};

// gtest parameter names may hold only letters, digits and underscores, so every other character
// becomes '_', e.g. "utf8_bom.csv" gives "utf8_bom_csv". The cast avoids calling isalnum with a
// negative char.
INSTANTIATE_TEST_SUITE_P(Data, CsvFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CsvCase>& info) {
                             std::string name = info.param.file;
                             for (char& ch : name) {
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

// "a,b" is taken as the header and "1,2" as the only record. A failed GetField clears the out
// value and sets BadIndex, but a following valid GetField still returns "2".
TEST(CsvFile, FieldsOutsideTheColumnsAndMissingFiles)
{
    CCsvFile csv(WinApi::CodePage::Western);
    csv.SetSeparator(u',');
    csv.SetText(QStringLiteral("a,b\n1,2\n"));
    csv.SetColumnCount(5);
    ASSERT_TRUE(csv.ReadRecord());
    QString value = QStringLiteral("stale");
    EXPECT_FALSE(csv.GetField(5, value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(csv.GetStatus(), CCsvFile::BadIndex);
    EXPECT_TRUE(csv.GetField(1, value));
    EXPECT_EQ(value, QStringLiteral("2"));

    CFileException error;
    // With an exception object passed, the failed Open reports its cause there.
    EXPECT_FALSE(csv.Open(QStringLiteral("/nonexistent/users.csv"), &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

// The separator is the one that splits the header line; the present one
// breaks a tie, and a line none splits keeps it.
TEST(CsvFile, SeparatorComesFromTheHeaderLine)
{
    // For each case: the text, the separator set beforehand and the one expected after the choice.
    struct Case { const char* text; char16_t present; char16_t chosen; };
    const Case cases[] = {
        {"Login;First;Last\ns1,x,y\n", u',', u';'},
        {"Login,First,Last\n", u';', u','},
        {"Login\tFirst\tLast,Name\n", u',', u'\t'},
        {"\"Last, First\";Login\n", u',', u';'},   // quoted text does not count
        {"a,b;c\n", u';', u';'},                   // a tie: the present one
        {"a;b,c\n", u'|', u','},                   // a tie without it: the first in order
        {"Login\nx;y;z\n", u',', u','},             // only the first line counts
    };
    for (const Case& c : cases) {
        CCsvFile csv(WinApi::CodePage::Western);
        csv.SetSeparator(QChar(c.present));
        csv.SetText(QString::fromUtf8(c.text));
        // Called after SetText with a separator already set, because that separator breaks ties.
        csv.ChooseSeparatorFromHeader();
        EXPECT_EQ(csv.GetSeparator(), QChar(c.chosen)) << c.text;
    }
}

TEST(CsvFile, RecordsKnowTheLineTheyStartOn)
{
    CCsvFile csv(WinApi::CodePage::Western);
    csv.SetSeparator(u',');
    csv.SetText(QStringLiteral("h\r\na\n\"two\r\nlines\"\n\nlast"));
    csv.SetColumnCount(1);
    QList<int> lines;
    while (csv.ReadRecord())
        lines << csv.GetRecordLine();
    EXPECT_EQ(lines, (QList<int>{2, 3, 5, 6}));
}

// Large inputs stay linear: a record of 10,000 fields and 10 MB of text.
TEST(CsvFile, LargeRecordsAndFiles)
{
    QStringList fields;
    for (int i = 0; i < 10000; ++i)
        fields << QString::number(i);
    CCsvFile wide(WinApi::CodePage::Western);
    wide.SetSeparator(u',');
    wide.SetText(QStringLiteral("h\n") + fields.join(u',') + u'\n');
    wide.SetColumnCount(5);
    // The data line has 10,000 fields and the header one, so the read fails with TooManyFields.
    // The column count still grows to the width of that record.
    EXPECT_FALSE(wide.ReadRecord());
    EXPECT_EQ(wide.GetStatus(), CCsvFile::TooManyFields);
    EXPECT_EQ(wide.GetColumnCount(), 10000);

    // The inner block closes the QFile so that everything written is on disk before Open reads it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Login,First,Last,Group,Folder\n");
        const QByteArray line = "user,Some First Name,A Rather Long Last Name,Group,/srv/users/\n";
        // Each line is 63 bytes, so lines are written until 10,485,760 bytes are reached: 166,441
        // records, above the 150,000 checked below.
        for (qint64 written = 0; written < 10 * 1024 * 1024; written += line.size())
            file.write(line);
    }
    CCsvFile big(WinApi::CodePage::Western);
    big.SetSeparator(u',');
    ASSERT_TRUE(big.Open(path));
    // Here the column count is set after Open, unlike readAll, which sets it before reading the
    // header.
    big.SetColumnCount(5);
    int records = 0;
    while (big.ReadRecord())
        ++records;
    EXPECT_GT(records, 150000);
    EXPECT_EQ(big.GetStatus(), CCsvFile::Ok);
}

} // namespace
