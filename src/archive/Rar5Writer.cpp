#include "archive/Rar5Writer.h"

#include "archive/ArchiveWalk.h"
#include "archive/Crc32.h"
#include "archive/Rar5Block.h"
#include "archive/ReleaseRule.h"
#include "io/PosixIo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::archive {
namespace {

constexpr size_t kCopyBlock = 1 << 20;
// A name from the disk as it can be shown whatever its bytes: what is not
// UTF-8 is written \xHH.
QString shown(const QByteArray& bytes)
{
    QString out;
    qsizetype i = 0;
    while (i < bytes.size()) {
        // The longest valid UTF-8 run from here.
        qsizetype j = i;
        while (j < bytes.size()) {
            const auto c = static_cast<unsigned char>(bytes[j]);
            const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
            if (length == 0 || j + length > bytes.size())
                break;
            const QByteArray piece = bytes.mid(j, length);
            if (QString::fromUtf8(piece).toUtf8() != piece)
                break;
            j += length;
        }
        out += QString::fromUtf8(bytes.mid(i, j - i));
        if (j < bytes.size())
            out += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(bytes[j]), 2, 16, QLatin1Char('0'));
        i = j + 1;
    }
    return out;
}

bool isUtf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// Why extract would not give this name back as it is; empty when it would.
QString nameRefusal(const QByteArray& name)
{
    if (!isUtf8(name))
        return QStringLiteral("the name is not UTF-8, which archive names are");
    return rule::nameRefusal(QString::fromUtf8(name));
}

