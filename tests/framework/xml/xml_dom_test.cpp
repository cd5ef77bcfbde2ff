// ctest-label: framework
#include "framework/xml/xml_dom.h"
#include "framework/xml/xml_walks.h"
#include "framework/xml/xml_helpers.h"

#include "tests/framework/xml/test_files.h"
#include "tests/support/test_environment.h"
#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "platform/save/safe_save.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Loads the text and, if parsing fails, records a non-fatal failure showing both the input and the
// parser's reason. The document is returned either way, so the calling test keeps running and
// fails on its own checks.
XmlDocument parse(const QString& text)
{
    XmlDocument doc;
    EXPECT_TRUE(XmlLoadText(doc, text)) << qPrintable(text) << qPrintable(doc.parseError().reason);
    return doc;
}

// Gives one label per node in list order. An element is labelled by its identifier attribute, or
// by its node name if it has none. Any other node uses its node name. For example, an attribute
// node selected by //resource/@adlcp:scormtype is labelled "adlcp:scormtype", and a title element
// without an identifier is labelled "title".
QStringList names(const XmlNodeList& list)
{
    QStringList out;
    for (int32_t i = 0; i < list.length(); ++i) {
        const XmlNode n = list.item(i);
        out << (n.isElement() ? n.attribute(QStringLiteral("identifier")).value_or(n.nodeName()) : n.nodeName());
    }
    return out;
}

// Little-endian UTF-16 of ASCII text, written out byte by byte.
QByteArray utf16le(const char* ascii)
{
    QByteArray out;
    // Each ASCII byte is followed by a zero byte, so "<" becomes 3C 00. No byte order mark is
    // added here; the caller puts FF FE in front.
    for (const char* p = ascii; *p; ++p) {
        out.append(*p);
        out.append('\0');
    }
    return out;
}


// The manifest declares a default namespace, yet plain names still match in the default selection
// language. XPathModeMatchesExpandedNames shows the opposite once XPath mode is set.
TEST(XmlQueries, DefaultNamespaceManifestAnswersPlainNames)
{
    XmlDocument doc;
    ASSERT_TRUE(XmlLoadFile(doc, TestSupport::dataPath(QStringLiteral("xml/manifest_default_ns.xml")), false));
    const XmlNode organizations = XmlSelectSingleNode(doc, QStringLiteral("/manifest/organizations"));
    ASSERT_FALSE(organizations.isNull());
    EXPECT_EQ(XmlGetAttribute(organizations, QStringLiteral("default")), QStringLiteral("O1"));

    // Each case pairs a query with the labels that names() should produce for its result.
    struct Case
    {
        const char* query;
        QStringList expected;
    };
    // The union case expects document order, so I2 comes before R1. The count case matches only an
    // element with exactly two item children, because 2 div 2 = 1. The last case is evaluated from
    // the document node, whose only element child is manifest, so metadata/schema finds nothing.
    const Case cases[] = {
        {"//item", {QStringLiteral("I1"), QStringLiteral("I2")}},
        {"/manifest/organizations/organization/item[2]", {QStringLiteral("I2")}},
        {"//item[@identifierref='R1']/title", {QStringLiteral("title")}},
        {"//resource[@adlcp:scormtype='sco']", {QStringLiteral("R1")}},
        {"//resource/@adlcp:scormtype", {QStringLiteral("adlcp:scormtype"), QStringLiteral("adlcp:scormtype")}},
        {"//resource[file/@href = 'b.htm']", {QStringLiteral("R2")}},
        {"//item[position() = last()] | //resource[1]", {QStringLiteral("I2"), QStringLiteral("R1")}},
        {"//*[count(item) div 2 = 1]", {QStringLiteral("O1")}},
        {"//title[contains(text(), 'Sec')]/..", {QStringLiteral("I2")}},
        {"//item[2]/preceding-sibling::item", {QStringLiteral("I1")}},
        {"//file/ancestor::resources", {QStringLiteral("resources")}},
        {"metadata/schema", {}}, // relative to the document: no such child
    };
    for (const Case& c : cases) {
        XmlNodeList list;
        // A query that matches nothing still returns Ok, with an empty list.
        ASSERT_EQ(doc.selectNodes(QString::fromUtf8(c.query), &list), XmlHr::Ok) << c.query;
        EXPECT_EQ(names(list), c.expected) << c.query;
    }
    // Relative to a node.
    const XmlNode root = doc.documentElement();
    // The same path that found nothing from the document resolves when it starts at the root
    // element.
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(root, QStringLiteral("metadata/schema"))), QStringLiteral("ADL SCORM"));
}

