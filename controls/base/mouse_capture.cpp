/*
 * Runs a nested event loop while the left button is held. An application-wide filter turns the
 * grabbing window's mouse moves into clamped points for OnTrack. The loop ends on a release, on a
 * move made with the button up, or on Esc after Cancel. Track sets up the grab and the filter
 * before the loop and removes them after it.
 */
#include "controls/base/mouse_capture.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

// Watches the application's input while the loop runs.
class CMouseCapture::Filter : public QObject
{
public:
    Filter(CMouseCapture& capture, QEventLoop& loop)
        : m_capture(capture)
        , m_loop(loop)
    {
    }
    bool ended = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The grabbing window gets every mouse event; the copies that pass
        // through the top-level window on their way are left alone.
        const bool window = watched == m_capture.m_window;
        switch (event->type()) {
        case QEvent::MouseMove:
            if (window) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                m_capture.moved(mouse->globalPosition().toPoint());
                // A move seen with the left button up ends the loop the way a release would, after
                // that last position has been tracked.
                if (!(mouse->buttons() & Qt::LeftButton))
                    end();
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (window && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_capture.moved(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
                end();
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                // The ShortcutOverride is only accepted, so Esc arrives as a key press instead of
                // firing a shortcut; the cancel happens once, on the press.
                if (event->type() == QEvent::KeyPress) {
                    m_capture.Cancel();
                    end();
                }
                // Esc belongs to the drag, not to the dialog around it.
                event->accept();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    void end()
    {
        ended = true;
        m_loop.exit();
    }

    CMouseCapture& m_capture;
    QEventLoop& m_loop;
};

CMouseCapture::CMouseCapture(QWidget* window, bool clientCoordinates)
    : m_window(window)
    , m_clientCoordinates(clientCoordinates)
{
}

CMouseCapture::~CMouseCapture()
{
    if (m_grabbing && m_window)
        m_window->releaseMouse();
}

QPoint CMouseCapture::tracked(QPoint global) const
{
    // The clamp includes the edges; for example, x 250 with a clip rectangle of QRect(0, 0, 200,
    // h) becomes 199, its right().
    QPoint point = m_clientCoordinates && m_window ? m_window->mapFromGlobal(global) : global;
    if (!m_clipRect.isEmpty()) {
        point.setX(std::clamp(point.x(), m_clipRect.left(), m_clipRect.right()));
        point.setY(std::clamp(point.y(), m_clipRect.top(), m_clipRect.bottom()));
    }
    return point;
}

void CMouseCapture::moved(QPoint global)
{
    m_currentPoint = tracked(global);
    // m_lastPoint is updated only after OnTrack, so inside OnTrack it still holds the previous
    // point.
    if (m_alwaysTrack || m_currentPoint != m_lastPoint) {
        OnTrack();
        m_lastPoint = m_currentPoint;
    }
}

bool CMouseCapture::Track()
{
    // Without a GUI application there is no pointer to track.
    if (!m_window || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    m_abort = false;
    m_startPoint = m_lastPoint = m_currentPoint = tracked(QCursor::pos());
    QEventLoop loop;
    Filter filter(*this, loop);
    // If the window is destroyed, the loop quits and filter.ended stays false, so Track returns
    // false; m_window is a QPointer and is then null.
    QObject::connect(m_window, &QObject::destroyed, &loop, &QEventLoop::quit);
    m_window->grabMouse();
    m_grabbing = true;
    qApp->installEventFilter(&filter);
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        loop.exec();
    else
        filter.ended = true; // the button is already up: nothing to track
    qApp->removeEventFilter(&filter);
    if (m_window && m_grabbing)
        m_window->releaseMouse();
    m_grabbing = false;
    if (!filter.ended || !m_window)
        return false; // the application quits, or the window is gone
    // OnRelease also runs after a cancel; IsAborted tells the two cases apart.
    OnRelease();
    return true;
}
