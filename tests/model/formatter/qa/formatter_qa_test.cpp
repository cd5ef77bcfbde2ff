// ctest-label: qaformat
// The question formatter with the shipped "CourseQA.fmt": loading, previews of
// every question type read back by the question model, author text, the page
// tags of the programs, and test pages answered and evaluated off-screen.

#include "tests/model/formatter/qa/qa_format_fixture.h"

#include "model/questions/item_qa.h"
#include "model/questions/result_qa.h"
#include "platform/html/html_dom.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace {

// The answer elements of a form, in page order.
HtmlElementList answerElements(const HtmlElement& form)
{
    // Keeps INPUT, SELECT and TEXTAREA elements and drops buttons and other controls, so the
    // counts in PreviewCase and the indexes used by answerOf and check refer only to fields a
    // learner fills in.
    HtmlElementList list;
    for (const HtmlElement& e : form.formElements()) {
        if (e.hasTag(QStringLiteral("INPUT")) || e.hasTag(QStringLiteral("SELECT"))
            || e.hasTag(QStringLiteral("TEXTAREA")))
            list.append(e);
    }
    return list;
}

// A person using a screen reader hears what each answer element is for.
bool isLabelled(const HtmlDocument& page, const HtmlElement& e)
{
    // The checks run in a fixed order: aria-label, then aria-labelledby, then a label whose "for"
    // matches. Once aria-labelledby is present it alone decides the result, so a matching label
    // element is not consulted.
    if (e.hasAttribute(QStringLiteral("aria-label")))
        return true;
    // Every element it names exists.
    if (e.hasAttribute(QStringLiteral("aria-labelledby"))) {
        // Splitting on spaces with SkipEmptyParts means an attribute holding only spaces gives an
        // empty list, which yields false below.
        const QStringList ids = e.attributeText(QStringLiteral("aria-labelledby")).split(u' ', Qt::SkipEmptyParts);
        for (const QString& id : ids) {
            if (page.elementById(id).isNull())
                return false;
        }
        return !ids.isEmpty();
    }
    for (const HtmlElement& label : page.elementsByTag(QStringLiteral("label"))) {
        // The non-empty id check stops a label with an empty "for" from counting as the label of
        // an element that has no id.
        if (!e.id().isEmpty() && label.attributeText(QStringLiteral("for")) == e.id())
            return true;
    }
    return false;
}

