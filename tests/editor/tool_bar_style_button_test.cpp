// ctest-label: designedit;webengine
// The style buttons' drop-downs over a page in the engine: the block formats
// with the one at the caret checked, and the classes the page's style
// sheets define for the selected element; choosing one formats the page.
#include "editor/tool_bar_style_button.h"
#include "editor/view_design.h"
#include "tests/framework/app/program_checks.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <QMenu>
#include <QWebEngineScript>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const char kPage[] =
    "<html><head><title>T</title>"
    "<style>@import url(missing.css); p.note {} .warn {} p.box, p.x {} p.box {} div.x {} #main {} a:hover {}"
    " p.a.b {} @media print { p.printed {} }</style>"
    "<link rel=\"stylesheet\" href=\"more.css\"></head><body>"
    "<p id=\"p\" class=\"warn\">text</p><h2 id=\"h\">head</h2><span id=\"s\">plain</span></body></html>";

// The menu as text: items separated by " | " groups, a check after checked ones.
QString menuText(const QMenu& menu)
{
    QStringList groups{QString()};
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            groups << QString();
            continue;
        }
        QString& group = groups.last();
        if (!group.isEmpty())
            group += u", "_s;
        group += action->text() + (action->isChecked() ? u"✓"_s : QString());
    }
    return groups.join(u" | "_s);
}

class ToolBarStyleButtonTest : public EngineViewTest<CViewDesign>
{
protected:
    void SetUp() override
    {
        ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
        EngineViewTest<CViewDesign>::SetUp();
        ASSERT_TRUE(TestSupport::writeFile(path(u"s/more.css"_s), "p.imported { } span.mine { }"));
        ASSERT_TRUE(TestSupport::writeFile(path(u"s/page.html"_s), kPage));
        view.NavigateTo(path(u"s/page.html"_s));
        ASSERT_TRUE(view.WaitForDocumentComplete(15000));
        ASSERT_TRUE(waitUntil([&] { return app(u"document.designMode"_s).toString() == u"on"; }));
        ASSERT_TRUE(waitUntil([&] { return !view.History().Current().body.isEmpty(); }));
    }
    QVariant app(const QString& script) { return runScript(view, script, QWebEngineScript::ApplicationWorld); }
    void caretIn(const char* id)
    {
        app(u"var r = document.createRange(); r.setStart(document.getElementById('%1').firstChild, 1);"
            "getSelection().removeAllRanges(); getSelection().addRange(r); 1"_s.arg(QLatin1String(id)));
    }
    CToolBarStyleButton blocks{true, 32939, [this] { return &view; }};
    CToolBarStyleButton classes{false, 32940, [this] { return &view; }};
};

TEST_F(ToolBarStyleButtonTest, ClassMenuListsTheTagsClassesThenTheGenericOnes)
{
    caretIn("p");
    QMenu menu;
    ASSERT_TRUE(classes.CreateMenu(menu));
    EXPECT_EQ(menuText(menu), u"P | a, box, imported, note | warn✓"_s);

    // Choosing "note" makes it the element's class.
    for (QAction* action : menu.actions()) {
        if (action->text() == u"note")
            action->trigger();
    }
    EXPECT_EQ(app(u"document.getElementById('p').className"_s).toString(), u"note"_s);

    // An element without classes of its own gets the generic ones only.
    caretIn("s");
    ASSERT_TRUE(classes.CreateMenu(menu));
    EXPECT_EQ(menuText(menu), u"SPAN | mine | warn"_s);

    // A disabled button shows nothing.
    EXPECT_FALSE(classes.CreateMenu(menu, false));
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(ToolBarStyleButtonTest, BlockFormatMenuChecksTheFormatAtTheCaret)
{
    caretIn("h");
    view.GetSelectedElement(true); // takes the page's latest state
    CCmdUI button(32939);
    ASSERT_TRUE(view.OnCmdMsg(32939, CCmdTarget::Route::Update, &button));
    EXPECT_TRUE(button.enabled());
    QMenu menu;
    ASSERT_TRUE(blocks.CreateMenu(menu));
    EXPECT_EQ(menuText(menu), u"P, H1, H2✓, H3, H4, H5, H6, PRE, ADDRESS, DIV"_s);

    caretIn("p");
    ASSERT_TRUE(blocks.CreateMenu(menu));
    EXPECT_EQ(menuText(menu), u"P✓, H1, H2, H3, H4, H5, H6, PRE, ADDRESS, DIV"_s);
}

TEST_F(ToolBarStyleButtonTest, WithoutAViewThereIsNoMenu)
{
    CToolBarStyleButton orphan(false, 32940, [] { return nullptr; });
    QMenu menu;
    EXPECT_FALSE(orphan.CreateMenu(menu));
    EXPECT_TRUE(menu.actions().isEmpty());
}

} // namespace
