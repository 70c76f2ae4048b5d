#include "data/BellTimesFile.h"

#include "data/AtomicFile.h"
#include "data/FileLineError.h"
#include "data/SmallTextFile.h"

#include <QRegularExpression>

namespace dayloom {

namespace {

const QString kTimesProblem = QStringLiteral("expected two times HH:MM HH:MM (start and end of lesson %1)");
const QString kRemindProblem = QStringLiteral("expected \"remind N\" with N from 0 to 60");

std::optional<QTime> timeOf(const QString& hours, const QString& minutes)
{
    const int h = hours.toInt();
    const int m = minutes.toInt();
    if (h > 23 || m > 59)
        return std::nullopt;
    return QTime(h, m);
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
    // Digits are spelled out: \d would take digits of every script.
    static const QRegularExpression timesLine(
        QStringLiteral("^[ \\t]*([0-9]{1,2}):([0-9]{2})[ \\t]+([0-9]{1,2}):([0-9]{2})[ \\t]*$"));
    static const QRegularExpression remindLine(QStringLiteral("^[ \\t]*remind[ \\t]+([0-9]{1,2})[ \\t]*$"));

    BellTimes times;
    for (int i = 0; i < BellTimes::kSlots; ++i) {
        const int number = i + 1;
        const QRegularExpressionMatch m = i < lines.size() ? timesLine.match(lines[i]) : QRegularExpressionMatch();
        std::optional<QTime> start, end;
        if (m.hasMatch()) {
            start = timeOf(m.captured(1), m.captured(2));
            end = timeOf(m.captured(3), m.captured(4));
        }
        if (!start || !end)
            throw FileLineError(fileName, number, kTimesProblem.arg(number));
        times.slotTimes[size_t(i)] = {*start, *end};
        const QString problem =
            slotProblem(times.slotTimes[size_t(i)], i > 0 ? &times.slotTimes[size_t(i - 1)] : nullptr, number);
        if (!problem.isEmpty())
            throw FileLineError(fileName, number, problem);
    }

    const int remindAt = BellTimes::kSlots;
    const QRegularExpressionMatch m =
        remindAt < lines.size() ? remindLine.match(lines[remindAt]) : QRegularExpressionMatch();
    if (!m.hasMatch() || m.captured(1).toInt() > BellTimes::kMaxRemindMinutes)
        throw FileLineError(fileName, remindAt + 1, kRemindProblem);
    times.remindMinutes = m.captured(1).toInt();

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
    return parse(*lines, path);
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

void BellTimesFile::write(const QString& path, const BellTimes& times)
{
    saveFileAtomically(path, bytes(times, path));
}

} // namespace dayloom
