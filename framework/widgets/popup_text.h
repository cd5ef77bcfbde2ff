#pragma once

// A small bordered popup showing the full text of an item that is cut off in
// a list, exactly over the item, in the tooltip colours and the status-bar
// font. The owner creates it at the item's position, sets its text and shows
// it (after a delay); while shown it has the mouse, hides itself as soon as
// the pointer leaves its hot rectangle, and passes a click on to its owner at
// the same point, so that the item under it can still be clicked.

#include "platform/archive/windows_records.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class QTimer;

// Told when a popup text shows and hides.
class CPopupTextNotifier
{
public:
    virtual ~CPopupTextNotifier() = default;
    virtual void OnPopupShown() = 0;
    virtual void OnPopupHidden() = 0;
};

class CPopupText : public QWidget
{
    Q_OBJECT
public:
    // Texts longer than this are cut; the popup is one line.
    static constexpr int kMaxTextLength = 1024;

    CPopupText();
    ~CPopupText() override;

    // Places the hidden popup with zero size at the point (screen
    // coordinates); the owner gets its clicks. Right-aligned, it grows to
    // the left of the point.
    void CreatePopup(QPoint position, QWidget* owner, bool rightAligned = false, int controlId = 0);

    // Stores the text and sizes the popup to it plus the margins, keeping
    // its top edge, and its left edge (its right edge when right-aligned).
    void SetText(const QString& text);
    QString GetText() const { return m_text; }

    void SetLogFont(const WinApi::LOGFONT& logFont);
    void SetMargins(int horizontal, int vertical);
    // Qt alignment and text flags; centred single line by default.
    void SetTextFormat(int flags) { m_format = flags; }
    // The rectangle (popup coordinates) the pointer may move in; the whole
    // popup when empty at the time it shows.
    void SetHotRect(const QRect& rect) { m_hotRect = rect; }
    QRect GetHotRect() const { return m_hotRect; }
    void SetNotifier(CPopupTextNotifier* notifier) { m_notifier = notifier; }
    QWidget* GetOwner() const { return m_owner; }

    // Shows after the delay; 0 shows at once.
    void ShowDelayed(int milliseconds);
    // Stops a pending show, hides the popup, lets the mouse go and tells the notifier.
    void Cancel();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ShowNow();

    int m_marginX = 2;
    int m_marginY = 2;
    QString m_text;
    bool m_rightAligned = false;
    int m_format;
    QRect m_hotRect;
    // The point the popup was created at: its left edge, or its right edge
    // when right-aligned (exclusive).
    QPoint m_anchor;
    QPointer<QWidget> m_owner;
    CPopupTextNotifier* m_notifier = nullptr;
    QTimer* m_showTimer;
    bool m_grabbing = false;
};