TEST(XmlQueries, XPathModeMatchesExpandedNames)
{
    XmlDocument doc;
    XmlCreateDocument(doc);
    // The selection language is set before loading and still applies to the tree loaded
    // afterwards. The comment after the root element shows that trailing misc content is accepted.
    XmlSetProperty(doc, QStringLiteral("SelectionLanguage"), QStringLiteral("XPath"));
    ASSERT_TRUE(XmlLoadText(doc, QStringLiteral("<a xmlns='urn:x'><b/></a><!-- -->")));
    // In XPath mode an unprefixed name means no namespace, so /a/b misses elements in urn:x. A
    // local-name() test reaches them.
    EXPECT_TRUE(XmlSelectSingleNode(doc, QStringLiteral("/a/b")).isNull());
    EXPECT_FALSE(XmlSelectSingleNode(doc, QStringLiteral("/*[local-name()='a']/*")).isNull());

    XmlDocument plain = parse(QStringLiteral("<a><b/></a>"));
    plain.setProperty(QStringLiteral("SelectionLanguage"), QStringLiteral("XPath"));
    // Without any namespace in the document, plain names match in XPath mode too.
    EXPECT_FALSE(XmlSelectSingleNode(plain, QStringLiteral("/a/b")).isNull());
}

TEST(XmlQueries, ResultListIsASnapshot)
{
    XmlDocument doc = parse(QStringLiteral("<r><a/><a/><a/></r>"));
    const XmlNodeList list = XmlSelectNodes(doc, QStringLiteral("//a"));
    // Detaching the first match afterwards leaves the list at its original length of three. The
    // detached node reports no parent, and an index one past the end gives a null node.
    XmlRemoveChild(doc.documentElement(), list.item(0));
    EXPECT_EQ(list.length(), 3);
    EXPECT_TRUE(list.item(0).parentNode().isNull());
    EXPECT_TRUE(list.item(3).isNull());
}

