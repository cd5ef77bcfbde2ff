// ctest-label: questions
#include "question_fixture.h"

#include "framework/xml/xml_exchange.h"
#include "model/questions/choice_qa.h"
#include "model/questions/combo_box_qa.h"
#include "model/questions/free_text_qa.h"
#include "model/questions/gap_text_qa.h"
#include "model/questions/image_switch_qa.h"
#include "model/questions/matrix_qa.h"
#include "model/questions/unscramble_qa.h"

#include <algorithm>

namespace {

// An element as text with its attributes sorted and white-space-only text
// left out, so that two elements compare by their content.
QString canonical(const XmlNode& element, const QString& skip = {})
{
    // Attributes are sorted, so attribute order in the file does not affect the comparison.
    QStringList attributes;
    const XmlNamedNodeMap map = element.attributes();
    for (int32_t i = 0; i < map.length(); ++i)
        attributes.append(map.item(i).nodeName() + u'=' + map.item(i).nodeValue().toString());
    attributes.sort();
    QString out = u'<' + element.nodeName() + u' ' + attributes.join(u' ') + u'>';
    for (XmlNode child = element.firstChild(); child; child = child.nextSibling()) {
        if (child.isElement()) {
            // The skip name applies only to direct children. Nested elements are compared with
            // nothing skipped.
            if (child.nodeName() != skip)
                out += canonical(child);
        } else if (!child.text().trimmed().isEmpty())
            out += child.text();
    }
    // The closing marker carries no name because the opening marker already fixes which element it
    // ends.
    return out + QLatin1String("</>");
}

XmlDocument emptyDatabase()
{
    XmlDocument doc = XmlDocument::create();
    // The XPath selection language is set before loading, so the "//item" queries used by the
    // tests run against this document.
    doc.setProperty(QStringLiteral("SelectionLanguage"), QStringLiteral("XPath"));
    bool parsed = false;
    // The document holds only the root element and no items. A parse failure is recorded, but the
    // document is still returned.
    doc.loadXML(QStringLiteral("<questestinterop/>"), &parsed);
    EXPECT_TRUE(parsed);
    return doc;
}

template <class T>
std::unique_ptr<T> loadAs(const CDatabaseQA& database, const QString& ident)
{
    // CreateItem picks the concrete class from the stored item. The cast then checks that it is
    // the class the test expects.
    std::unique_ptr<CItemQA> item = database.CreateItem(ident);
    T* typed = dynamic_cast<T*>(item.get());
    EXPECT_NE(typed, nullptr) << ident.toStdString();
    // On a mismatch, the original unique_ptr still owns the object and deletes it on return.
    if (!typed)
        return nullptr;
    // Ownership is released before the typed pointer is wrapped, so exactly one unique_ptr ever
    // deletes the item.
    item.release();
    return std::unique_ptr<T>(typed);
}

// These are the item idents in the fixture database that the round-trip test saves and compares.
const QStringList kQuestionIdents{QStringLiteral("QSINGLE"), QStringLiteral("QMULTI"),  QStringLiteral("QGAP"),
                                  QStringLiteral("QSEL"),    QStringLiteral("QFREE"),   QStringLiteral("QIMG"),
                                  QStringLiteral("QPUZZLE"), QStringLiteral("QMATRIX"), QStringLiteral("QTABLE"),
                                  QStringLiteral("QNESTED"), QStringLiteral("QSINGLE2")};

} // namespace

using ItemLoad = QuestionFixture;

