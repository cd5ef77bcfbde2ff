// ctest-label: qmframe
// The formatter sources of the question preview, without the engine: the
// properties table from the configuration, a pool entry's page and an exam
// row's page.
#include "quizmint/core/preview_source.h"

#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_node_copy.h"
#include "model/questions/database_qa.h"

#include <gtest/gtest.h>

namespace {

// Builds a document from the given text. A load failure records a non-fatal failure showing the
// text, and the document is still returned, so the test goes on and fails later on the content.
XmlDocument parse(const QString& text)
{
    XmlDocument document;
    XmlCreateDocument(document);
    EXPECT_TRUE(XmlLoadText(document, text)) << qPrintable(text);
    return document;
}

// Strings, and properties of every kind the table knows.
const QString kConfig = QStringLiteral(R"(<Config>
  <strings><item id="title" name="Title"/><item id="kind1" name="With hardware"/><item id="sys" name="System"/></strings>
  <Common><Question><item type="2" name="#sys" attr="system"><enum>General</enum><enum>Electronics</enum></item></Question></Common>
  <metadata>
    <item name="#title" type="0" attr="title"/>
    <item name="Author" type="1" attr="author" path="author"/>
    <item name="Kind" type="2" attr="type"><enum>Ordinary</enum><enum>#kind1</enum></item>
    <item name="Level" type="3" attr="level"><enum data="7">High</enum><enum data="3">Low</enum></item>
    <item type="-2" name="/Config/Common/Question/item[@attr='system']"/>
    <item type="-2" name="/Config/[broken"/>
    <item name="Tool" type="1" attr="toolset"/>
  </metadata>
</Config>)");

// QA1 sits in group QAG and has metadata; QA2 sits one level deeper, in sub-group QAS; QA3 is at
// top level and has no metadata, so the tests can give it their own.
const QString kPool = QStringLiteral(R"(<questestinterop version="200">
  <item ident="QAG" title="Group">
    <item ident="QA1" title="One" type="1" score="1"><text>First question</text><answer sel="1">A</answer>
      <metadata type="1" level="3" system="-1" toolset="4"><author>Ann</author></metadata></item>
    <item ident="QAS" title="Sub"><item ident="QA2" title="Two" type="1"><text>Second question</text><answer sel="1">B</answer></item></item>
  </item>
  <item ident="QA3" title="Three" type="1"><text>Third question</text><answer sel="1">C</answer></item>
</questestinterop>)");

// SetUp parses both documents again before each test, because tests change them: tables write
// resolved labels back into the config, and ValuesByKind replaces QA3's metadata.
class PreviewSource : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = parse(kConfig);
        pool.document = parse(kPool);
        // Set so that a later test can pass the pool's own path as an ident and expect no
        // selection.
        pool.path = QStringLiteral("/pools/units.qadb");
    }
    // Builds the properties table of the pool entry with the given ident against the fixture's
    // config.
    QString table(const QString& ident) { return QmPreview::GetPropertiesSource(pool.SelectItem(ident), config); }

    XmlDocument config;
    CDatabaseQA pool;
};

} // namespace

TEST_F(PreviewSource, PropertiesOfAQuestionWithMetadata)
{
    // Trace for QA1: type="1" picks Kind's entry 1, "#kind1", shown as "With hardware"; level="3"
    // matches the entry with data="3", "Low"; system="-1" leaves System empty; Tool has no enum,
    // so the raw "4" is shown. Title comes from the item's title attribute, and Author from the
    // author element.
    EXPECT_EQ(table(QStringLiteral("QA1")), QStringLiteral("@qmProperties\r\n\r\n"
                                                           "@qmPropTab Title | One\r\n"
                                                           "@qmPropTab Author | Ann\r\n"
                                                           "@qmPropTab Kind | With hardware\r\n"
                                                           "@qmPropTab Level | Low\r\n"
                                                           "@qmPropTab System | \r\n"
                                                           "@qmPropTab Tool | 4\r\n"
                                                           "\r\n"));
    // The "#" labels were written back resolved, so the next table needs no lookup.
    EXPECT_EQ(XmlGetAttribute(XmlSelectSingleNode(config, QStringLiteral("/Config/metadata/item[1]")),
                              QStringLiteral("name")),
              QStringLiteral("Title"));
    // With the "title" string gone, the second table can only show "Title" because the label was
    // already stored resolved.
    XmlRemoveChild(XmlSelectSingleNode(config, QStringLiteral("/Config/strings")),
                   XmlSelectSingleNode(config, QStringLiteral("/Config/strings/item[@id='title']")));
    EXPECT_TRUE(table(QStringLiteral("QA1")).contains(QStringLiteral("@qmPropTab Title | One\r\n")));
}

