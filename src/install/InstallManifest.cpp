/*
 * Builds the manifest of a release from its archive entries, writes it sorted, parses it back and
 * reads it from the program folder. Unlike the journal, a broken manifest has no problem text: ok
 * stays false, and it counts as no manifest at all.
 */
#include "install/InstallManifest.h"

#include "archive/ReleaseNames.h"
#include "io/PosixIo.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace dayloom::updater::manifest {
namespace {

constexpr const char* kMagic = "dayloom-install-manifest 1";

QByteArray enc(const QString& relative)
{
    return posix::nativeName(relative).toPercentEncoding("/");
}

// A relative path below the folder: never absolute, never "." or "..".
bool decode(const QByteArray& field, QString* path)
{
    *path = QFile::decodeName(QByteArray::fromPercentEncoding(field));
    if (path->isEmpty() || path->startsWith(u'/'))
        return false;
    for (const QString& part : path->split(u'/'))
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    return true;
}

} // namespace

// For the entry "./bin/tool" the parts are "bin" and "tool", which give the folder "bin" and the
// file "bin/tool". An entry that falls under the student's or the updater's names is skipped as a
// whole, along with its folders.
Manifest manifestOf(const std::vector<archive::EntryInfo>& entries)
{
    Manifest m;
    for (const archive::EntryInfo& e : entries) {
        // The walk took the names as they stand ("." parts dropped).
        QStringList parts = e.path.split(u'/', Qt::SkipEmptyParts);
        parts.removeAll(QStringLiteral("."));
        if (parts.isEmpty() || archive::rule::isStudentsName(parts) || archive::rule::isUpdatersName(parts))
            continue;
        // Each folder on the way is recorded even when the archive names no entry for it.
        for (qsizetype n = 1; n < parts.size(); ++n)
            m.folders.insert(parts.mid(0, n).join(u'/'));
        if (e.type == archive::EntryType::Directory)
            m.folders.insert(parts.join(u'/'));
        else
            m.files.insert(parts.join(u'/'));
    }
    return m;
}

QByteArray serialize(const Manifest& m)
{
    // Sorted: the same release always makes the same manifest.
    QStringList folders(m.folders.begin(), m.folders.end());
    QStringList files(m.files.begin(), m.files.end());
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    QByteArray out = QByteArray(kMagic) + '\n';
    for (const QString& f : folders)
        out += "D " + enc(f) + '\n';
    for (const QString& f : files)
        out += "F " + enc(f) + '\n';
    return out;
}

// On any fault this returns at once with ok false; whatever was gathered before the fault does not
// count.
Parsed parse(const QByteArray& bytes)
{
    Parsed p;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines[0] != kMagic || !bytes.endsWith('\n'))
        return p;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QByteArray& line = lines[n];
        if (line.isEmpty())
            continue;
        QString path;
        // A line is one letter, a space and an encoded path. A bare "F" or "F " is too short, and
        // a bad path fails decode.
        if (line.size() < 3 || line[1] != ' ' || !decode(line.mid(2), &path))
            return p;
        if (line[0] == 'F')
            p.manifest.files.insert(path);
        else if (line[0] == 'D')
            p.manifest.folders.insert(path);
        else
            return p;
    }
    p.ok = true;
    return p;
}

Parsed readManifest(int folderFd)
{
    // Non-blocking: a FIFO put there must not hold an install.
    const posix::UniqueFd fd(
        ::openat(folderFd, kManifestFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    // Any failure here, whether the file is missing, a link, not a regular file or too large,
    // returns the default with ok false.
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxManifestBytes)
        return {};
    // The buffer holds one byte more than fstat reported, so a file that grew since then reads
    // more than st_size and is refused.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qint64 got = 0;
    if (posix::readFull(fd.get(), bytes.data(), bytes.size(), got) != 0 || got > st.st_size)
        return {};
    // Trims the buffer to the bytes actually read, which also covers a file that shrank.
    bytes.resize(got);
    return parse(bytes);
}

} // namespace dayloom::updater::manifest
