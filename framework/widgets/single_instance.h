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
// Messages are byte strings; the receiver answers each with one byte once
// its handler returned, so the sender knows it was taken.
//
// A program that needs more than find-and-raise turns on, before it
// listens: a tag that every message carries (messages with another tag are
// dropped), a smaller size limit, and the instance lock: a lock file next
// to the socket that only the instance that is to serve the others takes
// and keeps for its life. A lock left by an instance that died is taken
// over; a later process that finds the lock held is a second instance and
// sends its message with Send, which keeps connecting for a while when the
// holder is still starting and listens only at the end of its start.

#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

Q_DECLARE_LOGGING_CATEGORY(lcSingleInstance)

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

    // Takes the instance lock; false when another live process holds it.
    bool TakeLock();
    bool HoldsLock() const;
    // The lock file for an instance name, beside its socket.
    static QString LockFileName(const QString& instanceName);

    // Every message begins with this tag (0: none, the default); messages
    // with another tag are dropped unanswered.
    void SetMessageTag(quint32 tag) { m_tag = tag; }
    // Messages longer than this are dropped unanswered (1 MiB by default).
    void SetMaxMessage(quint32 bytes) { m_maxMessage = bytes; }

    // The window brought to the front by default.
    void SetWindow(QWidget* window) { m_window = window; }
    // Gets each message; true when it handled the message itself.
    using Handler = std::function<bool(const QByteArray& message)>;
    void SetHandler(Handler handler) { m_handler = std::move(handler); }

    // Sends the message to the instance that listens under the name; true
    // when one received it.
    static bool NotifyRunning(const QString& instanceName, const QByteArray& message = {}, int timeoutMs = 3000);

    // How Send waits.
    struct SendBounds
    {
        quint32 tag = 0;
        int connectForMs = 5000; // keeps trying to connect this long
        int attemptMs = 200;     // each attempt at most this long
        int answerMs = 10000;    // the answer after the message was sent
    };
    // Sends the message and waits for the instance's answer, which comes
    // after its handler returned; false when no instance was reached in time
    // or none answered in time.
    static bool Send(const QString& instanceName, const QByteArray& message, const SendBounds& bounds);
    // The socket name for an instance name and the current user and profile.
    static QString ServerName(const QString& instanceName);

    // The default for a message: the window to the front.
    static void BringToFront(QWidget* window);

private:
    void OnConnection();
    void OnMessage(const QByteArray& message);

    QString m_instanceName;
    QLocalServer* m_server = nullptr;
    std::unique_ptr<QLockFile> m_lock;
    quint32 m_tag = 0;
    quint32 m_maxMessage = 1024 * 1024;
    QPointer<QWidget> m_window;
    Handler m_handler;
};
