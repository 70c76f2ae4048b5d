#include "archive/ArchiveWalk.h"

#include "archive/ArchiveIndex.h"
#include "archive/Blake2sp.h"
#include "archive/Crc32.h"
#include "io/PosixIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <archive.h>
#include <archive_entry.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::archive {
namespace {

// libarchive converts entry names through the current locale: without a UTF-8
// one, RAR4 Unicode names and RAR5 link targets are lost. The walk switches
// its own thread to C.UTF-8 for every call into libarchive and leaves the
// process locale alone.
class Utf8LocaleScope {
public:
    Utf8LocaleScope()
    {
        static const locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(nullptr));
        if (utf8)
            previous_ = uselocale(utf8);
    }
    ~Utf8LocaleScope()
    {
        if (previous_)
            uselocale(previous_);
    }
    Utf8LocaleScope(const Utf8LocaleScope&) = delete;
    Utf8LocaleScope& operator=(const Utf8LocaleScope&) = delete;

private:
    locale_t previous_ = locale_t(nullptr);
};

constexpr size_t kReadBlock = 1 << 20;

// libarchive's own error numbers (not in its public header).
constexpr int kFormatErrno = EILSEQ;     // ARCHIVE_ERRNO_FILE_FORMAT
constexpr int kProgrammerErrno = EINVAL; // ARCHIVE_ERRNO_PROGRAMMER
constexpr int kMiscErrno = -1;           // ARCHIVE_ERRNO_MISC

bool mentions(const char* message, const char* word)
{
    return message && QByteArray(message).toLower().contains(word);
}

// What a failure of libarchive means in the codes of the walk.
int codeForFailure(struct archive* a)
{
    const char* message = archive_error_string(a);
    if (mentions(message, "encrypt") || mentions(message, "password"))
        return kPasswordNeeded;
    if (mentions(message, "support unavailable") || mentions(message, "not supported"))
        return kUnknown;
    if (archive_errno(a) == kProgrammerErrno)
        return kUnknown;
    return kBadData;
}

// Both separators count: a name written on Windows uses '\\'.
QStringList splitName(const QString& name)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return name.split(separators, Qt::SkipEmptyParts);
}

// Empty, or starting at a root or a drive.
bool emptyOrAbsolute(const QString& name)
{
    return name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\') || (name.size() >= 2 && name[1] == u':');
}

} // namespace

std::optional<QStringList> entryNameParts(const QString& name)
{
    if (emptyOrAbsolute(name))
        return std::nullopt;
    QStringList parts;
    for (const QString& part : splitName(name)) {
        if (part == u"..")
            return std::nullopt;
        if (part != u".")
            parts << part;
    }
    return parts;
}

QString linkTargetRefusal(const QStringList& nameParts, const QString& target)
{
    // Read from the folder the link lies in. Its ".." parts come first: one
    // after a name would climb from wherever that name leads, and a name may
    // be a link itself ("a" -> ".", then "a/a/.." is the destination's parent).
    if (emptyOrAbsolute(target))
        return QStringLiteral("link leads outside the folder");
    qsizetype depth = nameParts.size() - 1;
    bool descended = false;
    for (const QString& part : splitName(target)) {
        if (part == u"..") {
            --depth;
            if (descended)
                return QStringLiteral("link climbs back after a name");
        } else if (part != u".") {
            ++depth;
            descended = true;
        }
        if (depth < 0)
            return QStringLiteral("link leads outside the folder");
    }
    return {};
}

namespace {

// A name for a temporary file beside target, hidden, not yet taken. Short,
// so that an entry whose name is near the length limit still fits.
QString temporaryBeside(const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    static std::atomic<unsigned> counter{0};
    for (;;) {
        QString name = folder + QStringLiteral("/.dayloom-%1-%2.new").arg(::getpid()).arg(counter++);
        if (!QFileInfo(name).isSymLink() && !QFileInfo::exists(name))
            return name;
    }
}

// Follows target from the folder `from` (parts below destination) through the
// links that stand in destination now; false when the way leaves it at any
// step (or loops). Names not there yet are taken as they read.
bool resolvesInside(const QString& destination, QStringList from, const QString& target)
{
    QStringList pending = splitName(target);
    QStringList at = std::move(from);
    int hops = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == u".")
            continue;
        if (part == u"..") {
            if (at.isEmpty())
                return false;
            at.removeLast();
            continue;
        }
        at << part;
        const QString path = destination + u'/' + at.join(u'/');
        const QFileInfo fi(path);
        if (!fi.isSymLink())
            continue;
        if (++hops > 40)
            return false;
        char buffer[4096];
        const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
        if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer))
            return false;
        const QString linkTo = QFile::decodeName(QByteArray(buffer, static_cast<qsizetype>(n)));
        if (linkTo.startsWith(u'/'))
            return false;
        at.removeLast();
        pending = splitName(linkTo) + pending;
    }
    return true;
}

} // namespace

