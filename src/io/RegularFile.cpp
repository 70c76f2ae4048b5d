#include "io/RegularFile.h"

#include "io/Errors.h"
#include "io/PosixIo.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom {

int OpenFailure::ioCode() const
{
    return notRegular ? 5 : ioCodeFromErrno(error ? error : EIO);
}

QString OpenFailure::reason() const
{
    if (error)
        return posix::errorText(error);
    return QStringLiteral("Not a regular file");
}

bool readToEnd(std::FILE* file, QByteArray& out)
{
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        out.append(chunk, qsizetype(got));
    return !std::ferror(file);
}

std::FILE* openRegularFile(const QString& path, OpenFailure* failure)
{
    *failure = OpenFailure{};
    const QByteArray name = QFile::encodeName(path);
    const auto refuse = [failure](const struct stat& st) {
        failure->notRegular = true;
        failure->error = S_ISDIR(st.st_mode) ? EISDIR : 0;
        return nullptr;
    };
    // Looked at before it is opened: opening a device can have effects of its own.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        failure->error = errno;
        return nullptr;
    }
    if (!S_ISREG(st.st_mode))
        return refuse(st);
    // Non-blocking, so that a pipe put in its place meanwhile cannot hold the
    // open; what was opened is looked at again.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        failure->error = errno;
        return nullptr;
    }
    if (::fstat(fd, &st) != 0) {
        failure->error = errno;
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(st);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        failure->error = errno;
        ::close(fd);
    }
    return f;
}

} // namespace dayloom
