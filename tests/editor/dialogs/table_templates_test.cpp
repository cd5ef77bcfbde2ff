// ctest-label: tabledlg
// The table markup of Insert Table, with and without a template.
#include "editor/dialogs/table_templates.h"

#include "framework/xml/xml_helpers.h"
#include "platform/html/html_dom.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// Wraps the given tables in the Config/tables frame the templates read. A load failure is
// reported, but the document is still returned.
XmlDocument templates(const QString& tables)
{
    XmlDocument document;
    EXPECT_TRUE(XmlLoadText(document, u"<Config><tables>"_s + tables + u"</tables></Config>"_s));
    return document;
}

// Two row patterns and three cell patterns, each used in turn. The pre and post texts are escaped
// markup, while the third cell comes as CDATA.
const QString kPatterns = u"<table name=\"Striped\" ldesc=\"Rows in turn\"><pre>&lt;table&gt;</pre>"
                          "<row><pre>&lt;tr class=\"r1\"&gt;</pre><post>&lt;/tr&gt;</post></row>"
                          "<row><pre>&lt;tr class=\"r2\"&gt;</pre><post>&lt;/tr&gt;</post></row>"
                          "<cell>[1]</cell><cell>[2]</cell><cell><![CDATA[<td>3</td>]]></cell>"
                          "<post>&lt;/table&gt;</post></table>"_s;
const QString kHead = u"<table name=\"Head\"><pre>T</pre><head><pre>H(</pre><cell>h1</cell><cell>h2</cell>"
                      "<post>)</post></head><row><pre>R(</pre><post>)</post></row><cell>c</cell><post>/T</post></table>"_s;

TEST(TableTemplates, BuildsTheTableOfTheTemplateChosen)
{
    // Names keep document order. A missing ldesc and an index past the end both give an empty
    // description.
    const CTableTemplates chosen(templates(kPatterns + kHead));
    EXPECT_EQ(chosen.Names(), (QStringList{u"Striped"_s, u"Head"_s}));
    EXPECT_EQ(chosen.Description(0), u"Rows in turn"_s);
    EXPECT_EQ(chosen.Description(1), QString());
    EXPECT_EQ(chosen.Description(2), QString());

    // Index -1 is the plain 100%-wide table. For "Head" the head row counts as one of the rows: 1
    // row gives only the head, its cells cycling h1 h2 h1, while 3 rows give the head plus two
    // body rows.
    const struct
    {
        int index;
        int columns;
        int rows;
        QString html;
    } cases[] = {
        {-1, 2, 3,
         u"<table width=\"100%\"><tr><td></td><td></td></tr><tr><td></td><td></td></tr>"
         "<tr><td></td><td></td></tr></table>"_s},
        // row patterns 1 2 1 2 1, cell patterns 1 2 3 1 in every row
        {0, 4, 5,
         u"<table>"
         "<tr class=\"r1\">[1][2]<td>3</td>[1]</tr><tr class=\"r2\">[1][2]<td>3</td>[1]</tr>"
         "<tr class=\"r1\">[1][2]<td>3</td>[1]</tr><tr class=\"r2\">[1][2]<td>3</td>[1]</tr>"
         "<tr class=\"r1\">[1][2]<td>3</td>[1]</tr></table>"_s},
        {1, 3, 1, u"TH(h1h2h1)/T"_s},
        {1, 2, 3, u"TH(h1h2)R(cc)R(cc)/T"_s},
    };
    for (const auto& test : cases)
        EXPECT_EQ(chosen.BuildHtml(test.index, test.columns, test.rows), test.html) << test.index;
}

TEST(TableTemplates, WithoutTemplatesOnlyThePlainTable)
{
    const CTableTemplates none(templates(QString()));
    EXPECT_TRUE(none.Names().isEmpty());
    // Without a document no template can be chosen, so only index -1 builds and index 0 throws.
    const CTableTemplates noDocument{XmlDocument()};
    EXPECT_FALSE(noDocument.HasDocument());
    EXPECT_TRUE(noDocument.Names().isEmpty());
    EXPECT_EQ(noDocument.BuildHtml(-1, 1, 1), u"<table width=\"100%\"><tr><td></td></tr></table>"_s);
    EXPECT_THROW(noDocument.BuildHtml(0, 1, 1), std::invalid_argument);
}

// Each template lacking pre, post, row or cell, or with a head that has no cells, throws when
// built rather than producing partial markup.
TEST(TableTemplates, IncompleteTemplatesAreRefused)
{
    const QString incomplete[] = {
        u"<table><row/><cell/><post/></table>"_s,                            // no pre
        u"<table><pre/><row/><cell/></table>"_s,                             // no post
        u"<table><pre/><cell/><post/></table>"_s,                            // no row
        u"<table><pre/><row/><post/></table>"_s,                             // no cell
        u"<table><pre/><head><pre/></head><row/><cell/><post/></table>"_s,   // a head without cells
    };
    for (const QString& table : incomplete) {
        const CTableTemplates chosen(templates(table));
        EXPECT_THROW(chosen.BuildHtml(0, 2, 2), std::invalid_argument) << table.toStdString();
    }
    const CTableTemplates complete(templates(u"<table><pre/><row/><cell/><post/></table>"_s));
    // A complete template with empty parts builds an empty string, not the plain table.
    EXPECT_EQ(complete.BuildHtml(0, 2, 2), QString());
    EXPECT_THROW(complete.BuildHtml(1, 2, 2), std::invalid_argument) << "an index beyond the templates";
}

TEST(TableTemplates, TheShippedTemplatesBuildTables)
{
    XmlDocument shipped;
    ASSERT_TRUE(XmlLoadFile(shipped, TestSupport::dataPath(u"../../templates/Templates.xml"_s), false));
    const CTableTemplates templates(shipped);
    ASSERT_GE(templates.Names().size(), 2);
    for (int i = 0; i < templates.Names().size(); ++i) {
        EXPECT_FALSE(templates.Names().at(i).isEmpty());
        EXPECT_FALSE(templates.Description(i).isEmpty());
        // Each shipped template, built at 3 columns by 4 rows, must parse as one table of 4 rows
        // with 3 cells in each row.
        const HtmlDocument page =
            HtmlDocument::fromText(u"<html><body>"_s + templates.BuildHtml(i, 3, 4) + u"</body></html>"_s);
        const HtmlElementList tables = page.elementsByTag(u"table"_s);
        ASSERT_EQ(tables.size(), 1) << i;
        const HtmlElementList rows = tables.first().tableRows();
        ASSERT_EQ(rows.size(), 4) << i;
        for (const HtmlElement& row : rows)
            EXPECT_EQ(row.rowCells().size(), 3) << i;
    }
}

} // namespace
