// ctest-label: qaformat;questions
// Question pages as a learner's browser gets them: awkward idents and file
// names kept intact in attributes and script strings, gaps answered in any
// order, every item type answerable, author block markup in block elements,
// the same page for the same database.

#include "tests/model/formatter/qa/qa_format_fixture.h"

#include "model/questions/combo_box_qa.h"
#include "model/questions/gap_text_qa.h"
#include "model/questions/result_qa.h"
#include "platform/html/html_dom.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Idents and a database file name with every character that has a meaning
// in HTML, in a script string or in the formatter's source.
const QString kOddIdent = QStringLiteral("Q'X\"Y<&>\\.\\\u00E9");
const QString kOddGapIdent = QStringLiteral("G\u00FC'<1>");
const QString kOddFile = QStringLiteral("O'Neil \"quiz\" <a&b> \u00E9\nzwei.qadb");

// The string literals of a JavaScript call "name(...)" in a script text,
// decoded; empty when there is no such call.
QStringList callArguments(const QString& script, const QString& name)
{
    const qsizetype at = script.indexOf(name + u'(');
    if (at < 0)
        return {};
    QStringList args;
    qsizetype i = at + name.size() + 1;
    while (i < script.size() && script[i] != u')') {
        const QChar quote = script[i];
        if (quote != u'\'' && quote != u'"') {
            ++i;
            continue;
        }
        QString value;
        for (++i; i < script.size() && script[i] != quote; ++i) {
            if (script[i] != u'\\') {
                value += script[i];
                continue;
            }
            const QChar e = script[++i];
            if (e == u'x') {
                value += QChar(script.mid(i + 1, 2).toUShort(nullptr, 16));
                i += 2;
            } else if (e == u'u') {
                value += QChar(script.mid(i + 1, 4).toUShort(nullptr, 16));
                i += 4;
            } else {
                value += e == u'n' ? QChar(u'\n') : e == u'r' ? QChar(u'\r') : e == u't' ? QChar(u'\t') : e;
            }
        }
        args.append(value);
        ++i;
    }
    return args;
}

HtmlElementList byClass(const HtmlDocument& page, const QString& tag, const QString& cssClass)
{
    HtmlElementList out;
    for (const HtmlElement& e : page.elementsByTag(tag)) {
        if (e.className() == cssClass)
            out.append(e);
    }
    return out;
}

// The answer fields of a form, in page order.
HtmlElementList fields(const HtmlElement& form)
{
    HtmlElementList out;
    for (const HtmlElement& e : form.formElements()) {
        if (e.hasTag(QStringLiteral("INPUT")) || e.hasTag(QStringLiteral("SELECT")))
            out.append(e);
    }
    return out;
}

class AnswerablePages : public QaFormatFixture
{
protected:
    void SetUp() override
    {
        QaFormatFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const XmlNode root = XmlSelectSingleNode(database.document, QStringLiteral("/questestinterop"));

        // Gaps stand in the text in the reverse of their numbers; gap 3 is a list.
        CGapTextQA gaps;
        gaps.ident = kOddGapIdent;
        gaps.type = CItemQA::GapText;
        gaps.score = 3;
        gaps.gapText = QStringLiteral("<table><tr><td>Spain: {3}</td></tr></table><p>Italy: {2}. France: {1}.</p>");
        gaps.gaps = {{1, CItemGapTextQA::Text, QStringLiteral("Paris"), 8},
                     {2, CItemGapTextQA::TextNoCase, QStringLiteral("Rome"), 8},
                     {3, CItemGapTextQA::List, QStringLiteral("Lisbon;Madrid;2"), 3}};
        gaps.BuildConditions();
        ASSERT_TRUE(gaps.SaveToDatabase(root));

        // A right text with a line break, as an imported database may have.
        CGapTextQA broken;
        broken.ident = QStringLiteral("QBREAK");
        broken.type = CItemQA::GapText;
        broken.gapText = QStringLiteral("City: {1}");
        broken.gaps = {{1, CItemGapTextQA::Text, QStringLiteral("New\r\nYork"), 8}};
        broken.BuildConditions();
        ASSERT_TRUE(broken.SaveToDatabase(root));

        ASSERT_TRUE(addWideMatrix(root));

        // Statements without entries to choose from.
        CComboBoxQA bare;
        bare.ident = QStringLiteral("QBARE");
        bare.type = CItemQA::ComboBox;
        bare.statements = {QStringLiteral("one"), QStringLiteral("two")};
        bare.rightChoices = {1, 1};
        bare.BuildConditions();
        ASSERT_TRUE(bare.SaveToDatabase(root));

        // A single choice whose ident and texts are awkward, and whose
        // labels hold block elements.
        const XmlNode single = XmlSelectByAttribute(root, QStringLiteral("item"), QStringLiteral("ident"), QStringLiteral("QSINGLE"));
        ASSERT_FALSE(single.isNull());
        std::unique_ptr<CItemQA> odd = database.CreateItem(QStringLiteral("QSINGLE"));
        ASSERT_TRUE(odd);
        odd->ident = kOddIdent;
        odd->title = QStringLiteral("Title 'a' \"b\" <c> & d\\\n\u00E9");
        ASSERT_TRUE(odd->SaveToDatabase(root));
        XmlNode oddAnswer = XmlSelectSingleNode(
            XmlSelectByAttribute(root, QStringLiteral("item"), QStringLiteral("ident"), kOddIdent), QStringLiteral("answer"));
        XmlSetText(oddAnswer, QStringLiteral("<p>Berlin</p><table><tr><td>capital</td></tr></table>"));

        path = folder.filePath(kOddFile);
        ASSERT_TRUE(XmlSave(database.document, path));
        ASSERT_TRUE(database.Load(path));
        ASSERT_EQ(database.GetFileName(), kOddFile);
    }

