// The inner loop of loading many learners' results: statistics and the
// HTML score sheet of one course score after another, against a database
// of 500 questions in 25 folders with five grade definitions.
#include "framework/xml/xml_helpers.h"
#include "model/questions/course_score.h"
#include "model/questions/database_qa_score.h"
#include "model/questions/score_statistics.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 500 questions over 25 folders give 20 per folder.
constexpr int kQuestions = 500;
constexpr int kFolders = 25;
constexpr int kLearners = 10000;

QString databaseText()
{
    QString text = QStringLiteral("<questestinterop title=\"Benchmark\">\n");
    for (int f = 0; f < kFolders; ++f) {
        text += QStringLiteral("<item title=\"Folder %1\">\n").arg(f);
        for (int q = 0; q < kQuestions / kFolders; ++q) {
            // For example, folder 3, question 4 gives n = 64, type 1 + 64 % 9 = 2, and score 64 %
            // 5 = 4.
            const int n = f * (kQuestions / kFolders) + q;
            text += QStringLiteral("<item title=\"Question %1 &amp; more\" ident=\"Q%1\" type=\"%2\" score=\"%3\"/>\n")
                        .arg(n)
                        .arg(1 + n % 9)
                        .arg(n % 5);
        }
        text += QStringLiteral("</item>\n");
    }
    // The outcomes are listed in this order, ending with OTHER. Comparison signs are written as
    // XML entities so that the text parses.
    text += QStringLiteral("<outcomes>"
                           "<outcome condition=\"NA\" rating=\"not rated\"/>"
                           "<outcome condition=\"SCORE% &gt;= 90 AND GUESS% &lt; 20\" rating=\"A\"/>"
                           "<outcome condition=\"SCORE% &gt;= 75\" rating=\"B\"/>"
                           "<outcome condition=\"ABS(SCORE - MAX_SCORE / 2) &lt;= 50 OR UNANSWERED &gt; 100\" rating=\"C\"/>"
                           "<outcome condition=\"OTHER\" rating=\"D\"/>"
                           "</outcomes>\n</questestinterop>\n");
    return text;
}

// Learner l answered a different share of the questions with different points.
std::vector<CCourseScore> learners()
{
    std::vector<CCourseScore> scores(kLearners);
    for (int l = 0; l < kLearners; ++l) {
        CCourseScore& s = scores[size_t(l)];
        for (int n = 0; n < kQuestions; ++n) {
            // 7 and 10 share no factor, so 7n + l runs through every remainder once in each 10
            // consecutive n. Each learner therefore skips exactly 100 of the 500 questions and
            // answers 400, but a different 400 for each learner.
            if ((n * 7 + l) % 10 < 2)
                continue;
            // For example, n = 7 and l = 1: 8 % 5 is not 0 and 8 % 3 = 2, so points = 7 % 5 = 2,
            // and the second field is 1 + 8 % 3 = 3.
            const int points = (n + l) % 5 == 0 ? 0 : (n % 5) - ((n + l) % 3 == 0 ? 1 : 0);
            s.questions.insert(QStringLiteral("Q%1").arg(n), CQuestionScore{points, 1 + (n + l) % 3});
        }
    }
    return scores;
}

void StatisticsAndSheet(benchmark::State& state)
{
    CDatabaseQAScore database;
    // Parses the generated text into the database's document; a failure skips the benchmark.
    if (!XmlLoadText(database.document, databaseText())) {
        state.SkipWithError("the database could not be made");
        return;
    }
    const std::vector<CCourseScore> scores = learners();
    qsizetype length = 0;
    for (auto _ : state) {
        for (const CCourseScore& score : scores) {
            CScoreStatistics statistics;
            database.ComputeScoreStatistics(&score, statistics);
            // Each sheet starts afresh, as on a newly made object.
            database.m_bTableStarted = false;
            // Without this reset, the sums would keep growing from one learner to the next.
            database.m_nScoreSum = database.m_nMaxSum = 0;
            length += database.GetScoreHtml(&score, true).size();
        }
    }
    benchmark::DoNotOptimize(length);
    // Items are learners, so the reported rate is learners per second.
    state.SetItemsProcessed(state.iterations() * kLearners);
}

} // namespace

// The two halves alone: the statistics of the results list, the sheet of the report view.
void StatisticsOnly(benchmark::State& state)
{
    CDatabaseQAScore database;
    if (!XmlLoadText(database.document, databaseText())) {
        state.SkipWithError("the database could not be made");
        return;
    }
    const std::vector<CCourseScore> scores = learners();
    int32_t sum = 0;
    for (auto _ : state) {
        for (const CCourseScore& score : scores) {
            CScoreStatistics statistics;
            database.ComputeScoreStatistics(&score, statistics);
            // The grade index is summed only so that the statistics result is used.
            sum += statistics.gradeIndex;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kLearners);
}

// One iteration each, since one iteration already processes all 10,000 learners.
BENCHMARK(StatisticsAndSheet)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StatisticsOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
