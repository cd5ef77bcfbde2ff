// ctest-label: tabstrip
//
// The busy dialog: the owner disabled only inside the scope, Esc and Cancel
// only ask, the animation moves while events are processed.

#include "controls/widgets/wait_animation.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr uint32_t kAnimatedTemplate = 3990; // caption "Busy", animation 556
constexpr uint32_t kCancelTemplate = 3991;   // no caption, marquee 551 and Cancel

class BusyDialog : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterWaitTemplate(kAnimatedTemplate, [](QDialog& dialog) {
            auto* layout = new QVBoxLayout(&dialog);
            auto* text = new QLabel(&dialog);
            text->setObjectName(QStringLiteral("id65535"));
            layout->addWidget(text);
            auto* animation = new QLabel(&dialog);
            animation->setObjectName(QStringLiteral("id556"));
            layout->addWidget(animation);
        });
        RegisterWaitTemplate(kCancelTemplate, [](QDialog& dialog) {
            auto* layout = new QVBoxLayout(&dialog);
            auto* progress = new QProgressBar(&dialog);
            progress->setObjectName(QStringLiteral("id551"));
            layout->addWidget(progress);
            auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
            cancel->setObjectName(QStringLiteral("id2"));
            layout->addWidget(cancel);
        });
    }
};

TEST_F(BusyDialog, OwnerIsDisabledOnlyInsideTheScope)
{
    QWidget owner;
    owner.show();
    {
        // The inner scope exists so that leaving it destroys the CWaitAnimation; the checks after
        // the closing brace then expect the owner enabled again and no override cursor left
        // behind. The second argument is the animation id.
        CWaitAnimation wait(kAnimatedTemplate, 27, &owner);
        ASSERT_NE(wait.GetDialog(), nullptr);
        EXPECT_TRUE(wait.GetDialog()->isVisible());
        EXPECT_FALSE(owner.isEnabled());
        EXPECT_EQ(wait.GetDialog()->windowTitle(), QStringLiteral("Busy"));
        // A missing override cursor is mapped to Qt::ArrowCursor, so the comparison fails cleanly
        // instead of dereferencing a null pointer.
        EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                  Qt::WaitCursor);
    }
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(BusyDialog, EscapeAsksToCancelWithoutClosing)
{
    QWidget owner;
    // The owner is never shown here. This template has a Cancel button, which the next check
    // expects to keep the arrow cursor.
    CWaitAnimation wait(kCancelTemplate, 0, &owner);
    CAnimThreadDialog* dialog = wait.GetDialog();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "a dialog with Cancel keeps the arrow";
    EXPECT_FALSE(wait.IsCancelRequested());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the Escape press to the dialog synchronously. The later checks expect it
    // only to set the request flag: the dialog stays visible and Cancel turns disabled.
    QApplication::sendEvent(dialog, &escape);
    wait.Pump();
    EXPECT_TRUE(wait.IsCancelRequested());
    EXPECT_TRUE(dialog->isVisible());
    // Item(2) finds the button whose object name was set to id2 in the suite setup.
    EXPECT_FALSE(dialog->Item<QPushButton>(2)->isEnabled());
    // No caption: the application's name; no animation id: the marquee runs.
    EXPECT_EQ(dialog->windowTitle(), QCoreApplication::applicationName());
    auto* progress = dialog->Item<QProgressBar>(CWaitAnimation::IDC_PROGRESS);
    // In QProgressBar a range of 0 to 0 is the busy mode, with no fixed value shown.
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 0);
}

TEST_F(BusyDialog, AnimationAdvancesWhileEventsArePumped)
{
    CWaitAnimation wait(kAnimatedTemplate, 27, nullptr);
    auto* label = wait.GetDialog()->Item<QLabel>(CWaitAnimation::IDC_ANIMATION);
    ASSERT_NE(label->movie(), nullptr);
    EXPECT_EQ(label->movie()->frameCount(), 4);
    const int start = label->movie()->currentFrameNumber();
    // The lambda pumps events on each poll, because the movie's frame only changes while events
    // are processed. WaitFor gives up after the limit of 2000, and the test then fails.
    EXPECT_TRUE(TestSupport::WaitFor(
        [&] {
            wait.Pump();
            return label->movie()->currentFrameNumber() != start;
        },
        2000));
}

TEST_F(BusyDialog, WithoutOwnerNothingIsDisabled)
{
    QWidget bystander;
    bystander.show();
    {
        // With no owner nothing is disabled. The bystander is an unrelated top-level widget that
        // must stay enabled during the scope and after it.
        CWaitAnimation wait(kAnimatedTemplate, 0, nullptr);
        EXPECT_EQ(wait.GetOwner(), nullptr);
        EXPECT_TRUE(bystander.isEnabled());
        // A missing animation leaves the dialog without one.
        EXPECT_EQ(wait.GetDialog()->Item<QLabel>(CWaitAnimation::IDC_ANIMATION)->movie(), nullptr);
    }
    EXPECT_TRUE(bystander.isEnabled());
}

} // namespace
