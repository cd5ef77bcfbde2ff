// ctest-label: designedit
// Insertion and wrapping on a fixture page: the selection's ends are offsets
// into the text of elements, found by walking their text nodes.
#include "editor/design/selection_markup.h"

#include <gtest/gtest.h>

namespace {

// Paragraph a's text is "one two three": "one " spans offsets 0 to 4, the bold "two" 4 to 7 and "
// three" 7 to 13. Paragraph c holds "four", and d holds only the image i.
const char kPage[] = "<html><body><p id=\"a\">one <b id=\"b\">two</b> three</p><p id=\"c\">four</p>"
                     "<p id=\"d\"><img id=\"i\" src=\"x.png\"></p></body></html>";

// Each test or case makes its own Fixture, so edits never carry over between them.
struct Fixture
{
    HtmlDocument page = HtmlDocument::fromText(QString::fromLatin1(kPage));
    HtmlElement el(const char* id) const { return page.elementById(QString::fromLatin1(id)); }
    // The selection type defaults to 1 for a text selection. caret uses 0 with equal ends, and the
    // control tests set type 2 by hand.
    DesignSelection text(const char* from, int fromOffset, const char* to, int toOffset, int type = 1) const
    {
        DesignSelection s;
        s.type = type;
        s.startElement = el(from);
        s.startOffset = fromOffset;
        s.endElement = el(to);
        s.endOffset = toOffset;
        return s;
    }
    DesignSelection caret(const char* in, int offset) const { return text(in, offset, in, offset, 0); }
    QString body() const { return page.body().innerHtml(); }
};

// One row of a table-driven test: the selection's two ends and its type, and the expected
// beginning of the body.
struct InsertCase
{
    const char* what;
    const char* from;
    int fromOffset;
    const char* to;
    int toOffset;
    int type;
    const char* body; // after inserting "<i>X</i>"
};

// The body begins as expected, and what the page saves is read back as it
// stands.
void expectSplitReadsBack(const Fixture& f, const char* body)
{
    // Comparing the reparsed body with the current one checks that the edit left markup in the
    // shape a parser would produce, so saving and reopening the page changes nothing.
    EXPECT_TRUE(f.body().startsWith(QString::fromLatin1(body))) << f.body().toStdString();
    const HtmlDocument again = HtmlDocument::fromText(f.page.toHtml());
    EXPECT_EQ(again.body().innerHtml().toStdString(), f.body().toStdString());
}

// Traced for "text across a child element": offsets 2 to 8 of "one two three" cover "e two ", the
// bold element included. What remains is "on" before the inserted markup and "three" after it.
TEST(SelectionMarkup, InsertReplacesTheSelectionOrGoesInAtTheCaret)
{
    const InsertCase cases[] = {
        {"caret inside a text node", "a", 2, "a", 2, 0,
         "<p id=\"a\">on<i>X</i>e <b id=\"b\">two</b> three</p><p id=\"c\">four</p>"},
        {"text across a child element", "a", 2, "a", 8, 1,
         "<p id=\"a\">on<i>X</i>three</p><p id=\"c\">four</p>"},
        {"text of one element from its parent's offsets", "b", 0, "b", 3, 1,
         "<p id=\"a\">one <b id=\"b\"><i>X</i></b> three</p><p id=\"c\">four</p>"},
        {"a whole paragraph into the next", "a", 0, "c", 4, 1, "<i>X</i>"},
        {"caret at the end", "c", 4, "c", 4, 0,
         "<p id=\"a\">one <b id=\"b\">two</b> three</p><p id=\"c\">four<i>X</i></p>"},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        ASSERT_TRUE(InsertHtmlAtSelectionIn(f.text(c.from, c.fromOffset, c.to, c.toOffset, c.type),
                                            QStringLiteral("<i>X</i>")));
        // Only the beginning of the body is compared, so paragraph d is not part of these
        // expectations.
        EXPECT_TRUE(f.body().startsWith(QString::fromLatin1(c.body))) << f.body().toStdString();
    }
}

// The image itself is replaced. d ends up empty, and the rule follows it as its next sibling,
// serialised without the closing slash.
TEST(SelectionMarkup, InsertReplacesASelectedControl)
{
    Fixture f;
    DesignSelection s;
    s.type = 2;
    s.control = f.el("i");
    ASSERT_TRUE(InsertHtmlAtSelectionIn(s, QStringLiteral("<hr class=\"PageBreak\" />")));
    // A rule ends the paragraph it stood in, as reading the page would.
    EXPECT_EQ(f.el("d").innerHtml(), QString());
    EXPECT_EQ(f.el("d").nextElementSibling().outerHtml(), QStringLiteral("<hr class=\"PageBreak\">"));
}

// All three calls fail and the body stays exactly as before. Offset 9 exceeds the four characters
// of "four", a default selection has no elements, and ends running from inside the bold into c
// have no place.
TEST(SelectionMarkup, NoPlaceChangesNothing)
{
    Fixture f;
    const QString before = f.body();
    // An offset beyond the element's text: the page changed since the snapshot.
    EXPECT_FALSE(InsertHtmlAtSelectionIn(f.text("c", 9, "c", 9), QStringLiteral("x")));
    // Ends that would cut the bold element apart.
    EXPECT_FALSE(SelectionHasPlace(f.text("b", 1, "c", 2)));
    EXPECT_FALSE(InsertHtmlAtSelectionIn(f.text("b", 1, "c", 2), QStringLiteral("x")));
    EXPECT_FALSE(InsertHtmlAtSelectionIn(DesignSelection(), QStringLiteral("x")));
    EXPECT_EQ(f.body(), before);
}

// Block markup cannot sit inside a paragraph, so the paragraph is split at the caret. The second
// half is a new p without the id, and an inline element cut by the split is copied without its id,
// keeping ids unique. At c's start the emptied p keeps its id, and at its end no empty second half
// is made.
TEST(SelectionMarkup, BlockMarkupSplitsTheParagraphSoThatThePageReadsBackTheSame)
{
    const InsertCase cases[] = {
        {"inside the paragraph's text", "a", 2, "a", 2, 0,
         "<p id=\"a\">on</p><div>X</div><p>e <b id=\"b\">two</b> three</p><p id=\"c\">four</p>"},
        {"inside an inline element of it", "b", 1, "b", 1, 0,
         "<p id=\"a\">one <b id=\"b\">t</b></p><div>X</div><p><b>wo</b> three</p><p id=\"c\">four</p>"},
        {"at its start", "c", 0, "c", 0, 0,
         "<p id=\"a\">one <b id=\"b\">two</b> three</p><p id=\"c\"></p><div>X</div><p>four</p>"},
        {"at its end", "c", 4, "c", 4, 0,
         "<p id=\"a\">one <b id=\"b\">two</b> three</p><p id=\"c\">four</p><div>X</div>"},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        ASSERT_TRUE(InsertHtmlAtSelectionIn(f.text(c.from, c.fromOffset, c.to, c.toOffset, c.type),
                                            QStringLiteral("<div>X</div>")));
        expectSplitReadsBack(f, c.body);
    }
    // A paragraph without attributes that the split leaves empty goes.
    HtmlDocument plain = HtmlDocument::fromText(QStringLiteral("<html><body><p>ab</p></body></html>"));
    // Only the ends' element is set; the offsets and type keep DesignSelection's defaults. The
    // result shows that the insertion went in before "ab".
    DesignSelection atStart;
    atStart.startElement = atStart.endElement = plain.body().firstChild();
    ASSERT_TRUE(InsertHtmlAtSelectionIn(atStart, QStringLiteral("<div>X</div>")));
    EXPECT_EQ(plain.body().innerHtml(), QStringLiteral("<div>X</div><p>ab</p>"));
    // Inline markup stays in the paragraph.
    Fixture f;
    // An image and italic text are inline, so the caret at offset 2 of "four" takes them without a
    // split.
    ASSERT_TRUE(InsertHtmlAtSelectionIn(f.caret("c", 2), QStringLiteral("<img src=\"x.png\"> <i>y</i>")));
    EXPECT_EQ(f.el("c").innerHtml(), QStringLiteral("fo<img src=\"x.png\"> <i>y</i>ur"));
}

// The span's id and class read back exactly, quote and "<" included, so they were written escaped.
// The selected span of offsets 2 to 8 keeps its bold markup inside the span.
TEST(SelectionMarkup, WrapPutsTheSelectedMarkupInAnEscapedElement)
{
    Fixture f;
    ASSERT_TRUE(WrapSelectionIn(f.text("a", 2, "a", 8), QStringLiteral("span"), QStringLiteral("a\"b"),
                                QStringLiteral("c<d")));
    const HtmlElement span = f.page.elementsByTag(QStringLiteral("span")).value(0);
    ASSERT_TRUE(span);
    EXPECT_EQ(span.id(), QStringLiteral("a\"b"));
    EXPECT_EQ(span.className(), QStringLiteral("c<d"));
    EXPECT_EQ(span.innerHtml(), QStringLiteral("e <b id=\"b\">two</b> "));
    // Inline markup stays in the paragraph.
    EXPECT_EQ(f.el("a").textContent(), QStringLiteral("one two three"));
    EXPECT_EQ(span.parentElement(), f.el("a"));

    // Text with markup characters stays text.
    Fixture g;
    // The text is five characters long, so offsets 0 to 5 select all of it, and the serialised
    // span shows the markup characters as entities.
    g.el("c").setInnerText(QStringLiteral("a<b&c"));
    ASSERT_TRUE(WrapSelectionIn(g.text("c", 0, "c", 5), QStringLiteral("span"), QString(), QString()));
    EXPECT_EQ(g.el("c").innerHtml(), QStringLiteral("<span>a&lt;b&amp;c</span>"));
}

// Like insertion, a block wrapper splits the paragraph. Offsets 1 to 3 of a put "ne" in the div,
// "o" stays in a, and the rest moves to a new p. Wrapping all of c leaves c empty and puts no
// empty p before d.
TEST(SelectionMarkup, BlockWrapSplitsTheParagraphSoThatThePageReadsBackTheSame)
{
    const InsertCase cases[] = {
        {"text inside the paragraph", "a", 1, "a", 3, 1,
         "<p id=\"a\">o</p><div id=\"w\">ne</div><p> <b id=\"b\">two</b> three</p><p id=\"c\">four</p>"},
        {"text inside an inline element of it", "b", 1, "b", 2, 1,
         "<p id=\"a\">one <b id=\"b\">t</b></p><div id=\"w\">w</div><p><b>o</b> three</p><p id=\"c\">four</p>"},
        {"the paragraph's whole text", "c", 0, "c", 4, 1,
         "<p id=\"a\">one <b id=\"b\">two</b> three</p><p id=\"c\"></p><div id=\"w\">four</div><p id=\"d\">"},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        ASSERT_TRUE(WrapSelectionIn(f.text(c.from, c.fromOffset, c.to, c.toOffset, c.type), QStringLiteral("div"),
                                    QStringLiteral("w"), QString()));
        expectSplitReadsBack(f, c.body);
    }
}

// A control selection and a caret are both refused, and the body is left unchanged.
TEST(SelectionMarkup, WrapTakesOnlyTextSelections)
{
    Fixture f;
    const QString before = f.body();
    DesignSelection control;
    control.type = 2;
    control.control = f.el("i");
    EXPECT_FALSE(WrapSelectionIn(control, QStringLiteral("span"), QString(), QString()));
    EXPECT_FALSE(WrapSelectionIn(f.caret("a", 2), QStringLiteral("span"), QString(), QString()));
    EXPECT_EQ(f.body(), before);
}

// SelectedElementOf returns the control itself for a control selection and, for text, the nearest
// element holding both ends. For a caret it returns an element only when the second argument is
// true.
TEST(SelectionMarkup, SelectedElementAndEmptiness)
{
    Fixture f;
    DesignSelection control;
    control.type = 2;
    control.control = f.el("i");
    EXPECT_EQ(SelectedElementOf(control, false), f.el("i"));
    EXPECT_FALSE(IsSelectionEmptyIn(control));

    EXPECT_FALSE(SelectedElementOf(f.caret("b", 1), false));
    EXPECT_EQ(SelectedElementOf(f.caret("b", 1), true), f.el("b"));
    EXPECT_TRUE(IsSelectionEmptyIn(f.caret("b", 1)));

    // Text from the bold element into the next paragraph: the body holds both.
    EXPECT_EQ(SelectedElementOf(f.text("b", 1, "c", 2), false), f.page.body());
    EXPECT_EQ(SelectedElementOf(f.text("a", 1, "b", 2), false), f.el("a"));
    EXPECT_FALSE(IsSelectionEmptyIn(f.text("a", 1, "b", 2)));

    // A default selection gives no element even with true, and it counts as empty.
    EXPECT_FALSE(SelectedElementOf(DesignSelection(), true));
    EXPECT_TRUE(IsSelectionEmptyIn(DesignSelection()));
}

} // namespace
