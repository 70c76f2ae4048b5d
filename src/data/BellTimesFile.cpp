/*
 * Reads and writes the bell times file as text lines. parse walks the lines in a fixed order: four
 * slot lines through slotOf and slotProblem, the remind line through remindMinutesOf, then any day
 * lines through dayTimesOf and dayProblem. It throws FileLineError with the 1-based line number at
 * the first problem. bytes runs the same checks over a BellTimes before writing each time as HH:mm
 * with CRLF line ends, so what it produces passes parse. Both write overloads go through bytes,
 * one saving into a Change, the other saving the path atomically.
 */
#include "data/BellTimesFile.h"

#include "data/Change.h"
#include "io/AtomicFile.h"
#include "io/FileLineError.h"
#include "io/LineScanner.h"
#include "io/SmallTextFile.h"

#include <QFileInfo>

#include <utility>

namespace dayloom {

namespace {

// Takes the lesson number through arg(). slotProblem reuses it for a slot whose times are not
// valid.
const QString kTimesProblem = QStringLiteral("expected two times HH:MM HH:MM (start and end of lesson %1)");
const QString kRemindProblem = QStringLiteral("expected \"remind N\" with N from 0 to 60");
const QString kDayProblem =
    QStringLiteral("expected \"day D\" (1 Monday ... 6 Saturday) and the start and end of lessons 1 to 4");

// "H:MM" or "HH:MM" of a real time of day.
std::optional<QTime> timeOf(LineScanner& line)
{
    // Going by the counts passed, the hour may have one or two digits but the minutes exactly two.
    // "8:30" gives 8 and 30, while "24:00" and "9:75" pass the digit checks and fail the range
    // test below.
    const QStringView hours = line.digits(1, 2);
    if (hours.isEmpty() || !line.literal(u":"))
        return std::nullopt;
    const QStringView minutes = line.digits(2, 2);
    if (minutes.isEmpty())
        return std::nullopt;
    const int h = hours.toInt();
    const int m = minutes.toInt();
    if (h > 23 || m > 59)
        return std::nullopt;
    return QTime(h, m);
}

// A lesson's line: its start and end, "HH:MM HH:MM".
std::optional<std::pair<QTime, QTime>> slotOf(QStringView text)
{
    LineScanner line(text);
    // Leading blanks are optional, so the result of blanks() is not checked here. Between the two
    // times, blanks are required.
    line.blanks();
    const std::optional<QTime> start = timeOf(line);
    if (!start || !line.blanks())
        return std::nullopt;
    const std::optional<QTime> end = timeOf(line);
    if (!end || !line.atEnd())
        return std::nullopt;
    return std::pair(*start, *end);
}

// The remind line: "remind N", N of one or two digits.
std::optional<int> remindMinutesOf(QStringView text)
{
    LineScanner line(text);
    line.blanks();
    // N may have two digits, so 61..99 get through here. parse and bytes hold it to
    // kMaxRemindMinutes.
    if (!line.literal(u"remind") || !line.blanks())
        return std::nullopt;
    const QStringView minutes = line.digits(1, 2);
    if (minutes.isEmpty() || !line.atEnd())
        return std::nullopt;
    return minutes.toInt();
}

// A weekday's own times: "day D" and four lessons' start and end,
// "day 2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 13:40". D is 1 (Monday)
// to 6 (Saturday), as in the make-up days of the school year.
std::optional<std::pair<int, BellTimes::Day>> dayTimesOf(QStringView text)
{
    LineScanner line(text);
    line.blanks();
    if (!line.literal(u"day") || !line.blanks())
        return std::nullopt;
    // A single digit, so "day 0" and "day 10" are refused. Days 1..6 become indexes 0..5 in the
    // pair returned.
    const QStringView day = line.digits(1, 1);
    if (day.isEmpty() || day.toInt() < 1 || day.toInt() > BellTimes::kSchoolDays)
        return std::nullopt;
    BellTimes::Day times;
    // Each slot needs blanks before its start and between start and end, so all eight times must
    // be present in order. A ninth time fails atEnd below.
    for (BellTimes::Slot& slot : times) {
        if (!line.blanks())
            return std::nullopt;
        const std::optional<QTime> start = timeOf(line);
        if (!start || !line.blanks())
            return std::nullopt;
        const std::optional<QTime> end = timeOf(line);
        if (!end)
            return std::nullopt;
        slot = {*start, *end};
    }
    if (!line.atEnd())
        return std::nullopt;
    return std::pair(day.toInt() - 1, times);
}

// Why a slot cannot stand after the slot before it, or an empty string.
QString slotProblem(const BellTimes::Slot& slot, const BellTimes::Slot* previous, int number)
{
    // Times that are invalid in a BellTimes handed to bytes are reported with the same text as an
    // unreadable lesson line.
    if (!slot.start.isValid() || !slot.end.isValid())
        return kTimesProblem.arg(number);
    // Equal start and end counts as ending before it starts, so every lesson lasts at least a
    // minute.
    if (slot.end <= slot.start)
        return QStringLiteral("lesson %1 ends before it starts").arg(number);
    // A lesson may start exactly when the one before ends: a previous end of 09:15 and a start of
    // 09:15 pass.
    if (previous && slot.start < previous->end)
        return QStringLiteral("lesson %1 starts before lesson %2 ends").arg(number).arg(number - 1);
    return {};
}

// Why a weekday's own times cannot stand, or an empty string.
QString dayProblem(const BellTimes::Day& times)
{
    for (int i = 0; i < BellTimes::kSlots; ++i) {
        const BellTimes::Slot& slot = times[size_t(i)];
        // An invalid time on a day line gets the day-line format text rather than slotProblem's
        // single-lesson text.
        if (!slot.start.isValid() || !slot.end.isValid())
            return kDayProblem;
        if (QString problem = slotProblem(slot, i > 0 ? &times[size_t(i - 1)] : nullptr, i + 1); !problem.isEmpty())
            return problem;
    }
    return {};
}

} // namespace

BellTimes BellTimesFile::parse(const QStringList& lines, const QString& fileName)
{
    BellTimes times;
    for (int i = 0; i < BellTimes::kSlots; ++i) {
        const int number = i + 1;
        const std::optional<std::pair<QTime, QTime>> slot = i < lines.size() ? slotOf(lines[i]) : std::nullopt;
        if (!slot)
            throw FileLineError(fileName, number, kTimesProblem.arg(number));
        times.slotTimes[size_t(i)] = {slot->first, slot->second};
        // Checked as each slot is read, so the error names the first bad line. Slot 1 has no
        // predecessor to compare with.
        const QString problem =
            slotProblem(times.slotTimes[size_t(i)], i > 0 ? &times.slotTimes[size_t(i - 1)] : nullptr, number);
        if (!problem.isEmpty())
            throw FileLineError(fileName, number, problem);
    }

    const int remindAt = BellTimes::kSlots;
    const std::optional<int> remind = remindAt < lines.size() ? remindMinutesOf(lines[remindAt]) : std::nullopt;
    if (!remind || *remind > BellTimes::kMaxRemindMinutes)
        throw FileLineError(fileName, remindAt + 1, kRemindProblem);
    times.remindMinutes = *remind;

    // The weekdays with times of their own, each once, blank lines between.
    for (qsizetype i = remindAt + 1; i < lines.size(); ++i) {
        // Blank lines are skipped but still counted, so the number below is the line's real
        // position in the file.
        if (lines[i].trimmed().isEmpty())
            continue;
        const int number = int(i + 1);
        // Only a line beginning with "day" gets the day-line message. Anything else after the
        // remind line is unexpected text.
        if (!LineScanner(lines[i].trimmed()).literal(u"day"))
            throw FileLineError(fileName, number, QStringLiteral("unexpected text after the remind line"));
        const std::optional<std::pair<int, BellTimes::Day>> day = dayTimesOf(lines[i]);
        if (!day)
            throw FileLineError(fileName, number, kDayProblem);
        // Each weekday may appear once. A second line for it is refused rather than replacing the
        // first.
        if (times.dayTimes[size_t(day->first)])
            throw FileLineError(fileName, number,
                                QStringLiteral("day %1 has times of its own above already").arg(day->first + 1));
        if (const QString problem = dayProblem(day->second); !problem.isEmpty())
            throw FileLineError(fileName, number, QStringLiteral("day %1: %2").arg(day->first + 1).arg(problem));
        // Only weekdays given a line get times of their own. The others stay empty and ring
        // slotTimes.
        times.dayTimes[size_t(day->first)] = day->second;
    }
    return times;
}

std::optional<BellTimes> BellTimesFile::read(const QString& path)
{
    const std::optional<QStringList> lines = SmallTextFile::readLines(path);
    if (!lines)
        return std::nullopt;
    return parse(*lines, QFileInfo(path).fileName());
}

QByteArray BellTimesFile::bytes(const BellTimes& times, const QString& fileName)
{
    QByteArray out;
    // Refuses the same slots parse would, naming the line the slot would take, before any of its
    // bytes are added.
    for (int i = 0; i < BellTimes::kSlots; ++i) {
        const BellTimes::Slot& slot = times.slotTimes[size_t(i)];
        const QString problem = slotProblem(slot, i > 0 ? &times.slotTimes[size_t(i - 1)] : nullptr, i + 1);
        if (!problem.isEmpty())
            throw FileLineError(fileName, i + 1, problem);
        out += slot.start.toString(QStringLiteral("HH:mm")).toLatin1() + ' '
               + slot.end.toString(QStringLiteral("HH:mm")).toLatin1() + "\r\n";
    }
    if (times.remindMinutes < 0 || times.remindMinutes > BellTimes::kMaxRemindMinutes)
        throw FileLineError(fileName, BellTimes::kSlots + 1, kRemindProblem);
    out += "remind " + QByteArray::number(times.remindMinutes) + "\r\n";
    // A weekday whose own times are the usual ones needs no line.
    int line = BellTimes::kSlots + 2;
    // line counts only the day lines actually written, starting at 6, so an error names the line
    // that day would take in the output.
    for (int day = 0; day < BellTimes::kSchoolDays; ++day) {
        const std::optional<BellTimes::Day>& own = times.dayTimes[size_t(day)];
        if (!own || *own == times.slotTimes)
            continue;
        if (const QString problem = dayProblem(*own); !problem.isEmpty())
            throw FileLineError(fileName, line, QStringLiteral("day %1: %2").arg(day + 1).arg(problem));
        out += "day " + QByteArray::number(day + 1);
        for (const BellTimes::Slot& slot : *own)
            out += ' ' + slot.start.toString(QStringLiteral("HH:mm")).toLatin1() + ' '
                   + slot.end.toString(QStringLiteral("HH:mm")).toLatin1();
        out += "\r\n";
        ++line;
    }
    return out;
}

void BellTimesFile::write(Change& change, const BellTimes& times)
{
    // Errors name kName, the default of bytes. The file is saved under that name through the
    // change.
    change.save(kName, bytes(times));
}

void BellTimesFile::write(const QString& path, const BellTimes& times)
{
    // Errors name the target's own file name. bytes throws before anything is written.
    saveFileAtomically(path, bytes(times, QFileInfo(path).fileName()));
}

} // namespace dayloom
