/*
 * Compares versions as whole byte strings, derives the updater's folder from its program path, and
 * reads files through openRegularFile in 16 KiB pieces, turning any failure to open or read into
 * an InOutError. readFirstLine stops once a newline or a '\x1a' byte has arrived and hands what it
 * read to release::firstLine; readWholeFile reads to the end.
 */
#include "updater/VersionRule.h"

#include "io/Errors.h"
#include "io/RegularFile.h"
#include "updater/ReleaseSignature.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace dayloom::version {

bool updateRecommended(QByteArrayView installed, QByteArrayView latest)
{
    return installed != latest;
}

QString updaterFolderOf(const QString& programFilePath)
{
    const qsizetype slash = programFilePath.lastIndexOf(u'/');
    // A bare name with no slash, such as "upgrade", lies in the current directory.
    if (slash < 0)
        return QStringLiteral("./");
    QString folder = programFilePath.left(slash);
    // left() drops the slash itself, so it is put back: "/upgrade" gives slash 0, an empty left
    // part, and then "/".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

namespace {

FilePtr openForReading(const QString& path)
{
    OpenFailure failure;
    FilePtr f(openRegularFile(path, &failure));
    if (!f)
        throw InOutError(failure.ioCode());
    return f;
}

// Appends the next piece of the file; false at the end. Throws on a read error.
bool readPiece(std::FILE* f, QByteArray& into)
{
    char buffer[16384];
    // Cleared so that a stale errno is not reported; EIO stands in when fread failed without
    // setting it.
    errno = 0;
    const size_t n = std::fread(buffer, 1, sizeof buffer, f);
    // Zero bytes without the error flag is the end of the file.
    if (n == 0 && std::ferror(f))
        throw InOutError(ioCodeFromErrno(errno ? errno : EIO));
    into.append(buffer, qsizetype(n));
    return n > 0;
}

} // namespace

QByteArray readFirstLine(const QString& path)
{
    FilePtr f = openForReading(path);
    QByteArray bytes;
    qsizetype scanned = 0;
    while (readPiece(f.get(), bytes)) {
        // Stop at the line's end: a long file costs no more than its first line.
        const QByteArrayView fresh = QByteArrayView(bytes).sliced(scanned);
        if (fresh.contains('\n') || fresh.contains('\x1a'))
            break;
        scanned = bytes.size();
    }
    return release::firstLine(bytes);
}

QByteArray readWholeFile(const QString& path)
{
    FilePtr f = openForReading(path);
    QByteArray bytes;
    while (readPiece(f.get(), bytes)) {}
    return bytes;
}

} // namespace dayloom::version
