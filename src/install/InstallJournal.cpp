/*
 * Writes, reads and checks the install journal. serialize puts out the magic line and the state,
 * then D lines, then one F or X line per item, then E lines. parse rebuilds a Journal from that
 * text and rejects any line it cannot read. It then runs distrust, which accepts only names that
 * stagedName and backupName could have made from a newToken token. readJournal opens the file
 * without following links or blocking and bounds its size before it hands the bytes to parse.
 */
#include "install/InstallJournal.h"

#include "archive/ReleaseNames.h"
#include "data/DataFiles.h"
#include "install/InstallManifest.h"
#include "io/PosixIo.h"
#include "io/SystemErrorText.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::updater::journal {

namespace {

// parse needs the first line to equal this exactly, so a journal in any other form is refused as a
// whole.
constexpr const char* kMagic = "dayloom-install-journal 2";

// Gives the three words parse accepts on the second line. A value outside the enum gives an empty
// line, which parse reports as an unknown state.
QByteArray stateName(State s)
{
    switch (s) {
    case State::Staging: return "staging";
    case State::Commit: return "commit";
    case State::Rollback: return "rollback";
    }
    return {};
}

// Percent-encoding leaves '/' as it is but escapes spaces and newlines in names, so a name can
// never split a space-separated field or end a line early.
QByteArray enc(const QString& relative)
{
    return posix::nativeName(relative).toPercentEncoding("/");
}

// A relative path read back from the journal: never absolute, never "." or "..".
std::optional<QString> dec(const QByteArray& field)
{
    // A doubled or trailing slash gives an empty part and is rejected, as in "a//b" or "a/". So is
    // any "." or ".." part, so a decoded path can never leave the program folder.
    const QString path = QFile::decodeName(QByteArray::fromPercentEncoding(field));
    if (path.isEmpty() || path.startsWith(u'/'))
        return std::nullopt;
    for (const QString& part : path.split(u'/'))
        if (part.isEmpty() || part == u"." || part == u"..")
            return std::nullopt;
    return path;
}

// Keeps the trailing slash: "lib/a.so" gives "lib/" and a top-level "a.so" gives an empty string.
// A temporary name therefore sits in the same folder as its target.
QString parentOf(const QString& relative)
{
    const qsizetype slash = relative.lastIndexOf(u'/');
    return slash < 0 ? QString() : relative.left(slash + 1);
}

bool isTemporaryOf(const QString& name, const QString& target, const char* prefix)
{
    // The sixteen hex digits match the zero-padded width of newToken, and the number is the item's
    // index. The pattern accepts either prefix, so the explicit prefix check below tells staged
    // names from backups.
    static const QRegularExpression form(QStringLiteral("^\\.dayloom-(stage|old)-[0-9a-f]{16}-[0-9]{1,9}$"));
    const QString parent = parentOf(target);
    // The name must be in the target's own folder, with no further '/' after that folder.
    if (!name.startsWith(parent))
        return false;
    const QString leaf = name.mid(parent.size());
    return !leaf.contains(u'/') && leaf.startsWith(QLatin1String(prefix)) && form.match(leaf).hasMatch();
}

// Why the journal cannot be trusted, or empty.
QString distrust(const Journal& j)
{
    // Collects every target, staged and backup name across all items. No name may serve two items,
    // so no two renames can land on one name.
    QSet<QString> seen;
    for (const QString& f : j.createdFolders)
        if (isReservedName(f.split(u'/')))
            return QCoreApplication::translate("InstallJournal", "%1: not a folder an install makes").arg(f);
    for (const QString& f : j.droppedFolders)
        if (isReservedName(f.split(u'/')) || isStudentDataFile(f))
            return QCoreApplication::translate("InstallJournal", "%1: not a folder an install removes").arg(f);
    for (const Item& i : j.items) {
        // The manifest is the one name of the installer's own it installs.
        if (isReservedName(i.target.split(u'/')) && !(i.target == QLatin1String(manifest::kManifestFile) && !i.remove))
            return QCoreApplication::translate("InstallJournal", "%1: not a file an install writes").arg(i.target);
        // A removal has no staged name, so only its backup is checked and recorded.
        if (i.remove) {
            if (isStudentDataFile(i.target))
                return QCoreApplication::translate("InstallJournal", "%1: the student's file is never removed")
                    .arg(i.target);
            if (!isTemporaryOf(i.backup, i.target, kBackupPrefix))
                return QCoreApplication::translate("InstallJournal", "%1: not a backup name of the installer")
                    .arg(i.backup);
            for (const QString& name : {i.target, i.backup}) {
                if (seen.contains(name))
                    return QCoreApplication::translate("InstallJournal", "%1: named twice").arg(name);
                seen.insert(name);
            }
            continue;
        }
        if (!isTemporaryOf(i.staged, i.target, kStagePrefix))
            return QCoreApplication::translate("InstallJournal", "%1: not a staged name of the installer")
                .arg(i.staged);
        if (!isTemporaryOf(i.backup, i.target, kBackupPrefix))
            return QCoreApplication::translate("InstallJournal", "%1: not a backup name of the installer")
                .arg(i.backup);
        // A student's file may be created where none stood (hadOld false) but is never replaced.
        if (i.hadOld && isStudentDataFile(i.target))
            return QCoreApplication::translate("InstallJournal", "%1: the student's file is never replaced")
                .arg(i.target);
        for (const QString& name : {i.target, i.staged, i.backup}) {
            if (seen.contains(name))
                return QCoreApplication::translate("InstallJournal", "%1: named twice").arg(name);
            seen.insert(name);
        }
    }
    return {};
}

} // namespace

