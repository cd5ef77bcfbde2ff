// ctest-label: cssedit
// The style builder on a page of the design view: the element chain, Assign
// and Create Style over the scopes, each one undo step "Formatting", class
// names kept and checked, Cancel anywhere changing nothing, the page shown
// first next time, and the page selector as the mouse works it.
#include "editor/css/css_style_loader.h"
#include "editor/css/ui/css_selector_dlg.h"
#include "editor/css/ui/page_selector.h"
#include "editor/css/ui/style_builder_commands.h"
#include "editor/css/ui/style_builder_dlg.h"
#include "controls/base/task_button.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/editor/css/ui/fake_css_edit_host.h"
#include "tests/framework/core/fake_resource_lookup.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTimer>
#include <QLineEdit>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// The same QString printer for GoogleTest failure messages, placed in Qt's namespace for
// argument-dependent lookup.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace Qt::Literals::StringLiterals;

namespace {

// p#a has a class, an inline colour, a min-height and a bold span. p#b has the class "a". p#c lies
// inside a div, one level below the other two paragraphs.
const QString kPage = uR"(<html><head><title>t</title></head><body>
<p id="a" class="intro" style="color: red; min-height: 2px">One <span id="s" style="font-weight: bold">x</span></p>
<p id="b" class="a">Two</p>
<div><p id="c">Three</p></div>
</body></html>)"_s;

class StyleBuilderTest : public ::testing::Test
{
protected:
    // The page file lies in /course/ and loads from a URL with a scheme of its own.
    StyleBuilderTest()
        : host(kPage, u"/course/"_s, u"/course/page.htm"_s, QUrl(u"tessaly-page://course/page.htm"_s))
    {
        // The remembered page belongs to the class, not to one dialog, so it carries over from
        // test to test unless it is reset to page 0 here.
        CStyleBuilderDlg::SetRememberedPage(0);
    }

    HtmlElement Element(const QString& id) { return host.scope.Mirror().elementById(id); }
    void Select(const QString& id)
    {
        // A selection of type 2 with a control element makes that element the builder's starting
        // point.
        host.scope.selection.type = 2;
        host.scope.selection.control = Element(id);
    }
    // Runs the command; the builder answers with the result after the input.
    void Build(int result, const std::function<void(CStyleBuilderDlg&)>& input = {})
    {
        // The builder is the first dialog the command opens. It gets this queued result after
        // input has run on it.
        recorder.QueueDialog(result, [input](CDialog& dialog) {
            if (input)
                input(static_cast<CStyleBuilderDlg&>(dialog));
        });
        BuildStyle(host, nullptr);
    }
    static void SetColor(CStyleBuilderDlg& dialog, const QString& color)
    {
        // The Font page edits the colour; the dialog stores it with OK.
        dialog.ShowPage(0);
        // 902 on the Font page is a composite control, and the colour text lives in its inner
        // combo box.
        auto* colour = dialog.GetPageInfo(0).page->GetDlgItem(902)->findChild<QComboBox*>();
        ASSERT_NE(colour, nullptr);
        colour->setEditText(color);
    }

    FakeCssEditHost host;
    MessageBoxRecorder recorder;
};

