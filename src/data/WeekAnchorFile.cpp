/*
 * Reads, writes and deletes a file holding one week anchor: a Monday in ISO form and its week, 0
 * or 1. read gets the lines and passes them to parse, which checks the first line's shape, then
 * the date, the weekday and the week, and requires every later line to be blank. bytes writes the
 * same form back, and write saves it atomically.
 */
#include "data/WeekAnchorFile.h"

#include "data/AtomicFile.h"
#include "data/Errors.h"
#include "data/FileLineError.h"
#include "data/LineScanner.h"
#include "data/SmallTextFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <limits>

namespace dayloom {

WeekAnchor WeekAnchorFile::parse(const QStringList& lines, const QString& fileName)
{
    // "YYYY-MM-DD W"
    LineScanner line(lines.isEmpty() ? QStringView() : QStringView(lines[0]));
    line.blanks();
    const QStringView year = line.digits(4, 4);
    // Each part is scanned only when the one before it was found, so any malformed shape leaves
    // week empty and gets the single format message.
    const QStringView month = year.isEmpty() || !line.literal(u"-") ? QStringView() : line.digits(2, 2);
    const QStringView day = month.isEmpty() || !line.literal(u"-") ? QStringView() : line.digits(2, 2);
    // Any number of digits is taken, so "10" passes the format check and meets the narrower
    // message about 0 or 1.
    const QStringView week =
        day.isEmpty() || !line.blanks() ? QStringView() : line.digits(1, std::numeric_limits<qsizetype>::max());
    if (week.isEmpty() || !line.atEnd())
        throw FileLineError(fileName, 1, QStringLiteral("expected a date and a week: YYYY-MM-DD W"));
    const QDate monday(year.toInt(), month.toInt(), day.toInt());
    // A well-shaped but impossible date, such as 2026-02-30, is refused here.
    if (!monday.isValid())
        throw FileLineError(fileName, 1, QStringLiteral("%1-%2-%3 is no date").arg(year, month, day));
    if (monday.dayOfWeek() != Qt::Monday)
        throw FileLineError(fileName, 1, QStringLiteral("%1 is not a Monday").arg(monday.toString(Qt::ISODate)));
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
    // The anchor's date is always a Monday, so the output, for example "2026-09-07 0\r\n", parses
    // back.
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
    // Removing a file that is already gone counts as success.
    if (err == ENOENT)
        return;
    // A failure that left errno at 0 is reported as EIO.
    throw InOutError(ioCodeFromErrno(err ? err : EIO));
}

} // namespace dayloom
