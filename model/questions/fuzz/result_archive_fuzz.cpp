// Loads arbitrary bytes as a binary archive holding an array of question
// results; what loads is stored, loaded and stored again, which must give
// the same bytes.
#include "model/questions/result_qa.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "tests/support/fuzz_input.h"

namespace {

std::optional<std::vector<std::shared_ptr<CResultQA>>> load(const QByteArray& bytes)
{
    try {
        CArchive in(bytes);
        in.SetClassRegistry(&ResultClassRegistry());
        return in.ReadObjectArray<CResultQA>();
    } catch (const CArchiveException&) {
        return std::nullopt;
    }
}

QByteArray store(const std::vector<std::shared_ptr<CResultQA>>& results)
{
    QByteArray bytes;
    {
        CArchive out(&bytes);
        out.WriteObjectArray(results);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto first = load(FuzzInput::Bytes(data, size));
    if (!first)
        return 0;
    const QByteArray stored = store(*first);
    const auto second = load(stored);
    if (!second) {
        std::fprintf(stderr, "stored results do not load\n");
        std::abort();
    }
    FuzzInput::RequireSame(stored, store(*second), "results");
    return 0;
}
