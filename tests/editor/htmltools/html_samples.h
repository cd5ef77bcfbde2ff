/*
 * Builds the sample texts anew on each call. CoursePage reads a fixture file and gives an empty
 * string when it can't be opened, and Fixtures lists that page first, so a missing file shows up
 * there as an empty sample. BadInputs assembles 2000 unclosed div tags and a line of at least 1024
 * × 1024 characters beside short broken pieces. PrintTo lets gtest print a QString as quoted text
 * in failure messages.
 */
#pragma once

// Texts the tokenizer and printer tests share: a course page with most
// constructs, small well-formed pieces, and inputs no editor would write.

#include <QFile>
#include <QString>
#include <QStringList>

#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace HtmlSamples {

inline QString CoursePage()
{
    QFile file(QStringLiteral(TESSALY_TEST_DATA_DIR "/htmltools/course_page.htm"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

inline QStringList Fixtures()
{
    return {CoursePage(),
            QStringLiteral("<p class=x>a <b>b</b></p><a href = 'y'>z</a>"),
            QStringLiteral("<ul><li>one<li>two</ul><br/><br />"),
            QStringLiteral("<script>if (a<b) x();</SCRIPT><style>p>b{}</style>"),
            QStringLiteral("x<%= a %>y<!-- c --><!DOCTYPE html><![CDATA[z]]>")};
}

// The longLine loop stops at the first length of 1024 × 1024 or more, so the line runs slightly
// past a mebibyte.
inline QStringList BadInputs()
{
    QString nested;
    for (int i = 0; i < 2000; ++i)
        nested += QStringLiteral("<div>");
    nested += QStringLiteral("deep");
    QString longLine;
    while (longLine.size() < 1024 * 1024)
        longLine += QStringLiteral("word <b>bold</b> &amp; more, ");
    // The fromUtf8 call is given the length 11 so both null characters stay in the string instead
    // of ending it.
    return {QStringLiteral("a <!-- never closed"),
            QStringLiteral("a <!x without end"),
            QStringLiteral("text <"),
            QStringLiteral("a </5 b"),
            QStringLiteral("a </ b"),
            QStringLiteral("a </> b"),
            QStringLiteral("<script>var a = '</scrip'; never ends"),
            QStringLiteral("<a title=\"it's\" alt='say \"hi\"'>q</a>"),
            QString(QStringLiteral("a\0<b\0 c=\0>d\0</b>")),
            QString::fromUtf8("a\0b<p>\0</p>", 11),
            QStringLiteral("<FOO Bar=1>x</Foo><MiXeD>y</mixed>"),
            QStringLiteral("<a href=\"<%= url %>\" title=<%=t%>>x</a>"),
            QStringLiteral("<p>a<b>b</i>c</span></p></p>"),
            QStringLiteral("<p a b=c d='e' f=\"g\"/ h>x"),
            nested,
            longLine};
}

} // namespace HtmlSamples