TEST_F(PreviewSource, ValuesByKind)
{
    struct Case
    {
        const char* metadata;
        const char* line;
    };
    // Type 2: a missing attribute is entry 0, -1 is no value; a path wins over attr.
    for (const Case& c : {Case{"<metadata/>", "@qmPropTab Kind | Ordinary\r\n"},
                          Case{"<metadata type=\"-1\"/>", "@qmPropTab Kind | \r\n"},
                          Case{"<metadata system=\"1\"/>", "@qmPropTab System | Electronics\r\n"},
                          Case{"<metadata level=\"7\"/>", "@qmPropTab Level | High\r\n"},
                          Case{"<metadata level=\"5\"/>", "@qmPropTab Level | \r\n"},
                          Case{"<metadata author=\"attribute\"><author>element</author></metadata>",
                               "@qmPropTab Author | element\r\n"}}) {
        // Each case drops QA3's previous metadata first, so attributes from earlier cases cannot
        // carry over.
        const XmlNode element = pool.SelectItem(QStringLiteral("QA3"));
        XmlNode metadata = XmlSelectSingleNode(element, QStringLiteral("metadata"));
        if (!metadata.isNull())
            XmlRemoveChild(element, metadata);
        // The parsed metadata belongs to its own document, so it is imported as a deep copy into
        // the pool's document before it is appended.
        XmlAppendChild(element, XmlImportNode(pool.document, parse(QString::fromLatin1(c.metadata)).documentElement(), true));
        EXPECT_TRUE(table(QStringLiteral("QA3")).contains(QString::fromLatin1(c.line))) << c.metadata;
    }
}

TEST_F(PreviewSource, WithoutMetadataEveryValueIsBlankAndAPathThatSelectsNothingIsLeftOut)
{
    // A question with no metadata shows eight "<nbsp>" markers. This differs from the empty value
    // shown when metadata exists but holds -1 or an unmatched level.
    const QString blank = QStringLiteral("<nbsp>").repeated(8);
    const QString text = table(QStringLiteral("QA3"));
    for (const QString& label : {QStringLiteral("Title"), QStringLiteral("Author"), QStringLiteral("Kind"),
                                 QStringLiteral("Level"), QStringLiteral("System"), QStringLiteral("Tool")})
        EXPECT_TRUE(text.contains(QStringLiteral("@qmPropTab %1 | %2\r\n").arg(label, blank))) << qPrintable(label);
    // Seven metadata items give six lines, because the second type -2 item's path selects nothing.
    EXPECT_EQ(text.count(QStringLiteral("@qmPropTab")), 6);
    // With an empty configuration, no table is produced at all, not even the header.
    EXPECT_EQ(QmPreview::GetPropertiesSource(pool.SelectItem(QStringLiteral("QA3")), XmlDocument()), QString());
}

TEST_F(PreviewSource, PagesOfPoolEntriesAndRows)
{
    QString source;
    ASSERT_TRUE(QmPreview::GetPoolEntrySource(pool, QStringLiteral("QA1"), config, source));
    EXPECT_TRUE(source.startsWith(QmPreview::kHead + QStringLiteral("@qmQuestion\r\n")));
    EXPECT_TRUE(source.contains(QStringLiteral("First question")));
    EXPECT_TRUE(source.contains(QStringLiteral("@qmProperties")));

    // A group: every question below it, without a table.
    ASSERT_TRUE(QmPreview::GetPoolEntrySource(pool, QStringLiteral("QAG"), config, source));
    // The same source string is filled again. The group's page includes QA2, although it sits in
    // the nested sub-group.
    EXPECT_TRUE(source.contains(QStringLiteral("First question")));
    EXPECT_TRUE(source.contains(QStringLiteral("Second question")));
    EXPECT_FALSE(source.contains(QStringLiteral("@qmProperties")));
    // A pool's own entry (its path) selects nothing.
    EXPECT_FALSE(QmPreview::GetPoolEntrySource(pool, pool.path, config, source));

    // One row gives a question page with its table. Several rows give a page that starts with the
    // head but has no question marker and no tables.
    const QString one = QmPreview::GetRowSource(pool, {QStringLiteral("QA3")}, config);
    EXPECT_TRUE(one.contains(QStringLiteral("@qmQuestion\r\n")));
    EXPECT_TRUE(one.contains(QStringLiteral("@qmProperties")));
    const QString several = QmPreview::GetRowSource(pool, {QStringLiteral("QA1"), QStringLiteral("QA3")}, config);
    EXPECT_TRUE(several.startsWith(QmPreview::kHead));
    EXPECT_TRUE(several.contains(QStringLiteral("First question")));
    EXPECT_TRUE(several.contains(QStringLiteral("Third question")));
    EXPECT_FALSE(several.contains(QStringLiteral("@qmProperties")));
    EXPECT_FALSE(several.contains(QStringLiteral("@qmQuestion")));
    // An empty row list throws, and so does a list in which any ident is missing from the pool.
    EXPECT_THROW(QmPreview::GetRowSource(pool, {}, config), std::invalid_argument);
    EXPECT_THROW(QmPreview::GetRowSource(pool, {QStringLiteral("QA1"), QStringLiteral("QAX")}, config),
                 std::invalid_argument);
}
