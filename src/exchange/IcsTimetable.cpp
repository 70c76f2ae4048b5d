/*
 * Turns an iCalendar byte stream into a compact CSES JSON document of a two-week timetable. toCses
 * parses it with libical, first records the UID and wall start of every RECURRENCE-ID override in
 * Expansion::replaced, then runs expand over every VEVENT so that occurrences from the events' own
 * start, rules and added dates skip those keys. take keeps only what falls in the window. The
 * occurrences are grouped into slots keyed by (week, weekday, start, end). Slots that recur at
 * least a third as often as the busiest slot of their week become classes, and the rest are only
 * counted for the notes.
 */
#include "exchange/IcsTimetable.h"

#include "exchange/Cses.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <memory>

namespace dayloom {

namespace {

// Gives the helpers of this file tr() under the dayloom::IcsTimetable translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(dayloom::IcsTimetable)
};

// A recurrence that never reaches the window (a rule from decades ago) is
// given up after this many occurrences.
constexpr int kMaxSteps = 20000;

// One timed instance of an event after expansion, before it is sorted into a slot.
struct Occurrence {
    QDateTime start; // wall time of the school
    // Whole minutes of the event's duration: the seconds from libical divided by 60 with the
    // remainder dropped.
    int minutes = 0;
    QString summary;
};

// The wall time of an iCalendar time: a time of a named zone or a floating
// one as written (the school's own clock), a UTC time in this computer's zone.
QDateTime wallTime(const icaltimetype& t)
{
    // The fields are taken as written, so a time given with a TZID keeps its zone's wall clock and
    // is never converted.
    QDateTime written(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
    // A UTC time is shifted into this computer's zone. For example, 07:00 UTC becomes 08:00 where
    // the local offset is one hour.
    if (icaltime_is_utc(t))
        return QDateTime(written.date(), written.time(), Qt::UTC).toLocalTime();
    return written;
}

// Lets unique_ptr free the parsed calendar with libical's own free function.
struct CalendarDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// The state that toCses and every expand and take call share: the window, the occurrences kept so
// far, the keys of overridden occurrences, and a count of all-day events.
struct Expansion {
    QDate from;
    QDate to; // exclusive
    QList<Occurrence> occurrences;
    // UID and wall start of the occurrences moved or cancelled by an
    // event of their own (RECURRENCE-ID).
    QSet<QString> replaced;
    // Counts the events whose DTSTART is a date without a time. They only feed a note.
    int allDay = 0;
};

// Joins the UID and the ISO wall start with a newline, as in "uid\nYYYY-MM-DDTHH:mm:ss". It is
// built the same way for RECURRENCE-ID values and for generated starts, so the two can match.
QString key(const QString& uid, const QDateTime& start)
{
    return uid + u'\n' + start.toString(Qt::ISODate);
}

// Keeps an occurrence only when its date lies in [from, to) and its exact start is not excluded.
// Master occurrences also need their key to be absent from replaced. An override passes an empty
// exclusion set and master false, so it is kept whenever it is in the window.
void take(Expansion& e, const QDateTime& start, int minutes, const QString& summary, const QString& uid,
          const QSet<QDateTime>& excluded, bool master)
{
    if (start.date() < e.from || start.date() >= e.to || excluded.contains(start))
        return;
    if (master && e.replaced.contains(key(uid, start)))
        return;
    e.occurrences.append({start, minutes, summary});
}

// Turns one VEVENT into occurrences, in this order: a null start is ignored, and an all-day event
// is counted and stops. An event without a title, with a length under one minute or of a day or
// more, or cancelled, is dropped. An override adds only its own start. Any other event gathers its
// EXDATEs, then adds DTSTART alone or the RRULE's starts, then its RDATEs.
void expand(icalcomponent* event, Expansion& e)
{
    const icaltimetype dtstart = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(dtstart))
        return;
    // Counted before the summary check, so an all-day event without a title still reaches the
    // note.
    if (dtstart.is_date) {
        ++e.allDay;
        return;
    }
    const char* summaryText = icalcomponent_get_summary(event);
    // simplified() collapses runs of whitespace, so "Maths " and "Maths" count as the same summary
    // in a slot.
    const QString summary = QString::fromUtf8(summaryText ? summaryText : "").simplified();
    const char* uidText = icalcomponent_get_uid(event);
    const QString uid = QString::fromUtf8(uidText ? uidText : "");
    // For example, 5400 seconds give 90 minutes, and anything under 60 seconds gives 0 and is
    // dropped below.
    const int minutes = icaldurationtype_as_int(icalcomponent_get_duration(event)) / 60;
    const bool isOverride = !icaltime_is_null_time(icalcomponent_get_recurrenceid(event));
    if (summary.isEmpty() || minutes <= 0 || minutes >= 24 * 60
        || icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return;
    // toCses put this override's RECURRENCE-ID key into replaced, so the master skips the old
    // start and this event adds the new one. A cancelled override has already returned above,
    // which removes the occurrence altogether.
    if (isOverride) {
        take(e, wallTime(dtstart), minutes, summary, uid, {}, false);
        return;
    }

    QSet<QDateTime> excluded;
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        // EXDATEs are matched in take by exact wall start, so an EXDATE with a time must equal the
        // generated start to the second.
        const icaltimetype t = icalproperty_get_exdate(p);
        // A date alone excludes the occurrence of that day.
        excluded.insert(t.is_date ? QDateTime(QDate(t.year, t.month, t.day), wallTime(dtstart).time()) : wallTime(t));
    }
    // Only the first RRULE of the event is expanded.
    icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!rule) {
        take(e, wallTime(dtstart), minutes, summary, uid, excluded, true);
    } else {
        // When libical cannot build the iterator, the event adds neither its DTSTART nor any rule
        // occurrence, only its RDATEs.
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(rule), dtstart);
        if (it) {
            // Steps spent before the window still count. A daily rule that began about sixty years
            // earlier needs more than 20000 steps and never reaches the window.
            for (int step = 0; step < kMaxSteps; ++step) {
                const icaltimetype t = icalrecur_iterator_next(it);
                if (icaltime_is_null_time(t))
                    break;
                const QDateTime start = wallTime(t);
                // The iterator yields starts in ascending order, so the first one on or after `to`
                // ends the loop. Starts before `from` are passed on and dropped by take.
                if (start.date() >= e.to)
                    break;
                take(e, start, minutes, summary, uid, excluded, true);
            }
            icalrecur_iterator_free(it);
        }
    }
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype d = icalproperty_get_rdate(p);
        // An RDATE holds either a date-time or a period; a period contributes its start. RDATEs
        // with a date alone are skipped.
        const icaltimetype t = icaltime_is_null_time(d.time) ? d.period.start : d.time;
        if (!icaltime_is_null_time(t) && !t.is_date)
            take(e, wallTime(t), minutes, summary, uid, excluded, true);
    }
}

