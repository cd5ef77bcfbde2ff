// ctest-label: html
#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "framework/html/layout_table_source.h"
#include "framework/html/page_cleanup.h"

#include <gtest/gtest.h>

namespace {

HtmlDocument page(const char* html)
{
    return HtmlDocument::fromText(QString::fromUtf8(html));
}

// Freezes the form fields of a freshly parsed page and returns its body's inner markup, so each
// case compares plain text; the document exists only within this call.
QString bodyOf(const char* html)
{
    HtmlDocument doc = page(html);
    HtmlFreezeFormFields(doc);
    return doc.body().innerHtml();
}

// Keeps every reported text in arrival order, so a test can compare the whole list at once.
class MessageRecorder final : public IErrorReporter
{
public:
    void Report(const QString& text) override { messages.append(text); }
    QStringList messages;
};

// Layout table source whose ready state the test sets by hand: with the starting value 4 a table
// is expected, with 1 no table and one timeout message.
class FakeLayoutSource final : public ILayoutTableSource
{
public:
    int32_t GetReadyState(const HtmlElement&) override { return state; }
    std::optional<QString> CreateHtml(const HtmlElement& object) override
    {
        // The cell holds the object's LayoutFile parameter, so a param value t1.tvly yields
        // "<table><tr><td>t1.tvly</td></tr></table>" and the test can tell which object the table
        // came from.
        return QStringLiteral("<table><tr><td>") + HtmlGetObjectParam(object, QStringLiteral("LayoutFile"))
            + QStringLiteral("</td></tr></table>");
    }
    int32_t state = 4;
};

// Installs a source and a message recorder for one test and takes both away.
struct ScopedLayoutSource
{
    // Registers the source and this scope's own recorder as process-wide hooks; leaving through
    // the destructor makes later tests start with neither.
    explicit ScopedLayoutSource(ILayoutTableSource* source)
    {
        SetLayoutTableSource(source);
        SetUserMessageReporter(&recorder);
    }
    ~ScopedLayoutSource()
    {
        // The destructor body runs before the recorder member is destroyed, so the reporter hook
        // is cleared while the object it points at still exists.
        SetLayoutTableSource(nullptr);
        SetUserMessageReporter(nullptr);
    }
    MessageRecorder recorder;
};

} // namespace

// Only <, > and & are replaced; double and single quotes pass through, and a null string stays
// null.
TEST(PageCleanup, EscapeOnlyTheThreeCharacters)
{
    EXPECT_EQ(HtmlEscape(QStringLiteral("a<b & \"c\">'d'")), u"a&lt;b &amp; \"c\"&gt;'d'");
    EXPECT_EQ(HtmlEscape(QString()), QString());
}

