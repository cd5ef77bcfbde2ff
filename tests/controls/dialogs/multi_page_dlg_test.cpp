// ctest-label: dlgtree
#include "controls/dialogs/icon_caption.h"
#include "controls/dialogs/multi_page_dlg.h"
#include "platform/classlib/message_box.h"
#include "tests/controls/dialogs/key_click.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QKeyEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {


// A page with one number field that must not be empty.
class NumberPage : public CDialog
{
public:
    // The edit's object name comes from control id 1000; the checkbox gives the page a second
    // child widget.
    explicit NumberPage(uint32_t id) : CDialog(id)
    {
        edit = new QLineEdit(u"1"_s, this);
        edit->setObjectName(ObjectNameOf(1000));
        edit->move(10, 10);
        new QCheckBox(u"Option"_s, this);
    }
    QLineEdit* edit;
    int inits = 0;
    int helps = 0;
    QString stored;
    // Counts initialisations: a page added twice is initialised once, and a page never shown is
    // not initialised at all.
    bool OnInitDialog() override
    {
        ++inits;
        return CDialog::OnInitDialog();
    }

protected:
    // Saving refuses an empty field, which makes OK and validated switches stop on this page;
    // loading always succeeds.
    bool DoDataExchange(bool save) override
    {
        if (save) {
            if (edit->text().isEmpty())
                return false;
            stored = edit->text();
        }
        return true;
    }
    // Counts page help events; the dialog's OnHelp delivers one to the current page.
    bool event(QEvent* e) override
    {
        if (e->type() == CPageHelpEvent::eventType())
            ++helps;
        return CDialog::event(e);
    }
};

void settle()
{
    // Several passes let events posted by selection and tab changes, and those they post in turn,
    // run before the checks.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

TEST(MultiPageTreeDlg, PageAddedTwiceIsCreatedOnceAndNestedUnderItself)
{
    // The same page is added a second time as a child of itself, so the tree has two top-level
    // items, each with one child, over two page objects.
    NumberPage general(2001), advanced(2002);
    CMultiPageTreeDlg dlg(2000);
    dlg.AddPage(&general, u"General"_s);
    dlg.AddPage(&general, u"General details"_s, &general);
    dlg.AddPage(&advanced, u"Advanced"_s);
    dlg.AddPage(&advanced, u"Advanced details"_s, &advanced);
    dlg.m_bExpandAll = true;
    // OnInitDialog is called directly before show, and it selects the first entry.
    dlg.OnInitDialog();
    dlg.show();
    settle();

    QTreeWidget* tree = dlg.GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), u"General details"_s);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
    EXPECT_EQ(dlg.GetCurrentIndex(), 0);
    EXPECT_EQ(dlg.GetCaption()->text(), u"General"_s);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));

    // The child entry is a separate index (1) that shows the same page object, so that page is
    // still initialised only once.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    settle();
    EXPECT_EQ(dlg.GetCurrentIndex(), 1);
    EXPECT_EQ(dlg.GetCaption()->text(), u"General details"_s);
    EXPECT_EQ(general.inits, 1);
    EXPECT_TRUE(general.isVisible());
    EXPECT_EQ(general.parentWidget(), &dlg);
    // The page is reparented into the dialog and laid over the page rectangle.
    EXPECT_EQ(general.geometry(), dlg.GetPageRect());

    tree->setCurrentItem(tree->topLevelItem(1));
    settle();
    EXPECT_FALSE(general.isVisible());
    EXPECT_TRUE(advanced.isVisible());
    EXPECT_EQ(dlg.GetCaption()->text(), u"Advanced"_s);

    // Help goes to the page that is current, here the advanced one.
    dlg.OnHelp();
    EXPECT_EQ(advanced.helps, 1);

    // The caption as the tree selector sets it up.
    EXPECT_FALSE(dlg.GetCaption()->m_bRaisedFrame);
    // Different left and right colours give the caption a gradient.
    EXPECT_NE(dlg.GetCaption()->m_crGradientLeft, dlg.GetCaption()->m_crGradientRight);
}