TEST_F(StyleBuilderTest, ElementListShowsTheChainAndLoadsTheChosenElementsStyle)
{
    Select(u"s"_s);
    Build(IDCANCEL, [](CStyleBuilderDlg& dialog) {
        auto* list = dialog.Item<QComboBox>(451);
        // The chain runs from BODY down to the selected SPAN, each level indented by two more
        // spaces, and the selected element comes preselected.
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(0), u"<BODY>"_s);
        EXPECT_EQ(list->itemText(1), u"  <P>"_s);
        EXPECT_EQ(list->itemText(2), u"    <SPAN>"_s);
        EXPECT_EQ(list->currentIndex(), 2);
        dialog.ShowPage(0);
        auto* weight = dialog.GetPageInfo(0).page->Item<QComboBox>(452);
        EXPECT_EQ(weight->currentText(), u"bold"_s);

        // Choosing the P reloads the pages from p#a's inline style, which has red but no weight.
        list->setCurrentIndex(1);
        EXPECT_EQ(dialog.CurrentElement().id(), u"a"_s);
        EXPECT_EQ(weight->currentText(), QString()) << "the P has no weight";
        auto* colour = dialog.GetPageInfo(0).page->GetDlgItem(902)->findChild<QComboBox*>();
        EXPECT_EQ(colour->currentText(), u"red"_s);
    });
    EXPECT_EQ(recorder.dialogs().size(), 1);
    EXPECT_TRUE(host.scope.titles.isEmpty()) << "Cancel changes nothing";
    // The scope the command opened is closed on Cancel too.
    EXPECT_EQ(host.scope.ends, 1);
}

TEST_F(StyleBuilderTest, AssignWritesTheStyleIntoTheScopeAsOneStep)
{
    struct Case
    {
        // applyTo is the index in list 452. The cases show that 0 changes only the element, 1
        // changes the P elements on its level (a and b), and 2 changes every P, c inside the div
        // included.
        int applyTo;
        QStringList changed;
    };
    const Case cases[] = {
        {0, {u"a"_s}},
        {1, {u"a"_s, u"b"_s}},
        {2, {u"a"_s, u"b"_s, u"c"_s}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.applyTo);
        // Each case takes a fresh host because each one changes the mirror.
        FakeCssEditHost fresh(kPage, u"/course/"_s, u"/course/page.htm"_s, QUrl());
        fresh.scope.selection.type = 2;
        fresh.scope.selection.control = fresh.scope.Mirror().elementById(u"a"_s);
        recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
            dialog.Item<QComboBox>(452)->setCurrentIndex(test.applyTo);
            SetColor(static_cast<CStyleBuilderDlg&>(dialog), u"blue"_s);
        });
        BuildStyle(fresh, nullptr);
        // The elements of every scope change inside one unit, so the journal holds a single
        // "Formatting" title.
        EXPECT_EQ(fresh.scope.titles, QStringList{u"Formatting"_s});
        for (const QString id : {u"a"_s, u"b"_s, u"c"_s}) {
            const QString style = fresh.scope.Mirror().elementById(id).attributeText(u"style"_s);
            EXPECT_EQ(style.contains(u"color: blue"_s), test.changed.contains(id)) << id.toStdString() << ": " << style.toStdString();
        }
        // Blue replaces red in the first position, and min-height, which the pages do not show,
        // stays after it.
        EXPECT_EQ(fresh.scope.Mirror().elementById(u"a"_s).attributeText(u"style"_s), u"color: blue; min-height: 2px"_s)
            << "what the pages do not show stays";
    }
}

