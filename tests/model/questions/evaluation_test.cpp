// ctest-label: questions
#include "question_fixture.h"

#include "model/questions/free_text_qa.h"
#include "model/questions/image_switch_qa.h"
#include "model/questions/matrix_qa.h"

namespace {

// One parameterised page case: the question ident, the form's inner HTML, the expected score, and
// the text and class of the feedback block.
struct PageCase
{
    const char* name;
    const char* ident;
    const char* form; // the form's inner HTML
    int score;
    const char* feedback;
    const char* cssClass;
};

// Lets gtest print the case name when a parameterised case fails.
std::ostream& operator<<(std::ostream& os, const PageCase& c)
{
    return os << c.name;
}

// Two text gaps and a list. %3 is either "selected" on the train option or empty, in which case no
// option is chosen.
const char* const kGapForm = R"(<input id="g1" value="%1"><input id="g2" value="%2">
<select id="g3"><option></option><option>car</option><option %3>train</option><option>plane</option></select>)";

// With train false, the list keeps its empty first option, which counts as an unfilled gap (see
// the last gap case).
QString gapForm(const char* first, const char* second, bool train)
{
    return QString::fromUtf8(kGapForm)
        .arg(QString::fromUtf8(first), QString::fromUtf8(second), train ? QStringLiteral("selected") : QString());
}

// Cells c1 to cN go in pairs into rows by name: (i - 1) / 2 puts c1 and c2 in row0 and c3 and c4
// in row1. So for 6 cells, ticking {1, 4, 5} picks one cell in each of the three rows.
QString matrixForm(int cells, std::initializer_list<int> ticked)
{
    QString form;
    for (int i = 1; i <= cells; ++i) {
        const bool on = std::find(ticked.begin(), ticked.end(), i) != ticked.end();
        // Each cell is a radio, so within a row only one cell can be on at a time.
        form += QStringLiteral("<input type=\"radio\" id=\"c%1\" name=\"row%2\"%3>")
                    .arg(i)
                    .arg((i - 1) / 2)
                    .arg(on ? QStringLiteral(" checked") : QString());
    }
    return form;
}

} // namespace

class PageEvaluation : public QuestionFixture, public ::testing::WithParamInterface<PageCase>
{
};

