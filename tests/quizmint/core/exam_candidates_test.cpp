// ctest-label: qmdialogs
// The random exam without windows: candidates drawn through the program's
// generator (a known draw in place), the draw by duration and by number,
// the chosen questions handed over with their durations raised, and the
// texts of a draw that was not enough.

#include "quizmint/core/exam_candidates.h"
#include "quizmint/core/exam_random.h"

#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A pool file with questions of the given durations (-1: no attribute),
// idents <prefix>1, <prefix>2, ...
QString writePool(const QTemporaryDir& dir, const QString& name, const QString& prefix, const QList<int>& durations)
{
    // Builds the pool file by hand, so the draw is tested against plain XML rather than against
    // the database writer.
    QByteArray xml = "<?xml version=\"1.0\"?>\n<questestinterop>\n";
    for (qsizetype i = 0; i < durations.size(); ++i) {
        xml += "<item ident=\"" + (prefix + QString::number(i + 1)).toUtf8() + "\" type=\"1\" title=\"t\"";
        // A negative duration leaves the attribute out, which is how the "missing" case below is
        // made.
        if (durations[i] >= 0)
            xml += " duration=\"" + QByteArray::number(durations[i]) + "\"";
        xml += "><text>q</text></item>\n";
    }
    xml += "</questestinterop>\n";
    const QString path = dir.filePath(name);
    // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that returns a
    // QString. A failed write is recorded and the path is still returned.
    EXPECT_TRUE(TestSupport::writeFile(path, xml));
    return path;
}

QStringList identsOf(const std::vector<CExamCandidate>& chosen)
{
    QStringList idents;
    for (const CExamCandidate& c : chosen)
        idents.append(c.ident);
    return idents;
}

class ExamCandidates : public ::testing::Test
{
protected:
    // Appends idents prefix1 to prefixcount for one pool, and nothing checks that the pool file
    // exists.
    void fill(const QString& pool, const QString& prefix, int count)
    {
        for (int i = 1; i <= count; ++i)
            candidates.Append({pool, prefix + QString::number(i)});
    }

    QTemporaryDir dir;
    CCandidateList candidates;
    CDatabaseQA pool;
    // Always the first candidate: the draw is the list's order.
    CExamRandomScope first{[](uint32_t) { return 0u; }};
};

TEST_F(ExamCandidates, DrawTakesTheChosenCandidateOutAndKeepsTheOrder)
{
    fill(QStringLiteral("p"), QStringLiteral("Q"), 4);
    // The innermost scope's generator is used, and it receives the current count. With four
    // candidates it picks index 2 (Q3), then index 1 of [Q1,Q2,Q4] (Q2), then index 0 of [Q1,Q4]
    // (Q1), then Q4. An empty list gives a null result.
    CExamRandomScope pick([](uint32_t n) { return n >= 2 ? n - 2 : 0u; }); // the one before the last
    EXPECT_EQ(candidates.Draw()->ident, QStringLiteral("Q3"));
    EXPECT_EQ(candidates.Draw()->ident, QStringLiteral("Q2"));
    EXPECT_EQ(candidates.Draw()->ident, QStringLiteral("Q1"));
    EXPECT_EQ(candidates.Draw()->ident, QStringLiteral("Q4"));
    EXPECT_FALSE(candidates.Draw());
}

TEST_F(ExamCandidates, EveryQuestionOfThreePoolsIsDrawnOnce)
{
    fill(QStringLiteral("a"), QStringLiteral("A"), 3);
    fill(QStringLiteral("b"), QStringLiteral("B"), 2);
    fill(QStringLiteral("c"), QStringLiteral("C"), 1);
    // The real generator makes the order unpredictable, so the idents are sorted before they are
    // compared. The pools here name no files, and the by-number draw still succeeds.
    CExamRandomScope real(CExamRandom::Draw{}); // the program's generator
    RandomExamRequest request;
    request.mode = RandomExamRequest::ByNumber;
    request.number = 6;
    const RandomExamDraw draw = DrawRandomExam(candidates, request, pool);
    EXPECT_EQ(draw.outcome, RandomExamDraw::Enough);
    QStringList idents = identsOf(draw.chosen);
    idents.sort();
    EXPECT_EQ(idents, (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                                   QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("C1")}));
}

