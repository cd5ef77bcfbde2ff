// ctest-label: duzedorivu;dzoptions
// Copy HTML of the question tree: the page with its fragment, or the
// placeholder alone, by the copy type.
#include "framework/core/html_format_block.h"
#include "framework/widgets/clipboard.h"
#include "tests/duzedorivu/duzedorivu_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace DuzedorivuTest;

namespace {

// This is the clipboard format name under which the block from BuildHtmlFormatBlock is stored.
const QString kHtmlFormat = QStringLiteral("HTML Format");

class CopyHtml : public TreeFixture
{
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // Known text is placed on the clipboard first, so a test can tell whether a copy replaced
        // it.
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
    }
    // The clipboard's current mime data is dereferenced without a check.
    static const QMimeData& Clipboard() { return *QGuiApplication::clipboard()->mimeData(); }
};

} // namespace

TEST_F(CopyHtml, AQuestionGoesAsHtmlWithItsFragmentAsText)
{
    Select(kCapital);
    // Copy type 0 is expected to place three formats: text/html with the fragment markers, the
    // fragment as plain text, and the HTML Format block.
    ASSERT_TRUE(tree.CopyHtml(0));
    const QString html = QString::fromUtf8(Clipboard().data(QStringLiteral("text/html")));
    ASSERT_TRUE(html.contains(QStringLiteral("<!--StartFragment-->"))) << html.toStdString();
    ASSERT_TRUE(html.contains(QStringLiteral("<!--EndFragment-->")));
    // The fragment is the text between the markers, without the markers themselves.
    const QString fragment = HtmlFormatFragment(html);
    EXPECT_TRUE(fragment.contains(QStringLiteral("Which city is the capital of France?")));
    EXPECT_FALSE(fragment.contains(QStringLiteral("StartFragment")));
    EXPECT_EQ(Clipboard().text(), fragment);
    EXPECT_EQ(Clipboard().data(kHtmlFormat), BuildHtmlFormatBlock(html));
}

TEST_F(CopyHtml, AGroupGivesOneFragmentWithItsDirectQuestionsAndOneButtonLine)
{
    // Ident(1) is a group. Its direct questions go into one fragment, but the question of its
    // sub-group does not.
    Select(Ident(1));
    ASSERT_TRUE(tree.CopyHtml(0));
    const QString fragment = Clipboard().text();
    EXPECT_TRUE(fragment.contains(QStringLiteral("Which rivers flow into the North Sea?")));
    EXPECT_TRUE(fragment.contains(QStringLiteral("Which city is the capital of France?")));
    // The sub-group's question is not a direct one.
    EXPECT_FALSE(fragment.contains(QStringLiteral("largest island")));
    // The database name appearing exactly once shows that there is one button line for the whole
    // group, not one per question.
    EXPECT_EQ(fragment.count(QStringLiteral("geography.qadb")), 1) << fragment.toStdString();
}

TEST_F(CopyHtml, CopyTypeOnePutsOnlyThePlaceholderText)
{
    Select(kCapital);
    // Copy type 1 places only text/plain, holding a placeholder that carries the item's id, its
    // database name and its title.
    ASSERT_TRUE(tree.CopyHtml(1));
    const QMimeData& data = Clipboard();
    EXPECT_EQ(data.formats(), QStringList{QStringLiteral("text/plain")});
    const QString text = data.text();
    EXPECT_TRUE(text.contains(QStringLiteral("id=\"%1\"").arg(kCapital))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("data-database=\"geography.qadb\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("<p>Capital</p>")));
}

TEST_F(CopyHtml, NothingSelectedCopiesNothing)
{
    // With no current item, CopyHtml returns false and the "earlier" text stays on the clipboard.
    tree.setCurrentItem(nullptr);
    EXPECT_FALSE(tree.CopyHtml(0));
    EXPECT_EQ(Clipboard().text(), QStringLiteral("earlier"));
}

TEST(HtmlClipboard, TheFragmentGoesAsTextOnlyWhenAsked)
{
    const QString html = QStringLiteral("<p>a<!--StartFragment-->Ä<!--EndFragment--></p>");
    // With false, no plain text is set, while the HTML and HTML Format data are still placed.
    ASSERT_TRUE(CopyHtmlToClipboard(html, false));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_FALSE(data->hasText());
    EXPECT_EQ(QString::fromUtf8(data->data(QStringLiteral("text/html"))), html);
    EXPECT_EQ(data->data(kHtmlFormat), BuildHtmlFormatBlock(html));

    ASSERT_TRUE(CopyHtmlToClipboard(html, true));
    data = QGuiApplication::clipboard()->mimeData();
    // With true, the plain text is only the part between the markers; the non-ASCII "Ä" checks
    // that the encoding survives.
    EXPECT_EQ(data->text(), QStringLiteral("Ä"));
    EXPECT_EQ(data->data(kHtmlFormat), BuildHtmlFormatBlock(html));
}
