// Walks arbitrary bytes as an enhanced metafile and decodes every record the
// way the player does. Nothing may read outside a record, and a walk that
// ends without the end-of-file record must say the metafile is damaged.
#include "platform/emf/emf_reader.h"
#include "tests/support/fuzz_input.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Emf;
    EmfReader reader(FuzzInput::Bytes(data, size));
    if (!reader.ReadHeader())
        return 0;
    Record r;
    while (reader.Next(&r)) {
        if (r.size() < MinimumRecordSize(r.type) || r.size() % 4 != 0)
            std::abort();
        switch (r.type) {
        case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIER: case EMR_POLYGON16: case EMR_POLYLINE16:
        case EMR_POLYBEZIER16:
            (void)DecodePoints(r);
            break;
        case EMR_POLYPOLYGON: case EMR_POLYPOLYGON16: case EMR_POLYPOLYLINE: case EMR_POLYPOLYLINE16:
            (void)DecodePolyPoly(r);
            break;
        case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW:
            (void)DecodeText(r);
            break;
        case EMR_CREATEPEN: case EMR_EXTCREATEPEN:
            (void)DecodeCreatePen(r);
            break;
        case EMR_CREATEBRUSHINDIRECT: case EMR_CREATEMONOBRUSH:
            (void)DecodeCreateBrush(r);
            break;
        case EMR_EXTCREATEFONTINDIRECTW:
            (void)DecodeCreateFont(r);
            break;
        case EMR_SETWORLDTRANSFORM: case EMR_MODIFYWORLDTRANSFORM:
            (void)DecodeXform(r);
            break;
        default:
            break;
        }
    }
    if (!reader.AtEnd() && !reader.IsDamaged())
        std::abort();
    return 0;
}
