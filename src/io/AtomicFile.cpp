#include "io/AtomicFile.h"

#include "io/Errors.h"

#include <cerrno>
#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace dayloom {

namespace {

// What a failed step of QSaveFile means for the user. errno is the exact
// reason; Qt's own error kind serves when the failing call left none.
[[noreturn]] void fail(int err, const QSaveFile& file, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (err != 0)
        throw InOutError(ioCodeFromErrno(err), name);
    switch (file.error()) {
    case QFileDevice::PermissionsError: throw InOutError(5, name);
    case QFileDevice::ResourceError: throw InOutError(101, name);
    default: throw InOutError(ioCodeFromErrno(EIO), name);
    }
}

// A rename would replace a file the user made read-only; refuse as writing
// into it would have.
void checkExistingWritable(const QString& path)
{
    errno = 0;
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "r+b");
    if (f) {
        std::fclose(f);
        return;
    }
    const int err = errno;
    if (err == ENOENT)
        return;
    throw InOutError(ioCodeFromErrno(err ? err : EACCES), QFileInfo(path).fileName());
}

} // namespace

void saveFileAtomically(const QString& path, QByteArrayView content)
{
    checkExistingWritable(path);

    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        fail(errno, file, path);

    errno = 0;
    if (file.write(content.data(), content.size()) != content.size()) {
        const int err = errno;
        file.cancelWriting();
        fail(err, file, path);
    }

    errno = 0;
    if (!file.commit())
        fail(errno, file, path);
}

} // namespace dayloom
