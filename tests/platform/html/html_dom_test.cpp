// ctest-label: html
#include "platform/html/html_charset.h"
#include "platform/html/html_dom.h"

#include "tests/support/test_environment.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <random>

#include <gtest/gtest.h>

namespace {

// Loads HTML into HtmlDocument from fixture files, text or bytes and checks the tree, form
// controls, edits, lookups and the bytes written back. loadFixture reads a file from the test data
// directory and records a failure when the load is not ok; byName returns the first element with a
// given name, or a null element. Most tests compare what a document reports before and after an
// edit, and several load, save and load again to check that the output is stable. The last test
// makes random edits and checks the id and name lookups against a walk of every element.
HtmlDocument loadFixture(const char* name)
{
    HtmlResult result;
    HtmlDocument doc = HtmlDocument::load(TestSupport::dataPath(QStringLiteral("html/") + QLatin1String(name)), &result);
    EXPECT_TRUE(result.ok) << result.message.toStdString();
    return doc;
}

// elementsByName's first element, or a default HtmlElement when nothing carries the name.
HtmlElement byName(const HtmlDocument& doc, const char* name)
{
    const HtmlElementList found = doc.elementsByName(QLatin1String(name));
    return found.isEmpty() ? HtmlElement() : found.first();
}

} // namespace

TEST(HtmlDom, QuestionPageReadsAsWritten)
{
    const HtmlDocument doc = loadFixture("question.htm");
    ASSERT_FALSE(doc.isNull());
    // The page declares windows-1252, which codePage gives as 1252; the accented and euro text
    // below must come through that decoding.
    EXPECT_EQ(doc.charset(), u"windows-1252");
    EXPECT_EQ(doc.codePage(), 1252u);
    EXPECT_EQ(doc.title(), u"Question 1");
    EXPECT_EQ(doc.elementById(QStringLiteral("raw")).textContent(), u"Cr\u00e8me br\u00fbl\u00e9e");
    EXPECT_EQ(doc.elementById(QStringLiteral("feedback")).textContent(), u"Caf\u00e9 \u20ac na\u00efve");
    EXPECT_EQ(doc.body().tagName(), u"BODY");
    EXPECT_EQ(doc.findElement(QStringLiteral("Q1")).tagName(), u"FORM");
    // Two different keys lead to the same form element.
    EXPECT_EQ(doc.findElement(QStringLiteral("formQ1")), doc.findElement(QStringLiteral("Q1")));
    EXPECT_TRUE(doc.findElement(QStringLiteral("nothing")).isNull());

    const HtmlElement object = doc.elementById(QStringLiteral("pv"));
    EXPECT_EQ(object.tagName(), u"OBJECT");
    EXPECT_EQ(object.attributeText(QStringLiteral("CLASSID")), u"CLSID:71FBE3A3-3245-4389-BF4A-32B976021E31");
    // objectParameter reads the object's parameters; one that is not present gives no value rather
    // than an empty string.
    EXPECT_EQ(object.objectParameter(QStringLiteral("filename")), QStringLiteral("images\\pic.png"));
    EXPECT_EQ(object.objectParameter(QStringLiteral("zoom")), QStringLiteral("0"));
    EXPECT_FALSE(object.objectParameter(QStringLiteral("Movie")).has_value());
    // The default -1 is returned only when the attribute cannot be read as a number.
    EXPECT_EQ(object.attributeInt(QStringLiteral("width"), -1), 200);

    const HtmlElementList comments = doc.documentNode().comments();
    ASSERT_EQ(comments.size(), 1);
    EXPECT_TRUE(comments.first().isComment());
    // The comment's text keeps the spaces around it.
    EXPECT_EQ(comments.first().textContent(), u" question: Q1 ");
    // sourceText holds the decoded text, so the accented letter is compared as a character, not as
    // bytes.
    EXPECT_TRUE(doc.sourceText().contains(u"Cr\u00e8me"));
}

