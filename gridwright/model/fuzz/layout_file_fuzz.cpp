// Loads arbitrary bytes as a layout file. What fails must leave the table,
// the chart and the Create HTML settings as they were; what loads must write
// back and load again to the same bytes.
#include "controls/grid/grid_model.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/model/layout_file.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "tests/support/fuzz_input.h"

#include <cstdint>
#include <memory>

namespace {

struct Layout
{
    Layout() { CLayoutFile::InitNewTable(table); }
    CGridModel table;
    std::unique_ptr<CChartView> chart = std::make_unique<CChartView>();
    CHtmlSettings html;
    CLayoutFile file{table, chart, html};

    QByteArray store()
    {
        QByteArray out;
        CArchive ar(&out);
        file.Store(ar);
        return out;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::DropMessages();
    Layout layout;
    layout.table.SetItemText(1, 1, QStringLiteral("kept"));
    const QByteArray before = layout.store();
    try {
        layout.file.Load(FuzzInput::Bytes(data, size));
    } catch (const CArchiveException&) {
        FuzzInput::RequireSame(before, layout.store(), "failed load");
        return 0;
    }
    const QByteArray first = layout.store();
    Layout again;
    try {
        again.file.Load(first);
    } catch (const CArchiveException&) {
        std::abort();
    }
    FuzzInput::RequireSame(first, again.store(), "layout file");
    return 0;
}
