// The exam list at the size of a large question pool: 10,000 and 20,000
// rows set from a project, and a group of as many questions dropped from the
// pool tree, and the pool tree filled from that pool (twice the rows should
// take twice the time).
#include "model/questions/tree/tree_item_qa.h"
#include "quizmint/core/exam_project_file.h"
#include "quizmint/the_doc.h"
#include "quizmint/tree_view_qa.h"
#include "quizmint/view_list_qa.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <benchmark/benchmark.h>

namespace {


QString ident(int n)
{
    // 32 zero-padded digits; for example, ident(7) is "QA" followed by 31 zeros and a 7. ident(0)
    // names the enclosing group.
    return QStringLiteral("QA%1").arg(n, 32, 10, QLatin1Char('0'));
}

// One pool: a group of that many small questions.
void writePool(const QString& path, int questions)
{
    QString items;
    // Questions are numbered from 1, so ident(0) stays free for the group that holds them.
    for (int n = 1; n <= questions; ++n) {
        items += QStringLiteral("<item ident=\"%1\" title=\"Question %2\" type=\"1\" duration=\"30\" score=\"1\">"
                                "<text>Question %2?</text><answer sel=\"1\">Yes</answer>"
                                "<metadata severity=\"10\" category=\"1\"/></item>")
                     .arg(ident(n))
                     .arg(n);
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<questestinterop version=\"200\">"
                              "<item ident=\"%1\" title=\"All\">%2</item></questestinterop>\n")
                   .arg(ident(0), items)
                   .toUtf8());
}

struct Project
{
    // The pool file is written, and the views are linked to the document and the tree, before
    // OnNewDocument and ReloadPools run. This way the reload finds the pool file.
    explicit Project(int questions)
    {
        writePool(folder.filePath(QStringLiteral("large.qadb")), questions);
        // The lambda captures this. folder is declared before document, so it is built before and
        // destroyed after the document that holds the lambda.
        document.SetPoolFolderSource([this] { return folder.path(); });
        document.AddView(&list);
        list.SetPoolTree(&tree);
        tree.SetDocument(&document);
        list.resize(600, 400);
        document.OnNewDocument();
        tree.ReloadPools();
    }
    // Detaches the list view before the members are destroyed.
    ~Project() { document.RemoveView(&list); }

    // A linear walk over every tree item, returning the first whose text equals ident(0), or
    // nullptr when there is none.
    QTreeWidgetItem* group() const
    {
        // The iterator takes a non-const tree, hence the const_cast in this const method.
        for (QTreeWidgetItemIterator it(const_cast<CTreeViewQA*>(&tree)); *it; ++it) {
            const CTreeItemQA* item = CTreeViewQA::ItemOf(tree, *it);
            if (item && item->GetText() == ident(0))
                return *it;
        }
        return nullptr;
    }

    QTemporaryDir folder;
    CTheDoc document;
    CTreeViewQA tree;
    CViewListQA list;
};

void BM_SetRows(benchmark::State& state)
{
    const int kRows = int(state.range(0));
    // A pool with an empty group is enough here, because the rows are built directly below.
    Project project(0);
    std::vector<CExamRow> rows(kRows);
    for (int n = 0; n < kRows; ++n) {
        rows[size_t(n)].idents = QStringList{ident(n + 1)};
        rows[size_t(n)].title = QStringLiteral("Question %1").arg(n + 1);
        rows[size_t(n)].duration = 30;
        rows[size_t(n)].score = 1;
    }
    for (auto _ : state) {
        project.list.SetRows(rows);
        benchmark::DoNotOptimize(project.list.GetRowCount());
    }
    state.counters["rows"] = project.list.GetRowCount();
}
// Wall-clock time over three fixed iterations; the two sizes show whether the time grows linearly
// with the rows.
BENCHMARK(BM_SetRows)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DropGroup(benchmark::State& state)
{
    Project project(int(state.range(0)));
    project.list.SetKeepGroups(false);
    QTreeWidgetItem* group = project.group();
    if (!group) {
        state.SkipWithError("the pool's group is not in the tree");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Emptying the list and reselecting the group happen outside the timing, so each timed
        // drop starts from zero rows with the group current.
        project.list.SetRows({});
        project.tree.setCurrentItem(group);
        state.ResumeTiming();
        project.list.DropPoolEntry();
    }
    state.counters["rows"] = project.list.GetRowCount();
}
BENCHMARK(BM_DropGroup)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReloadPoolTree(benchmark::State& state)
{
    Project project(int(state.range(0)));
    for (auto _ : state) {
        project.tree.ReloadPools();
        benchmark::DoNotOptimize(project.tree.topLevelItemCount());
    }
}
BENCHMARK(BM_ReloadPoolTree)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
