// ctest-label: qmexam
// The exam project file, byte for byte from its documented layout, and files
// that are broken in each way a reader meets.
#include "quizmint/core/exam_project_file.h"

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "platform/archive/archive.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// An independent writer of the documented forms, for the expected bytes.
QByteArray dword(uint32_t v)
{
    // Writes the value as four little-endian bytes, built independently of the archive so the test
    // does not trust the code it checks.
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

QByteArray word(uint16_t v)
{
    return QByteArray(1, char(v & 0xFF)) + char(v >> 8);
}

// The archive's text: 0xFF, 0xFFFE, the length (a byte up to 254, else 0xFF
// and a word), UTF-16LE.
QByteArray text(const QString& s)
{
    // The length is counted in UTF-16 units: 254 'L's give FF FE FF FE, and 255 'F's give FF FE FF
    // FF FF 00.
    QByteArray b("\xFF\xFE\xFF", 3);
    if (s.size() <= 254)
        b.append(char(s.size()));
    else
        b += QByteArray(1, '\xFF') + word(uint16_t(s.size()));
    for (QChar c : s)
        b += word(c.unicode());
    return b;
}

// Collects the user messages that reading reports, so a test can check that exactly one message
// was reported or none at all.
class Recorder final : public IErrorReporter
{
public:
    void Report(const QString& t) override { texts.append(t); }
    QStringList texts;
};

CExamProject sampleProject()
{
    CExamProject p;
    // The second pool name is non-ASCII, so it checks the UTF-16LE text encoding.
    p.pools = {QStringLiteral("/pools/Electrical.qadb"), QStringLiteral("/pools/Ü.qadb")};
    p.settings.shuffle = true;
    p.settings.showResult = false;
    // The lengths 254 and 255 sit on both sides of the one-byte length limit.
    p.settings.label = QString(254, u'L');
    p.settings.folder = QString(255, u'F');
    CExamRow question;
    question.state = 0x8;
    question.poolPath = p.pools[0];
    question.secondLine = p.pools[0];
    question.title = QStringLiteral("Ohm's law");
    question.duration = 60;
    question.score = 2;
    question.severity = 50;
    question.image = 4;
    question.idents = {QStringLiteral("QA01")};
    CExamRow group = question;
    group.state = 0x10000;
    group.title = QStringLiteral("Circuits");
    group.image = 2;
    group.newPage = true;
    group.idents = {QStringLiteral("QA02"), QStringLiteral("QA03"), QStringLiteral("QA04")};
    CExamRow scripted = question;
    scripted.state = 0;
    // The script holds CRLF, which has to survive the round trip unchanged.
    scripted.pageScript = QStringLiteral("var a = 1;\r\nvar b = 2;");
    p.rows = {question, group, scripted};
    p.filter.metadataType = 1;
    p.filter.category = 0x80000001u;
    p.filter.system = 0;
    p.filter.questionType = 0x1FF;
    p.filter.severityBand = 0xFE;
    return p;
}

QByteArray rowBytes(const CExamRow& r)
{
    // Each row is the state, a row version dword of 1, three texts, four dwords, a newPage byte,
    // the script, and a word count followed by the idents.
    QByteArray b = dword(r.state) + dword(1) + text(r.poolPath) + text(r.secondLine) + text(r.title)
        + dword(uint32_t(r.duration)) + dword(uint32_t(r.score)) + dword(uint32_t(r.severity))
        + dword(uint32_t(r.image)) + QByteArray(1, r.newPage ? '\1' : '\0') + text(r.pageScript)
        + word(uint16_t(r.idents.size()));
    for (const QString& ident : r.idents)
        b += text(ident);
    return b;
}

QByteArray expectedFile(const CExamProject& p, uint8_t marker = 29, uint32_t version = 1)
{
    // The 12-byte type text, one marker byte and the version dword make a 17-byte header, followed
    // by the settings, rows and filter blocks, each led by a version dword of 1.
    QByteArray b = QByteArray("QuizmintFile") + char(marker) + dword(version);
    b += word(uint16_t(p.pools.size()));
    for (const QString& pool : p.pools)
        b += text(pool);
    b += dword(1) + char(p.settings.shuffle) + char(p.settings.showResult) + text(p.settings.label)
        + text(p.settings.folder);
    b += dword(1) + dword(uint32_t(p.rows.size()));
    for (const CExamRow& r : p.rows)
        b += rowBytes(r);
    b += dword(1) + dword(p.filter.metadataType) + dword(p.filter.category) + dword(p.filter.system)
        + dword(p.filter.questionType) + dword(p.filter.severityBand);
    return b;
}

QByteArray write(CExamProject p)
{
    QByteArray bytes;
    {
        CArchive ar(&bytes);
        p.Serialize(ar);
    }
    return bytes;
}

void read(const QByteArray& bytes, CExamProject& p)
{
    CArchive ar(bytes);
    p.Serialize(ar);
}

class ExamProjectFile : public ::testing::Test
{
protected:
    // Installing the recorder in the constructor means messages from every read in the test are
    // caught, and the destructor removes it before the recorder is destroyed.
    ExamProjectFile() { SetUserMessageReporter(&messages); }
    ~ExamProjectFile() override { SetUserMessageReporter(nullptr); }
    Recorder messages;
};

} // namespace