// Each query answers from its own node and that node's document, with
// positions counted afresh, also over a tree its document replaced, and
// while other threads query the same document.
TEST(XmlQueries, EachQueryAnswersFromItsOwnNodeAndDocument)
{
    XmlDocument doc = parse(QStringLiteral("<r><a n='1'><b/><b/></a><a n='2'><b/></a></r>"));
    const XmlNode second = XmlSelectSingleNode(doc, QStringLiteral("//a[@n='2']"));
    EXPECT_EQ(XmlSelectNodes(second, QStringLiteral("b")).length(), 1);
    EXPECT_EQ(XmlSelectNodes(doc, QStringLiteral("//b")).length(), 3);
    EXPECT_EQ(XmlGetAttribute(XmlSelectSingleNode(doc, QStringLiteral("//a[last()]")), QStringLiteral("n")), u"2");
    EXPECT_EQ(XmlGetAttribute(XmlSelectSingleNode(second, QStringLiteral("../a[1]")), QStringLiteral("n")), u"1");

    // Reloading gives doc a new tree, but second still belongs to the old one. Its relative query
    // still finds one b, and its absolute /r/a reaches the old root's two a elements, while doc
    // sees only the new single a.
    ASSERT_TRUE(XmlLoadText(doc, QStringLiteral("<r><a n='3'/></r>")));
    EXPECT_EQ(XmlSelectNodes(doc, QStringLiteral("//a")).length(), 1);
    EXPECT_EQ(XmlSelectNodes(second, QStringLiteral("b")).length(), 1);
    EXPECT_EQ(XmlSelectNodes(second, QStringLiteral("/r/a")).length(), 2) << "the replaced tree's own root";
    EXPECT_EQ(XmlSelectNodes(doc, QStringLiteral("/r/a")).length(), 1);

    // Four threads each run the same query 500 times on one document. Any result other than
    // exactly one node is counted in an atomic, because several threads increment it at once.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                if (XmlSelectNodes(doc, QStringLiteral("//a[@n='3']")).length() != 1)
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST(XmlWalks, ElementsByTheirNamesAsWrittenInDocumentOrder)
{
    // Names compare as written: a default namespace keeps the plain name, a
    // prefix is part of it.
    const XmlDocument doc = parse(QStringLiteral(
        "<r xmlns:p='urn:p'><item identifier='1'><item identifier='2'/></item>"
        "<global><feedback identifier='3'/><x><feedback identifier='4'/></x></global>"
        "<p:item identifier='5'/><s xmlns='urn:d'><item identifier='6'/><global><feedback identifier='7'/></global></s>"
        "<!--item--><feedback identifier='8'/><item identifier='9'>text</item></r>"));
    // A missing identifier shows up as an empty string, so the root r produces one empty entry
    // instead of none.
    const auto identifiers = [](const std::vector<XmlNode>& nodes) {
        QStringList out;
        for (const XmlNode& n : nodes)
            out << n.attribute(QStringLiteral("identifier")).value_or(QString());
        return out;
    };
    const XmlNode root = XmlGetDocumentElement(doc);
    // The search covers the descendants of from in document order; the document's root element
    // counts for a document start, but a start element is not matched itself. A non-empty parent
    // keeps only matches whose parent has that name as written. Under that rule, feedback 4
    // (parent x) and feedback 8 (parent r) are excluded. Feedback 7 stays, because its parent
    // global is in a default namespace and keeps its plain name.
    const struct
    {
        XmlNode from;
        const char* name;
        const char* parent;
        QStringList expected;
    } cases[] = {
        {doc, "item", "", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("9")}},
        {doc, "p:item", "", {QStringLiteral("5")}},
        {doc, "feedback", "global", {QStringLiteral("3"), QStringLiteral("7")}},
        {XmlSelectSingleNode(doc, QStringLiteral("/r/global")), "feedback", "global", {QStringLiteral("3")}},
        {XmlSelectSingleNode(doc, QStringLiteral("/r/item")), "item", "", {QStringLiteral("2")}},
        {doc, "r", "", {QString()}},
        {XmlNode(), "item", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " under " + c.parent);
        EXPECT_EQ(identifiers(XmlElementsNamed(c.from, QString::fromLatin1(c.name), QString::fromLatin1(c.parent))),
                  c.expected);
    }
    // Called with the parent argument left out from the root element, the search finds the same
    // four items as the document start with an empty parent.
    EXPECT_EQ(XmlElementsNamed(root, QStringLiteral("item")).size(), 4u);

    // Among the children only.
    const struct
    {
        XmlNode from;
        const char* name;
        QStringList expected;
    } childCases[] = {
        {root, "item", {QStringLiteral("1"), QStringLiteral("9")}},
        {root, "p:item", {QStringLiteral("5")}},
        {XmlSelectSingleNode(doc, QStringLiteral("/r/*[4]")), "item", {QStringLiteral("6")}},
        {XmlSelectSingleNode(doc, QStringLiteral("/r/global")), "feedback", {QStringLiteral("3")}},
        {doc, "r", {QString()}},
        {root, "none", {}},
        {XmlNode(), "item", {}},
        {XmlSelectSingleNode(doc, QStringLiteral("/r/item[2]/text()")), "item", {}},
    };
    for (const auto& c : childCases) {
        SCOPED_TRACE(std::string(c.name) + " as child");
        EXPECT_EQ(identifiers(XmlChildElementsNamed(c.from, QString::fromLatin1(c.name))), c.expected);
    }

    // The first one taken ends the walk: nothing after it is offered.
    QStringList offered;
    // take(wanted) builds a predicate that records every identifier it is offered and accepts the
    // one equal to wanted. offered is captured by reference so the test can inspect it afterwards;
    // wanted points to a string literal, so copying the pointer is enough.
    const auto take = [&](const char* wanted) {
        return [&offered, wanted](const XmlNode& n) {
            offered << n.attribute(QStringLiteral("identifier")).value_or(QString());
            return offered.last() == QLatin1String(wanted);
        };
    };
    // The walk stops at the first accepted element, so item 1 is offered and refused, item 2 is
    // taken, and items 6 and 9 are never offered.
    EXPECT_EQ(XmlFirstElementNamed(doc, QStringLiteral("item"), QString(), take("2"))
                  .attribute(QStringLiteral("identifier")),
              QStringLiteral("2"));
    EXPECT_EQ(offered, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    offered.clear();
    // The parent filter is applied before the predicate: feedback 4 and 8 are never offered, only
    // 3 and then 7.
    EXPECT_EQ(XmlFirstElementNamed(doc, QStringLiteral("feedback"), QStringLiteral("global"), take("7"))
                  .attribute(QStringLiteral("identifier")),
              QStringLiteral("7"));
    EXPECT_EQ(offered, QStringList({QStringLiteral("3"), QStringLiteral("7")}));
    offered.clear();
    // When nothing is accepted, all four items are offered and the result is a null node.
    EXPECT_TRUE(XmlFirstElementNamed(doc, QStringLiteral("item"), QString(), take("none")).isNull());
    EXPECT_EQ(offered.size(), 4);
    EXPECT_TRUE(XmlFirstElementNamed(XmlNode(), QStringLiteral("item"), QString(), take("1")).isNull());

    // A child of any prefix or namespace counts; grandchildren, comments and text do not.
    EXPECT_TRUE(XmlHasChildElementWithLocalName(root, QStringLiteral("item")));
    EXPECT_TRUE(XmlHasChildElementWithLocalName(XmlSelectSingleNode(doc, QStringLiteral("/r/item")), QStringLiteral("item")));
    EXPECT_FALSE(XmlHasChildElementWithLocalName(XmlSelectSingleNode(doc, QStringLiteral("/r/global")), QStringLiteral("item")));
    EXPECT_FALSE(XmlHasChildElementWithLocalName(XmlSelectSingleNode(doc, QStringLiteral("/r/item[2]")), QStringLiteral("item")));
    const XmlDocument prefixed = parse(QStringLiteral("<a xmlns:q='urn:q'><q:item/></a>"));
    EXPECT_TRUE(XmlHasChildElementWithLocalName(XmlGetDocumentElement(prefixed), QStringLiteral("item")));
    EXPECT_FALSE(XmlHasChildElementWithLocalName(XmlGetDocumentElement(prefixed), QStringLiteral("q")));
}

// This checks attribute values from several sources: an internal entity, character and predefined
// references, and a non-ASCII attribute name. An empty value comes back as an empty string, while
// an absent attribute gives nullopt. The lookup uses the qualified name, so "n" misses p:n. A
// namespace declaration can be read like any other attribute.
TEST(XmlDom, AttributeValuesWhateverTheyAreWrittenWith)
{
    const XmlDocument doc = parse(QString::fromUtf8(
        "<!DOCTYPE r [<!ENTITY e 'x'>]>"
        "<r a='1&e;2' b='&amp;&#65;&lt;' c='' d='plain' \xc3\xa9t\xc3\xa9='\xc3\xa9' xmlns:p='urn:p' p:n='q'/>"));
    const XmlNode r = XmlGetDocumentElement(doc);
    const struct
    {
        const char* name;
        std::optional<QString> value;
    } cases[] = {
        {"a", QStringLiteral("1x2")},       {"b", QStringLiteral("&A<")}, {"c", QString()},
        {"d", QStringLiteral("plain")},     {"\xc3\xa9t\xc3\xa9", QString::fromUtf8("\xc3\xa9")},
        {"p:n", QStringLiteral("q")},       {"n", std::nullopt},         {"dd", std::nullopt},
        {"xmlns:p", QStringLiteral("urn:p")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.attribute(QString::fromUtf8(c.name)), c.value);
    }
}

TEST(XmlDom, RemovedNodesStayUsableAfterTheirDocumentIsReplaced)
{
    XmlDocument doc = parse(QStringLiteral("<r xmlns:p='urn:p'><p:a x='1'>text</p:a></r>"));
    XmlNode a = XmlRemoveChild(doc.documentElement(), doc.documentElement().firstChild());
    const XmlNode text = a.firstChild();
    ASSERT_TRUE(XmlLoadText(doc, QStringLiteral("<other/>")));
    XmlDocument kept = doc; // the old tree lives as long as handles hold it
    doc = XmlDocument();
    EXPECT_EQ(a.namespaceURI(), QStringLiteral("urn:p"));
    // Once detached, the element has no ancestor declaring p, so its own serialization carries
    // xmlns:p.
    EXPECT_EQ(a.xml(), QStringLiteral("<p:a xmlns:p=\"urn:p\" x=\"1\">text</p:a>"));
    EXPECT_EQ(text.text(), QStringLiteral("text"));
    EXPECT_EQ(kept.documentElement().nodeName(), QStringLiteral("other"));
}

TEST(XmlDom, InsertedElementsJoinTheNamespacesOfTheirNewPlace)
{
    XmlDocument doc = parse(QStringLiteral("<m xmlns='urn:m' xmlns:q='urn:q'/>"));
    const XmlElement root = doc.documentElement();
    // The new element's namespace equals the root's default namespace, so it serializes as plain
    // <child/>. The q:item element picks up urn:q from the q prefix declared on its new parent.
    XmlNode inNs = XmlCreateNode(doc, 1, QStringLiteral("child"), QStringLiteral("urn:m"));
    XmlAppendChild(root, inNs);
    XmlNode prefixed = XmlCreateElement(doc, QStringLiteral("q:item"));
    XmlAppendChild(root, prefixed);
    EXPECT_EQ(inNs.namespaceURI(), QStringLiteral("urn:m"));
    EXPECT_EQ(prefixed.namespaceURI(), QStringLiteral("urn:q"));
    EXPECT_EQ(prefixed.prefix(), QStringLiteral("q"));
    // No declaration repeated below the one already in scope.
    EXPECT_EQ(root.xml(), QStringLiteral("<m xmlns=\"urn:m\" xmlns:q=\"urn:q\"><child/><q:item/></m>"));
    // Both declared URIs are listed, urn:m first.
    EXPECT_EQ(XmlGetNamespaces(doc), (QStringList{QStringLiteral("urn:m"), QStringLiteral("urn:q")}));
}

TEST(XmlDom, NodesMovedAroundKeepTheirNamespaces)
{
    XmlDocument doc = parse(QStringLiteral("<r xmlns:p='urn:p'><h xmlns:p='urn:p'><p:c/></h></r>"));
    const XmlElement r = doc.documentElement();
    const XmlNode h = r.firstChild();
    const XmlNode c = XmlRemoveChild(h, h.firstChild());
    // Re-appending h under r drops its duplicate xmlns:p, because r already declares the same
    // binding.
    XmlAppendChild(r, XmlRemoveChild(r, h)); // the copy of the declaration on h is dropped here
    EXPECT_EQ(XmlGetXml(r), QStringLiteral("<r xmlns:p=\"urn:p\"><h/></r>"));
    EXPECT_EQ(c.namespaceURI(), QStringLiteral("urn:p"));
    // The detached p:c still resolves urn:p and writes its own declaration when serialized alone.
    EXPECT_EQ(XmlGetXml(c), QStringLiteral("<p:c xmlns:p=\"urn:p\"/>"));

    // A declaration still used cannot be removed; an unused one can.
    XmlAppendChild(h, c);
    // Removing a declaration that a descendant still uses throws a CComException. The same removal
    // succeeds once p:c is detached again.
    EXPECT_THROW(XmlRemoveElementAttribute(r, QStringLiteral("xmlns:p")), CComException);
    XmlRemoveChild(h, c);
    XmlRemoveElementAttribute(r, QStringLiteral("xmlns:p"));
    EXPECT_EQ(XmlGetXml(r), QStringLiteral("<r><h/></r>"));

    // A fragment hands over its children and stays empty.
    XmlNode fragment;
    ASSERT_EQ(doc.createDocumentFragment(&fragment), XmlHr::Ok);
    XmlAppendChild(fragment, XmlCreateElement(doc, QStringLiteral("f1")));
    XmlAppendChild(fragment, XmlCreateElement(doc, QStringLiteral("f2")));
    // Inserting a fragment moves its children, in order, in front of h and leaves the fragment
    // empty.
    XmlInsertBefore(r, fragment, h);
    EXPECT_EQ(XmlGetXml(r), QStringLiteral("<r><f1/><f2/><h/></r>"));
    EXPECT_FALSE(fragment.hasChildNodes());
}

TEST(XmlDom, TextNodesAreNeverMergedAwayUnderAHandle)
{
    XmlDocument doc = parse(QStringLiteral("<r>a</r>"));
    XmlNode t1, t2;
    ASSERT_EQ(doc.createTextNode(QStringLiteral("b"), &t1), XmlHr::Ok);
    ASSERT_EQ(doc.createTextNode(QStringLiteral("c"), &t2), XmlHr::Ok);
    XmlAppendChild(doc.documentElement(), t1);
    XmlAppendChild(doc.documentElement(), t2);
    // The three adjacent text nodes remain separate, so changing t1 alters only its own part of
    // the joined "aBc".
    XmlSetText(t1, QStringLiteral("B"));
    EXPECT_EQ(XmlGetText(doc.documentElement()), QStringLiteral("aBc"));
    // Setting the element's text replaces its children, but the detached t2 handle still holds
    // "c".
    XmlSetText(doc.documentElement(), QStringLiteral("new"));
    EXPECT_EQ(t2.text(), QStringLiteral("c"));
    EXPECT_EQ(doc.documentElement().xml(), QStringLiteral("<r>new</r>"));
}

TEST(XmlDom, DocumentTakesOneRootAndNoText)
{
    XmlDocument doc;
    XmlCreateDocument(doc);
    XmlNode pi;
    ASSERT_EQ(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\""), &pi),
              XmlHr::Ok);
    XmlAppendChild(doc, pi);
    // Inserted before nothing: placed last, after the declaration.
    XmlNode root = XmlInsertBefore(doc, XmlCreateElement(doc, QStringLiteral("questestinterop")), XmlNode());
    EXPECT_EQ(XmlGetDocumentElement(doc), root);
    // A second element or any text directly under the document throws a CComException. The
    // serialization then ends each top-level line with CRLF.
    EXPECT_THROW(XmlAppendChild(doc, XmlCreateElement(doc, QStringLiteral("second"))), CComException);
    XmlNode text;
    doc.createTextNode(QStringLiteral("x"), &text);
    EXPECT_THROW(XmlAppendChild(doc, text), CComException);
    EXPECT_EQ(XmlGetXml(doc), QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<questestinterop/>\r\n"));
}

