/*
 * Turns the lesson table and the bell times into an iCalendar text. It writes a VTIMEZONE for the
 * zone, then one event repeating every two weeks for each non-empty lesson in each stretch between
 * week anchors, with holiday and make-up dates left out, then single events for make-up days that
 * run another weekday's lessons. ContentWriter folds every line. escapedText and paramValue shape
 * values for the format, and the onset and rule helpers describe the zone's offset changes.
 * write() passes the finished bytes to saveFileAtomically.
 */
#include "exchange/CalendarExport.h"

#include "data/WeekAnchor.h"
#include "io/AtomicFile.h"

#include <QCoreApplication>
#include <QList>

#include <algorithm>

#include <optional>

#include <utility>

namespace dayloom {

namespace {

// Content lines of at most 75 octets, CR LF after each; a longer line goes on
// after CR LF and one blank, never inside a UTF-8 sequence.
class ContentWriter {
public:
    // The limit counts bytes. A cut that lands on a continuation byte (10xxxxxx) moves back to the
    // start of its character. The first piece takes 75 bytes and each continued piece 74, because
    // its leading blank counts: a 160-byte line goes out as 75, 74 and 11.
    void line(const QString& text)
    {
        const QByteArray bytes = text.toUtf8();
        qsizetype at = 0;
        qsizetype room = 75;
        while (bytes.size() - at > room) {
            qsizetype cut = at + room;
            while (cut > at && (uchar(bytes[cut]) & 0xC0) == 0x80)
                --cut;
            out_ += bytes.mid(at, cut - at);
            out_ += "\r\n ";
            at = cut;
            room = 74;
        }
        out_ += bytes.mid(at);
        out_ += "\r\n";
    }

    QByteArray take() { return std::move(out_); }

private:
    QByteArray out_;
};

QString escapedText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u';': out += QLatin1String("\\;"); break;
        case u',': out += QLatin1String("\\,"); break;
        // A CR LF pair is one line break, so it becomes a single \n rather than two.
        case u'\r':
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += QLatin1String("\\n");
            break;
        case u'\n':
        case 0x0085:
        case 0x2028:
        case 0x2029: out += QLatin1String("\\n"); break;
        default:
            // Control characters are not allowed in a text value.
            out += (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F ? QChar(u' ') : c;
        }
    }
    return out;
}

// A parameter value with a character that ends parameters must be quoted.
QString paramValue(const QString& value)
{
    // A quoted value cannot hold a double quote, so any quote is dropped before the value is
    // wrapped.
    if (value.contains(u':') || value.contains(u';') || value.contains(u','))
        return u'"' + QString(value).remove(u'"') + u'"';
    return value;
}

QString localStamp(const QDate& date, const QTime& time)
{
    // This is the local form without Z; the TZID parameter written beside it gives the zone.
    return date.toString(QStringLiteral("yyyyMMdd")) + u'T' + time.toString(QStringLiteral("HHmmss"));
}

QString utcOffset(int seconds)
{
    // The offset is written as sign, hours and minutes, with seconds only when nonzero: 19800
    // gives "+0530", -3600 gives "-0100" and 3690 gives "+010130".
    const QChar sign = seconds < 0 ? u'-' : u'+';
    seconds = qAbs(seconds);
    QString text = QStringLiteral("%1%2%3")
                       .arg(sign)
                       .arg(seconds / 3600, 2, 10, QChar(u'0'))
                       .arg(seconds / 60 % 60, 2, 10, QChar(u'0'));
    if (seconds % 60)
        text += QStringLiteral("%1").arg(seconds % 60, 2, 10, QChar(u'0'));
    return text;
}

