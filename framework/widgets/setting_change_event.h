#pragma once

// A change of a system or suite setting (the touch mode, ...), sent to every
// widget of a frame after the frame applied it, so that rows, gaps and
// captions are measured again. The section names the setting
// ("TouchModeChanged").

#include <QEvent>
#include <QString>

class QWidget;

class CSettingChangeEvent : public QEvent
{
public:
    explicit CSettingChangeEvent(const QString& section);
    const QString& section() const { return m_section; }
    static QEvent::Type eventType();

private:
    QString m_section;
};

// Sends the event to every descendant of the widget (not to the widget itself).
void SendSettingChangeToDescendants(QWidget* widget, const QString& section);
