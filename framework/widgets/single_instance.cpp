/*
 * Lets a program run once per user, profile and instance name. A QLockFile decides which start is
 * first; that one listens on a local socket named from a hash, and later starts reach it through
 * Send or NotifyRunning. The server checks each framed message's tag and length, then passes it to
 * the handler or brings the window forward. It answers with one acknowledgement byte, which the
 * sender waits for.
 */
#include "framework/widgets/single_instance.h"

#include "platform/registry/registry.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QStandardPaths>
#include <QWidget>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcSingleInstance, "tessaly.singleinstance", QtWarningMsg)

namespace {

// A message is its tag when the program set one, its length (both 4 bytes,
// big-endian) and its bytes.
constexpr char kAck = '\x06';
// A peer that does not complete its message within this time is dropped.
constexpr int kIdlePeerMs = 10000;

// A tag of 0 is left out, so a 5-byte untagged message makes a 9-byte frame.
QByteArray frameMessage(quint32 tag, const QByteArray& message)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    if (tag != 0)
        out << tag;
    out << quint32(message.size());
    frame.append(message);
    return frame;
}

// Each wait gets the full timeout, so the total can exceed it when data arrives in parts. A closed
// socket or a timeout returns false.
bool readExactly(QLocalSocket& socket, QByteArray& out, qint64 size, int timeoutMs)
{
    while (socket.bytesAvailable() < size) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    out = socket.read(size);
    return out.size() == size;
}

} // namespace

CSingleInstance::CSingleInstance(const QString& instanceName, QObject* parent)
    : QObject(parent)
    , m_instanceName(instanceName)
{
}

CSingleInstance::~CSingleInstance()
{
    if (m_server)
        m_server->close();
}

QString CSingleInstance::LockFileName(const QString& instanceName)
{
    return ServerName(instanceName) + QStringLiteral(".lock");
}

bool CSingleInstance::TakeLock()
{
    if (m_lock)
        return true;
    auto lock = std::make_unique<QLockFile>(LockFileName(m_instanceName));
    // Only a dead holder makes the lock stale, never its age.
    lock->setStaleLockTime(0);
    // tryLock(0) does not wait: a lock held by a running process fails at once.
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
}

bool CSingleInstance::HoldsLock() const
{
    return m_lock != nullptr;
}

QString CSingleInstance::ServerName(const QString& instanceName)
{
    // Per user and per profile (the registry the programs share), so that
    // programs with another profile, tests among them, do not meet.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(qulonglong(::getuid())));
    hash.addData(QByteArrayView("\n"));
    hash.addData(Registry::hiveFilePath(Registry::Hive::CurrentUser).toUtf8());
    hash.addData(QByteArrayView("\n"));
    hash.addData(instanceName.toUtf8());
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // The name combines the user id, the current-user hive path and the instance name. Only the
    // first 24 hex digits of the digest are used, in the runtime folder, or else the temporary
    // folder.
    return QDir(folder).filePath(QStringLiteral("tessaly-") + QString::fromLatin1(hash.result().toHex().left(24)));
}

bool CSingleInstance::IsListening() const
{
    return m_server && m_server->isListening();
}

bool CSingleInstance::Listen()
{
    if (IsListening())
        return true;
    const QString name = ServerName(m_instanceName);
    {
        // A live instance answers; a socket nobody serves is left over, and
        // listening would replace even a live one's.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(1000))
            return false;
    }
    // This is reached only when nothing answered within a second, so the name is cleared as a
    // leftover.
    QLocalServer::removeServer(name);
    delete m_server;
    m_server = new QLocalServer(this);
    // UserAccessOption limits the socket to the current user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnConnection);
    qCInfo(lcSingleInstance).noquote() << "listening on" << name;
    return true;
}

void CSingleInstance::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The socket is freed once the peer disconnects, and the timer, a child of it, goes with
        // it.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that stays silent or sends less than it announced is dropped
        // after a while, so that it holds nothing.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] {
            qCInfo(lcSingleInstance) << "dropped a peer that sent no whole message";
            socket->abort();
        });
        idle->start(kIdlePeerMs);
        auto buffer = std::make_shared<QByteArray>();
        // The header size is fixed per connection: 8 bytes with a tag, 4 without.
        const qsizetype header = m_tag != 0 ? 8 : 4;
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, header, idle] {
            buffer->append(socket->readAll());
            if (buffer->size() < header)
                return;
            QDataStream in(*buffer);
            quint32 tag = 0;
            quint32 size = 0;
            if (m_tag != 0)
                in >> tag;
            in >> size;
            // A wrong tag or a length above m_maxMessage aborts the connection before any message
            // bytes are awaited.
            if (tag != m_tag || size > m_maxMessage) {
                qCInfo(lcSingleInstance) << "dropped a message with tag" << tag << "and length" << size;
                buffer->clear();
                socket->abort();
                return;
            }
            // quint64 keeps the header plus a length near 4 GiB from wrapping.
            if (quint64(buffer->size()) < quint64(header) + size)
                return;
            idle->stop();
            const QByteArray message = buffer->mid(header, size);
            buffer->clear();
            // The sender waits until the message was taken.
            QPointer<QLocalSocket> guard(socket);
            // The handler may close or delete the socket; the guard and the state check keep the
            // acknowledgement from going to a dead socket.
            OnMessage(message);
            if (guard && guard->state() == QLocalSocket::ConnectedState) {
                guard->write(QByteArray(1, kAck));
                guard->flush();
            }
        });
    }
}

void CSingleInstance::OnMessage(const QByteArray& message)
{
    // A handler that returns true leaves the window alone. Otherwise, or with no handler, the
    // window is brought forward.
    if (m_handler && m_handler(message))
        return;
    BringToFront(m_window);
}

void CSingleInstance::BringToFront(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    // An open modal dialog is raised after the window, so it stays on top and keeps the input.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

bool CSingleInstance::NotifyRunning(const QString& instanceName, const QByteArray& message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(ServerName(instanceName));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // This is sent without a tag: frameMessage with tag 0 writes only the length.
    socket.write(frameMessage(0, message));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    return readExactly(socket, answer, 1, timeoutMs) && answer.at(0) == kAck;
}

bool CSingleInstance::Send(const QString& instanceName, const QByteArray& message, const SendBounds& bounds)
{
    const QString name = ServerName(instanceName);
    QLocalSocket socket;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(bounds.attemptMs))
            break;
        socket.abort();
        // connectForMs bounds all the retries together; attemptMs bounds each single wait.
        if (clock.elapsed() >= bounds.connectForMs)
            return false;
        // A refused connection returns at once: the next try a little later.
        QThread::msleep(20);
    }
    socket.write(frameMessage(bounds.tag, message));
    if (!socket.waitForBytesWritten(bounds.answerMs))
        return false;
    QByteArray answer;
    // True only when the acknowledgement byte arrives within answerMs.
    return readExactly(socket, answer, 1, bounds.answerMs) && answer.at(0) == kAck;
}