TEST_F(ExamCandidates, DrawByDurationAndByNumber)
{
    // Pool A holds 20, 0, 600 and a missing duration, and pool B holds two 3600s. With the
    // fixture's generator, every draw takes A1..A4 and then B1, B2 in order.
    const QString a = writePool(dir, QStringLiteral("a.qadb"), QStringLiteral("A"), {20, 0, 600, -1});
    const QString b = writePool(dir, QStringLiteral("b.qadb"), QStringLiteral("B"), {3600, 3600});
    // Mode 0 draws to a duration and mode 1 draws by number, and total is only summed in duration
    // mode. With default 30: 20+30+600 = 650 stops at A3. With default 0, A2 and A4 are skipped
    // and 20+600+3600+3600 = 7820 falls short. At target 600, A3 crosses the target and is kept
    // (620).
    const struct
    {
        const char* name;
        int mode;
        int32_t duration;
        int32_t number;
        uint32_t defaultSeconds;
        RandomExamDraw::Outcome outcome;
        uint32_t total;
        QStringList chosen;
    } cases[] = {
        {"target 0 takes one", 0, 0, 0, 30, RandomExamDraw::Enough, 20, {QStringLiteral("A1")}},
        {"default counts for 0 and missing", 0, 650, 0, 30, RandomExamDraw::Enough, 650,
         {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}},
        {"default 0 skips them", 0, 100000, 0, 0, RandomExamDraw::NotEnough, 7820,
         {QStringLiteral("A1"), QStringLiteral("A3"), QStringLiteral("B1"), QStringLiteral("B2")}},
        {"crossing question stays", 0, 600, 0, 0, RandomExamDraw::Enough, 620,
         {QStringLiteral("A1"), QStringLiteral("A3")}},
        {"number 0 is enough", 1, 0, 0, 30, RandomExamDraw::Enough, 0, {}},
        {"number 2", 1, 0, 2, 30, RandomExamDraw::Enough, 0, {QStringLiteral("A1"), QStringLiteral("A2")}},
        {"too many", 1, 0, 7, 30, RandomExamDraw::NotEnough, 0,
         {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4"),
          QStringLiteral("B1"), QStringLiteral("B2")}},
    };
    for (const auto& c : cases) {
        // Each draw takes candidates out of the list, so it is emptied and refilled for every
        // case.
        candidates.Clear();
        fill(a, QStringLiteral("A"), 4);
        fill(b, QStringLiteral("B"), 2);
        RandomExamRequest request;
        request.mode = c.mode;
        request.duration = c.duration;
        request.number = c.number;
        request.defaultSeconds = c.defaultSeconds;
        const RandomExamDraw draw = DrawRandomExam(candidates, request, pool);
        EXPECT_EQ(draw.outcome, c.outcome) << c.name;
        EXPECT_EQ(draw.total, c.total) << c.name;
        EXPECT_EQ(identsOf(draw.chosen), c.chosen) << c.name;
    }
}

TEST_F(ExamCandidates, MissingPoolOrQuestionEndsTheDraw)
{
    fill(dir.filePath(QStringLiteral("gone.qadb")), QStringLiteral("A"), 1);
    // A pool file that cannot be read ends the draw with PoolFailed.
    EXPECT_EQ(DrawRandomExam(candidates, RandomExamRequest{}, pool).outcome, RandomExamDraw::PoolFailed);

    const QString a = writePool(dir, QStringLiteral("a.qadb"), QStringLiteral("A"), {20});
    candidates.Clear();
    candidates.Append({a, QStringLiteral("it's gone")});
    // An existing pool without the chosen ident throws instead of returning an outcome.
    EXPECT_THROW(DrawRandomExam(candidates, RandomExamRequest{}, pool), std::invalid_argument);
}

TEST_F(ExamCandidates, ChosenQuestionsGetAtLeastTheDefaultSecondsInTheLoadedPoolOnly)
{
    const QString a = writePool(dir, QStringLiteral("a.qadb"), QStringLiteral("A"), {20, 45});
    const QString b = writePool(dir, QStringLiteral("b.qadb"), QStringLiteral("B"), {-1});
    const std::vector<CExamCandidate> chosen{{a, QStringLiteral("A1")}, {b, QStringLiteral("B1")}, {a, QStringLiteral("A2")}};
    QStringList handed;
    // Questions are handed over in the chosen list's order, moving between pools as needed.
    // Durations under the default are raised (20 becomes 30, a missing one becomes 30) and 45 is
    // kept. GetFileName gives the bare file name.
    EXPECT_TRUE(ForEachChosenQuestion(chosen, 30, pool, [&](const CDatabaseQA& from, const XmlNode& element) {
        handed.append(XmlGetAttribute(element, QStringLiteral("ident")) + u'='
                      + XmlGetAttribute(element, QStringLiteral("duration")) + u'@' + from.GetFileName());
    }));
    EXPECT_EQ(handed, (QStringList{QStringLiteral("A1=30@a.qadb"), QStringLiteral("B1=30@b.qadb"),
                                   QStringLiteral("A2=45@a.qadb")}));
    CDatabaseQA file;
    // The file on disk still says 20, so the raise applies only to the loaded copy.
    ASSERT_TRUE(file.Load(a));
    EXPECT_EQ(XmlGetAttribute(file.SelectItem(QStringLiteral("A1")), QStringLiteral("duration")), QStringLiteral("20"));

    // A pool that is gone ends the handing over after the ones before it.
    handed.clear();
    const std::vector<CExamCandidate> broken{{a, QStringLiteral("A1")}, {dir.filePath(QStringLiteral("gone.qadb")), QStringLiteral("X")}};
    // A1 is handed over before the missing pool is met, so one call happens and the result is
    // false.
    EXPECT_FALSE(ForEachChosenQuestion(broken, 0, pool, [&](const CDatabaseQA&, const XmlNode&) { handed.append(QString()); }));
    EXPECT_EQ(handed.size(), 1);
}

TEST(RandomExamShortfall, WholeHoursAndTheNumberAvailable)
{
    RandomExamRequest byDuration;
    RandomExamDraw draw;
    // 90479 seconds: hours do not wrap at 24, and the 59 seconds are dropped rather than rounded
    // up.
    draw.total = 25 * 3600 + 7 * 60 + 59;
    EXPECT_TRUE(RandomExamShortfallText(byDuration, draw, 3).endsWith(
        QLatin1String("The maximum possible exam duration is 25 hours and 7 minutes.")));
    draw.total = 0;
    EXPECT_TRUE(RandomExamShortfallText(byDuration, draw, 3).endsWith(QLatin1String("is 0 hours and 0 minutes.")));
    RandomExamRequest byNumber;
    byNumber.mode = RandomExamRequest::ByNumber;
    // In number mode the text uses the count passed in (3), not draw.total.
    EXPECT_TRUE(RandomExamShortfallText(byNumber, draw, 3).endsWith(QLatin1String("Only 3 questions can be chosen.")));
}

} // namespace
