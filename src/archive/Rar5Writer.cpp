#include "archive/Rar5Writer.h"

#include "archive/Crc32.h"
#include "archive/Rar5Block.h"
#include "data/DataFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::archive {
namespace {

constexpr size_t kCopyBlock = 1 << 20;

struct Writer {
    int fd = -1;
    QString error;

    bool write(const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error = QString::fromLocal8Bit(strerror(n < 0 ? errno : ENOSPC));
                return false;
            }
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
    bool write(const QByteArray& bytes) { return write(bytes.constData(), static_cast<size_t>(bytes.size())); }
};

enum class Kind { File, Directory, Symlink };

// The file header of one entry; a file's header written with its CRC still
// unknown can be written over later.
QByteArray fileHeader(Kind kind, const QByteArray& name, const struct stat& st, const QByteArray& linkTarget,
                      quint32 crc)
{
    rar5::FileHeader f;
    f.name = name;
    if (kind == Kind::Symlink)
        rar5::appendRedirection(f.extra, 1, linkTarget); // a Unix symbolic link
    f.dataSize = kind == Kind::File ? static_cast<quint64>(st.st_size) : 0;
    f.unpackedSize = f.dataSize;
    f.directory = kind == Kind::Directory;
    const quint64 type = kind == Kind::Directory ? 0040000 : kind == Kind::Symlink ? 0120000 : 0100000;
    f.attributes = type | (st.st_mode & 07777);
    f.mtime = static_cast<quint32>(std::clamp<qint64>(st.st_mtim.tv_sec, 0, 0xffffffffLL));
    if (kind == Kind::File)
        f.crc = crc;
    f.host = 1; // made on Unix
    return rar5::fileBlock(f);
}

struct Packer {
    QString root;
    dev_t skipDev = 0;
    ino_t skipIno = 0;
    Writer out;
    int entries = 0;
    QStringList leftOut;

    bool fail(const QString& why)
    {
        out.error = why;
        return false;
    }

    bool packFile(const QString& path, const QByteArray& name, const struct stat& st)
    {
        const int in = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (in < 0)
            return fail(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
        struct Close {
            int fd;
            ~Close() { ::close(fd); }
        } close{in};
        // The header goes first with the CRC still unknown; it is written
        // into place once the data has passed.
        const off_t headerAt = ::lseek(out.fd, 0, SEEK_CUR);
        QByteArray header = fileHeader(Kind::File, name, st, {}, 0);
        if (!out.write(header))
            return fail(QStringLiteral("%1: %2").arg(path, out.error));
        std::vector<char> buffer(kCopyBlock);
        quint32 crc = 0;
        qint64 total = 0;
        for (;;) {
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return fail(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
            if (n == 0)
                break;
            crc = crc32Update(crc, buffer.data(), static_cast<size_t>(n));
            total += n;
            if (total > st.st_size)
                break;
            if (!out.write(buffer.data(), static_cast<size_t>(n)))
                return fail(QStringLiteral("%1: %2").arg(path, out.error));
        }
        if (total != st.st_size)
            return fail(QStringLiteral("%1: changed while it was packed").arg(path));
        header = fileHeader(Kind::File, name, st, {}, crc);
        if (::pwrite(out.fd, header.constData(), static_cast<size_t>(header.size()), headerAt) != header.size())
            return fail(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
        return true;
    }

    // Entries below folder (name: its name in the archive, "" for the root).
    bool packFolder(const QString& folder, const QByteArray& prefix)
    {
        QDir dir(folder);
        const QStringList names =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& n : names) {
            const QString path = folder + u'/' + n;
            const QByteArray name = prefix + n.toUtf8();
            if (prefix.isEmpty()
                && files::isStudentFile(std::string_view(name.constData(), static_cast<size_t>(name.size())))) {
                leftOut.append(n);
                continue;
            }
            struct stat st {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
                return fail(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
            if (st.st_dev == skipDev && st.st_ino == skipIno)
                continue; // the archive being written
            if (S_ISDIR(st.st_mode)) {
                if (!out.write(fileHeader(Kind::Directory, name, st, {}, 0)))
                    return fail(QStringLiteral("%1: %2").arg(path, out.error));
                ++entries;
                if (!packFolder(path, name + '/'))
                    return false;
            } else if (S_ISLNK(st.st_mode)) {
                char target[4096];
                const ssize_t len = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
                if (len < 0 || len >= static_cast<ssize_t>(sizeof target))
                    return fail(QStringLiteral("%1: cannot read the link").arg(path));
                if (!out.write(fileHeader(Kind::Symlink, name, st, QByteArray(target, len), 0)))
                    return fail(QStringLiteral("%1: %2").arg(path, out.error));
                ++entries;
            } else if (S_ISREG(st.st_mode)) {
                if (!packFile(path, name, st))
                    return false;
                ++entries;
            } else {
                return fail(QStringLiteral("%1: not a file, folder or link").arg(path));
            }
        }
        return true;
    }
};

} // namespace

bool packFolder(const QString& folder, const QString& archivePath, QString* error, int* entries, QStringList* leftOut)
{
    const auto failWith = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QFileInfo(folder).isDir())
        return failWith(QStringLiteral("%1: not a folder").arg(folder));
    if (QFileInfo::exists(archivePath) || QFileInfo(archivePath).isSymLink())
        return failWith(QStringLiteral("%1: already exists").arg(archivePath));

    // Written under a temporary name and linked to its own only when whole:
    // the link fails rather than replace a file that appeared meanwhile.
    const QByteArray nativeArchive = QFile::encodeName(archivePath);
    QByteArray temporary = nativeArchive + ".XXXXXX";
    Packer p;
    p.out.fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (p.out.fd < 0)
        return failWith(QStringLiteral("%1: %2").arg(archivePath, QString::fromLocal8Bit(strerror(errno))));
    ::fchmod(p.out.fd, 0644);
    struct stat self {};
    ::fstat(p.out.fd, &self);
    p.skipDev = self.st_dev;
    p.skipIno = self.st_ino;

    bool ok = p.out.write(rar5::archiveStart());
    if (!ok)
        p.out.error = QStringLiteral("%1: %2").arg(archivePath, p.out.error);
    ok = ok && p.packFolder(QDir(folder).absolutePath(), QByteArray());
    if (ok && !p.out.write(rar5::endBlock()))
        ok = p.fail(QStringLiteral("%1: %2").arg(archivePath, p.out.error));
    if (ok && ::fsync(p.out.fd) != 0)
        ok = p.fail(QStringLiteral("%1: %2").arg(archivePath, QString::fromLocal8Bit(strerror(errno))));
    if (::close(p.out.fd) != 0 && ok)
        ok = p.fail(QStringLiteral("%1: %2").arg(archivePath, QString::fromLocal8Bit(strerror(errno))));
    if (ok && ::link(temporary.constData(), nativeArchive.constData()) != 0)
        ok = p.fail(QStringLiteral("%1: %2").arg(archivePath, QString::fromLocal8Bit(strerror(errno))));
    ::unlink(temporary.constData());
    if (!ok)
        return failWith(p.out.error);
    if (entries)
        *entries = p.entries;
    if (leftOut)
        *leftOut = p.leftOut;
    return true;
}

} // namespace dayloom::archive
