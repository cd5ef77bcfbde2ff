// ctest-label: qtiexport
// The QTI export: every written file is checked by xmllint against the IMS
// QTI ASI 1.2.1 document type; the fixture database's export is compared
// element by element with a file written by hand; the scoring conditions are
// checked for what a QTI reader makes of them. The formatter is the real one
// with the shipped "CourseQA.fmt".

#include "duzedorivu/qti/gap_text_qa_qti.h"
#include "duzedorivu/qti/qti_export.h"
#include "qti_test_support.h"

#include <stdexcept>

using namespace QtiTest;

// Gives gtest a readable form of a Term (element, value and case attribute), so that a failed
// comparison of term lists prints its terms.
void PrintTo(const CGapTextQA_QTI::Term& term, std::ostream* os)
{
    *os << term.element.toStdString() << '(' << term.value.toStdString() << ", case " << term.caseAttribute.toStdString()
        << ')';
}

namespace {

// Adds exportValid to the shared fixture. It also keeps the unscored gaps and the question count
// from the last export, so a test can check them after the document comes back.
class QtiExportTest : public Fixture
{
protected:
    // Exports the loaded database and checks the file with the document type.
    XmlDocument exportValid()
    {
        // Every call builds a new writer over the fixture's database and formatter, so no outcome
        // or list carries over from an earlier export.
        CQtiExport writer(m_database, *m_formatter);
        const bool written = writer.Export(m_target);
        // On failure the outcome is printed as its integer value.
        EXPECT_TRUE(written) << int(writer.GetOutcome());
        // Both values are taken before the early return, so they describe the last export even
        // when it failed.
        m_unscored = writer.GetUnscoredGaps();
        m_count = writer.GetQuestionCount();
        // A failed export gives back an empty document; callers check it with
        // ASSERT_FALSE(isNull()) before going on.
        if (!written)
            return {};
        // Parameterized test names such as WritesAValidFile/EmptyTexts contain a slash, which
        // becomes an underscore before the name goes to validate.
        const QString name = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                 .replace(u'/', u'_');
        // An empty verdict means the document type accepted the file; any text is the message,
        // shown when the expectation fails.
        const QString verdict = validate(m_target, name);
        EXPECT_TRUE(verdict.isEmpty()) << verdict.toStdString();
        // The document returned is the one read back from disk, not something held by the writer.
        return loadDocument(m_target);
    }

