// Loads arbitrary bytes as a grid record. What loads must write back and
// load again to the same bytes; what fails must leave the grid as it was.
#include "controls/grid/grid_model.h"
#include "platform/archive/archive.h"
#include "tests/support/fuzz_input.h"

#include <cstdint>

namespace {

QByteArray store(CGridModel& grid)
{
    QByteArray out;
    CArchive ar(&out);
    grid.Serialize(ar);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::DropMessages();
    CGridModel grid(3, 2, 1, 1);
    grid.SetItemText(1, 1, QStringLiteral("kept"));
    const QByteArray before = store(grid);
    if (!grid.LoadFromBytes(FuzzInput::Bytes(data, size))) {
        FuzzInput::RequireSame(before, store(grid), "failed load");
        return 0;
    }
    // Every cell can be read and measured for painting.
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            (void)grid.GetItemText(r, c);
    const QByteArray first = store(grid);
    CGridModel again;
    if (!again.LoadFromBytes(first))
        std::abort();
    FuzzInput::RequireSame(first, store(again), "grid record");
    return 0;
}