TEST(HtmlDom, FormControlsReportKindValueAndState)
{
    const HtmlDocument doc = loadFixture("question.htm");
    const HtmlElement form = doc.forms().value(0);
    ASSERT_FALSE(form.isNull());

    struct Case {
        const char* name;
        HtmlControlKind kind;
        const char* type;
        const char* value;
    };
    const Case cases[] = {
        {"c1", HtmlControlKind::CheckBox, "checkbox", "x"},
        {"t1", HtmlControlKind::Text, "text", "abc"},
        {"t2", HtmlControlKind::Text, "text", ""},
        {"s1", HtmlControlKind::SelectOne, "select-one", "2"},
        {"ta", HtmlControlKind::TextArea, "textarea", "line one\nline two"},
    };
    // Each control reports its kind, type string and value, and must belong to the page's first
    // form.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HtmlElement control = byName(doc, c.name);
        EXPECT_EQ(control.controlKind(), c.kind);
        EXPECT_EQ(control.controlType(), QLatin1String(c.type));
        EXPECT_EQ(control.value(), QLatin1String(c.value));
        EXPECT_EQ(control.form(), form);
    }
    EXPECT_EQ(doc.elementsByTag(QStringLiteral("button")).value(0).controlKind(), HtmlControlKind::Submit);
    EXPECT_EQ(form.formElements().size(), 10);

    HtmlElementList radios = doc.elementsByName(QStringLiteral("r1"));
    ASSERT_EQ(radios.size(), 2);
    EXPECT_TRUE(radios[0].checked());
    EXPECT_FALSE(radios[1].checked());
    // Checking the second radio of group r1 clears the first.
    EXPECT_TRUE(radios[1].setChecked(true));
    EXPECT_FALSE(radios[0].checked()) << "one radio button of a group at a time";
    EXPECT_TRUE(radios[1].checked());

    HtmlElement s1 = byName(doc, "s1");
    EXPECT_EQ(s1.selectedIndex(), 1);
    EXPECT_EQ(s1.options().value(2).value(), u"three") << "an option without value gives its text";
    EXPECT_TRUE(s1.setSelectedIndex(2));
    EXPECT_EQ(s1.selectedIndex(), 2);
    // Index 3 is past the three options, so the call fails.
    EXPECT_FALSE(s1.setSelectedIndex(3));
    EXPECT_EQ(byName(doc, "s2").selectedIndex(), -1) << "a list box with nothing marked";

    HtmlElement text = byName(doc, "t2");
    EXPECT_TRUE(text.setValue(QStringLiteral("typed")));
    EXPECT_EQ(text.value(), u"typed");
    EXPECT_FALSE(byName(doc, "c1").checked());
    // The value and check changes above mark the document modified.
    EXPECT_TRUE(doc.isModified());

    // Text area and title content is text: "<" in it starts no element.
    const HtmlDocument raw = HtmlDocument::fromText(
        QStringLiteral("<title>a<b</title><textarea id=t>x<b>y</b> &amp; <TEXTAREAX></textarea><p id=p>z</p>"));
    // Inside TITLE and TEXTAREA, < starts no tag and &amp; becomes &; the textarea ends only at
    // its exact end tag, not at <TEXTAREAX>.
    EXPECT_EQ(raw.title(), u"a<b");
    EXPECT_EQ(raw.elementById(QStringLiteral("t")).value(), u"x<b>y</b> & <TEXTAREAX>");
    EXPECT_EQ(raw.elementById(QStringLiteral("p")).textContent(), u"z");
}