TEST(MultiPageTabDlg, OkWithAnInvalidHiddenPageShowsItAndStaysOpen)
{
    NumberPage first(2001), second(2002);
    CMultiPageTabDlg dlg(2000);
    dlg.AddPage(&first, u"First"_s);
    dlg.AddPage(&second, u"Second"_s);
    dlg.OnInitDialog();
    dlg.ShowStartPage();
    dlg.show();
    settle();
    EXPECT_EQ(dlg.GetTabControl()->count(), 2);
    EXPECT_EQ(dlg.GetTabControl()->tabText(1), u"Second"_s);

    dlg.GetTabControl()->setCurrentIndex(1);
    settle();
    EXPECT_EQ(dlg.GetCurrentIndex(), 1);
    // The page lies in the tab body and lets it show through.
    EXPECT_TRUE(dlg.GetTabControl()->geometry().contains(second.geometry()));
    // The page does not fill its background, so the tab body shows through it.
    EXPECT_FALSE(second.autoFillBackground());

    // The first page is emptied while the second is shown; OK validates it, switches back to it,
    // and the dialog stays open.
    first.edit->clear();
    dlg.OnOK();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.GetCurrentIndex(), 0);
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(dlg.GetTabControl()->currentIndex(), 0);

    // Enter in a page runs OK with validation.
    first.edit->setText(u"42"_s);
    first.edit->setFocus();
    // Return in a page field runs OK: both pages store their text, and the second, never edited,
    // keeps its initial "1".
    keyClick(first.edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(first.stored, u"42"_s);
    EXPECT_EQ(second.stored, u"1"_s);
}

TEST(MultiPageTabDlg, ValidationOnSwitchRefusesTheChange)
{
    NumberPage first(2001), second(2002);
    CMultiPageTabDlg dlg(2000);
    // With validation on switch, leaving an invalid page is refused: the tab reverts to 0 and the
    // second page is never initialised.
    dlg.SetValidateOnSwitch(true);
    dlg.AddPage(&first, u"First"_s);
    dlg.AddPage(&second, u"Second"_s);
    dlg.OnInitDialog();
    dlg.ShowStartPage();
    dlg.show();
    first.edit->clear();
    dlg.GetTabControl()->setCurrentIndex(1);
    settle();
    EXPECT_EQ(dlg.GetCurrentIndex(), 0);
    EXPECT_EQ(dlg.GetTabControl()->currentIndex(), 0);
    EXPECT_EQ(second.inits, 0);
}

// A shown page hands the focus to its first field, its text selected, so
// typing goes into the page rather than nowhere.
TEST(MultiPageTabDlg, AShownPageGivesItsFirstFieldTheFocus)
{
    NumberPage first(2001), second(2002);
    CMultiPageTabDlg dlg(2000);
    dlg.AddPage(&first, u"First"_s);
    dlg.AddPage(&second, u"Second"_s);
    dlg.OnInitDialog();
    dlg.ShowStartPage();
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), first.edit);

    dlg.GetTabControl()->setCurrentIndex(1);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), second.edit);
    // Typing 7 replaces the whole "1", which shows the field's text was selected when the page
    // took focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    EXPECT_EQ(second.edit->text(), u"7"_s);
}

TEST(MultiPageBaseDlg, ShowPageOutOfRangeHidesAndFails)
{
    NumberPage first(2001);
    CMultiPageTabDlg dlg(2000);
    dlg.AddPage(&first, u"First"_s);
    // The control page becomes index 1 and has no dialog to show.
    dlg.AddControlPage(u"Control"_s);
    dlg.OnInitDialog();
    dlg.show();
    ASSERT_TRUE(dlg.ShowPage(0));
    // A failed ShowPage still hides the page that was current.
    EXPECT_FALSE(dlg.ShowPage(-1));
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(dlg.ShowPage(5));
    // An embedded control's page cannot be activated.
    EXPECT_FALSE(dlg.ShowPage(1));
    EXPECT_FALSE(dlg.GetPageInfo(1).activated);

    // Cancel ends every page and the dialog.
    dlg.ShowPage(0);
    // Cancel sets IDCANCEL as the result of the current page and of the dialog.
    dlg.OnCancel();
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_EQ(first.result(), IDCANCEL);
}

TEST(MultiPageBaseDlg, InitialPageIsShownFirst)
{
    NumberPage a(2001), b(2002);
    CMultiPageTreeDlg dlg(2000);
    dlg.AddPage(&a, u"A"_s);
    dlg.AddPage(&b, u"B"_s);
    // The initial page is set before OnInitDialog, so page A is never shown and never initialised.
    dlg.SetInitialPage(1);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.GetCurrentIndex(), 1);
    EXPECT_EQ(a.inits, 0);
}

} // namespace

namespace {

TEST(MultiPageBaseDlg, PageDestroyedBeforeTheDialogIsLetGo)
{
    // The page is destroyed while the dialog still lists it; the test passes only if Cancel and
    // the dialog's destruction complete with the page gone.
    auto page = std::make_unique<NumberPage>(2001);
    auto dlg = std::make_unique<CMultiPageTabDlg>(2000);
    dlg->AddPage(page.get(), u"Only"_s);
    dlg->OnInitDialog();
    ASSERT_TRUE(dlg->ShowPage(0));
    page.reset();
    dlg->OnCancel();
    EXPECT_EQ(dlg->result(), IDCANCEL);
    dlg.reset();
}

} // namespace
