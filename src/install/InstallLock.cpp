/*
 * Opens, or makes, the rar folder below the program folder and takes a non-blocking exclusive
 * flock on it.
 */
#include "install/InstallLock.h"

#include <cerrno>

#include <sys/file.h>

namespace dayloom::updater {

InstallLock::InstallLock(int folderFd) : rar_(posix::openOrMakeRealFolder(folderFd, "rar"))
{
    if (!rar_.valid()) {
        error_ = errno;
        return;
    }
    if (::flock(rar_.get(), LOCK_EX | LOCK_NB) != 0) {
        error_ = errno;
        // On any failure the descriptor is let go, so rar stays open only while the lock is held.
        status_ = error_ == EWOULDBLOCK ? Status::Busy : Status::Failed;
        rar_ = posix::UniqueFd();
        return;
    }
    status_ = Status::Held;
}

} // namespace dayloom::updater