struct ArchiveWalk::State {
    struct archive* a = nullptr;
    int fd = -1;
    bool ownsFd = false;
    bool rar5 = false;
    ArchiveIndex index;
    size_t nextIndexed = 0;                // the index entry the next header must match
    const IndexedEntry* indexed = nullptr; // the one matching the header read last
    int failedCode = 0;                    // after a failure that ended the archive
    bool headerPending = false;            // a header was read and not yet extracted
    bool verified = false;                 // setVerified: stored data is copied by the kernel
    struct archive_entry* entry = nullptr;
    EntryInfo info;
    qint64 dataRead = 0;
    QString error;

    int fail(int code, const QString& why)
    {
        error = why;
        return code;
    }
    // What checking or extracting the entry just read starts with: the
    // header taken, an encrypted entry refused. 0 when the step may go on.
    int takeHeader()
    {
        if (!a)
            return fail(kUnknown, QStringLiteral("no archive is open"));
        if (failedCode)
            return failedCode;
        if (!headerPending)
            return fail(kUnknown, QStringLiteral("no header was read"));
        headerPending = false;
        if (info.encrypted)
            return fail(kPasswordNeeded, QStringLiteral("%1: encrypted").arg(info.path));
        return 0;
    }
    QString libError() const
    {
        const char* message = archive_error_string(a);
        return message ? QString::fromUtf8(message) : QStringLiteral("unknown error");
    }

    // After archive_read_next_header answered ARCHIVE_EOF: the end of the
    // archive, or why the archive ends too early.
    int endOfArchive();
    // Takes the index entry the header just read must be, named name.
    int matchIndexed(const char* name);
    // Fills info's type, link, size and mode from the header just read.
    void describeEntry();
    // Creates the folders of parts[0..count) below destination; refuses to
    // pass through a symbolic link or something that is not a folder.
    int makeFolders(const QString& destination, const QStringList& parts, qsizetype count, QString* folder);
    // Reads the data of the entry whose header was read last, checking its
    // size and checksum, and hands each block to sink (which answers
    // kEntryRead to go on); the data's length goes to dataRead.
    int readData(const std::function<int(const void*, size_t, qint64)>& sink);
    int writeFile(const QString& target);
    // Copies the stored data of the current entry straight from the archive
    // file into fd; false when this entry cannot be copied so (then nothing
    // was consumed and the data is read as usual).
    bool canCopyStored() const;
    int copyStored(int fd);
    int writeDirectory(const QString& target);
    int writeSymlink(const QString& target, const QStringList& parts, const QString& destination);
    int writeHardlink(const QString& target, const QString& destination);
    int replaceWithTemporary(const QString& target, const std::function<bool(const QString&)>& make);
};

ArchiveWalk::ArchiveWalk() : d(std::make_unique<State>()) {}

ArchiveWalk::~ArchiveWalk()
{
    close();
}

bool ArchiveWalk::isOpen() const
{
    return d->a != nullptr;
}

QString ArchiveWalk::errorString() const
{
    return d->error;
}

