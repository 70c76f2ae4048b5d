/*
 * Reads, compares and writes the folder's timetable: the lesson table and the bell-times file.
 * readTimetable builds a Timetable from those files, fingerprint and differences compare two
 * Timetables slot by slot through slotName, and applyTimetable writes one back as a single Change.
 * subscribe, takePending and keepOwn read the SubscriptionState from the subscription file, change
 * it and write it back. addressProblem decides which addresses subscribe accepts.
 */
#include "exchange/Subscription.h"

#include "data/BellTimesFile.h"
#include "data/Change.h"
#include "data/DataFiles.h"
#include "data/LessonTable.h"
#include "exchange/TimetableFolder.h"
#include "io/Errors.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QUrl>

namespace dayloom::subscription {

namespace {

// Gives the helpers of this file tr() under the dayloom::Subscription translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(dayloom::Subscription)
};

// The folder path with a trailing slash, the form in which it is passed to timetable::bellTimesIn.
QString folderText(const DataFolder& folder)
{
    return folder.path() + u'/';
}

// Values 0..4 name Monday to Friday; 5 and any other value give Saturday.
QString dayText(int day)
{
    switch (day) {
    case 0: return Text::tr("Monday");
    case 1: return Text::tr("Tuesday");
    case 2: return Text::tr("Wednesday");
    case 3: return Text::tr("Thursday");
    case 4: return Text::tr("Friday");
    default: return Text::tr("Saturday");
    }
}

QString weekText(int week)
{
    return week == 0 ? Text::tr("first week") : Text::tr("second week");
}

// A slot past the end of the list reads as empty, and names are trimmed. fingerprint, differences
// and applyTimetable all use this, so they all see the same names.
QString slotName(const QStringList& names, int slot)
{
    return slot < names.size() ? names[slot].trimmed() : QString();
}

// Shows an empty slot as an em dash in a change line.
QString shown(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("\u2014") : name;
}

// An IPv4 or IPv6 literal of the local network: private, loopback, link-local.
bool isLocalAddressLiteral(const QString& host)
{
    // Takes a host as IPv4 only with exactly four dot-separated integers of 0..255. It then checks
    // 10/8, 127/8, 172.16 to 172.31, 192.168 and 169.254, so 172.20.x.x counts as local and
    // 172.32.x.x does not.
    const QStringList parts = host.split(u'.');
    if (parts.size() == 4) {
        int octets[4] = {};
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            octets[i] = parts[i].toInt(&ok);
            if (!ok || octets[i] < 0 || octets[i] > 255)
                return false;
        }
        return octets[0] == 10 || octets[0] == 127 || (octets[0] == 172 && octets[1] >= 16 && octets[1] <= 31)
               || (octets[0] == 192 && octets[1] == 168) || (octets[0] == 169 && octets[1] == 254);
    }
    // Any host with a colon is treated as IPv6 and matched by text: ::1, a prefix of fc or fd, or
    // fe80:.
    if (host.contains(u':')) {
        const QString h = host.toLower();
        return h == u"::1" || h.startsWith(u"fc") || h.startsWith(u"fd") || h.startsWith(u"fe80:");
    }
    return false;
}

bool isLocalName(const QString& host)
{
    const QString h = host.toLower();
    // A name without any dot, such as "printer", counts as local.
    if (h == u"localhost" || !h.contains(u'.'))
        return true;
    for (const char* suffix : {".local", ".lan", ".home.arpa", ".internal", ".localhost"})
        if (h.endsWith(QLatin1String(suffix)))
            return true;
    return false;
}

} // namespace

// When the lesson file is missing, every day's list stays empty, and slotName then reads every
// slot as empty.
Timetable readTimetable(const DataFolder& folder)
{
    Timetable t;
    const QString lessonsPath = folder.file(files::kLessons);
    if (QFile::exists(lessonsPath)) {
        const LessonTable table = LessonTable::read(lessonsPath);
        for (int w = 0; w < 2; ++w)
            for (int d = 0; d < 6; ++d) {
                QStringList& names = t.lessons[size_t(w)][size_t(d)];
                for (int s = 0; s < kLessonSlotsPerDay; ++s)
                    names << table.lineOrEmpty(lessonLine(w, d, s));
            }
    }
    // The bell times are read even when the lesson table is missing; an unreadable bell-times file
    // throws from here.
    t.times = timetable::bellTimesIn(folderText(folder));
    return t;
}

// Each slot name is hashed with a newline after it, so "AB" followed by an empty slot differs from
// "A" followed by "B". Bell times add HH:mm of each start and end, so seconds and reminder minutes
// do not change the hash.
QString fingerprint(const Timetable& t)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int w = 0; w < 2; ++w)
        for (int d = 0; d < 6; ++d)
            for (int s = 0; s < kLessonSlotsPerDay; ++s) {
                hash.addData(slotName(t.lessons[size_t(w)][size_t(d)], s).toUtf8());
                hash.addData(QByteArrayView("\n"));
            }
    for (int d = 0; d < BellTimes::kSchoolDays; ++d)
        for (const BellTimes::Slot& slot : t.times.times(d))
            hash.addData((slot.start.toString(u"HH:mm") + slot.end.toString(u"HH:mm")).toLatin1());
    return QString::fromLatin1(hash.result().toHex());
}

