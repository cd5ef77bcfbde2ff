// ctest-label: dzimport
// Removing entries of a database while what they hold moves one level up.
#include "question_fixture.h"

#include "framework/xml/xml_helpers.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The nesting of the items below the node as "A[B C] D" by ident.
QString shape(const XmlNode& node)
{
    QStringList parts;
    // Only direct item children are listed here, and deeper ones are reached by the recursion. For
    // that reason the items inside material and resources in the last case add nothing to the
    // shape.
    const XmlNodeList items = XmlSelectNodes(node, QStringLiteral("item"));
    for (int32_t i = 0; i < XmlGetLength(items); ++i) {
        const XmlNode item = XmlGetItem(items, i);
        // A leaf gives an empty inner shape and adds only its ident. For example, G holding a and
        // b, followed by c, gives "G[a b] c".
        const QString inner = shape(item);
        parts << XmlGetAttribute(item, QStringLiteral("ident")) + (inner.isEmpty() ? QString() : u'[' + inner + u']');
    }
    return parts.join(u' ');
}

// One removal scenario: the items to load, the idents to untick, the shape left afterwards and the
// count that RemoveItemsKeepingNested should return.
struct RemovalCase
{
    const char* what;
    const char* database;  // the items inside "questestinterop"
    QStringList unticked;  // children before their parents
    const char* expected;
    // Also decides whether the modified flag must end up set.
    int removed;
};

} // namespace

TEST(RemoveItemsKeepingNested, MovesWhatAnEntryHoldsUpBeforeRemovingIt)
{
    // In the first case, G's children move up after the sibling c, giving "c a b". Unticking only
    // G2 lifts G3 into G1. Idents that match nothing, including ones with quote characters, remove
    // nothing.
    const RemovalCase cases[] = {
        {"unticked group with ticked questions",
         R"(<item ident="G"><item ident="a" type="1"/><item ident="b" type="1"/></item><item ident="c" type="1"/>)",
         {u"G"_s}, "c a b", 1},
        {"unticked question in an unticked group",
         R"(<item ident="G"><item ident="a" type="1"/><item ident="b" type="1"/></item>)", {u"a"_s, u"G"_s}, "b", 2},
        {"groups three deep, all unticked",
         R"(<item ident="G1"><item ident="G2"><item ident="G3"><item ident="q" type="2"/></item></item></item>)",
         {u"G3"_s, u"G2"_s, u"G1"_s}, "q", 3},
        {"groups three deep, the middle one unticked",
         R"(<item ident="G1"><item ident="G2"><item ident="G3"><item ident="q" type="2"/></item></item></item>)",
         {u"G2"_s}, "G1[G3[q]]", 1},
        {"an ident no element has",
         R"(<item ident="G"><item ident="a" type="1"/></item>)", {u"nosuch"_s, u"a'\"b"_s}, "G[a]", 0},
        {"material and resource rows stay with their question",
         R"(<item ident="G"><item ident="a" type="1"><material><item ident="m">x</item></material>)"
         R"(<resources><item>img/a.png</item></resources></item></item>)",
         {u"G"_s}, "a", 1},
    };
    // Each case builds a fresh database, so neither removals nor the modified flag carry over
    // between cases.
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.what);
        CDatabaseQA database;
        ASSERT_TRUE(database.CreateDocument());
        // The cases hold only the items, so the root element is wrapped around them here.
        ASSERT_TRUE(XmlLoadText(database.document, QStringLiteral("<questestinterop>%1</questestinterop>")
                                                       .arg(QString::fromUtf8(c.database))));
        EXPECT_EQ(database.RemoveItemsKeepingNested(c.unticked), c.removed);
        EXPECT_EQ(shape(database.GetRoot()), QString::fromUtf8(c.expected));
        // The flag must stay false when nothing was removed.
        EXPECT_EQ(database.modified, c.removed > 0);
    }
}
