#pragma once

// The busy dialog of long operations. The caller keeps a CWaitAnimation on
// its stack while it works: the constructor returns once the dialog is on
// screen and the owner disabled, the destructor once the dialog is gone and
// the owner enabled again.
//
// Widgets live on the main thread, so the dialog is modeless there and moves
// only while events are processed: a long operation calls Pump (or
// PumpPendingMessages) at most every 50 ms. The dialog plays the template's
// animation (control 556, the "AVI" resource of the animation id), or runs
// the marquee of progress bar 551 when the id is 0. Esc and the Cancel
// button (when the template has one) do not close it: they set the
// cancel-requested flag and disable Cancel. The wait cursor shows unless the
// template has a Cancel button.
//
// Templates are Designer forms registered by id (RegisterWaitTemplate).

#include "platform/classlib/dialog.h"

#include <QPointer>

#include <functional>

class CAnimThreadDialog : public CDialog
{
    Q_OBJECT
public:
    // The template's controls are made by its registered set-up.
    explicit CAnimThreadDialog(uint32_t templateId);

    bool IsCancelRequested() const { return m_cancelRequested; }
    bool HasCancelButton() const;
    void OnCancel() override;
    void OnOK() override {}

private:
    bool m_cancelRequested = false;
};

// Makes the controls of a busy-dialog template in the dialog.
using WaitTemplateSetup = std::function<void(QDialog&)>;
void RegisterWaitTemplate(uint32_t templateId, WaitTemplateSetup setup);
// The common template: the animation (556) above the template's text.
void RegisterAnimationWaitTemplate(uint32_t templateId);

class CWaitAnimation
{
public:
    static constexpr uint32_t IDC_ANIMATION = 556;
    static constexpr uint32_t IDC_PROGRESS = 551;

    // owner null: the application's main window (none at start-up: nothing
    // is disabled).
    CWaitAnimation(uint32_t templateId, uint16_t animationId, QWidget* owner = nullptr);
    ~CWaitAnimation();
    CWaitAnimation(const CWaitAnimation&) = delete;
    CWaitAnimation& operator=(const CWaitAnimation&) = delete;

    bool IsCancelRequested() const;
    // Lets the dialog move and answer: handles the waiting events.
    void Pump();

    CAnimThreadDialog* GetDialog() const { return m_dialog; }
    QWidget* GetOwner() const { return m_owner; }

private:
    QPointer<QWidget> m_owner;
    QPointer<CAnimThreadDialog> m_dialog;
    bool m_ownerWasEnabled = false;
    bool m_waitCursor = false;
};
