// Reads arbitrary bytes as a formula tree record (what a ".form" file holds
// after its version word, an undo snapshot and the clipboard data), lays the
// formula out, and checks that what it writes reads back to the same bytes.
#include "editor/formula/bin_tree.h"
#include "editor/formula/fixed_formula_dc.h"
#include "platform/archive/archive.h"
#include "tests/support/fuzz_input.h"

namespace {
QByteArray written(CBinTree& tree)
{
    QByteArray bytes;
    CArchive ar(&bytes);
    tree.Serialize(ar);
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::DropMessages();
    CBinTree tree;
    try {
        CArchive ar(FuzzInput::Bytes(data, size));
        tree.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }
    CFixedFormulaDC dc;
    const CFormulaRect box = tree.Measure(dc);
    CFormulaRect hit = box;
    (void)tree.HitTest(dc, hit, box.Width() / 2, box.Height() / 2);

    // Reading formats the children, so the first writing may differ from the
    // input; from then on the record must be stable.
    const QByteArray first = written(tree);
    CBinTree again;
    CArchive in(first);
    again.Serialize(in);
    const QByteArray second = written(again);
    CBinTree third;
    CArchive in2(second);
    third.Serialize(in2);
    FuzzInput::RequireSame(second, written(third), "formula tree record");
    return 0;
}
