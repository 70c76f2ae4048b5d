/*
 * Brings a program folder back to one whole release after an install was cut off, by reading the
 * install journal and replaying it through InstallTransaction. recoverInterruptedInstall opens the
 * folder and returns early when neither the journal nor the rar folder is there. Otherwise it
 * takes the install lock and hands the descriptor to recoverLocked. recoverLocked finishes a
 * journal past its commit point, undoes any other readable one, or leaves a refused journal
 * untouched; in every case but the last it then deletes the journal's temporary and the archive
 * walk's temporaries. The returned RecoveryReport carries the outcome and a translated message.
 */
#include "install/InstallRecovery.h"

#include "install/InstallJournal.h"
#include "install/InstallLock.h"
#include "install/InstallTransaction.h"
#include "io/PosixIo.h"
#include "io/SystemErrorText.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::updater {
namespace {

using Outcome = RecoveryReport::Outcome;

// Does not follow a link, so a dangling symbolic link under the name still counts as present.
bool exists(int dirFd, const char* name)
{
    struct stat st {};
    return ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

void removeWalkTemporaries(const QString& folder)
{
    // The glob below also passes names like ".dayloom-x.new"; this stricter pattern keeps only
    // ".dayloom-<digits>-<digits>.new", so ".dayloom-412-3.new" is removed and ".dayloom-abc.new"
    // stays. Hidden is needed because the names start with a dot; without FollowSymlinks the
    // iterator does not descend into linked folders.
    static const QRegularExpression walkTemporary(QStringLiteral("^\\.dayloom-[0-9]+-[0-9]+\\.new$"));
    QDirIterator it(folder, {QStringLiteral(".dayloom-*.new")},
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Matched on the bare file name, not the whole path; a failed unlink is ignored.
        if (walkTemporary.match(it.fileName()).hasMatch())
            ::unlink(posix::nativeName(path).constData());
    }
}

RecoveryReport recoverLocked(int folderFd, const QString& programFolder)
{
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    RecoveryReport report;
    const journal::ReadResult read = journal::readJournal(folderFd);
    // Returns before the temporary cleanup further down, so nothing the interrupted install left
    // is deleted.
    if (read.status == journal::ReadResult::Status::Refused) {
        // Nothing is done on what cannot be trusted, and nothing around it
        // is cleaned: the journal and whatever it left stay for a person to
        // look at, and no install runs over them.
        report.outcome = Outcome::LeftAlone;
        report.problem = read.problem;
        report.text = QCoreApplication::translate("InstallRecovery", "%1%2: %3; left alone")
                          .arg(folder, QLatin1String(journal::kJournalFile), read.problem);
        return report;
    }
    if (read.status == journal::ReadResult::Status::Ok) {
        InstallTransaction t(folderFd, folder, read.journal);
        // In the commit state moveIn simply runs again; items it already moved in are skipped
        // because their staged names are gone.
        if (read.journal.state == journal::State::Commit) {
            if (t.moveIn({})) {
                t.dropBackups();
                report.outcome = Outcome::Finished;
                report.text = QCoreApplication::translate("InstallRecovery", "an interrupted install was finished");
            } else {
                const QString why = t.error();
                // Rollback is written before undoing, so an interruption during undo sends the
                // next recovery into the undo branch instead of retrying the move.
                t.writeJournal(journal::State::Rollback);
                const QString kept = InstallTransaction::keptBackupsNote(t.undo());
                report.outcome = Outcome::Undone;
                report.text = QCoreApplication::translate("InstallRecovery", "an interrupted install was undone (%1)")
                                  .arg(kept.isEmpty() ? why : why + QLatin1String("; ") + kept);
            }
        } else {
            const QString kept = InstallTransaction::keptBackupsNote(t.undo());
            report.outcome = Outcome::Undone;
            report.text = kept.isEmpty()
                              ? QCoreApplication::translate("InstallRecovery", "an interrupted install was undone")
                              : QCoreApplication::translate("InstallRecovery", "an interrupted install was undone (%1)")
                                    .arg(kept);
        }
        // Removed only after moveIn or undo has returned, so a cut before this point leaves the
        // journal for the next run.
        t.removeJournal();
    }
    ::unlinkat(folderFd, journal::kJournalTemporary, 0);
    removeWalkTemporaries(folder);
    return report;
}

RecoveryReport recoverInterruptedInstall(const QString& programFolder)
{
    RecoveryReport report;
    const posix::UniqueFd folderFd(
        ::open(posix::nativeName(programFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.valid()) {
        report.outcome = Outcome::Failed;
        report.text = QStringLiteral("%1: %2").arg(programFolder, systemErrorText(errno));
        return report;
    }
    // No journal and no rar folder: no install was ever begun here.
    if (!exists(folderFd.get(), journal::kJournalFile) && !exists(folderFd.get(), "rar"))
        return report;
    const InstallLock lock(folderFd.get());
    if (lock.status() == InstallLock::Status::Busy) {
        report.outcome = Outcome::Busy;
        return report;
    }
    // Neither busy nor held means the lock could not be taken; the message names the rar folder,
    // so "/opt/app" gives "/opt/app/rar: <system error>".
    if (!lock.held()) {
        report.outcome = Outcome::Failed;
        QString folder = programFolder;
        if (!folder.endsWith(u'/'))
            folder += u'/';
        report.text = QStringLiteral("%1rar: %2").arg(folder, systemErrorText(lock.error()));
        return report;
    }
    // The lock object lives until this call returns, so recovery runs while it is held.
    return recoverLocked(folderFd.get(), programFolder);
}

} // namespace dayloom::updater
