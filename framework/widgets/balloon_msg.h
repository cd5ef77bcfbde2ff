#pragma once

// A balloon message: a short hint in a tooltip balloon at a point of the
// screen (beside a property whose value was refused, ...), shown without
// blocking the program and without taking the focus. It goes away by itself:
// after ten seconds, when it is clicked, or as soon as the user does
// something in the program: the focus, the active window, the mouse grabber,
// the open popup menu or a move or resize of the active window changes. A
// caret moving inside the focused control does not count.
//
// The balloon lives on the user-interface thread and watches with a timer,
// so it cannot close while that thread is busy.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class QTimer;

// Balloon icons: 0 none, 1 information, 2 warning, 3 error.
bool ShowBalloonMessage(const QString& title, const QString& text, std::optional<QPoint> position = std::nullopt,
                        int icon = 0);

class CBalloonMsgWnd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 30;
    static constexpr int kMaxTipWidth = 250;
    // Texts longer than this are cut (the balloon is a hint, not a page).
    static constexpr int kMaxTextLength = 1024;

    CBalloonMsgWnd(const QString& title, const QString& text, std::optional<QPoint> position, int icon);

    // How long a balloon stays at most; 10000 ms unless changed (tests).
    static int TimeLimit();
    static void SetTimeLimit(int milliseconds);

    // The state of the program the balloon watches.
    struct GuiState
    {
        QPointer<QWidget> focus;
        QPointer<QWidget> active;
        QPointer<QWidget> grabber;
        QPointer<QWidget> popup;
        QRect activeGeometry;
        bool operator==(const GuiState& other) const;
    };
    static GuiState TakeGuiState();

    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Tick();

    QString m_title;
    QString m_text;
    int m_icon;
    QTimer* m_timer;
    int m_ticks = 0;
    std::optional<GuiState> m_saved;
};
