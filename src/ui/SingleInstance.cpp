#include "ui/SingleInstance.h"

#include "platform/Platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace dayloom {

SingleInstance::SingleInstance(const QString& programName, const QString& folder)
{
    // Per user and per folder: the socket and the lock live in the shared
    // temporary folder, so the user's key keeps users apart.
    const QString canonical = QFileInfo(folder).canonicalFilePath().isEmpty()
                                  ? QDir::cleanPath(QDir(folder).absolutePath())
                                  : QFileInfo(folder).canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    name_ = QStringLiteral("%1-%2-%3").arg(programName).arg(userKey()).arg(QString::fromLatin1(hash));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire(std::function<void()> onRequest)
{
    lock_ = std::make_unique<QLockFile>(QDir::temp().filePath(name_ + QStringLiteral(".lock")));
    // A lock left by a crashed program is taken over (its process is gone).
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name_); // a socket file left by a crash
    if (server_->listen(name_)) {
        QLocalServer* server = server_.get();
        QObject::connect(server, &QLocalServer::newConnection, server, [server, onRequest] {
            while (QLocalSocket* s = server->nextPendingConnection()) {
                QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QLocalSocket::readyRead, s, [s, onRequest] {
                    // Only the fact of a request counts; its bytes are not looked at.
                    s->readAll();
                    if (onRequest)
                        onRequest();
                });
            }
        });
    }
    return true;
}

bool SingleInstance::notifyRunning(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write("show-menu\n");
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

} // namespace dayloom
