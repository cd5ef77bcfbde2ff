#pragma once

// One running instance per user for programs that ask for it (off by
// default). The first instance listens on a local socket named after the
// instance name the program gives (for example "FRM:Classwarden") and the
// user's profile; a later instance hands it a message over that socket and
// can then end. The first instance passes each message to its handler; a
// message the handler does not take (or every message, without a handler)
// brings its window to the front: restored when minimised, raised and
// activated, with its active modal dialog raised above it.
//
// Messages are byte strings; the receiver answers each with one byte, so the
// sender knows it arrived.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLocalServer;
class QWidget;

class CSingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit CSingleInstance(const QString& instanceName, QObject* parent = nullptr);
    ~CSingleInstance() override;

    // Listens; false when another instance of the user listens already. A
    // socket left behind by an instance that ended without cleaning up is
    // taken over.
    bool Listen();
    bool IsListening() const;

    // The window brought to the front by default.
    void SetWindow(QWidget* window) { m_window = window; }
    // Gets each message; true when it handled the message itself.
    using Handler = std::function<bool(const QByteArray& message)>;
    void SetHandler(Handler handler) { m_handler = std::move(handler); }

    // Sends the message to the instance that listens under the name; true
    // when one received it.
    static bool NotifyRunning(const QString& instanceName, const QByteArray& message = {}, int timeoutMs = 3000);
    // The socket name for an instance name and the current user and profile.
    static QString ServerName(const QString& instanceName);

    // The default for a message: the window to the front.
    static void BringToFront(QWidget* window);

private:
    void OnConnection();
    void OnMessage(const QByteArray& message);

    QString m_instanceName;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_window;
    Handler m_handler;
};
