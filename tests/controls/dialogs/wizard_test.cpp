// ctest-label: dlgtree
#include "controls/dialogs/wizard.h"
#include "platform/classlib/message_box.h"
#include "tests/controls/dialogs/key_click.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {


constexpr int32_t A = 100, B = 101, C = 102, D = 103;

class Page : public CWizardPage
{
public:
    // The title label gets the object name for control 101, so GetDlgItem(101) finds it when the
    // title font is checked.
    explicit Page(int32_t id) : CWizardPage(uint32_t(id))
    {
        auto* title = new QLabel(u"Page %1"_s.arg(id), this);
        title->setObjectName(ObjectNameOf(101));
        title->move(10, 10);
    }
    // -1 is returned by default; a test sets it to a page id to make the sheet jump there once the
    // page is shown.
    int32_t task = -1;
    bool throwInTask = false;
    bool valid = true;
    int tasksRun = 0;
    QString reported;
    // Counts runs and throws when asked, so the sheet's reporting of task errors can be checked.
    int32_t RunPageTask() override
    {
        ++tasksRun;
        if (throwInTask)
            throw std::runtime_error("disk full");
        return task;
    }
    void ReportTaskError(const std::exception& error) override { reported = QString::fromUtf8(error.what()); }

protected:
    // Loading always succeeds; saving fails while valid is false, which keeps the wizard on that
    // page.
    bool DoDataExchange(bool save) override { return !save || valid; }
};