TEST_F(StyleBuilderTest, CreateStyleAddsTheRuleAndTheClassAsOneStep)
{
    // The fields are the class name typed in the name dialog, whether its 301 box is checked, the
    // scope index, the expected selector and the expected class of p#b.
    struct Case
    {
        QString name;
        bool global;
        int applyTo;
        QString selector;
        QString classOfB;
    };
    // A name without the box gives P.note, so only p#a gets the class. With the box and scope 1
    // the selector is .note and p#b gets it too, after its own "a". An empty name gives style1.
    const Case cases[] = {
        {u"note"_s, false, 0, u"P.note"_s, u"a"_s},
        {u"note"_s, true, 1, u".note"_s, u"a note"_s},
        {QString(), false, 0, u"P.style1"_s, u"a"_s},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.selector.toStdString());
        FakeCssEditHost fresh(kPage, u"/course/"_s, u"/course/page.htm"_s, QUrl());
        fresh.scope.selection.type = 2;
        fresh.scope.selection.control = fresh.scope.Mirror().elementById(u"a"_s);
        recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
            auto& builder = static_cast<CStyleBuilderDlg&>(dialog);
            builder.Item<QComboBox>(452)->setCurrentIndex(test.applyTo);
            // OnCreateStyle opens the name dialog, which the second queued answer fills in. The
            // builder then closes with the first answer's OK.
            builder.OnCreateStyle();
        });
        recorder.QueueDialog(IDOK, [&](CDialog& selector) {
            selector.Item<QLineEdit>(151)->setText(test.name);
            selector.Item<QCheckBox>(301)->setChecked(test.global);
        });
        BuildStyle(fresh, nullptr);
        HtmlDocument& page = fresh.scope.Mirror();
        EXPECT_EQ(fresh.scope.titles, QStringList{u"Formatting"_s});
        const HtmlElementList styles = page.elementsByTag(u"style"_s);
        ASSERT_EQ(styles.size(), 1) << "a page without one gets its own sheet";
        EXPECT_EQ(styles.front().parentElement().tagName(), u"HEAD"_s);
        EXPECT_TRUE(styles.front().textContent().contains(test.selector + u" { color: red; min-height: 2px }"_s))
            << styles.front().textContent().toStdString();
        const HtmlElement a = page.elementById(u"a"_s);
        // The class name is the text after the dot, here "note" or "style1".
        const QString name = test.selector.mid(test.selector.indexOf(u'.') + 1);
        // The new class is appended after p#a's own "intro" with a space.
        EXPECT_EQ(a.className(), u"intro "_s + name);
        EXPECT_FALSE(a.hasAttribute(u"style"_s));
        EXPECT_EQ(page.elementById(u"b"_s).className(), test.classOfB) << "an element keeps its own classes";
    }
}

// "Create Style..." in the OK button's menu: the class name dialog, then the
// rule.
TEST_F(StyleBuilderTest, CreateStyleFromTheOkButtonsMenu)
{
    // Menu 29 is built here with two items, Assign with id 1 and Create Style... with id 2600.
    FakeResourceLookup resources;
    Resources::MenuItem popup;
    popup.kind = Resources::MenuItem::Kind::Popup;
    for (const auto& [id, text] : {std::pair{1u, u"Assign"_s}, std::pair{2600u, u"&Create Style..."_s}}) {
        Resources::MenuItem item;
        item.id = id;
        item.text = text;
        popup.children << item;
    }
    resources.menus.insert(29, Resources::Menu{29, {popup}});
    Select(u"b"_s);
    QStringList entries;
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        auto* ok = dialog.Item<CTaskButton>(IDOK);
        ASSERT_NE(ok, nullptr);
        // OpenMenu returns only once a choice is made, so the menu is driven from a zero timer
        // that fires while it is open. The timer records the entries and triggers the second one.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                entries << action->text();
            menu->actions().at(1)->trigger();
            menu->close();
        });
        // OpenMenu returns the chosen command id, 2600 here.
        EXPECT_EQ(ok->OpenMenu(), 2600u);
    });
    recorder.QueueDialog(IDOK, [](CDialog& selector) { selector.Item<QLineEdit>(151)->setText(u"note"_s); });
    BuildStyle(host, nullptr);
    EXPECT_EQ(entries, (QStringList{u"Assign"_s, u"&Create Style..."_s}));
    // p#b keeps its own "a" and gets "note" appended. The rule's selector is P.note.
    EXPECT_EQ(host.scope.Mirror().elementById(u"b"_s).className(), u"a note"_s);
    EXPECT_TRUE(host.scope.Mirror().elementsByTag(u"style"_s).front().textContent().contains(u"P.note"_s));
}

