#include "ui/SingleInstance.h"

#include "platform/Platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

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
    // Without the endpoint the program still runs; a later start then
    // finds nobody to ask and leaves all the same.
    listener_ = listenForRequests(name_, std::move(onRequest));
    return true;
}

bool SingleInstance::notifyRunning(int timeoutMs) const
{
    return sendRequest(name_, timeoutMs);
}

} // namespace dayloom
