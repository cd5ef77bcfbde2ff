// Loads arbitrary bytes as an HTML page, walks it as the question code does
// and writes it; the written page, loaded and written again, must give the
// same bytes.
#include "platform/html/html_dom.h"
#include "tests/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const HtmlDocument page = HtmlDocument::fromBytes(FuzzInput::Bytes(data, size));
    if (page.isNull())
        return 0;
    (void)page.charset();
    (void)page.title();
    const QByteArray first = page.toBytes();
    const HtmlDocument again = HtmlDocument::fromBytes(first);
    if (again.isNull()) {
        std::fprintf(stderr, "written page does not load\n");
        std::abort();
    }
    FuzzInput::RequireSame(first, again.toBytes(), "page");
    return 0;
}