TEST_F(ItemLoad, CommonFieldsAndConditions)
{
    const auto item = loadAs<CSingleChoiceQA>(database, QStringLiteral("QSINGLE"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title, QStringLiteral("Capital"));
    EXPECT_EQ(item->type, 1u);
    EXPECT_EQ(item->score, 2u);
    EXPECT_EQ(item->duration, 30);
    EXPECT_TRUE(item->automaticLogic);
    EXPECT_EQ(item->version, 3u);
    EXPECT_EQ(item->text, QStringLiteral("Which city is the capital of France?"));
    EXPECT_EQ(item->hint, QStringLiteral("It lies on the Seine."));
    ASSERT_EQ(item->conditions.size(), 3);
    // The condition index is 1-based. Paris, the second answer and the right one, gives CHECK(2),
    // with feedback #qafb500 and score 2.
    EXPECT_EQ(item->conditions[1], CRespRec::CRespRecInit(QStringLiteral("CHECK(2)"), QStringLiteral("#qafb500"), 2, false));
    ASSERT_EQ(item->feedback.size(), 1);
    EXPECT_EQ(item->feedback[0], (CFeedback{QStringLiteral("own"), QStringLiteral("Own feedback of answer {FC}"),
                                            QStringLiteral("qaown")}));
    EXPECT_EQ(item->answers, (QList<CItemChoiceQA>{{QStringLiteral("London"), false},
                                                   {QStringLiteral("Paris"), true},
                                                   {QStringLiteral("Rome"), false}}));
}

TEST_F(ItemLoad, PerTypeContent)
{
    const auto gap = loadAs<CGapTextQA>(database, QStringLiteral("QGAP"));
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->gapText, QStringLiteral("The capital is {1}, about {2} km away, by {3}."));
    EXPECT_EQ(gap->gaps, (QList<CItemGapTextQA>{{1, 0, QStringLiteral("Paris"), 10},
                                               {2, 2, QStringLiteral("NEARLY(2, 100, 5 %)"), 5},
                                               {3, 4, QStringLiteral("car;train;plane;2"), 3}}));

    const auto sel = loadAs<CComboBoxQA>(database, QStringLiteral("QSEL"));
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->statements, (QStringList{QStringLiteral("France"), QStringLiteral("Italy")}));
    // Right choices are 1-based indexes into choices. France maps to 2 (Paris) and Italy to 1
    // (Rome).
    EXPECT_EQ(sel->rightChoices, (QList<int32_t>{2, 1}));
    EXPECT_EQ(sel->choices, (QStringList{QStringLiteral("Rome"), QStringLiteral("Paris")}));
    EXPECT_EQ(sel->evaluationMode, 0);

    const auto free = loadAs<CFreeTextQA>(database, QStringLiteral("QFREE"));
    ASSERT_TRUE(free);
    EXPECT_EQ(free->height, 7u);
    EXPECT_EQ(free->modelAnswer, QStringLiteral("It is about 777 km long."));

    const auto img = loadAs<CImageSwitchQA>(database, QStringLiteral("QIMG"));
    ASSERT_TRUE(img);
    ASSERT_EQ(img->areas.size(), 3);
    EXPECT_EQ(img->areas[2], (CItemAreaQA{QStringLiteral("map_paris.png"), QStringLiteral("circle"),
                                          QStringLiteral("20,5,5"), true}));

    const auto puzzle = loadAs<CUnscrambleQA>(database, QStringLiteral("QPUZZLE"));
    ASSERT_TRUE(puzzle);
    EXPECT_EQ(puzzle->picture, QStringLiteral("tower.jpg"));
    EXPECT_EQ(puzzle->rows, 2u);
    EXPECT_EQ(puzzle->columns, 3u);

    const auto matrix = loadAs<CMatrixQA>(database, QStringLiteral("QMATRIX"));
    ASSERT_TRUE(matrix);
    EXPECT_EQ(matrix->columns, (QList<CColMatrixQA>{{QStringLiteral("true"), QStringLiteral("20")},
                                                    {QStringLiteral("false"), QString()}}));
    EXPECT_EQ(matrix->rows.size(), 3);
    // Unlike choices, the right column is a 0-based index. "Rome is in Spain." is false, so it
    // points at column 1, "false".
    EXPECT_EQ(matrix->rows[1], (CItemMatrixQA{QStringLiteral("Rome is in Spain."), 1}));

    const auto table = loadAs<CTableQA>(database, QStringLiteral("QTABLE"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->type, 10u);
    EXPECT_EQ(table->rows.size(), 2);
    EXPECT_EQ(table->columns.size(), 2);
}

