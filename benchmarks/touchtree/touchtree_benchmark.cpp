/*
 * Times the keyword tree on large indexes: a 100,000-entry control is filled, filtered, unfiltered
 * and painted into an image, and every item of a 10,000-entry model is expanded with only the
 * expansion timed.
 */
#include "reporter/touchtree/touch_tree_view.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// An index of keywords: 1,000 topics of 99 entries each, two levels deep.
void fillIndex(CTouchTreeModel& tree, int count)
{
    // Every hundredth entry is a level-0 topic marked as having children, and the 99 entries after
    // it sit at level 1, so 100,000 entries give 1,000 topics.
    for (int i = 0; i < count; ++i) {
        const bool topic = i % 100 == 0;
        tree.AddItem(QStringLiteral("Keyword %1 entry about lesson %2").arg(i).arg(i % 997), topic ? 0 : 1,
                     topic ? (TTI_SHOWN | TTI_HASCHILDREN) : TTI_SHOWN, topic ? 0 : 2);
    }
}

void BM_Fill100kFilterClearPaint(benchmark::State& state)
{
    for (auto _ : state) {
        CTouchTreeControl tree;
        tree.Initialize(0);
        tree.resize(300, 600);
        fillIndex(tree, 100000);
        tree.UpdateScrollBar(true);
        tree.SetFilter(QStringLiteral("lesson 42"));
        benchmark::DoNotOptimize(tree.CountShownRows());
        tree.SetFilter(QString());
        QImage screen(tree.viewport()->size(), QImage::Format_ARGB32);
        tree.viewport()->render(&screen);
        benchmark::DoNotOptimize(screen.bits());
    }
}
BENCHMARK(BM_Fill100kFilterClearPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ExpandAll10k(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        CTouchTreeModel tree;
        tree.SetClientSize(300, 600);
        fillIndex(tree, 10000);
        tree.UpdateScrollBar(true);
        // Building and filling happen while timing is paused, so only the expansion loop and the
        // scroll-bar update are measured.
        state.ResumeTiming();
        for (int i = 0; i < tree.GetItemCount(); ++i)
            tree.ExpandItem(i);
        tree.UpdateScrollBar(true);
        benchmark::DoNotOptimize(tree.CountShownRows());
    }
}
BENCHMARK(BM_ExpandAll10k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
