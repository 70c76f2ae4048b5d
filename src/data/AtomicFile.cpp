#include "data/AtomicFile.h"

#include "data/Errors.h"

#include <cerrno>
#include <cstdio>

#include <QFile>
#include <QSaveFile>

namespace dayloom {

namespace {

// What a failed step of QSaveFile means for the user. errno is the exact
// reason; Qt's own error kind serves when the failing call left none.
[[noreturn]] void fail(int err, const QSaveFile& file)
{
    if (err != 0)
        throw InOutError(ioCodeFromErrno(err));
    switch (file.error()) {
    case QFileDevice::PermissionsError: throw InOutError(5);
    case QFileDevice::ResourceError: throw InOutError(101);
    default: throw InOutError(ioCodeFromErrno(EIO));
    }
}

// A rename would replace a file the user made read-only; refuse as writing
// into it would have.
void checkExistingWritable(const QByteArray& name)
{
    errno = 0;
    std::FILE* f = std::fopen(name.constData(), "r+b");
    if (f) {
        std::fclose(f);
        return;
    }
    const int err = errno;
    if (err == ENOENT)
        return;
    throw InOutError(ioCodeFromErrno(err ? err : EACCES));
}

} // namespace

void saveFileAtomically(const QString& path, QByteArrayView content)
{
    checkExistingWritable(QFile::encodeName(path));

    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        fail(errno, file);

    errno = 0;
    if (file.write(content.data(), content.size()) != content.size()) {
        const int err = errno;
        file.cancelWriting();
        fail(err, file);
    }

    errno = 0;
    if (!file.commit())
        fail(errno, file);
}

} // namespace dayloom
