// ctest-label: cssedit;webengine
// Format (F7) on a page of the design view: the style builder opens on the
// element the selection names while the page is held, and its OK is one
// undo step "Formatting" that the page shows.
#include "editor/css/ui/style_builder_dlg.h"
#include "editor/editor_ids.h"
#include "tests/editor/design_page_test.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const char kPage[] = "<html><head><title>T</title></head><body><p id=\"a\">one <b id=\"b\">two</b></p><p id=\"c\">three</p>"
                     "</body></html>";

class StyleBuilderEngineTest : public DesignPageTest
{
protected:
    StyleBuilderEngineTest() : DesignPageTest(kPage) {}
    QString colorOf(const char* id)
    {
        return app(u"getComputedStyle(document.getElementById('%1')).color"_s.arg(QLatin1String(id))).toString();
    }
};

TEST_F(StyleBuilderEngineTest, FormatAssignsTheStyleAsOneUndoStep)
{
    app(u"var r = document.createRange(); r.selectNodeContents(document.getElementById('b'));"
        "getSelection().removeAllRanges(); getSelection().addRange(r); 1"_s);
    bool held = false;
    QStringList chain;
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        held = view.IsHeld();
        auto& builder = static_cast<CStyleBuilderDlg&>(dialog);
        auto* list = builder.Item<QComboBox>(451);
        for (int i = 0; i < list->count(); ++i)
            chain << list->itemText(i);
        list->setCurrentIndex(1); // the P around the selection
        builder.Item<QComboBox>(452)->setCurrentIndex(1);
        builder.ShowPage(0);
        builder.GetPageInfo(0).page->GetDlgItem(902)->findChild<QComboBox*>()->setEditText(u"rgb(0, 0, 255)"_s);
    });
    EXPECT_TRUE(view.OnCmdMsg(ID_BUILD_STYLE, CCmdTarget::Route::Execute, nullptr));
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(recorder.dialogs()[0].id, 3675u);
    EXPECT_TRUE(held);
    EXPECT_EQ(chain, (QStringList{u"<BODY>"_s, u"  <P>"_s, u"    <B>"_s}));
    EXPECT_FALSE(view.IsHeld());

    EXPECT_TRUE(waitUntil([&] { return colorOf("a") == u"rgb(0, 0, 255)"; })) << colorOf("a").toStdString();
    EXPECT_EQ(colorOf("c"), u"rgb(0, 0, 255)"_s) << "every P on the same level";
    EXPECT_EQ(view.History().UndoTitles().value(0), u"Formatting"_s);
    EXPECT_EQ(view.History().UndoTitles().size(), 1);
}

} // namespace