int ArchiveWalk::open(const QString& archivePath)
{
    close();
    const int fd = ::open(QFile::encodeName(archivePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return d->fail(kCannotOpen, QStringLiteral("%1: %2").arg(archivePath, posix::errorText(errno)));
    const int code = open(fd);
    d->ownsFd = true;
    if (code != kEntryRead)
        close();
    return code;
}

int ArchiveWalk::open(int fd)
{
    close();
    Utf8LocaleScope locale;
    d->fd = fd;
    d->ownsFd = false;
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        const QString why = posix::errorText(errno);
        d->fd = -1;
        return d->fail(kCannotOpen, why);
    }
    d->a = archive_read_new();
    // The updater fetches "day.rar": RAR4 and RAR5, nothing else.
    archive_read_support_format_rar(d->a);
    archive_read_support_format_rar5(d->a);
    if (archive_read_open_fd(d->a, fd, kReadBlock) != ARCHIVE_OK) {
        const int err = archive_errno(d->a);
        const QString why = d->libError();
        archive_read_free(d->a);
        d->a = nullptr;
        d->fd = -1;
        // A system error number: the file itself could not be opened or read.
        if (err > 0 && err != kFormatErrno && err != kMiscErrno)
            return d->fail(kCannotOpen, why);
        return d->fail(kBadArchive, why);
    }
    d->index = readArchiveIndex(fd);
    d->nextIndexed = 0;
    d->indexed = nullptr;
    d->failedCode = 0;
    d->headerPending = false;
    d->verified = false;
    d->error.clear();
    return kEntryRead;
}

void ArchiveWalk::close()
{
    if (d->a) {
        archive_read_free(d->a);
        d->a = nullptr;
    }
    if (d->ownsFd && d->fd >= 0)
        ::close(d->fd);
    d->fd = -1;
    d->ownsFd = false;
    d->index = ArchiveIndex{};
    d->indexed = nullptr;
    d->entry = nullptr;
    d->headerPending = false;
}

int ArchiveWalk::readHeader(EntryInfo* info)
{
    if (!d->a)
        return d->fail(kUnknown, QStringLiteral("no archive is open"));
    if (d->failedCode)
        return d->failedCode;
    Utf8LocaleScope locale;
    d->headerPending = false;
    d->indexed = nullptr;
    const int r = archive_read_next_header(d->a, &d->entry);
    if (r == ARCHIVE_EOF)
        return d->endOfArchive();
    if (r == ARCHIVE_FATAL) {
        d->failedCode = codeForFailure(d->a);
        return d->fail(d->failedCode, d->libError());
    }
    if (r == ARCHIVE_FAILED || r == ARCHIVE_RETRY)
        return d->fail(codeForFailure(d->a), d->libError());

    // The format is known only once the first header was read.
    d->rar5 = archive_format(d->a) == ARCHIVE_FORMAT_RAR_V5;

    d->info = EntryInfo{};
    const char* name = archive_entry_pathname_utf8(d->entry);
    d->info.path = name ? QString::fromUtf8(name) : QString();
    if (const int matched = d->matchIndexed(name); matched != kEntryRead)
        return matched;
    d->describeEntry();
    if (info)
        *info = d->info;
    d->headerPending = true;
    d->error.clear();
    return kEntryRead;
}

int ArchiveWalk::State::endOfArchive()
{
    // libarchive takes an archive cut at a block boundary for a whole
    // one: the end counts only where the block chain really ends.
    if (!index.damage.isEmpty()) {
        failedCode = kBadData;
        return fail(kBadData, index.damage);
    }
    if (!index.opaque && nextIndexed != index.entries.size()) {
        failedCode = kBadData;
        return fail(kBadData, QStringLiteral("the archive ends before its last entry"));
    }
    return kEndOfArchive;
}

int ArchiveWalk::State::matchIndexed(const char* name)
{
    // Every header libarchive hands over must be the next file block of our
    // own reading, or what we know of it would belong to another entry.
    if (nextIndexed >= index.entries.size()) {
        failedCode = kBadData;
        return fail(kBadData, index.damage.isEmpty()
                                  ? QStringLiteral("%1: entry not found in the archive's blocks").arg(info.path)
                                  : index.damage);
    }
    indexed = &index.entries[nextIndexed++];
    if (rar5) {
        QByteArray ours = indexed->name;
        QByteArray theirs = name ? QByteArray(name) : QByteArray();
        while (ours.endsWith('/'))
            ours.chop(1);
        while (theirs.endsWith('/'))
            theirs.chop(1);
        if (ours != theirs) {
            failedCode = kBadData;
            return fail(kBadData, QStringLiteral("%1: entry does not match the archive's blocks").arg(info.path));
        }
    }
    return kEntryRead;
}

void ArchiveWalk::State::describeEntry()
{
    EntryInfo& e = info;
    const mode_t type = archive_entry_filetype(entry);
    const char* symlink = archive_entry_symlink_utf8(entry);
    const char* hardlink = archive_entry_hardlink_utf8(entry);
    if (hardlink) {
        e.type = EntryType::Hardlink;
        e.linkTarget = QString::fromUtf8(hardlink);
    } else if (type == AE_IFLNK || symlink) {
        e.type = EntryType::Symlink;
        e.linkTarget = symlink ? QString::fromUtf8(symlink) : QString();
    } else if (type == AE_IFDIR) {
        e.type = EntryType::Directory;
    } else if (type == AE_IFREG) {
        e.type = EntryType::File;
    } else {
        e.type = EntryType::Other;
    }
    e.size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
    e.encrypted = archive_entry_is_encrypted(entry);
    // libarchive makes up a mode for entries made on Windows (0644 for
    // every file), which would take the execute bit from a program.
    e.hasUnixMode = indexed->host < 0 || indexed->host == (rar5 ? 1 : 3);
    e.mode = archive_entry_perm(entry) & 07777;
}

int ArchiveWalk::State::makeFolders(const QString& destination, const QStringList& parts, qsizetype count,
                                    QString* folder)
{
    QString path = destination;
    for (qsizetype i = 0; i < count; ++i) {
        path += u'/' + parts[i];
        const QFileInfo fi(path);
        if (fi.isSymLink())
            return fail(kCannotCreate, QStringLiteral("%1: passes through a symbolic link").arg(path));
        if (fi.exists()) {
            if (!fi.isDir())
                return fail(kCannotCreate, QStringLiteral("%1: not a folder").arg(path));
            continue;
        }
        if (!QDir().mkdir(path))
            return fail(kCannotCreate, QStringLiteral("%1: cannot create the folder").arg(path));
    }
    *folder = path;
    return kEntryRead;
}

// Makes the new object under a temporary name beside target and renames it
// over target: the old object stays whole until the new one is complete.
int ArchiveWalk::State::replaceWithTemporary(const QString& target, const std::function<bool(const QString&)>& make)
{
    const QString temporary = temporaryBeside(target);
    if (!make(temporary))
        return fail(kCannotCreate, QStringLiteral("%1: %2").arg(target, posix::errorText(errno)));
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString why = posix::errorText(errno);
        QFile::remove(temporary);
        return fail(kCannotCreate, QStringLiteral("%1: %2").arg(target, why));
    }
    return kEntryRead;
}

