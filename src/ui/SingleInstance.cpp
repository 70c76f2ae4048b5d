#include "ui/SingleInstance.h"

#include "platform/Platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace dayloom {

SingleInstance::SingleInstance(const QString& programName, const QString& folder)
{
    // Per user and per folder: the user's key keeps users apart should the
    // lock have to live in the shared temporary folder.
    const QString canonical = QFileInfo(folder).canonicalFilePath().isEmpty()
                                  ? QDir::cleanPath(QDir(folder).absolutePath())
                                  : QFileInfo(folder).canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    name_ = QStringLiteral("%1-%2-%3").arg(programName).arg(userKey()).arg(QString::fromLatin1(hash));
    // Where only the user can write: nobody else can hold the lock or stand
    // in for the endpoint. Without such a folder, the shared temporary one.
    const QString folderOfLocks = privateRuntimeFolder();
    if (!folderOfLocks.isEmpty())
        name_ = folderOfLocks + QLatin1Char('/') + name_;
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire(std::function<void()> onRequest)
{
    lock_ = std::make_unique<QLockFile>(lockPath());
    // A lock left by a crashed program is taken over (its process is gone).
    lock_->setStaleLockTime(0);
    bool locked = lock_->tryLock(0);
    // A lock whose holder does not answer (its process id now another
    // program's, a copy of the folder's lock) is taken over too. A program
    // still holding it keeps its file lock, which the removal respects.
    if (!locked && !endpointAnswers(name_, 500) && lock_->removeStaleLockFile())
        locked = lock_->tryLock(0);
    if (!locked) {
        lock_.reset();
        return false;
    }
    // Without the endpoint the program still runs; a later start then
    // finds nobody to ask and leaves all the same.
    listener_ = listenForRequests(name_, std::move(onRequest));
    return true;
}

QString SingleInstance::lockPath() const
{
    return QDir::temp().filePath(name_ + QStringLiteral(".lock"));
}

bool SingleInstance::notifyRunning(int timeoutMs) const
{
    return sendRequest(name_, timeoutMs);
}

} // namespace dayloom
