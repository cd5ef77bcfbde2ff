#include "framework/widgets/single_instance.h"

#include "platform/registry/registry.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#include <unistd.h>

namespace {

// A message is its length (4 bytes, big-endian) and its bytes; larger ones
// are refused.
constexpr quint32 kMaxMessage = 1024 * 1024;
constexpr char kAck = '\x06';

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
    QLocalServer::removeServer(name);
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnConnection);
    return true;
}

void CSingleInstance::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() < 4)
                return;
            QDataStream header(*buffer);
            quint32 size = 0;
            header >> size;
            if (size > kMaxMessage) {
                socket->abort();
                return;
            }
            if (quint32(buffer->size()) < 4 + size)
                return;
            const QByteArray message = buffer->mid(4, size);
            buffer->clear();
            socket->write(QByteArray(1, kAck));
            socket->flush();
            OnMessage(message);
        });
    }
}

void CSingleInstance::OnMessage(const QByteArray& message)
{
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
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << quint32(message.size());
    frame.append(message);
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    return readExactly(socket, answer, 1, timeoutMs) && answer.at(0) == kAck;
}
