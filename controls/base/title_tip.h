#pragma once

// The popup that shows the whole text of a cell or item that is cut off,
// placed over the text after a delay. It is a frameless tool window that
// never takes the focus and lets the mouse through to the window below;
// while it shows, an application event filter hides it on a key, a button
// press or a move out of the hover area, and lets that event go on
// unchanged to where it was going.

#include "platform/archive/windows_records.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CPopupTextNotifier;

// The delay of the tip, replaceable so that tests decide when time passes.
class ITipClock
{
public:
    virtual ~ITipClock() = default;
    // Calls fire once after the milliseconds unless stopped first.
    virtual void Start(int milliseconds, std::function<void()> fire) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

class CTitleTip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kShowDelay = 500;
    // Space between the tip's edges and its text.
    static constexpr int kMargin = 5;

    CTitleTip();
    ~CTitleTip() override;

    // Makes the tip usable for the owner; the listener (none for grids) is
    // told each time the tip hides.
    bool Create(QWidget* owner, CPopupTextNotifier* hideListener = nullptr);
    void SetClock(std::unique_ptr<ITipClock> clock);

    // Offers the text, laid out with word wrap in the text rectangle (owner
    // coordinates), when it does not fit there or force is set: the tip
    // shows after the delay unless the mouse leaves the hover rectangle
    // (owner coordinates; the text rectangle when null) first. Nothing
    // happens while the tip shows or no window has the focus.
    void Show(const QString& text, const QRect& textRect, const QRect* hoverRect = nullptr,
              const WinApi::LOGFONT* font = nullptr, bool force = false);
    // Stops a pending show, hides the tip and tells the listener.
    void Hide();

    QString GetText() const { return m_text; }
    // Screen coordinates.
    QRect GetTextRect() const { return m_textRect; }
    QRect GetHoverArea() const { return m_hoverArea; }
    bool IsPending() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNow();
    QRect globalRect(const QRect& ownerRect) const;

    QPointer<QWidget> m_owner;
    bool m_created = false;
    QString m_text;
    QRect m_textRect;
    QRect m_hoverArea;
    CPopupTextNotifier* m_hideListener = nullptr;
    std::unique_ptr<ITipClock> m_clock;
    bool m_filtering = false;
};