TEST_F(StyleBuilderTest, AnInvalidClassNameIsRefusedAndCancelChangesNothing)
{
    Select(u"a"_s);
    const QString before = host.scope.Mirror().toHtml();
    recorder.QueueDialog(IDCANCEL, [](CDialog& dialog) {
        auto& builder = static_cast<CStyleBuilderDlg&>(dialog);
        builder.OnCreateStyle(); // a refused name: the selector does not end with OK
        builder.OnCreateStyle(); // cancelled at once
        EXPECT_EQ(builder.m_mode, CStyleBuilderDlg::AssignMode);
    });
    // The first name dialog gets "1st", which is refused with message string 968. The second gets
    // Cancel.
    recorder.QueueDialog(IDOK, [](CDialog& selector) { selector.Item<QLineEdit>(151)->setText(u"1st"_s); });
    recorder.QueueDialog(IDCANCEL);
    BuildStyle(host, nullptr);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().front().stringId, 968u);
    EXPECT_TRUE(host.scope.titles.isEmpty());
    // Comparing the whole page shows that no style element, class or attribute was added.
    EXPECT_EQ(host.scope.Mirror().toHtml(), before);
}

TEST_F(StyleBuilderTest, TheLastPageShownOpensFirstNextTime)
{
    Select(u"a"_s);
    Build(IDCANCEL, [](CStyleBuilderDlg& dialog) {
        EXPECT_EQ(dialog.GetCurrentIndex(), 0);
        // There are 11 rows, one for each property page.
        ASSERT_EQ(dialog.PageSelector()->GetRowCount(), 11) << "bitmap 64 holds one icon per page";
        // Page 3 is remembered even though the builder closes with Cancel.
        dialog.ShowPage(3);
    });
    Build(IDCANCEL, [](CStyleBuilderDlg& dialog) {
        EXPECT_EQ(dialog.GetCurrentIndex(), 3);
        EXPECT_EQ(dialog.PageSelector()->GetSelectedRow(), 3);
        // 901 is the caption showing the current page's title, and page 3 is Border.
        EXPECT_EQ(dialog.Item<QWidget>(901)->property("text").toString(), u"Border"_s);
    });
}

TEST(PageSelectorTest, ARowCountsOnlyWhenTheButtonIsReleasedOnIt)
{
    QWidget parent;
    auto* selector = new CPageSelector(&parent);
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    // Three rows, with row 0 selected.
    selector->Init(QStringList{u"Font"_s, u"Text"_s, u"Background"_s}, {icon, icon, icon}, 0);
    selector->setGeometry(0, 0, 150, 200);
    parent.show();
    QSignalSpy chosen(selector, &CPageSelector::pageSelected);
    const int rowHeight = selector->GetRowHeight();
    // With 26-pixel rows, y = 2 * 26 + 5 = 57 lands in row 2.
    ASSERT_EQ(rowHeight, 26);

    QTest::mouseClick(selector, Qt::LeftButton, {}, QPoint(40, 2 * rowHeight + 5));
    EXPECT_EQ(selector->GetSelectedRow(), 2);
    EXPECT_EQ(chosen.size(), 1);

    // The press at y = 31 shows row 1 at once but sends no signal.
    QTest::mousePress(selector, Qt::LeftButton, {}, QPoint(40, rowHeight + 5));
    EXPECT_EQ(selector->GetSelectedRow(), 1) << "the pressed row shows at once";
    // y = 3 * 26 + 5 = 83 lies below the three rows 0 to 2, so the highlight goes back to row 2,
    // and the release there chooses nothing.
    QMouseEvent away(QEvent::MouseMove, QPointF(40, 3 * rowHeight + 5), selector->mapToGlobal(QPointF(40, 3 * rowHeight + 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(selector, &away);
    EXPECT_EQ(selector->GetSelectedRow(), 2) << "off the row the previous one comes back";
    QTest::mouseRelease(selector, Qt::LeftButton, {}, QPoint(40, 3 * rowHeight + 5));
    EXPECT_EQ(selector->GetSelectedRow(), 2);
    EXPECT_EQ(chosen.size(), 1);

    // y = 260 is far below the last row, which ends at 78.
    QTest::mouseClick(selector, Qt::LeftButton, {}, QPoint(40, 10 * rowHeight));
    EXPECT_EQ(selector->GetSelectedRow(), 2) << "below the rows nothing happens";
    EXPECT_EQ(chosen.size(), 1);
}

} // namespace
