// ctest-label: questions
// Author text is formatter markup: it reaches the page as the author meant
// it, whatever characters would otherwise shape the "@"-tagged source.
#include "question_fixture.h"

#include "framework/core/mem_stream.h"
#include "model/formatter/auto_doc.h"
#include "model/formatter/formatter_globals.h"
#include "model/questions/choice_qa.h"
#include "model/questions/combo_box_qa.h"
#include "model/questions/free_text_qa.h"
#include "model/questions/gap_text_qa.h"
#include "model/questions/qa_source.h"

namespace {

// Each test starts from reset formatter globals and a freshly loaded format file, with the
// formatter's reports sent to a recorder; TearDown undoes both, so no state carries into other
// tests.
class AuthorText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CFormatterGlobals::Instance().Reset();
        SetErrorReporter(&reports);
        ASSERT_TRUE(formatter.LoadFormatFile(TestSupport::dataPath(QStringLiteral("questions")),
                                             QStringLiteral("qa_test.fmt")))
            << reports.texts.join(u'\n').toStdString();
    }
    void TearDown() override
    {
        // Detaches the recorder before the fixture and its recorder are destroyed.
        SetErrorReporter(nullptr);
        CFormatterGlobals::Instance().Reset();
    }

    // The item's HTML as the page gets it: the item saved into a database
    // that the page carries as its data island, then formatted into the page.
    QString render(CItemQA& item)
    {
        // The item goes through its saved XML: a first database writes it, and its root element
        // becomes the page's data island. A second database then formats the item from that island
        // into the empty div carrying the item's ident. The div's inner HTML is returned.
        CDatabaseQA database;
        EXPECT_TRUE(database.CreateDocument());
        bool parsed = false;
        database.document.loadXML(QStringLiteral("<questestinterop/>"), &parsed);
        EXPECT_TRUE(item.SaveToDatabase(database.document.documentElement()));
        const QString island = database.document.documentElement().xml();
        const HtmlDocument page = HtmlDocument::fromText(
            QStringLiteral("<html><body><xml id=\"xmlQA\">%1</xml><div id=\"%2\"></div></body></html>")
                .arg(island, item.ident));
        // A separate database, so the HTML comes only from what the island carries, not from the
        // item object.
        CDatabaseQA pageDatabase;
        EXPECT_TRUE(pageDatabase.InsertItemHtml(page, item.ident, formatter));
        return page.elementById(item.ident).innerHtml();
    }

    // Every test expects this to stay empty: quoted author text must not trip the format file.
    MessageRecorder reports; // the formatter's reports
    CAutoDoc formatter;
};

} // namespace

TEST_F(AuthorText, StructureCharactersAndMarkupSurviveTheSource)
{
    CSingleChoiceQA item;
    item.ident = QStringLiteral("Q1");
    // Every line starts with, or holds, a character that means something in the source; the
    // expected pieces show them passing through literally, while "<b bold>" still becomes
    // <b>bold</b>.
    item.text = QStringLiteral("Line one | still\n@x\n- item\n; not a comment\n<b bold> end");
    item.hint = QStringLiteral("@hint");
    item.answers = {{QStringLiteral(": (a)"), true}, {QStringLiteral("x|y"), false}, {QStringLiteral("<b word>"), false},
                    {QStringLiteral("ends in \\"), false}};
    const QString html = render(item);
    EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
    for (const char* piece : {"Line one | still", "@x", "- item", "; not a comment", "<b>bold</b> end",
                              "<p class=\"hint\">@hint</p>", "<radio>: (a)</radio>", "<radio>x|y</radio>",
                              "<radio><b>word</b></radio>", "<radio>ends in \\</radio>"}) {
        EXPECT_TRUE(html.contains(QString::fromUtf8(piece))) << piece << "\n" << html.toStdString();
    }
}

TEST_F(AuthorText, FreeTextEndingInBackslashKeepsItsFields)
{
    CFreeTextQA item;
    item.ident = QStringLiteral("F1");
    item.type = CItemQA::FreeText;
    // A trailing backslash must not join the text to what follows: with conditions, the hint
    // paragraph still follows, and without them, the form closes right after the text.
    item.text = QStringLiteral("Give the path C:\\");
    item.hint = QStringLiteral("a | b");
    item.BuildConditions();
    const QString html = render(item);
    EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("<p class=\"text\">Give the path C:\\</p><p class=\"hint\">a | b</p>")))
        << html.toStdString();

    // Without conditions no hint paragraph follows, so the text closes the form directly.
    item.DeleteConditions();
    EXPECT_TRUE(render(item).contains(QLatin1String("<p class=\"text\">Give the path C:\\</p></form>")));
    EXPECT_TRUE(reports.texts.isEmpty());
}

