// ctest-label: cwpicture
// The player counts the drawing records it leaves out of the SVG, and only
// those: records that set state the SVG does not use are passed over.
#include "gridwright/svg/svg_metafile_player.h"
#include "tests/gridwright/svg/svg_test_support.h"

#include "platform/emf/emf_writer.h"

#include <functional>

using namespace Emf;

namespace {

// Each case writes its records after one 10 by 10 bounds rectangle, then checks that the file
// plays undamaged and that the left-out count matches, with whole() true exactly when that count
// is 0.
TEST(SvgLeftOut, DrawingRecordsThePlayerDoesNotDrawAreCounted)
{
    SvgTest::SourceResources resources{SvgTest::SourcePath("resources/classwarden/ENU.xml")};
    const struct
    {
        const char* name;
        std::function<void(EmfWriter&)> records;
        // How many records the conversion must report as left out for this case.
        int leftOut;
    } cases[] = {
        {"drawn records only", [](EmfWriter& w) { w.RectRecord(EMR_RECTANGLE, {0, 0, 10, 10}); }, 0},
        {"state the SVG does not use",
         [](EmfWriter& w) {
             // Each of these eight state records is written with two integer parameters, and none
             // of them may raise the count.
             for (uint32_t type : {EMR_SETMAPMODE, EMR_SETSTRETCHBLTMODE, EMR_SETROP2, EMR_SETMITERLIMIT,
                                   EMR_SETBRUSHORGEX, EMR_SETCOLORADJUSTMENT, EMR_SETICMMODE, EMR_SETLAYOUT})
                 w.Ints(type, {1, 1});
         },
         0},
        {"a bitmap", [](EmfWriter& w) { w.Ints(EMR_BITBLT, {0, 0, 10, 10, 0, 0, 10, 10, 0xCC0020, 0, 0}); }, 1},
        {"a bitmap and a 32-bit Bezier",
         [](EmfWriter& w) {
             // Two different unsupported drawing records are each counted once, giving the
             // expected 2.
             w.Ints(EMR_STRETCHDIBITS, {0, 0, 0, 0, 0, 0});
             w.Ints(EMR_POLYBEZIER, {0, 0, 1, 1, 1, 0, 0});
         },
         2},
        {"no clip region", [](EmfWriter& w) { w.Ints(EMR_EXTSELECTCLIPRGN, {0, RGN_COPY}); }, 0},
        {"a clip region", [](EmfWriter& w) { w.Ints(EMR_EXTSELECTCLIPRGN, {32, 1, 0, 0, 0, 0, 0, 0, 0, 0}); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmfWriter w;
        w.IncludeBounds(QRect(0, 0, 10, 10));
        c.records(w);
        // The finished bytes go straight to the converter, so the counts come from these records
        // alone.
        const SvgConversion out = ConvertEnhMetaFileToSvg(w.Finish({0, 0, 100, 100}, {1000, 800}, {250, 200}, QString()));
        EXPECT_TRUE(out.result.played);
        EXPECT_FALSE(out.result.damaged);
        EXPECT_EQ(out.result.leftOut, c.leftOut);
        EXPECT_EQ(out.result.whole(), c.leftOut == 0);
    }
}

} // namespace