TEST(HtmlDom, TextAreaAndTitleNamesOutsideMarkupStartNoText)
{
    // Only a real TEXTAREA or TITLE start tag makes text of what follows; the
    // same letters in a script, an attribute value or a comment change nothing.
    const struct {
        const char* what;
        const char* before;
        const char* kept; // the script text, attribute value or comment, unchanged
    } cases[] = {
        {"script", "<script id=s>s='<textarea>';for(i=0;i<3;i++)s+=i;s+='</textarea>';</script>",
         "s='<textarea>';for(i=0;i<3;i++)s+=i;s+='</textarea>';"},
        {"unclosed in script", "<script id=s>w('<title>');if(a<b)w(1)</script>", "w('<title>');if(a<b)w(1)"},
        {"attribute", "<input id=s value=\"<title>\">", "<title>"},
        {"comment", "<!--<textarea>--><b id=s>x</b>", "<textarea>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same tail follows every case, so a text-only state carried out of the case would
        // swallow the p and change the textarea's value.
        const QString page = QString::fromUtf8(c.before) + QStringLiteral("<p id=after>z</p><textarea id=t>a<b</textarea>");
        const HtmlDocument doc = HtmlDocument::fromText(page);
        const HtmlElement element = doc.elementById(QStringLiteral("s"));
        ASSERT_FALSE(element.isNull());
        const QString kept = QString::fromUtf8(c.kept);
        // The kept text is read from where each case puts it: the script's text, the input's
        // value, or the page's first comment.
        if (element.tagName() == u"SCRIPT")
            EXPECT_EQ(element.textContent(), kept);
        else if (element.tagName() == u"INPUT")
            EXPECT_EQ(element.value(), kept);
        else
            EXPECT_EQ(doc.documentNode().comments().value(0).textContent(), kept);
        EXPECT_EQ(doc.elementById(QStringLiteral("after")).textContent(), u"z");
        EXPECT_EQ(doc.elementById(QStringLiteral("t")).value(), u"a<b");
        // Written and read again, the page stays as it is.
        EXPECT_EQ(HtmlDocument::fromText(doc.toHtml()).toHtml(), doc.toHtml());
    }
}

TEST(HtmlDom, AttributesIgnoreNameCaseAndRefuseBadNames)
{
    // Unquoted, single-quoted and double-quoted values are read alike; data-n holds 7px, and
    // attributeInt reads 7 from it.
    HtmlDocument doc = HtmlDocument::fromText(QStringLiteral("<p id=a Class='x y' data-n=\"7px\" href=\"../a b.htm\">t</p>"));
    HtmlElement p = doc.elementById(QStringLiteral("a"));
    EXPECT_EQ(p.className(), u"x y");
    EXPECT_EQ(p.attributeText(QStringLiteral("HREF")), u"../a b.htm");
    EXPECT_EQ(p.attributeInt(QStringLiteral("data-n"), 0), 7);
    EXPECT_TRUE(p.setAttribute(QStringLiteral("CLASS"), QStringLiteral("z")));
    // Setting CLASS replaces the existing class attribute instead of adding a second one.
    EXPECT_EQ(p.attributeNames().count(QStringLiteral("class")), 1);
    // Names with a space or a quote in them are refused.
    EXPECT_FALSE(p.setAttribute(QStringLiteral("on click"), QStringLiteral("x")));
    EXPECT_FALSE(p.setAttribute(QStringLiteral("a\"b"), QStringLiteral("x")));
    EXPECT_TRUE(p.setAttribute(QStringLiteral("title"), QStringLiteral("say \"hi\" & <go>")));
    EXPECT_EQ(p.attributeText(QStringLiteral("title")), u"say \"hi\" & <go>");
    // When written out, the quote and & are escaped inside the attribute value, while < and > are
    // left as they are.
    EXPECT_TRUE(p.outerHtml().contains(u"title=\"say &quot;hi&quot; &amp; <go>\""));
    EXPECT_TRUE(p.removeAttribute(QStringLiteral("Title")));
    // Removal ignores name case and returns false once there is nothing left to remove.
    EXPECT_FALSE(p.removeAttribute(QStringLiteral("title")));
}

TEST(HtmlDom, MarkupIsReplacedThroughFragments)
{
    HtmlDocument doc = HtmlDocument::fromText(
        QStringLiteral("<body><div id=d><span id=s>old</span> tail</div></body>"));
    HtmlElement span = doc.elementById(QStringLiteral("s"));
    HtmlElement div = doc.elementById(QStringLiteral("d"));

    // The parser closes the unclosed <i>, and the fragment takes the span's place in the div.
    EXPECT_TRUE(span.setOuterHtml(QStringLiteral("<b>new</b>&nbsp;<i>x")));
    EXPECT_EQ(div.innerHtml(), u"<b>new</b>&nbsp;<i>x</i> tail");
    EXPECT_FALSE(span.isAttached());
    EXPECT_EQ(span.textContent(), u"old") << "a replaced element stays a usable detached handle";
    // The span is no longer in the tree, so a second replacement has nowhere to go and fails.
    EXPECT_FALSE(span.setOuterHtml(QStringLiteral("<p>")));

    EXPECT_TRUE(div.insertAdjacentHtml(HtmlAdjacent::BeforeBegin, QStringLiteral("<hr>")));
    EXPECT_TRUE(div.insertAdjacentHtml(HtmlAdjacent::AfterBegin, QStringLiteral("[")));
    // insertAdjacentText escapes its text, so <]> is written as &lt;]&gt;.
    EXPECT_TRUE(div.insertAdjacentText(HtmlAdjacent::BeforeEnd, QStringLiteral("<]>")));
    EXPECT_EQ(doc.body().innerHtml(), u"<hr><div id=\"d\">[<b>new</b>&nbsp;<i>x</i> tail&lt;]&gt;</div>");

    // Stray end tags and table parts out of place are kept as the parser
    // repairs them, never lost.
    EXPECT_TRUE(div.setInnerHtml(QStringLiteral("a</div></div><td>b</td>c")));
    EXPECT_EQ(div.textContent(), u"abc");
    // An empty string clears the div's contents.
    EXPECT_TRUE(div.setInnerHtml(QString()));
    EXPECT_EQ(div.innerHtml(), QString());
    EXPECT_EQ(htmlAdjacentFromString(QStringLiteral("BEFOREBEGIN")), HtmlAdjacent::BeforeBegin);
    // Position names are matched without regard to case; an unknown name gives no value.
    EXPECT_FALSE(htmlAdjacentFromString(QStringLiteral("inside")).has_value());
}

TEST(HtmlDom, TreeEditsKeepHandlesValid)
{
    HtmlDocument doc = HtmlDocument::fromText(QStringLiteral("<body><p id=p>one</p></body>"));
    HtmlElement p = doc.elementById(QStringLiteral("p"));
    HtmlElement first = p.firstChild();
    // Adjacent text nodes stay separate nodes (no merge frees a handle's node).
    HtmlElement second = p.appendChild(doc.createTextNode(QStringLiteral(" two")));
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(first.textContent(), u"one");
    // The two text nodes are read together as the paragraph's text.
    EXPECT_EQ(p.textContent(), u"one two");
    EXPECT_EQ(p.childNodes().size(), 2);

    // The body contains p, so moving it below p is refused with a null element.
    EXPECT_TRUE(p.appendChild(doc.body()).isNull()) << "an ancestor cannot move below its descendant";
    HtmlElement b = doc.createElement(QStringLiteral("b"));
    EXPECT_EQ(p.insertBefore(b, second), b);
    EXPECT_EQ(b.nextSibling(), second);
    EXPECT_EQ(b.closest(QStringLiteral("BODY")), doc.body());
    // closest compares against the stored tag name, which tagName reports in capitals.
    EXPECT_TRUE(b.closest(QStringLiteral("body")).isNull()) << "the tag is compared exactly";
    EXPECT_TRUE(p.remove());
    // A second remove finds nothing to detach and returns false.
    EXPECT_FALSE(p.remove());
    // A removed element keeps its own children, so b still has p as its parent.
    EXPECT_EQ(b.parentElement(), p);
    EXPECT_EQ(doc.body().appendChild(p), p) << "a removed element can be put back";
    EXPECT_TRUE(doc.createElement(QStringLiteral("bad tag")).isNull());

    HtmlDocument other = HtmlDocument::create();
    // b belongs to doc, so the other document refuses it and returns a null element.
    EXPECT_TRUE(other.body().appendChild(b).isNull()) << "nodes do not cross documents";
}

TEST(HtmlDom, TablesCountOwnRowsAndCells)
{
    HtmlDocument doc = loadFixture("spans.htm");
    HtmlElement table = doc.elementById(QStringLiteral("t"));
    const HtmlElementList rows = table.tableRows();
    ASSERT_EQ(rows.size(), 4) << "head and body rows, not those of the nested table";
    EXPECT_EQ(rows[2].rowIndex(), 2);
    // rowIndex counts within the element's own table, so the nested table's first row is 0.
    EXPECT_EQ(doc.elementById(QStringLiteral("inner")).tableRows().value(0).rowIndex(), 0);
    const HtmlElementList cells = rows[1].rowCells();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0].rowSpan(), 2);
    EXPECT_EQ(cells[1].colSpan(), 1);
    EXPECT_EQ(cells[2].cellIndex(), 2);
    EXPECT_EQ(rows[0].rowCells().value(0).colSpan(), 2);

    HtmlElement row = rows[2];
    // An index past the row's cells gives a null element; -1 further down appends at the end.
    EXPECT_TRUE(row.insertCell(5).isNull());
    HtmlElement added = row.insertCell(0);
    ASSERT_FALSE(added.isNull());
    EXPECT_EQ(row.rowCells().value(0), added);
    const HtmlElement appended = row.insertCell(-1);
    EXPECT_EQ(appended, row.rowCells().last());
    // insertRow(-1) places the new row in a TBODY, after the table's other rows.
    HtmlElement newRow = table.insertRow(-1);
    EXPECT_EQ(table.tableRows().last(), newRow);
    EXPECT_EQ(newRow.parentElement().tagName(), u"TBODY");
    // Four rows, plus one inserted, less the last and row 0, leaves 3, so index 3 is out of range.
    EXPECT_TRUE(table.deleteRow(-1));
    EXPECT_TRUE(table.deleteRow(0));
    EXPECT_EQ(table.tableRows().size(), 3);
    EXPECT_FALSE(table.deleteRow(3));
}

