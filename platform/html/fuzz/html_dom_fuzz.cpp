// Loads arbitrary bytes as an HTML page, writes it and loads what was written.
// The parser may arrange a broken page's first writing differently when it
// reads it again (stray text directly inside "html" goes into the body), so
// the check is that the written page is stable: loaded and written again,
// the second writing gives the same bytes as the third.
#include "platform/html/html_dom.h"
#include "tests/support/fuzz_input.h"

namespace {

QByteArray rewrite(const QByteArray& bytes)
{
    const HtmlDocument page = HtmlDocument::fromBytes(bytes);
    if (page.isNull()) {
        std::fprintf(stderr, "written page does not load\n");
        std::abort();
    }
    return page.toBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const HtmlDocument page = HtmlDocument::fromBytes(FuzzInput::Bytes(data, size));
    if (page.isNull())
        return 0;
    (void)page.charset();
    (void)page.title();
    const QByteArray second = rewrite(page.toBytes());
    FuzzInput::RequireSame(second, rewrite(second), "page");
    return 0;
}
