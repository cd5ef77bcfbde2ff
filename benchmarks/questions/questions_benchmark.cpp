/*
 * Measures loading a large question database, writing its test source, and evaluating filled HTML
 * forms against it. The fixture generates kItems items, cycling through the codes in kTypes, each
 * with answers and generated conditions. It saves them into one database file and builds one
 * filled form per item. The form-evaluation benchmark splits those forms into pages of a size
 * given by its argument, so the two arguments can be compared. main builds the fixture before the
 * benchmarks run, so generation is never timed.
 */
#include "framework/core/user_message.h"
#include "framework/core/error_reporter.h"
#include "model/questions/choice_qa.h"
#include "model/questions/combo_box_qa.h"
#include "model/questions/database_qa.h"
#include "model/questions/free_text_qa.h"
#include "model/questions/gap_text_qa.h"
#include "model/questions/image_switch_qa.h"
#include "model/questions/matrix_qa.h"
#include "model/questions/unscramble_qa.h"
#include "platform/html/html_dom.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 10000;
// Item n gets kTypes[n % 9]; for example, item 10 gets type 2.
const uint32_t kTypes[] = {1, 2, 3, 4, 5, 6, 8, 9, 10};

class Silent final : public IErrorReporter
{
public:
    void Report(const QString&) override {}
};

// One item of the type with three answers, its logic generated.
std::unique_ptr<CItemQA> makeItem(uint32_t type, int n)
{
    // The result is used without a null check, so each code in kTypes must produce an item.
    std::unique_ptr<CItemQA> item = CreateItemQA(type);
    item->ident = QStringLiteral("QA%1").arg(n, 6, 10, QLatin1Char('0'));
    item->title = QStringLiteral("Question %1").arg(n);
    item->text = QStringLiteral("Text of question %1 with <b some> markup | and a bar").arg(n);
    item->hint = QStringLiteral("A hint");
    // The first matching cast wins, so an item matching several branches gets only the fields of
    // the first one.
    if (auto* choice = dynamic_cast<CChoiceQA*>(item.get())) {
        choice->answers = {{QStringLiteral("one"), true}, {QStringLiteral("two"), false}, {QStringLiteral("three"), true}};
    } else if (auto* gap = dynamic_cast<CGapTextQA*>(item.get())) {
        gap->gapText = QStringLiteral("A {1}, a {2} and a {3}.");
        gap->gaps = {{1, 0, QStringLiteral("1"), 5}, {2, 2, QStringLiteral("NEARLY(2, 1, 10 %)"), 5},
                     {3, 3, QStringLiteral("CHECK(3)"), 5}};
    } else if (auto* sel = dynamic_cast<CComboBoxQA*>(item.get())) {
        sel->statements = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        sel->rightChoices = {1, 1, 1};
        sel->choices = {QStringLiteral("x"), QStringLiteral("y")};
    } else if (auto* img = dynamic_cast<CImageSwitchQA*>(item.get())) {
        img->areas = {{QStringLiteral("b.png"), {}, {}, false}, {QStringLiteral("r1.png"), QStringLiteral("rect"), QStringLiteral("0,0,5,5"), true}};
    } else if (auto* puzzle = dynamic_cast<CUnscrambleQA*>(item.get())) {
        puzzle->picture = QStringLiteral("p.jpg");
        puzzle->rows = 3;
        puzzle->columns = 3;
    } else if (auto* matrix = dynamic_cast<CMatrixQA*>(item.get())) {
        matrix->columns = {{QStringLiteral("t"), QStringLiteral("20")}, {QStringLiteral("f"), {}}, {QStringLiteral("?"), {}}};
        matrix->rows = {{QStringLiteral("r"), 0}};
    } else if (auto* free = dynamic_cast<CFreeTextQA*>(item.get())) {
        free->modelAnswer = QStringLiteral("model");
    }
    // Called last, so the generated conditions see every field set above.
    item->BuildConditions();
    return item;
}

struct Fixture
{
    QTemporaryDir dir;
    QString databasePath;
    QStringList forms; // the filled form of each item, with its picture and feedback block

