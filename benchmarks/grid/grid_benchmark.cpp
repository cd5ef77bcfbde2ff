// A grid of 100,000 rows of 10 columns (a header row and a header column;
// text, number and check cells): the record loaded and saved, a sort by a
// text column, and the visible part painted into an image after scrolling
// to the middle.
#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "platform/archive/archive.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;

std::unique_ptr<CGridModel> makeGrid()
{
    auto grid = std::make_unique<CGridModel>(2, kColumns, 1, 1);
    // Set on row 1 before the row count grows, so the number and check columns reach every data
    // row.
    grid->SetCell(1, 3, grid->CreateCell(1, 3, CellType::Number));
    grid->SetCell(1, 4, grid->CreateCell(1, 4, CellType::Check));
    grid->SetRowCount(kRows + 1); // later rows clone the first data row's classes
    for (int r = 1; r <= kRows; ++r) {
        grid->SetItemText(r, 0, QString::number(r));
        // 7919 shares no factor with 100,000, so the names form a permutation of 0..99999
        // unrelated to row order, giving the text sort real work. Row 1 gets "name 7919".
        grid->SetItemText(r, 1, QStringLiteral("name %1").arg((r * 7919) % kRows));
        grid->SetItemText(r, 2, QStringLiteral("group %1").arg(r % 97));
        grid->SetItemText(r, 3, QString::number(r * 0.25));
        // Check column alternates 1 and 0.
        grid->SetItemText(r, 4, r % 2 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return grid;
}

// Serializes the whole grid into a byte array through an archive.
QByteArray store(CGridModel& grid)
{
    QByteArray out;
    CArchive ar(&out);
    grid.Serialize(ar);
    return out;
}

void BM_SaveRecord(benchmark::State& state)
{
    auto grid = makeGrid();
    qsizetype size = 0;
    // The size of the last record is kept and reported as a counter.
    for (auto _ : state)
        size = store(*grid).size();
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadRecord(benchmark::State& state)
{
    auto grid = makeGrid();
    const QByteArray record = store(*grid);
    for (auto _ : state) {
        CGridModel copy;
        if (!copy.LoadFromBytes(record))
            state.SkipWithError("record did not load");
        benchmark::DoNotOptimize(copy.GetRowCount());
    }
}
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortByTextColumn(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The grid is rebuilt untimed each iteration because the sort reorders it, and a second
        // sort would start from sorted rows.
        auto grid = makeGrid();
        state.ResumeTiming();
        grid->SortItems(1, true);
    }
}
BENCHMARK(BM_SortByTextColumn)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaintMiddle(benchmark::State& state)
{
    auto grid = makeGrid();
    grid->SetClientSize(QSize(1200, 800));
    grid->ResetScrollBars();
    QImage image(1200, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        // Scrolls to half the scroll limit and paints. Scrolling back to the top afterwards makes
        // every iteration move the same distance.
        grid->OnVScroll(GridScroll::ThumbPosition, grid->GetScrollLimit(true) / 2);
        QPainter painter(&image);
        grid->OnDraw(painter, image.rect());
        grid->OnVScroll(GridScroll::Top);
    }
    // A fixed figure from kRows, not read back from the grid.
    state.counters["top row"] = double(kRows / 2);
}
BENCHMARK(BM_PaintMiddle)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets QGuiApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
