/*
 * Builds every file of a journal under its staged name. The content comes from the trial unpacking
 * in rar/unpack or, for items without an archive entry, from the plan's in-memory contents.
 * stageRelease walks the journal's items by index and pairs each with plan.entries at the same
 * index, so the plan's entries must line up with the journal's items. Regular files become hard
 * links or copies, symbolic links are made again from their text, and each made file is synced.
 * The helpers return an errno value, or 0 on success, and delete anything they only half made.
 */
#include "install/InstallStage.h"

#include "io/PosixIo.h"
#include "io/SystemErrorText.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::updater {
namespace {

using posix::UniqueFd;

// Copies the file into a new one (never replacing anything) and syncs it.
int copyInto(int fromDir, const QByteArray& from, int toDir, const QByteArray& to)
{
    // O_NOFOLLOW makes opening a symbolic link fail instead of copying the file it points to.
    const UniqueFd in(::openat(fromDir, from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in.valid())
        return errno;
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return errno;
    // Created with mode 0600 and O_EXCL; the source's permission bits are applied only after all
    // the content is copied.
    const UniqueFd out(::openat(toDir, to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.valid())
        return errno;
    int error = 0;
    for (;;) {
        // Copies up to 1 GiB per call and loops until the call returns 0 at the end of the source;
        // EINTR retries the call.
        const ssize_t n = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, 1 << 30, 0);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
    }
    if (!error && ::fchmod(out.get(), st.st_mode & 0777) != 0)
        error = errno;
    if (!error && !posix::syncFd(out.get(), false))
        error = errno;
    // A failed copy is deleted, so a later staging run can create the same name again with O_EXCL.
    if (error)
        ::unlinkat(toDir, to.constData(), 0);
    return error;
}

// Same pattern as copyInto for bytes held in memory: exclusive create, write all, sync, and delete
// on failure.
int writeNew(int dir, const QByteArray& name, const QByteArray& bytes)
{
    const UniqueFd out(::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!out.valid())
        return errno;
    int error = posix::writeAll(out.get(), bytes);
    if (!error && !posix::syncFd(out.get(), false))
        error = errno;
    if (error)
        ::unlinkat(dir, name.constData(), 0);
    return error;
}

int syncAt(int dir, const QByteArray& name)
{
    // Reopened read-only only to sync a file that stageRelease made by link or copy and may have
    // changed with chmod.
    const UniqueFd fd(::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        return errno;
    return posix::syncFd(fd.get(), false) ? 0 : errno;
}

} // namespace

bool stageRelease(const InstallTransaction& t, const InstallPlan& plan, int unpackFd,
                  const std::function<void()>& afterEach, QString* error)
{
    const auto& items = t.journal().items;
    for (size_t n = 0; n < items.size(); ++n) {
        const journal::Item& i = items[n];
        if (i.remove)
            continue; // taken away at the commit; nothing to make
        const auto fail = [&](int e) {
            *error = QStringLiteral("%1: %2").arg(t.abs(i.target), systemErrorText(e));
            return false;
        };
        QByteArray staged;
        const UniqueFd stagedDir = t.openParent(i.staged, &staged);
        if (!stagedDir.valid())
            return fail(errno);
        // A null entry means the item has no archive entry; its bytes come from plan.contents
        // under the target path.
        const archive::EntryInfo* entry = plan.entries[n];
        if (!entry) {
            if (const int e = writeNew(stagedDir.get(), staged, plan.contents.value(i.target)))
                return fail(e);
            if (afterEach)
                afterEach();
            continue;
        }
        // The source is found in rar/unpack under the target's own relative path: "lib/x.so" opens
        // lib below unpackFd and stats "x.so".
        QStringList parts = i.target.split(u'/');
        const QByteArray leaf = posix::nativeName(parts.takeLast());
        const UniqueFd sourceDir = posix::openFolderBelow(unpackFd, parts);
        if (!sourceDir.valid())
            return fail(errno);
        struct stat st {};
        if (::fstatat(sourceDir.get(), leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(errno);
        if (S_ISLNK(st.st_mode)) {
            char buffer[4096];
            // One byte is held back for the terminating nul written next.
            const ssize_t len = ::readlinkat(sourceDir.get(), leaf.constData(), buffer, sizeof buffer - 1);
            if (len < 0)
                return fail(errno);
            buffer[len] = '\0';
            if (::symlinkat(buffer, stagedDir.get(), staged.constData()) != 0)
                return fail(errno);
        } else if (S_ISREG(st.st_mode)) {
            // A student's file created new gets its own copy: the widget
            // writes it, which must not reach rar/unpack.
            const bool ownCopy = journal::isStudentDataFile(i.target);
            // Any link failure other than EEXIST, such as EXDEV when the two folders are on
            // different file systems, falls back to a copy. EEXIST means the staged name is taken,
            // and it is not replaced.
            if (ownCopy || ::linkat(sourceDir.get(), leaf.constData(), stagedDir.get(), staged.constData(), 0) != 0) {
                if (!ownCopy && errno == EEXIST)
                    return fail(EEXIST);
                if (const int e = copyInto(sourceDir.get(), leaf, stagedDir.get(), staged))
                    return fail(e);
            }
            // An entry made on Windows has no mode of its own: the installed
            // program keeps its execute bit.
            QByteArray target;
            const UniqueFd targetDir = t.openParent(i.target, &target);
            struct stat old {};
            // Applies only when the archive gives no mode and an old regular file stands at the
            // target; its permission bits go onto the staged file. For a hard link this also
            // changes the inode shared with rar/unpack. A failure here is ignored.
            if (!entry->hasUnixMode && i.hadOld && targetDir.valid()
                && ::fstatat(targetDir.get(), target.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISREG(old.st_mode))
                ::fchmodat(stagedDir.get(), staged.constData(), old.st_mode & 0777, 0);
            // Regular files are synced after any mode change; symbolic links are not synced here.
            if (const int e = syncAt(stagedDir.get(), staged))
                return fail(e);
        } else {
            // Folders, devices and any other kind of entry in the unpacking are refused with
            // EINVAL.
            return fail(EINVAL);
        }
        // afterEach runs once for each item staged, and never for removed items.
        if (afterEach)
            afterEach();
    }
    return true;
}

} // namespace dayloom::updater
