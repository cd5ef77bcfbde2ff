// ctest-label: pagetools;webengine
// Properties of an object element in the design view: without a control
// object only Attributes and Events show, and a changed attribute is one
// undo step in the page; any other element opens nothing.
#include "editor/html_property_grid.h"
#include "editor/page_tool_commands.h"
#include "editor/prop_page_cntr_dlg.h"
#include "editor/view_design_ids.h"
#include "tests/editor/design_page_test.h"

#include <gtest/gtest.h>

namespace {

// Width 100 is the value the undo below must bring back. Paragraph "a" is the element that is not
// an object.
const char kPage[] = "<html><head><title>T</title></head><body><p id=\"a\">text</p>"
                     "<p><object id=\"o\" classid=\"clsid:11111111-2222-3333-4444-555555555555\" width=\"100\" "
                     "height=\"200\"></object></p></body></html>";

// Selection and attribute reads run as scripts in the loaded page, so they see the live document
// after edits and undo, not a saved file.
class ObjectPropertiesTest : public DesignPageTest
{
protected:
    ObjectPropertiesTest() : DesignPageTest(kPage) {}
    void selectNode(const char* id)
    {
        // Selects the whole element as one range, replacing any earlier selection, which is what
        // the properties command acts on.
        app(QStringLiteral("var r = document.createRange(); r.selectNode(document.getElementById('%1'));"
                           "getSelection().removeAllRanges(); getSelection().addRange(r); 1")
                .arg(QLatin1String(id)));
    }
    QString live(const char* id, const char* attribute)
    {
        return app(QStringLiteral("document.getElementById('%1').getAttribute('%2')")
                       .arg(QLatin1String(id), QLatin1String(attribute)))
            .toString();
    }
};

TEST_F(ObjectPropertiesTest, AttributesAndEventsOnlyAndAChangedRowIsOneStep)
{
    selectNode("o");
    QStringList titles;
    // The callback runs while the property sheet is open. It collects the page titles, then
    // changes only the width row and marks it modified, so OK writes that one attribute.
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        auto& sheet = static_cast<CPropPageCntrDlg&>(dialog);
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            titles << sheet.GetPageInfo(i).title;
        EXPECT_FALSE(sheet.ShowsParameterPage());
        EXPECT_TRUE(sheet.GetBag().Items().isEmpty());
        // The attributes page is shown first; its width row typed anew.
        ASSERT_TRUE(sheet.ShowPage(0));
        CHtmlPropertyGrid* grid = static_cast<CHtmlPropertiesPPg*>(sheet.GetPageInfo(0).page)->GetGrid();
        ASSERT_NE(grid, nullptr);
        for (CGridItemBase* base : grid->m_items) {
            if (base->m_strName == u"width") {
                static_cast<CGridItem*>(base)->m_strValue = QStringLiteral("300");
                static_cast<CGridItem*>(base)->SetModified(true);
            }
        }
    });
    // Sending the command id through OnCmdMsg goes the way a menu command does, unlike the direct
    // EditObjectProperties call below.
    ASSERT_TRUE(view.OnCmdMsg(ID_OBJECT_PROPERTIES, CCmdTarget::Route::Execute, nullptr));
    EXPECT_EQ(titles, (QStringList{LoadResourceString(908), LoadResourceString(909)}));
    EXPECT_EQ(live("o", "width"), QStringLiteral("300"));
    // A single edited row yields exactly one undo title, and undoing one step restores the width
    // to 100.
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_PROPERTIES)});
    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_EQ(live("o", "width"), QStringLiteral("100"));

    // OK without a change leaves no step.
    selectNode("o");
    recorder.QueueDialog(IDOK);
    // With nothing modified, OK makes the call return false and add no history.
    EXPECT_FALSE(EditObjectProperties(view));
    EXPECT_TRUE(view.History().UndoTitles().isEmpty());
}

TEST_F(ObjectPropertiesTest, AnyOtherElementOpensNothing)
{
    selectNode("a");
    // With paragraph "a" selected, the call returns before opening any dialog and does not leave
    // the view held.
    EXPECT_FALSE(EditObjectProperties(view));
    EXPECT_TRUE(recorder.dialogs().isEmpty());
    EXPECT_FALSE(view.IsHeld());
}

} // namespace