// The table is indexed by QDate::dayOfWeek, from 1 Monday to 7 Sunday; entry 0 is never used.
const char* const kWeekdayCodes[8] = {"", "MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// One change of the zone's offset.
struct Onset {
    QDateTime utc;
    // before and after are offsets from UTC in seconds, on either side of the change.
    int before = 0;
    int after = 0;
    bool daylight = false;
    QString abbreviation;

    // The wall-clock time at which it happens, on the clock before the change.
    QDateTime localBefore() const { return utc.toOffsetFromUtc(before); }
};

// A yearly onset by month, weekday and its place in the month: 1..4, or -1
// for the last.
struct YearlyRule {
    int month = 0;
    int weekday = 0;
    int nth = 0;
    QTime time;

    QDate dateIn(int year) const
    {
        // The nth weekday is found as the days to the first such weekday plus whole weeks. For a
        // month starting on a Wednesday (3), Sunday (7) first falls 4 days on, on the 5th; nth 2
        // gives the 12th. A date that spills into the next month is invalid.
        if (nth > 0) {
            const QDate first(year, month, 1);
            const QDate d = first.addDays((weekday - first.dayOfWeek() + 7) % 7 + 7 * (nth - 1));
            return d.month() == month ? d : QDate();
        }
        // For the last weekday, the count goes back from the month's last day. If that day is a
        // Thursday (4), Sunday (7) lies (4-7+7)%7 = 4 days earlier.
        const QDate last(year, month, QDate(year, month, 1).daysInMonth());
        return last.addDays(-((last.dayOfWeek() - weekday + 7) % 7));
    }

    QString rrule() const
    {
        // BYDAY puts the place before the weekday code: nth -1 with Sunday gives "-1SU".
        return QStringLiteral("RRULE:FREQ=YEARLY;BYMONTH=%1;BYDAY=%2%3")
            .arg(month)
            .arg(nth)
            .arg(QLatin1String(kWeekdayCodes[weekday]));
    }
};

QList<Onset> onsetsBetween(const QTimeZone& zone, const QDateTime& from, const QDateTime& to)
{
    QList<Onset> onsets;
    for (const QTimeZone::OffsetData& t : zone.transitions(from, to)) {
        Onset o;
        o.utc = t.atUtc.toUTC();
        // The offset before the change is read one second earlier, because the transition carries
        // only the offset after it. A change that keeps the offset, where only the name or the
        // daylight flag moves, is dropped.
        o.before = zone.offsetFromUtc(o.utc.addSecs(-1));
        o.after = t.offsetFromUtc;
        o.daylight = t.daylightTimeOffset != 0;
        o.abbreviation = t.abbreviation;
        if (o.before != o.after)
            onsets.append(o);
    }
    return onsets;
}

bool ruleHolds(const QTimeZone& zone, const YearlyRule& rule, const Onset& onset, int year)
{
    const QDate date = rule.dateIn(year);
    if (!date.isValid())
        return false;
    // The rule's wall-clock time is read on the old offset, as the onset's own time was. The
    // zone's next change must then fall exactly at that instant, go to the same offset and come
    // from the same one.
    const QDateTime utc = QDateTime(date, rule.time, QTimeZone(onset.before)).toUTC();
    const QTimeZone::OffsetData next = zone.nextTransition(utc.addSecs(-1));
    return next.atUtc.isValid() && next.atUtc == utc && next.offsetFromUtc == onset.after
           && zone.offsetFromUtc(utc.addSecs(-1)) == onset.before;
}

// The rule this onset follows in the next years, if it follows one.
std::optional<YearlyRule> yearlyRuleOf(const QTimeZone& zone, const Onset& onset)
{
    const QDateTime local = onset.localBefore();
    const QDate date = local.date();
    YearlyRule rule;
    rule.month = date.month();
    rule.weekday = date.dayOfWeek();
    rule.time = local.time();
    QList<int> places;
    // A date in the month's last seven days can be the last such weekday, and one in its first 28
    // days can be the first to fourth. So the 27th of a 31-day month tries -1 and then 4, while
    // the 29th tries only -1.
    if (date.day() + 7 > date.daysInMonth())
        places.append(-1);
    if ((date.day() - 1) / 7 + 1 <= 4)
        places.append((date.day() - 1) / 7 + 1);
    for (int nth : places) {
        rule.nth = nth;
        bool holds = true;
        // A rule is kept only if it matches the zone's real change in each of the next four years.
        for (int year = date.year() + 1; holds && year <= date.year() + 4; ++year)
            holds = ruleHolds(zone, rule, onset, year);
        if (holds)
            return rule;
    }
    return std::nullopt;
}

void observance(ContentWriter& out, bool daylight, const QDateTime& localStart, int from, int to,
                const QString& abbreviation, const QString& rrule)
{
    const QString kind = daylight ? QStringLiteral("DAYLIGHT") : QStringLiteral("STANDARD");
    out.line(QStringLiteral("BEGIN:") + kind);
    out.line(QStringLiteral("DTSTART:") + localStamp(localStart.date(), localStart.time()));
    out.line(QStringLiteral("TZOFFSETFROM:") + utcOffset(from));
    out.line(QStringLiteral("TZOFFSETTO:") + utcOffset(to));
    if (!rrule.isEmpty())
        out.line(rrule);
    if (!abbreviation.isEmpty())
        out.line(QStringLiteral("TZNAME:") + escapedText(abbreviation));
    out.line(QStringLiteral("END:") + kind);
}

// The zone's offsets from the year before `from` on: yearly rules where the
// changes follow one, otherwise each change of the next years by itself.
void timeZone(ContentWriter& out, const QTimeZone& zone, const QString& tzid, const QDateTime& from)
{
    out.line(QStringLiteral("BEGIN:VTIMEZONE"));
    out.line(QStringLiteral("TZID:") + tzid);

    // Rules are sought from the changes in the 366 days before this week's Monday.
    const QList<Onset> lastYear = onsetsBetween(zone, from.addDays(-366), from);
    QList<YearlyRule> rules;
    for (const Onset& onset : lastYear) {
        if (const std::optional<YearlyRule> rule = yearlyRuleOf(zone, onset))
            rules.append(*rule);
    }
    // The observances repeat by rule only when every change of that year follows one. A zone with
    // no change in that year takes the other branch.
    if (!lastYear.isEmpty() && rules.size() == lastYear.size()) {
        for (qsizetype i = 0; i < lastYear.size(); ++i) {
            const Onset& o = lastYear[i];
            observance(out, o.daylight, o.localBefore(), o.before, o.after, o.abbreviation, rules[i].rrule());
        }
    } else {
        const QList<Onset> onsets = onsetsBetween(zone, from.addDays(-366), from.addYears(6));
        // When no change falls at or before the start, an observance from 1970 with the current
        // offset covers the time before the first listed change. For a zone with no changes at
        // all, it covers all time.
        if (onsets.isEmpty() || onsets.first().utc > from) {
            const int offset = zone.offsetFromUtc(from);
            observance(out, zone.isDaylightTime(from), QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()),
                       offset, offset, zone.abbreviation(from), QString());
        }
        for (const Onset& o : onsets)
            observance(out, o.daylight, o.localBefore(), o.before, o.after, o.abbreviation, QString());
    }
    out.line(QStringLiteral("END:VTIMEZONE"));
}

