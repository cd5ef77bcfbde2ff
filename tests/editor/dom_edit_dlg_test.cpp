// ctest-label: pagetools;webengine
// The DOM explorer on a page of the design view, answered as a person uses
// it: the tree from the html element down, each Delete or Remove Outer Tag
// one undo step that the page shows at once, and a change the page refuses
// told to the person while the page stays as it is.
#include "editor/dom_edit_dlg.h"
#include "editor/editor_ids.h"
#include "editor/html_source_ctrl.h"
#include "editor/page_tool_commands.h"
#include "tests/editor/design_page_test.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

const char kPage[] = "<html><head><title>T</title></head><body><div id=\"d\"><p id=\"a\">A</p><p id=\"b\">B</p></div>"
                     "<p id=\"c\">C</p></body></html>";

class DomExplorerTest : public DesignPageTest
{
protected:
    DomExplorerTest() : DesignPageTest(kPage) {}
    QString body() { return app(QStringLiteral("document.body.innerHTML")).toString(); }
    // Runs the explorer; `use` works the open dialog like a person.
    void explore(const std::function<void(CDomEditDlg&)>& use)
    {
        recorder.QueueDialog(IDOK, [&](CDialog& dialog) { use(static_cast<CDomEditDlg&>(dialog)); });
        ASSERT_TRUE(view.OnCmdMsg(ID_DOM_EXPLORER, CCmdTarget::Route::Execute, nullptr));
        ASSERT_EQ(recorder.dialogs().size(), 1);
    }
    // Selects the item of the element with the id in the dialog's tree.
    static void select(CDomEditDlg& dialog, const char* id)
    {
        for (CTreeItemTag* tag : dialog.Session().Tree().Items()) {
            if (tag->Element().id() == QLatin1String(id)) {
                dialog.GetTree()->setCurrentItem(dialog.ItemOf(tag));
                return;
            }
        }
        ADD_FAILURE() << "no item for " << id;
    }
    static QString selectedTag(CDomEditDlg& dialog)
    {
        QTreeWidgetItem* item = dialog.GetTree()->currentItem();
        return item ? item->text(0) : QString();
    }
};

TEST_F(DomExplorerTest, ShowsTheTreeAndEachDeleteIsItsOwnUndoStep)
{
    explore([&](CDomEditDlg& dialog) {
        EXPECT_TRUE(view.IsHeld()); // one scope while the explorer is open
        CDomTree* tree = dialog.GetTree();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        EXPECT_EQ(root->text(0), QStringLiteral("HTML"));
        ASSERT_EQ(root->childCount(), 2);
        EXPECT_EQ(root->child(1)->text(0), QStringLiteral("BODY"));
        EXPECT_EQ(selectedTag(dialog), QStringLiteral("HTML"));
        EXPECT_TRUE(dialog.GetDlgItem(201)->isHidden());

        select(dialog, "d");
        EXPECT_EQ(dialog.GetSource()->GetHtml(), QStringLiteral("<p id=\"a\">\r\n  A\r\n</p>\r\n<p id=\"b\">\r\n  B\r\n</p>"));

        select(dialog, "a");
        QTest::keyClick(tree, Qt::Key_Delete);
        EXPECT_EQ(body(), QStringLiteral("<div id=\"d\"><p id=\"b\">B</p></div><p id=\"c\">C</p>"));
        EXPECT_EQ(selectedTag(dialog), QStringLiteral("DIV")); // the parent

        select(dialog, "c");
        EXPECT_TRUE(dialog.OnCommand(ID_DOM_DELETE));
        EXPECT_EQ(body(), QStringLiteral("<div id=\"d\"><p id=\"b\">B</p></div>"));
        EXPECT_EQ(tree->topLevelItem(0)->child(1)->childCount(), 1);
    });
    EXPECT_FALSE(view.IsHeld());
    EXPECT_TRUE(recorder.messages().isEmpty());
    const QString deleted = LoadResourceString(IDS_UNDO_DELETE);
    EXPECT_EQ(view.History().UndoTitles(), (QStringList{deleted, deleted}));

    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_EQ(body(), QStringLiteral("<div id=\"d\"><p id=\"b\">B</p></div><p id=\"c\">C</p>"));
    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_EQ(body(), QString::fromLatin1(kPage).section(QStringLiteral("<body>"), 1).section(QStringLiteral("</body>"), 0, 0));
}

