// ctest-label: formatter
#include "tests/model/formatter/formatter_fixture.h"

#include "model/formatter/src_input.h"

using namespace Qt::StringLiterals;

namespace {

// Used by every FormatterInput test. qaTest keys a topic by its one field; qa has two fields, the
// title Q$1 and the key "$1.$2" from .context. qadiv is defined with 0 and with 1 field, and ex
// has an extra trailing value that shows up as RestFlag 1.
const char kFormat[] = R"([topic]
.tag=qaTest,all,1,1,$1
.tag=qa,all,2,1,Q$1
.context=$1.$2
[paragraph]
.tag=qadiv,all,0,2
.tag=qadiv,all,1,2
.tag=two,all,2,2
.tag=ex,all,1,2,1
)";

class FormatterInput : public FormatterFixture
{
protected:
    void SetUp() override
    {
        FormatterFixture::SetUp();
        // A broken kFormat stops every test here, with the reports printed.
        ASSERT_TRUE(Load(QString::fromUtf8(kFormat))) << reports.All().toStdString();
    }

    // Builds the index and expects exactly one topic. If the list is empty, it returns a static
    // empty topic, so callers can keep checking without dereferencing an empty list.
    const CTopic& Only()
    {
        doc.Log().BuildIndex(false);
        EXPECT_EQ(doc.Log().Topics().size(), 1u) << reports.All().toStdString();
        static const CTopic empty;
        return doc.Log().Topics().empty() ? empty : *doc.Log().Topics().front();
    }
};

TEST_F(FormatterInput, DocBlockGivesOneTopicWithItsTags)
{
    // Text before @doc is ignored, so "qaTest BEFORE" makes no topic. The @doc line's title is
    // trimmed of blanks and trailing '*' and upper-cased, as TrimCommentLine does.
    doc.ParseString(QStringLiteral("@qaTest BEFORE\nignored text\n@doc  my title **\n@qaTest TEST\n@qadiv\n"));
    const CTopic& topic = Only();
    ASSERT_EQ(topic.Tags().size(), 2u);
    EXPECT_EQ(topic.Tags()[0]->Name(), u"qaTest");
    EXPECT_EQ(topic.Tags()[0]->Fields(), QStringList{QStringLiteral("TEST")});
    EXPECT_EQ(topic.Tags()[1]->Name(), u"qadiv");
    // Written with one (empty) field, so the one-field definition serves.
    EXPECT_EQ(topic.Tags()[1]->Fields(), QStringList{QString()});
    // The title comes from the qaTest pattern $1, here TEST.
    EXPECT_EQ(topic.title, u"TEST");
    EXPECT_EQ(doc.Log().GetDocTitle(-1), u"MY TITLE");
    EXPECT_EQ(topic.docIndex, 0);
    EXPECT_TRUE(reports.texts.isEmpty()) << reports.All().toStdString();
}

TEST_F(FormatterInput, FieldsAreCutAtBarsAndTrimmed)
{
    // "\|" keeps a bar inside a field, and each field is trimmed. The lines after "@two x" join
    // with newlines and keep their two-blank indent up to the bar.
    doc.ParseString(QStringLiteral("@doc\n@qa a \\| b | c\n@two  x  \n  second line   \n  third|y\n\n\n"));
    const CTopic& topic = Only();
    ASSERT_EQ(topic.Tags().size(), 2u);
    EXPECT_EQ(topic.Tags()[0]->Fields(), (QStringList{QStringLiteral("a | b"), QStringLiteral("c")}));
    // The key comes from ".context=$1.$2" and the title from Q$1, traced as "a | b" + "." + "c"
    // and "Q" + "a | b".
    EXPECT_EQ(topic.key, u"a | b.c");
    EXPECT_EQ(topic.title, u"Qa | b");
    EXPECT_EQ(topic.Tags()[1]->Fields(),
              (QStringList{QStringLiteral("x\n  second line\n  third"), QStringLiteral("y")}));
}

