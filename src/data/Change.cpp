/*
 * Makes one change to the folder's files undoable and recorded. The first keep() of a change
 * creates a hidden staging folder inside the history folder. Each file is copied there as it was
 * before its first write, and only then do save() and remove() change the real file. commit()
 * hands the staging folder to ChangeHistory::record, which turns it into a numbered entry.
 * rollBack(), called on failure or from the destructor of an uncommitted change, writes the copies
 * back newest first and deletes files the change created; committed_ and rolledBack_ stop a second
 * undo.
 */
#include "data/Change.h"

#include "data/ChangeHistory.h"
#include "io/AtomicFile.h"
#include "io/ErrorExplanation.h"
#include "io/Errors.h"
#include "io/PosixIo.h"
#include "io/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom {

namespace {

// Every failure while preparing the history lands here, before the student's file is touched. The
// message names the history folder and errno's text.
[[noreturn]] void historyFailure(const DataFolder& folder, int err)
{
    throw Error(QCoreApplication::translate(
                    "dayloom::Change",
                    "Nothing was saved: the history of changes cannot be written in %1 (%2). Make the folder "
                    "writable or free some space, then save again.")
                    .arg(QDir::toNativeSeparators(folder.file(kHistoryFolder)), posix::errorText(err)));
}

// The whole file as it is now; nullopt when there is none.
std::optional<QByteArray> currentBytes(const QString& path)
{
    OpenFailure failure;
    FilePtr f(openRegularFile(path, &failure));
    // Only ENOENT without notRegular counts as no file. Every other open failure throws InOutError
    // named after the file.
    if (!f) {
        if (failure.error == ENOENT && !failure.notRegular)
            return std::nullopt;
        // What a save over it would have said: a folder or a pipe in its
        // place is "File access denied", as it always was.
        throw InOutError(failure.ioCode(), QFileInfo(path).fileName());
    }
    QByteArray all;
    // A read error throws too, so a partial copy is never kept.
    if (!readToEnd(f.get(), all))
        throw InOutError(ioCodeFromErrno(EIO), QFileInfo(path).fileName());
    return all;
}

} // namespace

Change::Change(const DataFolder& folder, QString cause) : folder_(folder), cause_(std::move(cause)) {}

Change::~Change()
{
    // A destructor must not throw, so a failed rollback is only logged.
    if (!committed_ && !rolledBack_) {
        const QString problem = rollBack();
        if (!problem.isEmpty())
            qWarning("%s", qPrintable(problem));
    }
}

