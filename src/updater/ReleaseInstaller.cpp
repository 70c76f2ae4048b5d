#include "updater/ReleaseInstaller.h"

#include "install/InstallJournal.h"
#include "install/InstallLock.h"
#include "install/InstallPlan.h"
#include "install/InstallRecovery.h"
#include "install/InstallStage.h"
#include "install/InstallTransaction.h"
#include "io/PosixIo.h"
#include "io/SystemErrorText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace dayloom::updater {
namespace {

using Outcome = InstallResult::Outcome;
using posix::UniqueFd;

// The pinned path of an open folder: the unpacking writes below the folder
// that was checked, whatever is renamed or linked in its place meanwhile.
QString pinnedPath(int fd)
{
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

// Step 4: past the commit point the new release is put in place; a file
// that cannot be, turns the install back. Empty on success, else why.
QString commitRelease(InstallTransaction& t, const std::function<void()>& step)
{
    if (!t.writeJournal(journal::State::Commit))
        return t.error();
    step();
    if (!t.moveIn(step)) {
        QString why = t.error();
        t.writeJournal(journal::State::Rollback);
        step();
        return why;
    }
    step();
    t.dropBackups();
    t.removeJournal();
    return {};
}

} // namespace

ReleaseInstaller::ReleaseInstaller(QString programFolder, QByteArray publicKeyBase64)
    : folder_(std::move(programFolder)), publicKey_(std::move(publicKeyBase64))
{
    if (!folder_.endsWith(u'/'))
        folder_ += u'/';
}

void ReleaseInstaller::setAfterEachStep(std::function<void()> afterEachStep)
{
    afterEachStep_ = std::move(afterEachStep);
}

void ReleaseInstaller::setUnpackProgress(std::function<void(int, int)> progress)
{
    unpackProgress_ = std::move(progress);
}

void ReleaseInstaller::step()
{
    if (afterEachStep_)
        afterEachStep_();
}

// Long on purpose: the install's phases in the order they run, each timed and each ending early
// with the outcome it names; split apart, the order and the timing would have to be passed along.
// NOLINTNEXTLINE(readability-function-size)
InstallResult ReleaseInstaller::install(const QByteArray& verFileBytes, const release::Policy& policy)
{
    InstallResult result;
    QElapsedTimer phaseClock;
    phaseClock.start();
    const auto phase = [&](const char* name) { result.phases.emplace_back(name, phaseClock.restart()); };
    const QString archivePath = folder_ + QStringLiteral("day.rar");
    const QString unpackFolder = folder_ + QStringLiteral("rar/unpack");

    const UniqueFd archive(::open(posix::nativeName(archivePath).constData(), O_RDONLY | O_CLOEXEC));
    if (!archive.valid()) {
        result.outcome = Outcome::NoArchive;
        return result;
    }
    const auto dropArchive = [&] { ::unlink(posix::nativeName(archivePath).constData()); };
    const auto fail = [&](const QString& detail) {
        dropArchive();
        result.outcome = Outcome::Failed;
        result.detail = detail;
        return result;
    };

    // The signature is checked over the open file and the unpacking reads
    // that same file: a day.rar replaced in between changes neither.
    result.verdict = release::verifyRelease(publicKey_, verFileBytes, pinnedPath(archive.get()), policy);
    phase("verify");
    if (result.verdict != release::Verdict::Ok) {
        result.outcome = Outcome::Refused;
        dropArchive();
        return result;
    }
    step();

    const UniqueFd folderFd(::open(posix::nativeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.valid())
        return fail(QStringLiteral("%1: %2").arg(folder_, systemErrorText(errno)));
    const InstallLock lock(folderFd.get());
    if (lock.status() == InstallLock::Status::Busy) {
        result.outcome = Outcome::Failed;
        result.detail =
            QCoreApplication::translate("ReleaseInstaller", "an install is already running in the program folder");
        return result;
    }
    if (!lock.held())
        return fail(QStringLiteral("%1rar: %2").arg(folder_, systemErrorText(lock.error())));
    const RecoveryReport recovery = recoverLocked(folderFd.get(), folder_);
    if (recovery.outcome == RecoveryReport::Outcome::LeftAlone) {
        // Installing over it would lose what it says and reuse what it left.
        return fail(QCoreApplication::translate("ReleaseInstaller",
                                                "%1%2: the journal of an interrupted install was not accepted (%3). "
                                                "It is left as it is; check the program files and delete it to "
                                                "install the update")
                        .arg(folder_, QLatin1String(journal::kJournalFile), recovery.problem));
    }

    // A fresh trial folder: after an install its files share their data with
    // the program's (hard links), so they are removed, never written over.
    if (!posix::removeTree(lock.rarFd(), "unpack"))
        return fail(QStringLiteral("%1: %2").arg(unpackFolder, systemErrorText(errno)));
    // Folders a removal moved up out of a deep tree and did not get to (it
    // was killed): they go too.
    const QStringList movedUp = QDir(folder_ + QStringLiteral("rar"))
                                    .entryList({QStringLiteral(".dayloom-removing-*")},
                                               QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : movedUp)
        posix::removeTree(lock.rarFd(), posix::nativeName(name).constData());
    phase("clear");

    // The archive must be a release by the rule the publisher's tool packs
    // and verifies by, before anything of it is written: its headers alone
    // tell (names, depth, count, sizes, kinds).
    result.rule = archive::rule::checkArchive(archive.get(), false, [this] { step(); });
    phase("rule");
    if (!result.rule.ok()) {
        result.outcome = Outcome::NotARelease;
        dropArchive();
        return result;
    }

    const UniqueFd unpackFd = posix::openOrMakeRealFolder(lock.rarFd(), "unpack");
    if (!unpackFd.valid())
        return fail(QStringLiteral("%1: %2").arg(unpackFolder, systemErrorText(errno)));
    int unpacked = 0;
    // The signature check proved these very bytes: stored data is copied
    // by the kernel, its checksums unread.
    result.unpack = archive::unpackArchive(
        archive.get(), pinnedPath(unpackFd.get()),
        [&] {
            if (unpackProgress_)
                unpackProgress_(++unpacked, result.rule.entries);
            step();
        },
        true);
    phase("unpack");
    if (!result.unpack.clean()) {
        result.outcome = Outcome::UnpackFailed;
        dropArchive();
        // Nothing of a refused release stays behind: the next install
        // starts from an empty trial folder, whatever this one left.
        posix::removeTree(lock.rarFd(), "unpack");
        return result;
    }
    if (result.unpack.written.empty()) {
        result.outcome = Outcome::Empty;
        dropArchive();
        return result;
    }

    // Step 2: the plan.
    PlanResult planned = planInstall(folderFd.get(), result.unpack.written, verFileBytes);
    if (!planned.ok)
        return fail(QStringLiteral("%1%2: %3").arg(folder_, planned.path, planned.why));
    result.keptDataFiles = planned.plan.keptDataFiles;
    phase("plan");

    // Step 3: staging, listed before anything is made, so that an
    // interruption from here on finds every staged file and every new folder.
    InstallTransaction t(folderFd.get(), folder_, planned.plan.journal);
    const auto giveUp = [&](const QString& detail) {
        const QString kept = InstallTransaction::keptBackupsNote(t.undo());
        t.removeJournal();
        return fail(kept.isEmpty() ? detail : detail + QLatin1String("; ") + kept);
    };
    if (!t.writeJournal(journal::State::Staging))
        return fail(t.error());
    step();
    if (!t.makeFolders())
        return giveUp(t.error());
    QString why;
    if (!stageRelease(
            t, planned.plan, unpackFd.get(), [this] { step(); }, &why))
        return giveUp(why);
    phase("stage");

    // Step 4: the commit.
    why = commitRelease(t, [this] { step(); });
    if (!why.isEmpty())
        return giveUp(why);
    phase("commit");

    result.outcome = Outcome::Installed;
    errno = 0;
    if (::unlink(posix::nativeName(archivePath).constData()) != 0)
        result.archiveRemoveError = errno ? errno : EIO;
    phase("cleanup");
    return result;
}

} // namespace dayloom::updater