// Lists one line per changed slot, in week, day and slot order. Bell-time changes come last as one
// line, either general when every school day changed or naming the days that did.
QStringList differences(const Timetable& from, const Timetable& to)
{
    QStringList lines;
    for (int w = 0; w < 2; ++w)
        for (int d = 0; d < 6; ++d)
            for (int s = 0; s < kLessonSlotsPerDay; ++s) {
                const QString before = slotName(from.lessons[size_t(w)][size_t(d)], s);
                const QString after = slotName(to.lessons[size_t(w)][size_t(d)], s);
                if (before != after)
                    //: "Friday, second week: Chemistry → Physics"
                    lines << Text::tr("%1, %2: %3 \u2192 %4").arg(dayText(d), weekText(w), shown(before), shown(after));
            }
    QStringList days;
    for (int d = 0; d < BellTimes::kSchoolDays; ++d)
        if (from.times.times(d) != to.times.times(d))
            days << dayText(d);
    if (days.size() == BellTimes::kSchoolDays)
        lines << Text::tr("The bell times change");
    else if (!days.isEmpty())
        lines << Text::tr("The bell times change: %1").arg(days.join(QStringLiteral(", ")));
    return lines;
}

QString summaryOf(const QStringList& changes, int lines)
{
    if (changes.size() <= lines)
        return changes.join(u'\n');
    return (changes.mid(0, lines) << Text::tr("…and %n more", nullptr, int(changes.size() - lines))).join(u'\n');
}

void applyTimetable(const DataFolder& folder, const Timetable& timetable, const QString& cause)
{
    // The captions and the fifth line of each day stay as the file has them;
    // a missing lesson table starts empty.
    LessonTableContent content;
    // Stays empty when the file is missing, so the captions and extra lines come out empty.
    LessonTable old;
    const QString lessonsPath = folder.file(files::kLessons);
    if (QFile::exists(lessonsPath))
        old = LessonTable::read(lessonsPath);
    content.caption1 = old.lineOrEmpty(weekCaptionLine(0));
    content.caption2 = old.lineOrEmpty(weekCaptionLine(1));
    for (int w = 0; w < 2; ++w)
        for (int d = 0; d < 6; ++d) {
            QStringList day;
            for (int s = 0; s < kLessonSlotsPerDay; ++s)
                day << slotName(timetable.lessons[size_t(w)][size_t(d)], s);
            // The line just past the lesson slots is copied from the old file rather than from the
            // timetable.
            day << old.lineOrEmpty(lessonLine(w, d, kLessonSlotsPerDay));
            content.days[size_t(contentDayIndex(w, d))] = day;
        }
    BellTimes times = timetable.times;
    try {
        // The reminder minutes come from the bell times in the folder, not from the timetable
        // being applied.
        times.remindMinutes = timetable::bellTimesIn(folderText(folder)).remindMinutes;
    } catch (const Error&) {
        times.remindMinutes = 0; // a file that cannot be read is replaced, reminders off
    }
    // Everything is settled before the first write.
    const QByteArray lessonBytes = lessonTableBytes(content);
    const QByteArray bellBytes = BellTimesFile::bytes(times);
    Change change(folder, cause);
    change.save(BellTimesFile::kName, bellBytes);
    change.save(files::kLessons, lessonBytes);
    change.commit();
}

QString changeCause(const QString& address)
{
    return Text::tr("Subscription: %1").arg(address);
}

QString addressProblem(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https" && scheme != u"http"))
        return Text::tr("“%1” is not an address of a file on the web: it must start with https://").arg(address);
    // A password would lie in the subscription file in the clear.
    if (!url.userInfo().isEmpty())
        return Text::tr("The address must not hold a user name or password.");
    // A plain http address passes only when its host is a local literal or a local name.
    if (scheme == u"http" && !isLocalAddressLiteral(url.host()) && !isLocalName(url.host()))
        return Text::tr("Only a server of the local network may be reached by http://; use https:// for “%1”.")
            .arg(url.host());
    return {};
}

void subscribe(const DataFolder& folder, const QString& address)
{
    const QString problem = addressProblem(address);
    if (!problem.isEmpty())
        throw Error(problem);
    std::optional<SubscriptionState> state;
    try {
        state = SubscriptionFile::read(folder);
    } catch (const Error&) {
        // A damaged file is replaced by the new subscription.
    }
    // The same address keeps its stored state (validators, pending and declined timetables); any
    // other address starts from an empty state.
    if (!state || state->address != address)
        state = SubscriptionState{};
    state->address = address;
    SubscriptionFile::write(folder, *state);
}

void unsubscribe(const DataFolder& folder)
{
    SubscriptionFile::remove(folder);
}

bool takePending(const DataFolder& folder, const QDateTime& now)
{
    std::optional<SubscriptionState> state = SubscriptionFile::read(folder);
    if (!state || !state->pending)
        return false;
    applyTimetable(folder, state->pending->timetable, changeCause(state->address));
    // The applied fingerprint is taken from the files as written, so it matches what readTimetable
    // gives at the next check.
    state->applied = fingerprint(readTimetable(folder));
    state->changed = now;
    state->declined.clear();
    state->pending.reset();
    SubscriptionFile::write(folder, *state);
    return true;
}

bool keepOwn(const DataFolder& folder)
{
    std::optional<SubscriptionState> state = SubscriptionFile::read(folder);
    if (!state || !state->pending)
        return false;
    // fetch skips a fetched timetable whose fingerprint equals `declined`, so the same one is not
    // offered again.
    state->declined = state->pending->fingerprint;
    state->pending.reset();
    SubscriptionFile::write(folder, *state);
    return true;
}

} // namespace dayloom::subscription
