// ctest-label: results
// The results archive and XML of a question database, and what is computed
// from stored scores: statistics, grades, grade names and score sheets.
#include "question_fixture.h"

#include "model/questions/condition_lexer.h"
#include "model/questions/course_score.h"
#include "model/questions/database_qa_score.h"
#include "model/questions/score_statistics.h"
#include "platform/archive/archive.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <optional>

namespace {

QByteArray readHexFixture(const QString& name)
{
    return ReadHexFixture(name);
}

// Reads a data file as UTF-8. A missing file records a test failure but still returns an empty
// string, so the caller's comparison fails as well.
QString readText(const QString& name)
{
    QFile file(TestSupport::dataPath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

// A golden sheet: the file's last line break is not part of the sheet.
QString goldenSheet(const QString& name)
{
    QString text = readText(name);
    // Only one trailing line break is removed. A sheet that itself ends in a line break therefore
    // needs two in the file.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// Golden archive of a result map holding the single result Q1 from archivedResult, with the
// database path a.qadb.
const QString kArchiveHex = QStringLiteral("results/results_archive.hex");

CResultQA archivedResult()
{
    return TwoRecordResult(QStringLiteral("Q1"));
}

// Reads bytes into the database through SerializeResults on a read archive. Any CArchiveException
// reaches the caller, which the damage tests depend on.
void loadArchive(CDatabaseQA& database, const QByteArray& bytes)
{
    CArchive ar(bytes);
    database.SerializeResults(ar);
}

// Learners' course scores over the fixture "scores.qadb" (maximum 12).
enum class Learner { None, High, Low, Six };

// Builds a learner's course score: each entry is inserted per question, and its points and
// attempts are summed into the totals. High sums to 11 points over 8 attempts, Six to 6 points and
// Low to 3 points. None yields no score at all, which the statistics report as not rated.
std::optional<CCourseScore> courseScore(Learner learner)
{
    struct Entry
    {
        const char* ident;
        int points;
        int attempts;
    };
    std::vector<Entry> entries;
    switch (learner) {
    case Learner::None: return std::nullopt;
    case Learner::High: entries = {{"Q1", 4, 1}, {"Q2", 2, 2}, {"Q3", 3, 1}, {"Q5", 1, 1}, {"Q6", 1, 3}}; break;
    case Learner::Low: entries = {{"Q1", 0, 2}, {"Q5", 3, 1}}; break; // Q5 above its maximum 1
    case Learner::Six: entries = {{"Q1", 4, 1}, {"Q2", 2, 1}}; break;
    }
    CCourseScore score;
    for (const Entry& e : entries) {
        score.questions.insert(QString::fromUtf8(e.ident), CQuestionScore{e.points, e.attempts});
        score.points += e.points;
        score.attempts += e.attempts;
    }
    return score;
}

// Loads a fixture database; outcomes, when given, replace its "outcomes" element.
void loadDatabase(CDatabaseQA& database, const char* file, const char* outcomes = nullptr)
{
    QString text = readText(QStringLiteral("results/") + QString::fromUtf8(file));
    if (outcomes) {
        // The pattern is greedy and DotMatchesEverything is set. It therefore spans from the first
        // <outcomes> to the last </outcomes>, across line breaks. Being static, it is compiled
        // only once.
        static const QRegularExpression block(QStringLiteral("<outcomes>.*</outcomes>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        text.replace(block, QStringLiteral("<outcomes>%1</outcomes>").arg(QString::fromUtf8(outcomes)));
    }
    // Only the document is filled; Load is not called. An ASSERT failing in this void helper
    // returns from the helper alone. The calling test then goes on with an empty document and
    // fails at a later check.
    ASSERT_TRUE(XmlLoadText(database.document, text)) << file;
}

// Routes user messages to the recorder for each test and detaches it afterwards, so no later test
// reports into a destroyed recorder.
class Results : public ::testing::Test
{
protected:
    void SetUp() override { SetUserMessageReporter(&messages); }
    void TearDown() override { SetUserMessageReporter(nullptr); }
    MessageRecorder messages;
};

} // namespace

// ---- Archive

TEST_F(Results, ArchiveMatchesTheGoldenBytes)
{
    // The path a.qadb is written into the archive together with the result map, so it is part of
    // the golden bytes.
    CDatabaseQA database;
    database.path = QStringLiteral("a.qadb");
    database.results[QStringLiteral("Q1")] = std::make_unique<CResultQA>(archivedResult());
    QByteArray bytes;
    {
        CArchive ar(&bytes);
        database.SerializeResults(ar);
    }
    EXPECT_EQ(bytes.toHex(' '), readHexFixture(kArchiveHex).toHex(' '));
}

// Loading an archive through SerializeResults replaces the whole result map, so OLD disappears. A
// path that is already set is kept. A fresh database read through LoadResultsFromStream instead
// takes the path stored in the archive.
TEST_F(Results, LoadingKeepsAHeldPathAndReplacesTheResults)
{
    CDatabaseQA database;
    database.path = QStringLiteral("held.qadb");
    database.results[QStringLiteral("OLD")] = std::make_unique<CResultQA>(QStringLiteral("OLD"), 1);
    loadArchive(database, readHexFixture(kArchiveHex));
    EXPECT_EQ(database.path, QStringLiteral("held.qadb"));
    ASSERT_EQ(database.results.size(), 1u);
    const CResultQA* result = database.FindResult(QStringLiteral("Q1"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->itemType, -1);
    EXPECT_EQ(result->score, 2);
    EXPECT_EQ(result->retries, 3);
    ASSERT_EQ(result->records.size(), 2u);
    EXPECT_EQ(result->records[1]->ident, QStringLiteral("2"));
    EXPECT_TRUE(result->records[1]->answered);

    CDatabaseQA fresh;
    QBuffer device;
    device.setData(readHexFixture(kArchiveHex));
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    ASSERT_TRUE(fresh.LoadResultsFromStream(device));
    EXPECT_EQ(fresh.path, QStringLiteral("a.qadb"));

    // Stored through a device and read back, the bytes stay the same.
    QBuffer out;
    // Writing with StoreResultsToStream reproduces the golden file byte for byte, so reading and
    // writing stay symmetric.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(fresh.StoreResultsToStream(out));
    EXPECT_EQ(out.data(), readHexFixture(kArchiveHex));
}

// Each damaged input must throw, and must leave the database with no results and an empty path,
// never a partly filled map. The stream loader must report the same cases as false, with an error
// text.
TEST_F(Results, DamagedArchivesFailWithoutHalfAMap)
{
    const QByteArray good = readHexFixture(kArchiveHex);
    std::vector<QByteArray> damaged;
    for (qsizetype cut = 0; cut < good.size(); ++cut)
        damaged.push_back(good.left(cut));
    QByteArray manyEntries = good;
    // Two bytes at a pattern found by search are set to ff7f, which the reader must reject.
    manyEntries.replace(good.indexOf(QByteArray::fromHex("0100fffeff02")), 2, QByteArray::fromHex("ff7f"));
    damaged.push_back(manyEntries);
    QByteArray otherClass = good;
    // The stored class name becomes one with no registered class, which must also fail.
    otherClass.replace(otherClass.indexOf("CResultQA"), 9, "CResultXY");
    damaged.push_back(otherClass);
    // Two entries whose first has retries beyond 65535: its records are
    // not read, so the second entry starts inside them.
    QByteArray twoEntries = good;
    twoEntries[20] = 2;
    twoEntries.replace(twoEntries.indexOf(QByteArray::fromHex("03000000")), 4, QByteArray::fromHex("00000100"));
    damaged.push_back(twoEntries);

    for (const QByteArray& bytes : damaged) {
        CDatabaseQA database;
        database.results[QStringLiteral("OLD")] = std::make_unique<CResultQA>(QStringLiteral("OLD"), 1);
        // The OLD entry was present before the call. The checks after it show that the failed load
        // cleared the map and the path too.
        EXPECT_THROW(loadArchive(database, bytes), CArchiveException) << bytes.toHex().toStdString();
        EXPECT_TRUE(database.results.empty());
        EXPECT_TRUE(database.path.isEmpty());

        QBuffer device;
        device.setData(bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        QString error;
        // The same bytes through the stream loader must not throw out of it. It returns false and
        // fills the error text instead.
        EXPECT_FALSE(database.LoadResultsFromStream(device, &error));
        EXPECT_FALSE(error.isEmpty());
    }

    // One entry with retries beyond 65535 loads without its records.
    QByteArray bigRetries = good;
    // 65536 is one past the write clamp. The lone entry therefore loads with its retries but
    // without records, and nothing follows it to be misread.
    bigRetries.replace(bigRetries.indexOf(QByteArray::fromHex("03000000")), 4, QByteArray::fromHex("00000100"));
    CDatabaseQA database;
    loadArchive(database, bigRetries);
    ASSERT_TRUE(database.FindResult(QStringLiteral("Q1")));
    EXPECT_EQ(database.FindResult(QStringLiteral("Q1"))->retries, 65536);
    EXPECT_TRUE(database.FindResult(QStringLiteral("Q1"))->records.empty());
}

// ---- Results XML

TEST_F(Results, ResultsXmlOfArchivedResults)
{
    CDatabaseQA database;
    loadArchive(database, readHexFixture(kArchiveHex));
    database.results[QStringLiteral("Q2")] = std::make_unique<CResultQA>(QStringLiteral("Q2"), 4);
    database.results[QStringLiteral("Q2")]->AddRec(CResultRec(QStringLiteral("s"), QStringLiteral("a<b & \"c\"")));
    // Type, score and retries are written as attributes. In element text, < and & are escaped but
    // double quotes are not. CRLF follows the declaration and the root. An empty feedback class
    // gives a self-closed feedback element.
    EXPECT_EQ(database.GetResultsXml(),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                             "<score src=\"a.qadb\">"
                             "<item ident=\"Q1\" type=\"-1\" score=\"2\" retries=\"3\"><outcomes>"
                             "<outcome ident=\"1\" answered=\"0\">0</outcome>"
                             "<outcome ident=\"2\" answered=\"1\">1</outcome>"
                             "</outcomes><feedback class=\"qapassed\">Correct!</feedback></item>"
                             "<item ident=\"Q2\" type=\"4\" score=\"0\" retries=\"0\"><outcomes>"
                             "<outcome ident=\"s\" answered=\"1\">a&lt;b &amp; \"c\"</outcome>"
                             "</outcomes><feedback class=\"\"/></item></score>\r\n"));
}

// Reading the XML back restores path, type, retries, records and feedback class.
TEST_F(Results, ResultsXmlReadsBackWithDefaults)
{
    CDatabaseQA written;
    loadArchive(written, readHexFixture(kArchiveHex));
    XmlDocument xml;
    ASSERT_TRUE(XmlLoadText(xml, written.GetResultsXml()));

    CDatabaseQA read;
    read.ReadResultsXml(XmlSelectSingleNode(xml, QStringLiteral("score")));
    EXPECT_EQ(read.path, QStringLiteral("a.qadb"));
    const CResultQA* result = read.FindResult(QStringLiteral("Q1"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->itemType, -1);
    EXPECT_EQ(result->retries, 3);
    ASSERT_EQ(result->records.size(), 2u);
    EXPECT_FALSE(result->records[0]->answered);
    EXPECT_EQ(result->records[1]->value, QStringLiteral("1"));
    EXPECT_EQ(result->feedbackClass, QStringLiteral("qapassed"));

    // No "src", a score that is no number, an outcome outside "outcomes",
    // and a later item of the same ident replacing the first.
    ASSERT_TRUE(XmlLoadText(xml, QStringLiteral("<score><item ident=\"A\" score=\"x\" retries=\"2\"/>"
                                                "<item ident=\"B\" score=\"abc\"><outcome ident=\"stray\"/>"
                                                "<outcomes><outcome ident=\"o\" answered=\"true\">v</outcome></outcomes>"
                                                "</item><item ident=\"A\" score=\"7\"/></score>")));
    // Worked: A appears twice, so the later score 7 replaces the first item, and its missing
    // retries give 0. B's score "abc" gives 0. Its stray outcome outside outcomes is ignored, and
    // answered="true" counts as answered. The missing src empties the earlier path.
    CDatabaseQA defaults;
    defaults.path = QStringLiteral("old.qadb");
    defaults.ReadResultsXml(XmlSelectSingleNode(xml, QStringLiteral("score")));
    EXPECT_TRUE(defaults.path.isEmpty());
    ASSERT_EQ(defaults.results.size(), 2u);
    EXPECT_EQ(defaults.FindResult(QStringLiteral("A"))->score, 7);
    EXPECT_EQ(defaults.FindResult(QStringLiteral("A"))->retries, 0);
    const CResultQA* b = defaults.FindResult(QStringLiteral("B"));
    EXPECT_EQ(b->score, 0);
    ASSERT_EQ(b->records.size(), 1u);
    EXPECT_EQ(b->records[0]->ident, QStringLiteral("o"));
    EXPECT_TRUE(b->records[0]->answered);
}

// ---- Restoring answers into a page

TEST_F(QuestionFixture, RestoreFormsPutsEveryStoredAnswerBack)
{
    // %1 marks the controls set in the answered page, %2 those set in the blank page, and %3 is
    // the free text. page(false) thus inverts every mark, so restoring must both set and clear
    // controls.
    const QString forms = QStringLiteral(
        "<form name=\"QSINGLE\"><input type=\"radio\" id=\"a1\"%1><input type=\"radio\" id=\"a2\"%2></form>"
        "<form name=\"QMULTI\"><input type=\"checkbox\" id=\"b1\"%1><input type=\"checkbox\" id=\"b2\"%1>"
        "<input type=\"checkbox\" id=\"b3\"%2></form>"
        "<form name=\"QSEL\"><select id=\"s1\"><option>-</option><option%2>Rome</option><option%1>Paris</option></select></form>"
        "<form name=\"QFREE\"><textarea id=\"t\">%3</textarea></form>"
        "<form name=\"QTABLE\"><input type=\"radio\" id=\"c1\" name=\"r0\"%1><input type=\"radio\" id=\"c2\" name=\"r0\"%2>"
        "<input type=\"radio\" id=\"c3\" name=\"r1\"%2><input type=\"radio\" id=\"c4\" name=\"r1\"%1></form>"
        "<form name=\"NOITEM\"><input type=\"checkbox\" id=\"n\"%2></form>"
        "<form><input type=\"checkbox\" id=\"u\"%2></form>");
    const auto page = [&](bool answered) {
        const QString on = QStringLiteral(" checked selected");
        return HtmlDocument::fromText(QStringLiteral("<html><body>%1</body></html>")
                                          .arg(forms.arg(answered ? on : QString(), answered ? QString() : on,
                                                         answered ? QStringLiteral("The Seine.") : QString())));
    };
    const HtmlDocument answeredPage = page(true);
    // Evaluating each form stores one result per question ident. NOITEM and the nameless form are
    // not evaluated, which leaves exactly five results.
    for (const char* ident : {"QSINGLE", "QMULTI", "QSEL", "QFREE", "QTABLE"})
        ASSERT_TRUE(database.EvaluateItem(answeredPage, QString::fromUtf8(ident))) << ident;
    ASSERT_EQ(database.results.size(), 5u);

    const HtmlDocument restored = page(false);
    ASSERT_TRUE(database.RestoreForms(restored));
    // Each radio and checkbox must take the checked state it had in the answered page. This also
    // clears the marks that the blank page set.
    for (const char* id : {"a1", "a2", "b1", "b2", "b3", "c1", "c2", "c3", "c4"}) {
        const QString i = QString::fromUtf8(id);
        EXPECT_EQ(restored.elementById(i).checked(), answeredPage.elementById(i).checked()) << id;
    }
    // Index 2 is Paris, the option selected in the answered page; the blank page had Rome
    // selected.
    EXPECT_EQ(restored.elementById(QStringLiteral("s1")).selectedIndex(), 2);
    EXPECT_EQ(restored.elementById(QStringLiteral("t")).value(), QStringLiteral("The Seine."));
    // Forms that name no question, or nothing, are left alone.
    EXPECT_TRUE(restored.elementById(QStringLiteral("n")).checked());
    EXPECT_TRUE(restored.elementById(QStringLiteral("u")).checked());

    // Without a database and without one in the page there is nothing to restore.
    CDatabaseQA empty;
    EXPECT_FALSE(empty.RestoreForms(restored));
}

// ---- Statistics and grades

namespace {

// One table row: a database file, optional replacement outcomes and a learner, then either the
// expected counts and grade or an expected condition error.
struct StatisticsCase
{
    const char* name;
    const char* file;
    const char* outcomes; // replaces the file's outcomes; null keeps them
    Learner learner;
    // questions, maxScore, full, partial, zero, answered, unanswered,
    // repeated, score, maxAnsweredScore
    std::array<int, 10> counts;
    int gradeIndex;
    const char* gradeText;
    int error;             // message id of a faulty condition, 0 for none
    const char* errorRest; // the text after "Error at: "
};

// gtest prints a parameter through this operator, so a failing row is shown by its name.
std::ostream& operator<<(std::ostream& os, const StatisticsCase& c)
{
    return os << c.name;
}

// Inherits Results, so every row records user messages, which the error rows inspect.
class Statistics : public Results, public ::testing::WithParamInterface<StatisticsCase>
{
};

} // namespace

// An error row expects CConditionError with the given message id, and exactly one recorded message
// ending in the error position. Every other row compares all ten counts at once as an array, so a
// mismatch prints the whole set.
TEST_P(Statistics, CountsAndGrade)
{
    const StatisticsCase& c = GetParam();
    CDatabaseQA database;
    loadDatabase(database, c.file, c.outcomes);
    const std::optional<CCourseScore> score = courseScore(c.learner);
    CScoreStatistics s;
    if (c.error) {
        try {
            // &*score passes the optional's value by pointer. Without a learner, null is passed,
            // and notRated is then expected to be true.
            database.ComputeScoreStatistics(score ? &*score : nullptr, s);
            ADD_FAILURE() << "no error";
        } catch (const CConditionError& e) {
            EXPECT_EQ(e.messageId(), c.error);
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_TRUE(messages.texts[0].endsWith(QStringLiteral("\nError at: ") + QString::fromUtf8(c.errorRest)))
                << messages.texts[0].toStdString();
        }
        return;
    }
    database.ComputeScoreStatistics(score ? &*score : nullptr, s);
    EXPECT_EQ(s.notRated, !score);
    const std::array<int, 10> counts{s.questions, s.maxScore, s.full, s.partial, s.zero,
                                     s.answered, s.unanswered, s.repeated, s.score, s.maxAnsweredScore};
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(s.gradeIndex, c.gradeIndex);
    EXPECT_EQ(s.gradeText, QString::fromUtf8(c.gradeText));
    EXPECT_TRUE(messages.texts.isEmpty());
}

// Worked: High scores 11 of 12, which is 91.67% and rounds to 92, so it lands in band 1. Six
// scores 6 of 12, 50%, band 4. Low keeps its uncapped 3 points (25%), band 6. High has two
// questions with more than one attempt, so repeated is 2. With outcomes of its own, the first
// outcome that holds gives the rating. No holding outcome gives -1 and empty text. A faulty or
// missing condition throws with message 4004 or 4012.
INSTANTIATE_TEST_SUITE_P(
    Table, Statistics,
    ::testing::Values(
        StatisticsCase{"NoScore", "scores.qadb", nullptr, Learner::None, {}, 0, "0 (NA)", 0, ""},
        StatisticsCase{"Band1", "scores.qadb", nullptr, Learner::High, {6, 12, 5, 1, 0, 5, 1, 2, 11, 12}, 1, "1 (92%-100%)", 0, ""},
        StatisticsCase{"AboveMaximum", "scores.qadb", nullptr, Learner::Low, {6, 12, 1, 1, 4, 2, 4, 1, 3, 5}, 6, "6 (0%-29%)", 0, ""},
        StatisticsCase{"Band4", "scores.qadb", nullptr, Learner::Six, {6, 12, 3, 0, 3, 2, 4, 0, 6, 6}, 4, "4 (50%-66%)", 0, ""},
        StatisticsCase{"OutcomeNotRated", "scores_outcomes.qadb", nullptr, Learner::None, {}, 0, "not rated", 0, ""},
        StatisticsCase{"OutcomeTop", "scores_outcomes.qadb", nullptr, Learner::High, {6, 12, 5, 1, 0, 5, 1, 2, 11, 12}, 1, "A & <top>", 0, ""},
        StatisticsCase{"FirstHoldingWins", "scores_outcomes.qadb", nullptr, Learner::Six, {6, 12, 3, 0, 3, 2, 4, 0, 6, 6}, 2, "middle", 0, ""},
        StatisticsCase{"BrokenCondition", "scores_outcomes.qadb", nullptr, Learner::Low, {}, -1, "", 4004, ")"},
        StatisticsCase{"NoneHolds", "scores_outcomes.qadb", "<outcome condition=\"SCORE &gt; 100\" rating=\"x\"/>",
                       Learner::High, {6, 12, 5, 1, 0, 5, 1, 2, 11, 12}, -1, "", 0, ""},
        StatisticsCase{"NoneHoldsUnrated", "scores_outcomes.qadb", "<outcome condition=\"NOT NA\" rating=\"x\"/>",
                       Learner::None, {}, -1, "", 0, ""},
        StatisticsCase{"NoCondition", "scores_outcomes.qadb", "<outcome rating=\"y\"/>", Learner::High, {}, -1, "", 4012, ""}));

namespace {

// One scale row: achieved and maximum points of a single question, and the standard grade expected
// for them.
struct ScaleCase
{
    int achieved;
    int maximum;
    int gradeIndex;
    const char* gradeText;
};

// Printed as achieved/maximum, so a failing row reads like "9149/10000".
std::ostream& operator<<(std::ostream& os, const ScaleCase& c)
{
    return os << c.achieved << "/" << c.maximum;
}

class StandardScale : public Results, public ::testing::WithParamInterface<ScaleCase>
{
};

} // namespace

// A one-item database whose score attribute is the maximum. The grade text must start with the
// first three characters of the matching standard grade name. For example, "1 (" is shared by "1
// (92%-100%)" and "1 (92-100%)".
TEST_P(StandardScale, BandOfThePercentage)
{
    const ScaleCase& c = GetParam();
    CDatabaseQA database;
    ASSERT_TRUE(XmlLoadText(database.document,
                            QStringLiteral("<questestinterop><item ident=\"Q\" type=\"1\" score=\"%1\"/></questestinterop>")
                                .arg(c.maximum)));
    CCourseScore score;
    score.questions.insert(QStringLiteral("Q"), CQuestionScore{c.achieved, 1});
    CScoreStatistics s;
    database.ComputeScoreStatistics(&score, s);
    EXPECT_EQ(s.gradeIndex, c.gradeIndex);
    EXPECT_EQ(s.gradeText, QString::fromUtf8(c.gradeText));

    QStringList names;
    database.GetGradeNames(names);
    ASSERT_GT(names.size(), s.gradeIndex);
    EXPECT_TRUE(s.gradeText.startsWith(names[s.gradeIndex].left(3))) << names[s.gradeIndex].toStdString();
}

// The percentage is rounded before banding. 183/200 is 91.5% and lands in band 1, while
// 9149/10000, 91.49%, lands in band 2. 59/200 is 29.5% and reaches band 5; 147/500 is 29.4% and
// stays in band 6. A zero maximum gives band 6, more than 100% stays band 1, and negative points
// give band 6.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, StandardScale,
    ::testing::Values(ScaleCase{100, 100, 1, "1 (92%-100%)"}, ScaleCase{92, 100, 1, "1 (92%-100%)"},
                      ScaleCase{183, 200, 1, "1 (92%-100%)"}, ScaleCase{9149, 10000, 2, "2 (81%-91%)"},
                      ScaleCase{81, 100, 2, "2 (81%-91%)"}, ScaleCase{80, 100, 3, "3 (67%-80%)"},
                      ScaleCase{67, 100, 3, "3 (67%-80%)"}, ScaleCase{66, 100, 4, "4 (50%-66%)"},
                      ScaleCase{50, 100, 4, "4 (50%-66%)"}, ScaleCase{49, 100, 5, "5 (30%-49%)"},
                      ScaleCase{30, 100, 5, "5 (30%-49%)"}, ScaleCase{59, 200, 5, "5 (30%-49%)"},
                      ScaleCase{147, 500, 6, "6 (0%-29%)"}, ScaleCase{0, 100, 6, "6 (0%-29%)"},
                      ScaleCase{0, 0, 6, "6 (0%-29%)"}, ScaleCase{5, 0, 6, "6 (0%-29%)"},
                      ScaleCase{150, 100, 1, "1 (92%-100%)"}, ScaleCase{-40, 100, 6, "6 (0%-29%)"}));

// GetGradeNames replaces the list rather than appending to it, so "stale" is gone. Without
// outcomes of its own, it gives NA and six standard bands, without percent signs inside the
// brackets. Otherwise it gives the not-rated text followed by each rating in document order.
TEST_F(Results, GradeNamesAreTheRatingsOrTheStandardBands)
{
    CDatabaseQA standard;
    loadDatabase(standard, "scores.qadb");
    QStringList names{QStringLiteral("stale")};
    standard.GetGradeNames(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("0 (NA)"), QStringLiteral("1 (92-100%)"), QStringLiteral("2 (81-91%)"),
                                  QStringLiteral("3 (67-80%)"), QStringLiteral("4 (50-66%)"), QStringLiteral("5 (30-49%)"),
                                  QStringLiteral("6 (0-29%)")}));
    CDatabaseQA own;
    loadDatabase(own, "scores_outcomes.qadb");
    own.GetGradeNames(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("not rated"), QStringLiteral("A & <top>"), QStringLiteral("middle"),
                                  QStringLiteral("broken"), QStringLiteral("other")}));
}

// Add sums every count, including the 64-bit working time: three times 3e9 is 9e9, beyond 32 bits.
// Record 2 is rated, and notRated ends false. The grade stays -1 with empty text, because the
// totals carry no grade of their own.
TEST(ScoreTotals, AddSumsThreeRecords)
{
    CScoreTotals totals;
    for (int i = 1; i <= 3; ++i) {
        CScoreStatistics s;
        s.notRated = i != 2;
        s.questions = i;
        s.maxScore = 10 * i;
        s.full = 1;
        s.partial = 2;
        s.zero = 3;
        s.answered = 4;
        s.unanswered = 5;
        s.repeated = 6;
        s.score = 7 * i;
        s.maxAnsweredScore = 8;
        s.gradeIndex = i;
        s.gradeText = QStringLiteral("g");
        s.workingTime = 3000000000LL;
        totals.Add(s);
    }
    EXPECT_FALSE(totals.notRated);
    EXPECT_EQ(totals.added, 3);
    EXPECT_EQ(totals.questions, 6);
    EXPECT_EQ(totals.maxScore, 60);
    EXPECT_EQ(totals.full + totals.partial + totals.zero, 18);
    EXPECT_EQ(totals.answered, 12);
    EXPECT_EQ(totals.unanswered, 15);
    EXPECT_EQ(totals.repeated, 18);
    EXPECT_EQ(totals.score, 42);
    EXPECT_EQ(totals.maxAnsweredScore, 24);
    EXPECT_EQ(totals.workingTime, 9000000000LL);
    EXPECT_EQ(totals.gradeIndex, -1);
    EXPECT_TRUE(totals.gradeText.isEmpty());
}

// Keys come back sorted whatever the insertion order. The repeated ident c keeps the later points,
// 5. Lookup is exact and case-sensitive, so "C" and "bb" are not found. value() of a missing ident
// gives a score with 0 points.
TEST(QuestionScores, FoundByIdentWhateverTheOrderTheyCameIn)
{
    CQuestionScoreMap scores;
    const struct
    {
        const char* ident;
        int32_t points;
    } added[] = {{"m", 1}, {"c", 2}, {"x", 3}, {"a", 4}, {"c", 5}, {"b", 6}};
    for (const auto& a : added)
        scores.insert(QString::fromLatin1(a.ident), CQuestionScore{a.points, 1});
    EXPECT_EQ(scores.keys(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("m"),
                                          QStringLiteral("x")}));
    const struct
    {
        const char* ident;
        int32_t points; // -1: none
    } expected[] = {{"a", 4}, {"b", 6}, {"c", 5}, {"m", 1}, {"x", 3}, {"", -1}, {"C", -1}, {"bb", -1}, {"z", -1}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.ident);
        const CQuestionScore* found = scores.find(QString::fromLatin1(e.ident));
        if (e.points < 0) {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(scores.value(QString::fromLatin1(e.ident)).points, 0);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->points, e.points);
        }
    }
}