TEST_F(FormatterInput, RestOfTextFieldKeepsIndentRelativeToTheTag)
{
    doc.ParseString(QStringLiteral("@doc\n@qaTest T\n  @ex first\n      six\n\t tab\n\n\n"));
    const CTopic& topic = Only();
    ASSERT_EQ(topic.Tags().size(), 2u);
    // "@" in column 2: six blanks keep four, a tab (8) and a blank keep seven.
    EXPECT_EQ(topic.Tags()[1]->GetFieldText(0), QStringLiteral("first\n    six\n       tab"));
    // ex's trailing definition value appears as the tag's RestFlag.
    EXPECT_EQ(topic.Tags()[1]->RestFlag(), 1);
}

TEST_F(FormatterInput, CommentDecorationsAreSkipped)
{
    // The "-- ", "** " and "|" prefixes are skipped. "** word" leaves " word", so the continuation
    // of @two keeps one blank.
    doc.ParseString(QStringLiteral("@doc\n-- @qaTest TEST\n@two a\n** word|b\n|@qadiv x\n"));
    const CTopic& topic = Only();
    ASSERT_EQ(topic.Tags().size(), 3u);
    EXPECT_EQ(topic.Tags()[0]->GetFieldText(0), u"TEST");
    EXPECT_EQ(topic.Tags()[1]->Fields(), (QStringList{QStringLiteral("a\n word"), QStringLiteral("b")}));
    EXPECT_EQ(topic.Tags()[2]->GetFieldText(0), u"x");
}

TEST_F(FormatterInput, DoubledAtBeforeATopicIsASingleOne)
{
    // "@@qaTest" is read as "@qaTest", so the topic has its qaTest and qadiv tags.
    doc.ParseString(QStringLiteral("@doc\n@@qaTest TEST\n@qadiv x\n"));
    EXPECT_EQ(Only().Tags().size(), 2u);
}

TEST_F(FormatterInput, DocdbInsertsNothingAndKeepsTheTopic)
{
    // @docdb adds no tag and does not end the topic, so "qadiv b" becomes the third tag of the
    // same topic.
    doc.ParseString(QStringLiteral("@doc\n@qaTest T\n@qadiv a\n@docdb name,ctx\n@qadiv b\n"));
    const CTopic& topic = Only();
    ASSERT_EQ(topic.Tags().size(), 3u);
    EXPECT_EQ(topic.Tags()[2]->GetFieldText(0), u"b");
    EXPECT_TRUE(reports.texts.isEmpty());
}

TEST_F(FormatterInput, UnclosedTagConditionIsReportedAndTheTagKept)
{
    // "(abc" is never closed; the tag is still added, so the topic has two tags.
    doc.ParseString(QStringLiteral("@doc\n@qaTest T\n@qadiv:(abc\n"));
    EXPECT_EQ(Only().Tags().size(), 2u);
    EXPECT_TRUE(reports.Has(28279));
}

TEST_F(FormatterInput, DocumentConditionsTestTheDefinedSymbols)
{
    // Each ParseString starts over, so the keys read after a parse are only that parse's topics.
    const QString source = QStringLiteral("@doc:(WEB)\n@qaTest A\n@doc:(~WEB)\n@qaTest B\n@doc\n@qaTest C\n"
                                          "@qaTest:(PRINT) D\n@qaTest:(WEB) E\n@qadiv x\n@qaTest F\n");
    const struct
    {
        QStringList symbols;
        QStringList keys;
    } cases[] = {
        {{}, {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s}},
        {{u"PRINT"_s}, {u"B"_s, u"C"_s, u"D"_s, u"F"_s}},
        {{u"web"_s}, {u"A"_s, u"C"_s, u"E"_s, u"F"_s}},
    };
    for (const auto& c : cases) {
        doc.definedSymbols = c.symbols;
        doc.ParseString(source);
        QStringList keys;
        for (const auto& t : doc.Log().Topics())
            keys.append(t->key);
        EXPECT_EQ(keys, c.keys) << c.symbols.join(u',').toStdString();
    }
    EXPECT_TRUE(reports.texts.isEmpty()) << reports.All().toStdString();
}

