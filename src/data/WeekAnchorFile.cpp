#include "data/WeekAnchorFile.h"

#include "data/AtomicFile.h"
#include "data/Errors.h"
#include "data/FileLineError.h"
#include "data/SmallTextFile.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>

namespace dayloom {

WeekAnchor WeekAnchorFile::parse(const QStringList& lines, const QString& fileName)
{
    static const QRegularExpression anchorLine(
        QStringLiteral("^[ \\t]*([0-9]{4})-([0-9]{2})-([0-9]{2})[ \\t]+([0-9]+)[ \\t]*$"));
    const QRegularExpressionMatch m = lines.isEmpty() ? QRegularExpressionMatch() : anchorLine.match(lines[0]);
    if (!m.hasMatch())
        throw FileLineError(fileName, 1, QStringLiteral("expected a date and a week: YYYY-MM-DD W"));
    const QDate monday(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!monday.isValid())
        throw FileLineError(fileName, 1,
                            QStringLiteral("%1-%2-%3 is no date").arg(m.captured(1), m.captured(2), m.captured(3)));
    if (monday.dayOfWeek() != Qt::Monday)
        throw FileLineError(fileName, 1, QStringLiteral("%1 is not a Monday").arg(monday.toString(Qt::ISODate)));
    const QString week = m.captured(4);
    if (week != u"0" && week != u"1")
        throw FileLineError(fileName, 1, QStringLiteral("the week must be 0 (first) or 1 (second)"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty())
            throw FileLineError(fileName, int(i + 1), QStringLiteral("unexpected text after the first line"));
    }
    return WeekAnchor(monday, week.toInt());
}

std::optional<WeekAnchor> WeekAnchorFile::read(const QString& path)
{
    const std::optional<QStringList> lines = SmallTextFile::readLines(path);
    if (!lines)
        return std::nullopt;
    return parse(*lines, path);
}

QByteArray WeekAnchorFile::bytes(const WeekAnchor& anchor)
{
    return anchor.monday().toString(Qt::ISODate).toLatin1() + ' ' + QByteArray::number(anchor.week()) + "\r\n";
}

void WeekAnchorFile::write(const QString& path, const WeekAnchor& anchor)
{
    saveFileAtomically(path, bytes(anchor));
}

void WeekAnchorFile::remove(const QString& path)
{
    errno = 0;
    if (std::remove(QFile::encodeName(path).constData()) == 0)
        return;
    const int err = errno;
    if (err == ENOENT)
        return;
    throw InOutError(ioCodeFromErrno(err ? err : EIO));
}

} // namespace dayloom