// Always writes seconds, for example 08:00:00, the form the start and end times take in the CSES
// document.
QString timeText(const QTime& t)
{
    return t.toString(u"HH:mm:ss");
}

} // namespace

// Looks only at the first 64 bytes. It skips a UTF-8 byte-order mark, trims leading whitespace and
// compares in upper case, so " begin:vcalendar" is accepted.
bool IcsTimetable::looksLikeCalendar(QByteArrayView bytes)
{
    QByteArrayView head = bytes.first(qMin<qsizetype>(bytes.size(), 64));
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    return QByteArray(head.data(), head.size()).trimmed().toUpper().startsWith("BEGIN:VCALENDAR");
}

// Long on purpose: the events gathered, counted by week and turned into the table share the maps
// of occurrences; the comments inside name the steps.
// NOLINTNEXTLINE(readability-function-size)
IcsTimetable::Result IcsTimetable::toCses(QByteArrayView bytes, const SchoolYear& year, QDate today)
{
    // libical keeps its error in a global; a file it cannot parse gives no
    // calendar, or one without events.
    const QByteArray text(bytes.data(), bytes.size()); // ends with a NUL
    // A file whose top component is not VCALENDAR, such as a lone VEVENT, is rejected like one
    // that does not parse.
    std::unique_ptr<icalcomponent, CalendarDeleter> calendar(icalparser_parse_string(text.constData()));
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        throw CsesError(Text::tr("This is not an iCalendar file."));

    Expansion e;
    // The window starts on the Monday of the anchor in force on `today` and spans kWeeks weeks.
    // With 20 weeks, `to` is `from` plus 140 days and is exclusive.
    e.from = year.anchorOn(today).monday();
    e.to = e.from.addDays(7 * kWeeks);
    // Moved and cancelled occurrences first, so the rules skip them.
    for (icalcomponent* c = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        const icaltimetype id = icalcomponent_get_recurrenceid(c);
        if (!icaltime_is_null_time(id)) {
            const char* uid = icalcomponent_get_uid(c);
            // The RECURRENCE-ID goes through wallTime like every generated start, so the keys
            // compare equal.
            e.replaced.insert(key(QString::fromUtf8(uid ? uid : ""), wallTime(id)));
        }
    }
    for (icalcomponent* c = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT))
        expand(c, e);

    // (week, weekday, start, end) -> summary -> dates; holidays hold no lessons.
    struct Slot {
        // How many occurrences in this slot carried each summary. The class's name is chosen from
        // these counts.
        QMap<QString, int> summaries;
        // Distinct dates, so two events in the same slot on the same day count once towards how
        // regular the slot is.
        QSet<QDate> dates;
        QDate first;
    };
    // The QMap sorts by week, weekday, start and end, which fixes the order of the classes within
    // each schedule.
    QMap<std::tuple<int, int, QTime, QTime>, Slot> found;
    int sundays = 0;
    for (const Occurrence& o : std::as_const(e.occurrences)) {
        const QDate date = o.start.date();
        // Holidays are skipped before any counting, so lessons that fall on them count neither
        // towards regularity nor as one-off events.
        if (year.isHoliday(date))
            continue;
        // Maps dayOfWeek 1..7 to 0..6; Sunday, 6, is only counted for a note.
        const int weekday = date.dayOfWeek() - 1;
        if (weekday == 6) {
            ++sundays;
            continue;
        }
        // The end is the start plus the length, so two events that start together but last
        // differently fall into separate slots.
        Slot& s = found[{year.weekOn(date), weekday, o.start.time(), o.start.time().addSecs(o.minutes * 60)}];
        ++s.summaries[o.summary];
        s.dates.insert(date);
        if (!s.first.isValid() || date < s.first)
            s.first = date;
    }
    if (found.isEmpty())
        throw CsesError(Text::tr("The calendar has no lessons in the %1 weeks from %2 on.")
                            .arg(kWeeks)
                            .arg(QLocale().toString(e.from, QLocale::ShortFormat)));

    // The most regular lesson of each week (first, second) sets how often a
    // lesson comes.
    QHash<int, qsizetype> mostRegular;
    // For each week, the largest number of distinct dates reached by any slot of that week.
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        mostRegular[std::get<0>(it.key())] = qMax(mostRegular.value(std::get<0>(it.key())), it->dates.size());
    Result result;
    int oneOff = 0;
    QJsonArray schedules;
    QSet<QString> subjects;
    QJsonArray subjectList;
    QMap<std::pair<int, int>, QJsonArray> classes;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        const auto& [week, weekday, start, end] = it.key();
        // For example, if the busiest slot of a week has 10 dates, a slot with 3 dates is dropped
        // (9 < 10) and one with 4 is kept (12 ≥ 10). The note counts the dropped slots' dates, not
        // events.
        if (it->dates.size() * 3 < mostRegular.value(week)) {
            oneOff += int(it->dates.size());
            continue;
        }
        QString name;
        int count = 0;
        // Takes the most frequent summary. On a tie the strict comparison keeps the one that comes
        // first in QMap key order.
        for (auto s = it->summaries.cbegin(); s != it->summaries.cend(); ++s)
            if (s.value() > count) {
                count = s.value();
                name = s.key();
            }
        // Each subject name is listed once, in the order in which a kept slot first names it.
        if (!subjects.contains(name)) {
            subjects.insert(name);
            subjectList.append(QJsonObject{{QStringLiteral("name"), name}});
        }
        classes[{week, weekday}].append(QJsonObject{{QStringLiteral("subject"), name},
                                                    {QStringLiteral("start_time"), timeText(start)},
                                                    {QStringLiteral("end_time"), timeText(end)}});
    }
    // One schedule per (week, weekday). For week 0 and weekday 2 the name is "1-3" and enable_day
    // is 3. Week 0 is marked odd and any other week even.
    for (auto it = classes.cbegin(); it != classes.cend(); ++it)
        schedules.append(QJsonObject{
            {QStringLiteral("name"), QStringLiteral("%1-%2").arg(it.key().first + 1).arg(it.key().second + 1)},
            {QStringLiteral("enable_day"), it.key().second + 1},
            {QStringLiteral("weeks"), it.key().first == 0 ? QStringLiteral("odd") : QStringLiteral("even")},
            {QStringLiteral("classes"), it.value()}});
    if (oneOff > 0)
        result.notes << Text::tr("%n event(s) that do not recur were left out (moved lessons, exams, …).", nullptr,
                                 oneOff);
    if (sundays > 0)
        result.notes << Text::tr("%n event(s) on Sundays were left out.", nullptr, sundays);
    if (e.allDay > 0)
        result.notes << Text::tr("%n all-day event(s) were left out.", nullptr, e.allDay);
    // JSON is YAML: the CSES reader takes it as it is.
    const QJsonObject document{{QStringLiteral("version"), 1},
                               {QStringLiteral("subjects"), subjectList},
                               {QStringLiteral("schedules"), schedules}};
    // Compact JSON without indentation; the version is always 1.
    result.cses = QJsonDocument(document).toJson(QJsonDocument::Compact);
    return result;
}

} // namespace dayloom