int ArchiveWalk::State::writeDirectory(const QString& target)
{
    const QFileInfo fi(target);
    if (fi.isSymLink() && !QFile::remove(target))
        return fail(kCannotCreate, QStringLiteral("%1: cannot replace the symbolic link").arg(target));
    if (fi.exists() && !fi.isSymLink() && !fi.isDir())
        return fail(kCannotCreate, QStringLiteral("%1: a file stands where the folder goes").arg(target));
    if (!QFileInfo(target).isDir() && !QDir().mkdir(target))
        return fail(kCannotCreate, QStringLiteral("%1: cannot create the folder").arg(target));
    if (info.hasUnixMode)
        ::chmod(QFile::encodeName(target).constData(), (info.mode & 0777) | 0700);
    return kEntryRead;
}

int ArchiveWalk::State::writeSymlink(const QString& target, const QStringList& parts, const QString& destination)
{
    // The link must lead to a place inside the destination.
    const QString& to = info.linkTarget;
    if (const QString refusal = linkTargetRefusal(parts, to); !refusal.isEmpty())
        return fail(kCannotCreate, QStringLiteral("%1: %2").arg(info.path, refusal));
    // Read lexically the link stays inside; but a name on its way may be a
    // link already in the folder ("ext" -> "../outside"), so it is followed
    // through the folder as it stands.
    if (!resolvesInside(destination, parts.mid(0, parts.size() - 1), to))
        return fail(kCannotCreate,
                    QStringLiteral("%1: link leads outside the folder through a link there").arg(info.path));
    const QByteArray linkTo = to.toUtf8();
    if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink())
        return fail(kCannotCreate, QStringLiteral("%1: a folder stands where the link goes").arg(target));
    return replaceWithTemporary(target, [&](const QString& temporary) {
        return ::symlink(linkTo.constData(), QFile::encodeName(temporary).constData()) == 0;
    });
}

int ArchiveWalk::State::writeHardlink(const QString& target, const QString& destination)
{
    const std::optional<QStringList> sourceParts = entryNameParts(info.linkTarget);
    if (!sourceParts || sourceParts->isEmpty())
        return fail(kCannotCreate, QStringLiteral("%1: link leads outside the folder").arg(info.path));
    QString sourceFolder;
    if (const int code = makeFolders(destination, *sourceParts, sourceParts->size() - 1, &sourceFolder))
        return code;
    const QString source = sourceFolder + u'/' + sourceParts->last();
    const QFileInfo fi(source);
    if (fi.isSymLink() || !fi.isFile())
        return fail(kCannotCreate, QStringLiteral("%1: link target is not a file here").arg(info.path));
    const QByteArray nativeSource = QFile::encodeName(source);
    return replaceWithTemporary(target, [&](const QString& temporary) {
        return ::link(nativeSource.constData(), QFile::encodeName(temporary).constData()) == 0;
    });
}

