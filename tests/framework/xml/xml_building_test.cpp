// ctest-label: duzedorivu
// Building documents node by node and exchanging values of any type.
#include "framework/xml/xml_exchange.h"
#include "framework/xml/xml_helpers.h"

#include <QSize>

#include <gtest/gtest.h>

namespace {

// A parse failure is recorded along with the text, but the document is still returned.
XmlDocument parse(const QString& text)
{
    XmlDocument doc;
    EXPECT_TRUE(XmlLoadText(doc, text)) << qPrintable(text);
    return doc;
}

QString xmlOf(const XmlNode& node)
{
    return node.xml();
}

} // namespace

TEST(XmlBuilding, AppendSelectInsertAndNumbers)
{
    XmlDocument doc = parse(QStringLiteral("<root><a/></root>"));
    const XmlNode root = doc.documentElement();

    const XmlNode b = XmlAppendNewElement(root, QStringLiteral("b"));
    EXPECT_EQ(b.parentNode(), root);
    EXPECT_EQ(xmlOf(root), QStringLiteral("<root><a/><b/></root>"));
    // An invalid element name or a null parent throws CComException rather than returning a null
    // node.
    EXPECT_THROW(XmlAppendNewElement(root, QStringLiteral("not a name")), CComException);
    EXPECT_THROW(XmlAppendNewElement(XmlNode(), QStringLiteral("c")), CComException);

    // Found children are returned and nothing is added; a missing one only with create.
    EXPECT_EQ(XmlSelectOrAppendChild(root, QStringLiteral("a"), true), root.firstChild());
    EXPECT_TRUE(XmlSelectOrAppendChild(root, QStringLiteral("c"), false).isNull());
    // A query that cannot be parsed yields a null node, not an exception.
    EXPECT_TRUE(XmlSelectOrAppendChild(root, QStringLiteral("a["), false).isNull()); // a broken query finds nothing
    // With create on, the missing child is appended at the end.
    const XmlNode c = XmlSelectOrAppendChild(root, QStringLiteral("c"), true);
    EXPECT_EQ(c, root.lastChild());
    EXPECT_EQ(XmlGetLength(XmlGetChildNodes(root)), 3);

    // Insertion without a reference appends; a failure gives none and changes nothing.
    const XmlNode d = XmlInsertBeforeUnchecked(root, XmlNewElement(doc, QStringLiteral("d")), XmlNode());
    EXPECT_EQ(d, root.lastChild());
    const XmlNode e = XmlInsertBeforeUnchecked(root, XmlNewElement(doc, QStringLiteral("e")), b);
    EXPECT_EQ(e.nextSibling(), b);
    // Inserting an ancestor under its own descendant, or into a null parent, returns a null node,
    // and the tree check below shows neither changed anything.
    EXPECT_TRUE(XmlInsertBeforeUnchecked(b, root, XmlNode()).isNull()); // an ancestor into its descendant
    EXPECT_TRUE(XmlInsertBeforeUnchecked(XmlNode(), XmlNewElement(doc, QStringLiteral("f")), XmlNode()).isNull());
    EXPECT_EQ(xmlOf(root), QStringLiteral("<root><a/><e/><b/><c/><d/></root>"));

    // Numbers are written as plain decimal text, sign and zero included.
    XmlSetTextInt(c, -42);
    EXPECT_EQ(XmlGetText(c), QStringLiteral("-42"));
    XmlSetTextInt(c, 0);
    EXPECT_EQ(XmlGetText(c), QStringLiteral("0"));

    // The list taken before the removal still holds five nodes afterwards, so it is a copy rather
    // than a live view.
    const XmlNodeList children = XmlGetChildNodes(root);
    XmlRemoveChild(root, b);
    EXPECT_EQ(XmlGetLength(children), 5); // a snapshot
    // Asking a null node for its children throws.
    EXPECT_THROW(XmlGetChildNodes(XmlNode()), CComException);
}

TEST(XmlBuilding, DocumentFromDeclarationAndRoot)
{
    XmlDocument doc;
    XmlCreateDocument(doc);
    // A new processing instruction has no parent until it is appended.
    const XmlNode pi
        = XmlCreateProcessingInstruction(doc, QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\""));
    EXPECT_TRUE(pi.parentNode().isNull());
    XmlAppendChild(doc, pi);
    XmlInsertBeforeUnchecked(doc, XmlNewElement(doc, QStringLiteral("questestinterop")), XmlNode());
    QByteArray bytes;
    // Serialising puts the declaration and the root on separate lines, each ended by \r\n.
    ASSERT_EQ(doc.serialize(&bytes), XmlHr::Ok);
    EXPECT_EQ(bytes, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<questestinterop/>\r\n");
    // A second root is refused without a throw.
    EXPECT_TRUE(XmlInsertBeforeUnchecked(doc, XmlNewElement(doc, QStringLiteral("second")), XmlNode()).isNull());

    // An empty target throws and leaves a failing code in g_hrLastXmlResult; a null document
    // throws as well.
    EXPECT_THROW(XmlCreateProcessingInstruction(doc, QString(), QStringLiteral("x")), CComException);
    EXPECT_NE(g_hrLastXmlResult, XmlHr::Ok);
    EXPECT_THROW(XmlCreateProcessingInstruction(XmlDocument(), QStringLiteral("t"), QString()), CComException);
}