TEST_F(FormatterInput, DocumentConditionWithATestEndsTheParse)
{
    // A document condition may name only symbols; a test such as field(1) is reported and ends the
    // parse, so either zero or one topic is left.
    doc.ParseString(QStringLiteral("@doc\n@qaTest A\n@doc:(field(1))\n@qaTest B\n"));
    EXPECT_TRUE(reports.Has(28295));
    EXPECT_EQ(reports.texts.size(), 2) << "reported with the input position and as an exception";
    EXPECT_TRUE(doc.Log().Topics().empty() || doc.Log().Topics().size() == 1u);
}

TEST_F(FormatterInput, BadTagsAreReportedAndParsingGoesOn)
{
    const struct
    {
        const char* source;
        int number;
    } cases[] = {
        {"@doc\n@qadiv x\n@qaTest T\n", 28288},
        {"@doc\n@qaTest T\n@nosuch x\n", 28286},
        {"@doc\n@qaTest T\n@two only\n", 28289},
        {"@doc\n@qaTest T\n@two a|b|c\n", 28282},
    };
    for (const auto& c : cases) {
        reports.texts.clear();
        doc.ParseString(QString::fromUtf8(c.source));
        EXPECT_TRUE(reports.Has(c.number)) << c.source << reports.All().toStdString();
        // Input given as a string is reported under the name "<empty>" with its position.
        EXPECT_TRUE(reports.texts.first().startsWith(u"<empty> (")) << reports.All().toStdString();
        ASSERT_EQ(doc.Log().Topics().size(), 1u) << c.source;
        EXPECT_EQ(doc.Log().Topics().front()->Tags().size(), 1u) << "the bad tag is not added: " << c.source;
    }
}

TEST_F(FormatterInput, FalseTopicConditionSkipsTheWholeTopic)
{
    doc.definedSymbols = QStringList{QStringLiteral("PRINT")};
    // The false topic condition skips everything up to the next topic tag, so "@nosuch" there is
    // not reported. The false "qadiv:(WEB)" drops that tag and its "more" line, keeping z.
    doc.ParseString(QStringLiteral("@doc\n@qaTest:(WEB) A\n@nosuch 1\n@qadiv x\n@qaTest B\n@qadiv:(WEB) y\nmore\n@qadiv z\n"));
    ASSERT_EQ(doc.Log().Topics().size(), 1u) << reports.All().toStdString();
    const CTopic& topic = *doc.Log().Topics().front();
    EXPECT_EQ(topic.key, u"B");
    ASSERT_EQ(topic.Tags().size(), 2u);
    EXPECT_EQ(topic.Tags()[1]->GetFieldText(0), u"z");
    EXPECT_TRUE(reports.texts.isEmpty()) << reports.All().toStdString();
}

TEST_F(FormatterInput, DuplicateKeysAreRenamedOrReplaced)
{
    const QString source = QStringLiteral("@doc\n@qaTest K\n@qadiv 1\n@qaTest K\n@qadiv 2\n@qaTest K\n@qadiv 3\n");
    doc.ParseString(source);
    QStringList keys;
    for (const auto& t : doc.Log().Topics())
        keys.append(t->key);
    // Without replaceDuplicates, each later topic with the same key gets _1, _2 and so on, and
    // each one is reported.
    EXPECT_EQ(keys, (QStringList{u"K"_s, u"K_1"_s, u"K_2"_s}));
    EXPECT_EQ(reports.Count(QStringLiteral("Duplicate topic \"K\".")), 2);

    reports.texts.clear();
    // With replaceDuplicates, each repeat replaces the kept topic, so the last one's "qadiv 3"
    // remains; both repeats are still reported.
    doc.replaceDuplicates = true;
    doc.ParseString(source);
    ASSERT_EQ(doc.Log().Topics().size(), 1u);
    EXPECT_EQ(doc.Log().Topics().front()->Tags()[1]->GetFieldText(0), u"3");
    EXPECT_EQ(reports.Count(QStringLiteral("Duplicate topic")), 2);
}