    // The gaps the writer reported as having no scorable QTI form, in the order the writer gave
    // them.
    QList<CQtiExport::UnscoredGap> m_unscored;
    // Stays 0 until exportValid has run.
    int m_count = 0;
};

// Checks the validator itself, so that a valid verdict elsewhere means something: each broken file
// must be rejected for its own reason.
TEST_F(QtiExportTest, TheDocumentTypeRejectsWhatItForbids)
{
    // Each file breaks one rule and is valid otherwise.
    const std::pair<const char*, const char*> cases[] = {
        {"invalid_case.xml", "\"Nocase\" for attribute case"},
        {"invalid_not.xml", "Element not content does not follow the DTD"},
    };
    for (const auto& [name, reason] : cases) {
        // This call gives no name, unlike the one in exportValid.
        const QString verdict = validate(TestSupport::dataPath(QStringLiteral("qti/") + QLatin1String(name)));
        // Only part of the message is matched, so other wording in the validator's output does not
        // matter.
        EXPECT_TRUE(verdict.contains(QLatin1String(reason))) << name << ": " << verdict.toStdString();
    }
}

// Compares the export of the fixture database with a file written by hand, element by element.
TEST_F(QtiExportTest, TheFixtureDatabaseExportsAsWrittenByHand)
{
    const QString golden = TestSupport::dataPath(QStringLiteral("qti/golden_QTI.xml"));
    // The reference must be valid first, so that a difference cannot come from a broken reference.
    // The second validate runs only for the failure message.
    ASSERT_TRUE(validate(golden).isEmpty()) << validate(golden).toStdString();
    ASSERT_TRUE(m_database.Load(TestSupport::dataPath(QStringLiteral("qti/export.qadb"))));
    const XmlDocument written = exportValid();
    ASSERT_FALSE(written.isNull());
    const XmlDocument expected = loadDocument(golden);
    // Comparison starts at the two root elements; an empty result means no difference was found.
    const QString difference = firstDifference(XmlGetDocumentElement(expected), XmlGetDocumentElement(written));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    // Checked on the raw bytes, since a parsed document would not show the exact declaration; the
    // message shows the first 80 bytes.
    EXPECT_TRUE(readTarget().startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>")) << readTarget().left(80).toStdString();
    EXPECT_EQ(m_count, 4);
    // The expression of gap 7 has no form a QTI reader can score.
    EXPECT_EQ(m_unscored, (QList<CQtiExport::UnscoredGap>{{QStringLiteral("Gaps"), 7}}));
}

// The names of the element's child elements in order, separated by blanks.
QString childNames(const XmlNode& element)
{
    QStringList names;
    // Only element children count, so whitespace text between elements does not change the result.
    // For a conditionvar holding one or, the result is "or".
    for (XmlNode c = XmlGetFirstChild(element); c; c = c.nextSibling()) {
        if (c.isElement())
            names << XmlGetNodeName(c);
    }
    return names.join(u' ');
}

// Each varequal whose response is a choice list must compare against the ident of one of that
// list's labels. Otherwise a QTI reader could never match it.
TEST_F(QtiExportTest, EveryChoiceConditionNamesALabelOfItsResponse)
{
    ASSERT_TRUE(m_database.Load(TestSupport::dataPath(QStringLiteral("qti/export.qadb"))));
    const XmlDocument written = exportValid();
    ASSERT_FALSE(written.isNull());
    int checked = 0;
    // All varequal elements under any resprocessing, from every item at once.
    const XmlNodeList terms = XmlSelectNodes(written, QStringLiteral("//resprocessing//varequal"));
    for (int32_t i = 0; i < XmlGetLength(terms); ++i) {
        const XmlNode term = XmlGetItem(terms, i);
        // The response is looked up within the term's own item, because the same response ident
        // (for example TF01) appears in many items.
        const XmlNode item = XmlSelectSingleNode(term, QStringLiteral("ancestor::item"));
        const QString respident = XmlGetAttribute(term, QStringLiteral("respident"));
        const XmlNode response = XmlSelectByAttribute(item, QStringLiteral(".//response_str"), QStringLiteral("ident"), respident);
        // Text and number fields have no labels, so their terms are skipped and not counted.
        if (response.isNull() || XmlSelectSingleNode(response, QStringLiteral("render_choice")).isNull())
            continue;
        ++checked;
        // The term's text must equal the ident attribute of one response_label of that response.
        EXPECT_FALSE(XmlSelectByAttribute(response, QStringLiteral("render_choice/response_label"), QStringLiteral("ident"), XmlGetText(term)).isNull())
            << XmlGetAttribute(item, QStringLiteral("ident")).toStdString() << " " << respident.toStdString() << " = "
            << XmlGetText(term).toStdString();
    }
    // Selection: 2 x 2 entries, all correct 2, one not correct 2; the word list: 3.
    EXPECT_EQ(checked, 11);
}

TEST_F(QtiExportTest, OneNotCorrectHoldsWhenAnyTermFails)
{
    // Multiple choice: one "or" over every answer's term.
    for (int answers : {1, 3}) {
        QString items = QStringLiteral("<item ident=\"QM\" title=\"M\" type=\"2\"><text>Pick</text>");
        for (int i = 0; i < answers; ++i)
            items += QStringLiteral("<answer sel=\"%1\">a%2</answer>").arg(i % 2).arg(i);
        loadItems(items + QStringLiteral("</item>"));
        const XmlDocument written = exportValid();
        // The last response condition is taken to be the one-not-correct condition.
        const XmlNode last = XmlSelectSingleNode(written, QStringLiteral("//respcondition[last()]/conditionvar"));
        EXPECT_EQ(childNames(last), QStringLiteral("or"));
        EXPECT_EQ(countAt(last, QStringLiteral("or/*")), answers);
        // A correct answer fails when it is not chosen, so it needs a not. A wrong answer fails
        // when it is chosen, so it needs a plain term.
        EXPECT_EQ(countAt(last, QStringLiteral("or/not")), answers / 2) << answers;
    }
    // Selection and gap text: "not" holds one term, or an "and" of several.
    const std::pair<const char*, const char*> cases[] = {
        {"<item ident=\"QS\" title=\"S\" type=\"4\"><text>t</text><left sel=\"1\">a</left><right>x</right></item>",
         "varequal"},
        {"<item ident=\"QS\" title=\"S\" type=\"4\"><text>t</text><left sel=\"1\">a</left><left sel=\"2\">b</left>"
         "<left sel=\"1\">c</left><right>x</right><right>y</right></item>",
         "and(varequal varequal varequal)"},
        {"<item ident=\"QG\" title=\"G\" type=\"3\"><text>t</text><answer>{1}</answer><wizard>"
         "<gap ident=\"1\" type=\"1\" width=\"3\">x</gap></wizard></item>",
         "varequal"},
        {"<item ident=\"QG\" title=\"G\" type=\"3\"><text>t</text><answer>{1}</answer><wizard>"
         "<gap ident=\"1\" type=\"2\" width=\"3\">NEARLY(1, 10, 1)</gap></wizard></item>",
         "and(vargte varlte)"},
        {"<item ident=\"QG\" title=\"G\" type=\"3\"><text>t</text><answer>{1} {2}</answer><wizard>"
         "<gap ident=\"1\" type=\"0\" width=\"3\">x</gap><gap ident=\"2\" type=\"2\" width=\"3\">NEARLY(2, 10, 5%)</gap>"
         "</wizard></item>",
         "and(varequal vargte varlte)"},
    };
    // The last case shows that a range's two terms sit beside the text term in one and, not in a
    // nested and.
    for (const auto& [item, expected] : cases) {
        loadItems(QString::fromUtf8(item));
        const XmlDocument written = exportValid();
        const XmlNode negated = XmlSelectSingleNode(written, QStringLiteral("//respcondition[last()]/conditionvar/not"));
        QString shape = childNames(negated);
        // Only an and is opened one level, so a single term shows as its bare name, for example
        // "varequal".
        if (shape == QLatin1String("and"))
            shape += u'(' + childNames(XmlGetFirstChild(negated)) + u')';
        EXPECT_EQ(shape, QString::fromUtf8(expected)) << item;
    }
}

// One bad-input case. name becomes the test's suffix. items is the item markup loaded into the
// database. texts pairs an XPath query with the text expected there. counts pairs a query with the
// number of nodes expected. unscored is the number of unscored gaps expected.
struct EdgeCase
{
    const char* name;
    const char* items;
    std::vector<std::pair<const char*, const char*>> texts; // query, text
    std::vector<std::pair<const char*, int>> counts;        // query, number of nodes
    int unscored = 0;
};

// Joins the export fixture with gtest's parameter, so each EdgeCase runs through exportValid.
class QtiEdgeCaseTest : public QtiExportTest, public ::testing::WithParamInterface<EdgeCase>
{
};

// Each case is written as a file the document type accepts.
TEST_P(QtiEdgeCaseTest, WritesAValidFile)
{
    loadItems(QString::fromUtf8(GetParam().items));
    const XmlDocument written = exportValid();
    ASSERT_FALSE(written.isNull());
    // Queries may select attributes such as //item/@title as well as elements.
    for (const auto& [query, text] : GetParam().texts)
        EXPECT_EQ(textAt(written, QString::fromUtf8(query)), QString::fromUtf8(text)) << query;
    for (const auto& [query, count] : GetParam().counts)
        EXPECT_EQ(countAt(written, QString::fromUtf8(query)), count) << query;
    // Only the count of unscored gaps is compared, not which gaps they are.
    EXPECT_EQ(m_unscored.size(), GetParam().unscored);
}

// The markup is unescaped once when loaded: the title "a &lt; b" becomes "a < b". HTML text is
// escaped again inside mattext. 400000 seconds is 4 days (345600), 15 hours (54000), 6 minutes and
// 40 seconds (400), hence P0Y0M4DT15H06M40S. Zero and negative durations give no duration element.
// With no right answer, conditions 3 and 4 compare against "-1", which is not one of the labels 0
// and 1. In ListNamesNoWord, the index 5 becomes "4" and 0 becomes "-1", and neither names one of
// the two labels.
INSTANTIATE_TEST_SUITE_P(
    BadInput, QtiEdgeCaseTest,
    ::testing::Values(
        EdgeCase{"EmptyTexts",
                 R"(<item ident="Q" title="" type="1"><text></text><answer sel="1"></answer><answer sel="0"></answer></item>)",
                 {{"//item/@title", ""}, {"//response_label[@ident='1']/material/mattext", "<p></p>"}},
                 {{"//respcondition", 4}}},
        EdgeCase{"MarkupCharacters",
                 R"(<item ident="Q" title="a &lt; b &amp; c ]]&gt;" type="1"><text>x &amp;lt; y</text>)"
                 R"(<answer sel="1">]]&gt;</answer><answer sel="0">&amp;amp; &lt;![CDATA[</answer></item>)",
                 {{"//item/@title", "a < b & c ]]>"},
                  {"//response_label[@ident='0']/material/mattext", "<p>]]&gt;</p>"},
                  {"//response_label[@ident='1']/material/mattext", "<p>&amp; &lt;![CDATA[</p>"}},
                 {}},
        EdgeCase{"QuotedIdents",
                 R"(<item ident="Q&quot;1'" title="say &quot;hi&quot; it's" type="2"><text>t</text><answer sel="1">a</answer></item>)",
                 {{"//item/@ident", "Q\"1'"}, {"//item/@title", "say \"hi\" it's"}},
                 {}},
        EdgeCase{"DurationInDays",
                 R"(<item ident="Q" title="T" type="1" duration="400000"><text>t</text><answer sel="1">a</answer></item>)",
                 {{"//duration", "P0Y0M4DT15H06M40S"}},
                 {}},
        EdgeCase{"NoTimeLimit",
                 R"(<item ident="Q" title="T" type="1" duration="0"><text>t</text><answer sel="1">a</answer></item>)"
                 R"(<item ident="R" title="T" type="1" duration="-5"><text>t</text><answer sel="1">a</answer></item>)",
                 {},
                 {{"//duration", 0}}},
        EdgeCase{"NoRightAnswer",
                 R"(<item ident="Q" title="T" type="1"><text>t</text><answer sel="0">a</answer><answer sel="0">b</answer></item>)",
                 {{"//respcondition[3]/conditionvar/varequal", "-1"},
                  {"//respcondition[4]/conditionvar/not/varequal", "-1"}},
                 {}},
        EdgeCase{"NothingToAnswer",
                 R"(<item ident="Q1" title="T" type="1"><text>t</text></item>)"
                 R"(<item ident="Q2" title="T" type="2"><text>t</text></item>)"
                 R"(<item ident="Q3" title="T" type="3"><text>t</text><answer>only text</answer></item>)"
                 R"(<item ident="Q4" title="T" type="4"><text>t</text><right>x</right></item>)",
                 {{"//item[@ident='Q3']/presentation/flow/material[2]/mattext", "<p>only text</p>"}},
                 {{"//item", 4}, {"//resprocessing", 0}, {"//itemfeedback", 0}}},
        EdgeCase{"SelectionWithoutEntriesOrFields",
                 R"(<item ident="Q" title="T" type="4"><text>t</text></item>)",
                 {},
                 {{"//item/presentation/flow/material", 1}, {"//resprocessing", 0}}},
        EdgeCase{"GapTextWithoutPlaceholders",
                 R"(<item ident="Q" title="T" type="3"><text>t</text><answer>No gaps here.</answer><wizard>)"
                 R"(<gap ident="1" type="0" width="3">x</gap><gap ident="2" type="2" width="0">{2} = 5</gap></wizard></item>)",
                 {{"//flow/material[2]/mattext", "<p>No gaps here.</p>"},
                  {"//response_num/@ident", "gap_1"},
                  {"//respcondition[2]/conditionvar/varequal", "5"}},
                 {{"//flow/*", 4}, {"//flow/*[2][self::response_str]", 1}, {"//render_fib[@columns]", 1}}},
        EdgeCase{"ListNamesNoWord",
                 R"(<item ident="Q" title="T" type="3"><text>t</text><answer>{1} {2}</answer><wizard>)"
                 R"(<gap ident="1" type="4" width="3">a;b;5</gap><gap ident="2" type="4" width="3">a;b;0</gap></wizard></item>)",
                 {{"//respcondition[1]/conditionvar/varequal", "4"}, {"//respcondition[2]/conditionvar/varequal", "-1"}},
                 {{"//response_str[@ident='gap_0']/render_choice/response_label", 2}},
                 2},
        EdgeCase{"NumbersThatAreNoNumbers",
                 R"(<item ident="Q" title="T" type="3"><text>t</text><answer>{1} {2}</answer><wizard>)"
                 R"(<gap ident="1" type="2" width="3">NEARLY(1, 1,5, 5%)</gap>)"
                 R"(<gap ident="2" type="2" width="3">NEARLY(2, 10, abc)</gap></wizard></item>)",
                 {{"//respcondition[1]/conditionvar/varequal", "NEARLY(1, 1,5, 5%)"},
                  {"//respcondition[2]/conditionvar/varequal", "NEARLY(2, 10, abc)"}},
                 {},
                 2}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// One gap expression and the terms GapTerms must make of it. kind is the gap's type, as in the
// type attribute of gap markup. scorable is the flag GapTerms is expected to report.
struct TermCase
{
    uint32_t kind;
    const char* answer;
    QList<CGapTextQA_QTI::Term> terms;
    bool scorable;
};

class QtiGapTermTest : public ::testing::TestWithParam<TermCase>
{
};

// The gap is the first one, so its placeholder is {1}.
TEST_P(QtiGapTermTest, ConditionsBecomeTermsOfTheGap)
{
    CGapTextQA_QTI item;
    item.gaps.append(CItemGapTextQA{1, GetParam().kind, QString::fromUtf8(GetParam().answer), 3});
    // Starting from the opposite of the expected value shows whether GapTerms sets the flag at
    // all.
    bool scorable = !GetParam().scorable;
    // Gap 0 is the only gap appended, so the test reads the terms for index 0.
    EXPECT_EQ(item.GapTerms(0, &scorable), GetParam().terms);
    EXPECT_EQ(scorable, GetParam().scorable);
}

using T = CGapTextQA_QTI::Term;
// Shared by the cases below, to keep them short.
const QString varequal = QStringLiteral("varequal");

// Type 0 compares with case "Yes" and type 1 with "No". Number types keep only the value after
// "{1} =", trimmed. NEARLY(1, 10, 0.5) gives 10 ± 0.5, so 9.5 and 10.5. "10 %" is taken from the
// magnitude of -200, so ±20 gives -220 and -180. Expressions about gap {2} or using "|" keep their
// text and are not scorable. "r\;ed" is one entry with an escaped semicolon, so the trailing 2
// names label "1". A list with no trailing number gives "-1".
INSTANTIATE_TEST_SUITE_P(
    Conditions, QtiGapTermTest,
    ::testing::Values(
        TermCase{0, "Paris", {T{varequal, QStringLiteral("Paris"), QStringLiteral("Yes")}}, true},
        TermCase{1, "paris", {T{varequal, QStringLiteral("paris"), QStringLiteral("No")}}, true},
        TermCase{2, "{1} = -3.5e2", {T{varequal, QStringLiteral("-3.5e2"), {}}}, true},
        TermCase{3, " {1}=4 ", {T{varequal, QStringLiteral("4"), {}}}, true},
        TermCase{2, "{2} = 3", {T{varequal, QStringLiteral("{2} = 3"), {}}}, false},
        TermCase{2, "{1} = x", {T{varequal, QStringLiteral("x"), {}}}, false},
        TermCase{2, "NEARLY(1, 10, 0.5)",
                 {T{QStringLiteral("vargte"), QStringLiteral("9.5"), {}}, T{QStringLiteral("varlte"), QStringLiteral("10.5"), {}}},
                 true},
        TermCase{2, "NEARLY(1, -200, 10 %)",
                 {T{QStringLiteral("vargte"), QStringLiteral("-220"), {}}, T{QStringLiteral("varlte"), QStringLiteral("-180"), {}}},
                 true},
        TermCase{2, "NEARLY(2, 10, 1)", {T{varequal, QStringLiteral("NEARLY(2, 10, 1)"), {}}}, false},
        TermCase{2, "{1} >= 0.5 & {1} < 2",
                 {T{QStringLiteral("vargte"), QStringLiteral("0.5"), {}}, T{QStringLiteral("varlt"), QStringLiteral("2"), {}}},
                 true},
        TermCase{2, "{1} >= 0.5 & {2} < 2", {T{varequal, QStringLiteral("{1} >= 0.5 & {2} < 2"), {}}}, false},
        TermCase{3, "{1} = 1 | {1} = 2", {T{varequal, QStringLiteral("1 | 2"), {}}}, false},
        TermCase{9, "{1} = 7", {T{varequal, QStringLiteral("7"), {}}}, true},
        TermCase{4, "r\\;ed;green;2", {T{varequal, QStringLiteral("1"), {}}}, true},
        TermCase{4, "red;green", {T{varequal, QStringLiteral("-1"), {}}}, false}));

// A QTI reader's scoring of one item for a response (response ident ->
// the values chosen or typed): the response conditions in order, each whose
// terms all hold adding its points, a condition that holds with continue "No"
// ending the walk, the sum kept within the score variable's range.
class QtiScorer
{
public:
    // Holds the response: for each response ident, the values chosen or typed.
    explicit QtiScorer(const QMap<QString, QStringList>& response) : m_response(response) {}

    int Score(const XmlNode& item) const
    {
        // The score variable supplies the bounds used after the walk.
        const XmlNode decvar = XmlSelectSingleNode(item, QStringLiteral("resprocessing/outcomes/decvar"));
        int score = 0;
        const XmlNodeList conditions = XmlSelectNodes(item, QStringLiteral("resprocessing/respcondition"));
        for (int32_t i = 0; i < XmlGetLength(conditions); ++i) {
            const XmlNode condition = XmlGetItem(conditions, i);
            // A condition whose terms do not all hold adds nothing, and it does not stop the walk
            // even if it has continue "No".
            if (!All(XmlSelectSingleNode(condition, QStringLiteral("conditionvar"))))
                continue;
            // Only setvar with action Add is summed; other actions are ignored here.
            const XmlNodeList steps = XmlSelectNodes(condition, QStringLiteral("setvar[@action='Add']"));
            for (int32_t j = 0; j < XmlGetLength(steps); ++j)
                score += XmlGetText(XmlGetItem(steps, j)).toInt();
            // A holding condition with continue "No" ends the walk, so later conditions add
            // nothing.
            if (XmlGetAttribute(condition, QStringLiteral("continue")) == QStringLiteral("No"))
                break;
        }
        const QString low = XmlGetAttribute(decvar, QStringLiteral("minvalue"));
        const QString high = XmlGetAttribute(decvar, QStringLiteral("maxvalue"));
        // The bounds are applied after the walk. A sum of -2 with minvalue 0 scores 0; a missing
        // bound leaves that side open.
        if (!low.isEmpty())
            score = std::max(score, low.toInt());
        if (!high.isEmpty())
            score = std::min(score, high.toInt());
        return score;
    }

private:
    // True when every element child holds. An element with no children therefore holds.
    bool All(const XmlNode& parent) const
    {
        // Text and comment nodes are skipped.
        for (XmlNode c = XmlGetFirstChild(parent); c; c = c.nextSibling()) {
            if (c.isElement() && !Holds(c))
                return false;
        }
        return true;
    }
    bool Holds(const XmlNode& term) const
    {
        const QString name = XmlGetNodeName(term);
        // A term without respident, or a response with no entry for it, gives an empty list.
        const QStringList values = m_response.value(XmlGetAttribute(term, QStringLiteral("respident")));
        if (name == QLatin1String("and"))
            return All(term);
        if (name == QLatin1String("or")) {
            for (XmlNode c = XmlGetFirstChild(term); c; c = c.nextSibling()) {
                if (c.isElement() && Holds(c))
                    return true;
            }
            return false;
        }
        // not negates the and of its children, so not(a b) holds when any one of them fails.
        if (name == QLatin1String("not"))
            return !All(term);
        if (name == QLatin1String("other"))
            return true;
        // Holds when the response has no entry for the ident or an empty list.
        if (name == QLatin1String("unanswered"))
            return values.isEmpty();
        if (name == QLatin1String("varequal")) {
            // Only case "Yes" compares exactly; a missing case attribute or "No" ignores case.
            const Qt::CaseSensitivity cs = XmlGetAttribute(term, QStringLiteral("case")) == QStringLiteral("Yes")
                ? Qt::CaseSensitive
                : Qt::CaseInsensitive;
            // The term holds when any chosen value matches, so several values in one
            // multiple-choice response can each match their own term.
            for (const QString& value : values) {
                if (value.compare(XmlGetText(term), cs) == 0)
                    return true;
            }
            return false;
        }
        // Terms such as vargte are unknown here and fail the test, so the items scored below must
        // not produce them.
        ADD_FAILURE() << "a term this reader does not know: " << name.toStdString();
        return false;
    }

    QMap<QString, QStringList> m_response;
};

// A response from plain texts: response ident -> values.
QMap<QString, QStringList> R(std::initializer_list<std::pair<const char*, std::initializer_list<const char*>>> values = {})
{
    // With no argument the map is empty, which stands for an unanswered question.
    QMap<QString, QStringList> response;
    for (const auto& [ident, chosen] : values) {
        QStringList list;
        for (const char* value : chosen)
            list << QString::fromUtf8(value);
        // A repeated ident keeps only the later list, since insert replaces the value.
        response.insert(QString::fromUtf8(ident), list);
    }
    return response;
}

// Every question scores in QTI as the database's own logic scores it: the
// points of the question, of a partly right response where its logic gives
// some, nothing for a wrong one. Each mattext reads back as XHTML.
TEST_F(QtiExportTest, ResponsesScoreAsTheDatabaseLogicScoresThem)
{
    // QX uses NUM(1), which has no QTI form. QH writes check(1) in lowercase, yet only Simplified
    // is named below, so the lowercase name is accepted.
    loadItems(QStringLiteral(
        R"(<item ident="QS" title="Single" type="1" score="5" WizGen="Yes"><text>Capital?</text>)"
        R"(<answer sel="0">London</answer><answer sel="1">Paris</answer></item>)"
        R"(<item ident="QM" title="Multi" type="2" score="4" WizGen="Yes"><text>Primes?</text>)"
        R"(<answer sel="1">2</answer><answer sel="0">4</answer><answer sel="1">7</answer></item>)"
        R"(<item ident="QH" title="Partial" type="2" score="3"><resprocessing>)"
        R"(<condition score="0" continue="No"><eval>UNANSWERED</eval><ref>#qafb300</ref></condition>)"
        R"(<condition score="3" continue="No"><eval>CHECK(1) &amp; CHECK(3) &amp; ~CHECK(2)</eval><ref>own</ref></condition>)"
        R"(<condition score="1" continue="No"><eval>(check(1) | CHECK(3)) &amp; ~CHECK(2)</eval><ref>#qafb500</ref></condition>)"
        R"(<condition score="0" continue="No"><eval>OTHER</eval><ref>#qafb300</ref></condition>)"
        R"(</resprocessing><text>Primes?</text><answer sel="1">2</answer><answer sel="0">4</answer>)"
        R"(<answer sel="1">7</answer><feedback ident="own">All &lt;b&gt;three&lt;/b&gt; right.</feedback></item>)"
        R"(<item ident="QSEL" title="Pairs" type="4" score="6" WizGen="Yes"><resprocessing eval="0"/><text>Match.</text>)"
        R"(<left sel="2">France</left><left sel="1">Italy</left><right>Rome</right><right>Paris</right></item>)"
        R"(<item ident="QSELH" title="Pairs by hand" type="4" score="4"><resprocessing eval="0">)"
        R"(<condition score="4" continue="No"><eval>SEL(1, 2) &amp; SEL(2, 1)</eval><ref>#qafb500</ref></condition>)"
        R"(<condition score="2" continue="No"><eval>SEL(1, 2) | SEL(2, 1)</eval><ref>#qafb300</ref></condition>)"
        R"(</resprocessing><text>Match.</text>)"
        R"(<left sel="2">France</left><left sel="1">Italy</left><right>Rome</right><right>Paris</right></item>)"
        R"(<item ident="QG" title="Gaps" type="3" score="5" WizGen="Yes"><text>Fill in.</text>)"
        R"(<answer>The &lt;b&gt;capital {1}&lt;/b&gt; lies on the {2}.</answer><wizard type="0">)"
        R"(<gap ident="1" type="0" width="10">Paris</gap><gap ident="2" type="1" width="8">Seine</gap></wizard></item>)"
        R"(<item ident="QX" title="Simplified" type="1" score="2"><resprocessing>)"
        R"(<condition score="2" continue="No"><eval>CHECK(1) &amp; NUM(1)</eval><ref>#qafb500</ref></condition>)"
        R"(</resprocessing><text>t</text><answer sel="1">a</answer><answer sel="0">b</answer></item>)"));
    const XmlDocument written = exportValid();
    ASSERT_FALSE(written.isNull());

    // Item ident, response and the score a QTI reader must give. Labels count from 0 in answer
    // order.
    const struct
    {
        const char* item;
        QMap<QString, QStringList> response;
        int score;
    } cases[] = {
        {"QS", R({{"TF01", {"1"}}}), 5},
        {"QS", R({{"TF01", {"0"}}}), 0},
        {"QS", R(), 0},
        {"QM", R({{"TF01", {"0", "2"}}}), 4},
        {"QM", R({{"TF01", {"0"}}}), 0},
        {"QM", R({{"TF01", {"0", "1", "2"}}}), 0},
        {"QH", R({{"TF01", {"0", "2"}}}), 3},
        {"QH", R({{"TF01", {"2"}}}), 1},
        {"QH", R({{"TF01", {"0", "1"}}}), 0},
        {"QH", R(), 0},
        {"QSEL", R({{"gap_0", {"1"}}, {"gap_1", {"0"}}}), 6},
        {"QSEL", R({{"gap_0", {"1"}}, {"gap_1", {"1"}}}), 0},
        {"QSELH", R({{"gap_0", {"1"}}, {"gap_1", {"0"}}}), 4},
        {"QSELH", R({{"gap_0", {"1"}}, {"gap_1", {"1"}}}), 2},
        {"QSELH", R({{"gap_0", {"0"}}, {"gap_1", {"1"}}}), 0},
        {"QG", R({{"gap_0", {"Paris"}}, {"gap_1", {"seine"}}}), 5},
        {"QG", R({{"gap_0", {"paris"}}, {"gap_1", {"Seine"}}}), 0},
        {"QX", R({{"TF01", {"0"}}}), 2},
        {"QX", R({{"TF01", {"1"}}}), 0},
    };
    for (const auto& c : cases) {
        const XmlNode item = XmlSelectByAttribute(written, QStringLiteral("//item"), QStringLiteral("ident"),
                                                  QString::fromLatin1(c.item));
        ASSERT_FALSE(item.isNull()) << c.item;
        QStringList shown;
        // Renders the response as ident=v1,v2 for the failure message.
        for (auto it = c.response.cbegin(); it != c.response.cend(); ++it)
            shown << it.key() + u'=' + it.value().join(u',');
        EXPECT_EQ(QtiScorer(c.response).Score(item), c.score) << c.item << " " << shown.join(u' ').toStdString();
    }
    // The score variable holds the question's points.
    for (const auto& [ident, points] : {std::pair{"QS", "5"}, std::pair{"QH", "3"}, std::pair{"QSEL", "6"}}) {
        EXPECT_EQ(textAt(written, QStringLiteral("//item[@ident='%1']/resprocessing/outcomes/decvar/@maxvalue")
                                      .arg(QLatin1String(ident))),
                  QLatin1String(points));
    }
    // Only the question whose logic has no QTI form is named.
    CQtiExport writer(m_database, *m_formatter);
    ASSERT_TRUE(writer.Export(m_target));
    EXPECT_EQ(writer.GetSimplifiedItems(), QStringList{QStringLiteral("Simplified")});

    // Every mattext is a well-formed XHTML fragment; the gap sentence keeps
    // its bold text balanced around the first field.
    const XmlNodeList texts = XmlSelectNodes(written, QStringLiteral("//mattext[@texttype='text/html']"));
    ASSERT_GT(XmlGetLength(texts), 0);
    for (int32_t i = 0; i < XmlGetLength(texts); ++i) {
        const QString text = XmlGetText(XmlGetItem(texts, i));
        XmlDocument fragment;
        EXPECT_TRUE(XmlLoadText(fragment, QStringLiteral("<div>") + text + QStringLiteral("</div>"))) << text.toStdString();
    }
    // The answer is split at {1}. The bold opened before the field is closed there and reopened,
    // empty, after it, so both halves stay balanced.
    EXPECT_EQ(textAt(written, QStringLiteral("//item[@ident='QG']/presentation/flow/material[2]/mattext")),
              QStringLiteral("<p>The <b>capital </b></p>"));
    EXPECT_EQ(textAt(written, QStringLiteral("//item[@ident='QG']/presentation/flow/material[3]/mattext")),
              QStringLiteral("<p><b></b> lies on the </p>"));
    // The item's own feedback becomes itemfeedback response_c1, and its markup appears as HTML
    // rather than as escaped text.
    EXPECT_EQ(textAt(written, QStringLiteral("//item[@ident='QH']/itemfeedback[@ident='response_c1']//mattext")),
              QStringLiteral("<p>All <b>three</b> right.</p>"));
}

TEST_F(QtiExportTest, FailuresKeepTheOldFile)
{
    // The target starts as "old"; each failure must leave these bytes in place.
    ASSERT_TRUE(TestSupport::writeFile(m_target, "old"));
    // A selection field whose right entry names no entry.
    loadItems(QStringLiteral(R"(<item ident="Q" title="T" type="1"><text>t</text><answer sel="1">a</answer></item>)"
                             R"(<item ident="S" title="S" type="4"><text>t</text><left sel="0">a</left><right>x</right></item>)"));
    {
        CQtiExport writer(m_database, *m_formatter);
        // The right entry sel="0" names no entry. That makes Export throw rather than return
        // false, and the file is not touched.
        EXPECT_THROW(writer.Export(m_target), std::invalid_argument);
        EXPECT_EQ(readTarget(), QByteArray("old"));
    }
    // Nothing of an exported type.
    loadItems(QStringLiteral(R"(<item ident="G" title="G"><item ident="F" title="F" type="5"><text>t</text></item></item>)"));
    {
        CQtiExport writer(m_database, *m_formatter);
        EXPECT_FALSE(writer.Export(m_target));
        EXPECT_EQ(writer.GetOutcome(), CQtiExport::Outcome::NoQuestions);
        EXPECT_EQ(readTarget(), QByteArray("old"));
    }
    // A folder that is a file.
    loadItems(QStringLiteral(R"(<item ident="Q" title="T" type="1"><text>t</text><answer sel="1">a</answer></item>)"));
    {
        CQtiExport writer(m_database, *m_formatter);
        // m_target is a file, so no file can be written below it.
        EXPECT_FALSE(writer.Export(m_target + QStringLiteral("/QTI.xml")));
        EXPECT_EQ(writer.GetOutcome(), CQtiExport::Outcome::SaveFailed);
        // Exactly one message is expected, and it names the path that could not be saved.
        ASSERT_EQ(m_messages.texts.size(), 1);
        EXPECT_TRUE(m_messages.texts[0].contains(m_target + QStringLiteral("/QTI.xml"))) << m_messages.texts[0].toStdString();
        EXPECT_EQ(readTarget(), QByteArray("old"));
    }
}

} // namespace
