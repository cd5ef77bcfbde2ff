/*
 * Runs a nested QEventLoop while the editor holds the mouse grab, with an application-wide event
 * filter deciding what each press, move and hide does. Run installs the filter, grabs the mouse
 * and blocks until one of these happens: Stop is called, a press lands outside the editor, the
 * editor is hidden, or the editor is destroyed. updateGrab lets the grab go over release areas or
 * while another modal window is active, and takes it back otherwise. CInPlaceEditorBase wraps the
 * loop: EndEdit records the key and calls Stop, and an outside press records 0.
 */
#include "framework/widgets/in_place_editor_loop.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace {

// A press on an open popup (a context menu, a drop-down list) belongs to it.
bool isOnPopup(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window()->windowType() == Qt::Popup;
}

// A modal window the editor is not part of (a file dialog its browse
// button opened, a message box) has the mouse to itself meanwhile.
bool otherModalWindow(const QWidget* editor)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != editor->window() && !modal->isAncestorOf(editor);
}

} // namespace

CInPlaceEditorLoop::CInPlaceEditorLoop(QWidget* editor)
    : m_editor(editor)
{
}

CInPlaceEditorLoop::~CInPlaceEditorLoop()
{
    // Destroying the loop while it runs exits the nested loop, so the exec inside Run returns.
    if (m_loop)
        m_loop->exit();
    if (m_grabbing && m_editor)
        m_editor->releaseMouse();
}

bool CInPlaceEditorLoop::inside(QPoint global) const
{
    if (m_inside)
        return m_inside(global);
    return m_editor && QRect(m_editor->mapToGlobal(QPoint(0, 0)), m_editor->size()).contains(global);
}

void CInPlaceEditorLoop::updateGrab(QPoint global)
{
    // While a popup is open, the popup owns the mouse and no grab is taken.
    if (!m_editor || QApplication::activePopupWidget())
        return;
    if (otherModalWindow(m_editor) || (m_release && m_release(global))) {
        if (m_grabbing) {
            m_editor->releaseMouse();
            m_grabbing = false;
        }
        return;
    }
    // The grab is taken again if something else took it meanwhile.
    if (!m_grabbing || QWidget::mouseGrabber() != m_editor) {
        m_editor->grabMouse();
        m_grabbing = true;
    }
    // With the grab held, every move reaches the editor, so the cursor is set to show whether the
    // pointer is over the box.
    if (qobject_cast<QLineEdit*>(m_editor))
        m_editor->setCursor(inside(global) ? Qt::IBeamCursor : Qt::ArrowCursor);
}

bool CInPlaceEditorLoop::Run()
{
    // m_running blocks a second, nested Run of the same loop.
    if (!m_editor || !m_editor->isVisible() || QCoreApplication::closingDown() || m_running)
        return false;
    QEventLoop loop;
    m_loop = &loop;
    m_running = true;
    m_stoppedByEditor = false;
    // When the editor is destroyed, the loop quits and m_editor becomes null, so Run returns
    // false.
    connect(m_editor, &QObject::destroyed, &loop, &QEventLoop::quit);
    qApp->installEventFilter(this);
    m_editor->grabMouse();
    m_grabbing = true;
    loop.exec();
    qApp->removeEventFilter(this);
    m_loop = nullptr;
    m_running = false;
    if (m_grabbing && m_editor)
        m_editor->releaseMouse();
    m_grabbing = false;
    // A Hide clears m_running without setting m_stoppedByEditor, so that ending also returns
    // false.
    return m_stoppedByEditor && m_editor;
}

void CInPlaceEditorLoop::Stop()
{
    m_stoppedByEditor = true;
    // Clearing m_running makes the filter pass all events on while the loop unwinds.
    m_running = false;
    if (m_loop)
        m_loop->exit();
}

bool CInPlaceEditorLoop::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_running || !m_editor)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The window receives the press before its widgets: the widget's
        // copy decides.
        if (!watched->isWidgetType() || isOnPopup(watched) || otherModalWindow(m_editor))
            return false;
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (inside(global))
            return false;
        if (m_onOutsidePress)
            m_onOutsidePress();
        Stop();
        return true; // the press ends the edit and goes nowhere else
    }
    case QEvent::MouseMove:
        updateGrab(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return false;
    case QEvent::Hide:
        if (watched == m_editor) {
            // The editor's window closed or hid it: nothing left to edit in.
            m_running = false;
            if (m_loop)
                m_loop->exit();
        }
        return false;
    default:
        return false;
    }
}

void CInPlaceEditorBase::EndEdit(uint32_t endKey)
{
    m_endKey = endKey;
    if (m_loop)
        m_loop->Stop();
}

bool CInPlaceEditorBase::RunEditorLoop(QWidget* editor, const std::function<void(CInPlaceEditorLoop&)>& configure)
{
    QPointer<QWidget> self(editor);
    CInPlaceEditorLoop loop(editor);
    // An outside press records end key 0 before the loop's Stop.
    loop.SetOutsidePressHandler([this] { m_endKey = 0; });
    if (configure)
        configure(loop);
    m_loop = &loop;
    loop.Run();
    // A null guard means the editor, and with it this base object, was destroyed, so m_loop is
    // left as it is.
    if (!self)
        return false;
    m_loop = nullptr;
    return true;
}
