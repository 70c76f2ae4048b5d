#pragma once
// The POSIX file operations shared by the data files, the archive code, the
// download and the installer with its recovery: whole reads and writes that
// survive signals, error texts, and walking below a folder without ever
// following a symbolic link.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <utility>

namespace dayloom::posix {

// A path as the file system takes it.
QByteArray nativeName(const QString& path);

// strerror(error) as text.
QString errorText(int error);

// Writes every byte, again after an interruption by a signal. 0 when all was
// written, else the errno (ENOSPC when the file takes no more).
int writeAll(int fd, QByteArrayView bytes);

// One read(2) of at most `size` bytes, again after an interruption by a
// signal: the bytes read, 0 at the end, or -1 with errno set.
qint64 readSome(int fd, char* data, qint64 size);

// Reads until `size` bytes are in or the file ends (pread(2) from `offset`
// when it is not negative, else read(2) on), again after interruptions.
// `got` is what was read, also on failure. 0, else the errno.
int readFull(int fd, char* data, qint64 size, qint64& got, qint64 offset = -1);

// Syncs a file's data (fdatasync) or a folder's entries (fsync).
bool syncFd(int fd, bool folder);

// Starts writing the file's data to the disk without waiting for it.
void startWriteback(int fd);

// Owns one file descriptor.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Opens the folder `parts` below `dirFd`, every part a real folder: a
// symbolic link anywhere on the way fails with ELOOP (or ENOTDIR). No parts
// opens dirFd itself again. errno tells why on failure.
UniqueFd openFolderBelow(int dirFd, const QStringList& parts);

// The folder `name` in `dirFd` as a real folder: made when missing; a
// symbolic link standing there is removed as a link (never followed) and
// the folder made in its place. Anything else that is not a folder fails
// with ENOTDIR.
UniqueFd openOrMakeRealFolder(int dirFd, const char* name);

// Removes `name` in `dirFd` with everything below it, never following a
// link (a link is removed as a link), however deep it goes: folders far down
// are moved up into dirFd first (".dayloom-removing-<pid>-<n>") and removed
// from there. True when nothing of that name is left.
bool removeTree(int dirFd, const char* name);

} // namespace dayloom::posix