    // The test page of the database, written to a file and read back.
    HtmlDocument testPage(const QString& name = QStringLiteral("test.html"))
    {
        const QString file = folder.filePath(name);
        EXPECT_TRUE(formatter->FormatToFile(database.GetTestSource(false), file));
        // Author HTML without a formatter tag of its name passes as written
        // (and is noted); nothing else may be reported.
        for (const QString& report : std::as_const(reports.texts))
            EXPECT_TRUE(report.contains(QLatin1String("Error 28273"))) << report.toStdString();
        return HtmlDocument::load(file);
    }

    QTemporaryDir folder;
    QString path;
};

TEST_F(AnswerablePages, AwkwardIdentsAndFileNamesStayIntactAndTheButtonsWork)
{
    const HtmlDocument page = testPage();
    ASSERT_FALSE(page.isNull());
    for (const QString& ident : {kOddIdent, kOddGapIdent}) {
        const HtmlElement form = page.elementById(ident);
        ASSERT_TRUE(form.hasTag(QStringLiteral("FORM"))) << ident.toStdString();
        EXPECT_EQ(form.name(), ident);
        // Nothing beyond the value reached the markup.
        EXPECT_EQ(form.attributeNames(), (QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("class"),
                                                      QStringLiteral("onsubmit")}));
        EXPECT_FALSE(page.elementById(u'H' + ident).isNull());
        EXPECT_FALSE(page.elementById(ident + QStringLiteral("_q")).isNull());
    }
    // The page's own script, no other.
    EXPECT_EQ(page.elementsByTag(QStringLiteral("script")).size(), 1);

    // The evaluate button hands the test and the database file to the host
    // exactly as they are; evaluating what it names scores the answers.
    const HtmlElementList buttons = byClass(page, QStringLiteral("button"), QStringLiteral("QAbutton"));
    ASSERT_EQ(buttons.size(), 1);
    const QStringList args = callArguments(buttons[0].attributeText(QStringLiteral("onclick")), QStringLiteral("qaEval"));
    ASSERT_EQ(args, (QStringList{QStringLiteral("TEST"), kOddFile}));
    ASSERT_EQ(database.GetFileName(), args[1]);
    fields(page.elementById(kOddIdent))[1].setChecked(true);
    ASSERT_TRUE(database.EvaluateForms(page, &args[0]));
    ASSERT_NE(database.FindResult(kOddIdent), nullptr);
    EXPECT_EQ(database.FindResult(kOddIdent)->score, 2);

    // The button of a previewed question and a placeholder.
    const HtmlDocument preview = HtmlDocument::fromText(formatter->FormatItem(database, kOddIdent));
    const HtmlElementList previewButtons = preview.elementsByTag(QStringLiteral("button"));
    ASSERT_EQ(previewButtons.size(), 1);
    EXPECT_EQ(callArguments(previewButtons[0].attributeText(QStringLiteral("onclick")), QStringLiteral("EvalQA2")),
              (QStringList{QStringLiteral("QA") + kOddIdent, kOddFile}));
    EXPECT_FALSE(preview.elementById(QStringLiteral("QA") + kOddIdent).isNull());
    const HtmlDocument placeholder = HtmlDocument::fromText(formatter->FormatDynPlaceholder(database, kOddIdent));
    const HtmlElement block = placeholder.elementById(kOddIdent);
    ASSERT_FALSE(block.isNull());
    EXPECT_EQ(block.attributeText(QStringLiteral("data-database")), kOddFile);
}

