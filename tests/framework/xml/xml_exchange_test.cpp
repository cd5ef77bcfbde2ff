// ctest-label: framework
#include "framework/xml/xml_exchange.h"

#include "framework/xml/xml_helpers.h"

#include <gtest/gtest.h>

namespace {

// Loads the text and, if parsing fails, records a non-fatal failure showing both the input and the
// parser's reason. The document is returned either way.
XmlDocument parse(const QString& text)
{
    XmlDocument doc;
    EXPECT_TRUE(XmlLoadText(doc, text)) << qPrintable(text) << qPrintable(doc.parseError().reason);
    return doc;
}

// Exchanges the current element's own text and its correct attribute in whichever direction the
// exchange was created for.
struct Answer
{
    QString text;
    bool correct = false;
    void Exchange(CXmlExchange& ex)
    {
        ex.ExchangeNodeText(text);
        ex.ExchangeBool(QStringLiteral("correct"), correct);
    }
};

// One Exchange method serves both directions. The bool given to CXmlExchange selects saving (true)
// or loading (false). Title through visible map to attributes, feedback and limit to child
// elements, and answer to a nested child.
struct Record
{
    QString title;
    QString note;
    int32_t points = 0;
    uint32_t flags = 0;
    uint16_t word = 0;
    bool shuffle = false;
    bool visible = false;
    QString feedback;
    int32_t limit = 0;
    QString linkHref;
    Answer answer;

