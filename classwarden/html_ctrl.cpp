/*
 * An HTML view that turns "app:" links into commands. A link's text after the scheme is compared,
 * ignoring case, with the entries in m_commands, and a matching ID is posted to the nearest
 * ancestor that is a CCmdTarget. Other links navigate as usual. The context menu can also be
 * handed to the parent widget.
 */
#include "classwarden/html_ctrl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPointer>

namespace {
const QString kAppScheme = QStringLiteral("app:");
} // namespace

CHtmlCtrl::CHtmlCtrl(QWidget* parent) : CHtmlView(parent) {}

CHtmlCtrl::~CHtmlCtrl() = default;

bool CHtmlCtrl::SetHtml(const QString& html)
{
    return LoadText(html);
}

CommandId CHtmlCtrl::AppCommandOf(const QString& url) const
{
    // For example, "APP:Print" matches an entry whose text is "print"; an unknown command or any
    // other scheme gives 0.
    if (!url.startsWith(kAppScheme, Qt::CaseInsensitive))
        return 0;
    const QString command = url.mid(kAppScheme.size());
    for (const AppCommand& entry : m_commands)
        if (entry.text.compare(command, Qt::CaseInsensitive) == 0)
            return entry.id;
    return 0;
}

void CHtmlCtrl::OnBeforeNavigate2(const QString& url, bool mainFrame, bool programInitiated, bool& cancel)
{
    if (!url.startsWith(kAppScheme, Qt::CaseInsensitive)) {
        CHtmlView::OnBeforeNavigate2(url, mainFrame, programInitiated, cancel);
        return;
    }
    // Never followed; a known one becomes a command of the holding window,
    // after the navigation request has returned.
    cancel = true;
    const CommandId id = AppCommandOf(url);
    if (!id)
        return;
    // The search goes upward and the first CCmdTarget found gets the command; if there is none,
    // the command is dropped.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* target = dynamic_cast<CCmdTarget*>(w)) {
            // If the window is destroyed before the queued call runs, the guard turns null and the
            // command is skipped.
            QPointer<QWidget> guard(w);
            QMetaObject::invokeMethod(
                w,
                [guard, target, id] {
                    if (guard)
                        target->OnCmdMsg(id, CCmdTarget::Route::Execute, nullptr);
                },
                Qt::QueuedConnection);
            return;
        }
    }
}

bool CHtmlCtrl::OnShowContextMenu(ContextKind kind, const QPoint& globalPos)
{
    QWidget* holder = parentWidget();
    // If hiding is off, or there is no parent, the view's own menu is used.
    if (!m_hideContextMenu || !holder)
        return CHtmlView::OnShowContextMenu(kind, globalPos);
    // The holder gets a mouse context-menu event at the same screen point, converted into its own
    // coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, holder->mapFromGlobal(globalPos), globalPos);
    QApplication::sendEvent(holder, &event);
    return true;
}
