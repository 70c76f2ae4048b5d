#include "updater/ReleaseInstaller.h"

#include "archive/ArchiveWalk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::updater {
namespace {

constexpr const char* kJournal = ".dayloom-install.journal";
constexpr const char* kJournalNew = ".dayloom-install.journal.new";
constexpr const char* kJournalMagic = "dayloom-install-journal 1";
constexpr const char* kStagePrefix = ".dayloom-stage-";
constexpr const char* kBackupPrefix = ".dayloom-old-";

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0;
}

// Syncs a file's data or a folder's entries to disk.
bool syncPath(const QString& path, bool folder)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : O_NOFOLLOW));
    if (fd < 0)
        return false;
    const bool ok = (folder ? ::fsync(fd) : ::fdatasync(fd)) == 0;
    ::close(fd);
    return ok;
}

// The lock every install and recovery holds on the updater's rar folder
// (not on the program folder, which the updater's single-instance guard may
// lock); the kernel drops it when the process ends, however it ends.
class FolderLock {
public:
    explicit FolderLock(const QString& folder)
    {
        fd_ = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// One file of the release on its way in.
struct Item {
    QString target; // below the folder, '/' between parts
    QString staged;
    QString backup;
    bool hadOld = false;
};

enum class State { Staging, Commit, Rollback };

struct Journal {
    State state = State::Staging;
    QStringList createdFolders; // relative, in the order they were made
    std::vector<Item> items;    // relative paths
};

QByteArray stateName(State s)
{
    switch (s) {
    case State::Staging: return "staging";
    case State::Commit: return "commit";
    case State::Rollback: return "rollback";
    }
    return {};
}

QByteArray enc(const QString& relative)
{
    return native(relative).toPercentEncoding("/");
}

// A relative path read back from the journal: never absolute, never "..".
std::optional<QString> dec(const QByteArray& field)
{
    const QString path = QFile::decodeName(QByteArray::fromPercentEncoding(field));
    if (path.isEmpty() || path.startsWith(u'/'))
        return std::nullopt;
    for (const QString& part : path.split(u'/'))
        if (part.isEmpty() || part == u"..")
            return std::nullopt;
    return path;
}

QByteArray serialize(const Journal& j)
{
    QByteArray out = QByteArray(kJournalMagic) + '\n' + stateName(j.state) + '\n';
    for (const QString& f : j.createdFolders)
        out += "D " + enc(f) + '\n';
    for (const Item& i : j.items)
        out += "F " + enc(i.target) + ' ' + enc(i.staged) + ' ' + enc(i.backup) + ' ' + (i.hadOld ? '1' : '0') + '\n';
    return out;
}

std::optional<Journal> parse(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 3 || lines[0] != kJournalMagic || !bytes.endsWith('\n'))
        return std::nullopt;
    Journal j;
    if (lines[1] == "staging")
        j.state = State::Staging;
    else if (lines[1] == "commit")
        j.state = State::Commit;
    else if (lines[1] == "rollback")
        j.state = State::Rollback;
    else
        return std::nullopt;
    for (qsizetype n = 2; n < lines.size(); ++n) {
        const QList<QByteArray> f = lines[n].split(' ');
        if (lines[n].isEmpty())
            continue;
        if (f.size() == 2 && f[0] == "D") {
            const auto folder = dec(f[1]);
            if (!folder)
                return std::nullopt;
            j.createdFolders << *folder;
        } else if (f.size() == 5 && f[0] == "F") {
            const auto target = dec(f[1]), staged = dec(f[2]), backup = dec(f[3]);
            if (!target || !staged || !backup || (f[4] != "0" && f[4] != "1"))
                return std::nullopt;
            j.items.push_back({*target, *staged, *backup, f[4] == "1"});
        } else {
            return std::nullopt;
        }
    }
    return j;
}

// Carries out a journal below one folder: writes it, moves the release in,
// or takes it back out.
class Transaction {
public:
    Transaction(QString folder, Journal journal) : folder_(std::move(folder)), j_(std::move(journal))
    {
        if (!folder_.endsWith(u'/'))
            folder_ += u'/';
    }

    QString abs(const QString& relative) const { return folder_ + relative; }
    Journal& journal() { return j_; }
    const QString& error() const { return error_; }

