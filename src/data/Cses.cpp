/*
 * Converts between the widget's lesson table and CSES timetable YAML. write walks both weeks and
 * six days of the table, collects the distinct subject names and emits a version-1 document with
 * one schedule per day, or one per week when the two weeks differ. read and overfullDays both go
 * through parse, which checks the whole file and throws CsesError naming the line and key path of
 * the first problem. read then trims or refuses days with more than kSlots classes, works out the
 * bell times and fills each week's day rows.
 */
#include "data/Cses.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <map>
#include <optional>

namespace dayloom {

namespace {

// The messages a refused file gets and the notes of an import, in the
// interface language.
struct Text {
    // Gives tr() the context "dayloom::Cses", so the texts marked with QT_TRANSLATE_NOOP under
    // that context below are found at run time.
    Q_DECLARE_TR_FUNCTIONS(dayloom::Cses)
};

// Indexed 0 Monday to 6 Sunday; these are only marked for translation here, and dayName translates
// them when a message needs one.
const char* const kDayNames[7] = {
    QT_TRANSLATE_NOOP("dayloom::Cses", "Monday"),    QT_TRANSLATE_NOOP("dayloom::Cses", "Tuesday"),
    QT_TRANSLATE_NOOP("dayloom::Cses", "Wednesday"), QT_TRANSLATE_NOOP("dayloom::Cses", "Thursday"),
    QT_TRANSLATE_NOOP("dayloom::Cses", "Friday"),    QT_TRANSLATE_NOOP("dayloom::Cses", "Saturday"),
    QT_TRANSLATE_NOOP("dayloom::Cses", "Sunday")};
// Schedule names the export writes into the file: data, in one language.
const char16_t* const kDayCaptions[6] = {u"Понедельник", u"Вторник", u"Среда",    // not interface text
                                         u"Четверг",     u"Пятница", u"Суббота"}; // not interface text

// Callers pass Schedule::day, which parse keeps in 0..6.
QString dayName(int day)
{
    return Text::tr(kDayNames[day]);
}

// Week 0 is the odd (first) week and 1 the even one, as parse maps "odd" to 0 and "even" to 1.
QString weekWords(int week)
{
    return week == 0 ? Text::tr("odd weeks (the first)") : Text::tr("even weeks (the second)");
}

// Always writes seconds, so 08:30 becomes "08:30:00", a form timeOf reads back.
std::string timeText(QTime t)
{
    return t.toString(QStringLiteral("HH:mm:ss")).toStdString();
}

// yaml-cpp scalars are byte strings; they are taken as UTF-8, which parse has checked for the
// whole file before loading it.
QString fromStd(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Where a value stands, for messages: "Line 7, schedules[1].enable_day".
class Place {
public:
    // Mark().line counts from 0 and is negative when the node carries no position; fail adds 1 and
    // leaves the line out in the negative case.
    Place(const YAML::Node& node, QString path) : line_(node.Mark().line), path_(std::move(path)) {}

    // Always throws; [[noreturn]] lets callers such as timeOf end after it without a return.
    [[noreturn]] void fail(const QString& problem) const
    {
        if (line_ >= 0)
            throw CsesError(Text::tr("Line %1, %2: %3").arg(line_ + 1).arg(path_, problem));
        throw CsesError(QStringLiteral("%1: %2").arg(path_, problem));
    }

private:
    int line_;
    QString path_;
};

// Indexing a const node does not add the key: an absent key gives an invalid node, which fails
// here when required and is otherwise returned for the caller to test.
YAML::Node child(const YAML::Node& map, const char* key, const QString& path, bool required = true)
{
    const YAML::Node node = map[key];
    // Spelled out: lupdate takes this function for a member of YAML and
    // would file the text under the wrong context.
    if (!node && required)
        Place(map, path).fail(QCoreApplication::translate("dayloom::Cses", "no key %1").arg(QLatin1String(key)));
    return node;
}

// A key with no value is a null node, not a scalar, so it fails here too.
QString scalarText(const YAML::Node& node, const QString& path)
{
    if (!node.IsScalar())
        Place(node, path).fail(Text::tr("expected a value, not a list or a map"));
    return fromStd(node.Scalar());
}

// "HH:MM:SS", "HH:MM", "H:MM", or whole seconds since midnight (what YAML
// 1.1 readers make of an unquoted 08:30:00). Seconds are dropped: the bells
// ring on whole minutes.
QTime timeOf(const YAML::Node& node, const QString& path)
{
    // One or two hour digits, two minute digits and optional two second digits, with blanks
    // allowed around them.
    static const QRegularExpression clock(QStringLiteral("^\\s*([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?\\s*$"));
    // Up to five digits, since 86399, the last second of a day, has five.
    static const QRegularExpression seconds(QStringLiteral("^\\s*[0-9]{1,5}\\s*$"));
    const QString text = scalarText(node, path);
    if (const QRegularExpressionMatch m = clock.match(text); m.hasMatch()) {
        const int h = m.captured(1).toInt();
        const int min = m.captured(2).toInt();
        const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        // "24:00" or "8:75" fall through to the error; "8:05:59" gives 08:05.
        if (h < 24 && min < 60 && s < 60)
            return QTime(h, min);
    } else if (seconds.match(text).hasMatch()) {
        const int s = text.trimmed().toInt();
        // For example 30600 gives 30600 / 3600 = 8 hours and 30600 / 60 = 510, 510 % 60 = 30
        // minutes: 08:30.
        if (s < 24 * 3600)
            return QTime(s / 3600, s / 60 % 60);
    }
    // Reached for text that matches neither form or is out of range.
    Place(node, path).fail(Text::tr("“%1” is not a time (expected HH:MM:SS)").arg(text));
}

// One lesson as parsed: trimmed subject, whole-minute start and end, with the end after the start.
struct Class {
    QString subject;
    QTime start;
    QTime end;
};

// The day comes from enable_day, the weeks are {0, 1}, {0} or {1}, and the classes end up sorted
// by start; the node stays so later checks can point at the schedule's line.
struct Schedule {
    QString name;
    int day = 0; // 0 Monday .. 6 Sunday
    QList<int> weeks;
    QList<Class> classes;
    YAML::Node node;
};

// The schedules with Sunday ones left out, and the notes saying what was left out.
struct Parsed {
    QList<Schedule> schedules;
    QStringList notes;
};

Parsed parse(QByteArrayView bytes)
{
    // Checked before decoding or loading YAML, so an oversized file is refused without reading it.
    if (bytes.size() > Cses::kMaxBytes)
        throw CsesError(Text::tr("The file is larger than %1 KiB: it is not a timetable").arg(Cses::kMaxBytes / 1024));
    QByteArrayView text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    {
        // The text is decoded only to check it: invalid UTF-8 or a NUL character refuses the file,
        // and the YAML reader then gets the bytes themselves.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(text);
        if (utf8.hasError() || decoded.contains(QChar(0)))
            throw CsesError(Text::tr("The file is not UTF-8 text: it is not a CSES timetable"));
    }

    YAML::Node root;
    try {
        // A YAML error becomes a CsesError whose line is counted from 1.
        root = YAML::Load(std::string(text.data(), size_t(text.size())));
    } catch (const YAML::Exception& e) {
        throw CsesError(Text::tr("Line %1: the file cannot be read as YAML (%2)")
                            .arg(e.mark.line + 1)
                            .arg(QString::fromStdString(e.msg)));
    }
    // An empty file or a lone scalar also gives a root that is not a map.
    if (!root.IsMap())
        throw CsesError(Text::tr("This is not a CSES timetable: the file has no keys version, subjects, schedules"));

    const YAML::Node version = child(root, "version", QStringLiteral("version"));
    // Compared as trimmed text, so 1 and "1" pass, while "1.0" fails.
    if (scalarText(version, QStringLiteral("version")).trimmed() != u"1")
        Place(version, QStringLiteral("version"))
            .fail(Text::tr("version %1 is not supported, 1 is needed").arg(fromStd(version.Scalar())));

    const YAML::Node subjects = child(root, "subjects", QStringLiteral("subjects"));
    if (!subjects.IsSequence())
        Place(subjects, QStringLiteral("subjects")).fail(Text::tr("expected a list of subjects"));
    // Trimmed subject names, used to refuse duplicates here and unknown subjects in classes.
    QSet<QString> known;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const QString path = QStringLiteral("subjects[%1]").arg(i);
        const YAML::Node s = subjects[i];
        if (!s.IsMap())
            Place(s, path).fail(Text::tr("expected a subject with the key name"));
        const QString name = scalarText(child(s, "name", path), path + QStringLiteral(".name")).trimmed();
        if (name.isEmpty())
            Place(s, path + QStringLiteral(".name")).fail(Text::tr("empty subject name"));
        // Optional fields are only checked to be values when present and not null; nothing of them
        // is kept.
        for (const char* key : {"simplified_name", "teacher", "room"}) {
            if (const YAML::Node v = s[key]; v && !v.IsNull())
                scalarText(v, path + u'.' + QLatin1String(key));
        }
        if (known.contains(name))
            Place(s, path + QStringLiteral(".name")).fail(Text::tr("subject “%1” is already listed above").arg(name));
        known.insert(name);
    }

    const YAML::Node schedules = child(root, "schedules", QStringLiteral("schedules"));
    if (!schedules.IsSequence())
        Place(schedules, QStringLiteral("schedules")).fail(Text::tr("expected a list of schedules"));
    Parsed parsed;
    for (std::size_t i = 0; i < schedules.size(); ++i) {
        const QString path = QStringLiteral("schedules[%1]").arg(i);
        const YAML::Node s = schedules[i];
        if (!s.IsMap())
            Place(s, path).fail(Text::tr("expected a schedule with the keys name, enable_day, weeks, classes"));
        Schedule schedule;
        schedule.node = s;
        // Left untrimmed: the name is used only in messages and notes.
        schedule.name = scalarText(child(s, "name", path), path + QStringLiteral(".name"));
        const YAML::Node day = child(s, "enable_day", path);
        const QString dayText = scalarText(day, path + QStringLiteral(".enable_day")).trimmed();
        // A one-character comparison: "1" to "7" pass, while "0", "8", "10" and "01" fail.
        if (dayText.size() != 1 || dayText < u"1" || dayText > u"7")
            Place(day, path + QStringLiteral(".enable_day"))
                .fail(Text::tr("“%1” is not a weekday (1 Monday … 7 Sunday)").arg(dayText));
        // "1" becomes 0 (Monday) and "7" becomes 6 (Sunday).
        schedule.day = dayText.toInt() - 1;
        const YAML::Node weeks = child(s, "weeks", path);
        const QString weeksText = scalarText(weeks, path + QStringLiteral(".weeks")).trimmed();
        if (weeksText == u"all")
            schedule.weeks = {0, 1};
        else if (weeksText == u"odd")
            schedule.weeks = {0};
        else if (weeksText == u"even")
            schedule.weeks = {1};
        else
            Place(weeks, path + QStringLiteral(".weeks"))
                .fail(Text::tr("“%1”: expected all, odd or even").arg(weeksText));
        const YAML::Node classes = child(s, "classes", path);
        if (!classes.IsSequence())
            Place(classes, path + QStringLiteral(".classes")).fail(Text::tr("expected a list of classes"));
        for (std::size_t j = 0; j < classes.size(); ++j) {
            const QString cpath = path + QStringLiteral(".classes[%1]").arg(j);
            const YAML::Node c = classes[j];
            if (!c.IsMap())
                Place(c, cpath).fail(Text::tr("expected a class with the keys subject, start_time, end_time"));
            Class lesson;
            const YAML::Node subject = child(c, "subject", cpath);
            lesson.subject = scalarText(subject, cpath + QStringLiteral(".subject")).trimmed();
            // The subject must equal one of the trimmed names in subjects.
            if (!known.contains(lesson.subject))
                Place(subject, cpath + QStringLiteral(".subject"))
                    .fail(Text::tr("subject “%1” is not in subjects").arg(lesson.subject));
            lesson.start = timeOf(child(c, "start_time", cpath), cpath + QStringLiteral(".start_time"));
            lesson.end = timeOf(child(c, "end_time", cpath), cpath + QStringLiteral(".end_time"));
            // Equal times fail too; as seconds are dropped, 08:00:10 to 08:00:50 reads as 08:00 to
            // 08:00 and is refused.
            if (lesson.end <= lesson.start)
                Place(c, cpath).fail(Text::tr("the class ends (%1) no later than it starts (%2)")
                                         .arg(lesson.end.toString(QStringLiteral("HH:mm")),
                                              lesson.start.toString(QStringLiteral("HH:mm"))));
            schedule.classes.append(lesson);
        }
        // The stable sort keeps file order for equal starts, so the overlap check only has to
        // compare neighbours.
        std::stable_sort(schedule.classes.begin(), schedule.classes.end(),
                         [](const Class& a, const Class& b) { return a.start < b.start; });
        // With starts sorted, two classes overlap exactly when some class starts before its
        // predecessor ends; an end at 08:45 followed by a start at 08:45 passes.
        for (qsizetype j = 1; j < schedule.classes.size(); ++j) {
            if (schedule.classes[j].start < schedule.classes[j - 1].end)
                Place(s, path).fail(Text::tr("classes “%1” and “%2” overlap")
                                        .arg(schedule.classes[j - 1].subject, schedule.classes[j].subject));
        }
        // Sunday schedules are fully checked first, then dropped with a note, since the table has
        // no Sunday.
        if (schedule.day == 6) {
            parsed.notes.append(
                Text::tr("Schedule “%1” for Sunday left out: there are no lessons on Sunday").arg(schedule.name));
            continue;
        }
        parsed.schedules.append(schedule);
    }

    // One schedule per day and week: two would leave the choice to chance.
    std::map<std::pair<int, int>, QString> taken;
    for (const Schedule& s : parsed.schedules) {
        for (int week : s.weeks) {
            // Keyed by (day, week): a Monday schedule for "all" and another for "odd" both claim
            // (0, 0), and the second one fails.
            const auto [at, fresh] = taken.emplace(std::pair(s.day, week), s.name);
            if (!fresh)
                Place(s.node, QStringLiteral("schedules"))
                    .fail(Text::tr("two schedules for %1, %2: “%3” and “%4”")
                              .arg(dayName(s.day), weekWords(week), at->second, s.name));
        }
    }
    return parsed;
}

// Days with more than kSlots classes, as text for a message; empty when every day fits.
QStringList overfull(const Parsed& parsed)
{
    QStringList days;
    for (const Schedule& s : parsed.schedules) {
        if (s.classes.size() > BellTimes::kSlots)
            days.append(Text::tr("%1 (schedule “%2”: %3 classes)").arg(dayName(s.day), s.name).arg(s.classes.size()));
    }
    return days;
}

} // namespace

// Reads the table through dayBlockStart(week, day) + slot for kSlots slots per day; subjects keep
// their order of first appearance, trimmed, with empty slots skipped.
QByteArray Cses::write(const LessonTable& lessons, const BellTimes& times)
{
    std::array<std::array<QStringList, 6>, 2> names;
    QStringList subjects;
    for (int week = 0; week < 2; ++week) {
        for (int day = 0; day < 6; ++day) {
            for (int slot = 0; slot < BellTimes::kSlots; ++slot) {
                const QString name = lessons.line(dayBlockStart(week, day) + slot).trimmed();
                names[week][day].append(name);
                if (!name.isEmpty() && !subjects.contains(name))
                    subjects.append(name);
            }
        }
    }

    YAML::Emitter out;
    out << YAML::BeginMap;
    // Written as the integer 1; parse accepts it because it compares the scalar's text.
    out << YAML::Key << "version" << YAML::Value << 1;
    out << YAML::Key << "subjects" << YAML::Value << YAML::BeginSeq;
    for (const QString& s : subjects)
        out << YAML::BeginMap << YAML::Key << "name" << YAML::Value << s.toStdString() << YAML::EndMap;
    out << YAML::EndSeq;
    out << YAML::Key << "schedules" << YAML::Value << YAML::BeginSeq;
    const auto named = [](const QStringList& day) {
        return std::any_of(day.begin(), day.end(), [](const QString& n) { return !n.isEmpty(); });
    };
    for (int day = 0; day < 6; ++day) {
        // When both weeks match slot by slot, one "all" schedule is written; otherwise week 0
        // becomes "odd" and week 1 "even".
        const bool same = names[0][day] == names[1][day];
        for (int week = 0; week < (same ? 1 : 2); ++week) {
            // A day without lessons in that week gets no schedule.
            if (!named(names[week][day]))
                continue;
            QString title = QString::fromUtf16(kDayCaptions[day]);
            if (!same)
                title += QString::fromUtf8(week == 0 ? ", первая неделя" : ", вторая неделя"); // not interface text
            out << YAML::BeginMap;
            out << YAML::Key << "name" << YAML::Value << title.toStdString();
            out << YAML::Key << "enable_day" << YAML::Value << day + 1;
            out << YAML::Key << "weeks" << YAML::Value << (same ? "all" : week == 0 ? "odd" : "even");
            out << YAML::Key << "classes" << YAML::Value << YAML::BeginSeq;
            // Empty slots are skipped; the times of the remaining classes keep their places, so
            // read restores the gaps when the times are alike.
            for (int slot = 0; slot < BellTimes::kSlots; ++slot) {
                const QString& name = names[week][day][slot];
                if (name.isEmpty())
                    continue;
                const BellTimes::Slot& t = times.slotTimes[size_t(slot)];
                out << YAML::BeginMap;
                out << YAML::Key << "subject" << YAML::Value << name.toStdString();
                // Quoted so that YAML 1.1 readers keep the time as text rather than turning it
                // into seconds.
                out << YAML::Key << "start_time" << YAML::Value << YAML::DoubleQuoted << timeText(t.start);
                out << YAML::Key << "end_time" << YAML::Value << YAML::DoubleQuoted << timeText(t.end);
                out << YAML::EndMap;
            }
            out << YAML::EndSeq;
            out << YAML::EndMap;
        }
    }
    out << YAML::EndSeq;
    out << YAML::EndMap;
    QByteArray bytes(out.c_str(), qsizetype(out.size()));
    bytes += '\n';
    return bytes;
}

// Runs the full parse, so a bad file throws the same CsesError here as in read.
QStringList Cses::overfullDays(QByteArrayView bytes)
{
    return overfull(parse(bytes));
}

Cses::Import Cses::read(QByteArrayView bytes, const BellTimes& times, bool keepFirstFour)
{
    Parsed parsed = parse(bytes);
    // Without keepFirstFour, one overfull day refuses the whole import.
    if (!keepFirstFour) {
        if (const QStringList days = overfull(parsed); !days.isEmpty())
            throw CsesError(Text::tr("The widget has four lessons a day, and the file has more: %1")
                                .arg(days.join(QStringLiteral("; "))));
    }
    Import result;
    result.notes = parsed.notes;
    for (Schedule& s : parsed.schedules) {
        // Otherwise the first kSlots classes by start time are kept and a note says so.
        if (s.classes.size() > BellTimes::kSlots) {
            result.notes.append(Text::tr("%1 (schedule “%2”): the first four of %3 classes taken")
                                    .arg(dayName(s.day), s.name)
                                    .arg(s.classes.size()));
            s.classes.resize(BellTimes::kSlots);
        }
    }

    // The bell times: when all days ring alike (at most four different
    // lessons times), each class takes the slot of its times, so a free
    // period stays where it was. Otherwise the classes fill the slots in
    // order, and the times of the fullest day are the ones kept.
    QList<BellTimes::Slot> pairs;
    // The distinct (start, end) pairs across all schedules, sorted by start and then by end.
    for (const Schedule& s : parsed.schedules) {
        for (const Class& c : s.classes) {
            const BellTimes::Slot slot{c.start, c.end};
            if (!pairs.contains(slot))
                pairs.append(slot);
        }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return a.start < b.start || (a.start == b.start && a.end < b.end); });
    // For example 08:00–08:45 on one day and 08:30–09:15 on another overlap, so the days are not
    // alike.
    bool alike = pairs.size() <= BellTimes::kSlots;
    for (qsizetype i = 1; alike && i < pairs.size(); ++i)
        alike = pairs[i].start >= pairs[i - 1].end;
    if (!alike) {
        // The first schedule with the most classes wins ties. Reaching this point needs at least
        // one pair, so the list of schedules is not empty.
        const Schedule* fullest = nullptr;
        for (const Schedule& s : parsed.schedules) {
            if (!fullest || s.classes.size() > fullest->classes.size())
                fullest = &s;
        }
        pairs.clear();
        for (const Class& c : fullest->classes)
            pairs.append({c.start, c.end});
        result.notes.append(Text::tr("Lesson times differ from day to day; the bell times are taken from schedule “%1”")
                                .arg(fullest->name));
    }

