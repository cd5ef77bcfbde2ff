/*
 * Times the help reader on one generated package of 10,000 topics: opening it, filling contents
 * and index trees, filtering the index as a search is typed, and looking up a context number. The
 * package is written to a temporary directory before the timed loop. One benchmark repeats the
 * whole path from a fresh package each iteration. The other loads the index once and times only
 * the filter calls, one typed prefix per iteration.
 */
#include "guidescope/core/help_package.h"
#include "guidescope/core/help_rows.h"
#include "reporter/touchtree/touch_tree_model.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A package as a large manual has it: 10,000 topics in chapters of 50, the
// contents listing every topic, an index of 10,000 keywords with 5 topics
// each (50,000 rows below them), and a context number per topic.
QString writePackage(const QTemporaryDir& dir)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root subfolder=\"%s\">\n<topics>\n";
    for (int i = 0; i < 10000; ++i)
        xml += "<item file=\"Topic" + QByteArray::number(i) + "\" lang=\"en\" title=\"How to work with lesson part "
            + QByteArray::number(i) + "\"/>\n";
    xml += "</topics>\n<content>\n";
    // 200 chapters of 50 topics each cover topics 0..9999 once.
    for (int chapter = 0; chapter < 200; ++chapter) {
        xml += "<item title=\"Chapter " + QByteArray::number(chapter) + "\">\n";
        for (int i = 0; i < 50; ++i)
            xml += "<item file=\"Topic" + QByteArray::number(chapter * 50 + i) + "\"/>\n";
        xml += "</item>\n";
    }
    xml += "</content>\n<index>\n";
    for (int keyword = 0; keyword < 10000; ++keyword) {
        xml += "<item keyword=\"keyword " + QByteArray::number(keyword) + "\">\n";
        for (int i = 0; i < 5; ++i)
            xml += "<item file=\"Topic" + QByteArray::number((keyword * 7 + i * 1999) % 10000) + "\"/>\n";
        xml += "</item>\n";
    }
    xml += "</index>\n<context>\n";
    for (int i = 0; i < 10000; ++i)
        xml += "<item id=\"" + QByteArray::number(i + 1) + "\" file=\"Topic" + QByteArray::number(i) + "\"/>\n";
    xml += "</context>\n</root>\n";
    const QString path = dir.filePath(QStringLiteral("Large.kvhlp"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(xml);
    return path;
}

void BM_OpenFillAndSearch(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writePackage(dir);
    const QString search = QStringLiteral("part 123");
    for (auto _ : state) {
        CHelpPackage package;
        package.Open(path, QStringLiteral("1033"));
        CTouchTreeModel contents;
        CTouchTreeModel index;
        // The flag is set on both trees before they are filled.
        contents.m_bGuidescope = index.m_bGuidescope = true;
        contents.SetClientSize(300, 600);
        index.SetClientSize(300, 600);
        HelpRows::LoadContents(contents, package);
        HelpRows::LoadIndex(index, package);
        // Typed one keystroke at a time into the index, then cleared.
        for (qsizetype typed = 1; typed <= search.size(); ++typed)
            index.SetFilter(search.left(typed));
        benchmark::DoNotOptimize(index.CountShownRows());
        index.SetFilter(QString());
        // Looks up the last context id after the filter is cleared.
        benchmark::DoNotOptimize(package.FindContextTopic(QStringLiteral("9999")));
    }
}
BENCHMARK(BM_OpenFillAndSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The search alone: each keystroke filters the 60,000 index rows again.
void BM_SearchKeystroke(benchmark::State& state)
{
    QTemporaryDir dir;
    CHelpPackage package;
    package.Open(writePackage(dir), QStringLiteral("1033"));
    CTouchTreeModel index;
    index.m_bGuidescope = true;
    index.SetClientSize(300, 600);
    HelpRows::LoadIndex(index, package);
    const QString search = QStringLiteral("part 123");
    qsizetype typed = 0;
    for (auto _ : state) {
        // typed cycles 1..8, as 8 % 8 + 1 is 1. Each iteration either extends the prefix by one
        // character or starts again at "p".
        typed = typed % search.size() + 1;
        index.SetFilter(search.left(typed));
        benchmark::DoNotOptimize(index.CountShownRows());
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