    // The forms on pages of formsPerPage forms each.
    QStringList pageTexts(int formsPerPage) const
    {
        QStringList pages;
        // For example, 10,000 forms at 100 per page give 100 pages. A count that does not divide
        // evenly leaves a shorter last page, and formsPerPage must be positive or first never
        // advances.
        for (qsizetype first = 0; first < forms.size(); first += formsPerPage)
            pages.append(QStringLiteral("<html><body>") + forms.mid(first, formsPerPage).join(QString())
                         + QStringLiteral("</body></html>"));
        return pages;
    }

    Fixture()
    {
        // Each item written into a document of its own, then joined: the
        // generation stays linear.
        // The global feedback a new database starts with.
        QString xml = QStringLiteral("<questestinterop><global>");
        for (const char* id : {"qafb001", "qafb005", "qafb006", "qafb007", "qafb010", "qafb011", "qafb020",
                               "qafb200", "qafb210", "qafb300", "qafb310", "qafb500", "qafb600", "qafb700"})
            xml += QStringLiteral("<feedback ident=\"%1\" class=\"qa\">Feedback %1</feedback>").arg(QString::fromLatin1(id));
        xml += QStringLiteral("</global>");
        for (int n = 0; n < kItems; ++n) {
            const std::unique_ptr<CItemQA> item = makeItem(kTypes[n % std::size(kTypes)], n);
            // Each item is saved into a small document of its own, and only that document's first
            // child is appended. This relies on SaveToDatabase adding the item as the first child.
            XmlDocument one = XmlDocument::create();
            bool parsed = false;
            one.loadXML(QStringLiteral("<questestinterop/>"), &parsed);
            item->SaveToDatabase(one.documentElement());
            xml += one.documentElement().firstChild().xml();
            forms += QStringLiteral("<form id=\"%1\" name=\"%1\"><input type=\"checkbox\" id=\"a\" checked>"
                                   "<input type=\"checkbox\" id=\"b\"><input type=\"checkbox\" id=\"c\" checked></form>"
                                   "<img id=\"I%1\" src=\"r1.png\"><div id=\"H%1\"></div>")
                        .arg(item->ident);
        }
        xml += QStringLiteral("</questestinterop>");
        XmlDocument database = XmlDocument::create();
        bool parsed = false;
        database.loadXML(xml, &parsed);
        databasePath = dir.filePath(QStringLiteral("bench.qadb"));
        database.save(databasePath);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_LoadDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        // Constructed inside the loop, so each iteration times a fresh object together with its
        // destruction.
        CDatabaseQA database;
        benchmark::DoNotOptimize(database.Load(fixture().databasePath));
    }
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

void BM_WriteAllSources(benchmark::State& state)
{
    CDatabaseQA database;
    database.Load(fixture().databasePath);
    for (auto _ : state) {
        const QString source = database.GetTestSource(false);
        benchmark::DoNotOptimize(source.size());
    }
}
BENCHMARK(BM_WriteAllSources)->Unit(benchmark::kMillisecond);

// The evaluation of the page's filled forms (what EvaluatePage runs once the
// database is loaded), with the 10,000 forms on pages of state.range(0)
// forms: one page of all of them costs about what 100 pages of 100 do, as
// the page looks each control up in its index instead of walking the page.
void BM_EvaluateFilledForms(benchmark::State& state)
{
    CDatabaseQA database;
    database.Load(fixture().databasePath);
    const QStringList texts = fixture().pageTexts(int(state.range(0)));
    for (auto _ : state) {
        // Parsing the pages and clearing the results are excluded from the timing. DeleteResults
        // makes each evaluation start without the previous iteration's results.
        state.PauseTiming();
        std::vector<HtmlDocument> pages;
        for (const QString& text : texts)
            pages.push_back(HtmlDocument::fromText(text));
        database.DeleteResults();
        state.ResumeTiming();
        for (const HtmlDocument& page : pages)
            benchmark::DoNotOptimize(database.EvaluateForms(page, nullptr));
    }
    state.counters["pages"] = double(texts.size());
    // The results counter is read after the final iteration.
    state.counters["results"] = double(database.results.size());
}
// Argument 100 gives 100 pages of 100 forms; argument kItems gives a single page of all 10,000.
BENCHMARK(BM_EvaluateFilledForms)->Arg(100)->Arg(kItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Silent silent;
    SetUserMessageReporter(&silent);
    // Silent must already be installed here so that messages raised during generation are
    // swallowed.
    fixture(); // built once, outside the timings
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetUserMessageReporter(nullptr);
    return 0;
}
