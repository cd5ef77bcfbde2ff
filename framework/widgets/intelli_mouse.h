#pragma once

// Middle-button panning for any scroll area: the trigger (by default a
// middle-button press, with the modifier keys required: 1 Ctrl, 2 Shift,
// 4 Alt) shows a round origin marker at the press point; moving the mouse
// away from it scrolls the area continuously in that direction, faster the
// farther the mouse is, under a cursor that shows the direction. Any click
// or key ends it: a key is swallowed, a click on the panned area reaches it,
// a click elsewhere is dropped.
//
// The area's viewport is hooked (CSubclassWnd). While panning, the viewport
// holds the mouse and keyboard grab, which stands in for a full-screen
// overlay; under Wayland the program sees moves only over its own windows.
// Scrolling uses the scroll bars' single-step actions, ten times a second.

#include "framework/core/panning_rules.h"
#include "framework/widgets/subclass_wnd.h"

#include <QCursor>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QAbstractScrollArea;
class QLabel;
class QTimer;

inline constexpr uint32_t IDB_PAN_ORIGIN = 28006;

class CIntelliMouse : public QObject, public CSubclassWnd
{
    Q_OBJECT
public:
    enum ModifierKey : int { Ctrl = 1, Shift = 2, Alt = 4 };

    CIntelliMouse();
    ~CIntelliMouse() override;

    // Hooks the area; the trigger is a press of the button with every
    // required modifier key down. False for a null area or one hooked already.
    bool Attach(QAbstractScrollArea* area, Qt::MouseButton trigger = Qt::MiddleButton, int modifierKeys = 0);

    bool WindowProc(QEvent* event) override;

    // Reads both bars: which directions are still open. A speed that points
    // into a closed direction becomes 0. True.
    virtual bool UpdateScrollability();

    // Starts at the screen point; false (nothing changed) when the area
    // cannot scroll.
    bool StartPanning(QPoint globalPos);
    void StopPanning();
    // One tick of the timer: scrolls by the speeds, then reads the bars.
    void OnTimer();

    bool IsActive() const { return m_active; }
    int GetPossibleDirections() const { return m_possible; }
    int GetDirection() const { return m_direction; }
    Panning::Speed GetSpeed() const { return m_speed; }
    QPoint GetOrigin() const { return m_origin; }
    // The marker window while panning, else null or hidden.
    QWidget* GetMarker() const;

    // The cursor of a direction (resources 30998-31008).
    static QCursor DirectionCursor(int direction);

private:
    void OnMouseMove(QPoint globalPos);
    void SetDirection(int direction);
    bool HoldsGrab() const;

    QPointer<QAbstractScrollArea> m_area;
    Qt::MouseButton m_trigger = Qt::MiddleButton;
    int m_modifiers = 0;
    std::unique_ptr<QLabel> m_marker;
    QTimer* m_timer = nullptr;
    bool m_active = false;
    int m_possible = 0;
    int m_mode = 0;
    int m_direction = 0;
    QPoint m_origin{-1, -1};
    QPoint m_screenOrigin;
    Panning::Speed m_speed;
    std::vector<Panning::Region> m_regions;
    bool m_hadCursor = false;
    bool m_hadTracking = false;
    QCursor m_savedCursor;
};