TEST_P(PageEvaluation, ScoreAndFeedbackReachThePage)
{
    const PageCase& c = GetParam();
    const QString ident = QString::fromUtf8(c.ident);
    const HtmlDocument page = questionPage(ident, QString::fromUtf8(c.form));
    ASSERT_TRUE(database.EvaluateItem(page, ident));
    const CResultQA* result = database.FindResult(ident);
    // A first evaluation without any answer keeps no result.
    const int score = result ? result->score : 0;
    EXPECT_EQ(score, c.score);
    // The feedback block's id is the question's ident with 'H' in front.
    const HtmlElement block = page.elementById(u'H' + ident);
    EXPECT_EQ(block.innerHtml(), QString::fromUtf8(c.feedback));
    EXPECT_EQ(block.className(), QString::fromUtf8(c.cssClass));
    // Any message on any case fails it and prints the messages.
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

// The MultiPartial, MultiMixed and SelOneRight cases score 0 yet carry the qapartial class.
// QSINGLE2 with both boxes ticked gives 6 and the text "First 1, Correct!", whereas with one box
// it gives 5 and only "Correct!".
INSTANTIATE_TEST_SUITE_P(
    Fixture, PageEvaluation,
    ::testing::Values(
        PageCase{"SingleNothing", "QSINGLE", R"(<input type="radio" id="a1"><input type="radio" id="a2"><input type="radio" id="a3">)", 0, "Please select an answer!", "qaempty"},
        PageCase{"SingleRight", "QSINGLE", R"(<input type="radio" id="a1"><input type="radio" id="a2" checked><input type="radio" id="a3">)", 2, "Correct!", "qapassed"},
        PageCase{"SingleWrong", "QSINGLE", R"(<input type="radio" id="a1" checked><input type="radio" id="a2"><input type="radio" id="a3">)", 0, "Sorry, but this is wrong.", "qafailed"},
        PageCase{"MultiRight", "QMULTI", R"(<input type="checkbox" id="a1" checked><input type="checkbox" id="a2"><input type="checkbox" id="a3" checked>)", 3, "Correct!", "qapassed"},
        PageCase{"MultiPartial", "QMULTI", R"(<input type="checkbox" id="a1" checked><input type="checkbox" id="a2"><input type="checkbox" id="a3">)", 0, "Partialy correct. But there are more valid choices.", "qapartial"},
        PageCase{"MultiMixed", "QMULTI", R"(<input type="checkbox" id="a1" checked><input type="checkbox" id="a2" checked><input type="checkbox" id="a3">)", 0, "You have selected at least one wrong answer.", "qapartial"},
        PageCase{"SelRight", "QSEL", R"(<select id="s1"><option>-</option><option>Rome</option><option selected>Paris</option></select><select id="s2"><option>-</option><option selected>Rome</option><option>Paris</option></select>)", 2, "Correct!", "qapassed"},
        PageCase{"SelOneRight", "QSEL", R"(<select id="s1"><option>-</option><option>Rome</option><option selected>Paris</option></select><select id="s2"><option>-</option><option>Rome</option><option selected>Paris</option></select>)", 0, "You have selected at least one wrong answer.", "qapartial"},
        PageCase{"SelIncomplete", "QSEL", R"(<select id="s1"><option>-</option><option>Rome</option><option selected>Paris</option></select><select id="s2"><option selected>-</option><option>Rome</option></select>)", 0, "Please select an entry from each listbox!", "qaempty"},
        PageCase{"FreeAnswered", "QFREE", R"(<textarea id="t">It flows to Paris.</textarea>)", 1, "Answered!", "qapassed"},
        PageCase{"FreeEmpty", "QFREE", R"(<textarea id="t"></textarea>)", 0, "Please enter a text!", "qaempty"},
        PageCase{"PlainContinues", "QSINGLE2", R"(<input type="checkbox" id="a1" checked><input type="checkbox" id="a2" checked>)", 6, "First 1, Correct!", "qapassed"},
        PageCase{"PlainStops", "QSINGLE2", R"(<input type="checkbox" id="a1" checked><input type="checkbox" id="a2">)", 5, "Correct!", "qapassed"}));

// "102,5" scores like "102". "paris" is wrong, so case matters. Text in the number field names the
// field, and an empty gap or an unchosen list asks for all gaps.
TEST_F(QuestionFixture, GapTextPage)
{
    struct
    {
        const char* first;
        const char* second;
        bool train;
        int score;
        const char* feedback;
    } cases[] = {
        {"Paris", "102", true, 4, "Correct!"},
        {"Paris", "102,5", true, 4, "Correct!"},
        {"paris", "102", true, 0, "Sorry, but this is wrong."},
        {"Paris", "abc", true, 0, "Field 2 contains no valid number."},
        {"", "100", true, 0, "Please fill all the gaps!"},
        {"Paris", "120", false, 0, "Please fill all the gaps!"},
    };
    for (const auto& c : cases) {
        // Results are cleared for each case, so no earlier score or retry count carries into the
        // next.
        database.DeleteResults();
        const HtmlDocument page = questionPage(QStringLiteral("QGAP"), gapForm(c.first, c.second, c.train));
        ASSERT_TRUE(database.EvaluateItem(page, QStringLiteral("QGAP")));
        ASSERT_TRUE(database.FindResult(QStringLiteral("QGAP")));
        EXPECT_EQ(database.FindResult(QStringLiteral("QGAP"))->score, c.score) << c.first << " " << c.second;
        EXPECT_EQ(page.elementById(QStringLiteral("HQGAP")).innerHtml(), QString::fromUtf8(c.feedback))
            << c.first << " " << c.second;
    }
}

// A row counts as answered when any of its cells is ticked. With only c1 ticked, rows 1 and 2 are
// empty.
TEST_F(QuestionFixture, MatrixRowsCountAsAnsweredByAnyCell)
{
    struct
    {
        const char* ident;
        int cells;
        std::initializer_list<int> ticked;
        int score;
        const char* feedback;
    } cases[] = {
        {"QMATRIX", 6, {1, 4, 5}, 3, "Correct!"},
        {"QMATRIX", 6, {2, 4, 5}, 0, "Sorry, but this is wrong."},
        {"QMATRIX", 6, {1}, 0, "Please select an answer for each line!"},
        {"QTABLE", 4, {2, 3}, 2, "Correct!"},
        {"QTABLE", 4, {1, 3}, 0, "Sorry, but this is wrong."},
    };
    // Each case starts without stored results, as in the gap test.
    for (const auto& c : cases) {
        database.DeleteResults();
        const QString ident = QString::fromUtf8(c.ident);
        const HtmlDocument page = questionPage(ident, matrixForm(c.cells, c.ticked));
        ASSERT_TRUE(database.EvaluateItem(page, ident));
        EXPECT_EQ(database.FindResult(ident)->score, c.score) << c.ident;
        EXPECT_EQ(page.elementById(u'H' + ident).innerHtml(), QString::fromUtf8(c.feedback)) << c.ident;
    }
}

TEST_F(QuestionFixture, MatrixWithFewerRecordsThanCells)
{
    auto item = database.CreateItem(QStringLiteral("QMATRIX"));
    ASSERT_TRUE(item);
    // Three records for nine cells.
    CResultQA result(QStringLiteral("QMATRIX"), 9);
    result.AddRec(CResultRec::CResultRecBool(QStringLiteral("c1"), true));
    result.AddRec(CResultRec::CResultRecBool(QStringLiteral("c2"), false));
    result.AddRec(CResultRec::CResultRecBool(QStringLiteral("c3"), false));
    // Row 2 has one of its two records; the evaluator then misses CHECK(4).
    EXPECT_EQ(item->Evaluate(&database, HtmlDocument(), result), 0);
    EXPECT_TRUE(result.records[1]->answered);  // row 1 marked
    EXPECT_FALSE(result.records[2]->answered); // row 2 unanswered
    EXPECT_EQ(result.feedbackText, QStringLiteral("Please select an answer for each line!"));
}

// The picture currently shown decides the answer. map.png means nothing has been chosen yet, so no
// result may be kept; this is why result is checked for null below.
TEST_F(QuestionFixture, ImageSelectionReadsTheShownPicture)
{
    for (const auto& [src, score, feedback] :
         {std::tuple{"map.png", 0, "Please select an answer!"}, std::tuple{"map_paris.png", 1, "Correct!"},
          std::tuple{"map_lyon.png", 0, "Sorry, but this is wrong."}}) {
        database.DeleteResults();
        const HtmlDocument page = HtmlDocument::fromText(
            QStringLiteral("<html><body><img id=\"IQIMG\" src=\"%1\"><div id=\"HQIMG\"></div></body></html>")
                .arg(QString::fromUtf8(src)));
        ASSERT_TRUE(database.EvaluateItem(page, QStringLiteral("QIMG")));
        const CResultQA* result = database.FindResult(QStringLiteral("QIMG"));
        EXPECT_EQ(result ? result->score : 0, score) << src;
        EXPECT_EQ(page.elementById(QStringLiteral("HQIMG")).innerHtml(), QString::fromUtf8(feedback)) << src;
    }

    // Shown again: the first chosen record picks its picture.
    auto item = database.CreateItem(QStringLiteral("QIMG"));
    // The records are named by number. The second one is chosen.
    CResultQA stored(QStringLiteral("QIMG"), 6);
    stored.AddRec(CResultRec::CResultRecBool(QStringLiteral("1"), false));
    stored.AddRec(CResultRec::CResultRecBool(QStringLiteral("2"), true));
    const HtmlDocument page = HtmlDocument::fromText(
        QStringLiteral("<html><body><img id=\"IQIMG\" src=\"map.png\"><div id=\"HQIMG\"></div></body></html>"));
    // The chosen record puts its picture back into the img element.
    ASSERT_TRUE(item->ShowAnswers(page, stored));
    EXPECT_EQ(page.elementById(QStringLiteral("IQIMG")).attributeText(QStringLiteral("src")),
              QStringLiteral("map_paris.png"));
    EXPECT_FALSE(item->ReadAnswers(HtmlDocument::create(), stored)); // no picture: no message
    EXPECT_TRUE(messages.texts.isEmpty());
}

// With its conditions deleted, the question scores 0 and shows its model answer as a hint.
TEST_F(QuestionFixture, FreeTextWithoutConditionsShowsTheModelAnswer)
{
    auto item = database.CreateItem(QStringLiteral("QFREE"));
    item->DeleteConditions();
    const HtmlDocument page = questionPage(QStringLiteral("QFREE"), QStringLiteral("<textarea id=\"t\">x</textarea>"));
    CResultQA result(QStringLiteral("QFREE"), 5);
    EXPECT_EQ(item->Evaluate(&database, page, result), 0);
    const HtmlElement block = page.elementById(QStringLiteral("HQFREE"));
    EXPECT_EQ(block.innerHtml(), QStringLiteral("It is about 777 km long."));
    EXPECT_EQ(block.className(), QStringLiteral("qahint"));
}

TEST_F(QuestionFixture, ShowAnswersPutsStoredAnswersBack)
{
    auto single = database.CreateItem(QStringLiteral("QSINGLE"));
    CResultQA stored(QStringLiteral("QSINGLE"), 1);
    stored.AddRec(CResultRec::CResultRecBool(QStringLiteral("a1"), false));
    stored.AddRec(CResultRec::CResultRecBool(QStringLiteral("a2"), true));
    stored.feedbackText = QStringLiteral("Correct!");
    stored.feedbackClass = QString();
    const HtmlDocument page = questionPage(
        QStringLiteral("QSINGLE"),
        QStringLiteral("<input type=\"radio\" id=\"a1\" checked><input type=\"radio\" id=\"a2\"><input id=\"x\" value=\"keep\">"));
    // The radios take the stored values, so a1 loses its check and a2 gains one. Input x has no
    // record, so it keeps its value.
    ASSERT_TRUE(single->ShowAnswers(page, stored));
    EXPECT_FALSE(page.elementById(QStringLiteral("a1")).checked());
    EXPECT_TRUE(page.elementById(QStringLiteral("a2")).checked());
    EXPECT_EQ(page.elementById(QStringLiteral("x")).value(), QStringLiteral("keep"));
    const HtmlElement block = page.elementById(QStringLiteral("HQSINGLE"));
    EXPECT_EQ(block.innerHtml(), QStringLiteral("Correct!"));
    EXPECT_FALSE(block.hasAttribute(QStringLiteral("class"))); // an empty class clears it

    // Lists get the index back; the matrix matches by position.
    auto sel = database.CreateItem(QStringLiteral("QSEL"));
    CResultQA selStored(QStringLiteral("QSEL"), 4);
    // The value is the list index to select.
    selStored.AddRec(CResultRec(QStringLiteral("s1"), QStringLiteral("2")));
    const HtmlDocument selPage = questionPage(
        QStringLiteral("QSEL"), QStringLiteral("<select id=\"s1\"><option>-</option><option>a</option><option>b</option></select>"));
    ASSERT_TRUE(sel->ShowAnswers(selPage, selStored));
    EXPECT_EQ(selPage.elementById(QStringLiteral("s1")).selectedIndex(), 2);

    auto matrix = database.CreateItem(QStringLiteral("QMATRIX"));
    CResultQA cells(QStringLiteral("QMATRIX"), 9);
    // The record names match no cell id, yet the second record sets the second cell, so matching
    // is by position.
    cells.AddRec(CResultRec::CResultRecBool(QStringLiteral("other"), false));
    cells.AddRec(CResultRec::CResultRecBool(QStringLiteral("ids"), true));
    const HtmlDocument matrixPage = questionPage(QStringLiteral("QMATRIX"), matrixForm(4, {1}));
    ASSERT_TRUE(matrix->ShowAnswers(matrixPage, cells));
    EXPECT_FALSE(matrixPage.elementById(QStringLiteral("c1")).checked());
    EXPECT_TRUE(matrixPage.elementById(QStringLiteral("c2")).checked());
}

// Without a form, reading and showing each report a message. Evaluation fails and keeps no result.
TEST_F(QuestionFixture, MissingFormShowsItsMessage)
{
    auto item = database.CreateItem(QStringLiteral("QSINGLE"));
    CResultQA result(QStringLiteral("QSINGLE"), 1);
    const HtmlDocument noForm =
        HtmlDocument::fromText(QStringLiteral("<html><body><div id=\"QSINGLE\"></div></body></html>"));
    EXPECT_FALSE(item->ReadAnswers(noForm, result));
    EXPECT_FALSE(item->ShowAnswers(noForm, result));
    EXPECT_EQ(messages.texts, (QStringList{QStringLiteral("The requested form does not exist."),
                                           QStringLiteral("The requested form does not exist.")}));
    EXPECT_FALSE(database.EvaluateItem(noForm, QStringLiteral("QSINGLE")));
    EXPECT_EQ(database.FindResult(QStringLiteral("QSINGLE")), nullptr);
}

TEST_F(QuestionFixture, FaultyConditionEndsTheWalkKeepingTheScoreSoFar)
{
    auto item = database.CreateItem(QStringLiteral("QSINGLE2"));
    // The first condition adds 2 and the feedback "First 0, ". The second condition lacks its
    // closing parenthesis.
    item->conditions = {CRespRec::CRespRecInit(QStringLiteral("OTHER"), QStringLiteral("own"), 2, true),
                        CRespRec::CRespRecInit(QStringLiteral("CHECK(1"), QStringLiteral("#qafb500"), 5, false)};
    const HtmlDocument page = questionPage(QStringLiteral("QSINGLE2"), QStringLiteral("<input type=\"checkbox\" id=\"a\" checked>"));
    CResultQA result(QStringLiteral("QSINGLE2"), 1);
    ASSERT_TRUE(item->ReadAnswers(page, result));
    // The walk stops at the faulty condition, keeping the 2 already added, and the page block is
    // left as it was.
    EXPECT_EQ(item->Evaluate(&database, page, result), 2);
    EXPECT_EQ(result.feedbackText, QStringLiteral("First 0, "));
    EXPECT_EQ(page.elementById(QStringLiteral("HQSINGLE2")).innerHtml(), QString()); // not updated
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Invalid expression: ')' expected.")));

    // A name without a global feedback is replaced by nothing.
    item->conditions = {CRespRec::CRespRecInit(QStringLiteral("#nosuch & CHECK(1)"), QStringLiteral("x"), 1, false)};
    // "#nosuch" becomes empty, leaving "& CHECK(1)", which does not parse. It scores 0 and reports
    // one more message.
    EXPECT_EQ(item->Evaluate(&database, page, result), 0);
    EXPECT_EQ(messages.texts.size(), 2);
    // "##" is left alone, so this is a faulty expression too.
    item->conditions = {CRespRec::CRespRecInit(QStringLiteral("##shared"), QStringLiteral("x"), 1, false)};
    EXPECT_EQ(item->Evaluate(&database, page, result), 0);
    EXPECT_EQ(messages.texts.size(), 3);
}

TEST_F(QuestionFixture, ReferenceWithoutFeedbackAddsScoreAndEmptiesTheClass)
{
    auto item = database.CreateItem(QStringLiteral("QSINGLE2"));
    // The first condition's "#qafb500" resolves to "Correct!" and adds 1. The second condition's
    // feedback "nowhere" adds 2.
    item->conditions = {CRespRec::CRespRecInit(QStringLiteral("OTHER"), QStringLiteral("#qafb500"), 1, true),
                        CRespRec::CRespRecInit(QStringLiteral("OTHER"), QStringLiteral("nowhere"), 2, false)};
    CResultQA result(QStringLiteral("QSINGLE2"), 1);
    // 1 + 2 gives 3, and the text stays "Correct!" while the class is emptied.
    EXPECT_EQ(item->Evaluate(&database, HtmlDocument(), result), 3);
    EXPECT_EQ(result.feedbackText, QStringLiteral("Correct!"));
    EXPECT_EQ(result.feedbackClass, QString());
}

TEST_F(QuestionFixture, LargeAnswerIsReadAndCompared)
{
    // An answer of 100 KiB of 'x'.
    const QString big(100 * 1024, u'x');
    const HtmlDocument page = questionPage(QStringLiteral("QFREE"), QStringLiteral("<textarea id=\"t\">%1</textarea>").arg(big));
    ASSERT_TRUE(database.EvaluateItem(page, QStringLiteral("QFREE")));
    const CResultQA* result = database.FindResult(QStringLiteral("QFREE"));
    ASSERT_TRUE(result);
    // The whole answer is read, with no truncation.
    EXPECT_EQ(result->records[0]->value.size(), big.size());
    EXPECT_EQ(result->score, 1);
}

TEST_F(QuestionFixture, HashInsideAStringLiteralIsComparedNotResolved)
{
    auto item = database.CreateItem(QStringLiteral("QSINGLE2"));
    const HtmlDocument page = questionPage(QStringLiteral("QSINGLE2"), QStringLiteral("<input id=\"t\" value=\"#12 C#\">"));
    CResultQA result(QStringLiteral("QSINGLE2"), 1);
    ASSERT_TRUE(item->ReadAnswers(page, result));
    // "#nosuch" outside the literal still resolves (to nothing); the "#" in
    // the right answer stays, so the answer "#12 C#" matches.
    item->conditions = {
        CRespRec::CRespRecInit(QStringLiteral("#nosuch CMP(1, \"#12 C#\")"), QStringLiteral("x"), 1, false)};
    EXPECT_EQ(item->Evaluate(&database, page, result), 1);
    EXPECT_TRUE(messages.texts.isEmpty());
}
