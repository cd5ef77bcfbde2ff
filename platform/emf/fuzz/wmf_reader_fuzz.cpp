// Walks arbitrary bytes as a Windows metafile and converts them into an
// enhanced metafile. Nothing may read outside a record; a converted picture
// must be an enhanced metafile that its own reader walks to the end.
#include "platform/emf/emf_reader.h"
#include "platform/emf/wmf_converter.h"
#include "platform/emf/wmf_reader.h"
#include "tests/support/fuzz_input.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Emf;
    const QByteArray bytes = FuzzInput::Bytes(data, size);
    WmfReader reader(bytes);
    if (reader.ReadHeader()) {
        WmfRecord r;
        while (reader.Next(&r)) {
            if (r.bytes.size() < 6 || r.offset + uint64_t(r.bytes.size()) > uint64_t(bytes.size()))
                std::abort();
        }
        if (!reader.AtEnd() && !reader.IsDamaged())
            std::abort();
    }
    const WmfConversion converted = ConvertWmfToEmf(bytes);
    if (converted.ok()) {
        EmfReader emf(converted.emf);
        if (!emf.ReadHeader())
            std::abort();
        Record record;
        while (emf.Next(&record)) {
        }
        if (!emf.AtEnd() || emf.IsDamaged())
            std::abort();
    } else if (!converted.emf.isEmpty()) {
        std::abort();
    }
    return 0;
}