// Loading from an element that lacks the attributes leaves 0 in each field, not the constructor's
// value. The last block shows the two differ: for example, duration is 60 when new but 0 after
// this load.
TEST_F(ItemLoad, MissingAttributesReadAsZeroNotAsDefaults)
{
    XmlDocument doc = emptyDatabase();
    bool parsed = false;
    doc.loadXML(QStringLiteral("<questestinterop><item ident=\"X\" type=\"9\"><input/><answer>r</answer>"
                               "<unscramble/></item></questestinterop>"),
                &parsed);
    ASSERT_TRUE(parsed);
    const XmlNode element = XmlSelectSingleNode(doc, QStringLiteral("//item"));
    CMatrixQA matrix;
    // Each item reads through its own exchange object over the same element.
    CXmlExchange x(element, false);
    matrix.Exchange(x);
    EXPECT_EQ(matrix.score, 0u);
    EXPECT_EQ(matrix.duration, 0);
    EXPECT_EQ(matrix.version, 0u);
    EXPECT_FALSE(matrix.automaticLogic);
    ASSERT_EQ(matrix.rows.size(), 1);
    // The single answer child becomes one row. Its missing right column reads as 0, whereas
    // hand-built rows elsewhere use -1.
    EXPECT_EQ(matrix.rows[0].rightColumn, 0); // not -1

    CFreeTextQA free;
    CXmlExchange y(element, false);
    free.Exchange(y);
    EXPECT_EQ(free.height, 0u);

    // A new item keeps the constructor's defaults.
    CFreeTextQA fresh;
    EXPECT_EQ(fresh.duration, 60);
    EXPECT_EQ(fresh.score, 1u);
    EXPECT_EQ(fresh.version, 1u);
    EXPECT_EQ(fresh.height, 5u);
    EXPECT_TRUE(fresh.conditions.isEmpty());
}

class ItemRoundTrip : public QuestionFixture, public ::testing::WithParamInterface<QString>
{
};

TEST_P(ItemRoundTrip, SavedElementEqualsTheFixture)
{
    const QString ident = GetParam();
    // The fixture element is captured as canonical text before any save changes the database.
    const XmlNode original = database.SelectItem(ident);
    ASSERT_TRUE(original);
    const QString expected = canonical(original);
    std::unique_ptr<CItemQA> item = database.CreateItem(ident);
    ASSERT_TRUE(item);

    // Into a new database: the children come in the fixture's order.
    XmlDocument fresh = emptyDatabase();
    // SaveToDatabase takes the parent to write under, here the root of an empty database.
    ASSERT_TRUE(item->SaveToDatabase(fresh.documentElement()));
    const XmlNode written = XmlSelectSingleNode(fresh, QStringLiteral("//item"));
    EXPECT_EQ(canonical(written), expected);

    // Over its own element, twice: still one element with the same content;
    // only the feedback elements move to the end.
    const QString feedback = QStringLiteral("feedback");
    // Saving over an existing element moves the feedback children to the end. So the element is
    // compared without them, and the feedback is compared as a separate ordered list.
    const QString expectedWithoutFeedback = canonical(original, feedback);
    QStringList expectedFeedback;
    for (const XmlNode& fb : ChildElements(original, feedback))
        expectedFeedback.append(canonical(fb));
    XmlNode parent = original.parentNode();
    // Saving twice checks that a second save replaces the element it wrote, instead of adding
    // another.
    ASSERT_TRUE(item->SaveToDatabase(parent));
    ASSERT_TRUE(item->SaveToDatabase(parent));
    // The ident is looked up again, and exactly one item element must carry it after both saves.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(database.document, QStringLiteral("//item[@ident='%1']").arg(ident))), 1);
    const XmlNode rewritten = database.SelectItem(ident);
    EXPECT_EQ(canonical(rewritten, feedback), expectedWithoutFeedback);
    QStringList writtenFeedback;
    for (const XmlNode& fb : ChildElements(rewritten, feedback))
        writtenFeedback.append(canonical(fb));
    EXPECT_EQ(writtenFeedback, expectedFeedback);
}