// Loads the shipped format file and checks its effect on the global output names: exactly three,
// with exactly one name containing "course" and one containing "help" (case-insensitive). The rest
// of the test covers the failing cases: an empty folder, an empty path, and a folder whose
// CourseQA.fmt does not parse.
TEST_F(QaFormatFixture, LoadingAddsTheOutputNamesOnceAndFailsForMissingOrBrokenFiles)
{
    ASSERT_TRUE(formatter->LoadFormatFile(shippedTemplatesFolder()));
    const QStringList outputs = CFormatterGlobals::Instance().ActiveOutputNames();
    EXPECT_EQ(outputs.size(), 3) << outputs.join(u',').toStdString();
    EXPECT_EQ(outputs.filter(QStringLiteral("course"), Qt::CaseInsensitive).size(), 1);
    EXPECT_EQ(outputs.filter(QStringLiteral("help"), Qt::CaseInsensitive).size(), 1);
    // The shipped format file must set the output code page to 65001.
    EXPECT_EQ(formatter->outputCodePage, 65001u);

    QTemporaryDir empty;
    EXPECT_FALSE(CFormatterQA().LoadFormatFile(empty.path()));
    EXPECT_FALSE(CFormatterQA().LoadFormatFile(QString()));
    QFile broken(empty.filePath(QStringLiteral("CourseQA.fmt")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The first two lines have the shape of a section and a directive. The third is plain text,
    // and that alone must make loading fail and produce at least one report.
    broken.write("[paragraph]\n.tag=qaRadio,all,1,4\nthis line is no directive\n");
    broken.close();
    CFormatterQA withBroken;
    // The reporter is installed only now, so that the broken file's messages reach reports. The
    // empty-folder and empty-path loads are checked only for their false result.
    SetErrorReporter(&reports);
    EXPECT_FALSE(withBroken.LoadFormatFile(empty.path()));
    EXPECT_FALSE(reports.texts.isEmpty());
}

TEST_F(QaFormatFixture, ConstructionSilencesDiagnosticsAndGermanOutputGivesGermanTexts)
{
    // With no reporter set, constructing a CFormatterQA must leave the trace reporter active. The
    // fixture's reporter is restored right after, so later reports are still collected.
    SetErrorReporter(nullptr);
    CFormatterQA german;
    EXPECT_EQ(&GetErrorReporter(), static_cast<IErrorReporter*>(&IErrorReporterTrace::Instance()));
    SetErrorReporter(&reports);

    // The DEU output name is set before this formatter loads, so it picks the German texts. The
    // fixture's formatter at the end still yields the English button text.
    CFormatterGlobals::Instance().SetActiveOutputNames({QStringLiteral("DEU")});
    ASSERT_TRUE(german.LoadFormatFile(shippedTemplatesFolder()));
    // Builds a program source the way the preview does: @doc, a @qaPreview line and the item's
    // source, with CRLF line ends.
    const QString page = german.FormatSource(QStringLiteral("@doc\r\n@qaPreview PREVIEW\r\n")
                                             + database.GetItemSource(QStringLiteral("QSINGLE"), true));
    EXPECT_TRUE(page.contains(QLatin1String("<html lang=\"de\">")));
    EXPECT_TRUE(page.contains(QLatin1String(">Antwort pr&uuml;fen</button>")));
    EXPECT_TRUE(formatter->FormatItem(database, QStringLiteral("QSINGLE")).contains(QLatin1String(">Check answer</button>")));
}

// One previewed item: how many INPUT/SELECT/TEXTAREA fields its form holds, how many records
// ReadAnswers produces, and whether a feedback element with id "H" plus the ident exists.
struct PreviewCase
{
    const char* ident;
    int answerElements;
    int records; // what the item reads back from the page
    bool feedbackBlock;
};

class PreviewTest : public QaFormatFixture, public ::testing::WithParamInterface<PreviewCase>
{
};

TEST_P(PreviewTest, EveryItemTypeGivesAFormTheModelReadsBack)
{
    const PreviewCase& c = GetParam();
    const QString ident = QString::fromLatin1(c.ident);
    const QString html = formatter->FormatItem(database, ident);
    EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
    // The preview markup is wrapped in html and body so that it parses as a whole document before
    // being searched by id.
    const HtmlDocument page = HtmlDocument::fromText(QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"));

    const HtmlElement form = page.elementById(ident);
    ASSERT_TRUE(form.hasTag(QStringLiteral("FORM"))) << html.toStdString();
    EXPECT_EQ(form.name(), ident);
    EXPECT_EQ(!page.elementById(u'H' + ident).isNull(), c.feedbackBlock);
    const HtmlElementList answers = answerElements(form);
    EXPECT_EQ(answers.size(), c.answerElements);
    for (const HtmlElement& e : answers)
        EXPECT_TRUE(isLabelled(page, e)) << e.outerHtml().toStdString();

    const std::unique_ptr<CItemQA> item = database.CreateItem(ident);
    ASSERT_TRUE(item);
    // Reading answers from an untouched page must still succeed. The record count is compared on
    // its own, because it need not equal the field count.
    CResultQA result(ident, int32_t(item->type));
    ASSERT_TRUE(item->ReadAnswers(page, result));
    EXPECT_EQ(int(result.records.size()), c.records);
}

// QIMG is the case where records and fields differ: 0 fields but 2 records. The name generator
// uses the ident, so each case appears under its ident in test output.
INSTANTIATE_TEST_SUITE_P(ItemTypes, PreviewTest,
                         ::testing::Values(PreviewCase{"QSINGLE", 3, 3, true}, PreviewCase{"QMULTI", 3, 3, true},
                                           PreviewCase{"QGAP", 3, 3, true}, PreviewCase{"QSEL", 2, 2, true},
                                           PreviewCase{"QFREE", 1, 1, true}, PreviewCase{"QIMG", 0, 2, true},
                                           PreviewCase{"QPUZZLE", 0, 0, true}, PreviewCase{"QMATRIX", 6, 6, true},
                                           PreviewCase{"QTABLE", 4, 4, true}),
                         [](const auto& info) { return std::string(info.param.ident); });

TEST_F(QaFormatFixture, PreviewPartsThatAreNotFormFields)
{
    const HtmlDocument img = HtmlDocument::fromText(formatter->FormatItem(database, QStringLiteral("QIMG")));
    // The picture of an image question has the id "I" followed by the question's ident.
    const HtmlElement picture = img.elementById(QStringLiteral("IQIMG"));
    ASSERT_TRUE(picture.hasTag(QStringLiteral("IMG")));
    EXPECT_EQ(picture.attributeText(QStringLiteral("src")), QStringLiteral("map.png"));
    // Each region can be reached with the keyboard.
    const HtmlElementList areas = img.elementsByTag(QStringLiteral("area"));
    ASSERT_EQ(areas.size(), 3);
    for (const HtmlElement& a : areas)
        EXPECT_TRUE(a.hasAttribute(QStringLiteral("href")));

    // FormatItemById is compared with FormatItem: the same puzzle with its six images, but without
    // the button line.
    const QString puzzle = formatter->FormatItemById(database, QStringLiteral("QPUZZLE"));
    EXPECT_EQ(HtmlDocument::fromText(puzzle).elementsByTag(QStringLiteral("img")).size(), 6);
    EXPECT_FALSE(puzzle.contains(QLatin1String("QAbutton"))); // by ident: no button line
    EXPECT_TRUE(formatter->FormatItem(database, QStringLiteral("QTABLE")).contains(QLatin1String("images/TruthTable.tvly")));

    // A group previews its direct questions with one button.
    const HtmlDocument group = HtmlDocument::fromText(formatter->FormatItem(database, QStringLiteral("GROUP1")));
    EXPECT_EQ(group.forms().size(), 2); // QTABLE and QSINGLE2; QNESTED sits in a sub-group
    const HtmlElementList buttons = group.elementsByTag(QStringLiteral("button"));
    ASSERT_EQ(buttons.size(), 1);
    // It evaluates the group's block with the database, through the host alone,
    // since the page it is placed in may have no script of ours.
    const QString onclick = buttons[0].attributeText(QStringLiteral("onclick"));
    EXPECT_TRUE(onclick.contains(QLatin1String("window.external"))) << onclick.toStdString();
    // The group button passes "QA" plus the group ident as the block to evaluate, together with
    // the database file name.
    EXPECT_TRUE(onclick.contains(QLatin1String("EvalQA2('QAGROUP1', 'all_types.qadb')"))) << onclick.toStdString();
    EXPECT_FALSE(group.elementById(QStringLiteral("QAGROUP1")).isNull());
}

TEST_F(QaFormatFixture, PlaceholderNamesTheQuestionEvenWhenTheDatabaseLacksIt)
{
    // A placeholder is an element with the question's ident as id, its title as text, and the
    // database file name in data-database.
    const HtmlDocument known = HtmlDocument::fromText(formatter->FormatDynPlaceholder(database, QStringLiteral("QSINGLE")));
    const HtmlElement block = known.elementById(QStringLiteral("QSINGLE"));
    ASSERT_FALSE(block.isNull());
    EXPECT_EQ(block.innerText().trimmed(), QStringLiteral("Capital"));
    EXPECT_EQ(block.attributeText(QStringLiteral("data-database")), QStringLiteral("all_types.qadb"));

    // For an ident the database does not hold, the element is still written, with empty text and
    // without any report.
    const HtmlDocument unknown = HtmlDocument::fromText(formatter->FormatDynPlaceholder(database, QStringLiteral("NOPE")));
    ASSERT_FALSE(unknown.elementById(QStringLiteral("NOPE")).isNull());
    EXPECT_TRUE(unknown.elementById(QStringLiteral("NOPE")).innerText().trimmed().isEmpty());
    EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
}

TEST_F(QaFormatFixture, AuthorTextAppearsAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("odd.qadb"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The XML escapes mean the item text reads "Make it <b word> or <i>this</i> &amp; end\" once
    // parsed. The formatter must turn <b word> into bold "word", keep <i>this</i> as italic, and
    // show &amp; as "&". The pipe, the leading "@", "-", "*" and the quote must stay plain text.
    f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<questestinterop version="0x65">
  <item title="Odd | title" ident="QODD" type="1" score="1" duration="10" WizGen="No" version="1">
    <resprocessing/>
    <text>A | B
@x
- item
Make it &lt;b word&gt; or &lt;i&gt;this&lt;/i&gt; &amp;amp; end\</text>
    <hint>'quoted
* star</hint>
    <answer sel="1">: (a)</answer>
    <answer sel="0">x|y</answer>
  </item>
</questestinterop>)");
    f.close();
    CDatabaseQA odd;
    ASSERT_TRUE(odd.Load(path));

    const QString html = formatter->FormatItem(odd, QStringLiteral("QODD"));
    EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
    const HtmlDocument page = HtmlDocument::fromText(html);
    const HtmlElement text = page.elementById(QStringLiteral("QODD_q"));
    ASSERT_FALSE(text.isNull()) << html.toStdString();
    // simplified() joins the four text lines with single spaces, so the whole text compares as one
    // line.
    QString shown = text.textContent().simplified();
    EXPECT_EQ(shown, QStringLiteral("A | B @x - item Make it word or this & end\\"));
    const HtmlElementList bold = text.elementsByTag(QStringLiteral("b"));
    ASSERT_EQ(bold.size(), 1);
    EXPECT_EQ(bold[0].textContent(), QStringLiteral("word"));
    EXPECT_EQ(text.elementsByTag(QStringLiteral("i")).size(), 1);

    // The answer labels are the divs of class QAlabel, in page order. Their leading colon,
    // parentheses and pipe must come through unchanged.
    HtmlElementList labels;
    for (const HtmlElement& div : page.elementsByTag(QStringLiteral("div"))) {
        if (div.className() == QLatin1String("QAlabel"))
            labels.append(div);
    }
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0].textContent(), QStringLiteral(": (a)"));
    EXPECT_EQ(labels[1].textContent(), QStringLiteral("x|y"));
    // The hint is shown in a details element, and its leading quote and star survive as text.
    EXPECT_TRUE(page.elementsByTag(QStringLiteral("details"))[0].textContent().simplified().endsWith(QLatin1String("'quoted * star")));

    const HtmlDocument placeholder = HtmlDocument::fromText(formatter->FormatDynPlaceholder(odd, QStringLiteral("QODD")));
    ASSERT_FALSE(placeholder.elementById(QStringLiteral("QODD")).isNull());
    // The title's " | " must appear whole in the placeholder, even though the @qaPlaceholder line
    // in the page cases separates its fields with " | ".
    EXPECT_EQ(placeholder.elementById(QStringLiteral("QODD")).innerText().trimmed(), QStringLiteral("Odd | title"));
    EXPECT_EQ(placeholder.elementById(QStringLiteral("QODD")).attributeText(QStringLiteral("data-database")),
              QStringLiteral("odd.qadb"));
}

struct MarkupCase
{
    const char* text;
    const char* html;
};

class MarkupTest : public QaFormatFixture, public ::testing::WithParamInterface<MarkupCase>
{
};

TEST_P(MarkupTest, FormatAndSymbolTagsOfTheEditorsBecomeHtml)
{
    // FormatText output is wrapped in a paragraph. For example, "a <b bold> z" becomes "<p>a
    // <b>bold</b> z</p>", while tags already written as HTML, with or without attributes, pass
    // through as they are.
    EXPECT_EQ(formatter->FormatText(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().html));
}

// The cases cover tags with an argument, HTML kept as written, named symbols turned into entities,
// existing entities and non-ASCII bytes left alone, and a blank line turned into two br elements
// followed by CRLF.
INSTANTIATE_TEST_SUITE_P(
    Tags, MarkupTest,
    ::testing::Values(MarkupCase{"a <b bold> z", "<p>a <b>bold</b> z</p>"},
                      MarkupCase{"<i it> <u under> H<sub 2>O x<sup 2>", "<p><i>it</i> <u>under</u> H<sub>2</sub>O x<sup>2</sup></p>"},
                      MarkupCase{"<b>kept</b> <span class=\"k\">as is</span>", "<p><b>kept</b> <span class=\"k\">as is</span></p>"},
                      MarkupCase{"<b class=\"c\">x</b>", "<p><b class=\"c\">x</b></p>"},
                      MarkupCase{"1<nbsp>m <alpha><cap-delta><le><rarr>", "<p>1&nbsp;m &alpha;&Delta;&le;&rarr;</p>"},
                      MarkupCase{"one<br>two", "<p>one<br>two</p>"},
                      MarkupCase{"a &lt; b &amp; \xc3\xa4", "<p>a &lt; b &amp; \xc3\xa4</p>"},
                      MarkupCase{"first\n\nsecond", "<p>first<br><br>\r\nsecond</p>"}));

struct PageCase
{
    const char* source;
    std::vector<const char*> contains;
};

class PageTagTest : public QaFormatFixture, public ::testing::WithParamInterface<PageCase>
{
};

// Every tag that the programs write is defined, so nothing is dropped.
TEST_P(PageTagTest, ProgramPagesUseOnlyDefinedTags)
{
    // The item source is inserted before newlines become CRLF, the line end the other program
    // sources here also use.
    QString source = QString::fromUtf8(GetParam().source);
    source.replace(QLatin1String("{ITEM}"), database.GetItemSource(QStringLiteral("QSINGLE"), true));
    source.replace(u'\n', QLatin1String("\r\n"));
    const QString html = formatter->FormatSource(source);
    // Any report means some tag the program wrote is unknown to the formatter. Only after that are
    // the expected substrings looked for.
    EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
    for (const char* part : GetParam().contains)
        EXPECT_TRUE(html.contains(QString::fromUtf8(part))) << part << "\n" << html.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Programs, PageTagTest,
    ::testing::Values(
        PageCase{"@doc\n@qaPreview PREVIEW\n{ITEM}", {"<!DOCTYPE html>", "<form id=\"QSINGLE\"", "</html>"}},
        PageCase{"@doc\n@qaPreviewMulti PREVIEW\n{ITEM}", {"<!DOCTYPE html>", "id=\"HQSINGLE\""}},
        PageCase{"@doc\n@qaDummyTopic PREVIEW\n@qaPlaceholder QSINGLE | Capital | all_types.qadb\n",
                 {"<div id=\"QSINGLE\" class=\"QAdyn\""}},
        PageCase{"@doc\n@qaPreview PREVIEW\n\n@qaStartFragment\n{ITEM}\n@qaEndFragment\n",
                 {"<!--StartFragment--><div class=\"QAstart\"", "</p><!--EndFragment-->"}},
        PageCase{"@doc\n@qaPageStart T0001\n@qaExamWelcome\nFinal exam|45\n\n@qmMatTab M1|2|Calculator\n@qaexamfooter\n",
                 {"<h1>Final exam</h1>", "45 minutes", "<td>Calculator</td><td>2</td>", "QAexamfooter"}},
        PageCase{"@doc\n@qaExamPage Page one\n\n@qaUserScript\nvar answer = 42;\n{ITEM}@qaxml dbCopy.qadb\n",
                 {"<div id=\"EXAM\"", "<h1>Page one</h1>", "var answer = 42;", "<xml id=\"xmlQA\" src=\"dbCopy.qadb\">"}},
        PageCase{"@doc\n@qaPageStartPrint Exam\n@qaExamWelcomePrint\nFinal|30\n@pagebreak\n@qaExamPagePrint Page one\n\n{ITEM}",
                 {"<h1>Final</h1>", "QApagebreak", "<h2 class=\"QAexampage\">Page one</h2>"}},
        PageCase{"@doc\n@qaPageExamDone T9000\n@qaExamDoneRes\nThank you\n", {"<h1>Thank you</h1>", "id=\"QAresult\""}},
        PageCase{"@doc\n@qaPageStart T9000\n@qaExamDone\nThank you\n", {"<h1>Thank you</h1>"}},
        PageCase{"@doc\n@qmPreview PREVIEW\n@qmQuestion\n{ITEM}@qmProperties\n\n@qmPropTab Author | Ann\n@qmPropTab Level | 2\n\n",
                 {"<div class=\"QMquestion\">", "<tr><th scope=\"row\">Author</th><td>Ann</td></tr>", "Level"}}));

// ---- test pages answered and evaluated off-screen

using Answer = std::function<void(const HtmlDocument&)>;

// Looks up the field by its index among the form's answer elements in page order. An index past
// the end gives a default HtmlElement instead of failing the test.
HtmlElement answerOf(const HtmlDocument& page, const char* ident, int index)
{
    const HtmlElementList list = answerElements(page.elementById(QString::fromLatin1(ident)));
    return index < list.size() ? list[index] : HtmlElement();
}

// Ticks the listed fields of one form, for example {0, 2} ticks its first and third answer
// elements.
void check(const HtmlDocument& page, const char* ident, std::initializer_list<int> indexes)
{
    for (int i : indexes)
        answerOf(page, ident, i).setChecked(true);
}

// One question's expected outcome after evaluation. A score of -1 means no result may be stored at
// all, and feedback is matched as a substring of the "H" block's text.
struct Expected
{
    int score;
    const char* feedback;
    const char* cssClass;
};

struct EvaluationCase
{
    const char* name;
    Answer answer;
    std::map<std::string, Expected> expected;
};

class EvaluationTest : public QaFormatFixture, public ::testing::WithParamInterface<EvaluationCase>
{
};

// The shipped test page is written to a file, then each case's answers are set in the parsed page.
// The "TEST" block is evaluated, and each expected question's feedback text, feedback class and
// stored score are checked.
TEST_P(EvaluationTest, TestPageAnsweredAndEvaluated)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("test.html"));
    ASSERT_TRUE(formatter->FormatToFile(database.GetTestSource(false), file));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The written file must begin with the UTF-8 byte order mark.
    EXPECT_TRUE(saved.read(3) == QByteArray("\xEF\xBB\xBF"));
    EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();

    const HtmlDocument page = HtmlDocument::load(file);
    ASSERT_FALSE(page.isNull());
    // The forms stand directly in the test's block, where evaluation looks.
    for (const HtmlElement& form : page.forms())
        EXPECT_EQ(form.parentElement().id(), QStringLiteral("TEST")) << form.id().toStdString();
    GetParam().answer(page);
    const QString test = QStringLiteral("TEST");
    // The block id passed here limits evaluation to the forms inside that block.
    ASSERT_TRUE(database.EvaluateForms(page, &test));

    for (const auto& [ident, want] : GetParam().expected) {
        const QString id = QString::fromStdString(ident);
        const HtmlElement block = page.elementById(u'H' + id);
        ASSERT_FALSE(block.isNull()) << ident;
        EXPECT_TRUE(block.innerText().contains(QString::fromUtf8(want.feedback)))
            << ident << ": " << block.innerText().toStdString();
        EXPECT_EQ(block.className(), QString::fromUtf8(want.cssClass)) << ident;
        const CResultQA* result = database.FindResult(id);
        if (want.score < 0) {
            EXPECT_EQ(result, nullptr) << ident; // nothing answered, nothing kept
        } else {
            ASSERT_NE(result, nullptr) << ident;
            EXPECT_EQ(result->score, want.score) << ident;
        }
    }
}

