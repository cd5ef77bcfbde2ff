// ctest-label: formatter
#include "tests/model/formatter/formatter_fixture.h"

#include "model/formatter/text_scan.h"

using namespace Qt::StringLiterals;

namespace {

class FormatterPattern : public FormatterFixture
{
protected:
    // The pattern is parsed, the tag t is given the fields, and a topic is built whose first tag
    // is topicTagName with topicFields; the expansion runs against both through doc.
    QString Expand(const QString& patternText, const QStringList& fields, const QString& topicTagName = u"qa"_s,
                   const QStringList& topicFields = {})
    {
        Pattern pattern;
        qsizetype pos = 0;
        // pos is where parsing stops; PatternEndsAtDelimiters checks that it stops at '='.
        ParsePattern(patternText, pos, pattern, 6);
        CTopic topic;
        auto topicTag = std::make_unique<CTag>(topicTagName, 1);
        for (const QString& f : topicFields)
            topicTag->AddField(f);
        topic.Tags().push_back(std::move(topicTag));
        CTag tag(u"t"_s, 2);
        for (const QString& f : fields)
            tag.AddField(f);
        return doc.ExpandPattern(pattern, &tag, topic.GetFirstTag(), &topic);
    }
};

TEST_F(FormatterPattern, Elements)
{
    doc.Constants().SetConstant(u"Name"_s, u"value"_s);
    const struct
    {
        QString pattern;
        QStringList fields;
        QString topicTag;
        QString expected;
    } cases[] = {
        {u"$1[0]"_s, {u"Question"_s}, u"qa"_s, u"Q"_s},
        {u"$1[8]"_s, {u"Question"_s}, u"qa"_s, u""_s},
        {u"$<1"_s, {u"Cost \\<b>5"_s}, u"qa"_s, u"Cost "_s},
        {u"$<1"_s, {u"Cost <b>5"_s}, u"qa"_s, u"Cost "_s},
        {u"$<1"_s, {u"plain"_s}, u"qa"_s, u"plain"_s},
        {u"$qa.2"_s, {}, u"qaRadio"_s, u""_s},
        {u"$qa.2"_s, {}, u"QA"_s, u"second"_s},
        {u"id$1x"_s, {u"7"_s}, u"qa"_s, u"id7x"_s},
        {u"a\\.b"_s, {}, u"qa"_s, u"a.b"_s},
        {u"$2"_s, {u"a"_s}, u"qa"_s, u""_s},
        {u"<$(name)>"_s, {}, u"qa"_s, u"<value>"_s},
        {u"$(missing)"_s, {}, u"qa"_s, u"missing"_s},
        {u"$!t"_s, {}, u"qa"_s, u"qa"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Expand(c.pattern, c.fields, c.topicTag, {u"first"_s, u"second"_s}), c.expected)
            << c.pattern.toStdString();
}

TEST_F(FormatterPattern, ResultIsCutAt256)
{
    // The result is capped at 256 characters: "ab" plus 254 of the 300 x.
    EXPECT_EQ(Expand(u"ab$1"_s, {QString(300, u'x')}), u"ab"_s + QString(254, u'x'));
}

TEST_F(FormatterPattern, PatternEndsAtDelimiters)
{
    Pattern pattern;
    const QString text = u"a b$1=c"_s;
    qsizetype pos = 0;
    ParsePattern(text, pos, pattern, 6);
    // The elements are the literal "a b" and $1. Parsing stops before '=', leaving "=c".
    EXPECT_EQ(pattern.count, 2); // the literal "a b" runs to "$"
    EXPECT_EQ(text.mid(pos), u"=c");
}

TEST_F(FormatterFixture, ExpandConstantsStopsOnSelfReference)
{
    CFmtListConst& c = doc.Constants();
    c.SetConstant(u"A"_s, u"x"_s);
    c.SetConstant(u"Self"_s, u"s$(Self)"_s);
    c.SetConstant(u"Loop1"_s, u"$(Loop2)"_s);
    c.SetConstant(u"Loop2"_s, u"$(Loop1)"_s);
    c.SetConstant(u"Chain"_s, u"$(A)!"_s);
    c.SetConstant(u"Wide"_s, u"$(Wider)$(Wider)$(Wider)$(Wider)"_s);
    c.SetConstant(u"Wider"_s, u"$(Wide)$(Wide)$(Wide)$(Wide)"_s);

    // B is not defined, so it expands to its name; "$(unclosed" has no ')' and stays as written.
    EXPECT_EQ(c.ExpandConstants(u"$(A)-$(B)"_s), u"x-B");
    EXPECT_EQ(c.ExpandConstants(u"[$(Chain)]"_s), u"[x!]");
    EXPECT_EQ(c.ExpandConstants(u"$(A) $(unclosed"_s), u"x $(unclosed");

    // Self refers to itself. Expansion stops after a limited depth, leaving a literal "$(Self)",
    // yet the rest of the text is still expanded.
    const QString self = c.ExpandConstants(u"$(Self)-$(A)"_s);
    EXPECT_TRUE(self.startsWith(u"ssss")) << self.toStdString();
    EXPECT_TRUE(self.endsWith(u"$(Self)-x")) << "the rest of the text is still expanded: " << self.toStdString();
    // The Loop1 and Loop2 cycle ends with an unexpanded reference in the text.
    EXPECT_TRUE(c.ExpandConstants(u"$(Loop1)"_s).contains(u"$(Loop"));
    // Doubling at every level must not explode.
    EXPECT_LT(c.ExpandConstants(u"$(Wide)"_s).size(), 1'000'000);
}

TEST_F(FormatterFixture, ConstantMacro)
{
    CFmtListConst& c = doc.Constants();
    c.SetConstant(u"menu"_s, u"&Open...\\tCtrl+O"_s);
    c.SetConstant(u"list"_s, u"a\\nb\\nc"_s);
    c.SetConstant(u"keys"_s, u"x\\ty"_s);
    const struct
    {
        QString text;
        int rc;
        QString out;
        QString rest;
    } cases[] = {
        {u"$(menu.m)tail"_s, 0, u"Open"_s, u"tail"_s},
        {u"$(list.n2)"_s, 0, u"b"_s, u""_s},
        {u"$(list.n9)"_s, 0, u""_s, u""_s},
        {u"$(list.n0)"_s, 0, u""_s, u""_s},
        {u"$(keys.t2)"_s, 0, u"y"_s, u""_s},
        {u"$(list.z)"_s, 0, u"a\\nb\\nc"_s, u""_s},
        {u"$(undefined)"_s, 28268, u"undefined"_s, u""_s},
        {u"$(fresh=1\\=2)"_s, 0, u"1=2"_s, u""_s},
        {u"$(menu=new)"_s, 0, u"new"_s, u""_s},
        {u"$(has blank)"_s, 28257, u""_s, u"$(has blank)"_s},
        {u"$(no end"_s, 28257, u""_s, u"$(no end"_s},
    };
    for (const auto& k : cases) {
        qsizetype pos = 0;
        QString out;
        QString argument;
        const int rc = c.ExpandConstantMacro(k.text, pos, out, nullptr, argument);
        EXPECT_EQ(rc, k.rc) << k.text.toStdString();
        EXPECT_EQ(out, k.out) << k.text.toStdString();
        EXPECT_EQ(k.text.mid(pos), k.rest) << k.text.toStdString();
    }
    EXPECT_EQ(c.LookupConstant(u"fresh"_s), u"1=2");
    // The lookup in capitals finds the replaced menu value.
    EXPECT_EQ(c.LookupConstant(u"MENU"_s), u"new");
}

TEST(FormatterScan, FileNameFromTopic)
{
    const struct
    {
        const char16_t* key;
        const char16_t* name;
    } cases[] = {
        {u"Test 1: R\u00e9sum\u00e9<x>", u"Test_1__R\u00e9sum\u00e9"},
        {u"a-b", u"a_2db"},
        {u"a\\b.c", u"ab_c"},
        {u"f<(x>)", u"f_3c_28x_3e_29"},
        {u"\u0416", u"\u0416"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextScan::MakeFileNameFromTopic(QStringView(c.key)), QStringView(c.name))
            << QStringView(c.key).toString().toStdString();
}

TEST(FormatterScan, SplitAngleList)
{
    // pos starts after the opening '<'. Items split at "::" while "\::" stays a literal, the inner
    // "<e::f>" is split too, and pos ends after the closing '>'.
    const QString text = u"<a::b\\::c:d::<e::f>>rest"_s;
    qsizetype pos = 1;
    QStringList items;
    int lines = 0;
    ASSERT_EQ(TextScan::SplitAngleList(text, pos, items, lines), 0);
    EXPECT_EQ(items, (QStringList{u"a"_s, u"b::c:d"_s, u"<e"_s, u"f>"_s}));
    EXPECT_EQ(text.mid(pos), u"rest");

    const QString lined = u"<\n  x::\ny>"_s;
    pos = 1;
    items.clear();
    ASSERT_EQ(TextScan::SplitAngleList(lined, pos, items, lines), 0);
    EXPECT_EQ(items, (QStringList{u"x"_s, u"y"_s}));
    // Items are trimmed of the line breaks around them, and lines counts the two newlines crossed.
    EXPECT_EQ(lines, 2);

    const QString empty = u"<>"_s;
    pos = 1;
    items.clear();
    ASSERT_EQ(TextScan::SplitAngleList(empty, pos, items, lines), 0);
    EXPECT_TRUE(items.isEmpty());

    const QString open = u"<a::b"_s;
    pos = 1;
    // With no closing '>', the call returns an error and leaves pos where it started.
    EXPECT_EQ(TextScan::SplitAngleList(open, pos, items, lines), 28267);
    EXPECT_EQ(pos, 1);
}

TEST(FormatterTag, ExampleLinesAndEscapedFields)
{
    CTag tag(u"ex"_s, 1);
    // The result expands the tab to four blanks, drops the second line's two-blank indent and
    // drops the trailing empty lines.
    tag.AddExampleLine(u"\tx\n  y\n\r\n"_s, 4, 8);
    EXPECT_EQ(tag.GetFieldText(0), u"    x\ny");
    // Index 3 pads fields 1 and 2 with empty fields. '<', '>' and '\' each gain a backslash, and
    // the trailing blanks are trimmed.
    tag.AddEscapedField(3, u"a<b>\\c  "_s);
    EXPECT_EQ(tag.Fields(), (QStringList{u"    x\ny"_s, u""_s, u""_s, u"a\\<b\\>\\\\c"_s}));
    // Two empty fields inserted at 0 shift the example text to index 2; an index past the end
    // gives a null string.
    tag.InsertEmptyFields(0, 2);
    EXPECT_EQ(tag.FieldCount(), 6);
    EXPECT_EQ(tag.GetFieldText(2), u"    x\ny");
    EXPECT_EQ(tag.GetFieldText(99), QString());
}

} // namespace