// ---- Score sheets

TEST_F(Results, HtmlSheetsMatchTheGoldenFiles)
{
    {
        CDatabaseQAScore database;
        loadDatabase(database, "scores.qadb");
        const std::optional<CCourseScore> score = courseScore(Learner::High);
        // Dereferencing is valid here only because courseScore(Learner::High) always returns a
        // score.
        EXPECT_EQ(database.GetScoreHtml(&*score, true), goldenSheet(QStringLiteral("results/scores_attempts.html")));
    }
    {
        CDatabaseQAScore database;
        loadDatabase(database, "folders_only.qadb");
        EXPECT_EQ(database.GetScoreHtml(nullptr, false), goldenSheet(QStringLiteral("results/folders_plain.html")));
    }
    // Without a matching grade the sheet has no grade line; a faulty
    // condition ends it; a database without questions gives nothing.
    {
        CDatabaseQAScore database;
        loadDatabase(database, "scores_outcomes.qadb", "<outcome condition=\"SCORE &gt; 100\" rating=\"x\"/>");
        const std::optional<CCourseScore> score = courseScore(Learner::High);
        EXPECT_TRUE(database.GetScoreHtml(&*score, false).endsWith(QStringLiteral("</table>\n")));
    }
    {
        CDatabaseQAScore database;
        loadDatabase(database, "scores_outcomes.qadb");
        const std::optional<CCourseScore> score = courseScore(Learner::Low);
        EXPECT_THROW(database.GetScoreHtml(&*score, false), CConditionError);
    }
    {
        CDatabaseQAScore database;
        // One item that has only a title and no question, so both sheet forms come out empty.
        ASSERT_TRUE(XmlLoadText(database.document, QStringLiteral("<questestinterop><item title=\"f\"/></questestinterop>")));
        EXPECT_TRUE(database.GetScoreHtml(nullptr, true).isEmpty());
        EXPECT_TRUE(database.GetScoreText(nullptr, true).isEmpty());
    }
}