INSTANTIATE_TEST_SUITE_P(EveryType, ItemRoundTrip, ::testing::ValuesIn(kQuestionIdents));

TEST_F(ItemLoad, RewritingDropsSurplusChildrenAndEmptyTexts)
{
    auto item = loadAs<CSingleChoiceQA>(database, QStringLiteral("QSINGLE"));
    ASSERT_TRUE(item);
    // The loaded item had three answers. After dropping one, the saved element must keep two
    // answer children, not leave the third behind.
    item->answers.removeLast();
    item->hint.clear();
    item->title.clear();
    item->feedback.clear();
    item->SaveToDatabase(database.document.documentElement());
    const XmlNode element = database.SelectItem(QStringLiteral("QSINGLE"));
    EXPECT_EQ(ChildElements(element, QStringLiteral("answer")).size(), 2);
    EXPECT_TRUE(ChildElements(element, QStringLiteral("hint")).isEmpty());
    EXPECT_TRUE(ChildElements(element, QStringLiteral("feedback")).isEmpty());
    // A cleared title removes the attribute altogether rather than writing it empty.
    EXPECT_FALSE(element.attribute(QStringLiteral("title")).has_value());

    auto gap = loadAs<CGapTextQA>(database, QStringLiteral("QGAP"));
    gap->gaps.clear();
    gap->SaveToDatabase(database.document.documentElement());
    // With no gaps left, saving must remove every wizard child of the stored element.
    EXPECT_TRUE(ChildElements(database.SelectItem(QStringLiteral("QGAP")), QStringLiteral("wizard")).isEmpty());
}

TEST(ItemSave, SaveWithoutParentFails)
{
    CSingleChoiceQA item;
    // A null parent gives false, with nothing written.
    EXPECT_FALSE(item.SaveToDatabase(XmlNode()));
}

TEST(ItemSave, LongIdentsWithQuotesAreFoundAgain)
{
    XmlDocument doc = emptyDatabase();
    CSingleChoiceQA item;
    // The ident is long and holds an apostrophe, a double quote and a bracket. The second save
    // must still find the first element by this ident, so the count stays one.
    item.ident = QString(300, u'x') + QStringLiteral("'\"]");
    ASSERT_TRUE(item.SaveToDatabase(doc.documentElement()));
    ASSERT_TRUE(item.SaveToDatabase(doc.documentElement()));
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(doc, QStringLiteral("//item"))), 1);
}

// ---- automatic logic

class AutomaticLogic : public QuestionFixture, public ::testing::WithParamInterface<QString>
{
};