TEST_F(AuthorText, SelectionStatementsAndChoices)
{
    CComboBoxQA item;
    item.ident = QStringLiteral("S1");
    item.type = CItemQA::ComboBox;
    item.statements = {QStringLiteral(":(first)"), QStringLiteral("two|parts")};
    item.rightChoices = {1, 2};
    item.choices = {QStringLiteral("@one"), QStringLiteral("<b two>")};
    const QString html = render(item);
    EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
    // The choices are repeated once per statement, so two statements give the choice list twice.
    EXPECT_EQ(html.count(QLatin1String("<opt>@one</opt><opt><b>two</b></opt>")), 2) << html.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("<sel>:(first)</sel>")));
    EXPECT_TRUE(html.contains(QLatin1String("<sel>two|parts</sel>")));
}

struct GapEntryCase
{
    const char* entry;  // as stored in the gap's answer (";" separates entries)
    const char* option; // as the page shows it
};

class GapEntries : public AuthorText, public ::testing::WithParamInterface<GapEntryCase>
{
};

TEST_P(GapEntries, ListEntryReachesTheOption)
{
    const GapEntryCase& c = GetParam();
    CGapTextQA item;
    item.ident = QStringLiteral("G1");
    item.type = CItemQA::GapText;
    item.gapText = QStringLiteral("Pick {1} or type {2}.");
    // The list gap's answer is the entry, then "other", then "1"; only the first two appear as
    // options. The text gap's 7 becomes the input's size.
    item.gaps = {{1, CItemGapTextQA::List, QString::fromUtf8(c.entry) + QStringLiteral(";other;1"), 3},
                 {2, CItemGapTextQA::Text, QStringLiteral("x"), 7}};
    const QString html = render(item);
    EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
    const QString expected = QStringLiteral("Pick <select name=\"g1\"><option>%1</option><option>other</option></select> or type "
                                            "<input name=\"g2\" size=\"7\">.")
                                 .arg(QString::fromUtf8(c.option));
    EXPECT_TRUE(html.contains(expected)) << html.toStdString();
}

// Angle brackets that are not markup become entities, "<b word>" stays markup, and the stored "\;"
// shows as a plain semicolon.
INSTANTIATE_TEST_SUITE_P(
    Table, GapEntries,
    ::testing::Values(GapEntryCase{"a|b", "a|b"}, GapEntryCase{"x>y", "x&gt;y"}, GapEntryCase{"p<q", "p&lt;q"},
                      GapEntryCase{"c::d", "c::d"}, GapEntryCase{"e:f", "e:f"},
                      GapEntryCase{"back\\slash", "back\\slash"}, GapEntryCase{"<b word>", "<b>word</b>"},
                      GapEntryCase{"semi\\;colon", "semi;colon"}, GapEntryCase{"@at", "@at"}));

// The expectations show "|" escaped after a tag, and at line start each line prefixed with "|",
// "\n" turned into "\r\n" and "@" escaped. A leading " :" is moved onto a new "|" line, and a
// trailing backslash gets a space. For list entries, ":" and ">" are escaped, a stray "<" becomes
// an entity, a tag stays as it is, and a trailing backslash is doubled.
TEST(QaSourceText, EscapesOnlyWhatShapesTheSource)
{
    using QaSource::Place;
    EXPECT_EQ(QaSource::Text(QStringLiteral("a|b"), Place::AfterTag), QStringLiteral("a\\|b"));
    EXPECT_EQ(QaSource::Text(QStringLiteral("one\r\n @two\n- three"), Place::LineStart),
              QStringLiteral("|one\r\n| \\@two\r\n|- three"));
    EXPECT_EQ(QaSource::Text(QStringLiteral(" : (a)"), Place::AfterTag), QStringLiteral("\r\n| : (a)"));
    EXPECT_EQ(QaSource::Text(QStringLiteral("a\\"), Place::AfterTag), QStringLiteral("a\\ "));
    EXPECT_EQ(QaSource::Text(QStringLiteral("<b x> \\$ $(c)"), Place::AfterTag), QStringLiteral("<b x> \\$ $(c)"));
    EXPECT_EQ(QaSource::GapListEntry(QStringLiteral("a:b>c<d")), QStringLiteral("a\\:b\\>c&lt;d"));
    EXPECT_EQ(QaSource::GapListEntry(QStringLiteral("<b x>")), QStringLiteral("<b x>"));
    EXPECT_EQ(QaSource::GapListEntry(QStringLiteral("a\\")), QStringLiteral("a\\\\"));
}