TEST(XmlDom, ParsingReachesNoOutsideResources)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    writeBytes(secret, "SECRET");
    const QString dtd = dir.filePath(QStringLiteral("defaults.dtd"));
    writeBytes(dtd, "<!ATTLIST r added CDATA 'from-dtd'>");
    // The DOCTYPE points at an external DTD that would default an attribute, and declares an
    // external entity naming a local file. The load's return value is ignored; the assertion on
    // the root checks that parsing still produced a tree. Neither the entity's content nor the DTD
    // default may appear in it.
    const QString text = QStringLiteral("<!DOCTYPE r SYSTEM '%1' [<!ENTITY e SYSTEM '%2'>]><r>&e;</r>")
                             .arg(QUrl::fromLocalFile(dtd).toString(), QUrl::fromLocalFile(secret).toString());
    XmlDocument doc;
    XmlLoadText(doc, text);
    const XmlElement r = doc.documentElement();
    ASSERT_FALSE(r.isNull()) << qPrintable(doc.parseError().reason);
    EXPECT_FALSE(XmlGetText(r).contains(QStringLiteral("SECRET")));
    EXPECT_FALSE(r.attribute(QStringLiteral("added")).has_value());

    // Only local files are loaded.
    XmlDocument remote;
    // A source given as a URL rather than a local path fails to load and sets a non-zero error
    // code.
    EXPECT_FALSE(XmlLoadFile(remote, QStringLiteral("http://127.0.0.1:9/x.xml"), false));
    EXPECT_NE(remote.parseError().errorCode, 0);
}