TEST(HtmlDom, PagesAreWrittenInTheirCharsetWithReferences)
{
    HtmlDocument doc = loadFixture("question.htm");
    HtmlElement feedback = doc.elementById(QStringLiteral("feedback"));
    // Characters the code page has are written as bytes, such as é as 0xE9 and € as 0x80. The
    // others become decimal references, U+4E2D as &#20013; and U+1F600 as &#128512;. The no-break
    // space becomes &nbsp; and < > become entities.
    feedback.setInnerText(QStringLiteral("\u00e9 \u20ac \u4e2d \U0001F600 a\u00a0b <x>"));
    const QByteArray bytes = doc.toBytes();
    EXPECT_TRUE(bytes.contains("<p id=\"feedback\">\xe9 \x80 &#20013; &#128512; a&nbsp;b &lt;x&gt;</p>"));
    EXPECT_TRUE(bytes.contains("Cr\xe8me br\xfbl\xe9\x65"));
    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"));
    // The checked state is written as a bare attribute.
    EXPECT_TRUE(bytes.contains("<input type=\"radio\" name=\"r1\" value=\"a\" checked>"));

    // Written and read back, the page gives the same markup.
    const HtmlDocument again = HtmlDocument::fromBytes(bytes);
    // The reloaded bytes give the same markup as the edited document, so the 1252 output decodes
    // back to the same text.
    EXPECT_EQ(again.toHtml(), doc.toHtml());

    HtmlDocument utf = HtmlDocument::fromText(QStringLiteral("<meta charset=\"utf-8\"><p>\u4e2d</p>"));
    // Written out, a fragment gains html, head and body wrappers, the meta stays in head, and the
    // text is encoded as UTF-8.
    EXPECT_EQ(utf.toBytes(), QByteArray("<html><head><meta charset=\"utf-8\"></head><body><p>\xe4\xb8\xad</p></body></html>"));
    EXPECT_TRUE(utf.setCharset(QStringLiteral("iso-8859-2")));
    // setCharset rewrites the meta declaration, and characters that ISO-8859-2 lacks become
    // references.
    EXPECT_TRUE(utf.toBytes().contains("<meta charset=\"iso-8859-2\"><"));
    EXPECT_TRUE(utf.toBytes().contains("<p>&#20013;</p>"));
    // A label that names no encoding is refused.
    EXPECT_FALSE(utf.setCharset(QStringLiteral("no-such-charset")));

    HtmlDocument unicode = HtmlDocument::fromText(QStringLiteral("<p>x</p>"));
    unicode.setCharset(QStringLiteral("unicode"));
    // unicode writes UTF-16 little-endian behind the FF FE byte-order mark.
    EXPECT_TRUE(unicode.toBytes().startsWith(QByteArray("\xff\xfe<\0h\0", 6)));
}