void Change::ensureStaging()
{
    // Made once per change; later keeps reuse the same staging folder.
    if (!staging_.isEmpty())
        return;
    // The staging folder is made relative to open folder descriptors. openOrMakeRealFolder creates
    // the history folder when it is missing.
    posix::UniqueFd top(::open(posix::nativeName(folder_.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid())
        historyFailure(folder_, errno);
    posix::UniqueFd history = posix::openOrMakeRealFolder(top.get(), kHistoryFolder);
    if (!history.valid())
        historyFailure(folder_, errno);
    for (int attempt = 0;; ++attempt) {
        // The name is the process id plus 16 hex digits of a random number, so a clash only costs
        // a retry, up to 101 tries. The .pending- prefix is what ChangeHistory::record sweeps
        // after a day.
        const QString name = QStringLiteral(".pending-%1-%2")
                                 .arg(::getpid())
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        if (::mkdirat(history.get(), name.toLatin1().constData(), 0755) == 0) {
            staging_ = folder_.file(QLatin1String(kHistoryFolder) + QLatin1Char('/') + name);
            return;
        }
        if (errno != EEXIST || attempt >= 100)
            historyFailure(folder_, errno);
    }
}

Change::Kept& Change::keep(const QString& name)
{
    // A file already kept returns its first record, so the copy holds the file as it was before
    // this change, however often it is saved.
    for (Kept& k : kept_)
        if (k.name == name)
            return k;
    // Read before the staging folder is made: a file that cannot be kept
    // leaves no trace.
    const std::optional<QByteArray> bytes = currentBytes(folder_.file(name));
    ensureStaging();
    Kept k;
    k.name = name;
    // existed decides how rollBack undoes the file: it restores the copy, or it unlinks what the
    // change created.
    k.existed = bytes.has_value();
    if (bytes) {
        const QByteArray copy = posix::nativeName(staging_ + QLatin1Char('/') + name);
        // O_EXCL and O_NOFOLLOW make the copy a new file in the fresh staging folder, never an
        // existing file or a link.
        posix::UniqueFd fd(::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!fd.valid())
            historyFailure(folder_, errno);
        if (const int err = posix::writeAll(fd.get(), *bytes))
            historyFailure(folder_, err);
        // On its way to the disk at once, without waiting for it: the save's
        // own sync that follows takes it along, at half the cost of two.
        posix::startWriteback(fd.get());
    }
    kept_.append(k);
    return kept_.last();
}

void Change::save(const QString& name, QByteArrayView bytes)
{
    Q_ASSERT(!committed_);
    QStringList before; // the files this change wrote already
    // Names of the files already written, to tell whether a failure here leaves earlier files to
    // undo.
    for (const Kept& other : kept_)
        if (other.written)
            before << other.name;
    try {
        Kept& k = keep(name);
        // Marked written before the save, so that if the save fails, a rollback still writes this
        // file back from its copy.
        k.written = true;
        saveFileAtomically(folder_.file(name), bytes);
    } catch (const Error& e) {
        // With nothing written before, the error passes up unchanged, and the caller's rollback or
        // the destructor cleans up.
        if (before.isEmpty())
            throw;
        // Said as it is: the files written before this one go back now.
        const QString problem = rollBack();
        // rollBack has set rolledBack_, so the destructor does nothing more.
        throw Error(shownText(e) + QLatin1Char('\n')
                    + (problem.isEmpty() ? QCoreApplication::translate("dayloom::Change",
                                                                       "Nothing was changed: %1 put back as before.")
                                               .arg(before.join(QStringLiteral(", ")))
                                         : problem));
    }
}

void Change::remove(const QString& name)
{
    Q_ASSERT(!committed_);
    Kept& k = keep(name);
    // A file that did not exist stays unwritten, so rollBack skips it, and commit lists it as
    // absent.
    if (!k.existed)
        return;
    k.written = true;
    // A file that is already gone by the time of unlink is accepted.
    if (::unlink(posix::nativeName(folder_.file(name)).constData()) != 0 && errno != ENOENT)
        throw InOutError(ioCodeFromErrno(errno), name);
}

void Change::saveAgain(const QString& name, QByteArrayView bytes)
{
    Q_ASSERT(committed_);
    // No keep here: the history's copy stays the one from before the first save.
    saveFileAtomically(folder_.file(name), bytes);
}

QStringList Change::files() const
{
    QStringList names;
    for (const Kept& k : kept_)
        names << k.name;
    return names;
}

void Change::commit()
{
    Q_ASSERT(!committed_ && !rolledBack_);
    QStringList kept, absent;
    for (const Kept& k : kept_)
        (k.existed ? kept : absent) << k.name;
    // A change that kept nothing made no staging folder and records no entry.
    if (kept_.isEmpty()) {
        committed_ = true;
        return;
    }
    try {
        // record renames staging_ into a numbered entry, so the copies become that entry's
        // content.
        ChangeHistory(folder_).record(staging_, cause_, kept, absent);
    } catch (const Error& e) {
        const QString problem = rollBack();
        throw Error(
            shownText(e) + QLatin1Char('\n')
            + (problem.isEmpty() ? QCoreApplication::translate("dayloom::Change", "Nothing was changed.") : problem));
    }
    committed_ = true;
}

QString Change::rollBack()
{
    rolledBack_ = true;
    QStringList notBack;
    QStringList reasons; // one line each, in the interface language
    // Reverse order, so the newest file written goes back first. Kept files that were never
    // written are skipped.
    for (auto it = kept_.crbegin(); it != kept_.crend(); ++it) {
        if (!it->written)
            continue;
        const QString target = folder_.file(it->name);
        // Each file that fails is collected with its reason, so the remaining files are still put
        // back.
        try {
            if (it->existed) {
                const std::optional<QByteArray> old = currentBytes(staging_ + QLatin1Char('/') + it->name);
                saveFileAtomically(target, old.value_or(QByteArray()));
            } else if (::unlink(posix::nativeName(target).constData()) != 0 && errno != ENOENT) {
                throw InOutError(ioCodeFromErrno(errno), it->name);
            }
        } catch (const Error& e) {
            notBack << it->name;
            reasons << explainedText(e);
        }
    }
    // No staging folder means nothing was kept, so there is nothing to delete.
    if (staging_.isEmpty())
        return {};
    if (!notBack.isEmpty()) {
        // The copies stay where the student can take them back by hand.
        return QCoreApplication::translate(
                   "dayloom::Change", "These files could not be put back: %1. Their earlier versions are kept in %2.")
                   .arg(notBack.join(QLatin1String(", ")), QDir::toNativeSeparators(staging_))
               + QLatin1Char('\n') + reasons.join(QLatin1Char('\n'));
    }
    // All files are back, so the staging folder and its copies are removed. If the history folder
    // cannot be opened, the folder is left for record's sweep of old pending folders.
    posix::UniqueFd top(
        ::open(posix::nativeName(folder_.file(kHistoryFolder)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (top.valid())
        posix::removeTree(top.get(), posix::nativeName(staging_.section(QLatin1Char('/'), -1)).constData());
    return {};
}

} // namespace dayloom