// The calendar's name and the events' descriptions are in the interface
// language: the student reads them in the calendar beside the lesson names.
struct Text {
    // This type exists only to give Text::tr() the translation context.
    Q_DECLARE_TR_FUNCTIONS(dayloom::CalendarExport)
};

// The names are indexed by day, 0 Monday to 5 Saturday, and are translated only where they are
// used.
const char* const kDayNames[6] = {QT_TRANSLATE_NOOP("dayloom::CalendarExport", "Monday"),
                                  QT_TRANSLATE_NOOP("dayloom::CalendarExport", "Tuesday"),
                                  QT_TRANSLATE_NOOP("dayloom::CalendarExport", "Wednesday"),
                                  QT_TRANSLATE_NOOP("dayloom::CalendarExport", "Thursday"),
                                  QT_TRANSLATE_NOOP("dayloom::CalendarExport", "Friday"),
                                  QT_TRANSLATE_NOOP("dayloom::CalendarExport", "Saturday")};

} // namespace

CalendarExport::CalendarExport(LessonTable lessons, BellTimes times) : lessons_(std::move(lessons)), times_(times) {}

// Week and day are written one-based and the slot as given, so week 0, day 2, slot 3 yields
// "week1-day3-lesson3".
QString CalendarExport::uid(int week, int day, int slot)
{
    return QStringLiteral("dayloom-week%1-day%2-lesson%3@dayloom").arg(week + 1).arg(day + 1).arg(slot);
}

// Adding the stretch's first Monday keeps the series of later stretches apart from the first one's
// and from each other.
QString CalendarExport::uid(int week, int day, int slot, QDate from)
{
    return QStringLiteral("dayloom-week%1-day%2-lesson%3-from%4@dayloom")
        .arg(week + 1)
        .arg(day + 1)
        .arg(slot)
        .arg(from.toString(QStringLiteral("yyyyMMdd")));
}