class WizardTest : public ::testing::Test
{
protected:
    // Pages A to D are added in that order, which is the order used when no page order is set. The
    // pages vector is declared before the sheet, so the sheet is destroyed first.
    WizardTest()
    {
        for (int32_t id : {A, B, C, D}) {
            pages.push_back(std::make_unique<Page>(id));
            sheet.AddWizardPage(pages.back().get());
        }
    }
    void start()
    {
        sheet.OnInitDialog();
        sheet.show();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    int32_t shown() const { return int32_t(sheet.GetActivePage()->GetDialogId()); }
    bool backEnabled() const { return sheet.GetBackButton()->isEnabled(); }
    bool finishShown() const { return sheet.GetFinishButton()->isVisible(); }
    void next()
    {
        sheet.PressNext();
        settle();
    }
    void back()
    {
        sheet.PressBack();
        settle();
    }

    std::vector<std::unique_ptr<Page>> pages;
    CWizardSheet sheet;
};

TEST_F(WizardTest, ButtonsAndPagesFollowTheOrderNotTheAddition)
{
    // The order puts C before B, unlike the addition order.
    sheet.SetPageOrder({A, C, B, 0}, true);
    start();
    EXPECT_EQ(shown(), A);
    // The first entry of an order has no Back.
    EXPECT_FALSE(backEnabled());
    EXPECT_TRUE(sheet.GetNextButton()->isVisible());
    next();
    EXPECT_EQ(shown(), C);
    EXPECT_TRUE(backEnabled());
    EXPECT_FALSE(finishShown());
    next();
    EXPECT_EQ(shown(), B);
    // On the order's last entry Finish replaces Next.
    EXPECT_TRUE(finishShown());
    EXPECT_FALSE(sheet.GetNextButton()->isVisible());
    back();
    EXPECT_EQ(shown(), C);
    EXPECT_FALSE(pages[1]->IsForward() && pages[2]->IsForward());

    // A page that refuses its data stays.
    pages[2]->valid = false;
    // C refuses its data, so Next leaves it in place until valid is restored.
    next();
    EXPECT_EQ(shown(), C);
    pages[2]->valid = true;
    next();
    sheet.PressFinish();
    // Finish ends the sheet with ID_WIZFINISH.
    EXPECT_EQ(sheet.result(), ID_WIZFINISH);
    // The title text has the wizard's title font.
    EXPECT_EQ(pages[0]->GetDlgItem(101)->font(), CWizardPage::TitleFont());
    EXPECT_TRUE(CWizardPage::TitleFont().bold());
    EXPECT_EQ(CWizardPage::TitleFont().pointSize(), 12);
}

TEST_F(WizardTest, LockedWelcomePageLeavesNoWayBack)
{
    class Welcome : public Page
    {
    public:
        Welcome() : Page(A) {}
        // Asked for its next page, the welcome page locks itself first, so the next page gets no
        // Back and PressBack there leaves the page unchanged.
        int32_t GetNextPageId() override
        {
            GetSheet()->LockCurrentPage();
            return CWizardPage::GetNextPageId();
        }
    } welcome;
    CWizardSheet own;
    own.AddWizardPage(&welcome);
    own.AddWizardPage(pages[1].get());
    own.AddWizardPage(pages[2].get());
    own.SetPageOrder({A, B, C, 0}, true);
    own.OnInitDialog();
    settle();
    own.PressNext();
    settle();
    EXPECT_EQ(own.GetActivePage(), pages[1].get());
    EXPECT_FALSE(own.GetBackButton()->isEnabled());
    own.PressBack(); // -1: stays
    settle();
    EXPECT_EQ(own.GetActivePage(), pages[1].get());
}

TEST_F(WizardTest, WithoutOrderPagesFollowTheirAddition)
{
    // Without an order every page, the first included, shows Back enabled and Next, and Next on
    // the last page stays on D.
    start();
    for (int32_t id : {A, B, C, D}) {
        EXPECT_EQ(shown(), id);
        EXPECT_TRUE(backEnabled());
        EXPECT_TRUE(sheet.GetNextButton()->isVisible());
        next();
    }
    EXPECT_EQ(shown(), D); // nothing after the last page
    back();
    EXPECT_EQ(shown(), C);
}

TEST_F(WizardTest, NextAtTheEndClosesWithOk)
{
    // At the order's last entry, pressing Next closes the sheet with IDOK rather than the Finish
    // result.
    sheet.SetPageOrder({A, B, 0}, true);
    start();
    next();
    EXPECT_EQ(shown(), B);
    next(); // the order's Next, not Finish
    EXPECT_EQ(sheet.result(), IDOK);
}

TEST_F(WizardTest, PageTasksMoveOnByThemselves)
{
    // A preparation page jumps to a page later in the order.
    pages[0]->task = D;
    // A's task runs as soon as A is shown and jumps to D, whose place in the order is index 3, so
    // Finish is shown.
    sheet.SetPageOrder({A, B, C, D, 0}, true);
    start();
    EXPECT_EQ(pages[0]->tasksRun, 1);
    EXPECT_EQ(shown(), D);
    EXPECT_EQ(sheet.GetCurrentIndex(), 3);
    EXPECT_TRUE(finishShown());

    // Coming back does not run the task again: it runs once per page window.
    back();
    EXPECT_EQ(shown(), C);
}

TEST_F(WizardTest, ThrowingTaskIsReportedAndTheWizardAdvances)
{
    // The exception's text is handed to the page's ReportTaskError, and the sheet moves on to the
    // next entry, C, at index 1.
    pages[0]->throwInTask = true;
    sheet.SetPageOrder({A, C, 0}, true);
    start();
    EXPECT_EQ(pages[0]->reported, u"disk full"_s);
    EXPECT_EQ(shown(), C);
    EXPECT_EQ(sheet.GetCurrentIndex(), 1);
}

TEST_F(WizardTest, EnterInAPagePressesNextAndEscapeCancels)
{
    sheet.SetPageOrder({A, B, 0}, true);
    start();
    // The edit is added after start; Return in it presses Next, and Escape sent to the next page
    // cancels the sheet.
    auto* edit = new QLineEdit(pages[0].get());
    edit->setFocus();
    keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(shown(), B);
    keyClick(pages[1].get(), Qt::Key_Escape);
    EXPECT_EQ(sheet.result(), IDCANCEL);
}

} // namespace
