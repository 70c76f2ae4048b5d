#pragma once
// The lock every install and recovery holds, on the updater's rar folder
// (not on the program folder, which the updater's single-instance guard may
// lock); the kernel drops it when the process ends, however it ends.
// rar must be a real folder inside the program folder: a symbolic link
// standing there is removed as a link and a folder made in its place.

#include "io/PosixIo.h"

#include <QString>

namespace dayloom::updater {

class InstallLock {
public:
    enum class Status {
        Held,   // this process holds the lock
        Busy,   // another process installs or recovers in this folder
        Failed, // rar could not be made or opened (error says why)
    };

    // folderFd: the program folder.
    explicit InstallLock(int folderFd);

    Status status() const { return status_; }
    bool held() const { return status_ == Status::Held; }
    int error() const { return error_; }
    // The rar folder, while held.
    int rarFd() const { return rar_.get(); }

private:
    posix::UniqueFd rar_;
    Status status_ = Status::Failed;
    int error_ = 0;
};

} // namespace dayloom::updater