int ArchiveWalk::State::readData(const std::function<int(const void*, size_t, qint64)>& sink)
{
    // libarchive checks no checksum of stored data: we do, as it goes by.
    const IndexedEntry* ie = indexed;
    const bool checkCrc = ie && ie->stored && !ie->split && ie->hasCrc;
    const bool checkBlake2 = ie && ie->stored && !ie->split && ie->hasBlake2;
    uint32_t crc = 0;
    std::optional<Blake2sp> blake2;
    if (checkBlake2)
        blake2.emplace();

    qint64 written = 0;
    for (;;) {
        const void* buffer = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int r = archive_read_data_block(a, &buffer, &size, &offset);
        if (r == ARCHIVE_EOF)
            break;
        if (r != ARCHIVE_OK) {
            const int code = codeForFailure(a);
            if (r == ARCHIVE_FATAL)
                failedCode = code;
            return fail(code, QStringLiteral("%1: %2").arg(info.path, libError()));
        }
        if (offset < written || ((checkCrc || checkBlake2) && offset != written))
            return fail(kBadData, QStringLiteral("%1: data out of order").arg(info.path));
        if (checkCrc)
            crc = crc32Update(crc, buffer, size);
        if (blake2)
            blake2->update(static_cast<const uint8_t*>(buffer), size);
        if (const int code = sink(buffer, size, offset))
            return code;
        written = offset + static_cast<qint64>(size);
    }
    // libarchive can end a damaged RAR5 entry early without a word: the data
    // must come to exactly the size the header declares.
    if (info.size >= 0 && written != info.size)
        return fail(kBadData,
                    QStringLiteral("%1: data ends after %2 of %3 bytes").arg(info.path).arg(written).arg(info.size));
    if ((checkCrc && crc != ie->crc) || (blake2 && blake2->final() != ie->blake2))
        return fail(kBadData, QStringLiteral("%1: data does not match its checksum").arg(info.path));
    dataRead = written;
    return kEntryRead;
}

int ArchiveWalk::State::writeFile(const QString& target)
{
    const QFileInfo existing(target);
    if (existing.isDir() && !existing.isSymLink())
        return fail(kCannotCreate, QStringLiteral("%1: a folder stands where the file goes").arg(target));
    // An entry made on Windows carries no Unix mode: an installed program
    // keeps its execute bit. Set-id and sticky bits are never taken over.
    mode_t mode = 0644;
    if (info.hasUnixMode) {
        mode = info.mode & 0777;
    } else {
        struct stat st {};
        if (::lstat(QFile::encodeName(target).constData(), &st) == 0 && S_ISREG(st.st_mode))
            mode = st.st_mode & 0777;
    }

    const QString temporary = temporaryBeside(target);
    const QByteArray nativeTemporary = QFile::encodeName(temporary);
    const int fd = ::open(nativeTemporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(kCannotCreate, QStringLiteral("%1: %2").arg(temporary, posix::errorText(errno)));
    // Whatever goes wrong, the temporary file goes and the old file stays.
    auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(nativeTemporary.constData());
        return code;
    };
    auto systemError = [&] { return QStringLiteral("%1: %2").arg(target, posix::errorText(errno)); };

    if (canCopyStored()) {
        if (const int code = copyStored(fd))
            return abandon(code);
    } else {
        qint64 end = 0;
        const int read = readData([&](const void* buffer, size_t size, qint64 offset) {
            // A hole (offset past the end) reads as zeros once the file is extended.
            if (offset > end && ::lseek(fd, offset, SEEK_SET) < 0)
                return fail(kCannotCreate, systemError());
            if (const int error =
                    posix::writeAll(fd, {static_cast<const char*>(buffer), static_cast<qsizetype>(size)})) {
                errno = error;
                return fail(kCannotCreate, systemError());
            }
            end = offset + static_cast<qint64>(size);
            return kEntryRead;
        });
        if (read != kEntryRead)
            return abandon(read);
    }
    // The install syncs every file before its commit: the disk starts
    // writing this one now, while the next entries unpack, rather than all
    // of them at that sync (only a start: nothing waits here).
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (::ftruncate(fd, dataRead) != 0 || ::fchmod(fd, mode) != 0) {
        fail(kCannotCreate, systemError());
        return abandon(kCannotCreate);
    }
    if (::close(fd) != 0) {
        const QString why = systemError();
        ::unlink(nativeTemporary.constData());
        return fail(kCannotCreate, why);
    }
    // The rename replaces the old file (or a link standing in its place) in
    // one step; a running program keeps its old image.
    if (::rename(nativeTemporary.constData(), QFile::encodeName(target).constData()) != 0) {
        const QString why = systemError();
        ::unlink(nativeTemporary.constData());
        return fail(kCannotCreate, why);
    }
    return kEntryRead;
}

