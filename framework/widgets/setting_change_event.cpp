/*
 * Defines an event that carries a setting's section name, plus a helper that sends it
 * synchronously to every descendant of a widget.
 */
#include "framework/widgets/setting_change_event.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

CSettingChangeEvent::CSettingChangeEvent(const QString& section)
    : QEvent(eventType())
    , m_section(section)
{
}

QEvent::Type CSettingChangeEvent::eventType()
{
    // The static makes registerEventType run once, so every instance shares one type id.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void SendSettingChangeToDescendants(QWidget* widget, const QString& section)
{
    if (!widget)
        return;
    // A handler may delete widgets; only those still alive get the event.
    QList<QPointer<QWidget>> descendants;
    for (QWidget* child : widget->findChildren<QWidget*>())
        descendants << child;
    for (const QPointer<QWidget>& child : std::as_const(descendants)) {
        if (!child)
            continue;
        CSettingChangeEvent event(section);
        QCoreApplication::sendEvent(child, &event);
    }
}