    // Starts from the given bell times and overwrites the first pairs.size() slots.
    result.times = times;
    for (qsizetype i = 0; i < pairs.size(); ++i)
        result.times.slotTimes[size_t(i)] = pairs[i];
    // Slots the file does not use keep their times if they still follow on,
    // otherwise follow the last one found with a usual break and lesson.
    for (qsizetype i = std::max<qsizetype>(pairs.size(), 1); i < BellTimes::kSlots; ++i) {
        BellTimes::Slot& slot = result.times.slotTimes[size_t(i)];
        const BellTimes::Slot& before = result.times.slotTimes[size_t(i - 1)];
        // If the slot before ends at 12:00 and this slot was 11:00–11:45, it becomes 12:10–12:55.
        if (slot.start < before.end || slot.end <= slot.start) {
            const QTime start = before.end.addSecs(10 * 60);
            const QTime end = start.addSecs(45 * 60);
            // QTime wraps at midnight: a slot before ending at 23:55 gives a start of 00:05, which
            // is earlier, so the import fails.
            if (start < before.end || end <= start)
                throw CsesError(Text::tr("Lessons end too late: after %1 there is no room for the bells of lesson %2")
                                    .arg(before.end.toString(QStringLiteral("HH:mm")))
                                    .arg(i + 1));
            slot = {start, end};
        }
    }

    for (const Schedule& s : parsed.schedules) {
        QStringList row(BellTimes::kSlots);
        for (qsizetype j = 0; j < s.classes.size(); ++j) {
            const Class& c = s.classes[j];
            qsizetype at = j;
            // A Monday at 08:00 and 09:55 with a Tuesday at 08:55 gives three pairs, and Monday
            // takes slots 0 and 2; otherwise class j takes slot j.
            if (alike)
                at = pairs.indexOf(BellTimes::Slot{c.start, c.end});
            row[at] = c.subject;
        }
        // An "all" schedule fills the same row into both weeks.
        for (int week : s.weeks)
            result.lessons[size_t(week)][size_t(s.day)] = row;
    }
    return result;
}

} // namespace dayloom