// The type a value has on entry decides how it travels, in both directions.
TEST(XmlBuilding, VariantExchange)
{
    // One row per value type and place. written is what the save must leave in the document, and
    // loaded is what the load must give back.
    struct Case
    {
        const char* name;
        QVariant saved;
        bool child;             // a child element instead of an attribute
        const char* written;    // the attribute's or child's text; null: none
        QVariant loadedAs;      // the value given to the load (its type decides)
        QVariant loaded;
    };
    // Zero saved as a child, and empty text in either place, leave no node at all, yet they load
    // back as 0 or an empty string. true is written as -1.
    const Case cases[] = {
        {"int 0 as attribute", QVariant(0), false, "0", QVariant(5), QVariant(0)},
        {"int 0 as child", QVariant(0), true, nullptr, QVariant(5), QVariant(0)},
        {"negative int", QVariant(-7), false, "-7", QVariant(0), QVariant(-7)},
        {"int as child", QVariant(300), true, "300", QVariant(0), QVariant(300)},
        {"text", QVariant(QStringLiteral("a \"b\" <c>")), false, "a \"b\" <c>", QVariant(QString()),
         QVariant(QStringLiteral("a \"b\" <c>"))},
        {"text as child", QVariant(QStringLiteral("x")), true, "x", QVariant(QString()), QVariant(QStringLiteral("x"))},
        {"empty text", QVariant(QString()), false, nullptr, QVariant(QStringLiteral("old")), QVariant(QString())},
        {"empty text as child", QVariant(QString()), true, nullptr, QVariant(QStringLiteral("old")), QVariant(QString())},
        {"double back as double", QVariant(2.5), false, "2.5", QVariant(0.0), QVariant(2.5)},
        {"true back as bool", QVariant(true), true, "-1", QVariant(false), QVariant(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlDocument doc = parse(QStringLiteral("<r v=\"old\"><v>old</v></r>"));
        const XmlNode root = doc.documentElement();
        // Each row starts from a document that already holds old values, so a save that writes
        // nothing must also remove them.
        QVariant value = c.saved;
        CXmlExchange save(root, true);
        if (c.child)
            save.ExchangeChildVariant(QStringLiteral("v"), value);
        else
            save.ExchangeVariant(QStringLiteral("v"), value);
        // For a child, the text of v is read, or none if no v child remains; for an attribute, its
        // value is read, or none.
        const std::optional<QString> written = c.child
            ? (XmlSelectSingleNode(root, QStringLiteral("v")).isNull()
                   ? std::nullopt
                   : std::optional<QString>(XmlGetText(XmlSelectSingleNode(root, QStringLiteral("v")))))
            : root.attribute(QStringLiteral("v"));
        EXPECT_EQ(written, c.written ? std::optional<QString>(QString::fromUtf8(c.written)) : std::nullopt);

        QVariant loaded = c.loadedAs;
        CXmlExchange load(root, false);
        if (c.child)
            load.ExchangeChildVariant(QStringLiteral("v"), loaded);
        else
            load.ExchangeVariant(QStringLiteral("v"), loaded);
        // The load keeps the type of the value passed in and converts the stored text to that
        // type.
        EXPECT_EQ(loaded.typeId(), c.loadedAs.typeId());
        EXPECT_EQ(loaded, c.loaded);
    }
}

TEST(XmlBuilding, VariantNumbersReadAsTheirPlaceWritesThem)
{
    XmlDocument doc = parse(QStringLiteral("<r v=\"0x10\" w=\"12abc\"><v>0x10</v><o>010</o></r>"));
    const XmlNode root = doc.documentElement();
    CXmlExchange load(root, false);
    QVariant attribute(1), child(1), octal(1), leading(1), missing(1);
    load.ExchangeVariant(QStringLiteral("v"), attribute);
    load.ExchangeChildVariant(QStringLiteral("v"), child);
    load.ExchangeChildVariant(QStringLiteral("o"), octal);
    load.ExchangeVariant(QStringLiteral("w"), leading);
    load.ExchangeVariant(QStringLiteral("none"), missing);
    // "0x10" in an attribute reads as 0. The same text in a child is read with its base prefix:
    // 0x10 is 16, and 010 is 8.
    EXPECT_EQ(attribute, QVariant(0)); // attributes are decimal only
    EXPECT_EQ(child, QVariant(16));
    EXPECT_EQ(octal, QVariant(8));
    // An attribute starting with digits gives those digits, so "12abc" gives 12; a missing
    // attribute gives 0.
    EXPECT_EQ(leading, QVariant(12));
    EXPECT_EQ(missing, QVariant(0));

    // A value without a text form throws before anything is written.
    CXmlExchange save(root, true);
    // QSize has no text form, so both saves throw, and the existing attribute and child keep their
    // text.
    QVariant noText = QVariant::fromValue(QSize(1, 2));
    EXPECT_THROW(save.ExchangeVariant(QStringLiteral("v"), noText), CComException);
    EXPECT_THROW(save.ExchangeChildVariant(QStringLiteral("v"), noText), CComException);
    EXPECT_EQ(root.attribute(QStringLiteral("v")), QStringLiteral("0x10"));
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(root, QStringLiteral("v"))), QStringLiteral("0x10"));
}