bool ArchiveWalk::State::canCopyStored() const
{
    return verified && fd >= 0 && indexed && indexed->stored && !indexed->split && indexed->redirection == 0
           && indexed->dataOffset >= 0 && info.size >= 0 && indexed->dataSize == info.size && !info.encrypted;
}

int ArchiveWalk::State::copyStored(int out)
{
    loff_t from = indexed->dataOffset;
    qint64 left = info.size;
    while (left > 0) {
        const ssize_t n = ::copy_file_range(fd, &from, out, nullptr, size_t(left), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(kCannotCreate, QStringLiteral("%1: %2").arg(info.path, posix::errorText(errno)));
        if (n == 0)
            return fail(kBadData, QStringLiteral("%1: data ends after %2 of %3 bytes")
                                      .arg(info.path)
                                      .arg(info.size - left)
                                      .arg(info.size));
        left -= n;
    }
    // libarchive goes past the data it did not hand over.
    if (archive_read_data_skip(a) != ARCHIVE_OK) {
        failedCode = codeForFailure(a);
        return fail(failedCode, QStringLiteral("%1: %2").arg(info.path, libError()));
    }
    dataRead = info.size;
    return kEntryRead;
}

void ArchiveWalk::setVerified(bool verified)
{
    d->verified = verified;
}

int ArchiveWalk::check()
{
    Utf8LocaleScope locale;
    if (const int refused = d->takeHeader())
        return refused;
    if (d->indexed && d->indexed->redirection != 0 && d->indexed->redirection != kRedirUnixSymlink
        && d->indexed->redirection != kRedirWindowsSymlink && d->indexed->redirection != kRedirHardlink)
        return d->fail(kBadData, QStringLiteral("%1: redirection of type %2 (not a link) refused")
                                     .arg(d->info.path)
                                     .arg(d->indexed->redirection));
    if (d->info.type != EntryType::File)
        return kEntryRead;
    return d->readData([](const void*, size_t, qint64) { return kEntryRead; });
}

int ArchiveWalk::extract(const QString& destinationFolder)
{
    Utf8LocaleScope locale;
    if (const int refused = d->takeHeader())
        return refused;
    const EntryInfo& e = d->info;

    const std::optional<QStringList> parts = entryNameParts(e.path);
    if (!parts)
        return d->fail(kCannotCreate, QStringLiteral("%1: name refused (empty, absolute or with \"..\")").arg(e.path));

    const QString destination = QDir::cleanPath(QDir(destinationFolder).absolutePath());
    if (!QFileInfo(destination).isDir() && !QDir().mkpath(destination))
        return d->fail(kCannotCreate, QStringLiteral("%1: cannot create the folder").arg(destination));
    if (parts->isEmpty()) // "." names the destination itself
        return e.type == EntryType::Directory ? kEntryRead
                                              : d->fail(kCannotCreate, QStringLiteral("%1: name refused").arg(e.path));

    // A RAR5 redirection other than a link: libarchive would hand a file
    // copy over as an empty file, and a junction means nothing here.
    if (d->indexed && d->indexed->redirection != 0 && d->indexed->redirection != kRedirUnixSymlink
        && d->indexed->redirection != kRedirWindowsSymlink && d->indexed->redirection != kRedirHardlink)
        return d->fail(
            kBadData,
            QStringLiteral("%1: redirection of type %2 (not a link) refused").arg(e.path).arg(d->indexed->redirection));

    QString folder;
    if (const int code = d->makeFolders(destination, *parts, parts->size() - 1, &folder))
        return code;
    const QString target = folder + u'/' + parts->last();

    switch (e.type) {
    case EntryType::Directory: return d->writeDirectory(target);
    case EntryType::Symlink: return d->writeSymlink(target, *parts, destination);
    case EntryType::Hardlink: return d->writeHardlink(target, destination);
    case EntryType::File: return d->writeFile(target);
    case EntryType::Other: break;
    }
    return d->fail(kCannotCreate, QStringLiteral("%1: not a file, folder or link").arg(e.path));
}

} // namespace dayloom::archive