// The same file, unchanged: the state seen before reading and after.
bool sameFileUnchanged(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
           && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

struct Writer {
    int fd = -1;
    QString error;

    bool write(const char* data, size_t size)
    {
        if (const int e = posix::writeAll(fd, {data, static_cast<qsizetype>(size)})) {
            error = posix::errorText(e);
            return false;
        }
        return true;
    }
    bool write(const QByteArray& bytes) { return write(bytes.constData(), static_cast<size_t>(bytes.size())); }
};

enum class Kind { File, Directory, Symlink };

// The entry as the updater's walk will read it, for the release rule.
EntryInfo entryOf(const QByteArray& name, const struct stat& st, const QString& path)
{
    EntryInfo e;
    e.path = QString::fromUtf8(name);
    if (S_ISDIR(st.st_mode)) {
        e.type = EntryType::Directory;
    } else if (S_ISLNK(st.st_mode)) {
        e.type = EntryType::Symlink;
        char target[4096];
        const ssize_t len = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
        if (len > 0 && len < static_cast<ssize_t>(sizeof target))
            e.linkTarget = QString::fromUtf8(target, len);
    } else if (S_ISREG(st.st_mode)) {
        e.type = EntryType::File;
        e.size = st.st_size;
    } else {
        e.type = EntryType::Other;
    }
    return e;
}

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
    rule::Tally tally;

    bool fail(const QString& why)
    {
        out.error = why;
        return false;
    }

    bool packFile(const QString& path, const QByteArray& name, const struct stat& st)
    {
        const int in = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (in < 0)
            return fail(QStringLiteral("%1: %2").arg(path, posix::errorText(errno)));
        struct Close {
            int fd;
            ~Close() { ::close(fd); }
        } close{in};
        // The file opened must be the one looked at, and the same after
        // reading: a file rewritten in place while it is read would give a
        // torn copy whose CRC matches it.
        const auto changed = [&] { return fail(QStringLiteral("%1: changed while it was packed").arg(path)); };
        struct stat opened {};
        if (::fstat(in, &opened) != 0)
            return fail(QStringLiteral("%1: %2").arg(path, posix::errorText(errno)));
        if (!sameFileUnchanged(st, opened))
            return changed();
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
            const qint64 n = posix::readSome(in, buffer.data(), static_cast<qint64>(buffer.size()));
            if (n < 0)
                return fail(QStringLiteral("%1: %2").arg(path, posix::errorText(errno)));
            if (n == 0)
                break;
            crc = crc32Update(crc, buffer.data(), static_cast<size_t>(n));
            total += n;
            if (total > st.st_size)
                break;
            if (!out.write(buffer.data(), static_cast<size_t>(n)))
                return fail(QStringLiteral("%1: %2").arg(path, out.error));
        }
        struct stat after {};
        if (total != st.st_size || ::fstat(in, &after) != 0 || !sameFileUnchanged(st, after))
            return changed();
        header = fileHeader(Kind::File, name, st, {}, crc);
        if (::pwrite(out.fd, header.constData(), static_cast<size_t>(header.size()), headerAt) != header.size())
            return fail(QStringLiteral("%1: %2").arg(path, posix::errorText(errno)));
        return true;
    }

    // The names in a folder, as bytes, in byte order. Everything that cannot
    // be listed fails: a folder packed as empty would ship a release without it.
    bool listFolder(const QString& folder, std::vector<QByteArray>* names)
    {
        DIR* dir = ::opendir(QFile::encodeName(folder).constData());
        if (!dir)
            return fail(QStringLiteral("%1: %2").arg(folder, posix::errorText(errno)));
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry)
                break;
            const QByteArray n(entry->d_name);
            if (n != "." && n != "..")
                names->push_back(n);
        }
        const int readError = errno;
        ::closedir(dir);
        if (readError != 0)
            return fail(QStringLiteral("%1: %2").arg(folder, posix::errorText(readError)));
        std::sort(names->begin(), names->end());
        return true;
    }

    // Entries below folder (name: its name in the archive, "" for the root).
    bool packFolder(const QString& folder, const QByteArray& prefix)
    {
        std::vector<QByteArray> names;
        if (!listFolder(folder, &names))
            return false;
        for (const QByteArray& n : names) {
            const QByteArray name = prefix + n;
            const QString path = folder + u'/' + QString::fromUtf8(n);
            // A used program folder holds what is its own: the student's
            // files, the updater's downloads and records. Never a release's.
            if (isUtf8(name)) {
                const QStringList parts = QString::fromUtf8(name).split(u'/');
                if (rule::isStudentsName(parts) || rule::isUpdatersName(parts)) {
                    leftOut.append(QString::fromUtf8(name));
                    continue;
                }
            }
            // Whatever extract would not give back as it was is refused, by
            // the very rule extract reads names with.
            if (const QString refusal = nameRefusal(name); !refusal.isEmpty())
                return fail(QStringLiteral("%1: %2").arg(folder + u'/' + shown(n), refusal));
            struct stat st {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
                return fail(QStringLiteral("%1: %2").arg(path, posix::errorText(errno)));
            if (st.st_dev == skipDev && st.st_ino == skipIno)
                continue; // the archive being written
            if (const QString refusal = tally.add(entryOf(name, st, path)); !refusal.isEmpty())
                return fail(QStringLiteral("%1: %2").arg(folder, refusal));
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
                const QByteArray to(target, len);
                if (!isUtf8(to))
                    return fail(QStringLiteral("%1: the link's target %2 is not UTF-8").arg(path, shown(to)));
                if (to.size() > rule::kMaxLinkTargetBytes)
                    return fail(QStringLiteral("%1: the link's target is longer than %2 bytes, which extract cannot "
                                               "read")
                                    .arg(path)
                                    .arg(rule::kMaxLinkTargetBytes));
                if (const QString refusal =
                        linkTargetRefusal(QString::fromUtf8(name).split(u'/'), QString::fromUtf8(to));
                    !refusal.isEmpty())
                    return fail(QStringLiteral("%1: %2 (%3), which extract refuses").arg(path, refusal, shown(to)));
                if (!out.write(fileHeader(Kind::Symlink, name, st, to, 0)))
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
        return failWith(QStringLiteral("%1: %2").arg(archivePath, posix::errorText(errno)));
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
        ok = p.fail(QStringLiteral("%1: %2").arg(archivePath, posix::errorText(errno)));
    if (::close(p.out.fd) != 0 && ok)
        ok = p.fail(QStringLiteral("%1: %2").arg(archivePath, posix::errorText(errno)));
    if (ok && ::link(temporary.constData(), nativeArchive.constData()) != 0)
        ok = p.fail(QStringLiteral("%1: %2").arg(archivePath, posix::errorText(errno)));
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
