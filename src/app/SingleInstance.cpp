/*
 * Lets only one process per folder and channel act as the running instance. becomePrimary takes a
 * lock file beside the socket name and, if it gets the lock, listens on a local socket. A later
 * process calls sendToPrimary, which connects, writes the arguments as encodeMessage builds them,
 * and disconnects. The primary collects each connection's bytes until the peer disconnects,
 * decodes them with decodeMessage and emits argumentsReceived.
 */
#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

// The server name is a path inside `folder`, so the socket and its ".lock" file sit side by side
// there.
SingleInstance::SingleInstance(const QString& channelName, const QString& folder, QObject* parent)
    : QObject(parent), serverName_(QDir(folder).filePath(channelName))
{
}

SingleInstance::~SingleInstance() = default;

QString defaultInstanceFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

// Example: {"a", "b"} becomes "a|b|", and an empty list becomes an empty array.
QByteArray SingleInstance::encodeMessage(const QStringList& args)
{
    QByteArray out;
    for (const QString& a : args)
        out += a.toUtf8() + '|';
    return out;
}

QStringList SingleInstance::decodeMessage(const QByteArray& message)
{
    // Example: "a|b|" splits into "a", "b", "" and leaves {"a", "b"}. An empty message splits into
    // {""} and leaves an empty list.
    QStringList args = QString::fromUtf8(message).split(u'|');
    // Every argument ends with "|", so the last piece is empty.
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args;
}

bool SingleInstance::becomePrimary()
{
    // QLocalServer::listen would silently take over a live server's socket, so the lock decides who serves.
    lock_ = std::make_unique<QLockFile>(serverName_ + QStringLiteral(".lock"));
    // A stale time of 0 means the lock is never judged stale by age, so a lock held by a live
    // instance is not taken over.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    // Holding the lock means no other instance is serving, so any socket left under this name is
    // removed before listening.
    QLocalServer::removeServer(serverName_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverName_))
        return true;  // still the only instance; later starts just cannot reach it
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Each connection gets its own buffer because a message may arrive over several reads. The
        // disconnect handler frees it.
        auto* buffer = new QByteArray;
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] { *buffer += socket->readAll(); });
        // The message is complete only at disconnect, because sendToPrimary disconnects right
        // after writing.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const QStringList args = decodeMessage(*buffer);
            delete buffer;
            socket->deleteLater();
            emit argumentsReceived(args);
        });
    }
}

bool SingleInstance::sendToPrimary(const QStringList& args, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(encodeMessage(args));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    // The disconnect may already be finished, so the code waits only while the socket is still
    // connected.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}
