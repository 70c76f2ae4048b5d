#include "data/BellTimesFile.h"

#include "data/AtomicFile.h"
#include "data/Change.h"
#include "data/FileLineError.h"
#include "data/LineScanner.h"
#include "data/SmallTextFile.h"

#include <QFileInfo>

#include <utility>

namespace dayloom {

namespace {

const QString kTimesProblem = QStringLiteral("expected two times HH:MM HH:MM (start and end of lesson %1)");
const QString kRemindProblem = QStringLiteral("expected \"remind N\" with N from 0 to 60");

// "H:MM" or "HH:MM" of a real time of day.
std::optional<QTime> timeOf(LineScanner& line)
{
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
    if (!line.literal(u"remind") || !line.blanks())
        return std::nullopt;
    const QStringView minutes = line.digits(1, 2);
    if (minutes.isEmpty() || !line.atEnd())
        return std::nullopt;
    return minutes.toInt();
}

// Why a slot cannot stand after the slot before it, or an empty string.
QString slotProblem(const BellTimes::Slot& slot, const BellTimes::Slot* previous, int number)
{
    if (!slot.start.isValid() || !slot.end.isValid())
        return kTimesProblem.arg(number);
    if (slot.end <= slot.start)
        return QStringLiteral("lesson %1 ends before it starts").arg(number);
    if (previous && slot.start < previous->end)
        return QStringLiteral("lesson %1 starts before lesson %2 ends").arg(number).arg(number - 1);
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

    for (qsizetype i = remindAt + 1; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty())
            throw FileLineError(fileName, int(i + 1), QStringLiteral("unexpected text after the remind line"));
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
    return out;
}

void BellTimesFile::write(Change& change, const BellTimes& times)
{
    change.save(kName, bytes(times));
}

void BellTimesFile::write(const QString& path, const BellTimes& times)
{
    saveFileAtomically(path, bytes(times, QFileInfo(path).fileName()));
}

} // namespace dayloom