TEST_F(ExamProjectFile, GoldenBytesBothWays)
{
    const CExamProject project = sampleProject();
    const QByteArray expected = expectedFile(project);
    // The label's length is one byte, the folder's 0xFF and a word.
    EXPECT_NE(expected.indexOf(QByteArray("\xFF\xFE\xFF\xFE", 4)), -1);
    EXPECT_NE(expected.indexOf(QByteArray("\xFF\xFE\xFF\xFF\xFF\x00", 6)), -1);
    ASSERT_EQ(write(project), expected);

    CExamProject loaded;
    // These settings are not stored in the file. The checks below show that reading resets them to
    // 0, false and true instead of keeping the values set here.
    loaded.settings.duration = 99;
    loaded.settings.registerExam = true;
    loaded.settings.preview = false;
    read(expected, loaded);
    EXPECT_EQ(loaded.pools, project.pools);
    EXPECT_EQ(loaded.rows, project.rows);
    EXPECT_EQ(loaded.filter, project.filter);
    EXPECT_EQ(loaded.settings.label, project.settings.label);
    EXPECT_EQ(loaded.settings.folder, project.settings.folder);
    EXPECT_TRUE(loaded.settings.shuffle);
    EXPECT_EQ(loaded.settings.duration, 0);
    EXPECT_FALSE(loaded.settings.registerExam);
    EXPECT_TRUE(loaded.settings.preview);
    // Writing the loaded project again must give the same bytes.
    EXPECT_EQ(write(loaded), expected);
    EXPECT_TRUE(messages.texts.isEmpty());

    // An empty project: no pools, no rows.
    CExamProject empty;
    empty.settings.Reset();
    const QByteArray emptyBytes = write(empty);
    EXPECT_EQ(emptyBytes, expectedFile(empty));
    read(emptyBytes, loaded);
    EXPECT_TRUE(loaded.pools.isEmpty());
    EXPECT_TRUE(loaded.rows.empty());
    EXPECT_TRUE(loaded.filter.IsEmpty());
}

TEST_F(ExamProjectFile, MarkersVersionsAndTheKeptCellState)
{
    CExamProject project = sampleProject();
    project.rows[0].state = 0xABCD00FFu;
    // Any marker reads; 26 is the older string form.
    for (uint8_t marker : {uint8_t(26), uint8_t(17), uint8_t(29)}) {
        CExamProject loaded;
        read(expectedFile(project, marker), loaded);
        EXPECT_EQ(loaded.rows.size(), 3u) << int(marker);
        // The low half 0x00FF is reduced to 0x0008 on read, while 0xABCD in the upper half stays.
        EXPECT_EQ(loaded.rows[0].state, 0xABCD0008u); // read-only flag and upper half only
    }
    // An older version is told about and read.
    CExamProject older;
    // Version 0 still loads all three rows, and it reports exactly one message.
    read(expectedFile(project, 29, 0), older);
    EXPECT_EQ(older.rows.size(), 3u);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("older version")));
}

// Each broken file throws the archive's error and leaves the project as it was.
TEST_F(ExamProjectFile, BrokenFilesChangeNothing)
{
    const CExamProject sample = sampleProject();
    const QByteArray good = expectedFile(sample);
    // Finds the rows block by its version dword followed by the count 3, then steps past the
    // version to reach the count.
    const qsizetype rowCountAt = good.indexOf(dword(1) + dword(3)) + 4;
    ASSERT_GT(rowCountAt, 4);
    // 17 header bytes, the 2-byte pool count, both pool texts, then the settings version dword and
    // two bool bytes (+6) lead to the label.
    const qsizetype labelAt = 17 + 2 + text(sample.pools[0]).size() + text(sample.pools[1]).size() + 6;
    ASSERT_EQ(good.mid(labelAt, 4), QByteArray("\xFF\xFE\xFF\xFE", 4));

    struct Case
    {
        const char* name;
        QByteArray bytes;
        CArchiveException::Cause cause;
    };
    // A changed type text and an unknown version fail with badIndex. A huge row count or text
    // length has to fail with endOfFile, when the data runs out, rather than being trusted.
    std::vector<Case> cases = {
        {"wrong type text", QByteArray("QuizmintFilf") + good.mid(12), CArchiveException::badIndex},
        {"version 2", expectedFile(sample, 29, 2), CArchiveException::badIndex},
        {"row count 0xFFFFFFFF", good.left(rowCountAt) + dword(0xFFFFFFFFu) + good.mid(rowCountAt + 4),
         CArchiveException::endOfFile},
        {"label length beyond the file",
         good.left(labelAt) + QByteArray("\xFF\xFE\xFF\xFF\xFF\xFF\xF0\xFF\xFF\x7F", 10),
         CArchiveException::endOfFile},
    };
    // Every prefix of the good file is tried, each one byte longer than the last, so the reader
    // meets the end of the data at every field boundary.
    for (qsizetype cut = 0; cut < good.size(); ++cut)
        cases.push_back({"cut", good.left(cut), CArchiveException::endOfFile});

    for (const Case& c : cases) {
        CExamProject project;
        project.rows = {CExamRow()};
        project.pools = {QStringLiteral("kept")};
        try {
            read(c.bytes, project);
            ADD_FAILURE() << c.name << " " << c.bytes.size() << " read without an error";
        } catch (const CArchiveException& e) {
            // Cuts shorter than 12 bytes do not yet hold the whole type text, so their cause is
            // not checked.
            if (QByteArray(c.name) != "cut" || c.bytes.size() >= 12)
                EXPECT_EQ(e.m_cause, c.cause) << c.name << " " << c.bytes.size();
        }
        // Reading fills a separate result before it touches the project, so any failure leaves the
        // one default row and the "kept" pool as they were.
        EXPECT_EQ(project.rows.size(), 1u) << c.name;
        EXPECT_EQ(project.pools, QStringList{QStringLiteral("kept")}) << c.name;
    }
}
