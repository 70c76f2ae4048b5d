#include "platform/Platform.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom {

QString userKey()
{
    return QString::number(::getuid());
}

namespace {

// A real folder (no link) of this user that nobody else may enter.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat st {};
    return !path.isEmpty() && path.startsWith('/') && ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::getuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

QString privateRuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    // The shared temporary folder: a folder named for the user, made private.
    // One that another user made first, or made open, is never used.
    const QByteArray own =
        QFile::encodeName(QDir::cleanPath(QDir::tempPath())) + "/dayloom-" + QByteArray::number(::getuid());
    if (::mkdir(own.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {};
    if (isPrivateFolder(own))
        return QFile::decodeName(own);
    return {};
}

} // namespace dayloom
