// ctest-label: framework
#include "framework/xml/xml_node_copy.h"

#include "framework/xml/xml_helpers.h"

#include <gtest/gtest.h>

namespace {

XmlDocument parse(const QString& text)
{
    XmlDocument doc;
    // Also prints the parser's reason when the text fails to load.
    EXPECT_TRUE(XmlLoadText(doc, text)) << qPrintable(text) << qPrintable(doc.parseError().reason);
    return doc;
}

XmlNode select(const XmlNode& node, const char* query)
{
    const XmlNode n = XmlSelectSingleNode(node, QString::fromUtf8(query));
    // A miss is reported with the query text, but the null node is still returned, so the caller's
    // later checks fail on it.
    EXPECT_FALSE(n.isNull()) << query;
    return n;
}

TEST(XmlImport, CopiesIntoAnotherDocumentByQualifiedName)
{
    // The source has a DTD default attribute, an entity, and each kind of child content: text,
    // comment, CDATA, processing instruction, entity reference and element.
    XmlDocument source = parse(QStringLiteral(
        "<!DOCTYPE s [<!ATTLIST item kind CDATA 'default'><!ENTITY ent 'E'>]>"
        "<s xmlns:x='urn:x'><item id='1' x:flag='y'>a<!--c--><![CDATA[<d>]]><?pi data?>&ent;<sub/>b</item></s>"));
    XmlDocument target = parse(QStringLiteral("<t xmlns:x='urn:x'/>"));
    const XmlNode item = select(source, "//item");

    // A deep import copies the node and its subtree into target; the copy belongs to target but
    // has no parent until it is appended.
    const XmlNode deep = XmlImportNode(target, item, true);
    EXPECT_EQ(XmlGetOwnerDocument(deep).documentElement(), target.documentElement());
    EXPECT_TRUE(XmlGetParentNode(deep).isNull()); // not attached
    XmlAppendChild(target.documentElement(), deep);
    // The default from the document type and the entity reference are not copied.
    EXPECT_EQ(XmlGetXml(deep),
              QStringLiteral("<item id=\"1\" x:flag=\"y\">a<!--c--><![CDATA[<d>]]><?pi data?><sub/>b</item>"));
    // The prefixed attribute keeps its namespace URI in the copy.
    EXPECT_EQ(select(deep, "@x:flag").namespaceURI(), QStringLiteral("urn:x"));

    const XmlNode shallow = XmlImportNode(target, item, false);
    // A shallow import keeps the element and its attributes but none of its children.
    EXPECT_EQ(XmlGetXml(shallow), QStringLiteral("<item id=\"1\" x:flag=\"y\"/>"));

    // An attribute can be imported on its own and keeps its value.
    const XmlNode attribute = XmlImportNode(target, select(item, "@id"), false);
    EXPECT_EQ(attribute.nodeType(), XmlNodeType::Attribute);
    EXPECT_EQ(attribute.text(), QStringLiteral("1"));

    // A null source gives a null node instead of a copy.
    EXPECT_TRUE(XmlImportNode(target, XmlNode(), true).isNull());
    EXPECT_TRUE(XmlImportNode(target, source, true).isNull()); // a document is not copied
}

TEST(XmlImport, ElementDeclaringNamespacesTakesThemAlong)
{
    XmlDocument source = parse(QStringLiteral("<m xmlns='urn:m' xmlns:a='urn:a'><a:x/></m>"));
    XmlDocument target = parse(QStringLiteral("<t/>"));
    // The root declares a default and a prefixed namespace; the copy carries both declarations, so
    // its child a:x still resolves to urn:a inside the target.
    const XmlNode copy = XmlImportNode(target, source.documentElement(), true);
    XmlAppendChild(target.documentElement(), copy);
    EXPECT_EQ(XmlGetXml(copy), QStringLiteral("<m xmlns=\"urn:m\" xmlns:a=\"urn:a\"><a:x/></m>"));
    EXPECT_EQ(select(copy, "a:x").namespaceURI(), QStringLiteral("urn:a"));
}

TEST(XmlImport, InsertChildrenAfterKeepsSourceOrderAfterTheReference)
{
    XmlDocument source = parse(QStringLiteral("<s><a/><b/><c/></s>"));
    XmlDocument target = parse(QStringLiteral("<t><r/><after/></t>"));
    // The source's children land right after r in their original order, before <after/>.
    XmlInsertChildrenAfter(target, source.documentElement(), select(target, "/t/r"), true);
    EXPECT_EQ(XmlGetXml(target.documentElement()), QStringLiteral("<t><r/><a/><b/><c/><after/></t>"));

    // The source still holds its three children, so the earlier insert copied rather than moved
    // them; this call appends a second set of copies at the end of t.
    XmlCopyChildren(target, source.documentElement(), target.documentElement(), true);
    EXPECT_EQ(XmlGetXml(target.documentElement()), QStringLiteral("<t><r/><a/><b/><c/><after/><a/><b/><c/></t>"));
}

TEST(XmlInsert, AfterAReferenceOrAppendedWithout)
{
    XmlDocument doc = parse(QStringLiteral("<t><a/><b/></t>"));
    const XmlElement t = doc.documentElement();
    XmlInsertChildAfter(t, XmlCreateElement(doc, QStringLiteral("x")), select(t, "a"));
    // A null reference appends at the end, after b.
    XmlInsertChildAfter(t, XmlCreateElement(doc, QStringLiteral("y")), XmlNode());
    XmlInsertChildAfter(t, XmlCreateElement(doc, QStringLiteral("z")), select(t, "y"));
    // The sibling insert works from the reference alone, inserting into that node's parent.
    XmlInsertSiblingAfter(select(t, "z"), XmlCreateElement(doc, QStringLiteral("w")));
    EXPECT_EQ(XmlGetXml(t), QStringLiteral("<t><a/><x/><b/><y/><z/><w/></t>"));
    // Moving a node that is already in the tree.
    XmlInsertChildAfter(t, select(t, "a"), select(t, "w"));
    EXPECT_EQ(XmlGetXml(t), QStringLiteral("<t><x/><b/><y/><z/><w/><a/></t>"));
}

TEST(XmlRemove, ChildrenByQueryAndListsFromTheirParent)
{
    XmlDocument doc = parse(QStringLiteral("<r><res><file/><dependency/><file/><keep/></res><other><file/></other></r>"));
    const XmlNode res = select(doc, "//res");
    // Only res's direct file children go; the file under other is untouched.
    XmlRemoveChildren(res, QStringLiteral("file"));
    EXPECT_EQ(XmlGetXml(res), QStringLiteral("<res><dependency/><keep/></res>"));
    XmlRemoveListFromParent(res, XmlSelectNodes(res, QStringLiteral("dependency")));
    // An empty list removes nothing.
    XmlRemoveListFromParent(res, XmlNodeList());
    EXPECT_EQ(XmlGetXml(res), QStringLiteral("<res><keep/></res>"));

    // A node that is not a child stops the removal there; bad syntax removes nothing.
    EXPECT_THROW(XmlRemoveChildren(doc.documentElement(), QStringLiteral("//file")), CComException);
    EXPECT_THROW(XmlRemoveChildren(res, QStringLiteral("keep[")), CComException);
    EXPECT_EQ(XmlGetXml(res), QStringLiteral("<res><keep/></res>"));
}

TEST(XmlRemove, AllMatchingPrunesOnlyParentsLeftEmptyAndBare)
{
    struct Case
    {
        const char* before;
        const char* query;
        const char* after;
    };
    // Each row is a document, a query and the result. After the matches go, their parent goes too
    // only when it has no children and no attributes left; the parent above it is not looked at,
    // and the document element always stays.
    const Case cases[] = {
        {"<m><metadata><icon/></metadata><x/></m>", "//icon", "<m><x/></m>"},
        {"<m><metadata><icon/><schema/></metadata></m>", "//icon", "<m><metadata><schema/></metadata></m>"},
        {"<m><metadata a='1'><icon/></metadata></m>", "//icon", "<m><metadata a=\"1\"/></m>"},
        {"<m><icon/></m>", "//icon", "<m/>"}, // never the document element
        {"<m><g><metadata><icon/><icon/></metadata></g></m>", "//icon", "<m><g/></m>"}, // one level only
        {"<m><a><toolset/></a><b><toolset/></b></m>", "//toolset", "<m/>"},
        {"<m><a/></m>", "//icon", "<m><a/></m>"},
    };
    for (const Case& c : cases) {
        XmlDocument doc = parse(QString::fromUtf8(c.before));
        XmlRemoveAllMatching(doc, QString::fromUtf8(c.query));
        EXPECT_EQ(XmlGetXml(doc.documentElement()), QString::fromUtf8(c.after)) << c.before;
    }
    XmlDocument doc = parse(QStringLiteral("<m><icon/></m>"));
    // A bad query throws and leaves the matching node in place.
    EXPECT_THROW(XmlRemoveAllMatching(doc, QStringLiteral("//icon[")), CComException);
    EXPECT_EQ(XmlGetXml(doc.documentElement()), QStringLiteral("<m><icon/></m>"));
}

} // namespace
