// Cuts arbitrary text into tokens and formats it: the tokens must cover the
// input, and the formatted text must keep every character of its text,
// script, comment and other-markup contents in order (markup it adds around
// them aside).
#include "editor/htmltools/format_html.h"
#include "tests/editor/htmltools/html_token_checks.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString coverage = HtmlTokenChecks::CoverageError(input);
    if (!coverage.isEmpty()) {
        std::fprintf(stderr, "tokens: %s\n", qPrintable(coverage));
        std::abort();
    }
    QString formatted = input;
    FormatHtml(formatted);
    if (!HtmlTokenChecks::KeepsContent(input, formatted)) {
        std::fprintf(stderr, "the formatted text lost or moved text\n");
        std::abort();
    }
    return 0;
}