// A lone surrogate (half of a pair cut apart) is no character: pages write
// U+FFFD for it in every charset, never a reference to the half.
TEST(HtmlDom, LoneSurrogatesAreWrittenAsReplacementCharacters)
{
    const struct {
        const char* charset;
        QByteArray replacement;
    } cases[] = {
        {"windows-1252", "&#65533;"},
        {"utf-8", "\xEF\xBF\xBD"},
        {"unicode", QByteArray("\xFD\xFF", 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        HtmlDocument doc = HtmlDocument::fromText(QStringLiteral("<p id=t>x</p>"));
        ASSERT_TRUE(doc.setCharset(QLatin1String(c.charset)));
        HtmlElement p = doc.elementById(QStringLiteral("t"));
        ASSERT_TRUE(p.setInnerText(QStringLiteral("a") + QChar(char16_t(0xD800)) + QStringLiteral("b")
                                   + QChar(char16_t(0xDFFF))));
        ASSERT_TRUE(p.setAttribute(QStringLiteral("title"), QString(QChar(char16_t(0xDBFF)))));
        const QByteArray bytes = doc.toBytes();
        // Decimal references to D800 and DBFF, 55296 and 56319, would begin with these digits.
        EXPECT_FALSE(bytes.contains("&#55")) << bytes.constData();
        EXPECT_FALSE(bytes.contains("&#56")) << bytes.constData();
        // Three lone halves are written: D800 and the DFFF after b in the text, and DBFF in the
        // title.
        EXPECT_EQ(bytes.count(c.replacement), 3) << bytes.toHex().constData();
    }
}

TEST(HtmlDom, DeclaredCharsetIsFoundAsTheStandardsPrescanFindsIt)
{
    const struct {
        QByteArray head;
        const char* charset;
    } cases[] = {
        {"<META HTTP-EQUIV=content-type CONTENT='text/html; Charset=ISO-8859-7'>", "iso-8859-7"},
        {"<meta charset=\"EUC-JP\">", "euc-jp"},
        {"<meta/charset=latin2>", "latin2"},
        {"<meta content=\"text/html; charset=koi8-u\" http-equiv=\"Content-Type\">", "koi8-u"},
        {"<p>charset=utf-8</p>", ""},
        // A declaration inside a comment, a script's text or another tag's
        // attribute does not count; the real one after it does.
        {"<!-- <meta charset=big5> --><meta charset=gbk>", "gbk"},
        {"<!--><meta charset=big5>", "big5"},
        {"<div title='<meta charset=big5>'></div><meta charset=shift_jis>", "shift_jis"},
        // content without http-equiv="Content-Type" declares nothing.
        {"<meta content=\"text/html; charset=big5\">", ""},
        {"<meta http-equiv=refresh content=\"text/html; charset=big5\">", ""},
        // The first 1,024 bytes only.
        {QByteArray(1100, ' ') + "<meta charset=big5>", ""},
        {"<!-- unterminated <meta charset=big5>", ""},
        // A label that names no encoding does not stop the scan; alone, it
        // is what the page declares.
        {"<meta charset=klingon><meta charset=koi8-r>", "koi8-r"},
        {"<meta http-equiv=content-type content='text/html; charset=x-bogus'><p><meta charset=latin2>", "latin2"},
        {"<meta charset=klingon><meta charset=x-vulcan>", "klingon"},
    };
    // The label comes back as written, so lower-casing it makes the comparison ignore case; an
    // empty expectation means nothing was declared.
    for (const auto& c : cases)
        EXPECT_EQ(HtmlCharset::declaredCharset(c.head).toLower(), QLatin1String(c.charset)) << c.head.constData();

    // Labels map to Windows code page numbers. Surrounding spaces and letter case are ignored,
    // Latin-1 and ASCII map to 1252, and an unknown label gives 0.
    const std::pair<const char*, uint32_t> labels[] = {
        {"iso8859-2", 28592}, {"latin2", 28592}, {"euc-jp", 51932}, {"iso-2022-jp", 50220}, {"koi8-r", 20866},
        {"KOI8-U", 21866}, {" Shift_JIS ", 932}, {"gbk", 936}, {"big5", 950}, {"iso-8859-1", 1252},
        {"us-ascii", 1252}, {"iso-8859-9", 1254}, {"klingon", 0},
    };
    for (const auto& [label, codePage] : labels)
        EXPECT_EQ(HtmlCharset::codePageOfLabel(QString::fromLatin1(label)), codePage) << label;
}

TEST(HtmlDom, PagesInEveryDeclaredCharsetReadAndKeepTheirText)
{
    const struct {
        const char* charset;
        QByteArray text; // "<p id=x>" content in that charset
        const char16_t* expected;
    } cases[] = {
        {"euc-jp", "\xC6\xFC\xCB\xDC", u"\u65E5\u672C"},
        {"iso-2022-jp", "\x1B$BF|K\\\x1B(B", u"\u65E5\u672C"},
        {"iso8859-2", "\xB3\xF3" "d\xBF", u"\u0142\u00F3d\u017C"},
        {"latin2", "\xB3\xF3" "d\xBF", u"\u0142\u00F3d\u017C"},
        {"koi8-u", "\xA4\xA6", u"\u0454\u0456"},
        {"gb18030", "\x81\x30\x81\x30", u"\u0080"},
        // Pages that say Latin-1 mean windows-1252, as browsers read them.
        {"iso-8859-1", "\x80\x93", u"\u20AC\u201C"},
        {"us-ascii", "\x80", u"\u20AC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        const QByteArray page = QByteArray("<html><head><meta charset=\"") + c.charset + "\"></head><body><p id=\"x\">"
                                + c.text + "</p></body></html>";
        HtmlResult result;
        // 1252 is the fallback code page; a clean decode must leave the message empty.
        HtmlDocument doc = HtmlDocument::fromBytes(page, QString(), 1252, &result);
        EXPECT_TRUE(result.ok && result.message.isEmpty()) << result.message.toStdString();
        EXPECT_EQ(doc.elementById(QStringLiteral("x")).textContent(), QString::fromUtf16(c.expected));
        EXPECT_EQ(doc.charset(), QLatin1String(c.charset)) << "the name stays as written";
        // Saved and read again, the text is the same.
        EXPECT_EQ(HtmlDocument::fromBytes(doc.toBytes(), QString(), 1252).elementById(QStringLiteral("x")).textContent(),
                  QString::fromUtf16(c.expected));
    }
}

TEST(HtmlDom, ContentAfterTheEndOfThePageIsReadIntoTheBody)
{
    const QByteArray pages[] = {
        "<!DOCTYPE html><html><head><title>t</title></head><body><p>x</p></body></html>\n"
        "<script>track()</script><p>after</p>",
        "<html><body><p>x</p></body></html><!-- c --><div>d</div>",
        "<html><body><p>x</p></body></html><body><p>y</p></body>",
    };
    for (const QByteArray& page : pages) {
        SCOPED_TRACE(page.constData());
        // Each page has content after </html>, and the tree must still hold exactly one HTML and
        // one BODY.
        const HtmlDocument first = HtmlDocument::fromBytes(page, QString(), 1252);
        EXPECT_EQ(first.elementsByTag(QStringLiteral("HTML")).size(), 1);
        EXPECT_EQ(first.elementsByTag(QStringLiteral("BODY")).size(), 1);
        const QByteArray saved = first.toBytes();
        // There is only one <html in the output, so the trailing content was not written as a
        // second page.
        EXPECT_EQ(saved.count("<html"), 1) << saved.constData();
        const QByteArray again = HtmlDocument::fromBytes(saved, QString(), 1252).toBytes();
        EXPECT_EQ(again, saved) << "load, save, load, save writes what the first save wrote";
        // The page's own body text survives next to the moved content.
        EXPECT_TRUE(first.body().innerHtml().contains(u"x")) << first.body().innerHtml().toStdString();
    }
    const HtmlDocument tracked = HtmlDocument::fromBytes(pages[0], QString(), 1252);
    // The trailing script and paragraph end up at the end of the body, after the page's own
    // content.
    EXPECT_TRUE(tracked.body().innerHtml().endsWith(u"<p>after</p>")) << tracked.body().innerHtml().toStdString();
}

TEST(HtmlDom, DoctypeIdentifiersKeepTheirQuotes)
{
    // The system identifier contains double quotes, so it must keep its single quotes to be read
    // back the same way.
    const QByteArray page = "<!DOCTYPE html PUBLIC \"-//X//Y\" 'http://e.example/\"q\".dtd'><html><body>x</body></html>";
    const QByteArray saved = HtmlDocument::fromBytes(page, QString(), 1252).toBytes();
    EXPECT_TRUE(saved.startsWith("<!DOCTYPE html PUBLIC \"-//X//Y\" 'http://e.example/\"q\".dtd'>")) << saved.constData();
    // A second load and save writes exactly the first save's bytes.
    EXPECT_EQ(HtmlDocument::fromBytes(saved, QString(), 1252).toBytes(), saved);
}

// Identifiers with characters beyond ASCII survive saving whole, however
// often the page is saved; of two declarations the page keeps the first.
TEST(HtmlDom, DoctypeIdentifiersBeyondAsciiStayWhole)
{
    const struct {
        const char* what;
        QByteArray declaration;
    } cases[] = {
        {"system", "<!DOCTYPE html SYSTEM \"\xc3\xbc" "ber.dtd\">"},
        {"public and system", "<!DOCTYPE html PUBLIC \"-//X//Y\" \"http://e.example/\xe2\x82\xac/\xc3\xa4.dtd\">"},
        {"quotes inside", "<!DOCTYPE html SYSTEM 'a\xe2\x82\xac" "b\"c.dtd'>"},
        {"four bytes", "<!doctype html system \"\xf0\x9f\x98\x80.dtd\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray page = c.declaration + "<html><head><meta charset=\"utf-8\"></head><body>x</body></html>";
        QByteArray saved = page;
        // Three load-and-save rounds, each reading the previous round's output.
        for (int round = 0; round < 3; ++round)
            saved = HtmlDocument::fromBytes(saved, QString(), 1252).toBytes();
        // Keywords are written in capitals; the identifiers as they were.
        const qsizetype name = c.declaration.indexOf(" html ") + 6;
        const QByteArray identifiers = c.declaration.mid(name + 6, c.declaration.size() - name - 7);
        EXPECT_TRUE(saved.contains(identifiers)) << saved.constData();
        EXPECT_EQ(HtmlDocument::fromBytes(saved, QString(), 1252).toBytes(), saved);
    }
    // With two doctypes, only the first one's identifier is written.
    const QString text = QStringLiteral("<!DOCTYPE html SYSTEM \"\u00fcber.dtd\"><!DOCTYPE html SYSTEM \"\u00fcbel.dtd\"><p>x</p>");
    EXPECT_TRUE(HtmlDocument::fromText(text).toBytes().startsWith("<!DOCTYPE html SYSTEM \"\xc3\xbc" "ber.dtd\">"));
}

TEST(HtmlDom, BrokenInputGivesAUsableTree)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"blanks", QByteArray("  \r\n ")},
        {"NUL bytes", QByteArray("<p>a\0b</p>\0\0", 12)},
        {"binary", QByteArray("\xff\x00\x01<\x80\x81</", 9)},
        {"wrong charset", QByteArray("<meta charset=utf-8><p id=x>caf\xe9</p>")},
        {"unknown charset", QByteArray("<meta charset=klingon><p id=x>caf\xe9</p>")},
        {"deep", QByteArray("<div>").repeated(5000) + "x"},
        {"unclosed", QByteArray("<table><tr><td><p><b>x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HtmlResult result;
        // Every input must still give a document element, write to bytes and give inner HTML for
        // every element.
        HtmlDocument doc = HtmlDocument::fromBytes(c.bytes, QString(), 1252, &result);
        ASSERT_FALSE(doc.isNull());
        EXPECT_FALSE(doc.documentElement().isNull());
        doc.toBytes();
        for (HtmlElement element : doc.allElements())
            element.innerHtml();
    }
    HtmlResult result;
    // Under the declared UTF-8, the lone byte 0xE9 cannot decode, so it becomes U+FFFD; the result
    // stays ok but carries a message.
    HtmlDocument wrong = HtmlDocument::fromBytes("<meta charset=utf-8><p id=x>caf\xe9</p>", QString(), 1252, &result);
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.message.isEmpty()) << "replaced bytes are mentioned";
    EXPECT_EQ(wrong.elementById(QStringLiteral("x")).textContent(), u"caf\ufffd");
    // klingon names no encoding, so codePage is 0 and the text is decoded with the 1252 fallback.
    HtmlDocument unknown = HtmlDocument::fromBytes("<meta charset=klingon><p id=x>caf\xe9</p>", QString(), 1252);
    EXPECT_EQ(unknown.elementById(QStringLiteral("x")).textContent(), u"caf\u00e9") << "read with the fallback";
    EXPECT_EQ(unknown.codePage(), 0u);

    // A UTF-16 declaration in bytes that are plainly no UTF-16 (no byte-order
    // mark) reads them as UTF-8, and the page is written back as it came.
    const QByteArray declaredUtf16(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-16\"></head>"
        "<body><p id=\"x\">caf\xc3\xa9</p></body></html>");
    HtmlDocument utf16 = HtmlDocument::fromBytes(declaredUtf16, QString(), 1252);
    EXPECT_EQ(utf16.elementById(QStringLiteral("x")).textContent(), u"caf\u00e9");
    // The page is written back byte for byte, declaration included.
    EXPECT_EQ(utf16.toBytes(), declaredUtf16);

    const HtmlDocument nul = loadFixture("nul_utf8.htm");
    EXPECT_EQ(nul.elementById(QStringLiteral("a")).textContent(), u"caf\u00e9");
    EXPECT_EQ(nul.elementsByTag(QStringLiteral("P")).size(), 2);
    const HtmlDocument broken = loadFixture("broken.htm");
    EXPECT_TRUE(broken.body().textContent().contains(u"stray"));

    HtmlDocument missing = HtmlDocument::load(QStringLiteral("/nonexistent/page.htm"), &result);
    EXPECT_TRUE(missing.isNull());
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
}

TEST(HtmlDom, SaveIsAtomic)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    HtmlDocument doc = HtmlDocument::fromText(QStringLiteral("<p>x</p>"));
    // The saved file holds exactly what toBytes gives.
    ASSERT_TRUE(doc.save(path).ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), doc.toBytes());

    // A parent that is a file: the save fails and says so.
    const HtmlResult failed = doc.save(path + QStringLiteral("/inner.htm"));
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.message.isEmpty());
}