    // Writes the journal whole under a temporary name, syncs it, renames it
    // into place and syncs the folder: after a power cut it is there whole or
    // not at all.
    bool writeJournal(State state)
    {
        j_.state = state;
        const QString temporary = abs(QString::fromLatin1(kJournalNew));
        const QByteArray bytes = serialize(j_);
        const int fd =
            ::open(native(temporary).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return fail(temporary, errno);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int e = n < 0 ? errno : ENOSPC;
                ::close(fd);
                ::unlink(native(temporary).constData());
                return fail(temporary, e);
            }
            done += n;
        }
        if (::fsync(fd) != 0) {
            const int e = errno;
            ::close(fd);
            ::unlink(native(temporary).constData());
            return fail(temporary, e);
        }
        ::close(fd);
        if (::rename(native(temporary).constData(), native(abs(QString::fromLatin1(kJournal))).constData()) != 0) {
            const int e = errno;
            ::unlink(native(temporary).constData());
            return fail(abs(QString::fromLatin1(kJournal)), e);
        }
        syncPath(folder_, true);
        return true;
    }

    void removeJournal()
    {
        ::unlink(native(abs(QString::fromLatin1(kJournal))).constData());
        syncPath(folder_, true);
    }

    // Puts every staged file in place, keeping the old one under its backup
    // name first. Safe to run again after an interruption at any point.
    bool moveIn(const std::function<void()>& afterEach)
    {
        for (const Item& i : j_.items) {
            const QByteArray staged = native(abs(i.staged));
            if (!exists(abs(i.staged)))
                continue; // moved in before
            const QByteArray target = native(abs(i.target));
            const QByteArray backup = native(abs(i.backup));
            if (i.hadOld && !exists(abs(i.backup)) && exists(abs(i.target))) {
                // A second name for the old file: the target never goes
                // missing. Where links cannot be made, the old file moves.
                if (::link(target.constData(), backup.constData()) != 0
                    && ::rename(target.constData(), backup.constData()) != 0)
                    return fail(abs(i.target), errno);
            }
            if (::rename(staged.constData(), target.constData()) != 0)
                return fail(abs(i.target), errno);
            if (afterEach)
                afterEach();
        }
        syncFolders();
        return true;
    }

    // After moveIn: the old files are no longer needed.
    void dropBackups()
    {
        for (const Item& i : j_.items)
            if (i.hadOld)
                ::unlink(native(abs(i.backup)).constData());
    }

    // Takes the release back out: before the commit point only staged files
    // and made folders exist; after it, replaced files get their old ones back.
    void undo()
    {
        if (j_.state != State::Staging) {
            for (auto it = j_.items.rbegin(); it != j_.items.rend(); ++it) {
                const Item& i = *it;
                const bool stagedThere = exists(abs(i.staged));
                if (i.hadOld) {
                    if (exists(abs(i.backup))) {
                        ::rename(native(abs(i.backup)).constData(), native(abs(i.target)).constData());
                        // Two names of one file: rename leaves both.
                        ::unlink(native(abs(i.backup)).constData());
                    }
                } else if (!stagedThere) {
                    ::unlink(native(abs(i.target)).constData()); // the new file, moved in
                }
            }
        }
        for (const Item& i : j_.items)
            ::unlink(native(abs(i.staged)).constData());
        for (auto it = j_.createdFolders.crbegin(); it != j_.createdFolders.crend(); ++it)
            ::rmdir(native(abs(*it)).constData());
        syncFolders();
    }

private:
    bool fail(const QString& path, int error)
    {
        error_ = QStringLiteral("%1: %2").arg(path, systemError(error));
        return false;
    }

    void syncFolders()
    {
        QSet<QString> folders;
        for (const Item& i : j_.items)
            folders.insert(QFileInfo(abs(i.target)).absolutePath());
        for (const QString& f : j_.createdFolders)
            folders.insert(QFileInfo(abs(f)).absolutePath());
        for (const QString& f : folders)
            syncPath(f, true);
    }

    QString folder_;
    Journal j_;
    QString error_;
};

// The walk's temporaries (".dayloom-<pid>-<n>.new") anywhere below the
// folder: an unpacking into it only runs under the folder's lock.
void removeWalkTemporaries(const QString& folder)
{
    static const QRegularExpression walkTemporary(QStringLiteral("^\\.dayloom-[0-9]+-[0-9]+\\.new$"));
    QDirIterator it(folder, {QStringLiteral(".dayloom-*.new")},
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (walkTemporary.match(it.fileName()).hasMatch())
            ::unlink(native(path).constData());
    }
}

