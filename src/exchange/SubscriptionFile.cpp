/*
 * Keeps a folder's subscription state as one JSON object and reads it back with strict checks.
 * `read` opens the file without blocking, takes regular files only, reads at most `kMaxBytes`,
 * then builds a `SubscriptionState`, including any pending timetable. `write` builds the same
 * object from a state and saves it whole through `saveFileAtomically`. `remove` deletes the file.
 * All three work on the same `kName` inside the given folder.
 */
#include "exchange/SubscriptionFile.h"

#include "data/BellTimesFile.h"
#include "io/AtomicFile.h"
#include "io/Errors.h"
#include "io/FileLineError.h"
#include "io/PosixIo.h"
#include "io/SmallTextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(dayloom::SubscriptionFile)
};

// Every failure of shape or size after opening ends in this one message, so the student gets a
// next step rather than parser detail.
Error malformed(const QString& path)
{
    return Error(Text::tr("The subscription file %1 is damaged. Subscribe again in Lessons.").arg(path));
}

// An invalid time is stored as JSON null. `timeOf` then reads null as an empty string, which
// parses to an invalid QDateTime again.
QJsonValue timeValue(const QDateTime& time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODate)) : QJsonValue();
}

QDateTime timeOf(const QJsonValue& value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

QJsonObject timetableObject(const Timetable& t)
{
    QJsonArray weeks;
    for (const auto& week : t.lessons) {
        QJsonArray days;
        for (const QStringList& day : week)
            days.append(QJsonArray::fromStringList(day));
        weeks.append(days);
    }
    // The bell times are kept as the text of the bell-times file format, so `timetableOf` parses
    // them with the same `BellTimesFile` reader.
    return {{QStringLiteral("lessons"), weeks},
            {QStringLiteral("times"), QString::fromUtf8(BellTimesFile::bytes(t.times))}};
}

Timetable timetableOf(const QJsonObject& o, const QString& path)
{
    Timetable t;
    const QJsonArray weeks = o.value(QStringLiteral("lessons")).toArray();
    // The shape must match exactly: 2 weeks of 6 days, each day with at most 4 names. A day
    // listing 5 names makes the whole file malformed.
    if (weeks.size() != 2)
        throw malformed(path);
    for (int w = 0; w < 2; ++w) {
        const QJsonArray days = weeks[w].toArray();
        if (days.size() != 6)
            throw malformed(path);
        for (int d = 0; d < 6; ++d) {
            const QJsonArray names = days[d].toArray();
            if (names.size() > 4)
                throw malformed(path);
            for (const auto& name : names)
                t.lessons[size_t(w)][size_t(d)] << name.toString();
        }
    }
    // A bell-times line error becomes the same "damaged" Error, so callers of `read` see one kind
    // of failure.
    try {
        t.times =
            BellTimesFile::parse(SmallTextFile::splitLines(o.value(QStringLiteral("times")).toString().toUtf8()), path);
    } catch (const FileLineError&) {
        throw malformed(path);
    }
    return t;
}

} // namespace

std::optional<SubscriptionState> SubscriptionFile::read(const DataFolder& folder)
{
    const QString path = folder.file(kName);
    // Non-blocking and regular only, read no further than the bound.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // No file means no subscription, which is not an error.
        if (errno == ENOENT)
            return std::nullopt;
        throw FileOpenError(path, posix::errorText(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw malformed(path);
    }
    // The buffer is one byte larger than the bound, so an oversize file shows up as `got >
    // kMaxBytes`. A 262144-byte file is taken; a 262145-byte one is refused.
    QByteArray bytes(kMaxBytes + 1, Qt::Uninitialized);
    qint64 got = 0;
    const int err = posix::readFull(fd, bytes.data(), bytes.size(), got);
    ::close(fd);
    if (err)
        throw FileOpenError(path, posix::errorText(err));
    if (got > kMaxBytes)
        throw malformed(path);
    bytes.truncate(got);

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw malformed(path);
    const QJsonObject o = document.object();
    SubscriptionState s;
    s.address = o.value(QStringLiteral("address")).toString();
    // The address is the only required field. Missing strings read as empty, and missing times
    // read as invalid.
    if (s.address.isEmpty())
        throw malformed(path);
    s.etag = o.value(QStringLiteral("etag")).toString();
    s.modified = o.value(QStringLiteral("modified")).toString();
    s.changed = timeOf(o.value(QStringLiteral("changed")));
    s.applied = o.value(QStringLiteral("applied")).toString();
    s.declined = o.value(QStringLiteral("declined")).toString();
    s.told = o.value(QStringLiteral("told")).toString();
    const QJsonValue pending = o.value(QStringLiteral("pending"));
    // A `pending` value that is not an object is ignored, and the state then has no pending
    // timetable.
    if (pending.isObject()) {
        const QJsonObject p = pending.toObject();
        PendingTimetable waiting;
        waiting.timetable = timetableOf(p, path);
        waiting.fingerprint = p.value(QStringLiteral("fingerprint")).toString();
        waiting.fetched = timeOf(p.value(QStringLiteral("fetched")));
        for (const auto& line : p.value(QStringLiteral("changes")).toArray())
            waiting.changes << line.toString();
        s.pending = std::move(waiting);
    }
    return s;
}

void SubscriptionFile::write(const DataFolder& folder, const SubscriptionState& s)
{
    QJsonObject o{{QStringLiteral("address"), s.address},   {QStringLiteral("etag"), s.etag},
                  {QStringLiteral("modified"), s.modified}, {QStringLiteral("changed"), timeValue(s.changed)},
                  {QStringLiteral("applied"), s.applied},   {QStringLiteral("declined"), s.declined},
                  {QStringLiteral("told"), s.told}};
    if (s.pending) {
        QJsonObject p = timetableObject(s.pending->timetable);
        p.insert(QStringLiteral("fingerprint"), s.pending->fingerprint);
        p.insert(QStringLiteral("fetched"), timeValue(s.pending->fetched));
        p.insert(QStringLiteral("changes"), QJsonArray::fromStringList(s.pending->changes));
        o.insert(QStringLiteral("pending"), p);
    }
    saveFileAtomically(folder.file(kName), QJsonDocument(o).toJson(QJsonDocument::Indented));
}

void SubscriptionFile::remove(const DataFolder& folder)
{
    const QString path = folder.file(kName);
    // `ENOENT` is tolerated, so removing an absent subscription succeeds.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw FileOpenError(path, posix::errorText(errno));
}

} // namespace dayloom