TEST(XmlDom, NestingBeyondTheParsersLimitIsRefusedWithAReadableReason)
{
    const auto nested = [](int depth) {
        return QStringLiteral("<i>").repeated(depth) + QStringLiteral("</i>").repeated(depth);
    };
    XmlDocument doc;
    EXPECT_TRUE(XmlLoadText(doc, nested(256))) << qPrintable(doc.parseError().reason);
    EXPECT_FALSE(XmlLoadText(doc, nested(500)));
    EXPECT_EQ(doc.parseError().reason, QStringLiteral("Elements are nested deeper than 256 levels."));
    EXPECT_EQ(doc.parseError().line, 1);
}

TEST(XmlDom, LoadedDeclarationIsKeptAndChoosesTheSavedEncoding)
{
    QTemporaryDir dir;
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    // Without a declaration, é is written as UTF-8 C3 A9. Under ISO-8859-1 it becomes the single
    // byte E9, and the euro sign, which Latin-1 lacks, becomes &#8364; (0x20AC). Under UTF-16 the
    // output is FF FE followed by little-endian units. Every case ends in CRLF.
    const Case cases[] = {
        {QStringLiteral("<r a='\u00e9'/>"), QByteArray("<r a=\"\xC3\xA9\"/>\r\n")},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\u00e9\u20ac</r>"),
         QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r>\xE9&#8364;</r>\r\n")},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>"),
         QByteArray("\xFF\xFE") + utf16le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<r/>\r\n")},
    };
    for (const Case& c : cases) {
        XmlDocument doc = parse(c.text);
        // Every case writes to the same path, so each save must replace the previous file.
        const QString path = dir.filePath(QStringLiteral("out.xml"));
        ASSERT_TRUE(XmlSave(doc, path));
        EXPECT_EQ(readBytes(path), c.bytes) << qPrintable(c.text);
        // What was written loads again to the same document.
        XmlDocument again;
        ASSERT_TRUE(XmlLoadFile(again, path, false)) << qPrintable(again.parseError().reason);
        EXPECT_EQ(again.xml(), doc.xml());
    }
}

