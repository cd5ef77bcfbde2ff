/*
 * Times the CSS code on one generated sheet of 10,000 rules: parsing and writing it back, setting
 * one longhand in every rule before writing, and filling the style tree from it. The sheet text is
 * built once on first use and shared by all three benchmarks, so only the work under test is
 * repeated.
 */
#include "editor/css/css_page_sheet.h"
#include "editor/css/css_style_sheet.h"
#include "editor/css/ui/css_tree.h"

#include <benchmark/benchmark.h>

namespace {

// A sheet of 10,000 rules as pages carry them: selectors of a few kinds,
// shorthands and longhands, comments between groups.
QString largeSheet()
{
    QString text;
    for (int i = 0; i < 10000; ++i) {
        // A comment before every 100th rule: 100 comments in all.
        if (i % 100 == 0)
            text += QStringLiteral("/* group %1 */\n").arg(i / 100);
        text += QStringLiteral("div.c%1 > p, #id%1 span.note {\n"
                               "  font-family: 'Times New Roman', serif; font-size: %2px;\n"
                               "  margin: 0 %3px; border: 1px solid #%4;\n"
                               "  background: url(images/p%1.png) no-repeat; color: rgb(%5, 0, 0);\n"
                               "}\n")
                    .arg(i)
                    .arg(10 + i % 9)
                    .arg(i % 17)
                    .arg(i % 0xFFF, 3, 16, QLatin1Char('0'))
                    .arg(i % 256);
    }
    return text;
}

const QString& sheetText()
{
    static const QString text = largeSheet();
    return text;
}

void BM_ParseAndWrite10kRules(benchmark::State& state)
{
    for (auto _ : state) {
        CssStyleSheet sheet(sheetText());
        QString written = sheet.cssText();
        benchmark::DoNotOptimize(written.data());
    }
}
BENCHMARK(BM_ParseAndWrite10kRules)->Unit(benchmark::kMillisecond)->UseRealTime();

// What Apply does to every rule in turn: a longhand under a shorthand, then
// the whole sheet written.
void BM_ChangeEveryRuleAndWrite10k(benchmark::State& state)
{
    for (auto _ : state) {
        // Parsing is left out of the timing. Only the property changes and the writing are
        // measured.
        state.PauseTiming();
        CssStyleSheet sheet(sheetText());
        state.ResumeTiming();
        for (CssStyleRule* rule : sheet.rules())
            rule->style().setProperty(QStringLiteral("border-left-color"), QStringLiteral("red"));
        QString written = sheet.cssText();
        benchmark::DoNotOptimize(written.data());
    }
}
BENCHMARK(BM_ChangeEveryRuleAndWrite10k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillTree10kRules(benchmark::State& state)
{
    CssPageSheet page;
    page.kind = CssPageSheet::LinkedFile;
    page.href = QStringLiteral("css/large.css");
    // The sheet is parsed once, outside the loop. Each iteration builds a fresh tree from it.
    page.sheet.setCssText(sheetText());
    for (auto _ : state) {
        CCssTree tree;
        tree.AddStyleSheet(&page, page.href);
        // Reads the child count of the first top-level item, so the tree must have at least one.
        benchmark::DoNotOptimize(tree.topLevelItem(0)->childCount());
    }
}
BENCHMARK(BM_FillTree10kRules)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