TEST_F(Results, TextSheetsMatchTheGoldenFiles)
{
    const QString semicolon = QStringLiteral(";");
    // Golden text files are stored with LF line ends. crlf converts them, because GetScoreText
    // ends its lines with CRLF.
    const auto crlf = [](QString text) { return text.replace(u'\n', QLatin1String("\r\n")); };
    {
        CDatabaseQAScore database;
        loadDatabase(database, "scores.qadb");
        const std::optional<CCourseScore> score = courseScore(Learner::High);
        EXPECT_EQ(database.GetScoreText(&*score, true, &semicolon), crlf(readText(QStringLiteral("results/scores.txt"))));
    }
    {
        CDatabaseQAScore database;
        loadDatabase(database, "cells.qadb");
        EXPECT_EQ(database.GetScoreText(nullptr, false, &semicolon), crlf(readText(QStringLiteral("results/cells.txt"))));
    }
    {
        // Another separator: "a;b" needs no quotes; a long one is cut to 4 characters.
        CDatabaseQAScore database;
        loadDatabase(database, "cells.qadb");
        const QString tab = QStringLiteral("\t");
        EXPECT_TRUE(database.GetScoreText(nullptr, false, &tab).startsWith(QStringLiteral("Cells\t\t\r\na;b\t1\t0\r\n")));
        CDatabaseQAScore longer;
        loadDatabase(longer, "cells.qadb");
        const QString five = QStringLiteral("|||||");
        // The five-character separator is cut to its first four. The two empty cells after "Cells"
        // therefore give two joints of "||||", eight bars in all.
        EXPECT_TRUE(longer.GetScoreText(nullptr, false, &five).startsWith(QStringLiteral("Cells||||||||\r\n")));
    }
}