QString newToken()
{
    // 64 random bits, written as sixteen zero-padded lowercase hex digits: 0xabc becomes
    // "0000000000000abc". This is the width isTemporaryOf demands.
    const quint64 value = QRandomGenerator::system()->generate64();
    return QStringLiteral("%1").arg(value, 16, 16, QLatin1Char('0'));
}

// For target "lib/a.so", token t and n 3, this gives "lib/" + kStagePrefix + t + "-3".
QString stagedName(const QString& target, const QString& token, int n)
{
    return parentOf(target) + QLatin1String(kStagePrefix) + token + u'-' + QString::number(n);
}

QString backupName(const QString& target, const QString& token, int n)
{
    return parentOf(target) + QLatin1String(kBackupPrefix) + token + u'-' + QString::number(n);
}

bool isReservedName(const QStringList& parts)
{
    return archive::rule::isUpdatersName(parts);
}

bool isStudentDataFile(const QString& relative)
{
    // The installed-release record is excluded before the students' rule is asked, so the
    // installer may replace it.
    return relative != QLatin1String(files::kInstalledRelease) && archive::rule::isStudentsName(relative.split(u'/'));
}

QByteArray serialize(const Journal& j)
{
    // parse appends each kind in the order read, so the order within createdFolders, items and
    // droppedFolders survives the round trip.
    QByteArray out = QByteArray(kMagic) + '\n' + stateName(j.state) + '\n';
    for (const QString& f : j.createdFolders)
        out += "D " + enc(f) + '\n';
    for (const Item& i : j.items) {
        // X lines carry no staged name or old flag. parse restores them with hadOld and remove
        // both true.
        if (i.remove)
            out += "X " + enc(i.target) + ' ' + enc(i.backup) + '\n';
        else
            out +=
                "F " + enc(i.target) + ' ' + enc(i.staged) + ' ' + enc(i.backup) + ' ' + (i.hadOld ? '1' : '0') + '\n';
    }
    for (const QString& f : j.droppedFolders)
        out += "E " + enc(f) + '\n';
    return out;
}

