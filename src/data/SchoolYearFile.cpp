/*
 * Parses and writes nedelya.dat. The file holds "YYYY-MM-DD W" anchor lines, "kanikuly FROM TO"
 * holiday lines and "perenos DATE D" make-up lines in any mixture, with blank lines ignored. parse
 * tries the three full patterns on each line in turn and throws FileLineError with the 1-based
 * line number at the first bad line. bytes checks a SchoolYear by the same rules and writes
 * anchors, then holidays, then make-up days, each in date order and ended with CR LF. The anchor
 * overloads of write read the current file, replace one anchor through setAnchor and write the
 * whole year back.
 */
#include "data/SchoolYearFile.h"

#include "data/Change.h"
#include "io/AtomicFile.h"
#include "io/Errors.h"
#include "io/FileLineError.h"
#include "io/LineScanner.h"
#include "io/MissingLineError.h"
#include "io/SmallTextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

namespace dayloom {

namespace {

// The pattern has three capture groups per date. A line with two dates has groups 1..3 and 4..6,
// and a trailing number after one date is group 4. It checks shape only, so a month of 13 passes
// here and dateOf rejects it.
const QString kDate = QStringLiteral("([0-9]{4})-([0-9]{2})-([0-9]{2})");

QDate dateOf(const QRegularExpressionMatch& m, int first, const QString& fileName, int line)
{
    // `first` is the first of the date's three groups. Impossible parts give an invalid QDate,
    // which becomes a line error quoting the digits as written.
    const QDate date(m.captured(first).toInt(), m.captured(first + 1).toInt(), m.captured(first + 2).toInt());
    if (!date.isValid())
        throw FileLineError(
            fileName, line,
            QStringLiteral("%1-%2-%3 is no date").arg(m.captured(first), m.captured(first + 1), m.captured(first + 2)));
    return date;
}

QString iso(QDate d)
{
    return d.toString(Qt::ISODate);
}

} // namespace

SchoolYear SchoolYearFile::parse(const QStringList& lines, const QString& fileName)
{
    // Only blanks and tabs count as space. The week is any digit string here so that a wrong
    // number gets its own message instead of the generic one.
    static const QRegularExpression anchorLine(QStringLiteral("^[ \\t]*") + kDate
                                               + QStringLiteral("[ \\t]+([0-9]+)[ \\t]*$"));
    static const QRegularExpression holidayLine(QStringLiteral("^[ \\t]*kanikuly[ \\t]+") + kDate
                                                    + QStringLiteral("[ \\t]+") + kDate + QStringLiteral("[ \\t]*$"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression makeUpLine(QStringLiteral("^[ \\t]*perenos[ \\t]+") + kDate
                                                   + QStringLiteral("[ \\t]+([0-9]+)[ \\t]*$"),
                                               QRegularExpression::CaseInsensitiveOption);
    // This matches a line that begins like holidays or a make-up day but fails the full pattern,
    // so the error can show the expected form. The \b keeps a word such as "kanikulyX" from
    // counting.
    static const QRegularExpression keyword(QStringLiteral("^[ \\t]*(kanikuly|perenos)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);

    QList<WeekAnchor> anchors;
    QList<SchoolYear::Holidays> holidays;
    QList<SchoolYear::MakeUpDay> makeUps;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& text = lines[i];
        const int line = int(i + 1);
        // Blank lines are skipped but still counted, so the line numbers in errors match the file.
        if (text.trimmed().isEmpty())
            continue;
        if (const QRegularExpressionMatch m = anchorLine.match(text); m.hasMatch()) {
            const QDate monday = dateOf(m, 1, fileName, line);
            if (monday.dayOfWeek() != Qt::Monday)
                throw FileLineError(fileName, line, QStringLiteral("%1 is not a Monday").arg(iso(monday)));
            const QString week = m.captured(4);
            // The week is compared as text, so "00" and "01" are rejected.
            if (week != u"0" && week != u"1")
                throw FileLineError(fileName, line, QStringLiteral("the week must be 0 (first) or 1 (second)"));
            // Mondays must strictly increase, which rejects a repeated Monday too. Holiday and
            // make-up lines between anchors do not affect this.
            if (!anchors.isEmpty() && anchors.last().monday() >= monday)
                throw FileLineError(fileName, line,
                                    QStringLiteral("%1 must come after the Monday above it (%2)")
                                        .arg(iso(monday), iso(anchors.last().monday())));
            anchors.append(WeekAnchor(monday, week.toInt()));
        } else if (const QRegularExpressionMatch h = holidayLine.match(text); h.hasMatch()) {
            const QDate from = dateOf(h, 1, fileName, line);
            const QDate to = dateOf(h, 4, fileName, line);
            if (to < from)
                throw FileLineError(
                    fileName, line,
                    QStringLiteral("the holidays end (%1) before they start (%2)").arg(iso(to), iso(from)));
            holidays.append({from, to});
        } else if (const QRegularExpressionMatch p = makeUpLine.match(text); p.hasMatch()) {
            const QDate date = dateOf(p, 1, fileName, line);
            const QString day = p.captured(4);
            // The weekday must be a single character from "1" to "6", so "06" and "7" fail. It is
            // stored as 0..5.
            if (day.size() != 1 || day < u"1" || day > u"6")
                throw FileLineError(fileName, line, QStringLiteral("the weekday must be 1 (Monday) to 6 (Saturday)"));
            // A second make-up line for the same date is an error; overlapping holidays are not
            // checked.
            if (std::any_of(makeUps.begin(), makeUps.end(), [date](const auto& m) { return m.date == date; }))
                throw FileLineError(fileName, line, QStringLiteral("%1 is already a make-up day").arg(iso(date)));
            makeUps.append({date, day.toInt() - 1});
        } else if (keyword.match(text).hasMatch()) {
            throw FileLineError(fileName, line,
                                text.trimmed().startsWith(u"k", Qt::CaseInsensitive)
                                    ? QStringLiteral("expected holidays: kanikuly YYYY-MM-DD YYYY-MM-DD")
                                    : QStringLiteral("expected a make-up day: perenos YYYY-MM-DD D"));
        } else {
            // Before any anchor, the message asks for the anchor form alone.
            throw FileLineError(fileName, line,
                                anchors.isEmpty() ? QStringLiteral("expected a date and a week: YYYY-MM-DD W")
                                                  : QStringLiteral("expected YYYY-MM-DD W, kanikuly FROM TO or "
                                                                   "perenos DATE D"));
        }
    }
    // Holidays and make-up days alone are well-formed lines: what is wrong is
    // the line that is not there.
    if (anchors.isEmpty())
        throw MissingLineError(fileName, QStringLiteral("no week line"), QStringLiteral("YYYY-MM-DD W"));
    // setHolidays and setMakeUpDays sort by date, so the year is in date order whatever order the
    // file used. The anchors are already ascending from the check above.
    SchoolYear year;
    year.setAnchors(std::move(anchors));
    year.setHolidays(std::move(holidays));
    year.setMakeUpDays(std::move(makeUps));
    return year;
}

std::optional<SchoolYear> SchoolYearFile::read(const QString& path)
{
    const std::optional<QStringList> lines = SmallTextFile::readLines(path);
    // When SmallTextFile::readLines yields no lines, read returns no year instead of throwing.
    // Malformed content still throws from parse.
    if (!lines)
        return std::nullopt;
    // Errors name the file by its bare name only.
    return parse(*lines, QFileInfo(path).fileName());
}

QByteArray SchoolYearFile::bytes(const SchoolYear& year, const QString& fileName)
{
    QByteArray out;
    int line = 0;
    if (year.anchors().isEmpty())
        throw FileLineError(fileName, 1, QStringLiteral("expected a date and a week: YYYY-MM-DD W"));
    QDate previous;
    for (const WeekAnchor& a : year.anchors()) {
        ++line;
        // These are the same rules as parse: valid and strictly ascending. `line` is the number of
        // the line being written, so the error points at it.
        if (!a.monday().isValid() || (previous.isValid() && a.monday() <= previous))
            throw FileLineError(fileName, line, QStringLiteral("the Mondays must be valid and ascending"));
        previous = a.monday();
        out += iso(a.monday()).toLatin1() + ' ' + QByteArray::number(a.week()) + "\r\n";
    }
    QList<SchoolYear::Holidays> holidays = year.holidays();
    // Sorting a copy keeps the output in date order without changing the year.
    std::stable_sort(holidays.begin(), holidays.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
    for (const SchoolYear::Holidays& h : holidays) {
        ++line;
        if (!h.from.isValid() || !h.to.isValid() || h.to < h.from)
            throw FileLineError(fileName, line, QStringLiteral("the holidays end before they start"));
        out += "kanikuly " + iso(h.from).toLatin1() + ' ' + iso(h.to).toLatin1() + "\r\n";
    }
    QList<SchoolYear::MakeUpDay> makeUps = year.makeUpDays();
    std::stable_sort(makeUps.begin(), makeUps.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
    for (qsizetype i = 0; i < makeUps.size(); ++i) {
        const SchoolYear::MakeUpDay& m = makeUps[i];
        ++line;
        // runs 0..5 is written as 1..6, the form parse reads back; runs 5 (Saturday) is written as
        // 6.
        if (!m.date.isValid() || m.runs < 0 || m.runs > 5)
            throw FileLineError(fileName, line, QStringLiteral("the weekday must be 1 (Monday) to 6 (Saturday)"));
        // After sorting, equal dates sit next to each other, so comparing with the previous entry
        // finds every duplicate.
        if (i > 0 && makeUps[i - 1].date == m.date)
            throw FileLineError(fileName, line, QStringLiteral("%1 is already a make-up day").arg(iso(m.date)));
        out += "perenos " + iso(m.date).toLatin1() + ' ' + QByteArray::number(m.runs + 1) + "\r\n";
    }
    return out;
}

void SchoolYearFile::write(const QString& path, const SchoolYear& year)
{
    saveFileAtomically(path, bytes(year, QFileInfo(path).fileName()));
}

void SchoolYearFile::write(const QString& path, const WeekAnchor& anchor)
{
    // An unreadable file starts from an empty year, where setAnchor inserts the single anchor. A
    // malformed file throws from parse and nothing is written.
    SchoolYear year = read(path).value_or(SchoolYear());
    year.setAnchor(anchor);
    write(path, year);
}

void SchoolYearFile::write(Change& change, const SchoolYear& year)
{
    change.save(kName, bytes(year));
}

void SchoolYearFile::write(Change& change, const WeekAnchor& anchor)
{
    // This reads the file as it currently stands in the change's folder before replacing the
    // anchor.
    SchoolYear year = read(change.folder().file(kName)).value_or(SchoolYear());
    year.setAnchor(anchor);
    write(change, year);
}

void SchoolYearFile::remove(Change& change)
{
    change.remove(QString::fromLatin1(kName));
}

void SchoolYearFile::remove(const QString& path)
{
    // errno is cleared first so that a failure which sets no code reports EIO instead of a stale
    // value.
    errno = 0;
    if (std::remove(QFile::encodeName(path).constData()) == 0)
        return;
    const int err = errno;
    // A file that is already absent counts as removed.
    if (err == ENOENT)
        return;
    throw InOutError(ioCodeFromErrno(err ? err : EIO), QFileInfo(path).fileName());
}

} // namespace dayloom