TEST(XmlDom, SaveReplacesTheFileKeepingItsModeAndReportsDeviceFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.xml"));
    writeBytes(path, "old");
    // The file is given mode 0640 before the save so the test can check that the replaced file
    // keeps that mode.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    XmlDocument doc = parse(QStringLiteral("<r/>"));
    EXPECT_EQ(doc.save(path), XmlHr::Ok);
    EXPECT_EQ(readBytes(path), QByteArray("<r/>\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    QBuffer closed; // never opened: every write fails
    // Writing to an unopened device reports a negative result rather than Ok.
    EXPECT_LT(doc.saveToDevice(closed), 0);
}

// Whatever text a document is given, in whichever encoding it is written,
// what it writes loads again, with the characters XML 1.0 forbids mended.
TEST(XmlDom, ForbiddenCharactersAreMendedSoTheDocumentLoadsAgain)
{
    struct Case
    {
        const char* name;
        QString given;
        QString stored;
    };
    // lone is a high surrogate with no low half; pair is one character outside the BMP, stored as
    // two UTF-16 units.
    const QChar lone = QChar(char16_t(0xD800));
    const QString pair = QString::fromUcs4(U"\U0001D538");
    // Vertical tab and form feed become line feeds. Other C0 controls, including NUL, are dropped.
    // Tab, LF and CR are kept. Lone surrogates become U+FFFD, a valid pair is kept, and U+FFFE and
    // U+FFFF are dropped.
    const Case cases[] = {
        {"vertical tab", QStringLiteral("line\u000Bbreak"), QStringLiteral("line\nbreak")},
        {"form feed", QStringLiteral("page\u000Cbreak"), QStringLiteral("page\nbreak")},
        {"other controls", QStringLiteral("a\u0001b\u0008c\u001Fd\u0000e"), QStringLiteral("abcde")},
        {"tab, line feed, return stay", QStringLiteral("a\tb\nc\rd"), QStringLiteral("a\tb\nc\rd")},
        {"lone high surrogate", QStringLiteral("x") + lone + QStringLiteral("y"), QStringLiteral("x\uFFFDy")},
        {"lone low surrogate at the end", QStringLiteral("x") + QChar(char16_t(0xDC00)), QStringLiteral("x\uFFFD")},
        {"pair outside the BMP stays", pair + QStringLiteral("\u00E4"), pair + QStringLiteral("\u00E4")},
        {"non-characters", QStringLiteral("a\uFFFEb\uFFFFc"), QStringLiteral("abc")},
    };
    for (const char* encoding : {"", "UTF-8", "UTF-16", "ISO-8859-1"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + encoding);
            // The empty encoding name produces a document without a declaration; the others
            // declare that encoding.
            XmlDocument doc = parse(*encoding ? QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><r/>").arg(QLatin1String(encoding))
                                              : QStringLiteral("<r/>"));
            XmlNode root = doc.documentElement();
            XmlNode element, comment, cdata;
            ASSERT_EQ(doc.createElement(QStringLiteral("t"), &element), XmlHr::Ok);
            // The same text goes into element text, an attribute, a comment and a CDATA section.
            // All of them must survive serialization for the reload to parse.
            ASSERT_EQ(element.setText(c.given), XmlHr::Ok);
            ASSERT_EQ(element.setAttribute(QStringLiteral("a"), c.given), XmlHr::Ok);
            ASSERT_EQ(root.appendChild(element), XmlHr::Ok);
            ASSERT_EQ(doc.createComment(c.given, &comment), XmlHr::Ok);
            ASSERT_EQ(root.appendChild(comment), XmlHr::Ok);
            ASSERT_EQ(doc.createCDATASection(c.given, &cdata), XmlHr::Ok);
            ASSERT_EQ(root.appendChild(cdata), XmlHr::Ok);

            QByteArray bytes;
            ASSERT_EQ(doc.serialize(&bytes), XmlHr::Ok);
            XmlDocument again;
            XmlCreateDocument(again);
            bool parsed = false;
            // The returned status and the parsed flag are separate: Ok with parsed set is what
            // shows the bytes were well-formed. On failure, the bytes are shown in hex.
            ASSERT_EQ(again.loadBytes(bytes, QString(), &parsed), XmlHr::Ok) << bytes.toHex().constData();
            ASSERT_TRUE(parsed) << qPrintable(again.parseError().reason);
            const XmlNode t = XmlSelectSingleNode(again, QStringLiteral("r/t"));
            // Latin-1 holds the characters beyond it as references, which read back the same.
            EXPECT_EQ(t.text(), c.stored);
            EXPECT_EQ(t.attribute(QStringLiteral("a")).value_or(QString()), c.stored);
            // A comment holds no references: a character Latin-1 lacks cannot come back there, and a
            // carriage return comes back as a line feed, as every parser reads line ends.
            if (QByteArray(encoding) != "ISO-8859-1") {
                // This is a copy because replace works in place and c.stored is const.
                QString comment = c.stored;
                EXPECT_EQ(XmlSelectSingleNode(again, QStringLiteral("r/comment()")).text(), comment.replace(u'\r', u'\n'));
            }
        }
    }
}

} // namespace