Parsed parse(const QByteArray& bytes)
{
    Parsed p;
    const QList<QByteArray> lines = bytes.split('\n');
    // A complete journal ends with '\n', so the split leaves an empty last element. Three elements
    // are the minimum: magic, state and that empty tail, which allows a journal with no items. A
    // write cut off before its last newline fails the endsWith check.
    if (lines.size() < 3 || lines[0] != kMagic || !bytes.endsWith('\n')) {
        p.problem = QCoreApplication::translate("InstallJournal", "not an install journal of this installer");
        return p;
    }
    Journal& j = p.journal;
    if (lines[1] == "staging")
        j.state = State::Staging;
    else if (lines[1] == "commit")
        j.state = State::Commit;
    else if (lines[1] == "rollback")
        j.state = State::Rollback;
    else {
        p.problem = QCoreApplication::translate("InstallJournal", "unknown state");
        return p;
    }
    for (qsizetype n = 2; n < lines.size(); ++n) {
        // This also skips the empty element after the final newline.
        if (lines[n].isEmpty())
            continue;
        // Encoded fields hold no spaces, so the field count and the letter together pick the kind
        // of line. "F t s b 1" has five fields, and a stray space changes the count and marks the
        // line damaged.
        const QList<QByteArray> f = lines[n].split(' ');
        bool lineOk = false;
        if (f.size() == 2 && f[0] == "D") {
            if (const auto folder = dec(f[1])) {
                j.createdFolders << *folder;
                lineOk = true;
            }
        } else if (f.size() == 2 && f[0] == "E") {
            if (const auto folder = dec(f[1])) {
                j.droppedFolders << *folder;
                lineOk = true;
            }
        } else if (f.size() == 3 && f[0] == "X") {
            const auto target = dec(f[1]), backup = dec(f[2]);
            if (target && backup) {
                // The fields go in Item's order: target, staged, backup, hadOld, remove.
                j.items.push_back({*target, QString(), *backup, true, true});
                lineOk = true;
            }
        } else if (f.size() == 5 && f[0] == "F") {
            const auto target = dec(f[1]), staged = dec(f[2]), backup = dec(f[3]);
            if (target && staged && backup && (f[4] == "0" || f[4] == "1")) {
                j.items.push_back({*target, *staged, *backup, f[4] == "1"});
                lineOk = true;
            }
        }
        if (!lineOk) {
            // n counts from zero, so n + 1 is the line number a person sees.
            p.problem = QCoreApplication::translate("InstallJournal", "line %1 is damaged").arg(n + 1);
            return p;
        }
    }
    // The form alone is not enough: ok is set only when no trust rule is broken.
    p.problem = distrust(j);
    p.ok = p.problem.isEmpty();
    return p;
}

ReadResult readJournal(int folderFd)
{
    ReadResult r;
    // Non-blocking: a FIFO put there must not hang the program at its start.
    const posix::UniqueFd fd(
        ::openat(folderFd, kJournalFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        // A missing journal leaves status None: there is nothing to finish or undo.
        if (errno == ENOENT)
            return r;
        r.status = ReadResult::Status::Refused;
        r.problem = errno == ELOOP ? QCoreApplication::translate("InstallJournal", "a symbolic link, not a journal")
                                   : systemErrorText(errno);
        return r;
    }
    // From here on, every early return reports a journal that is present but refused.
    r.status = ReadResult::Status::Refused;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        r.problem = systemErrorText(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.problem = QCoreApplication::translate("InstallJournal", "not a regular file");
        return r;
    }
    // This checks the size fstat reported. The loop below checks again because the file can grow
    // while it is being read.
    if (st.st_size > kMaxJournalBytes) {
        r.problem = QCoreApplication::translate("InstallJournal", "longer than %1 bytes").arg(kMaxJournalBytes);
        return r;
    }
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        // A negative count is taken as failure and errno names it; zero ends the read.
        const qint64 n = posix::readSome(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            r.problem = systemErrorText(errno);
            return r;
        }
        if (n == 0)
            break;
        bytes.append(chunk, n);
        if (bytes.size() > kMaxJournalBytes) {
            r.problem = QCoreApplication::translate("InstallJournal", "longer than %1 bytes").arg(kMaxJournalBytes);
            return r;
        }
    }
    Parsed parsed = parse(bytes);
    if (!parsed.ok) {
        r.problem = parsed.problem;
        return r;
    }
    r.status = ReadResult::Status::Ok;
    r.journal = std::move(parsed.journal);
    return r;
}

} // namespace dayloom::updater::journal