QString CalendarExport::makeUpUid(QDate date, int slot)
{
    return QStringLiteral("dayloom-perenos-%1-lesson%2@dayloom")
        .arg(date.toString(QStringLiteral("yyyyMMdd")))
        .arg(slot);
}

QByteArray CalendarExport::text(QDate today, int currentWeek, const QTimeZone& zone, const QDateTime& stamp) const
{
    return text(today, SchoolYear(WeekAnchor(today, currentWeek)), zone, stamp);
}

// Long on purpose: the calendar written top to bottom, one event kind after the other, as a reader
// checks it against RFC 5545; its parts share the zone, stamp and uid counter.
// NOLINTNEXTLINE(readability-function-size)
QByteArray CalendarExport::text(QDate today, const SchoolYear& year, const QTimeZone& zone,
                                const QDateTime& stamp) const
{
    // An invalid zone, or one without an id, is written as UTC, and place falls back to UTC as
    // well, so the TZID and the offsets agree.
    const QString tzid = zone.isValid() && !zone.id().isEmpty() ? QString::fromUtf8(zone.id()) : QStringLiteral("UTC");
    const QTimeZone place = zone.isValid() ? zone : QTimeZone::utc();
    const QDate monday = WeekAnchor::mondayOf(today);
    const QString dtstamp = stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));

    ContentWriter out;
    out.line(QStringLiteral("BEGIN:VCALENDAR"));
    out.line(QStringLiteral("VERSION:2.0"));
    out.line(QStringLiteral("PRODID:-//Dayloom//Dayloom timetable//RU"));
    out.line(QStringLiteral("CALSCALE:GREGORIAN"));
    out.line(QStringLiteral("METHOD:PUBLISH"));
    out.line(QStringLiteral("X-WR-CALNAME:") + escapedText(Text::tr("Timetable")));
    out.line(QStringLiteral("X-WR-TIMEZONE:") + escapedText(tzid));
    timeZone(out, place, tzid, QDateTime(monday, QTime(0, 0), place));

    // This prefix, ending in the colon, goes before every local time in DTSTART, DTEND and EXDATE.
    const QString tzParam = QStringLiteral(";TZID=") + paramValue(tzid) + u':';

    // The dates the series leave out: holidays and make-up days (which run
    // other lessons). Only those matter that a series can reach.
    QDate lastException;
    // lastException is the latest holiday end or make-up date; the walk for left-out dates stops
    // there.
    for (const SchoolYear::Holidays& h : year.holidays())
        lastException = std::max(lastException, h.to);
    for (const SchoolYear::MakeUpDay& m : year.makeUpDays())
        lastException = std::max(lastException, m.date);
    const auto leftOut = [&year](QDate date) { return year.makeUpOn(date).has_value() || year.isHoliday(date); };

    // One stretch per anchor: this week's, then each later one.
    struct Stretch {
        QDate from;
        QDate until; // exclusive; invalid for the last
    };
    // Anchors on or before this Monday are ignored. With later anchor Mondays B and C, the
    // stretches are [this Monday, B), [B, C) and [C, open).
    QList<Stretch> stretches{{monday, QDate()}};
    for (const WeekAnchor& a : year.anchors()) {
        if (a.monday() > monday) {
            stretches.last().until = a.monday();
            stretches.append({a.monday(), QDate()});
        }
    }

    // Each event at the bell times of the weekday whose lessons it holds.
    const auto event = [&](const QString& id, QDate date, int day, int slot, const QString& name,
                           const QString& description, const QStringList& extra) {
        // Bell times are those of the weekday whose lessons the event holds, so a make-up day gets
        // the times of the weekday it runs.
        const BellTimes::Slot& times = times_.slot(day, slot);
        out.line(QStringLiteral("BEGIN:VEVENT"));
        out.line(QStringLiteral("UID:") + id);
        out.line(QStringLiteral("DTSTAMP:") + dtstamp);
        out.line(QStringLiteral("DTSTART") + tzParam + localStamp(date, times.start));
        out.line(QStringLiteral("DTEND") + tzParam + localStamp(date, times.end));
        for (const QString& line : extra)
            out.line(line);
        out.line(QStringLiteral("SUMMARY:") + escapedText(name));
        out.line(QStringLiteral("DESCRIPTION:") + escapedText(description));
        out.line(QStringLiteral("END:VEVENT"));
    };
    const auto describe = [this](int week, int day, int slot) {
        const QString caption = lessons_.line(weekCaptionLine(week)).trimmed();
        QString description = Text::tr("Lesson %1, %2").arg(slot).arg(Text::tr(kDayNames[day]));
        if (!caption.isEmpty())
            description += QStringLiteral(", ") + caption;
        return description;
    };

    for (qsizetype k = 0; k < stretches.size(); ++k) {
        const Stretch& stretch = stretches[k];
        for (int week = 0; week < 2; ++week) {
            // Each week's series begins on the stretch's first Monday that belongs to that week.
            // If the stretch starts in week 1, week 0's series starts seven days later. A stretch
            // that ends before that Monday has no series for that week.
            const QDate firstMonday = stretch.from.addDays(year.weekOn(stretch.from) == week ? 0 : 7);
            if (stretch.until.isValid() && firstMonday >= stretch.until)
                continue;
            for (int day = 0; day < 6; ++day) {
                for (int slot = 1; slot <= BellTimes::kSlots; ++slot) {
                    // Slot numbers start at 1, while the lines of a day's block start at its first
                    // line.
                    const QString name = lessons_.line(dayBlockStart(week, day) + slot - 1).trimmed();
                    if (name.isEmpty())
                        continue;
                    const QDate date = firstMonday.addDays(day);
                    QStringList extra;
                    // The table holds two alternating weeks, so each lesson recurs every second
                    // week.
                    QString rule = QStringLiteral("RRULE:FREQ=WEEKLY;INTERVAL=2");
                    if (stretch.until.isValid()) {
                        // UNTIL of a zoned series is in UTC: the end of the
                        // stretch's last day.
                        const QDateTime end(stretch.until.addDays(-1), QTime(23, 59, 59), place);
                        // UNTIL is written in UTC, so the stretch's last day at 23:59:59 local
                        // time is converted first.
                        rule +=
                            QStringLiteral(";UNTIL=") + end.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
                    }
                    extra.append(rule);
                    // The walk steps through the series' own dates, 14 days apart, until it passes
                    // the last exception or the end of the stretch. Each excluded date carries the
                    // slot's start time so that it matches the DTSTART.
                    for (QDate d = date;
                         d.isValid() && d <= lastException && (!stretch.until.isValid() || d < stretch.until);
                         d = d.addDays(14)) {
                        if (leftOut(d))
                            extra.append(QStringLiteral("EXDATE") + tzParam
                                         + localStamp(d, times_.slot(day, slot).start));
                    }
                    // Only the first stretch keeps the id without a date.
                    const QString id = k == 0 ? uid(week, day, slot) : uid(week, day, slot, stretch.from);
                    event(id, date, day, slot, name, describe(week, day, slot), extra);
                }
            }
        }
    }

    QList<SchoolYear::MakeUpDay> makeUps = year.makeUpDays();
    // Make-up days are sorted so that their events come out in date order.
    std::sort(makeUps.begin(), makeUps.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
    for (const SchoolYear::MakeUpDay& m : makeUps) {
        // Make-up days before this week's Monday get no event.
        if (m.date < monday)
            continue;
        const SchoolDay day = year.dayOn(m.date);
        for (int slot = 1; slot <= BellTimes::kSlots; ++slot) {
            // The lessons come from the week that the date itself falls in, on the weekday that
            // the make-up day runs.
            const QString name = lessons_.line(dayBlockStart(day.week, m.runs) + slot - 1).trimmed();
            if (!name.isEmpty())
                event(makeUpUid(m.date, slot), m.date, m.runs, slot, name, describe(day.week, m.runs, slot), {});
        }
    }
    out.line(QStringLiteral("END:VCALENDAR"));
    return out.take();
}

void CalendarExport::write(const QString& path, QDate today, int currentWeek, const QTimeZone& zone,
                           const QDateTime& stamp) const
{
    // The calendar is built with the year anchored by today's week number alone, then written
    // through saveFileAtomically.
    saveFileAtomically(path, text(today, currentWeek, zone, stamp));
}

void CalendarExport::write(const QString& path, QDate today, const SchoolYear& year, const QTimeZone& zone,
                           const QDateTime& stamp) const
{
    saveFileAtomically(path, text(today, year, zone, stamp));
}

} // namespace dayloom