TEST_F(AnswerablePages, GapsAreReadByTheirNumberWhereverTheyStand)
{
    const HtmlDocument page = testPage();
    HtmlElementList gapFields = fields(page.elementById(kOddGapIdent));
    ASSERT_EQ(gapFields.size(), 3);
    // Page order: gap 3 (the list), gap 2, gap 1.
    EXPECT_TRUE(gapFields[0].hasTag(QStringLiteral("SELECT")));
    gapFields[0].setSelectedIndex(2);
    gapFields[1].setValue(QStringLiteral("rome"));
    gapFields[2].setValue(QStringLiteral("Paris"));
    const QString test = QStringLiteral("TEST");
    ASSERT_TRUE(database.EvaluateForms(page, &test));
    const CResultQA* result = database.FindResult(kOddGapIdent);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->score, 3);
    ASSERT_EQ(result->records.size(), 3u);
    EXPECT_EQ(result->records[0]->value, QStringLiteral("Paris"));
    EXPECT_EQ(result->records[2]->value, QStringLiteral("2"));

    // Shown again, each answer goes back into the field of its gap.
    const HtmlDocument fresh = testPage(QStringLiteral("again.html"));
    std::unique_ptr<CItemQA> item = database.CreateItem(kOddGapIdent);
    ASSERT_TRUE(item->ShowAnswers(fresh, *result));
    const HtmlElementList shown = fields(fresh.elementById(kOddGapIdent));
    EXPECT_EQ(shown[0].selectedIndex(), 2);
    EXPECT_EQ(shown[1].value(), QStringLiteral("rome"));
    EXPECT_EQ(shown[2].value(), QStringLiteral("Paris"));
}

TEST_F(AnswerablePages, PagesWrittenBeforeListsCarriedTheirGapNumberStillEvaluate)
{
    // Text fields by number, the list by its place among the rest.
    const HtmlDocument page = questionPage(
        QStringLiteral("G"), QStringLiteral("<select id=\"G_S1\"><option></option><option>a</option><option>b</option></select>"
                                            "<input type=\"text\" id=\"G_G1\"><input type=\"text\" id=\"G_G2\">"));
    CGapTextQA item;
    item.ident = QStringLiteral("G");
    item.gaps = {{1, 0, QStringLiteral("x"), 3}, {2, 0, QStringLiteral("y"), 3}, {3, 4, QStringLiteral("a;b;2"), 3}};
    page.elementById(QStringLiteral("G_S1")).setSelectedIndex(2);
    page.elementById(QStringLiteral("G_G1")).setValue(QStringLiteral("x"));
    CResultQA result(item.ident, CItemQA::GapText);
    ASSERT_TRUE(item.ReadAnswers(page, result));
    ASSERT_EQ(result.records.size(), 3u);
    EXPECT_EQ(result.records[0]->value, QStringLiteral("x"));
    EXPECT_FALSE(result.records[1]->answered);
    EXPECT_EQ(result.records[2]->value, QStringLiteral("2"));
}

TEST_F(AnswerablePages, EveryItemTypeCanBeAnswered)
{
    const HtmlDocument page = testPage();
    // The truth table shows its layout and the cells to tick.
    const HtmlElement table = page.elementById(QStringLiteral("QTABLE"));
    EXPECT_EQ(table.elementsByTag(QStringLiteral("object"))[0].attributeText(QStringLiteral("data")),
              QStringLiteral("images/TruthTable.tvly"));
    HtmlElementList cells = fields(table);
    ASSERT_EQ(cells.size(), 4);
    cells[1].setChecked(true);
    cells[2].setChecked(true);

    // Every one of thirteen columns, with a heading each.
    const HtmlElement wide = page.elementById(QStringLiteral("QWIDE"));
    EXPECT_EQ(wide.elementsByTag(QStringLiteral("th")).size(), 13 + 2);
    HtmlElementList wideCells = fields(wide);
    ASSERT_EQ(wideCells.size(), 26);
    wideCells[12].setChecked(true);
    wideCells[13].setChecked(true);

    // A right text with a line break is compared as the one-line field gives it.
    fields(page.elementById(QStringLiteral("QBREAK")))[0].setValue(QStringLiteral("NewYork"));

    const QString test = QStringLiteral("TEST");
    ASSERT_TRUE(database.EvaluateForms(page, &test));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    for (const auto& [ident, score] : {std::pair{"QTABLE", 2}, {"QWIDE", 2}, {"QBREAK", 1}}) {
        const CResultQA* result = database.FindResult(QString::fromLatin1(ident));
        ASSERT_NE(result, nullptr) << ident;
        EXPECT_EQ(result->score, score) << ident;
    }

    // Statements without entries: one complete list per row.
    const HtmlElement bare = page.elementById(QStringLiteral("QBARE"));
    const HtmlElementList lists = bare.elementsByTag(QStringLiteral("select"));
    ASSERT_EQ(lists.size(), 2);
    for (const HtmlElement& list : lists) {
        EXPECT_EQ(list.options().size(), 1);
        EXPECT_EQ(list.elementsByTag(QStringLiteral("tr")).size(), 0);
        EXPECT_EQ(list.closest(QStringLiteral("TR")).elementsByTag(QStringLiteral("select")).size(), 1);
    }
}

