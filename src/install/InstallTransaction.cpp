/*
 * Carries out the file operations behind an install journal. It writes the journal atomically,
 * makes folders, moves staged files over their targets while keeping backups, then drops the
 * backups or undoes the move. Every step opens the item's parent folder from folderFd_ through
 * openParent and then works on leaf names with the *at calls. moveIn and undo read the folder's
 * current state at each step instead of recording progress, so either can run again after an
 * interruption. The journal state set through writeJournal decides which of them recovery calls;
 * failures store a message in error_ through fail or failWith and return false.
 */
#include "install/InstallTransaction.h"
#include "io/SystemErrorText.h"

#include <QCoreApplication>
#include <QSet>

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::updater {

using journal::Item;
using journal::State;
using posix::UniqueFd;

namespace {

// "lib/x.so" gives "x.so"; a name without a slash is returned whole.
QByteArray leafOf(const QString& relative)
{
    return posix::nativeName(relative.section(u'/', -1));
}

// The kind of what stands at leaf in the folder, without following a link;
// 0 when nothing does.
mode_t kindAt(int dirFd, const QByteArray& leaf)
{
    struct stat st {};
    if (::fstatat(dirFd, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    // Only the file type bits are kept, so callers compare the result against S_IFREG, S_IFLNK or
    // S_IFDIR.
    return st.st_mode & S_IFMT;
}

bool isFileOrLink(mode_t kind)
{
    return kind == S_IFREG || kind == S_IFLNK;
}

QByteArray readLinkAt(int dirFd, const QByteArray& leaf)
{
    char buffer[4096];
    const ssize_t n = ::readlinkat(dirFd, leaf.constData(), buffer, sizeof buffer);
    // An empty result stands for failure: a read error, an empty link, or a text that fills the
    // whole buffer. linkStaysInside rejects the empty text.
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer))
        return {};
    return QByteArray(buffer, n);
}

// Renames without replacing anything: fails with EEXIST when something
// stands at `to`.
int renameNoReplace(int dirFd, const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(dirFd, from.constData(), dirFd, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only EINVAL and ENOSYS, which a file system or kernel without RENAME_NOREPLACE returns, lead
    // to the fallback; EEXIST and every other error are returned as they are.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a second name, then drop the first.
    if (::linkat(dirFd, from.constData(), dirFd, to.constData(), 0) != 0)
        return errno;
    ::unlinkat(dirFd, from.constData(), 0);
    // linkat itself fails with EEXIST when something stands at `to`, so the fallback never
    // replaces either; a failed unlink of `from` is ignored and leaves both names.
    return 0;
}

} // namespace

bool linkStaysInside(const QString& relative, const QByteArray& linkText)
{
    // An absolute or empty link text always fails.
    if (linkText.isEmpty() || linkText.startsWith('/'))
        return false;
    // depth starts at the number of folders above the link, so "lib/x" gives 1. Each ".." lowers
    // it, each name raises it, and dropping below 0 at any point fails. From "lib/x", "../y" ends
    // at 0 and passes, "../../y" reaches -1 and fails, and "a/../../y" passes.
    qsizetype depth = relative.count(u'/');
    for (const QByteArray& part : linkText.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (--depth < 0)
                return false;
        } else {
            ++depth;
        }
    }
    return true;
}

InstallTransaction::InstallTransaction(int folderFd, QString folder, journal::Journal journal)
    : folderFd_(folderFd), folder_(std::move(folder)), j_(std::move(journal))
{
    // The trailing slash lets abs() join the folder and a relative path by plain concatenation.
    if (!folder_.endsWith(u'/'))
        folder_ += u'/';
}

UniqueFd InstallTransaction::openParent(const QString& relative, QByteArray* leaf) const
{
    // "a/b/c" opens a/b below the folder and puts "c" in *leaf.
    QStringList parts = relative.split(u'/');
    *leaf = posix::nativeName(parts.takeLast());
    return posix::openFolderBelow(folderFd_, parts);
}

bool InstallTransaction::fail(const QString& relative, int error)
{
    return failWith(relative, systemErrorText(error));
}

bool InstallTransaction::failWith(const QString& relative, const QString& why)
{
    error_ = QStringLiteral("%1: %2").arg(abs(relative), why);
    return false;
}

bool InstallTransaction::writeJournal(State state)
{
    // The state is set in j_ before the size check, so it changes even when the write fails.
    j_.state = state;
    const QByteArray bytes = journal::serialize(j_);
    const QString journalName = QString::fromLatin1(journal::kJournalFile);
    // Checked before anything is written, so a journal over kMaxJournalBytes leaves the current
    // journal file as it was.
    if (bytes.size() > journal::kMaxJournalBytes)
        return failWith(journalName,
                        QCoreApplication::translate("InstallTransaction", "too many files in the archive"));
    const char* temporary = journal::kJournalTemporary;
    ::unlinkat(folderFd_, temporary, 0);
    const UniqueFd fd(::openat(folderFd_, temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid())
        return fail(QString::fromLatin1(temporary), errno);
    int error = posix::writeAll(fd.get(), bytes);
    if (!error && !posix::syncFd(fd.get(), false))
        error = errno;
    // renameat replaces the old journal in one step; the temporary is synced before it, so the
    // journal name never points at partial content.
    if (!error && ::renameat(folderFd_, temporary, folderFd_, journal::kJournalFile) != 0)
        error = errno;
    if (error) {
        ::unlinkat(folderFd_, temporary, 0);
        return fail(journalName, error);
    }
    // The folder sync makes the rename itself durable; its result is not checked.
    posix::syncFd(folderFd_, true);
    return true;
}

void InstallTransaction::removeJournal()
{
    ::unlinkat(folderFd_, journal::kJournalFile, 0);
    // Syncs the folder so the removal survives a power cut; a journal that is already missing is
    // not an error.
    posix::syncFd(folderFd_, true);
}

bool InstallTransaction::makeFolders()
{
    // Each folder's parent must already exist, either from before the install or from earlier in
    // the list, because openParent reaches it only through real folders.
    for (const QString& f : j_.createdFolders) {
        QByteArray leaf;
        const UniqueFd parent = openParent(f, &leaf);
        if (!parent.valid())
            return fail(f, errno);
        // An existing real folder counts as made, so a second run after an interruption passes;
        // anything else under that name fails.
        if (::mkdirat(parent.get(), leaf.constData(), 0755) != 0
            && !(errno == EEXIST && kindAt(parent.get(), leaf) == S_IFDIR))
            return fail(f, errno);
    }
    return true;
}

bool InstallTransaction::moveIn(const std::function<void()>& afterEach)
{
    for (const Item& i : j_.items) {
        QByteArray target;
        const UniqueFd parent = openParent(i.target, &target);
        if (i.remove) {
            // The old release's file goes to its backup name; one that is
            // gone already, or stands in a folder that is gone, is done.
            if (parent.valid() && isFileOrLink(kindAt(parent.get(), target))
                && kindAt(parent.get(), leafOf(i.backup)) == 0) {
                // The rename is skipped when the backup name is already taken, which is what an
                // earlier run leaves once it has moved the file.
                if (const int e = renameNoReplace(parent.get(), target, leafOf(i.backup)))
                    return fail(i.target, e);
            }
            if (afterEach)
                afterEach();
            continue;
        }
        if (!parent.valid())
            return fail(i.target, errno);
        const QByteArray staged = leafOf(i.staged);
        const QByteArray backup = leafOf(i.backup);
        const mode_t stagedKind = kindAt(parent.get(), staged);
        // A missing staged name means an earlier run already moved this item in; afterEach is not
        // called for it.
        if (stagedKind == 0)
            continue; // moved in before
        if (!isFileOrLink(stagedKind))
            return failWith(i.staged, QCoreApplication::translate("InstallTransaction", "not a file"));
        // The archive's links stay inside the folder; one that leads out was
        // not staged by the installer.
        if (stagedKind == S_IFLNK && !linkStaysInside(i.target, readLinkAt(parent.get(), staged)))
            return failWith(
                i.target, QCoreApplication::translate("InstallTransaction", "a link leads out of the program folder"));
        // Checked before anything is touched, so a folder at the target fails without a backup
        // being made.
        const mode_t targetKind = kindAt(parent.get(), target);
        if (targetKind == S_IFDIR)
            return failWith(i.target,
                            QCoreApplication::translate("InstallTransaction", "a folder stands where a file goes"));
        if (i.hadOld) {
            // A backup is made only when something stands at the target and the backup name is
            // free; on a rerun the existing backup is kept, since it holds the old file.
            if (targetKind != 0 && kindAt(parent.get(), backup) == 0) {
                // A second name for the old file: the target never goes
                // missing. Where links cannot be made, the old file moves.
                if (::linkat(parent.get(), target.constData(), parent.get(), backup.constData(), 0) != 0) {
                    if (const int e = renameNoReplace(parent.get(), target, backup))
                        return fail(i.target, e);
                }
            }
            // renameat replaces the target in one step, so the target name never goes missing
            // while the old file is swapped for the new one.
            if (::renameat(parent.get(), staged.constData(), parent.get(), target.constData()) != 0)
                return fail(i.target, errno);
        } else if (const int e = renameNoReplace(parent.get(), staged, target)) {
            // A student's data file made after planning gives EEXIST here; its staged copy is
            // deleted and the student's file stays. Any other file already under the target name
            // fails.
            if (e != EEXIST || !journal::isStudentDataFile(i.target))
                return fail(i.target, e);
            // The student made this file since the plan: it is theirs.
            ::unlinkat(parent.get(), staged.constData(), 0);
        }
        if (afterEach)
            afterEach();
    }
    // Syncs the folders touched so the renames are durable before moveIn returns true.
    syncFolders();
    return true;
}

void InstallTransaction::dropBackups()
{
    for (const Item& i : j_.items) {
        // Only replaced and removed files have backups; items that were new have none.
        if (!i.hadOld && !i.remove)
            continue;
        QByteArray leaf;
        const UniqueFd parent = openParent(i.backup, &leaf);
        if (parent.valid())
            ::unlinkat(parent.get(), leaf.constData(), 0);
    }
    // A folder the new release no longer has goes once nothing is left in
    // it; one that still holds something (a file the programs did not
    // install) stays.
    for (const QString& f : j_.droppedFolders) {
        QByteArray leaf;
        const UniqueFd parent = openParent(f, &leaf);
        // AT_REMOVEDIR fails on a folder that is not empty, which leaves it in place; the error is
        // ignored.
        if (parent.valid() && kindAt(parent.get(), leaf) == S_IFDIR)
            ::unlinkat(parent.get(), leaf.constData(), AT_REMOVEDIR);
    }
}

QStringList InstallTransaction::undo()
{
    QStringList keptBackups;
    // In Staging nothing has been moved yet, so only staged names and made folders are removed
    // below.
    if (j_.state != State::Staging) {
        // Walked in reverse, so items are taken back in the opposite order to moveIn.
        for (auto it = j_.items.rbegin(); it != j_.items.rend(); ++it) {
            const Item& i = *it;
            QByteArray target;
            const UniqueFd parent = openParent(i.target, &target);
            if (!parent.valid())
                continue;
            const QByteArray staged = leafOf(i.staged);
            const QByteArray backup = leafOf(i.backup);
            if (i.remove) {
                if (isFileOrLink(kindAt(parent.get(), backup))) {
                    // A removed file comes back only where its name is free; when something stands
                    // there, the backup is deleted instead.
                    if (kindAt(parent.get(), target) == 0)
                        ::renameat(parent.get(), backup.constData(), parent.get(), target.constData());
                    else
                        ::unlinkat(parent.get(), backup.constData(), 0);
                }
            } else if (i.hadOld) {
                if (isFileOrLink(kindAt(parent.get(), backup))) {
                    // The backup goes only once the old file is back in its
                    // place; otherwise it is the one copy of it left.
                    const bool back =
                        kindAt(parent.get(), target) != S_IFDIR
                        && ::renameat(parent.get(), backup.constData(), parent.get(), target.constData()) == 0;
                    // When a folder stands at the target or the rename fails, the backup stays and
                    // its absolute path goes into the result.
                    if (back)
                        ::unlinkat(parent.get(), backup.constData(), 0); // two names of one file: rename leaves both
                    else
                        keptBackups << abs(i.backup);
                }
            } else if (kindAt(parent.get(), staged) == 0 && !journal::isStudentDataFile(i.target)) {
                ::unlinkat(parent.get(), target.constData(), 0); // the new file, moved in
            }
        }
    }
    // Staged names are deleted in every state; for items already moved in the name is gone and the
    // unlink simply fails.
    for (const Item& i : j_.items) {
        if (i.remove)
            continue;
        QByteArray leaf;
        const UniqueFd parent = openParent(i.staged, &leaf);
        if (parent.valid())
            ::unlinkat(parent.get(), leaf.constData(), 0);
    }
    // Reverse order removes subfolders before the folders that hold them; AT_REMOVEDIR leaves any
    // folder that still has content, and the error is ignored.
    for (auto it = j_.createdFolders.crbegin(); it != j_.createdFolders.crend(); ++it) {
        QByteArray leaf;
        const UniqueFd parent = openParent(*it, &leaf);
        if (parent.valid())
            ::unlinkat(parent.get(), leaf.constData(), AT_REMOVEDIR);
    }
    syncFolders();
    return keptBackups;
}

QString InstallTransaction::keptBackupsNote(const QStringList& kept)
{
    if (kept.isEmpty())
        return {};
    // Several paths are joined with ", " after the message, so two kept backups read "…kept as:
    // p1, p2".
    return QCoreApplication::translate("InstallTransaction", "the old files could not be put back and are kept as: %1")
        .arg(kept.join(QLatin1String(", ")));
}

void InstallTransaction::syncFolders()
{
    // A set, so a folder shared by many items is synced only once.
    QSet<QString> folders;
    for (const Item& i : j_.items)
        folders.insert(i.target.section(u'/', 0, -2));
    for (const QString& f : j_.createdFolders + j_.droppedFolders)
        folders.insert(f.section(u'/', 0, -2));
    for (const QString& f : folders) {
        const UniqueFd fd = posix::openFolderBelow(folderFd_, f.isEmpty() ? QStringList() : f.split(u'/'));
        if (fd.valid())
            posix::syncFd(fd.get(), true);
    }
}

} // namespace dayloom::updater