    void Exchange(CXmlExchange& ex)
    {
        ex.ExchangeText(QStringLiteral("title"), title);
        ex.ExchangeText(QStringLiteral("note"), note);
        ex.ExchangeInt(QStringLiteral("points"), points);
        // 7 is the value loaded when the attribute is missing. 0xFFFFFFF0 is written as "-16" and
        // reads back unchanged.
        ex.ExchangeUInt(QStringLiteral("flags"), flags, 7);
        ex.ExchangeWord(QStringLiteral("word"), word);
        ex.ExchangeBool(QStringLiteral("shuffle"), shuffle);
        ex.ExchangeYesNo(QStringLiteral("visible"), visible);
        ex.ExchangeChildText(QStringLiteral("feedback"), feedback);
        // On save, a value equal to 60 removes the limit child. On load, a missing child yields
        // 60.
        ex.ExchangeChildInt(QStringLiteral("limit"), limit, 60);
        // On save the child is created if absent. On load a missing child returns false, which
        // leaves answer untouched and the exchange's current node null. The nested exchange works
        // on the entered child.
        if (ex.EnterChild(QStringLiteral("answer"))) {
            CXmlExchange nested = CXmlExchange::CXmlExchangeNested(ex);
            answer.Exchange(nested);
        }
        // This reads or writes href on the answer child. On load without that child, linkHref
        // keeps its earlier value.
        ex.ExchangeChildAttribute(QStringLiteral("answer"), QStringLiteral("href"), linkHref);
    }
};

TEST(XmlExchange, SaveThenLoadGivesTheSameRecord)
{
    Record saved;
    saved.title = QStringLiteral("Q <1> & \"2\"");
    saved.points = -15;
    saved.flags = 0xFFFFFFF0u;
    saved.word = 65535;
    saved.shuffle = true;
    saved.visible = true;
    saved.feedback = QStringLiteral("Well done");
    saved.limit = 90;
    saved.linkHref = QStringLiteral("a.htm");
    saved.answer = {QStringLiteral("Paris"), true};

    XmlDocument doc = parse(QStringLiteral("<item note='old'/>"));
    CXmlExchange save(doc.documentElement(), true);
    saved.Exchange(save);
    // The empty note removed the existing note attribute. The title's markup characters are
    // escaped, and saving writes "1"/"0" for Exchange bools and "Yes" for ExchangeYesNo.
    EXPECT_EQ(XmlGetXml(doc.documentElement()),
              QStringLiteral("<item title=\"Q &lt;1&gt; &amp; &quot;2&quot;\" points=\"-15\" flags=\"-16\" word=\"65535\" "
                             "shuffle=\"1\" visible=\"Yes\"><feedback>Well done</feedback><limit>90</limit>"
                             "<answer correct=\"1\" href=\"a.htm\">Paris</answer></item>"));

    Record loaded;
    loaded.note = QStringLiteral("stale");
    CXmlExchange load(doc.documentElement(), false);
    loaded.Exchange(load);
    EXPECT_EQ(loaded.title, saved.title);
    EXPECT_EQ(loaded.note, QString()); // an empty text removed its attribute
    EXPECT_EQ(loaded.points, saved.points);
    EXPECT_EQ(loaded.flags, saved.flags);
    EXPECT_EQ(loaded.word, saved.word);
    EXPECT_EQ(loaded.shuffle, saved.shuffle);
    EXPECT_EQ(loaded.visible, saved.visible);
    EXPECT_EQ(loaded.feedback, saved.feedback);
    EXPECT_EQ(loaded.limit, saved.limit);
    EXPECT_EQ(loaded.linkHref, saved.linkHref);
    EXPECT_EQ(loaded.answer.text, saved.answer.text);
    EXPECT_EQ(loaded.answer.correct, saved.answer.correct);
}

TEST(XmlExchange, LoadRulesForForeignValuesAndMissingParts)
{
    XmlDocument doc = parse(QStringLiteral(
        "<item shuffle='true' visible='YES' word='70000' points='12abc'><limit>0x10</limit></item>"));
    Record r;
    r.linkHref = QStringLiteral("kept");
    r.answer.text = QStringLiteral("kept");
    CXmlExchange load(doc.documentElement(), false);
    r.Exchange(load);
    // Numbers are read from their leading digits: "12abc" gives 12. "0x10" is read as hex, giving
    // 16. 70000 keeps its low 16 bits, giving 4464.
    EXPECT_FALSE(r.shuffle);              // "true" is no number
    EXPECT_TRUE(r.visible);               // "yes" in any case
    EXPECT_EQ(r.word, 70000 & 0xFFFF);    // low 16 bits
    EXPECT_EQ(r.points, 12);
    EXPECT_EQ(r.flags, 7u);               // missing: the default
    EXPECT_EQ(r.limit, 16);
    EXPECT_EQ(r.feedback, QString());
    EXPECT_EQ(r.linkHref, QStringLiteral("kept")); // no child: untouched
    EXPECT_EQ(r.answer.text, QStringLiteral("kept"));
    EXPECT_TRUE(load.GetCurrentNode().isNull()); // EnterChild found nothing

    bool yesNo = true;
    XmlDocument one = parse(QStringLiteral("<i v='1'/>"));
    CXmlExchange ex(one.documentElement(), false);
    // Only "yes" in any letter case is true, so "1" loads as false.
    ex.ExchangeYesNo(QStringLiteral("v"), yesNo);
    EXPECT_FALSE(yesNo);
}

TEST(XmlExchange, ChildIntAtItsDefaultRemovesTheChild)
{
    XmlDocument doc = parse(QStringLiteral("<item><limit>90</limit></item>"));
    int32_t limit = 60;
    CXmlExchange save(doc.documentElement(), true);
    // Saving the default removes the existing limit child. Loading the missing child then
    // overwrites 5 with the default 60.
    save.ExchangeChildInt(QStringLiteral("limit"), limit, 60);
    EXPECT_EQ(XmlGetXml(doc.documentElement()), QStringLiteral("<item/>"));
    limit = 5;
    CXmlExchange load(doc.documentElement(), false);
    load.ExchangeChildInt(QStringLiteral("limit"), limit, 60);
    EXPECT_EQ(limit, 60);
}

TEST(XmlExchange, NewChildrenFollowTheBaseNamespaceUnlessPrefixed)
{
    XmlDocument doc = parse(QStringLiteral("<manifest xmlns='urn:m' xmlns:adlcp='urn:a'/>"));
    CXmlExchange save(doc.documentElement(), true);
    QString title = QStringLiteral("T");
    QString mastery = QStringLiteral("80");
    // An unprefixed new child takes the base element's default namespace, and a prefixed one takes
    // the namespace bound to its prefix. Neither repeats a declaration.
    save.ExchangeChildText(QStringLiteral("title"), title);
    save.ExchangeChildText(QStringLiteral("adlcp:masteryscore"), mastery);
    const XmlNode t = XmlSelectSingleNode(doc, QStringLiteral("/manifest/title"));
    const XmlNode m = XmlSelectSingleNode(doc, QStringLiteral("/manifest/adlcp:masteryscore"));
    ASSERT_FALSE(t.isNull());
    ASSERT_FALSE(m.isNull());
    EXPECT_EQ(t.namespaceURI(), QStringLiteral("urn:m"));
    EXPECT_EQ(m.namespaceURI(), QStringLiteral("urn:a"));
    EXPECT_EQ(XmlGetXml(doc.documentElement()),
              QStringLiteral("<manifest xmlns=\"urn:m\" xmlns:adlcp=\"urn:a\"><title>T</title>"
                             "<adlcp:masteryscore>80</adlcp:masteryscore></manifest>"));
}

TEST(XmlExchange, CreateChildAppendsAndEnterChildCreatesOnlyWhenSaving)
{
    XmlDocument doc = parse(QStringLiteral("<list/>"));
    CXmlExchange save(doc.documentElement(), true);
    // Each CreateChild appends a new element and makes it current, so the following ExchangeInt
    // writes there. GetElement then returns the second e.
    save.CreateChild(QStringLiteral("e"));
    int32_t first = 1;
    save.ExchangeInt(QStringLiteral("n"), first);
    save.CreateChild(QStringLiteral("e"));
    int32_t second = 2;
    save.ExchangeInt(QStringLiteral("n"), second);
    EXPECT_EQ(XmlGetXml(doc.documentElement()), QStringLiteral("<list><e n=\"1\"/><e n=\"2\"/></list>"));
    EXPECT_EQ(save.GetElement(), XmlSelectSingleNode(doc, QStringLiteral("//e[2]")));

    EXPECT_TRUE(save.EnterChild(QStringLiteral("made")));
    EXPECT_EQ(XmlGetXml(doc.documentElement()), QStringLiteral("<list><e n=\"1\"/><e n=\"2\"/><made/></list>"));
    // A name that is not a valid element name throws while saving.
    EXPECT_THROW(save.EnterChild(QStringLiteral("a b")), CComException);

    CXmlExchange load(doc.documentElement(), false);
    EXPECT_FALSE(load.EnterChild(QStringLiteral("absent")));
    QString text = QStringLiteral("x");
    // After the failed EnterChild the current node is null, so loading clears text instead of
    // keeping "x".
    load.ExchangeText(QStringLiteral("a"), text);
    EXPECT_EQ(text, QString());
}

} // namespace
