// ctest-label: framework
#include "framework/xml/xml_helpers.h"

#include "tests/framework/xml/fake_resources.h"
#include "tests/framework/xml/test_files.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Loads the text with EXPECT rather than ASSERT, so a text that fails to parse is reported with
// its own wording and the caller still gets the document back.
XmlDocument parse(const QString& text)
{
    XmlDocument doc;
    EXPECT_TRUE(XmlLoadText(doc, text)) << qPrintable(text);
    return doc;
}


// One row of the table below: the attribute text to set, and what each of the three typed readers
// must return for it.
struct AttributeCase
{
    const char* value; // nullptr: attribute absent
    bool boolean;      // XmlGetAttributeBool with default true
    uint32_t uint;     // XmlGetAttributeUInt with default 77
    int32_t integer;   // XmlGetElementAttributeInt with default -5
};

class TypedReaders : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(TypedReaders, ReadTheValueByTheirOwnRules)
{
    const AttributeCase c = GetParam();
    XmlDocument doc = parse(QStringLiteral("<r/>"));
    XmlElement r = doc.documentElement();
    // A null value leaves the attribute unset, which differs from the "" row where the attribute
    // exists with empty text; both rows expect the defaults from all three readers.
    if (c.value) {
        ASSERT_TRUE(XmlSetAttribute(r, QStringLiteral("a"), QString::fromUtf8(c.value)));
    }
    EXPECT_EQ(XmlGetAttributeBool(r, QStringLiteral("a"), true), c.boolean);
    EXPECT_EQ(XmlGetAttributeUInt(r, QStringLiteral("a"), 77), c.uint);
    EXPECT_EQ(XmlGetElementAttributeInt(r, QStringLiteral("a"), -5), c.integer);
}

// The rows show three separate rules. The uint reader takes the whole text with a base prefix
// ("0x1F" is 31, "010" is 8), allows a leading space, wraps "-1" to 0xFFFFFFFF, and gives the
// default when any text is left over. The int reader reads a leading decimal number and gives 0
// when there is none ("abc" is 0, "0x1F" stops after the 0, "010" is 10, "12abc" is 12). The bool
// reader is true for "true" or a nonzero uint reading, so "TRUE", "Yes" and "12abc" are false.
INSTANTIATE_TEST_SUITE_P(Values, TypedReaders, ::testing::Values(
    AttributeCase{nullptr, true, 77, -5},
    AttributeCase{"", true, 77, -5},
    AttributeCase{"true", true, 77, 0},
    AttributeCase{"false", false, 77, 0},
    AttributeCase{"TRUE", false, 77, 0},
    AttributeCase{"1", true, 1, 1},
    AttributeCase{"0", false, 0, 0},
    AttributeCase{"0x0", false, 0, 0},
    AttributeCase{"2", true, 2, 2},
    AttributeCase{"Yes", false, 77, 0},
    AttributeCase{"No", false, 77, 0},
    AttributeCase{"abc", false, 77, 0},
    AttributeCase{"12abc", false, 77, 12},
    AttributeCase{"0x1F", true, 31, 0},
    AttributeCase{"010", true, 8, 10},
    AttributeCase{"-1", true, 0xFFFFFFFFu, -1},
    AttributeCase{" 42", true, 42, 42}));

