// ctest-label: formatter
#include "tests/model/formatter/formatter_fixture.h"

#include "model/formatter/ad_exception.h"

using namespace Qt::StringLiterals;

namespace {

// A topic "qa" with a tag "qadiv" in a log that also holds a topic keyed "other".
class FormatterCondition : public FormatterFixture
{
protected:
    // The format gives topic tag qa and paragraph tag qadiv, which the tagexists and topictag
    // cases look up. It also defines X as 1 and Empty with no value, for the defined() cases. The
    // parsed log holds a topic whose key the exists($1) cases search for.
    void SetUp() override
    {
        FormatterFixture::SetUp();
        ASSERT_TRUE(Load(u"[topic]\n.tag=qa,all,3,1,$1\n[paragraph]\n.tag=qadiv,all,1,2\n"
                         "[constant]\n.output=all\n.define=X,1\n.define=Empty,\n"_s));
        doc.ParseString(u"@doc\n@qa other||\n@qadiv d\n"_s);
        // The index is built over the parsed log because the exists($1) cases look topics up in
        // this log by key.
        doc.Log().BuildIndex(false);
        // The local topic holds a lower-case "qa" and a mixed-case "qaDiv". The table expects
        // tagexists(QADIV) to be true and topictag(QA) to be false, so the two tests treat case
        // differently.
        topic.Tags().push_back(std::make_unique<CTag>(u"qa"_s, 1));
        topic.Tags().push_back(std::make_unique<CTag>(u"qaDiv"_s, 2));
    }

    // Each call rebuilds tag 0 and parses the condition afresh. With withLog false, both the log
    // and topic pointers in the key are null, so only the tag itself is available to the
    // expression.
    bool Eval(const QString& condition, const QStringList& fields, bool withLog = true)
    {
        CTag& tag = *topic.Tags()[0];
        // Assigning a fresh CTag drops fields added by the previous call, since one fixture serves
        // every case in a table.
        tag = CTag(u"qa"_s, 1);
        for (const QString& f : fields)
            tag.AddField(f);
        CExprIf expr;
        expr.Parse(condition);
        CMatchKey key{u"qa"_s, -1, withLog ? &doc.Log() : nullptr, withLog ? &topic : nullptr, &tag, nullptr};
        return expr.EvalTopic(key);
    }