// Each case sets some answers and lists only the questions it checks. In PartlyRight, QGAP with
// one gap filled still stores a score of 0 while its block gets the qaempty class. In Wrong,
// "many" in the second gap field gives the message about field 2, since fields are numbered from 1
// there.
INSTANTIATE_TEST_SUITE_P(
    Answers, EvaluationTest,
    ::testing::Values(
        EvaluationCase{"Right",
                       [](const HtmlDocument& p) {
                           check(p, "QSINGLE", {1});
                           check(p, "QMULTI", {0, 2});
                           answerOf(p, "QGAP", 0).setValue(QStringLiteral("Paris"));
                           answerOf(p, "QGAP", 1).setValue(QStringLiteral("102"));
                           answerOf(p, "QGAP", 2).setSelectedIndex(2);
                           answerOf(p, "QSEL", 0).setSelectedIndex(2);
                           answerOf(p, "QSEL", 1).setSelectedIndex(1);
                           answerOf(p, "QFREE", 0).setValue(QStringLiteral("Long."));
                           check(p, "QMATRIX", {0, 3, 4});
                       },
                       {{"QSINGLE", {2, "Correct!", "qapassed"}},
                        {"QMULTI", {3, "Correct!", "qapassed"}},
                        {"QGAP", {4, "Correct!", "qapassed"}},
                        {"QSEL", {2, "Correct!", "qapassed"}},
                        {"QFREE", {1, "Answered!", "qapassed"}},
                        {"QMATRIX", {3, "Correct!", "qapassed"}}}},
        EvaluationCase{"PartlyRight",
                       [](const HtmlDocument& p) {
                           check(p, "QMULTI", {0});
                           answerOf(p, "QSEL", 0).setSelectedIndex(2);
                           answerOf(p, "QSEL", 1).setSelectedIndex(2);
                           answerOf(p, "QGAP", 0).setValue(QStringLiteral("Paris"));
                       },
                       {{"QMULTI", {0, "Partialy correct", "qapartial"}},
                        {"QSEL", {0, "You have selected at least one wrong answer.", "qapartial"}},
                        {"QGAP", {0, "Please fill all the gaps!", "qaempty"}}}},
        EvaluationCase{"Wrong",
                       [](const HtmlDocument& p) {
                           check(p, "QSINGLE", {0});
                           check(p, "QMULTI", {1});
                           answerOf(p, "QGAP", 0).setValue(QStringLiteral("Lyon"));
                           answerOf(p, "QGAP", 1).setValue(QStringLiteral("many"));
                           answerOf(p, "QGAP", 2).setSelectedIndex(1);
                           check(p, "QMATRIX", {1, 2, 5});
                       },
                       {{"QSINGLE", {0, "Sorry, but this is wrong.", "qafailed"}},
                        {"QMULTI", {0, "Sorry, but this is wrong.", "qafailed"}},
                        {"QGAP", {0, "Field 2 contains no valid number.", "qafailed"}},
                        {"QMATRIX", {0, "Sorry, but this is wrong.", "qafailed"}}}},
        EvaluationCase{"Unanswered", [](const HtmlDocument&) {},
                       {{"QSINGLE", {-1, "Please select an answer!", "qaempty"}},
                        {"QSEL", {-1, "Please select an entry from each listbox!", "qaempty"}},
                        {"QFREE", {-1, "Please enter a text!", "qaempty"}},
                        {"QMATRIX", {-1, "Please select an answer for each line!", "qaempty"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A sequence page splits the test into nine QAstep blocks. Evaluating only the "QAQSINGLE" step
// scores QSINGLE at 2, while QMULTI, outside that step, gets no result.
TEST_F(QaFormatFixture, SequencePageEvaluatesOneStep)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("seq.html"));
    ASSERT_TRUE(formatter->FormatToFile(database.GetTestSource(true), file));
    const HtmlDocument page = HtmlDocument::load(file);
    // One step per top-level question and group, each with its own check button.
    int steps = 0;
    for (const HtmlElement& div : page.elementsByTag(QStringLiteral("div")))
        steps += div.className() == QLatin1String("QAstep") ? 1 : 0;
    EXPECT_EQ(steps, 9);
    check(page, "QSINGLE", {1});
    const QString step = QStringLiteral("QAQSINGLE");
    ASSERT_TRUE(database.EvaluateForms(page, &step));
    ASSERT_NE(database.FindResult(QStringLiteral("QSINGLE")), nullptr);
    EXPECT_EQ(database.FindResult(QStringLiteral("QSINGLE"))->score, 2);
    EXPECT_EQ(database.FindResult(QStringLiteral("QMULTI")), nullptr);
}

TEST_F(QaFormatFixture, UnwritablePageFileGivesFalseAfterTheMessage)
{
    QTemporaryDir dir;
    // A plain file named "file" is created first, so the target "file/test.html" cannot be created
    // under it. FormatToFile must then return false after showing exactly one message.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(formatter->FormatToFile(database.GetTestSource(false), dir.filePath(QStringLiteral("file/test.html"))));
    EXPECT_EQ(messages.texts.size(), 1);
}

} // namespace
