// ctest-label: cssedit;webengine
// "Page Styles" on a page in the design view: a changed linked sheet shows in
// the page at once through a text served to the view at the sheet's address,
// without a change to the page's markup; a STYLE change is a step of the
// page; Cancel shows the file again, and Close leaves the written file to
// the page.
#include "editor/css/css_rule_style_loader.h"
#include "editor/css/ui/css_edit_session.h"
#include "editor/design_css_host.h"
#include "editor/editor_ids.h"
#include "editor/view_design.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QTreeWidget>
#include <QWebEngineScript>

#include <gtest/gtest.h>

namespace {

// Colours are written in rgb() form, because getComputedStyle reports that form and the waits
// compare strings exactly.
const char kPage[] = "<html><head><title>T</title>\n"
                     "<link rel=\"stylesheet\" href=\"css/site.css\">\n"
                     "<style>#s { color: rgb(0, 128, 0) }</style>\n"
                     "</head><body><p id=\"p\">linked</p><p id=\"s\">local</p></body></html>";
const QByteArray kSheet("#p { color: rgb(255, 0, 0) }\n");

class CssPageStylesEngineTest : public EngineViewTest<CViewDesign>
{
protected:
    // SetUp waits for design mode, a recorded page body and the linked sheet's red on #p. This way
    // every test starts from a fully loaded page and sheet.
    void SetUp() override
    {
        EngineViewTest<CViewDesign>::SetUp();
        ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("course/pages/page.html")), kPage));
        ASSERT_TRUE(TestSupport::writeFile(sheetPath(), kSheet));
        view.NavigateTo(path(QStringLiteral("course/pages/page.html")));
        ASSERT_TRUE(view.WaitForDocumentComplete(15000));
        ASSERT_TRUE(waitUntil([&] { return main(QStringLiteral("document.designMode")).toString() == u"on"; }));
        ASSERT_TRUE(waitUntil([&] { return !view.History().Current().body.isEmpty(); }));
        ASSERT_TRUE(waitUntil([&] { return colorOf("p") == u"rgb(255, 0, 0)"; }));
    }
    QString sheetPath() const { return path(QStringLiteral("course/pages/css/site.css")); }
    // Page scripts are off in the design view: the host's own world reads the page.
    QVariant main(const QString& script) { return runScript(view, script, QWebEngineScript::ApplicationWorld); }
    QString colorOf(const char* id)
    {
        return main(QStringLiteral("getComputedStyle(document.getElementById('%1')).color").arg(QLatin1String(id))).toString();
    }
    // rules()[0] is #p in the linked sheet and #s in the STYLE sheet.
    void setColor(CssPageSheet& sheet, const QString& color)
    {
        CCssRuleStyleLoader style;
        CssStyleRule* rule = sheet.sheet.rules()[0];
        style.Load(rule, QString());
        style.color = color;
        style.Save(rule);
    }
    // Returns an empty array on failure. This never matches kSheet or the written text.
    QByteArray fileBytes()
    {
        QFile file(sheetPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(CssPageStylesEngineTest, ChangesShowAtOnceAndCancelShowsTheFileAgain)
{
    CDesignCssHost host(view, nullptr);
    EXPECT_EQ(host.PagePath(), path(QStringLiteral("course/pages/page.html")));
    CssEditSession session(host);
    ASSERT_TRUE(session.Open());
    ASSERT_EQ(session.Sheets().size(), 2u);
    // The markup is taken before any change, so the test can show that the linked change leaves it
    // unchanged.
    const QString markup = main(QStringLiteral("document.documentElement.outerHTML")).toString();

    setColor(*session.Sheets()[0], QStringLiteral("rgb(0, 0, 255)"));
    ASSERT_TRUE(session.Commit(*session.Sheets()[0]));
    // The new colour reaches the view through the served text, while the page markup and the file
    // on disk stay as they were.
    EXPECT_TRUE(waitUntil([&] { return colorOf("p") == u"rgb(0, 0, 255)"; })) << colorOf("p").toStdString();
    EXPECT_EQ(main(QStringLiteral("document.documentElement.outerHTML")).toString(), markup);
    EXPECT_EQ(fileBytes(), kSheet);

    setColor(*session.Sheets()[1], QStringLiteral("rgb(0, 0, 128)"));
    ASSERT_TRUE(session.Commit(*session.Sheets()[1]));
    EXPECT_TRUE(waitUntil([&] { return colorOf("s") == u"rgb(0, 0, 128)"; })) << colorOf("s").toStdString();
    // The STYLE change is a page edit, so the view is marked as modified.
    EXPECT_TRUE(view.IsModified());

    session.Cancel();
    EXPECT_TRUE(waitUntil([&] { return colorOf("p") == u"rgb(255, 0, 0)"; })) << colorOf("p").toStdString();
    EXPECT_TRUE(waitUntil([&] { return colorOf("s") == u"rgb(0, 128, 0)"; })) << colorOf("s").toStdString();
    // Cancel releases the view's hold.
    EXPECT_FALSE(view.IsHeld());
    // After Cancel, the view's resolver serves the sheet's address without the leading BOM that
    // the served text had. So what the view gets there is the file again.
    EXPECT_FALSE(PageRoots::instance().resolve(QUrl(view.currentUrl()).resolved(QUrl(QStringLiteral("css/site.css"))), view.viewer()).bytes.startsWith("\xEF\xBB\xBF"));
}

TEST_F(CssPageStylesEngineTest, AWrittenSheetIsWhatThePageLoadsNext)
{
    {
        // The block ends the host and the session before the view goes to another page.
        CDesignCssHost host(view, nullptr);
        CssEditSession session(host);
        ASSERT_TRUE(session.Open());
        setColor(*session.Sheets()[0], QStringLiteral("rgb(0, 0, 255)"));
        ASSERT_TRUE(session.Commit(*session.Sheets()[0]));
        EXPECT_TRUE(session.WriteChangedSheets().ok());
        session.Close();
    }
    EXPECT_EQ(fileBytes(), QByteArray("#p { color: rgb(0, 0, 255) }\n"));
    // Only the file changed, so the view is not marked as modified.
    EXPECT_FALSE(view.IsModified());
    // Another page that links the sheet loads the file as written.
    ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("course/pages/other.html")), kPage));
    // other.html links the same sheet, so #p must take the colour written to the file.
    view.NavigateTo(path(QStringLiteral("course/pages/other.html")));
    ASSERT_TRUE(view.WaitForDocumentComplete(15000));
    EXPECT_TRUE(waitUntil([&] { return colorOf("p") == u"rgb(0, 0, 255)"; })) << colorOf("p").toStdString();
}

TEST_F(CssPageStylesEngineTest, StyleSheetsCommandOpensPageStylesInOneScope)
{
    bool held = false;
    QStringList labels;
    // The callback runs while the dialog is up. It records whether the view is held at that moment
    // and which sheet labels the tree shows.
    recorder.QueueDialog(IDCANCEL, [&](CDialog& dialog) {
        held = view.IsHeld();
        auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("id480"));
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
            labels << tree->topLevelItem(i)->text(0);
    });
    EXPECT_TRUE(view.OnCmdMsg(ID_STYLE_SHEETS, CCmdTarget::Route::Execute, nullptr));
    ASSERT_EQ(recorder.dialogs().size(), 1);
    // The command opens exactly one dialog, with id 3643.
    EXPECT_EQ(recorder.dialogs()[0].id, 3643u);
    EXPECT_TRUE(held);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("css/site.css"), QStringLiteral("<Local>")}));
    // After the dialog's Cancel, the hold on the view is released.
    EXPECT_FALSE(view.IsHeld());
}

} // namespace