TEST(HtmlDom, LookupsByIdAndNameFollowEveryChange)
{
    HtmlDocument doc = HtmlDocument::fromText(
        QStringLiteral("<p id=a name=n>1</p><p id=b>2</p><input name=n value=3><p name=a>4</p>"));
    // "a" is the id of the first element and the name of a later one.
    EXPECT_EQ(doc.findElement(QStringLiteral("a")).textContent(), u"1");
    EXPECT_EQ(doc.elementsByName(QStringLiteral("n")).size(), 2);

    HtmlElement b = doc.elementById(QStringLiteral("b"));
    // Renaming through ID updates the id lookup: the old id finds nothing and the new one finds
    // the element.
    ASSERT_TRUE(b.setAttribute(QStringLiteral("ID"), QStringLiteral("c")));
    EXPECT_TRUE(doc.elementById(QStringLiteral("b")).isNull());
    EXPECT_EQ(doc.elementById(QStringLiteral("c")).textContent(), u"2");

    ASSERT_TRUE(doc.elementById(QStringLiteral("a")).remove());
    // Removing the element also takes it out of the name lookup.
    EXPECT_EQ(doc.elementsByName(QStringLiteral("n")).size(), 1);
    EXPECT_EQ(doc.findElement(QStringLiteral("a")).textContent(), u"4") << "the name is found once the id is gone";

    // Inserted markup enters the lookups, and elementsByName keeps document order, so the new b at
    // the start of the body comes first.
    ASSERT_TRUE(doc.body().insertAdjacentHtml(HtmlAdjacent::AfterBegin, QStringLiteral("<b id=new name=n>5</b>")));
    EXPECT_EQ(doc.elementById(QStringLiteral("new")).textContent(), u"5");
    const HtmlElementList named = doc.elementsByName(QStringLiteral("n"));
    ASSERT_EQ(named.size(), 2);
    EXPECT_EQ(named.first().textContent(), u"5") << "in document order";

    HtmlElement input = named.last();
    ASSERT_TRUE(input.removeAttribute(QStringLiteral("name")));
    EXPECT_EQ(doc.elementsByName(QStringLiteral("n")).size(), 1);
    // Replacing the body's contents drops the remaining named elements from the lookup, and c now
    // finds the new i.
    ASSERT_TRUE(doc.body().setInnerHtml(QStringLiteral("<i id=c>6</i>")));
    EXPECT_EQ(doc.elementById(QStringLiteral("c")).textContent(), u"6");
    EXPECT_TRUE(doc.elementsByName(QStringLiteral("n")).isEmpty());
}