TEST(XmlTypedAttributes, EmptyValueIsTextButNotNumberAndNullNodesAreAllowed)
{
    // The attribute exists with empty text, so the string reader returns that empty text instead
    // of the default; only the absent "b" falls back.
    XmlDocument doc = parse(QStringLiteral("<r a=''/>"));
    XmlElement r = doc.documentElement();
    EXPECT_EQ(XmlGetAttribute(r, QStringLiteral("a"), QStringLiteral("dflt")), QString());
    EXPECT_EQ(XmlGetAttribute(r, QStringLiteral("b"), QStringLiteral("dflt")), QStringLiteral("dflt"));

    // A default-constructed node is null: readers return their default, setters report false and
    // removers do nothing rather than throw.
    const XmlNode none;
    EXPECT_EQ(XmlGetAttribute(none, QStringLiteral("a"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(XmlGetAttributeUInt(none, QStringLiteral("a"), 9), 9u);
    EXPECT_FALSE(XmlSetAttribute(none, QStringLiteral("a"), QStringLiteral("x")));
    EXPECT_FALSE(XmlSetElementAttributeInt(none, QStringLiteral("a"), 1));
    EXPECT_NO_THROW(XmlRemoveAttribute(none, QStringLiteral("a")));
    EXPECT_NO_THROW(XmlRemoveElementAttribute(none, QStringLiteral("a")));

    // A text node is no element: readers see no attribute, setters refuse.
    const XmlNode text = XmlCreateNode(doc, 3, QString(), QString());
    EXPECT_EQ(XmlGetAttribute(text, QStringLiteral("a"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(XmlSetAttribute(text, QStringLiteral("a"), QStringLiteral("x")));
}

TEST(XmlTypedAttributes, WritersUseFixedForms)
{
    XmlDocument doc = parse(QStringLiteral("<r/>"));
    XmlElement r = doc.documentElement();
    // Booleans are written as "1" and "0", not as "true" and "false".
    EXPECT_TRUE(XmlSetElementAttributeBool(r, QStringLiteral("t"), true));
    EXPECT_TRUE(XmlSetAttributeBool(r, QStringLiteral("f"), false));
    EXPECT_TRUE(XmlSetAttributeInt(r, QStringLiteral("i"), -12));
    // 3000000000 does not fit in int32_t; the cast wraps it to 3000000000 - 4294967296 =
    // -1294967296, and the writer prints that signed value.
    EXPECT_TRUE(XmlSetElementAttributeInt(r, QStringLiteral("u"), static_cast<int32_t>(3000000000u)));
    // The serialized form escapes <, & and " but leaves ' as it is, since attribute values are
    // written between double quotes.
    EXPECT_TRUE(XmlSetElementAttribute(r, QStringLiteral("s"), QStringLiteral("a<&\"'b")));
    // The variant writer returns nothing; its failures surface as exceptions, as the check below
    // shows.
    XmlSetElementAttributeVariant(r, QStringLiteral("v"), QVariant(7));
    // Attributes appear in the order they were set, and the int held by the variant is written as
    // plain decimal.
    EXPECT_EQ(XmlGetXml(r), QStringLiteral("<r t=\"1\" f=\"0\" i=\"-12\" u=\"-1294967296\" s=\"a&lt;&amp;&quot;'b\" v=\"7\"/>"));

    // An invalid name is refused without an exception, or with one where
    // the call throws.
    EXPECT_FALSE(XmlSetElementAttribute(r, QStringLiteral("1bad"), QStringLiteral("x")));
    // The bool-returning setter reports the bad name with false, while the variant setter throws
    // CComException for the same name.
    EXPECT_THROW(XmlSetElementAttributeVariant(r, QStringLiteral("1bad"), QVariant(1)), CComException);
    XmlRemoveElementAttribute(r, QStringLiteral("t"));
    // After removal the attribute is gone entirely, not left behind with empty text.
    EXPECT_FALSE(r.attribute(QStringLiteral("t")).has_value());
}

TEST(XmlTypedAttributes, DoubleReadsWholeTextInTheGivenLocale)
{
    // Texts: C-locale decimal, decimal comma, exponent, trailing letters, trailing space and
    // empty.
    XmlDocument doc = parse(QStringLiteral("<r p='1.5' c='1,5' e='2e3' t='1.5x' b='1.5 ' n=''/>"));
    XmlElement r = doc.documentElement();
    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    double v = -1;
    EXPECT_TRUE(XmlGetAttributeDouble(r, QStringLiteral("p"), &v, c));
    EXPECT_EQ(v, 1.5);
    EXPECT_TRUE(XmlGetAttributeDouble(r, QStringLiteral("e"), &v, c));
    EXPECT_EQ(v, 2000.0);
    // Reset so the loop can show that failed reads leave the output untouched.
    v = -1;
    // Each fails in the C locale: "1,5" has the wrong separator, "1.5x" and "1.5 " have text after
    // the number, "" has no number and "missing" has no attribute; the whole text must be a
    // number.
    for (const char* name : {"c", "t", "b", "n", "missing"})
        EXPECT_FALSE(XmlGetAttributeDouble(r, QString::fromLatin1(name), &v, c)) << name;
    EXPECT_EQ(v, -1);
    // The same "1,5" reads as 1.5 once the German locale supplies the comma as decimal separator.
    EXPECT_TRUE(XmlGetAttributeDouble(r, QStringLiteral("c"), &v, german));
    EXPECT_EQ(v, 1.5);
}

TEST(XmlLookup, ValueWithQuotesIsMatchedExactly)
{
    // Values with a single quote, double quotes, both kinds, and text that, pasted into a query as
    // it is, would close the quote and add a union that picks the "plain" element.
    XmlDocument doc = parse(QStringLiteral(
        "<r><i n=\"plain\"/><i n=\"it's\"/><i n='say \"hi\"'/><i n=\"both ' and &quot;\"/><i n=\"x']|//*[@n='plain\"/></r>"));
    const XmlElement r = doc.documentElement();
    for (const QString& value : {QStringLiteral("plain"), QStringLiteral("it's"), QStringLiteral("say \"hi\""),
                                 QStringLiteral("both ' and \""), QStringLiteral("x']|//*[@n='plain")}) {
        // The lookup must match the value as literal text, whatever quotes it holds.
        const XmlNode found = XmlSelectByAttribute(r, QStringLiteral("i"), QStringLiteral("n"), value);
        ASSERT_FALSE(found.isNull()) << qPrintable(value);
        // Comparing the found node's own attribute catches a lookup that returns some other
        // element, such as the "plain" one.
        EXPECT_EQ(XmlGetAttribute(found, QStringLiteral("n")), value);
    }
    // No match gives a null node rather than an exception.
    EXPECT_TRUE(XmlSelectByAttribute(r, QStringLiteral("i"), QStringLiteral("n"), QStringLiteral("nothing")).isNull());
}

TEST(XmlLookup, BadQueriesFailQuietlyOrThrowByOperation)
{
    XmlDocument doc = parse(QStringLiteral("<r><a/></r>"));
    // The single-node query swallows the syntax error and returns null.
    EXPECT_TRUE(XmlSelectSingleNode(doc, QStringLiteral("r/[")).isNull());
    // Cleared first so the check below can only see the result left by this call.
    g_hrLastXmlResult = 0;
    try {
        // The node-list query throws instead, and its negative result is also kept in
        // g_hrLastXmlResult.
        XmlSelectNodes(doc, QStringLiteral("r/["));
        FAIL() << "no exception";
    } catch (const CComException& e) {
        EXPECT_LT(e.m_hr, 0);
        EXPECT_EQ(g_hrLastXmlResult, e.m_hr);
    }
    // A query that gives no nodes is a failure for the node list too.
    EXPECT_THROW(XmlSelectNodes(doc, QStringLiteral("count(//a)")), CComException);
    // A valid query that matches nothing is no failure: the list is simply empty.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(doc, QStringLiteral("//none"))), 0);
    EXPECT_EQ(XmlGetLength(XmlNodeList()), 0);
}

TEST(XmlLookup, GetOrCreatePathMakesMissingElementsOnce)
{
    XmlDocument doc = parse(QStringLiteral("<a/>"));
    // With create false, a missing path gives null and the document is left as it is.
    EXPECT_TRUE(XmlGetOrCreatePath(doc, QStringLiteral("a/b/c"), false).isNull());
    const XmlNode c = XmlGetOrCreatePath(doc, QStringLiteral("a/b/c"), true);
    ASSERT_FALSE(c.isNull());
    EXPECT_EQ(XmlGetXml(doc.documentElement()), QStringLiteral("<a><b><c/></b></a>"));
    // A second call finds the same c and adds nothing, as the unchanged XML below shows.
    EXPECT_EQ(XmlGetOrCreatePath(doc, QStringLiteral("a/b/c"), true), c);
    EXPECT_EQ(XmlGetXml(doc.documentElement()), QStringLiteral("<a><b><c/></b></a>"));

    // "/x" and "x" go below the document element, never as a new root.
    XmlGetOrCreatePath(doc, QStringLiteral("/x"), true);
    XmlGetOrCreatePath(doc, QStringLiteral("y"), true);
    EXPECT_EQ(XmlGetXml(doc.documentElement()), QStringLiteral("<a><b><c/></b><x/><y/></a>"));

    // A trailing slash leaves an empty last step, which throws instead of creating an unnamed
    // element.
    EXPECT_THROW(XmlGetOrCreatePath(doc, QStringLiteral("a/"), true), CComException);

    XmlDocument empty;
    XmlCreateDocument(empty);
    // The document was created but nothing was loaded into it; the path is not built and the call
    // gives null even with create true.
    EXPECT_TRUE(XmlGetOrCreatePath(empty, QStringLiteral("x"), true).isNull());
}

TEST(XmlWrappers, FailuresThrowAndKeepTheirResult)
{
    XmlDocument doc = parse(QStringLiteral("<r><a/></r>"));
    XmlDocument other = parse(QStringLiteral("<o/>"));
    const XmlElement r = doc.documentElement();
    g_hrLastXmlResult = 0;
    // A node owned by another document cannot be appended directly; the wrapper throws and leaves
    // a negative result in g_hrLastXmlResult.
    EXPECT_THROW(XmlAppendChild(r, other.documentElement()), CComException);
    EXPECT_LT(g_hrLastXmlResult, 0);
    EXPECT_THROW(XmlRemoveChild(r, other.documentElement()), CComException);
    // The parent of a null node, an element with an empty name and an unknown selection language
    // each throw as well.
    EXPECT_THROW(XmlGetParentNode(XmlNode()), CComException);
    EXPECT_THROW(XmlCreateElement(doc, QString()), CComException);
    EXPECT_THROW(XmlAppendChild(r, r), CComException); // a node cannot hold itself
    EXPECT_THROW(XmlSetProperty(doc, QStringLiteral("SelectionLanguage"), QStringLiteral("Klingon")), CComException);

    // Success leaves S_OK; "nothing to return" is S_FALSE and no failure.
    EXPECT_EQ(XmlGetXml(r), QStringLiteral("<r><a/></r>"));
    // <a/> is found, so the last result is 0.
    XmlGetFirstChild(r);
    EXPECT_EQ(g_hrLastXmlResult, 0);
    // <a/> has no next sibling: the wrapper returns null and stores 1 instead of throwing.
    EXPECT_TRUE(XmlGetNextSibling(r.firstChild()).isNull());
    EXPECT_EQ(g_hrLastXmlResult, 1);
    // Reading the text of a null node gives an empty string without throwing.
    EXPECT_EQ(XmlGetText(XmlNode()), QString());
}

TEST(XmlDocuments, LoadFileKeepsTheSettingsOfAnExistingDocument)
{
    XmlDocument created;
    // A document that is still null is created by the load, with async off.
    EXPECT_TRUE(XmlLoadFile(created, TestSupport::dataPath(QStringLiteral("xml/manifest_default_ns.xml")), false));
    EXPECT_FALSE(created.async());

    XmlDocument existing;
    XmlCreateDocument(existing);
    XmlSetAsync(existing, true);
    // An already created document keeps its async setting through the load.
    EXPECT_TRUE(XmlLoadFile(existing, TestSupport::dataPath(QStringLiteral("xml/manifest_default_ns.xml")), false));
    EXPECT_TRUE(existing.async());
}

TEST(XmlDocuments, ParseErrorTextGivesUrlLineAndReason)
{
    FakeResources resources;
    resources.strings.insert(61697, QStringLiteral("Failed to open document."));
    // %s takes the URL, %d the line and the second %s the reason.
    resources.strings.insert(4000, QStringLiteral("Unable to load database file:\n\n%s\n\n%d: %s"));
    resources.strings.insert(5, QStringLiteral("No placeholders here"));

    const QString path = TestSupport::dataPath(QStringLiteral("xml/malformed.xml"));
    XmlDocument doc;
    EXPECT_FALSE(XmlLoadFile(doc, path, false));
    // The parse error keeps a nonzero code, the line of the fault and a reason naming the tag
    // mismatch; no document element is left.
    const XmlParseError error = XmlGetParseError(doc);
    EXPECT_NE(XmlGetParseErrorCode(error), 0);
    EXPECT_EQ(error.line, 4);
    EXPECT_TRUE(error.reason.contains(QStringLiteral("mismatch"))) << qPrintable(error.reason);
    EXPECT_TRUE(XmlGetDocumentElement(doc).isNull());

    // The part every formatted message shares: the path, then the line and the reason.
    const QString tail = QStringLiteral("\n\n%1\n\n4: %2").arg(path, error.reason);
    EXPECT_EQ(XmlGetParseErrorText(doc, 4000), QStringLiteral("Unable to load database file:") + tail);
    // Id 0, and id 4711, which has no string, both fall back to the text stored under 61697.
    EXPECT_EQ(XmlGetParseErrorText(doc, 0), QStringLiteral("Failed to open document.") + tail);
    EXPECT_EQ(XmlGetParseErrorText(doc, 4711), QStringLiteral("Failed to open document.") + tail);
    // A message without placeholders comes back unchanged, with no path, line or reason added.
    EXPECT_EQ(XmlGetParseErrorText(doc, 5), QStringLiteral("No placeholders here"));

    // A missing file: line 0 and the system's reason.
    XmlDocument missing;
    const QString nowhere = QStringLiteral("/nonexistent/folder/file.xml");
    EXPECT_FALSE(XmlLoadFile(missing, nowhere, false));
    // A file that cannot be opened has no parse position, so the line is 0; the reason comes from
    // the system and is only checked to be non-empty.
    EXPECT_TRUE(XmlGetParseErrorText(missing, 0).startsWith(QStringLiteral("Failed to open document.\n\n") + nowhere + QStringLiteral("\n\n0: ")));
    EXPECT_FALSE(XmlGetParseError(missing).reason.isEmpty());
}

TEST(XmlDocuments, MalformedAndHostileTextIsRefusedWithoutCrashing)
{
    const QByteArray notUtf8("<r>\xFF\xFE\x80</r>");
    // Empty, blank, an unclosed tag, two root elements, a control character XML does not allow,
    // and 200000 '<' characters; each must fail with a code and a reason.
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("<r>"), QStringLiteral("<a/><b/>"),
                                QStringLiteral("<r>\u0001</r>"), QString(200000, u'<')}) {
        XmlDocument doc;
        EXPECT_FALSE(XmlLoadText(doc, text));
        EXPECT_NE(doc.parseError().errorCode, 0);
        EXPECT_FALSE(doc.parseError().reason.isEmpty());
    }
    // Bytes without a declaration are UTF-8; these are not.
    XmlDocument doc = XmlDocument::create();
    // Starts true so the test sees the call set it false.
    bool parsed = true;
    // The call itself reports Ok; only the parsed flag and the parse error show that the bytes
    // were rejected.
    EXPECT_EQ(doc.loadBytes(notUtf8, QString(), &parsed), XmlHr::Ok);
    EXPECT_FALSE(parsed);
    EXPECT_NE(doc.parseError().errorCode, 0);
}

TEST(XmlDocuments, ResourceTextLoadsUtf16AndAnsiAndMissingGivesFalse)
{
    FakeResources resources;
    // UTF-16 little-endian text: the FF FE byte-order mark, then each code unit as low byte
    // followed by high byte.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : QStringLiteral("<r v='\u00e9'/>")) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    // Resources are keyed as type/name, matching the name and type given to the loader below.
    resources.customs.insert(QStringLiteral("301/WIDE.XML"), utf16);
    resources.customs.insert(QStringLiteral("301/ANSI.XML"), QByteArray("<r v='\xE9'>\n  <c/>\n</r>"));

    XmlDocument wide;
    ASSERT_TRUE(XmlLoadTextPreserveSpace(wide, QStringLiteral("WIDE.XML"), QStringLiteral("301")));
    // Both encodings must give the same character.
    EXPECT_EQ(XmlGetAttribute(wide.documentElement(), QStringLiteral("v")), QStringLiteral("\u00e9"));

    XmlDocument ansi;
    ASSERT_TRUE(XmlLoadTextPreserveSpace(ansi, QStringLiteral("ANSI.XML"), QStringLiteral("301")));
    EXPECT_EQ(XmlGetAttribute(ansi.documentElement(), QStringLiteral("v")), QStringLiteral("\u00e9"));
    // Whitespace is kept: the first child of r is the newline-and-indent text, not <c/>.
    EXPECT_TRUE(ansi.preserveWhiteSpace());
    EXPECT_EQ(XmlGetFirstChild(ansi.documentElement()).nodeType(), XmlNodeType::Text);

    XmlDocument missing;
    // An absent resource gives false rather than an exception.
    EXPECT_FALSE(XmlLoadTextPreserveSpace(missing, QStringLiteral("NONE.XML"), QStringLiteral("301")));
}

TEST(XmlDocuments, SaveIntoAFolderThatIsAFileFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    writeBytes(blocker, "old");
    XmlDocument doc = parse(QStringLiteral("<r/>"));
    g_hrLastXmlResult = 0;
    // blocker is a file, so blocker/new.xml cannot be created; the save fails with a negative
    // result.
    EXPECT_FALSE(XmlSave(doc, blocker + QStringLiteral("/new.xml")));
    EXPECT_LT(g_hrLastXmlResult, 0);
    // The failed save leaves the file that stood in the way as it was.
    EXPECT_EQ(readBytes(blocker), QByteArray("old"));

    // A document whose declaration names an encoding nobody knows cannot be
    // written: the old file stays as it was.
    const QString target = dir.filePath(QStringLiteral("t.xml"));
    ASSERT_TRUE(XmlSave(doc, target));
    XmlDocument odd = parse(QStringLiteral("<?xml version='1.0' encoding='no-such-encoding'?><x/>"));
    EXPECT_FALSE(XmlSave(odd, target));
    EXPECT_LT(g_hrLastXmlResult, 0);
    // The good save wrote "<r/>" with CRLF and no declaration, and the failed save left those
    // bytes unchanged.
    EXPECT_EQ(readBytes(target), QByteArray("<r/>\r\n"));
}

} // namespace
