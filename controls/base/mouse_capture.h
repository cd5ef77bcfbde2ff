#pragma once

// A modal mouse-tracking loop for drags (column and row boundaries): the
// window grabs the mouse and, while the left button stays down, OnTrack
// runs for each new pointer position. Esc cancels: the loop ends, keeping
// whatever OnTrack did so far. Pointer positions are clamped to the clip
// rectangle when one is set (no windowing system here confines the cursor
// itself).

#include <QPoint>
#include <QPointer>
#include <QRect>

#include <memory>

class QWidget;

class CMouseCapture
{
public:
    // Points are in the window's coordinates when clientCoordinates is set,
    // else in screen coordinates.
    CMouseCapture(QWidget* window, bool clientCoordinates);
    virtual ~CMouseCapture();
    CMouseCapture(const CMouseCapture&) = delete;
    CMouseCapture& operator=(const CMouseCapture&) = delete;

    // Runs the loop. True when it ended by the button's release or a
    // cancel (OnRelease has then run), false when the window went away or
    // the application quits.
    bool Track();

    virtual void OnTrack() {}
    virtual void Cancel() { m_abort = true; }
    virtual void OnRelease() {}

    // In the same coordinates as the points; an empty rectangle clips nothing.
    void SetClipRect(const QRect& rect) { m_clipRect = rect; }
    void SetAlwaysTrack(bool always) { m_alwaysTrack = always; }

    QPoint GetStartPoint() const { return m_startPoint; }
    QPoint GetLastPoint() const { return m_lastPoint; }
    QPoint GetCurrentPoint() const { return m_currentPoint; }
    bool IsAborted() const { return m_abort; }
    QWidget* GetWindow() const { return m_window; }

protected:
    QPoint m_startPoint;
    QPoint m_lastPoint;
    QPoint m_currentPoint;

private:
    class Filter;
    friend class Filter;

    QPoint tracked(QPoint global) const;
    void moved(QPoint global);

    QPointer<QWidget> m_window;
    bool m_clientCoordinates;
    QRect m_clipRect;
    bool m_abort = false;
    bool m_alwaysTrack = false;
    bool m_grabbing = false;
};