TEST_F(AnswerablePages, NothingOnThePageGivesTheAnswerAway)
{
    const HtmlDocument page = testPage();
    const HtmlElementList pieces = page.elementById(QStringLiteral("QPUZZLE")).elementsByTag(QStringLiteral("img"));
    ASSERT_EQ(pieces.size(), 6);
    for (qsizetype i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(pieces[i].attributeText(QStringLiteral("alt")), QStringLiteral("Piece %1").arg(i + 1));

    const std::unique_ptr<CItemQA> item = database.CreateItem(QStringLiteral("QIMG"));
    const HtmlElementList areas = page.elementById(QStringLiteral("QIMG")).elementsByTag(QStringLiteral("area"));
    ASSERT_EQ(areas.size(), 3);
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const QString alt = areas[i].attributeText(QStringLiteral("alt"));
        EXPECT_EQ(alt, QStringLiteral("Area %1").arg(i + 1));
        // The picture an area shows is only in its script.
        EXPECT_EQ(callArguments(areas[i].attributeText(QStringLiteral("onclick")), QStringLiteral("getElementById")),
                  QStringList{QStringLiteral("IQIMG")});
    }
}

TEST_F(AnswerablePages, AuthorBlocksStandInBlocksThatMayHoldThem)
{
    QFile file(folder.filePath(QStringLiteral("blocks.html")));
    testPage(QStringLiteral("blocks.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Every paragraph of the page ends before any block starts.
    static const QRegularExpression paragraph(QStringLiteral("<p[ >](.*?)</p>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression block(QStringLiteral("<(p|div|table|ul|ol|form)[ >]"));
    int paragraphs = 0;
    for (auto it = paragraph.globalMatch(html); it.hasNext(); ++paragraphs) {
        const QString inner = it.next().captured(1);
        EXPECT_FALSE(block.match(inner).hasMatch()) << inner.toStdString();
    }
    EXPECT_GT(paragraphs, 3);

    // The author's table and paragraph sit in the gap text's and the
    // choice's blocks.
    const HtmlDocument page = HtmlDocument::fromText(html);
    for (const QString& ident : {kOddGapIdent, kOddIdent}) {
        const HtmlElementList tables = page.elementById(ident).elementsByTag(QStringLiteral("table"));
        ASSERT_EQ(tables.size(), 1) << ident.toStdString();
        EXPECT_TRUE(tables[0].parentElement().hasTag(QStringLiteral("DIV")));
    }
}

TEST_F(AnswerablePages, TheSameDatabaseGivesTheSameBytes)
{
    QStringList written;
    for (const QString& name : {QStringLiteral("one.html"), QStringLiteral("two.html")}) {
        const QString file = folder.filePath(name);
        ASSERT_TRUE(formatter->FormatToFile(database.GetTestSource(false), file));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        written.append(QString::fromUtf8(f.readAll()));
    }
    EXPECT_EQ(written[0], written[1]);
    // The counters start with the page: the first choice of the first form is 1.
    const HtmlDocument page = HtmlDocument::fromText(written[0]);
    const QString first = page.forms()[0].id();
    EXPECT_EQ(fields(page.forms()[0])[0].id(), first + QStringLiteral("_1"));
    EXPECT_EQ(formatter->FormatItem(database, QStringLiteral("QMULTI")), formatter->FormatItem(database, QStringLiteral("QMULTI")));
}

} // namespace
