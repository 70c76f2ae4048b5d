/*
 * Wraps POSIX calls so callers get whole reads and writes, errno values rather than exceptions,
 * and folder walks that open each step relative to the last with O_NOFOLLOW. UniqueFd closes each
 * descriptor when it is replaced or goes out of scope. removeTree walks depth-first. Below
 * kRemoveDepth it renames folders up into the top folder, records them in the Removal shared
 * through the recursion, and removes them afterwards one by one.
 */
#include "io/PosixIo.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::posix {

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

QString errorText(int error)
{
    // strerror's text is decoded with the local 8-bit codec.
    return QString::fromLocal8Bit(std::strerror(error));
}

int writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A write that takes nothing while bytes remain is reported as ENOSPC, so the loop cannot
        // spin for ever.
        if (n == 0)
            return ENOSPC;
        // A partial write continues from where it stopped: with 10 bytes, a first write of 4
        // leaves the next call to write the last 6.
        done += n;
    }
    return 0;
}

qint64 readSome(int fd, char* data, qint64 size)
{
    for (;;) {
        const ssize_t n = ::read(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

int readFull(int fd, char* data, qint64 size, qint64& got, qint64 offset)
{
    got = 0;
    while (got < size) {
        const auto want = static_cast<size_t>(size - got);
        // pread does not move the file offset, so the position is offset + got. With offset 100
        // and 30 bytes already in, the next pread starts at 130.
        const ssize_t n = offset < 0 ? ::read(fd, data + got, want) : ::pread(fd, data + got, want, offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // At the end of the file it returns 0 with got below size; the caller compares got with
        // size to find a short file.
        if (n == 0)
            break;
        got += n;
    }
    return 0;
}

// Where SYNC_FILE_RANGE_WRITE is not defined this does nothing. The call's result is not looked
// at, since it only starts the writing.
void startWriteback(int fd)
{
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
#endif
}

bool syncFd(int fd, bool folder)
{
    // fdatasync is enough for a file's data; a folder's entries need fsync.
    return (folder ? ::fsync(fd) : ::fdatasync(fd)) == 0;
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    // The self-move check keeps the object from closing the descriptor it is about to keep.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

UniqueFd::~UniqueFd()
{
    if (fd_ >= 0)
        ::close(fd_);
}

UniqueFd openFolderBelow(int dirFd, const QStringList& parts)
{
    // Opening "." gives a descriptor of its own, so the result can be closed without closing
    // dirFd.
    UniqueFd at(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const QString& part : parts) {
        if (!at.valid())
            break;
        // Each part is opened relative to the previous one, and the move assignment closes the
        // previous one.
        at =
            UniqueFd(::openat(at.get(), nativeName(part).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return at;
}

UniqueFd openOrMakeRealFolder(int dirFd, const char* name)
{
    struct stat st {};
    // A symbolic link at the name is unlinked as a link, so mkdirat can make a real folder there.
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
        if (::unlinkat(dirFd, name, 0) != 0)
            return UniqueFd();
    }
    // EEXIST is accepted because a folder may already stand there. Anything else standing there
    // fails at the openat below, through O_DIRECTORY.
    if (::mkdirat(dirFd, name, 0755) != 0 && errno != EEXIST)
        return UniqueFd();
    // O_NOFOLLOW: a link put there since the check fails here (ELOOP).
    return UniqueFd(::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

namespace {

// Folders deeper than this below the tree being removed are moved up beside
// it first: the removal keeps few folders open and its recursion short,
// however deep the tree (a release folder thousands of levels deep must be
// as removable as a flat one).
constexpr int kRemoveDepth = 64;

struct Removal {
    int topFd;                 // the folder that holds the tree
    QList<QByteArray> movedUp; // trees moved into topFd, still to be removed
    // Numbers the moved-up names within one removal; together with the process id it keeps them
    // apart.
    unsigned counter = 0;
};

bool removeIn(Removal& r, int dirFd, const char* name, int depth);

bool removeEntries(Removal& r, int folderFd, int depth)
{
    // closedir closes the descriptor given to fdopendir, so a duplicate is given and folderFd
    // stays open for the fstatat and renameat2 below.
    const int listFd = ::dup(folderFd);
    if (listFd < 0)
        return false;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return false;
    }
    // All names are read and the stream closed before anything is removed, so no listing stays
    // open across the recursion.
    QList<QByteArray> names;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names << QByteArray(e->d_name);
    }
    ::closedir(dir);
    bool ok = true;
    for (const QByteArray& n : names) {
        struct stat st {};
        if (depth >= kRemoveDepth && ::fstatat(folderFd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISDIR(st.st_mode)) {
            // Too deep to go on from here: the folder moves up, to be
            // removed from there in turn.
            for (;;) {
                const QByteArray moved =
                    ".dayloom-removing-" + QByteArray::number(::getpid()) + '-' + QByteArray::number(r.counter++);
                // RENAME_NOREPLACE fails with EEXIST on a name already taken; the loop then tries
                // the next counter value.
                if (::renameat2(folderFd, n.constData(), r.topFd, moved.constData(), RENAME_NOREPLACE) == 0) {
                    r.movedUp << moved;
                    break;
                }
                if (errno != EEXIST) {
                    ok = false;
                    break;
                }
            }
            // The moved folder is not removed here but later by removeTree's loop, which leaves
            // this folder empty enough to be removed.
            continue;
        }
        // The call comes before "&& ok", so every entry is still tried after a failure.
        ok = removeIn(r, folderFd, n.constData(), depth + 1) && ok;
    }
    return ok;
}

bool removeIn(Removal& r, int dirFd, const char* name, int depth)
{
    struct stat st {};
    // A name already gone counts as removed.
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT;
    {
        // The block closes the folder's descriptor before the folder itself is unlinked below.
        const UniqueFd folder(::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder.valid())
            return false;
        if (!removeEntries(r, folder.get(), depth))
            return false;
    }
    return ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

} // namespace

bool removeTree(int dirFd, const char* name)
{
    Removal r{dirFd, {}};
    bool ok = removeIn(r, dirFd, name, 0);
    // Each tree removed may move more folders up, which join the list. The loop stops at the first
    // failure.
    while (ok && !r.movedUp.isEmpty()) {
        const QByteArray next = r.movedUp.takeLast();
        // The depth starts at 0 again, so each moved tree is walked another kRemoveDepth levels. A
        // chain 200 folders deep takes four passes, starting at levels 0, 65, 130 and 195.
        ok = removeIn(r, dirFd, next.constData(), 0);
    }
    return ok;
}

} // namespace dayloom::posix