TEST_F(FormatterInput, IndexFindsTopicsAndSortsOutput)
{
    // more.fmt adds the topic tag low, whose fourth definition value is 0 where qaTest's is 1.
    ASSERT_TRUE(Load(QStringLiteral("[topic]\n.tag=low,all,1,0,$1\n"), QStringLiteral("more.fmt")));
    doc.ParseString(QStringLiteral("@doc\n@qaTest beta\n@qadiv x\n@qaTest Alpha\n@qadiv x\n@low zed\n@qadiv x\n"));
    doc.Log().BuildIndex(true);
    QStringList order;
    for (const CTopic* t : doc.Log().OutputTable())
        order.append(t->title);
    // The low topic comes first; the qaTest topics follow in order of title without case, so Alpha
    // comes before beta.
    EXPECT_EQ(order, (QStringList{u"zed"_s, u"Alpha"_s, u"beta"_s}));
    ASSERT_NE(doc.Log().FindTopic(QStringLiteral("ALPHA")), nullptr);
    // FindTopic ignores case; an unknown key returns nullptr from both lookups.
    EXPECT_EQ(doc.Log().FindTopic(QStringLiteral("alpha"))->title, u"Alpha");
    EXPECT_EQ(doc.Log().FindTopic(QStringLiteral("gamma")), nullptr);
    EXPECT_EQ(doc.Log().FindTopicByName(QStringLiteral("gamma")), nullptr);
    EXPECT_TRUE(reports.Has(28296));
}

TEST_F(FormatterInput, HostileInputIsReadWithoutCuts)
{
    const QString big(1024 * 1024, u'x');
    // Two fields of 1 MiB each are followed by malformed tags: an empty @qaTest, a second @doc,
    // "@@", a bare "@" and a field list of bars only.
    doc.ParseString(QStringLiteral("@doc\n@qaTest T\n@two ") + big + QStringLiteral("|") + big
                    + QStringLiteral("\n@qaTest\n@doc\n@@\n@\n@qadiv |||\n@qaTest U"));
    doc.Log().BuildIndex(false);
    ASSERT_GE(doc.Log().Topics().size(), 1u);
    const CTopic& first = *doc.Log().Topics().front();
    ASSERT_EQ(first.Tags().size(), 2u);
    // Both huge fields come back at full length.
    EXPECT_EQ(first.Tags()[1]->GetFieldText(0).size(), big.size());
    EXPECT_EQ(first.Tags()[1]->GetFieldText(1).size(), big.size());
}

TEST_F(FormatterInput, DeeplyNestedConditionsAreRefused)
{
    // 100000 nested parentheses and a list of 50000 symbols, each used as a document condition.
    const QString deep = QString(100000, u'(') + QString(100000, u')');
    QString longList;
    for (int i = 0; i < 50000; ++i)
        longList += u"A "_s;
    doc.ParseString(u"@doc:("_s + deep + u")\n@qaTest T\n"_s);
    EXPECT_TRUE(reports.Has(28221)) << "nesting";
    reports.texts.clear();
    doc.ParseString(u"@doc:("_s + longList + u")\n@qaTest T\n"_s);
    EXPECT_TRUE(reports.Has(28219)) << "length";
    // Both refused conditions leave no topic behind.
    EXPECT_TRUE(doc.Log().Topics().empty());
}

TEST_F(FormatterInput, ManyDuplicateKeysGetNumbers)
{
    QString source = u"@doc\n"_s;
    for (int i = 0; i < 2000; ++i)
        source += u"@qaTest K\n@qadiv x\n"_s;
    doc.ParseString(source);
    ASSERT_EQ(doc.Log().Topics().size(), 2000u);
    // Numbering stays sequential, so the 2000th topic is K_1999.
    EXPECT_EQ(doc.Log().Topics().back()->key, u"K_1999");
}

TEST(FormatterSourceLine, CommentPrefix)
{
    const struct
    {
        const char* line;
        const char* text;
    } cases[] = {
        {"", ""},
        {"'@x", "'@x"},
        {"|@x", "@x"},
        {"  -- @x", " @x"},
        {"**/@x", "*/@x"},
        {"==x", "==x"},
        {" ** word", " word"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(line.mid(CSrcInput::SkipCommentPrefix(line)), QString::fromUtf8(c.text)) << c.line;
    }
    // The trim removes the blanks and the trailing '*' and tab decoration, then upper-cases.
    EXPECT_EQ(CSrcInput::TrimCommentLine(u"  Web page *\t* "), u"WEB PAGE");
}

} // namespace
