#pragma once

// The box a page's alert, confirm or prompt shows. It runs through the
// message-box presenter like every dialog (tests answer it), but blocks only
// the program's input, not its windows: closing the window that shows the
// page closes the box (closeRequested() then tells the caller to close that
// window again once the page has its answer). A text longer than fits is
// shown in a scrolling box that fits the screen. From the page's second
// dialog in quick succession on, the box offers to stop the page's dialogs.

#include "platform/classlib/dialog.h"

#include <QPointer>

class QCheckBox;
class QLineEdit;

class PageDialog : public CDialog
{
    Q_OBJECT
public:
    enum class Kind { Alert, Confirm, Prompt };

    // The dialog identifier and its control identifiers.
    static constexpr uint32_t kDialogId = 3090;
    static constexpr uint32_t kTextId = 1000;
    static constexpr uint32_t kAnswerId = 1001;
    static constexpr uint32_t kStopDialogsId = 1002;
    // Texts longer than this (or of more lines) scroll.
    static constexpr qsizetype kMaxPlainChars = 2000;
    static constexpr qsizetype kMaxPlainLines = 25;

    PageDialog(Kind kind, const QString& text, const QString& defaultAnswer, bool offerStop, QWidget* pageWindow);
    ~PageDialog() override;

    Kind kind() const { return m_kind; }
    QString text() const { return m_text; }
    bool scrolls() const { return m_scrolls; }
    bool offersStop() const { return m_stop != nullptr; }
    bool stopChecked() const;
    void setStopChecked(bool checked);
    QString answer() const;
    void setAnswer(const QString& answer);
    // Whether the window that shows the page was closed while the box was up.
    bool closeRequested() const { return m_closeRequested; }

    // Runs without blocking the program's windows for the window system:
    // input to them is held back, a close of the page's window ends the box.
    int exec() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Kind m_kind;
    QString m_text;
    bool m_scrolls = false;
    QCheckBox* m_stop = nullptr;
    QLineEdit* m_answer = nullptr;
    QPointer<QWidget> m_pageWindow;
    bool m_closeRequested = false;
    bool m_running = false;
};
