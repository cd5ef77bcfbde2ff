/*
 * Times the HTML formatter and tokenizer on generated course pages in the Editor's style. One page
 * of about 1 MiB is formatted whole and tokenized to its end. Then 10,000 short fragments are
 * formatted one by one. Each formatting call gets a copy of its text, so every iteration starts
 * from the same unformatted input.
 */
#include "editor/htmltools/format_html.h"
#include "editor/htmltools/html_tokenizer.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// One section of a course page: a heading table, paragraphs with inline
// markup, a list, a form row, a comment and a script, as the Editor saves
// them (upper-case names, unquoted values).
QString section(int index)
{
    const QString n = QString::number(index);
    return QStringLiteral("<TABLE width=\"100%\"><TR><TD class=title>Section ") + n
        + QStringLiteral("</TD></TR></TABLE>\r\n<P>The voltage across a resistor is the product of its resistance "
                         "and the current that flows through it, as <B>Ohm</B> found. See <A href=\"page")
        + n + QStringLiteral(".htm\">page ") + n
        + QStringLiteral("</A> &amp; the table.<BR>Read on.\r\n<UL><LI>one<LI>two<LI>three</UL>\r\n"
                         "<P><INPUT TYPE=checkbox CHECKED name=c") + n
        + QStringLiteral("> <IMG src=\"images/x.png\" width=20 height=20></P>\r\n<!-- section end -->\r\n"
                         "<SCRIPT>if (a < b) { go(") + n + QStringLiteral("); }</SCRIPT>\r\n");
}

QString coursePage(qsizetype bytes)
{
    QString page = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                                  "<HTML><HEAD><TITLE>Course</TITLE></HEAD><BODY>\r\n");
    // page.size() * 2 is the UTF-16 size in bytes. Sections are added until it reaches bytes, so
    // the page ends a little past 1 MiB of UTF-16 data.
    for (int i = 0; page.size() * 2 < bytes; ++i)
        page += section(i);
    return page + QStringLiteral("</BODY></HTML>\r\n");
}

void FormatCoursePage(benchmark::State& state)
{
    const QString page = coursePage(1024 * 1024);
    for (auto _ : state) {
        // FormatHtml gets a copy, so page is the same input in every iteration.
        QString text = page;
        FormatHtml(text);
        benchmark::DoNotOptimize(text);
    }
    // Bytes are counted as UTF-16, two per character, matching how coursePage measured the page.
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}
BENCHMARK(FormatCoursePage)->Unit(benchmark::kMillisecond);

void TokenizeCoursePage(benchmark::State& state)
{
    const QString page = coursePage(1024 * 1024);
    for (auto _ : state) {
        CHtmlTokenizer tokenizer(page);
        qsizetype count = 0;
        // Counts tokens until Next reports the end of the page.
        while (tokenizer.Next())
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}
BENCHMARK(TokenizeCoursePage)->Unit(benchmark::kMillisecond);

void FormatSmallElements(benchmark::State& state)
{
    QStringList elements;
    for (int i = 0; i < 10000; ++i) {
        // Odd indices give inline bold text, even ones list items, 5,000 of each.
        elements.append(i % 2 ? QStringLiteral("<B>Ohm</B> found it in 18") + QString::number(i % 100)
                              : QStringLiteral("<LI>item ") + QString::number(i));
    }
    for (auto _ : state) {
        for (const QString& element : elements) {
            QString text = element;
            FormatHtml(text);
            benchmark::DoNotOptimize(text);
        }
    }
    // One item per fragment formatted.
    state.SetItemsProcessed(state.iterations() * elements.size());
}
BENCHMARK(FormatSmallElements)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
