#include "io/SmallTextFile.h"

#include "io/Errors.h"
#include "io/FileLineError.h"
#include "io/LineEnds.h"
#include "io/PosixIo.h"
#include "io/RegularFile.h"
#include "io/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dayloom {

QStringList SmallTextFile::splitLines(QByteArrayView bytes)
{
    // The decoder drops a byte-order mark only when the rest is valid UTF-8;
    // a CP1251 file saved with one by a confused editor must not show it as
    // three Cyrillic letters.
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes = bytes.sliced(3);
    return splitAtLineEnds(decodeText(bytes));
}

std::optional<QStringList> SmallTextFile::readLines(const QString& path)
{
    OpenFailure failure;
    std::FILE* f = openRegularFile(path, &failure);
    if (!f) {
        if (failure.error == ENOENT)
            return std::nullopt;
        throw FileOpenError(QFileInfo(path).fileName(), failure.reason());
    }
    QByteArray data(kMaxBytes + 1, Qt::Uninitialized);
    errno = 0;
    const size_t got = std::fread(data.data(), 1, size_t(data.size()), f);
    const bool failed = std::ferror(f) != 0;
    const int err = errno ? errno : EIO;
    std::fclose(f);
    if (failed)
        throw FileOpenError(QFileInfo(path).fileName(), posix::errorText(err));
    if (qsizetype(got) > kMaxBytes) {
        data.truncate(kMaxBytes);
        throw FileLineError(QFileInfo(path).fileName(), int(splitLines(data).size()),
                            QStringLiteral("the file is longer than %1 bytes").arg(kMaxBytes));
    }
    data.truncate(qsizetype(got));
    return splitLines(data);
}

} // namespace dayloom