TEST_F(DomExplorerTest, RemoveOuterTagKeepsTheContentAndTheRootStays)
{
    explore([&](CDomEditDlg& dialog) {
        // The html element cannot go: nothing runs, nothing is said.
        EXPECT_EQ(dialog.OnDelete(), UnitOutcome::NoScope);
        select(dialog, "d");
        EXPECT_EQ(dialog.OnRemoveOuterTag(), UnitOutcome::Applied);
        EXPECT_EQ(body(), QStringLiteral("<p id=\"a\">A</p><p id=\"b\">B</p><p id=\"c\">C</p>"));
        // The tree is built anew; the item now at the div's place is selected.
        EXPECT_EQ(dialog.GetTree()->topLevelItem(0)->child(1)->childCount(), 3);
        EXPECT_EQ(dialog.Session().Selected()->Element().id(), QStringLiteral("a"));
        EXPECT_EQ(selectedTag(dialog), QStringLiteral("P"));
    });
    EXPECT_TRUE(recorder.messages().isEmpty());
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_FORMATTING)});
    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_EQ(body(), QStringLiteral("<div id=\"d\"><p id=\"a\">A</p><p id=\"b\">B</p></div><p id=\"c\">C</p>"));
}

TEST_F(DomExplorerTest, AChangeThePageRefusesIsToldAndChangesNothing)
{
    recorder.QueueAnswer(IDOK);
    explore([&](CDomEditDlg& dialog) {
        select(dialog, "b");
        // The page changes under the explorer: its element is gone there.
        app(QStringLiteral("document.getElementById('b').remove(); 1"));
        EXPECT_NE(dialog.OnDelete(), UnitOutcome::Applied);
        // The tree still shows the mirror's element, selected again.
        EXPECT_EQ(dialog.Session().Selected()->Element().id(), QStringLiteral("b"));
    });
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().first().stringId, IDS_DOM_CHANGE_REFUSED);
    EXPECT_TRUE(view.History().UndoTitles().isEmpty());
    EXPECT_EQ(body(), QStringLiteral("<div id=\"d\"><p id=\"a\">A</p></div><p id=\"c\">C</p>"));
}

// A page longer than the view: selecting its last paragraph scrolls there.
class DomExplorerScrollTest : public DesignPageTest
{
protected:
    DomExplorerScrollTest() : DesignPageTest(longPage()) {}
    static const char* longPage()
    {
        static const QByteArray page = [] {
            QByteArray html = "<html><head><title>T</title></head><body>";
            for (int i = 0; i < 80; ++i)
                html += "<p id=\"p" + QByteArray::number(i) + "\">Paragraph " + QByteArray::number(i) + "</p>";
            return html + "</body></html>";
        }();
        return page.constData();
    }
};

TEST_F(DomExplorerScrollTest, SelectingAnElementScrollsThePageToIt)
{
    ASSERT_EQ(app(QStringLiteral("window.scrollY")).toInt(), 0);
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        auto& explorer = static_cast<CDomEditDlg&>(dialog);
        for (CTreeItemTag* tag : explorer.Session().Tree().Items()) {
            if (tag->Element().id() == u"p60")
                explorer.GetTree()->setCurrentItem(explorer.ItemOf(tag));
        }
        EXPECT_TRUE(waitUntil([&] {
            return app(QStringLiteral("Math.abs(document.getElementById('p60').getBoundingClientRect().top)")).toInt() < 2;
        }));
    });
    ASSERT_TRUE(view.OnCmdMsg(ID_DOM_EXPLORER, CCmdTarget::Route::Execute, nullptr));
    EXPECT_GT(app(QStringLiteral("window.scrollY")).toInt(), 0);
}

} // namespace