// The index against a walk of the page, after each of many random changes:
// fragments inserted anywhere (also many times at one place, until no room
// is left between neighbours), elements moved, removed and renamed, and a
// subtree built apart from the page before it is linked in.
TEST(HtmlDom, LookupIndexAgreesWithAWalkOfThePage)
{
    // Four keys shared by ids and names, so steps keep colliding on the same lookups.
    const QStringList keys{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    const auto key = [&](quint32 draw) { return keys.at(qsizetype(draw % quint32(keys.size()))); };
    HtmlDocument doc = HtmlDocument::fromText(
        QStringLiteral("<p id=a>1</p><div id=b name=a><i name=c>2</i></div><p name=b>3</p><p id=d>4</p>"));
    // A fixed seed makes every run perform the same 600 steps, so a failure at a given step can be
    // reproduced.
    std::mt19937 random(20240611);
    // Picks one of the body's descendants, or the body itself when it has none.
    const auto pick = [&]() -> HtmlElement {
        const HtmlElementList all = doc.body().allElements();
        return all.isEmpty() ? doc.body() : all.at(qsizetype(random() % quint32(all.size())));
    };
    HtmlElement fixedPlace = doc.elementById(QStringLiteral("d"));
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        // Seven kinds of change: 0 inserts anywhere, 1 inserts at the fixed place, 2 moves, 3
        // removes, 4 sets and 5 removes an id or a name, and 6 builds a subtree apart from the
        // page.
        const quint32 what = random() % 7;
        const QString k1 = key(random());
        const QString k2 = key(random());
        if (what == 0) {
            const HtmlAdjacent where = std::array{HtmlAdjacent::BeforeBegin, HtmlAdjacent::AfterBegin,
                                                  HtmlAdjacent::BeforeEnd, HtmlAdjacent::AfterEnd}[random() % 4];
            HtmlElement target = pick();
            // The body only takes BeforeEnd, so the markup lands inside the body, where pick can
            // reach it.
            if (target == doc.body())
                target.insertAdjacentHtml(HtmlAdjacent::BeforeEnd, QStringLiteral("<b id=%1>x<u name=%2></u></b>").arg(k1, k2));
            else
                target.insertAdjacentHtml(where, QStringLiteral("<b id=%1>x<u name=%2></u></b>").arg(k1, k2));
        } else if (what == 1) {
            // Always just before the same element: the room there runs out.
            fixedPlace.insertAdjacentHtml(HtmlAdjacent::BeforeBegin, QStringLiteral("<s name=%1 id=%2></s>").arg(k1, k2));
        } else if (what == 2) {
            HtmlElement moved = pick();
            HtmlElement to = pick();
            // The body and the fixed place are never passed to appendChild or remove here.
            if (moved != doc.body() && moved != fixedPlace)
                to.appendChild(moved);
        } else if (what == 3) {
            HtmlElement gone = pick();
            if (gone != doc.body() && gone != fixedPlace)
                gone.remove();
        } else if (what == 4) {
            // Mixed-case attribute names check that the lookups follow setting regardless of case.
            pick().setAttribute(random() % 2 ? QStringLiteral("ID") : QStringLiteral("name"), k1);
        } else if (what == 5) {
            pick().removeAttribute(random() % 2 ? QStringLiteral("id") : QStringLiteral("Name"));
        } else {
            // Attributes set on the detached pieces must enter the lookups when built is linked
            // in, and the one set after linking must enter them too.
            HtmlElement built = doc.createElement(QStringLiteral("span"));
            HtmlElement inner = doc.createElement(QStringLiteral("em"));
            built.appendChild(inner);
            inner.setAttribute(QStringLiteral("id"), k1);
            built.setAttribute(QStringLiteral("name"), k2);
            pick().appendChild(built);
            inner.setAttribute(QStringLiteral("name"), k2);
        }
        // For each key, a walk of all elements in document order finds the first id, the first id
        // or name, and every name, and the three lookups must match these exactly.
        for (const QString& k : keys) {
            HtmlElement firstId;
            HtmlElement firstEither;
            HtmlElementList named;
            for (const HtmlElement& element : doc.allElements()) {
                const bool hasId = element.attribute(QStringLiteral("id")) == k;
                const bool hasName = element.attribute(QStringLiteral("name")) == k;
                if (hasId && firstId.isNull())
                    firstId = element;
                if ((hasId || hasName) && firstEither.isNull())
                    firstEither = element;
                if (hasName)
                    named.append(element);
            }
            // ASSERT stops at the first disagreement, so the trace names the step that broke the
            // lookup.
            ASSERT_EQ(doc.elementById(k), firstId) << k.toStdString();
            ASSERT_EQ(doc.elementsByName(k), named) << k.toStdString();
            ASSERT_EQ(doc.findElement(k), firstEither) << k.toStdString();
        }
    }
}