// Each text area becomes its escaped text with newlines turned into <br>; an empty one becomes one
// blank-line paragraph per row, rows=5 giving five, while rows=0 gives three.
TEST(PageCleanup, TextAreasBecomeTheirText)
{
    const struct {
        const char* html;
        const char* body;
    } cases[] = {
        {"<body><div><textarea>one & <two>\nthree</textarea></div></body>", "<div>one &amp; &lt;two&gt;<br>three</div>"},
        {"<body><p><textarea rows=5></textarea></p></body>", "<p>" "<p class=\"blankline\"></p>" "<p class=\"blankline\"></p>"
                                                             "<p class=\"blankline\"></p>" "<p class=\"blankline\"></p>"
                                                             "<p class=\"blankline\"></p></p>"},
        {"<body><div><textarea rows=0></textarea></div></body>",
         "<div><p class=\"blankline\"></p><p class=\"blankline\"></p><p class=\"blankline\"></p></div>"},
        // Inside a SPAN with a neighbour only the text area goes; the
        // question text beside it and the other answer stay.
        {"<body><div id=q>Question? <span>Answer: <textarea>mine</textarea></span> <textarea>two</textarea></div></body>",
         "<div id=\"q\">Question? <span>Answer: mine</span> two</div>"},
        // A SPAN that holds nothing but the text area goes with it.
        {"<body><div>Q <span> <textarea>x</textarea> </span>!</div></body>", "<div>Q x!</div>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bodyOf(c.html), QString::fromUtf8(c.body)) << c.html;
}

// A text input becomes its value padded with underscores to size plus two, e.g. size 10 and value
// abc give abc and nine underscores; a longer value stays whole and escaped. Button inputs go,
// checkboxes and BUTTON elements stay. A select shows its selected text with spaces collapsed, two
// underscores when none is selected, nothing when it has no options.
TEST(PageCleanup, InputsAndListsBecomeLines)
{
    const struct {
        const char* html;
        const char* body;
    } cases[] = {
        {"<body><p><input type=text size=10 value=abc></p></body>", "<p><nobr>abc_________</nobr></p>"},
        {"<body><p><input type=text size=10></p></body>", "<p>____________</p>"},
        {"<body><p><input size=2 value='a<bcdef'></p></body>", "<p><nobr>a&lt;bcdef</nobr></p>"},
        {"<body><p><input type=button value=x><input type=checkbox checked><button>b</button></p></body>",
         "<p><input type=\"checkbox\" checked><button>b</button></p>"},
        {"<body><p><select><option>first<option>second<option>third</select></p></body>", "<p>__</p>"},
        {"<body><p><select size=3><option>first<option>second<option selected> third  item </select>.</p></body>",
         "<p>third item.</p>"},
        {"<body><p><select></select>x</p></body>", "<p>x</p>"},
        {"<body><p><input type=text size=999999999></p></body>", ""},
    };
    for (const auto& c : cases) {
        const QString body = bodyOf(c.html);
        // An empty expected body marks the oversized case, checked by count: 1002 underscores is
        // what the size-plus-two rule gives for a size of 1000.
        if (*c.body)
            EXPECT_EQ(body, QString::fromUtf8(c.body)) << c.html;
        else
            EXPECT_EQ(body.count(u'_'), 1002) << "a hostile size is cut";
    }
}

// With a source the generated table goes in front of the object, which itself stays; with ready
// state 1 no table appears and exactly one message is reported.
TEST(PageCleanup, LayoutControlsGetTheirTableWhenASourceIsRegistered)
{
    const char* html = "<body><object classid='clsid:1d036673-51f3-4649-bd0e-3b0a9d81e0fd'>"
                       "<param name=LayoutFile value=t1.tvly></object></body>";
    const QString untouched = bodyOf(html);
    EXPECT_TRUE(untouched.startsWith(u"<object") && !untouched.contains(u"<table"))
        << "without a source the object stays as it is";

    FakeLayoutSource source;
    {
        ScopedLayoutSource scope(&source);
        const QString body = bodyOf(html);
        EXPECT_TRUE(body.startsWith(u"<table><tr><td>t1.tvly</td></tr></table><object")) << body.toStdString();
        EXPECT_TRUE(scope.recorder.messages.isEmpty());
    }
    // The same source is registered again, so only the ready state differs between the two runs.
    source.state = 1;
    {
        ScopedLayoutSource scope(&source);
        EXPECT_TRUE(bodyOf(html).startsWith(u"<object"));
        EXPECT_EQ(scope.recorder.messages, QStringList{QStringLiteral("DivorIved could not create HTML-table (Timeout).")});
    }
    EXPECT_EQ(GetLayoutTableSource(), nullptr);
}

// The existing METAs use name rather than http-equiv, so the lookup finds none; setting the edge
// META drops both whatever their case, puts the new one first, and a second call reuses it. A page
// without a head gets one under the document element.
TEST(PageCleanup, MetaElements)
{
    HtmlDocument doc = page("<html><head><title>t</title><meta name=X-UA-Compatible content=old>"
                            "<meta NAME=x-ua-compatible></head><body></body></html>");
    EXPECT_TRUE(HtmlGetMetaHttpEquiv(doc, QStringLiteral("X-UA-Compatible"), false).isNull());
    EXPECT_TRUE(HtmlSetIeEdgeMeta(doc));
    EXPECT_EQ(HtmlGetHead(doc).innerHtml(), u"<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\"><title>t</title>");
    EXPECT_TRUE(HtmlSetIeEdgeMeta(doc));
    EXPECT_EQ(doc.elementsByTag(QStringLiteral("META")).size(), 1) << "found, not made again";
    EXPECT_FALSE(HtmlRemoveMetaByName(doc, QStringLiteral("X-UA-Compatible")));

    HtmlDocument headless = page("<body><p>x</p></body>");
    EXPECT_TRUE(HtmlGetHead(headless).isNull());
    EXPECT_TRUE(HtmlSetIeEdgeMeta(headless));
    EXPECT_EQ(HtmlGetHead(headless).parentElement(), headless.documentElement());
}

// Matching ignores case: type=BUTTON counts as a button, and the list hint;NOTE matches Hint and
// note. Removal is limited to DIV, so the P with class hint survives for the rename; a null tag
// renames on all tags, and no new name drops the attribute.
TEST(PageCleanup, RemovalsByTypeAndClass)
{
    HtmlDocument doc = page("<body><input type=BUTTON><input type=text><button>b</button>"
                            "<div class=Hint>1</div><div class=note>2</div><div class=other>3</div><div>4</div>"
                            "<p class=hint>5</p></body>");
    HtmlRemoveButtons(doc);
    EXPECT_EQ(doc.elementsByTag(QStringLiteral("INPUT")).size(), 1);
    EXPECT_TRUE(doc.elementsByTag(QStringLiteral("BUTTON")).isEmpty());

    HtmlRemoveByClassName(doc, QStringLiteral("div"), QStringLiteral("hint;NOTE"));
    EXPECT_EQ(doc.body().textContent(), u"345");
    HtmlRemoveClassName(doc, QString(), QStringLiteral("HINT"), QStringLiteral("plain"));
    EXPECT_EQ(doc.elementsByTag(QStringLiteral("p")).value(0).className(), u"plain");
    HtmlRemoveClassName(doc, QStringLiteral("div"), QStringLiteral("other"));
    EXPECT_FALSE(doc.elementsByTag(QStringLiteral("div")).value(0).hasAttribute(QStringLiteral("class")));
    HtmlRemoveByClassName(doc, QStringLiteral("div"));
    EXPECT_TRUE(doc.elementsByTag(QStringLiteral("div")).isEmpty());

    // A null object is an invalid argument and a member the object lacks is an unknown name;
    // result starts at 5 so the test sees it reset to an invalid QVariant.
    QObject object;
    QVariant result = 5;
    EXPECT_EQ(DispInvokeByName(nullptr, DispatchFlags::PropertyGet, &result, QStringLiteral("GetReadyState")),
              HtmlHr::InvalidArg);
    EXPECT_EQ(DispInvokeByName(&object, DispatchFlags::Method, &result, QStringLiteral("CreateHtml")),
              HtmlHr::UnknownName);
    EXPECT_FALSE(result.isValid());
}