// With the lock held.
QString recoverLocked(const QString& folder)
{
    QString done;
    const QString journalPath = folder + QString::fromLatin1(kJournal);
    QFile file(journalPath);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("%1: cannot be read, left alone").arg(journalPath);
        const std::optional<Journal> journal = parse(file.readAll());
        file.close();
        if (!journal)
            return QStringLiteral("%1: damaged, left alone").arg(journalPath);
        Transaction t(folder, *journal);
        if (journal->state == State::Commit) {
            if (t.moveIn({})) {
                t.dropBackups();
                done = QStringLiteral("an interrupted install was finished");
            } else {
                t.writeJournal(State::Rollback);
                t.undo();
                done = QStringLiteral("an interrupted install was undone (%1)").arg(t.error());
            }
        } else {
            t.undo();
            done = QStringLiteral("an interrupted install was undone");
        }
        t.removeJournal();
    }
    ::unlink(native(folder + QString::fromLatin1(kJournalNew)).constData());
    removeWalkTemporaries(folder);
    return done;
}

bool isReservedName(const QStringList& parts)
{
    return parts.value(0) == u"rar" || parts.last().startsWith(u".dayloom-")
           || (parts.size() == 1 && (parts[0] == u"day.rar" || parts[0] == u"ver.txt"));
}