namespace {

// Installs itself as the user message reporter while it exists and removes itself on destruction.
// Every reported text is collected in order.
class RecordedMessages final : public IErrorReporter
{
public:
    RecordedMessages() { SetUserMessageReporter(this); }
    ~RecordedMessages() { SetUserMessageReporter(nullptr); }
    void Report(const QString& text) override { texts.append(text); }
    QStringList texts;
};

} // namespace

// A document cut by a killed in-place save loads with the saved content, and
// the person is told once that it was restored.
TEST(XmlDom, DocumentCutByAnInterruptedSaveLoadsWholeAndSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // XDG_STATE_HOME is pointed inside the temporary folder so the save's state copies go there.
    // The previous value is kept for restoring at the end.
    const QByteArray oldState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    const QString path = dir.filePath(QStringLiteral("db.qadb"));
    const QByteArray saved = "<?xml version=\"1.0\"?><questions><item id=\"a\">complete</item></questions>";
    writeBytes(path, "<?xml version=\"1.0\"?><questions/>");

    // An in-place save (the folder takes no new file) leaves its copy in the
    // state folder; marking it pending and cutting the file is what a kill
    // in the middle of the overwrite leaves behind.
    SafeSave::Testing::InjectFaults({EACCES, 0, 0});
    ASSERT_FALSE(SafeSave::SaveBytes(path, saved).failed());
    // Faults are cleared right after the save so the later loads run without them.
    SafeSave::Testing::ClearFaults();
    // Exactly one copy folder must exist, so that copy is the one made by this save.
    const QStringList copies = QDir(SafeSave::StateFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = SafeSave::StateFolder() + u'/' + copies[0];
    writeBytes(copy + QStringLiteral("/new"), saved);
    // The pending file holds the target's absolute path and the saved size, one per line.
    writeBytes(copy + QStringLiteral("/pending"),
               QFile::encodeName(QFileInfo(path).absoluteFilePath()) + "\n" + QByteArray::number(saved.size()) + "\n");
    // Only the first 30 bytes are left in the file, which cuts it short of its root's end.
    writeBytes(path, saved.left(30));

    {
        // The reporter lives in this block only, so it is removed before the environment is
        // restored.
        RecordedMessages messages;
        XmlDocument doc;
        // The cut file loads with the full saved content, and exactly one message naming the file
        // is reported.
        ASSERT_TRUE(XmlLoadFile(doc, path, false)) << qPrintable(doc.parseError().reason);
        EXPECT_EQ(XmlGetText(XmlSelectSingleNode(doc.documentElement(), QStringLiteral("item"))),
                  QStringLiteral("complete"));
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].contains(path)) << qPrintable(messages.texts[0]);

        // Once restored, later loads have nothing to say.
        XmlDocument again;
        ASSERT_TRUE(XmlLoadFile(again, path, false));
        EXPECT_EQ(messages.texts.size(), 1);
    }
    // qgetenv cannot tell an unset variable from an empty one, so an empty previous value is
    // treated as unset.
    qputenv("XDG_STATE_HOME", oldState);
    if (oldState.isEmpty())
        qunsetenv("XDG_STATE_HOME");
}