    CTopic topic;
};

// Fields count from 1, and a field index past the last field, such as 9, is false. Adjacent terms
// act as or: {"", "b"} makes field(1) field(2) true. The empty condition is true. Bare true and
// ~true are both false, while TRUE() is true. fieldcontains is case-sensitive: B is not found in
// "abc". cmp ignores case and the spaces around =; in cmp($1 = x$2), "xa" equals x followed by
// "a".
TEST_F(FormatterCondition, FormatConditions)
{
    const struct
    {
        QString condition;
        QStringList fields;
        bool expected;
    } cases[] = {
        {u"field(2) & ~fieldempty(3)"_s, {u"a"_s, u"b"_s, u""_s}, false},
        {u"field(2) & ~fieldempty(3)"_s, {u"a"_s, u"b"_s, u"c"_s}, true},
        // No precedence: (a | b) & c.
        {u"field(1) | field(2) & field(3)"_s, {u"a"_s, u""_s, u""_s}, false},
        {u"field(1) field(2)"_s, {u""_s, u"b"_s}, true},
        {u"~(field(1) | field(2))"_s, {u""_s, u"b"_s}, false},
        {u"~(field(1) | field(2))"_s, {u"a"_s, u""_s}, false},
        {u"~(field(1) | field(2))"_s, {u""_s, u""_s}, true},
        {u""_s, {}, true},
        {u"true"_s, {}, false},
        {u"~true"_s, {}, false},
        {u"TRUE()"_s, {}, true},
        {u"~true()"_s, {}, false},
        {u"field( 9 )"_s, {u"a"_s}, false},
        {u"fieldcontains(1, \"b c\")"_s, {u"ab cd"_s}, true},
        {u"fieldcontains(1,B)"_s, {u"abc"_s}, false},
        {u"tagexists(QADIV)"_s, {}, true},
        {u"tagexists(nosuch)"_s, {}, false},
        {u"topictag(qa)"_s, {}, true},
        {u"topictag(QA)"_s, {}, false},
        {u"defined(x)"_s, {}, true},
        {u"defined(Empty)"_s, {}, false},
        {u"defined(absent)"_s, {}, false},
        {u"exists($1)"_s, {u"OTHER"_s}, true},
        {u"exists($1)"_s, {u"third"_s}, false},
        {u"cmp($1=$2)"_s, {u"Same"_s, u"sAME"_s}, true},
        {u"cmp($1 = x$2)"_s, {u"xa"_s, u"a"_s}, true},
        {u"cmp($1=$2)"_s, {u"a"_s, u"b"_s}, false},
    };
    // Each condition is streamed with its result, so a failure names the case that broke.
    for (const auto& c : cases)
        EXPECT_EQ(Eval(c.condition, c.fields), c.expected) << c.condition.toStdString();
}

// Without a log or topic, a check and its negation are both false. Negation therefore never turns
// a check that lacked its topic into true. field(1) still works because it reads only the tag.
TEST_F(FormatterCondition, TestsThatNeedATopicAreFalseWithoutOne)
{
    for (const QString& condition : {u"defined(X)"_s, u"~defined(X)"_s, u"~tagexists(qadiv)"_s, u"~topictag(x)"_s,
                                     u"~exists($1)"_s, u"~cmp($1=$1)"_s})
        EXPECT_FALSE(Eval(condition, {u"a"_s}, false)) << condition.toStdString();
    EXPECT_TRUE(Eval(u"field(1)"_s, {u"a"_s}, false));
}

// An empty symbol list makes both WEB and ~WEB true. With PRINT given, WEB is false. Names match
// regardless of case. A space between names acts as or, so WEB PRINT holds while WEB & PRINT does
// not.
TEST(FormatterDocCondition, SymbolsDecide)
{
    const struct
    {
        const char16_t* condition;
        QStringList symbols;
        bool expected;
    } cases[] = {
        {u"WEB", {}, true},
        {u"~WEB", {}, true},
        {u"WEB", {u"PRINT"_s}, false},
        {u"~WEB", {u"PRINT"_s}, true},
        {u"web", {u"WEB"_s}, true},
        {u"WEB PRINT", {u"PRINT"_s}, true},
        {u"WEB & PRINT", {u"PRINT"_s}, false},
        {u"~(WEB | HELP)", {u"PRINT"_s}, true},
    };
    for (const auto& c : cases) {
        CExprDoc expr;
        expr.Parse(QStringView(c.condition));
        EXPECT_EQ(expr.EvalSymbols(c.symbols), c.expected) << QStringView(c.condition).toString().toStdString();
    }
}

// Parse reports syntax errors by throwing CAdException. ADD_FAILURE runs only if Parse returns
// normally. field(1) is a tag function, which this parser rejects with its own number.
TEST(FormatterDocCondition, SyntaxErrors)
{
    const struct
    {
        const char16_t* condition;
        int number;
    } cases[] = {
        {u"a &", 28219}, {u"~", 28219}, {u"a | )", 28219}, {u"(a", 28221}, {u"f(x", 28221}, {u"field(1)", 28295},
    };
    for (const auto& c : cases) {
        CExprDoc expr;
        try {
            expr.Parse(QStringView(c.condition));
            ADD_FAILURE() << "no error for " << QStringView(c.condition).toString().toStdString();
        } catch (const CAdException& e) {
            EXPECT_EQ(e.Number(), c.number) << QStringView(c.condition).toString().toStdString();
        }
    }
}

TEST_F(FormatterFixture, ConditionalTextsChooseTheFormat)
{
    ASSERT_TRUE(Load(u"[paragraph]\n.tag=p,all,1,1\n.formatif=fieldcontains(1,a)\nA\n.format=B\n"
                     ".formatif=fieldcontains(1,c)\nC\n"
                     ".tag=q,all,1,1\n.format=base\n.formatif=field(1)\nset\n"
                     ".tag=r,all,1,1\n.if=field(1)\n.format=full\n"
                     ".tag=r,all,1,1\n.if=\n.format=empty\n"_s));
    CTopic topic;
    auto resolve = [&](const QString& name, const QString& field) {
        CTag tag(name, 1);
        tag.AddField(field);
        CMatchKey key{name, 1, &doc.Log(), &topic, &tag, nullptr};
        CFmtBase* entry = doc.Paragraphs().FindMatchingEntry(key);
        return entry ? entry->GetText(CFmtPara::Format) : u"<none>"_s;
    };
    EXPECT_EQ(resolve(u"p"_s, u"ac"_s), u"AC");
    EXPECT_EQ(resolve(u"p"_s, u"c"_s), u"B");
    EXPECT_EQ(resolve(u"p"_s, u"x"_s), u"B");
    EXPECT_EQ(resolve(u"q"_s, u"x"_s), u"set");
    EXPECT_EQ(resolve(u"q"_s, u""_s), u"base") << "the text the file gave comes back";
    EXPECT_EQ(resolve(u"r"_s, u"x"_s), u"full");
    EXPECT_EQ(resolve(u"r"_s, u""_s), u"empty");
}

} // namespace