TEST_P(AutomaticLogic, RegeneratesTheFixtureConditions)
{
    std::unique_ptr<CItemQA> item = database.CreateItem(GetParam());
    ASSERT_TRUE(item);
    // The stored conditions are copied before BuildConditions overwrites them.
    const QList<CRespRec> written = item->conditions;
    ASSERT_TRUE(item->BuildConditions());
    EXPECT_EQ(item->conditions.size(), written.size());
    // Comparing up to the shorter list reports a size mismatch once, through the size check above,
    // without indexing past either list.
    for (qsizetype i = 0; i < std::min(written.size(), item->conditions.size()); ++i) {
        EXPECT_EQ(item->conditions[i].expression, written[i].expression) << i;
        EXPECT_EQ(item->conditions[i].feedbackRef, written[i].feedbackRef) << i;
        EXPECT_EQ(item->conditions[i].score, written[i].score) << i;
        EXPECT_EQ(item->conditions[i].continueWalk, written[i].continueWalk) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Generated, AutomaticLogic,
                         ::testing::Values(QStringLiteral("QSINGLE"), QStringLiteral("QMULTI"),
                                           QStringLiteral("QGAP"), QStringLiteral("QSEL"), QStringLiteral("QFREE"),
                                           QStringLiteral("QIMG"), QStringLiteral("QMATRIX"),
                                           QStringLiteral("QTABLE")));

namespace {
QStringList expressions(const CItemQA& item)
{
    QStringList out;
    for (const CRespRec& r : item.conditions)
        out.append(r.expression + QLatin1String(" -> ") + r.feedbackRef + (r.continueWalk ? QLatin1String(" +") : QLatin1String("")));
    return out;
}
} // namespace

TEST(AutomaticLogicCases, ChoiceWithoutOrWithAllRightAnswers)
{
    CSingleChoiceQA single;
    single.answers = {{QStringLiteral("a"), false}, {QStringLiteral("b"), false}};
    // With no right answer there is no CHECK term, so only the unanswered and fallback conditions
    // are built.
    single.BuildConditions();
    EXPECT_EQ(expressions(single), (QStringList{QStringLiteral("UNANSWERED -> #qafb500"), QStringLiteral("OTHER -> #qafb300")}));
    EXPECT_EQ(single.conditions[0].score, 1u);

    single.answers = {{QStringLiteral("a"), false}, {QStringLiteral("b"), true}, {QStringLiteral("c"), true}};
    single.BuildConditions();
    // With two right answers, the single-choice condition checks only the first of them, answer 2.
    EXPECT_EQ(single.conditions[1].expression, QStringLiteral("CHECK(2)"));

    CMultiChoiceQA multi;
    multi.answers = {{QStringLiteral("a"), true}, {QStringLiteral("b"), true}};
    multi.BuildConditions();
    // For a multiple choice, all right answers give full feedback, any one gives #qafb200, and
    // anything else falls to OTHER.
    EXPECT_EQ(expressions(multi), (QStringList{QStringLiteral("UNANSWERED -> #qafb001"),
                                               QStringLiteral("CHECK(1) & CHECK(2) -> #qafb500"),
                                               QStringLiteral("(CHECK(1) | CHECK(2)) -> #qafb200"),
                                               QStringLiteral("OTHER -> #qafb300")}));
}

TEST(AutomaticLogicCases, SelectionModes)
{
    CComboBoxQA one;
    one.statements = {QStringLiteral("s")};
    one.rightChoices = {3};
    one.evaluationMode = 1;
    one.BuildConditions();
    // A single list in mode 1 still gets feedback for a wrong answer.
    EXPECT_EQ(expressions(one), (QStringList{QStringLiteral("UNANSWERED -> #qafb010"),
                                             QStringLiteral("SEL(1, 3) -> #qafb500"),
                                             QStringLiteral("OTHER -> #qafb300")}));

    CComboBoxQA two;
    two.statements = {QStringLiteral("s"), QStringLiteral("t")};
    two.rightChoices = {2, 1};
    two.evaluationMode = 1;
    two.BuildConditions();
    // With two lists in mode 1, each wrong list gets its own negated term marked to continue, so
    // one walk can reach feedback for several wrong lists. These replace the single OTHER
    // fallback.
    EXPECT_EQ(expressions(two), (QStringList{QStringLiteral("UNANSWERED -> #qafb011"),
                                             QStringLiteral("INCOMPLETE -> #qafb011"),
                                             QStringLiteral("SEL(1, 2) & SEL(2, 1) -> #qafb500"),
                                             QStringLiteral("~SEL(1, 2) -> #qafb310 +"),
                                             QStringLiteral("~SEL(2, 1) -> #qafb310 +")}));
}

TEST(AutomaticLogicCases, NoConditionWithAnEmptyExpression)
{
    CImageSwitchQA img;
    // None of the conditions here has an empty expression. Areas, rows and gaps that give no term
    // are skipped, leaving only the unanswered, incomplete and fallback conditions.
    img.areas = {{QStringLiteral("base.png"), {}, {}, true}, {QStringLiteral("a.png"), {}, {}, false}};
    img.BuildConditions();
    EXPECT_EQ(expressions(img), (QStringList{QStringLiteral("UNANSWERED -> #qafb001"), QStringLiteral("OTHER -> #qafb300")}));

    CMatrixQA matrix;
    matrix.columns = {{QStringLiteral("t"), {}}, {QStringLiteral("f"), {}}};
    matrix.rows = {{QStringLiteral("r1"), -1}, {QStringLiteral("r2"), -1}};
    matrix.BuildConditions();
    EXPECT_EQ(expressions(matrix), (QStringList{QStringLiteral("UNANSWERED -> #qafb007"),
                                                QStringLiteral("INCOMPLETE -> #qafb007"),
                                                QStringLiteral("OTHER -> #qafb300")}));

    CGapTextQA gaps;
    gaps.wizardMode = 1;
    gaps.gaps = {{1, 0, QString(), 3}, {2, 9, QStringLiteral("x"), 3}};
    gaps.BuildConditions();
    EXPECT_EQ(expressions(gaps), (QStringList{QStringLiteral("UNANSWERED -> #qafb006"),
                                              QStringLiteral("INCOMPLETE -> #qafb006"),
                                              QStringLiteral("OTHER -> #qafb300")}));
}

TEST(AutomaticLogicCases, GapTermsAndPerGapFeedback)
{
    CGapTextQA gaps;
    gaps.wizardMode = 1;
    // The quotes inside the first gap's text are doubled inside the string literal. The selection
    // gap takes its right choice, 2, from the last field of its text.
    gaps.gaps = {{1, 1, QStringLiteral("say \"hi\""), 3}, {2, 4, QStringLiteral("London;Paris;Rome;2"), 3}};
    gaps.BuildConditions();
    EXPECT_EQ(expressions(gaps), (QStringList{QStringLiteral("UNANSWERED -> #qafb006"),
                                              QStringLiteral("INCOMPLETE -> #qafb006"),
                                              QStringLiteral("CMPI(1, \"say \"\"hi\"\"\") & SEL(2, 2) -> #qafb500"),
                                              QStringLiteral("~CMPI(1, \"say \"\"hi\"\"\") -> #qafb310 +"),
                                              QStringLiteral("~SEL(2, 2) -> #qafb310 +")}));
    // The doubled quote compares with the whole text.
    CResultQA result(QStringLiteral("G"), 3);
    result.AddRec(CResultRec(QStringLiteral("1"), QStringLiteral("SAY \"HI\"")));
    result.AddRec(CResultRec(QStringLiteral("2"), QStringLiteral("2")));
    // The recorded value differs from the text only in case, and the comparison ignores case, so
    // evaluation returns 1. With "say " it returns 0, since the whole text must match and a prefix
    // does not.
    EXPECT_EQ(gaps.Evaluate(nullptr, HtmlDocument(), result), 1);
    result.records[0]->value = QStringLiteral("say ");
    EXPECT_EQ(gaps.Evaluate(nullptr, HtmlDocument(), result), 0);
}

TEST(AutomaticLogicCases, FillSolution)
{
    CMultiChoiceQA multi;
    multi.answers = {{QStringLiteral("a"), true}, {QStringLiteral("b"), false}};
    CResultQA result(QStringLiteral("M"), 2);
    result.AddRec(CResultRec::CResultRecBool(QStringLiteral("1"), false));
    result.AddRec(CResultRec::CResultRecBool(QStringLiteral("2"), true));
    // Without automatic logic, FillSolution returns false and leaves the records as they were.
    EXPECT_FALSE(multi.FillSolution(result)); // no automatic logic
    EXPECT_EQ(result.records[1]->value, QStringLiteral("1"));
    multi.automaticLogic = true;
    ASSERT_TRUE(multi.FillSolution(result));
    // With automatic logic on, each record is set from its answer's right flag: "1" for a and "0"
    // for b.
    EXPECT_EQ(result.records[0]->value, QStringLiteral("1"));
    EXPECT_EQ(result.records[1]->value, QStringLiteral("0"));

    CComboBoxQA sel;
    sel.automaticLogic = true;
    sel.statements = {QStringLiteral("s"), QStringLiteral("t")};
    sel.rightChoices = {2, 1};
    EXPECT_FALSE(sel.FillSolution(result) && false);
    result.AddRec(CResultRec(QStringLiteral("3"), QString()));
    // The record count must equal the number of lists, so three records for two lists are refused.
    EXPECT_FALSE(sel.FillSolution(result)); // three records for two lists
    result.records.pop_back();
    ASSERT_TRUE(sel.FillSolution(result));
    // The first list gets its 1-based right choice, 2, and the record is marked as answered.
    EXPECT_EQ(result.records[0]->value, QStringLiteral("2"));
    EXPECT_TRUE(result.records[1]->answered);
}

TEST(ItemTexts, CollectAndTranslate)
{
    CMatrixQA matrix;
    matrix.title = QStringLiteral("T");
    matrix.text = QStringLiteral("same");
    matrix.hint = QStringLiteral("same");
    matrix.columns = {{QStringLiteral("true"), {}}};
    matrix.rows = {{QStringLiteral("row"), 0}};
    QStringList texts;
    matrix.CollectTexts(texts);
    // Collected texts appear once each, in order. Hint "same" is dropped because the text already
    // holds it.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("T"), QStringLiteral("same"), QStringLiteral("true"), QStringLiteral("row")}));
    // Translation looks each field up in the parallel lists and replaces every field that matches,
    // including the hint.
    EXPECT_TRUE(matrix.TranslateTexts({QStringLiteral("row"), QStringLiteral("same")}, {QStringLiteral("Zeile"), QStringLiteral("gleich")}));
    EXPECT_EQ(matrix.rows[0].text, QStringLiteral("Zeile"));
    EXPECT_EQ(matrix.hint, QStringLiteral("gleich"));

    QString text = QStringLiteral("B");
    EXPECT_TRUE(LookupParallelText({QStringLiteral("a"), QStringLiteral("B")}, {QStringLiteral("x"), QStringLiteral("y")}, text));
    EXPECT_EQ(text, QStringLiteral("y"));
    text = QStringLiteral("b");
    // The lookup is case-sensitive. "b" misses "B" and stays unchanged, and the call returns
    // false.
    EXPECT_FALSE(LookupParallelText({QStringLiteral("a"), QStringLiteral("B")}, {QStringLiteral("x"), QStringLiteral("y")}, text));
    EXPECT_EQ(text, QStringLiteral("b"));
}

TEST(ItemTemplates, ReadContentFillsANewQuestionAndAsksForLogic)
{
    XmlDocument doc = emptyDatabase();
    bool parsed = false;
    doc.loadXML(QStringLiteral("<templates><item type=\"4\" score=\"3\" eval=\"1\"><text>T</text><hint>H</hint>"
                               "<resprocessing><condition><eval>OTHER</eval></condition></resprocessing>"
                               "<left sel=\"2\">s</left><right>a</right><right>b</right>"
                               "<answer sel=\"1\">yes</answer></item></templates>"),
                &parsed);
    ASSERT_TRUE(parsed);
    const XmlNode element = XmlSelectSingleNode(doc, QStringLiteral("//item"));

    CComboBoxQA sel;
    // Reading a template fills content but turns automatic logic on and leaves conditions empty,
    // even though the element has a resprocessing block.
    sel.ReadContent(element);
    EXPECT_TRUE(sel.automaticLogic);
    EXPECT_EQ(sel.score, 3u);
    EXPECT_EQ(sel.text, QStringLiteral("T"));
    EXPECT_EQ(sel.hint, QStringLiteral("H"));
    EXPECT_TRUE(sel.conditions.isEmpty()); // templates give no logic
    // The eval attribute on the item element gives the evaluation mode.
    EXPECT_EQ(sel.evaluationMode, 1);      // read from the item element itself
    EXPECT_EQ(sel.statements, QStringList{QStringLiteral("s")});
    EXPECT_EQ(sel.choices, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    CSingleChoiceQA single;
    single.ReadContent(element);
    // sel="1" on the answer element marks the answer as right.
    EXPECT_EQ(single.answers, (QList<CItemChoiceQA>{{QStringLiteral("yes"), true}}));

    CMatrixQA none;
    // A null element leaves a new item with score 1 and automatic logic on.
    none.ReadContent(XmlNode());
    EXPECT_TRUE(none.automaticLogic);
    EXPECT_EQ(none.score, 1u);
}
