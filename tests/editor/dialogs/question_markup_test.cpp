// ctest-label: insertdlg
// Questions in a page: which element is one, the one-line HTML that Insert
// Questions puts in from the fixture database, and the arguments Duzedorivu
// starts with.
#include "editor/dialogs/question_markup.h"

#include "framework/core/process_start.h"
#include "tests/model/formatter/qa/qa_format_fixture.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const char kPage[] = "<html><body>"
                     "<div id=\"QAGROUP\"><form name=\"QA1\" id=\"f1\"><p id=\"in1\">x</p></form></div>"
                     "<form name=\"XQA2\" id=\"f2\"><p id=\"in2\">y</p></form>"
                     "<div id=\"QA3\"><p id=\"in3\">z</p></div><p id=\"none\">n</p></body></html>";

TEST(QuestionMarkup, TheQuestionElementIsAFormNamedQAOrADivWithAnIdQA)
{
    const HtmlDocument page = HtmlDocument::fromText(QString::fromLatin1(kPage));
    const auto el = [&](const char* id) { return page.elementById(QString::fromLatin1(id)); };
    const struct
    {
        const char* from;
        bool groupsOnly;
        const char* found; // id of the element found, empty for none
        const char* ident;
    } cases[] = {
        {"in1", false, "f1", "QA1"},        // the single question inside a group
        {"in1", true, "QAGROUP", "QAGROUP"}, // the group around it
        {"in2", false, "", ""},             // "XQA2" only contains QA
        {"in3", false, "QA3", "QA3"},
        {"in3", true, "QA3", "QA3"},
        {"none", false, "", ""},
    };
    for (const auto& c : cases) {
        const HtmlElement found = FindQuestionElement(el(c.from), c.groupsOnly);
        EXPECT_EQ(found.id(), QString::fromLatin1(c.found)) << c.from << c.groupsOnly;
        EXPECT_EQ(QuestionIdent(found), QString::fromLatin1(c.ident)) << c.from;
    }
    EXPECT_EQ(QuestionIdent(el("none")), QString());
}

TEST(QuestionMarkup, LineBreaksBecomeOneSpaceOutsideScriptPreAndTextarea)
{
    const struct
    {
        const char* html;
        const char* joined;
    } cases[] = {
        {"<p>word\r\nword</p>\n\n<p>x</p>", "<p>word word</p> <p>x</p>"},
        {"<script>var a = 1;\nvar b = 2;\r\n</script>\n<p>a\rb</p>",
         "<script>var a = 1;\nvar b = 2;\r\n</script> <p>a b</p>"},
        {"<PRE class=\"c\">a\n b</PRE>\n<TextArea>1\n2</textarea>", "<PRE class=\"c\">a\n b</PRE> <TextArea>1\n2</textarea>"},
        // A tag that only begins like one of them is not one.
        {"<presentation>a\nb</presentation>", "<presentation>a b</presentation>"},
        // An element left open keeps its breaks to the end.
        {"<script>a\nb", "<script>a\nb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinQuestionLines(QString::fromLatin1(c.html)).toStdString(), std::string(c.joined));
}

using QuestionInsertTest = QaFormatFixture;

TEST_F(QuestionInsertTest, TheQuestionOrItsPlaceholderGoesInAsOneLine)
{
    for (const bool dynamic : {false, true}) {
        const QString html = QuestionHtmlForPage(*formatter, database, QStringLiteral("QSINGLE"), dynamic);
        ASSERT_FALSE(html.isEmpty()) << dynamic;
        const HtmlDocument page = HtmlDocument::fromText(QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"));
        // A question is a FORM named after it; a dynamic one a DIV with its id.
        const HtmlElement question = page.elementById(QStringLiteral("QSINGLE"));
        ASSERT_FALSE(question.isNull()) << html.toStdString();
        EXPECT_EQ(question.tagName(), dynamic ? QStringLiteral("DIV") : QStringLiteral("FORM"));
        EXPECT_EQ(QuestionIdent(question), QStringLiteral("QSINGLE"));
        // Line breaks are left only inside scripts (the formatter's own
        // output has them elsewhere too).
        static const QRegularExpression kept(QStringLiteral("<(script|pre|textarea)\\b.*?</\\1>"),
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::DotMatchesEverythingOption);
        EXPECT_FALSE(QString(html).remove(kept).contains(QRegularExpression(QStringLiteral("[\r\n]"))));
        if (!dynamic) {
            EXPECT_TRUE(formatter->FormatItem(database, QStringLiteral("QSINGLE")).remove(kept).contains(u'\n'));
        }
    }
    EXPECT_TRUE(QuestionHtmlForPage(*formatter, database, QString(), false).isEmpty());
}

TEST(QuestionMarkup, DuzedorivuStartsWithOneArgumentPerValue)
{
    QStringList started;
    const ProcessLauncher previous = SetProcessLauncher([&](const QStringList& args, bool wait) {
        EXPECT_FALSE(wait);
        started = args;
        return StartedProcess{true, 1, -1};
    });
    const QString hostile = QStringLiteral("QA1 /lang 9 \"x");
    const QString database = QStringLiteral("/courses/My \"Course\"/q.qadb");
    EXPECT_TRUE(StartDuzedorivu(1031, hostile, database));
    ASSERT_FALSE(started.isEmpty());
    EXPECT_EQ(QFileInfo(started.first()).fileName(), QStringLiteral("Duzedorivu"));
    EXPECT_EQ(started.mid(1), (QStringList{QStringLiteral("/lang"), QStringLiteral("1031"), QStringLiteral("/id"), hostile,
                                           database}));
    SetProcessLauncher(previous);

    EXPECT_EQ(DuzedorivuArguments(1033, QString(), database),
              (QStringList{QStringLiteral("/lang"), QStringLiteral("1033"), database}));
    EXPECT_TRUE(DuzedorivuArguments(1033, QStringLiteral("QA1"), QString()).isEmpty());
}

} // namespace
