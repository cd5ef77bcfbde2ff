// ctest-label: cssedit
// Class names of the style builder: which names are accepted, the generated
// name, and adding a class to the classes an element has.
#include "editor/css/css_class_names.h"

#include <gtest/gtest.h>

namespace {

TEST(CssClassNamesTest, OnlyIdentifiersAreClassNames)
{
    // Each pair says whether IsCssIdentifier must accept the name: a leading digit, or a hyphen
    // followed by a digit, is refused while "--" alone passes, and a backslash-escaped dot belongs
    // to the name while a bare dot, a space, a brace, a trailing space or the empty string does
    // not.
    const std::pair<const char*, bool> names[] = {
        {"note", true},      {"-x_1", true},     {"\xC3\xBC" "ber", true}, {"a\\.b", true},
        {"", false},         {"1st", false},     {"a b", false},           {"a.b", false},
        {"--", true},        {"-1", false},      {"a{", false},            {"note ", false},
    };
    // Streaming the name into the expectation shows which row failed.
    for (const auto& [name, ok] : names)
        EXPECT_EQ(CssClassNames::IsCssIdentifier(QString::fromUtf8(name)), ok) << name;
}

TEST(CssClassNamesTest, GeneratedNameIsUnusedByThePage)
{
    const HtmlDocument page = HtmlDocument::fromText(QStringLiteral(
        "<html><body><p class='style1 intro'>a</p><div class='x\tstyle2'>b</div><span class='style4'>c</span></body></html>"));
    // style1, style2 and style4 are in use, so the lowest free number, 3, is chosen rather than 5;
    // the tab before style2 shows that tabs separate class names too.
    EXPECT_EQ(CssClassNames::UnusedClassName(page), u"style3");
    // A page with no classes starts the numbering at 1.
    EXPECT_EQ(CssClassNames::UnusedClassName(HtmlDocument::fromText(QStringLiteral("<p>a</p>"))), u"style1");
}

TEST(CssClassNamesTest, AddsTheClassOnce)
{
    EXPECT_EQ(CssClassNames::AddClass(QStringLiteral("a"), QStringLiteral("note")), u"a note");
    // Blanks at both ends are trimmed, but the double space inside is kept.
    EXPECT_EQ(CssClassNames::AddClass(QStringLiteral(" a  b "), QStringLiteral("note")), u"a  b note");
    EXPECT_EQ(CssClassNames::AddClass(QStringLiteral("a note"), QStringLiteral("note")), u"a note");
    EXPECT_EQ(CssClassNames::AddClass(QString(), QStringLiteral("note")), u"note");
    // Matching is case-sensitive, so "Note" does not count as "note".
    EXPECT_EQ(CssClassNames::AddClass(QStringLiteral("Note"), QStringLiteral("note")), u"Note note");
}

} // namespace