// Copies source to a new file at target (for files that must not share
// their data with the unpacked copy, or where a hard link cannot be made).
// Writes bytes into a new file and syncs it.
bool writeWhole(const QString& target, const QByteArray& bytes, int* error)
{
    const int out = ::open(native(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (out < 0) {
        *error = errno;
        return false;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(out, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            ::close(out);
            return false;
        }
        done += n;
    }
    if (::fsync(out) != 0) {
        *error = errno;
        ::close(out);
        return false;
    }
    if (::close(out) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

bool copyFile(const QString& source, const QString& target, int* error)
{
    const int in = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) {
        *error = errno;
        return false;
    }
    struct stat st {};
    ::fstat(in, &st);
    const int out =
        ::open(native(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, st.st_mode & 0777);
    if (out < 0) {
        *error = errno;
        ::close(in);
        return false;
    }
    bool ok = true;
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = errno;
            ok = false;
            break;
        }
    }
    if (ok && ::fchmod(out, st.st_mode & 0777) != 0) {
        *error = errno;
        ok = false;
    }
    ::close(in);
    if (::close(out) != 0 && ok) {
        *error = errno;
        ok = false;
    }
    if (!ok)
        ::unlink(native(target).constData());
    return ok;
}

} // namespace

const QStringList& ReleaseInstaller::protectedDataFiles()
{
    static const QStringList names{QStringLiteral("urok.dat"), QStringLiteral("smile.dat"), QStringLiteral("opt.dat"),
                                   QStringLiteral("poz.cfg"), QStringLiteral("release.txt")};
    return names;
}

ReleaseInstaller::ReleaseInstaller(QString programFolder, QByteArray publicKeyBase64)
    : folder_(std::move(programFolder)), publicKey_(std::move(publicKeyBase64))
{
    if (!folder_.endsWith(u'/'))
        folder_ += u'/';
    // For the interruption tests: the process kills itself at this step.
    stopAtStep_ = qEnvironmentVariableIntValue("DAYLOOM_TEST_INSTALL_KILL_AT");
}

void ReleaseInstaller::setAfterEachStep(std::function<void()> afterEachStep)
{
    afterEachStep_ = std::move(afterEachStep);
}

void ReleaseInstaller::step()
{
    if (stopAtStep_ > 0 && ++steps_ == stopAtStep_)
        ::raise(SIGKILL);
    if (afterEachStep_)
        afterEachStep_();
}

InstallResult ReleaseInstaller::install(const QByteArray& verFileBytes, const release::Policy& policy)
{
    using Outcome = InstallResult::Outcome;
    InstallResult result;
    const QString archivePath = folder_ + QStringLiteral("day.rar");
    const QString unpackFolder = folder_ + QStringLiteral("rar/unpack");

    const int fd = ::open(native(archivePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.outcome = Outcome::NoArchive;
        return result;
    }
    struct CloseFd {
        int fd;
        ~CloseFd() { ::close(fd); }
    } closeFd{fd};
    const auto dropArchive = [&] { ::unlink(native(archivePath).constData()); };

    // The signature is checked over the open file and the unpacking reads
    // that same file: a day.rar replaced in between changes neither.
    result.verdict =
        release::verifyRelease(publicKey_, verFileBytes, QStringLiteral("/proc/self/fd/%1").arg(fd), policy);
    if (result.verdict != release::Verdict::Ok) {
        result.outcome = Outcome::Refused;
        dropArchive();
        return result;
    }
    step();

    if (!QDir().mkpath(folder_ + QStringLiteral("rar"))) {
        result.outcome = Outcome::Failed;
        result.detail = QStringLiteral("%1rar: не удалось создать папку").arg(folder_);
        return result;
    }
    FolderLock lock(folder_ + QStringLiteral("rar"));
    if (!lock.held()) {
        result.outcome = Outcome::Failed;
        result.detail = QStringLiteral("в папке программы уже идёт установка");
        return result;
    }
    recoverLocked(folder_);

    // A fresh trial folder: after an install its files share their data with
    // the program's (hard links), so what stands there must not decide
    // whether the new files can be written.
    QDir(unpackFolder).removeRecursively();
    result.unpack = archive::unpackArchive(fd, unpackFolder, [this] { step(); });
    if (!result.unpack.clean()) {
        result.outcome = Outcome::UnpackFailed;
        dropArchive();
        removeWalkTemporaries(unpackFolder);
        return result;
    }
    if (result.unpack.written.empty()) {
        result.outcome = Outcome::Empty;
        dropArchive();
        return result;
    }

    // The plan: each name once (a later entry of the same name wins).
    Journal journal;
    QHash<QString, archive::EntryInfo> entries;
    QStringList order;
    QSet<QString> folders;
    for (const archive::EntryInfo& e : result.unpack.written) {
        const QStringList parts = archive::entryNameParts(e.path).value_or(QStringList{});
        if (parts.isEmpty())
            continue;
        const QString relative = parts.join(u'/');
        if (isReservedName(parts)) {
            result.outcome = Outcome::Failed;
            result.detail = QStringLiteral("%1: имя занято программой обновления").arg(relative);
            dropArchive();
            return result;
        }
        if (!entries.contains(relative))
            order << relative;
        entries.insert(relative, e);
    }
    const auto fail = [&](const QString& path, const QString& why) {
        dropArchive();
        result.outcome = Outcome::Failed;
        result.detail = QStringLiteral("%1: %2").arg(path, why);
        return result;
    };
    // Folders on the way must be folders of the program, not links out of it.
    const auto planFolder = [&](const QString& relative) -> bool {
        if (folders.contains(relative))
            return true;
        struct stat st {};
        if (::lstat(native(folder_ + relative).constData(), &st) != 0) {
            journal.createdFolders << relative;
        } else if (!S_ISDIR(st.st_mode)) {
            return false;
        }
        folders.insert(relative);
        return true;
    };
    QHash<QString, int> stagedIn; // per folder, for unique staged names
    std::vector<const archive::EntryInfo*> itemEntries;
    for (const QString& relative : order) {
        const archive::EntryInfo& e = entries[relative];
        const QStringList parts = relative.split(u'/');
        for (qsizetype n = 1; n < parts.size(); ++n)
            if (!planFolder(parts.mid(0, n).join(u'/')))
                return fail(folder_ + parts.mid(0, n).join(u'/'), QStringLiteral("не папка"));
        if (e.type == archive::EntryType::Directory) {
            if (!planFolder(relative))
                return fail(folder_ + relative, QStringLiteral("на месте папки стоит файл"));
            continue;
        }
        const QString target = folder_ + relative;
        struct stat st {};
        const bool hadOld = ::lstat(native(target).constData(), &st) == 0;
        if (hadOld && S_ISDIR(st.st_mode))
            return fail(target, QStringLiteral("на месте файла стоит папка"));
        // The record of the installed release is the verified ver.txt, never
        // what the archive calls so.
        if (parts.size() == 1 && relative == QLatin1String(release::kInstalledReleaseFile))
            continue;
        if (parts.size() == 1 && protectedDataFiles().contains(relative) && hadOld) {
            result.keptDataFiles << relative;
            continue;
        }
        const QString parent = parts.size() > 1 ? parts.mid(0, parts.size() - 1).join(u'/') + u'/' : QString();
        const int n = stagedIn[parent]++;
        journal.items.push_back({relative, parent + QString::fromLatin1(kStagePrefix) + QString::number(n),
                                 parent + QString::fromLatin1(kBackupPrefix) + QString::number(n), hadOld});
        itemEntries.push_back(&e);
    }

    // release.txt goes in with the release, in the same commit: the serial
    // it records always belongs to the files that stand.
    {
        const QString relative = QString::fromLatin1(release::kInstalledReleaseFile);
        struct stat st {};
        const bool hadOld = ::lstat(native(folder_ + relative).constData(), &st) == 0;
        if (hadOld && S_ISDIR(st.st_mode))
            return fail(folder_ + relative, QStringLiteral("на месте файла стоит папка"));
        const int n = stagedIn[QString()]++;
        journal.items.push_back({relative, QString::fromLatin1(kStagePrefix) + QString::number(n),
                                 QString::fromLatin1(kBackupPrefix) + QString::number(n), hadOld});
        itemEntries.push_back(nullptr);
    }

    Transaction t(folder_, std::move(journal));
    const auto giveUp = [&](const QString& detail) {
        t.undo();
        t.removeJournal();
        dropArchive();
        result.outcome = Outcome::Failed;
        result.detail = detail;
        return result;
    };
    // Listed before anything is made, so that an interruption from here on
    // finds every staged file and every new folder.
    if (!t.writeJournal(State::Staging)) {
        ::unlink(native(folder_ + QString::fromLatin1(kJournalNew)).constData());
        return fail(folder_, t.error());
    }
    step();
    for (const QString& f : t.journal().createdFolders) {
        if (::mkdir(native(t.abs(f)).constData(), 0755) != 0 && errno != EEXIST)
            return giveUp(QStringLiteral("%1: %2").arg(t.abs(f), systemError(errno)));
    }
    for (size_t n = 0; n < t.journal().items.size(); ++n) {
        const Item& i = t.journal().items[n];
        const QString staged = t.abs(i.staged);
        const QByteArray nativeStaged = native(staged);
        if (!itemEntries[n]) {
            int error = 0;
            if (!writeWhole(staged, verFileBytes, &error))
                return giveUp(QStringLiteral("%1: %2").arg(t.abs(i.target), systemError(error)));
            step();
            continue;
        }
        const archive::EntryInfo& e = *itemEntries[n];
        const QString source = unpackFolder + u'/' + i.target;
        ::unlink(nativeStaged.constData());
        struct stat st {};
        if (::lstat(native(source).constData(), &st) != 0)
            return giveUp(QStringLiteral("%1: %2").arg(source, systemError(errno)));
        if (S_ISLNK(st.st_mode)) {
            char buffer[4096];
            const ssize_t len = ::readlink(native(source).constData(), buffer, sizeof buffer - 1);
            if (len < 0)
                return giveUp(QStringLiteral("%1: %2").arg(source, systemError(errno)));
            buffer[len] = '\0';
            if (::symlink(buffer, nativeStaged.constData()) != 0)
                return giveUp(QStringLiteral("%1: %2").arg(t.abs(i.target), systemError(errno)));
        } else {
            // A student's file created new gets its own copy: the widget
            // writes it in place, which must not reach rar/unpack.
            const bool ownCopy = protectedDataFiles().contains(i.target);
            int error = 0;
            if ((ownCopy || ::link(native(source).constData(), nativeStaged.constData()) != 0)
                && !copyFile(source, staged, &error))
                return giveUp(QStringLiteral("%1: %2").arg(t.abs(i.target), systemError(error)));
            // An entry made on Windows has no mode of its own: the
            // installed program keeps its execute bit.
            struct stat old {};
            if (!e.hasUnixMode && i.hadOld && ::stat(native(t.abs(i.target)).constData(), &old) == 0
                && S_ISREG(old.st_mode))
                ::chmod(nativeStaged.constData(), old.st_mode & 0777);
            if (!syncPath(staged, false))
                return giveUp(QStringLiteral("%1: %2").arg(t.abs(i.target), systemError(errno)));
        }
        step();
    }

    // The commit point.
    if (!t.writeJournal(State::Commit))
        return giveUp(t.error());
    step();
    if (!t.moveIn([this] { step(); })) {
        const QString why = t.error();
        t.writeJournal(State::Rollback);
        step();
        return giveUp(why);
    }
    step();
    t.dropBackups();
    t.removeJournal();

    result.outcome = Outcome::Installed;
    errno = 0;
    if (::unlink(native(archivePath).constData()) != 0)
        result.archiveRemoveError = errno ? errno : EIO;
    return result;
}

QString recoverInterruptedInstall(const QString& programFolder)
{
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // No journal and no rar folder: no install was ever begun here.
    if (!QFileInfo::exists(folder + QString::fromLatin1(kJournal))
        && !QFileInfo(folder + QStringLiteral("rar")).isDir())
        return {};
    QDir().mkpath(folder + QStringLiteral("rar"));
    FolderLock lock(folder + QStringLiteral("rar"));
    if (!lock.held())
        return {};
    return recoverLocked(folder);
}

} // namespace dayloom::updater
