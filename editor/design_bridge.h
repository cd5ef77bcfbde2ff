#pragma once

// What the design view's page script reports over the web channel: edits the
// engine made (a group opened, a group closed), the state of the formatting
// commands, and the commands it routes to the host (Ctrl+Z, Ctrl+Y), and
// the element a double-click came from.

#include <QObject>
#include <QString>

class CDesignBridge : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void editStarted(const QString& kind) { emit EditStarted(kind); }
    Q_INVOKABLE void editClosed(const QString& kind) { emit EditClosed(kind); }
    Q_INVOKABLE void state(const QString& json) { emit StateReported(json); }
    Q_INVOKABLE void command(const QString& name) { emit CommandAsked(name); }
    Q_INVOKABLE void doubleClicked(int element) { emit DoubleClicked(element); }

signals:
    void EditStarted(const QString& kind);
    void EditClosed(const QString& kind);
    void StateReported(const QString& json);
    void CommandAsked(const QString& name);
    // The element (its number in the page's snapshots) a double-click came from.
    void DoubleClicked(int element);
};
