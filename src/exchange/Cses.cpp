/*
 * Reads and writes timetables in the CSES YAML format, versions 1 and 2, for a table of two
 * alternating weeks with six school days (Monday to Saturday) of BellTimes::kSlots lessons each.
 * Reading runs through parse, which checks the file's size and encoding, loads it with yaml-cpp
 * and reads the version, the version 2 cycle, the subjects and the schedules. It merges every
 * schedule into a Day per (week, weekday), sorts each day and refuses overlaps, and gathers what
 * it assumed into Assumptions, which become the notes. read then trims or refuses days with too
 * many classes, chooses shared or per-weekday bell times and puts each class into a slot; write
 * goes the other way, quoting any text that looksTyped flags. Every refusal is a CsesError, whose
 * line and path (such as schedules[1].enable_day) Place supplies.
 */
#include "exchange/Cses.h"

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
    // Gives Text a static tr in the context "dayloom::Cses", the same context the
    // QT_TRANSLATE_NOOP entries below use, so all of this file's messages are filed together.
    Q_DECLARE_TR_FUNCTIONS(dayloom::Cses)
};

// QT_TRANSLATE_NOOP only marks the texts for lupdate and keeps the untranslated source strings in
// the array; dayName translates them when a note is built. Index 0 is Monday and 6 is Sunday.
const char* const kDayNames[7] = {
    QT_TRANSLATE_NOOP("dayloom::Cses", "Monday"),    QT_TRANSLATE_NOOP("dayloom::Cses", "Tuesday"),
    QT_TRANSLATE_NOOP("dayloom::Cses", "Wednesday"), QT_TRANSLATE_NOOP("dayloom::Cses", "Thursday"),
    QT_TRANSLATE_NOOP("dayloom::Cses", "Friday"),    QT_TRANSLATE_NOOP("dayloom::Cses", "Saturday"),
    QT_TRANSLATE_NOOP("dayloom::Cses", "Sunday")};
// Schedule names the export writes into the file: data, in one language.
const char16_t* const kDayCaptions[6] = {u"Понедельник", u"Вторник", u"Среда",    // not interface text
                                         u"Четверг",     u"Пятница", u"Суббота"}; // not interface text
// Weekday names other programs write: English, whole or the first three
// letters, in any case.
const char* const kEnglishDays[7] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

// kDays covers the whole week a file may name; kSchoolDays stops before Sunday, at the days the
// table holds; kSunday is the index whose schedules are left out.
constexpr int kDays = 7; // Monday .. Sunday
constexpr int kSchoolDays = 6;
constexpr int kSunday = 6;

// day indexes kDayNames directly, so it must be 0..6.
QString dayName(int day)
{
    return Text::tr(kDayNames[day]);
}

// Any week other than 0 is worded as the second.
QString weekWords(int week)
{
    return week == 0 ? Text::tr("odd weeks (the first)") : Text::tr("even weeks (the second)");
}

// Exported times always carry seconds, the HH:MM:SS form that timeOf's message asks for, even
// though the reader drops them again.
std::string timeText(QTime t)
{
    return t.toString(QStringLiteral("HH:mm:ss")).toStdString();
}

// Passes the explicit length, so the whole string is decoded as UTF-8, which parse has already
// required of the file.
QString fromStd(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Each name is wrapped in the translated quotation marks and joined with commas; an empty list
// gives an empty string.
QString quoted(const QStringList& names)
{
    QStringList q;
    for (const QString& n : names)
        q.append(Text::tr("“%1”").arg(n));
    return q.join(QStringLiteral(", "));
}

// Where a value stands, for messages: "Line 7, schedules[1].enable_day".
class Place {
public:
    // yaml-cpp counts lines from 0, hence the +1 in fail; a negative line means the node carries
    // no position, and fail then gives only the path.
    Place(const YAML::Node& node, QString path) : line_(node.Mark().line), path_(std::move(path)) {}

    // Being noreturn lets callers such as timeOf and weekdayOf end with a fail call instead of a
    // return statement.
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

// An absent key has no position of its own, so the failure points at the enclosing map. With
// required false the absent node comes back, and the caller tests it with !node.
YAML::Node child(const YAML::Node& map, const char* key, const QString& path, bool required = true)
{
    const YAML::Node node = map[key];
    // Spelled out: lupdate takes this function for a member of YAML and
    // would file the text under the wrong context.
    if (!node && required)
        Place(map, path).fail(QCoreApplication::translate("dayloom::Cses", "no key %1").arg(QLatin1String(key)));
    return node;
}

// A null node is not a scalar here and would fail, so callers that allow null test IsNull before
// calling this.
QString scalarText(const YAML::Node& node, const QString& path)
{
    if (!node.IsScalar())
        Place(node, path).fail(Text::tr("expected a value, not a list or a map"));
    return fromStd(node.Scalar());
}

// What the reader assumed, each said once at the end of the import.
struct Assumptions {
    bool weekdayNames = false;
    bool dayLists = false;
    bool shortTimes = false;
    bool secondsTimes = false;
    bool secondsDropped = false;
    bool weeksMissing = false;
    bool nullFields = false;
    bool cycleFromCounts = false;
    // These lists are filled only through add, so each holds its items once, in the order they
    // were first met.
    QStringList unlisted;
    QStringList typedNames;
    QStringList unknownKeys;
    QStringList merged;
    QStringList repeated;
    // Unlike the other lists, sundays holds whole translated sentences, one per schedule, and
    // notes puts them first.
    QStringList sundays;

    // Linear search keeps first-seen order: a subject missing from the list in ten classes is
    // named once.
    static void add(QStringList& list, const QString& item)
    {
        if (!list.contains(item))
            list.append(item);
    }

    // Each flag becomes one fixed sentence and each list one sentence naming its items; the order
    // here, not the order the cases were met in, is the order the user reads.
    QStringList notes() const
    {
        QStringList n = sundays;
        if (cycleFromCounts)
            n << Text::tr("The cycle has no spans: its school days are taken first, then its rest days");
        if (weekdayNames)
            n << Text::tr("Weekdays written as names (mon, Tuesday) read as the days they name");
        if (dayLists)
            n << Text::tr("Schedules for several days read as one schedule for each of them");
        if (weeksMissing)
            n << Text::tr("Schedules without weeks taken for both weeks");
        if (shortTimes)
            n << Text::tr("Times without seconds (8:00) read as hours and minutes");
        if (secondsTimes)
            n << Text::tr("Times written as seconds since midnight (30600) read as clock times (08:30)");
        if (secondsDropped)
            n << Text::tr("Seconds of the times dropped: the bells ring on whole minutes");
        if (!typedNames.isEmpty())
            n << Text::tr("Names written as numbers or other values taken as written: %1").arg(quoted(typedNames));
        if (nullFields)
            n << Text::tr("Empty (null) teachers, rooms and short names left out");
        if (!repeated.isEmpty())
            n << Text::tr("Subjects listed twice taken once: %1").arg(quoted(repeated));
        if (!unlisted.isEmpty())
            n << Text::tr("Subjects not in the list of subjects taken as written: %1").arg(quoted(unlisted));
        if (!unknownKeys.isEmpty())
            n << Text::tr("Keys this program does not use left out: %1").arg(unknownKeys.join(QStringLiteral(", ")));
        if (!merged.isEmpty())
            n << Text::tr("Several schedules for one day merged in the order of their times: %1")
                     .arg(merged.join(QStringLiteral("; ")));
        return n;
    }
};

// The keys of a map this program does not know go to the notes.
void noteUnknownKeys(const YAML::Node& map, std::initializer_list<const char*> known, Assumptions& said)
{
    // Only scalar keys are compared; a key that is itself a list or map is passed over. All maps
    // feed one list, so a key unknown in several places is named once.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it->first.IsScalar())
            continue;
        const std::string& key = it->first.Scalar();
        if (std::none_of(known.begin(), known.end(), [&key](const char* k) { return key == k; }))
            Assumptions::add(said.unknownKeys, fromStd(key));
    }
}

// A name or room: any scalar, as written.
QString nameText(const YAML::Node& node, const QString& path, Assumptions& said)
{
    // Trimmed, so surrounding blanks never reach a subject name; a list or map fails in
    // scalarText.
    QString text = scalarText(node, path).trimmed();
    // "?" is the tag yaml-cpp gives a scalar written without quotes.
    if (node.Tag() == "?" && Cses::looksTyped(text))
        Assumptions::add(said.typedNames, text);
    // Only a note is taken: an unquoted 12 stays the subject "12".
    return text;
}

// An optional text field: missing or null is no value.
void optionalText(const YAML::Node& map, const char* key, const QString& path, Assumptions& said)
{
    // Three outcomes: absent, null (only flagged), or a value that goes through nameText for its
    // checks and notes. The text itself is not kept, since the function returns nothing.
    const YAML::Node v = map[key];
    if (!v)
        return;
    if (v.IsNull()) {
        said.nullFields = true;
        return;
    }
    nameText(v, path + u'.' + QLatin1String(key), said);
}

// "HH:MM:SS", "HH:MM", "H:MM", or whole seconds since midnight (what YAML
// 1.1 readers make of an unquoted 08:30:00). Seconds are dropped: the bells
// ring on whole minutes.
QTime timeOf(const YAML::Node& node, const QString& path, Assumptions& said)
{
    // The hour has one or two digits and the minutes two, with optional two-digit seconds and
    // blanks around. The seconds form takes up to five digits, enough for 86399.
    static const QRegularExpression clock(QStringLiteral("^\\s*([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?\\s*$"));
    static const QRegularExpression seconds(QStringLiteral("^\\s*[0-9]{1,5}\\s*$"));
    // A null time becomes an empty string, which matches neither pattern and reaches the error
    // with empty quotes.
    const QString text = node.IsNull() ? QString() : scalarText(node, path);
    if (const QRegularExpressionMatch m = clock.match(text); m.hasMatch()) {
        const int h = m.captured(1).toInt();
        const int min = m.captured(2).toInt();
        const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        // "8:05" gives 8, 5, 0 and sets shortTimes. "25:00" matches the pattern but fails this
        // check, and because the seconds form is an else branch it falls straight to the error.
        if (h < 24 && min < 60 && s < 60) {
            said.shortTimes = said.shortTimes || m.captured(3).isEmpty();
            said.secondsDropped = said.secondsDropped || s != 0;
            return QTime(h, min);
        }
    } else if (seconds.match(text).hasMatch()) {
        // For example, 30600 gives 30600 / 3600 = 8 hours and 30600 / 60 % 60 = 510 % 60 = 30
        // minutes, so 08:30. 30645 also gives 08:30 and sets secondsDropped, since 30645 % 60 =
        // 45.
        const int s = text.trimmed().toInt();
        if (s < 24 * 3600) {
            said.secondsTimes = true;
            said.secondsDropped = said.secondsDropped || s % 60 != 0;
            return QTime(s / 3600, s / 60 % 60);
        }
    }
    // Reached for any text matching neither form and for values out of range; fail never returns.
    Place(node, path).fail(Text::tr("“%1” is not a time (expected HH:MM:SS)").arg(text));
}

// A whole number of at most five digits, for days and counts.
std::optional<int> smallNumber(const QString& text)
{
    // An optional plus sign and blanks are allowed; five digits at most keep toInt far below
    // overflow. Minus signs, decimals and empty text give nullopt.
    static const QRegularExpression digits(QStringLiteral("^\\s*\\+?[0-9]{1,5}\\s*$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.trimmed().toInt();
}

// One lesson as read, with whole-minute times; path names it in the overlap message.
struct Class {
    QString subject;
    QTime start;
    QTime end;
    int line = -1;
    QString path;
};

// What a (week, weekday) of the file holds: every schedule of it merged.
struct Day {
    // classes of every merged schedule, sorted by start at the end of parse.
    QList<Class> classes;
    // Names of the schedules merged in: they stop a schedule from being added twice to one day,
    // and they appear in the notes.
    QStringList schedules;
    // Set as soon as any schedule targets the day, even one with no classes, so read can tell an
    // empty day the file gives from a day it never mentions.
    bool given = false;
};

// days is indexed [week][weekday] over all seven weekdays, but Sunday never receives classes;
// version ends as 1 or 2.
struct Parsed {
    int version = 1;
    std::array<std::array<Day, kDays>, 2> days;
    QStringList notes;
};

// Weekday 0 (Monday) .. 6 (Sunday) of a version 1 enable_day.
int weekdayOf(const YAML::Node& node, const QString& path, Assumptions& said)
{
    // Numbers 1..7 are tried first, then English names and three-letter prefixes in any case.
    // "Tue" lowers to "tue", which equals "tuesday".left(3), giving 1; "0" or "8" is no name and
    // fails.
    const QString text = node.IsNull() ? QString() : scalarText(node, path).trimmed();
    if (const std::optional<int> n = smallNumber(text); n && *n >= 1 && *n <= kDays)
        return *n - 1;
    const QString lower = text.toLower();
    for (int d = 0; d < kDays; ++d) {
        const QLatin1String name(kEnglishDays[d]);
        if (lower == name || lower == name.left(3)) {
            said.weekdayNames = true;
            return d;
        }
    }
    Place(node, path).fail(Text::tr("“%1” is not a weekday (1 Monday … 7 Sunday)").arg(text));
}

// The items of a value that may be one item or a list of them.
QList<std::pair<YAML::Node, QString>> itemsOf(const YAML::Node& node, const QString& path)
{
    // A scalar, null or map gives one item with the path unchanged. A sequence gives its items
    // with [i] added, such as enable_day[2]; maps and empty lists are refused by the caller.
    QList<std::pair<YAML::Node, QString>> items;
    if (node.IsSequence()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            items.append({node[i], path + QStringLiteral("[%1]").arg(i)});
    } else {
        items.append({node, path});
    }
    return items;
}

// Version 2: the (week, weekday) of each school day of the cycle, in order;
// a cycle of one week gives week 0 and stands for both.
struct Cycle {
    // Entry i is school day i + 1 of the cycle, the number a version 2 enable_day gives.
    QList<std::pair<int, int>> schoolDays;
    bool oneWeek = false;
};

// Long on purpose: one walk over the schedules that fills the calendar of school days and the
// assumptions together; each case is named where it is taken.
// NOLINTNEXTLINE(readability-function-size)
Cycle cycleOf(const YAML::Node& root, Assumptions& said)
{
    // Only version 2 files reach this function, so only they must have a configuration.
    const YAML::Node configuration = child(root, "configuration", QStringLiteral("configuration"));
    if (!configuration.IsMap())
        Place(configuration, QStringLiteral("configuration"))
            .fail(Text::tr("expected the keys name, description, cycle"));
    noteUnknownKeys(configuration, {"name", "description", "cycle"}, said);
    const QString path = QStringLiteral("configuration.cycle");
    const YAML::Node cycle = child(configuration, "cycle", QStringLiteral("configuration"));
    if (!cycle.IsMap())
        Place(cycle, path).fail(Text::tr("expected the keys work_count, rest_count, spans"));
    noteUnknownKeys(cycle, {"work_count", "rest_count", "spans"}, said);

    // Fails on null, on lists and maps (through scalarText), and on negative or non-integer text;
    // the result is at most 99999.
    const auto count = [&](const YAML::Node& node, const QString& where) {
        const std::optional<int> n = node.IsNull() ? std::nullopt : smallNumber(scalarText(node, where));
        if (!n)
            Place(node, where).fail(Text::tr("expected a number of days"));
        return *n;
    };
    // Both counts are optional, and a null counts as absent.
    std::optional<int> work;
    std::optional<int> rest;
    if (const YAML::Node w = cycle["work_count"]; w && !w.IsNull())
        work = count(w, path + QStringLiteral(".work_count"));
    if (const YAML::Node r = cycle["rest_count"]; r && !r.IsNull())
        rest = count(r, path + QStringLiteral(".rest_count"));

    // School days true, rest days false, in the order of the cycle; never
    // longer than a cycle this program can take.
    constexpr int kLongest = 14;
    QList<bool> school;
    // Fails at the cycle's position, naming the day count that cannot be used.
    const auto tooLong = [&](const YAML::Node& at, qint64 days) {
        Place(at, path).fail(Text::tr("a cycle of %1 days cannot be laid onto two alternating weeks: it takes 7 days "
                                      "(one week) or 14 days (two weeks)")
                                 .arg(days));
    };
    const YAML::Node spans = cycle["spans"];
    if (spans && !spans.IsNull()) {
        if (!spans.IsSequence())
            Place(spans, path + QStringLiteral(".spans")).fail(Text::tr("expected a list of spans"));
        QList<std::pair<bool, int>> parts;
        // Each count may reach 99999 and any number of spans may be given, so the sum is 64-bit.
        // It is checked against kLongest before the QList<bool>(n) runs are built, so a huge count
        // is refused before anything is allocated.
        qint64 total = 0;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const QString where = path + QStringLiteral(".spans[%1]").arg(i);
            const YAML::Node span = spans[i];
            if (!span.IsMap())
                Place(span, where).fail(Text::tr("expected a span with the keys activity and count"));
            noteUnknownKeys(span, {"activity", "count"}, said);
            const YAML::Node activity = child(span, "activity", where);
            const QString kind = activity.IsNull() ? QString() : scalarText(activity, where).trimmed().toLower();
            if (kind != u"work" && kind != u"rest")
                Place(activity, where + QStringLiteral(".activity"))
                    .fail(Text::tr("“%1”: expected work or rest").arg(kind));
            const int n = count(child(span, "count", where), where + QStringLiteral(".count"));
            parts.append({kind == u"work", n});
            total += n;
        }
        if (total > kLongest)
            tooLong(cycle, total);
        // Spans expand in order: work 5, rest 2 gives five true followed by two false.
        for (const auto& [isWork, n] : parts)
            school.append(QList<bool>(n, isWork));
        const int schoolDays = int(school.count(true));
        const int restDays = int(school.size()) - schoolDays;
        // Counts given alongside spans must agree with them; a count that is absent shows as a
        // dash in the message.
        if ((work && *work != schoolDays) || (rest && *rest != restDays))
            Place(cycle, path)
                .fail(Text::tr("the spans give %1 school days and %2 rest days, but work_count and "
                               "rest_count say %3 and %4")
                          .arg(schoolDays)
                          .arg(restDays)
                          .arg(work ? QString::number(*work) : QStringLiteral("—"))
                          .arg(rest ? QString::number(*rest) : QStringLiteral("—")));
    } else {
        // Without spans, both counts are required. The school days come first, then the rest days:
        // work 5, rest 2 gives Monday to Friday at school.
        if (!work || !rest)
            Place(cycle, path).fail(Text::tr("no key spans, and no work_count and rest_count to make them of"));
        if (qint64(*work) + *rest > kLongest)
            tooLong(cycle, qint64(*work) + *rest);
        said.cycleFromCounts = true;
        for (int d = 0; d < *work + *rest; ++d)
            school.append(d < *work);
    }
    // The length checks above let anything up to 14 days through; this refuses every length except
    // 7 and 14, such as work 5, rest 1, which is 6 days.
    if (school.size() != 7 && school.size() != kLongest)
        tooLong(cycle, school.size());

    Cycle result;
    result.oneWeek = school.size() == 7;
    // Cycle day d is weekday d % 7 of week d / 7. With spans work 6, rest 1, work 5, rest 2, index
    // 8 is week 1, Tuesday, and it is the eighth true entry, so school day 8.
    for (qsizetype d = 0; d < school.size(); ++d) {
        if (school[d])
            result.schoolDays.append({int(d / 7), int(d % 7)});
    }
    return result;
}

// Long on purpose: the document's sections read in the order the format gives them (version,
// subjects, schedules, classes), each checked where it is read.
// NOLINTNEXTLINE(readability-function-size)
Parsed parse(QByteArrayView bytes)
{
    // The size is checked before decoding or loading, so a large file is refused without being
    // read into YAML.
    if (bytes.size() > Cses::kMaxBytes)
        throw CsesError(Text::tr("The file is larger than %1 KiB: it is not a timetable").arg(Cses::kMaxBytes / 1024));
    // A UTF-8 byte order mark is dropped before both the encoding check and the load.
    QByteArrayView text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    {
        // The whole text is decoded in one call, and any invalid sequence sets hasError; NUL
        // characters are refused as well. The decoded copy is used only for this check.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(text);
        if (utf8.hasError() || decoded.contains(QChar(0)))
            throw CsesError(Text::tr("The file is not UTF-8 text: it is not a CSES timetable"));
    }

    YAML::Node root;
    try {
        // yaml-cpp reports syntax errors as YAML::Exception with a zero-based mark; they are
        // turned into CsesError, so callers deal with a single error type.
        root = YAML::Load(std::string(text.data(), size_t(text.size())));
    } catch (const YAML::Exception& e) {
        throw CsesError(Text::tr("Line %1: the file cannot be read as YAML (%2)")
                            .arg(e.mark.line + 1)
                            .arg(QString::fromStdString(e.msg)));
    }
    // An empty file loads as a null node, and a bare value or list is not a map either, so all of
    // them get this message.
    if (!root.IsMap())
        throw CsesError(Text::tr("This is not a CSES timetable: the file has no keys version, subjects, schedules"));

    Assumptions said;
    Parsed parsed;
    const YAML::Node version = child(root, "version", QStringLiteral("version"));
    // The version is compared as text, so 1 and "1" pass while 1.0 does not; null becomes empty
    // text and is refused.
    const QString versionText = version.IsNull() ? QString() : scalarText(version, QStringLiteral("version")).trimmed();
    if (versionText == u"1" || versionText == u"2")
        parsed.version = versionText.toInt();
    else
        Place(version, QStringLiteral("version"))
            .fail(Text::tr("version %1 is not supported, 1 or 2 is needed").arg(versionText));
    // Which top-level keys count as unknown depends on the version: configuration is one of them
    // in version 1.
    if (parsed.version == 1)
        noteUnknownKeys(root, {"version", "subjects", "schedules"}, said);
    else
        noteUnknownKeys(root, {"version", "configuration", "subjects", "schedules"}, said);
    // For version 1 the cycle stays empty and its school days are never consulted.
    const Cycle cycle = parsed.version == 2 ? cycleOf(root, said) : Cycle();
    const QList<std::pair<int, int>>& schoolDays = cycle.schoolDays;

    // Subjects only tell which names are known: a class may name one that is
    // not listed, as other programs allow.
    QSet<QString> known;
    // Subjects may be absent or null; then every class subject ends up in the unlisted note.
    if (const YAML::Node subjects = root["subjects"]; subjects && !subjects.IsNull()) {
        if (!subjects.IsSequence())
            Place(subjects, QStringLiteral("subjects")).fail(Text::tr("expected a list of subjects"));
        for (std::size_t i = 0; i < subjects.size(); ++i) {
            const QString path = QStringLiteral("subjects[%1]").arg(i);
            const YAML::Node s = subjects[i];
            if (!s.IsMap())
                Place(s, path).fail(Text::tr("expected a subject with the key name"));
            // teacher, room, location and simplified_name are only checked and noted; none of them
            // is stored.
            noteUnknownKeys(s, {"name", "simplified_name", "teacher", "room", "location"}, said);
            const YAML::Node nameNode = child(s, "name", path);
            const QString name =
                nameNode.IsNull() ? QString() : nameText(nameNode, path + QStringLiteral(".name"), said);
            if (name.isEmpty())
                Place(s, path + QStringLiteral(".name")).fail(Text::tr("empty subject name"));
            for (const char* key : {"simplified_name", "teacher", "room", "location"})
                optionalText(s, key, path, said);
            // A name listed twice is noted once; the set keeps a single entry.
            if (known.contains(name))
                Assumptions::add(said.repeated, name);
            known.insert(name);
        }
    }

    // Schedules are required and must be a list; an empty list passes and leaves every day
    // unmentioned.
    const YAML::Node schedules = child(root, "schedules", QStringLiteral("schedules"));
    if (!schedules.IsSequence())
        Place(schedules, QStringLiteral("schedules")).fail(Text::tr("expected a list of schedules"));
    for (std::size_t i = 0; i < schedules.size(); ++i) {
        const QString path = QStringLiteral("schedules[%1]").arg(i);
        const YAML::Node s = schedules[i];
        if (!s.IsMap())
            Place(s, path).fail(Text::tr("expected a schedule with the keys name, enable_day, weeks, classes"));
        if (parsed.version == 1)
            noteUnknownKeys(s, {"name", "enable_day", "weeks", "classes"}, said);
        else
            noteUnknownKeys(s, {"name", "enable_day", "classes"}, said);
        // Without a name, a schedule goes by its path, such as "schedules[3]", in notes and in the
        // check for a schedule repeated on one day.
        QString name = path;
        if (const YAML::Node n = s["name"]; n && !n.IsNull())
            name = nameText(n, path + QStringLiteral(".name"), said);

        // The days the schedule runs: (week, weekday).
        QList<std::pair<int, int>> targets;
        const YAML::Node day = child(s, "enable_day", path);
        const QString dayPath = path + QStringLiteral(".enable_day");
        // Maps and empty lists are refused here for both versions. A null enable_day goes on and
        // fails in weekdayOf or in the school-day check, with empty quotes.
        if (day.IsMap() || (day.IsSequence() && day.size() == 0))
            Place(day, dayPath).fail(Text::tr("expected a day or a list of days"));
        if (parsed.version == 1) {
            // Without weeks, both weeks are used; odd means week 0, the first, and even means week
            // 1.
            QList<int> weeks{0, 1};
            if (const YAML::Node w = s["weeks"]; w && !w.IsNull()) {
                const QString weeksText = scalarText(w, path + QStringLiteral(".weeks")).trimmed().toLower();
                if (weeksText == u"odd")
                    weeks = {0};
                else if (weeksText == u"even")
                    weeks = {1};
                else if (weeksText != u"all")
                    Place(w, path + QStringLiteral(".weeks"))
                        .fail(Text::tr("“%1”: expected all, odd or even").arg(weeksText));
            } else {
                said.weeksMissing = true;
            }
            said.dayLists = said.dayLists || day.IsSequence();
            for (const auto& [node, where] : itemsOf(day, dayPath)) {
                const int d = weekdayOf(node, where, said);
                for (int week : weeks)
                    targets.append({week, d});
            }
        } else {
            // Each number n is the nth school day of the cycle. In a one-week cycle of work 5,
            // rest 2, enable_day 3 gives (0, 2) and also (1, 2): Wednesday in both weeks.
            for (const auto& [node, where] : itemsOf(day, dayPath)) {
                const QString t = node.IsNull() ? QString() : scalarText(node, where).trimmed();
                const std::optional<int> n = smallNumber(t);
                if (!n || *n < 1 || *n > schoolDays.size())
                    Place(node, where)
                        .fail(Text::tr("“%1” is not a school day of the cycle (1 … %2)").arg(t).arg(schoolDays.size()));
                const auto [week, weekday] = schoolDays[*n - 1];
                targets.append({week, weekday});
                if (cycle.oneWeek)
                    targets.append({1, weekday});
            }
        }

        QList<Class> classes;
        const YAML::Node list = child(s, "classes", path);
        // classes must be present but may be null, which gives a schedule without lessons that
        // still marks its days as given.
        if (!list.IsNull() && !list.IsSequence())
            Place(list, path + QStringLiteral(".classes")).fail(Text::tr("expected a list of classes"));
        // The same class list is read once and copied into every target day below.
        for (std::size_t j = 0; list.IsSequence() && j < list.size(); ++j) {
            const QString cpath = path + QStringLiteral(".classes[%1]").arg(j);
            const YAML::Node c = list[j];
            if (!c.IsMap())
                Place(c, cpath).fail(Text::tr("expected a class with the keys subject, start_time, end_time"));
            noteUnknownKeys(c, {"subject", "start_time", "end_time"}, said);
            Class lesson;
            lesson.line = c.Mark().line;
            lesson.path = cpath;
            const YAML::Node subject = child(c, "subject", cpath);
            lesson.subject = subject.IsNull() ? QString() : nameText(subject, cpath + QStringLiteral(".subject"), said);
            if (lesson.subject.isEmpty())
                Place(subject, cpath + QStringLiteral(".subject")).fail(Text::tr("empty subject name"));
            if (!known.contains(lesson.subject))
                Assumptions::add(said.unlisted, lesson.subject);
            lesson.start = timeOf(child(c, "start_time", cpath), cpath + QStringLiteral(".start_time"), said);
            lesson.end = timeOf(child(c, "end_time", cpath), cpath + QStringLiteral(".end_time"), said);
            // The end must be strictly later. 08:30:10 to 08:30:50 becomes 08:30 to 08:30 once
            // seconds are dropped, and fails.
            if (lesson.end <= lesson.start)
                Place(c, cpath).fail(Text::tr("the class ends (%1) no later than it starts (%2)")
                                         .arg(lesson.end.toString(QStringLiteral("HH:mm")),
                                              lesson.start.toString(QStringLiteral("HH:mm"))));
            classes.append(lesson);
        }

        // Sunday targets are skipped with one note per schedule; a schedule for Sunday only adds
        // nothing else.
        bool sunday = false;
        for (const auto& [week, weekday] : targets) {
            if (weekday == kSunday) {
                sunday = true;
                continue;
            }
            Day& d = parsed.days[size_t(week)][size_t(weekday)];
            // The test is by name, so a second schedule with the same name on the same day is
            // skipped as well.
            if (d.schedules.contains(name))
                continue; // the same schedule named twice for one day
            d.given = true;
            d.schedules.append(name);
            // Classes are appended after those of earlier schedules; the sort below puts them into
            // time order.
            d.classes.append(classes);
        }
        if (sunday)
            Assumptions::add(said.sundays,
                             Text::tr("Schedule “%1” for Sunday left out: there are no lessons on Sunday").arg(name));
    }

    // Each day's classes in time order, whichever schedule they came from;
    // classes that overlap have no order to keep.
    for (int week = 0; week < 2; ++week) {
        for (int weekday = 0; weekday < kSchoolDays; ++weekday) {
            Day& d = parsed.days[size_t(week)][size_t(weekday)];
            // stable_sort keeps file order for classes with equal starts. Each class is compared
            // with the one before it, and a class may start exactly when the previous one ends.
            std::stable_sort(d.classes.begin(), d.classes.end(),
                             [](const Class& a, const Class& b) { return a.start < b.start; });
            for (qsizetype j = 1; j < d.classes.size(); ++j) {
                const Class& c = d.classes[j];
                // The message carries the line of the schedules list and the path of the later
                // class.
                if (c.start < d.classes[j - 1].end)
                    Place(schedules, c.path)
                        .fail(Text::tr("classes “%1” and “%2” overlap").arg(d.classes[j - 1].subject, c.subject));
            }
            // Produces, for example, Monday, odd weeks (the first): “A”, “B”.
            if (d.schedules.size() > 1)
                Assumptions::add(said.merged,
                                 Text::tr("%1, %2: %3").arg(dayName(weekday), weekWords(week), quoted(d.schedules)));
        }
    }
    // The notes are built once, at the end, so each assumption is stated once however often it was
    // met.
    parsed.notes = said.notes();
    return parsed;
}

// Lists days of either week with more than kSlots classes. The entry leaves out the week, so a day
// overfull in both weeks with the same schedules is listed once.
QStringList overfull(const Parsed& parsed)
{
    QStringList days;
    for (int week = 0; week < 2; ++week) {
        for (int weekday = 0; weekday < kSchoolDays; ++weekday) {
            const Day& d = parsed.days[size_t(week)][size_t(weekday)];
            if (d.classes.size() > BellTimes::kSlots)
                Assumptions::add(days, Text::tr("%1 (schedule “%2”: %3 classes)")
                                           .arg(dayName(weekday), d.schedules.join(QStringLiteral("”, “")))
                                           .arg(d.classes.size()));
        }
    }
    return days;
}

// Slots a day does not use (from `used` on) keep their times when they still
// follow on; otherwise they follow the last one with a usual break and
// lesson, or, late in the evening, with what is left of the day shared out.
void completeSlots(std::array<BellTimes::Slot, BellTimes::kSlots>& bells, qsizetype used)
{
    // Slot 0 has no predecessor and keeps its time. A slot is kept when it starts no earlier than
    // the previous one ends and has a positive length.
    for (qsizetype i = std::max<qsizetype>(used, 1); i < BellTimes::kSlots; ++i) {
        BellTimes::Slot& slot = bells[size_t(i)];
        const BellTimes::Slot& before = bells[size_t(i - 1)];
        if (slot.start >= before.end && slot.end > slot.start)
            continue;
        // left is the minutes from the previous end to 23:59, shared by this slot and those after
        // it. Previous end 10:00 with two slots to fill: 839 / 2 = 419, capped at 55, pause 10,
        // slot 10:10–10:55.
        const int left = before.end.secsTo(QTime(23, 59)) / 60;
        const int step = std::min(55, left / int(BellTimes::kSlots - i));
        if (step < 2)
            throw CsesError(Text::tr("Lessons end too late: after %1 there is no room for the bells of lesson %2")
                                .arg(before.end.toString(QStringLiteral("HH:mm")))
                                .arg(i + 1));
        // At 23:30 with two slots to fill: step 29 / 2 = 14, pause 14 / 5 = 2, slot 23:32–23:44;
        // the last then gets step 15, pause 3, 23:47–23:59. A previous end of 23:58 leaves step 1
        // and throws above.
        const int pause = step == 55 ? 10 : step / 5;
        const QTime start = before.end.addSecs(60 * pause);
        slot = {start, start.addSecs(60 * (step - pause))};
    }
}

// A text as the export writes it: quoted where a reader could take it for
// something else.
YAML::Emitter& put(YAML::Emitter& out, const QString& text)
{
    // Other texts are left to the emitter's plain style; empty text and text with surrounding
    // blanks are quoted too, because looksTyped flags them.
    if (Cses::looksTyped(text))
        out << YAML::DoubleQuoted;
    return out << text.toStdString();
}

} // namespace

// Flags text that would not come back as the same string when written unquoted. Examples: "12",
// ".5", "-.inf", ".NaN", "2D art" (it starts with a digit), "Yes", "~", "<<", empty text, " Math"
// with a leading blank. "Math 2" is not flagged.
bool Cses::looksTyped(QStringView text)
{
    // Numbers of every base and form, sexagesimal times, dates, infinities
    // and not-a-number all start like a number; the rest is a list of words.
    static const QRegularExpression numberLike(QStringLiteral("^[-+]?(\\.?[0-9]|\\.(inf|nan)$)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QStringList words{QStringLiteral("~"),    QStringLiteral("null"),  QStringLiteral("y"),
                                   QStringLiteral("n"),    QStringLiteral("yes"),   QStringLiteral("no"),
                                   QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("on"),
                                   QStringLiteral("off"),  QStringLiteral("<<"),    QStringLiteral("=")};
    // Comparing lengths before and after trimming flags surrounding blanks, which an unquoted
    // scalar would lose.
    const QString t = text.trimmed().toString();
    return t.isEmpty() || t.size() != text.size() || words.contains(t, Qt::CaseInsensitive)
           || numberLike.match(t).hasMatch();
}

// Without a version argument the oldest version is written.
QByteArray Cses::write(const LessonTable& lessons, const BellTimes& times)
{
    return write(lessons, times, kOldestVersion);
}

// Long on purpose: the document written in the order it reads (subjects, the cycle, each day's
// classes); the version decides the cycle and is asked in one place.
// NOLINTNEXTLINE(readability-function-size)
QByteArray Cses::write(const LessonTable& lessons, const BellTimes& times, int version)
{
    // names[week][day] holds kSlots trimmed lines per day, read from consecutive lines starting at
    // dayBlockStart. subjects keeps first appearance, from week 0, Monday, slot 1 onward.
    std::array<std::array<QStringList, 6>, 2> names;
    QStringList subjects;
    for (int week = 0; week < 2; ++week) {
        for (int day = 0; day < kSchoolDays; ++day) {
            for (int slot = 0; slot < BellTimes::kSlots; ++slot) {
                const QString name = lessons.line(dayBlockStart(week, day) + slot).trimmed();
                names[week][day].append(name);
                if (!name.isEmpty() && !subjects.contains(name))
                    subjects.append(name);
            }
        }
    }
    // True when any slot of the day has a name.
    const auto named = [](const QStringList& day) {
        return std::any_of(day.begin(), day.end(), [](const QString& n) { return !n.isEmpty(); });
    };

    YAML::Emitter out;
    out << YAML::BeginMap;
    // Any version other than 2 is written as 1.
    out << YAML::Key << "version" << YAML::Value << (version == 2 ? 2 : 1);

    // Version 2: Monday to Friday at school, or to Saturday when any
    // Saturday has lessons; one week when both are alike and Saturday is
    // free, otherwise two (a one-week cycle with only Sunday free would have
    // fewer than the two rest days the format asks for).
    const bool saturday = named(names[0][5]) || named(names[1][5]);
    const bool sameWeeks = names[0] == names[1];
    const int schoolDays = saturday ? 6 : 5;
    // Equal weeks without Saturday give work 5, rest 2. Lessons on some Saturday give two weeks of
    // 6 + 1: work 12, rest 2. Differing weeks without Saturday give work 10, rest 4.
    const int cycleWeeks = sameWeeks && !saturday ? 1 : 2;
    if (version == 2) {
        out << YAML::Key << "configuration" << YAML::Value << YAML::BeginMap;
        out << YAML::Key << "name" << YAML::Value;
        // A fixed schedule name, written as data.
        put(out, QString::fromUtf8("Расписание уроков")); // not interface text
        QStringList captions;
        for (int week = 0; week < 2; ++week) {
            // Empty captions are left out; if both are empty the description is empty text, which
            // put quotes.
            if (const QString c = lessons.lineOrEmpty(weekCaptionLine(week)).trimmed(); !c.isEmpty())
                captions.append(c);
        }
        out << YAML::Key << "description" << YAML::Value;
        put(out, captions.join(QStringLiteral(" / ")));
        out << YAML::Key << "cycle" << YAML::Value << YAML::BeginMap;
        out << YAML::Key << "work_count" << YAML::Value << schoolDays * cycleWeeks;
        out << YAML::Key << "rest_count" << YAML::Value << (7 - schoolDays) * cycleWeeks;
        out << YAML::Key << "spans" << YAML::Value << YAML::BeginSeq;
        // One work span and one rest span per week of the cycle, each in flow style, such as
        // {activity: work, count: 5}.
        for (int w = 0; w < cycleWeeks; ++w) {
            out << YAML::Flow << YAML::BeginMap << YAML::Key << "activity" << YAML::Value << "work" << YAML::Key
                << "count" << YAML::Value << schoolDays << YAML::EndMap;
            out << YAML::Flow << YAML::BeginMap << YAML::Key << "activity" << YAML::Value << "rest" << YAML::Key
                << "count" << YAML::Value << 7 - schoolDays << YAML::EndMap;
        }
        out << YAML::EndSeq << YAML::EndMap << YAML::EndMap;
    }

    out << YAML::Key << "subjects" << YAML::Value << YAML::BeginSeq;
    // Each subject appears once, in order of first appearance.
    for (const QString& s : subjects) {
        out << YAML::BeginMap << YAML::Key << "name" << YAML::Value;
        put(out, s) << YAML::EndMap;
    }
    out << YAML::EndSeq;
    out << YAML::Key << "schedules" << YAML::Value << YAML::BeginSeq;
    for (int day = 0; day < kSchoolDays; ++day) {
        // A day alike in both weeks is written once and runs in both; otherwise each week gets a
        // schedule with a week suffix in its name. A week with no named slot is skipped.
        const bool same = names[0][day] == names[1][day];
        for (int week = 0; week < (same ? 1 : 2); ++week) {
            if (!named(names[week][day]))
                continue;
            QString title = QString::fromUtf16(kDayCaptions[day]);
            if (!same)
                title += QString::fromUtf8(week == 0 ? ", первая неделя" : ", вторая неделя"); // not interface text
            out << YAML::BeginMap;
            out << YAML::Key << "name" << YAML::Value;
            put(out, title);
            if (version == 2) {
                // School day n of the cycle: the weeks one after the other.
                out << YAML::Key << "enable_day" << YAML::Value << YAML::Flow << YAML::BeginSeq;
                // With two cycle weeks of six school days, Wednesday (day 2) alike in both gives
                // [3, 9]; Wednesday of week 1 alone gives [9]. parse reads school day 9 back as
                // week 1, weekday 2.
                if (same) {
                    for (int w = 0; w < cycleWeeks; ++w)
                        out << w * schoolDays + day + 1;
                } else {
                    out << week * schoolDays + day + 1;
                }
                out << YAML::EndSeq;
            } else {
                // Version 1 names the weekday, 1 for Monday, and the weeks as all, odd or even.
                out << YAML::Key << "enable_day" << YAML::Value << day + 1;
                out << YAML::Key << "weeks" << YAML::Value << (same ? "all" : week == 0 ? "odd" : "even");
            }
            out << YAML::Key << "classes" << YAML::Value << YAML::BeginSeq;
            for (int slot = 0; slot < BellTimes::kSlots; ++slot) {
                const QString& name = names[week][day][slot];
                if (name.isEmpty())
                    continue;
                // times.slot takes the weekday and the one-based slot number.
                const BellTimes::Slot& t = times.slot(day, slot + 1);
                out << YAML::BeginMap;
                out << YAML::Key << "subject" << YAML::Value;
                put(out, name);
                // Quoting keeps a YAML 1.1 reader from turning 08:30:00 into seconds since
                // midnight, the form timeOf otherwise has to accept.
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
    // The document ends with a newline.
    bytes += '\n';
    return bytes;
}

// Runs the whole parse, so an invalid file throws here too, and returns the days read would refuse
// without keepFirstFour. A caller can ask this first and then choose how to call read.
QStringList Cses::overfullDays(QByteArrayView bytes)
{
    return overfull(parse(bytes));
}

// Long on purpose: the bell times and the slots of the classes decided together (usual times or
// each weekday's own), then the table filled; the comments inside name the steps.
// NOLINTNEXTLINE(readability-function-size)
Cses::Import Cses::read(QByteArrayView bytes, const BellTimes& times, bool keepFirstFour)
{
    Parsed parsed = parse(bytes);
    // Without keepFirstFour, overfull days refuse the file. With it, each overfull day keeps its
    // first kSlots classes in time order, with a note.
    if (!keepFirstFour) {
        if (const QStringList days = overfull(parsed); !days.isEmpty())
            throw CsesError(Text::tr("The widget has four lessons a day, and the file has more: %1")
                                .arg(days.join(QStringLiteral("; "))));
    }
    Import result;
    result.notes = parsed.notes;
    for (int week = 0; week < 2; ++week) {
        for (int weekday = 0; weekday < kSchoolDays; ++weekday) {
            Day& d = parsed.days[size_t(week)][size_t(weekday)];
            if (d.classes.size() > BellTimes::kSlots) {
                Assumptions::add(result.notes, Text::tr("%1 (schedule “%2”): the first four of %3 classes taken")
                                                   .arg(dayName(weekday), d.schedules.join(QStringLiteral("”, “")))
                                                   .arg(d.classes.size()));
                d.classes.resize(BellTimes::kSlots);
            }
        }
    }

    // The bell times. When all days ring alike (at most four different
    // lesson times that follow on), they are the usual times and each class
    // takes the slot of its times, so a free period stays where it was.
    // Otherwise each weekday keeps its own: the slots of its times when both
    // its weeks ring alike, else its classes in order at the times of its
    // fuller week.
    using Pairs = QList<BellTimes::Slot>;
    // Sorts by start, then by end for equal starts.
    const auto ordered = [](Pairs& pairs) {
        std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
            return a.start < b.start || (a.start == b.start && a.end < b.end);
        });
    };
    // Fits when there are at most kSlots distinct pairs and each starts no earlier than the
    // previous one ends.
    const auto fits = [](const Pairs& pairs) {
        bool ok = pairs.size() <= BellTimes::kSlots;
        for (qsizetype i = 1; ok && i < pairs.size(); ++i)
            ok = pairs[i].start >= pairs[i - 1].end;
        return ok;
    };
    // Distinct (start, end) pairs, for each weekday over both weeks and for all weekdays together.
    Pairs all;
    std::array<Pairs, kSchoolDays> dayPairs;
    for (int weekday = 0; weekday < kSchoolDays; ++weekday) {
        for (int week = 0; week < 2; ++week) {
            for (const Class& c : parsed.days[size_t(week)][size_t(weekday)].classes) {
                const BellTimes::Slot slot{c.start, c.end};
                if (!dayPairs[size_t(weekday)].contains(slot))
                    dayPairs[size_t(weekday)].append(slot);
                if (!all.contains(slot))
                    all.append(slot);
            }
        }
        ordered(dayPairs[size_t(weekday)]);
    }
    ordered(all);

    result.times = times;
    // Per-weekday times passed in are dropped; the else branch below sets them again only for
    // weekdays that differ.
    result.times.dayTimes = {};
    // Whether the classes of a weekday take the slots of their times.
    std::array<bool, kSchoolDays> bySlotTimes{};
    // For example, all = 08:30–09:15, 09:25–10:10, 10:30–11:15 fills slots 0..2, and completeSlots
    // sets slot 3. A class at 09:25 goes to slot 1 even on a day without an 08:30 lesson.
    if (fits(all)) {
        for (qsizetype i = 0; i < all.size(); ++i)
            result.times.slotTimes[size_t(i)] = all[i];
        completeSlots(result.times.slotTimes, all.size());
        bySlotTimes.fill(true);
        for (Pairs& p : dayPairs)
            p = all;
    } else {
        // Each weekday's times: the slots of its times when both its weeks
        // ring alike, else its fuller week's classes in order.
        for (int weekday = 0; weekday < kSchoolDays; ++weekday) {
            Pairs& pairs = dayPairs[size_t(weekday)];
            bySlotTimes[size_t(weekday)] = fits(pairs);
            if (pairs.isEmpty() || bySlotTimes[size_t(weekday)])
                continue;
            const Day& first = parsed.days[0][size_t(weekday)];
            const Day& second = parsed.days[1][size_t(weekday)];
            // The second week counts as fuller only with strictly more classes. The pairs become
            // that week's classes in order, and both weeks then place their classes by position.
            const Day& fuller = second.classes.size() > first.classes.size() ? second : first;
            pairs.clear();
            for (const Class& c : fuller.classes)
                pairs.append({c.start, c.end});
            result.notes.append(Text::tr("%1 rings at other times in each week; its bell times are taken from "
                                         "schedule “%2”")
                                    .arg(dayName(weekday), fuller.schedules.join(QStringLiteral("”, “"))));
        }
        // Lays the pairs over the first slots of rest and completes the slots after them.
        const auto dayOf = [](const Pairs& pairs, const BellTimes::Day& rest) {
            BellTimes::Day day = rest;
            for (qsizetype i = 0; i < pairs.size(); ++i)
                day[size_t(i)] = pairs[i];
            completeSlots(day, pairs.size());
            return day;
        };
        // True when every pair appears among the day's slots, at any position.
        const auto within = [](const Pairs& pairs, const BellTimes::Day& day) {
            return std::all_of(pairs.begin(), pairs.end(), [&day](const BellTimes::Slot& p) {
                return std::find(day.begin(), day.end(), p) != day.end();
            });
        };
        // The usual times: those of the weekday whose times hold the lessons
        // of the most weekdays; the others keep times of their own.
        int most = 0;
        // Each weekday that fits is tried as the usual times, laid over the times passed in. held
        // counts weekdays whose pairs all lie within them; a strictly greater count is needed, so
        // on a tie the earlier weekday wins. When none fits, slotTimes stay those passed in.
        for (int weekday = 0; weekday < kSchoolDays; ++weekday) {
            if (dayPairs[size_t(weekday)].isEmpty() || !bySlotTimes[size_t(weekday)])
                continue;
            const BellTimes::Day candidate = dayOf(dayPairs[size_t(weekday)], times.slotTimes);
            int held = 0;
            for (int other = 0; other < kSchoolDays; ++other)
                held += !dayPairs[size_t(other)].isEmpty() && bySlotTimes[size_t(other)]
                        && within(dayPairs[size_t(other)], candidate);
            if (held > most) {
                most = held;
                result.times.slotTimes = candidate;
            }
        }
        const BellTimes::Day& usual = result.times.slotTimes;
        for (int weekday = 0; weekday < kSchoolDays; ++weekday) {
            Pairs& pairs = dayPairs[size_t(weekday)];
            if (pairs.isEmpty())
                continue;
            const bool bySlot = bySlotTimes[size_t(weekday)];
            // A weekday keeps the usual times when it takes slots by time and its pairs lie within
            // them; otherwise it gets its own. Only days that differ from the usual times are
            // stored in dayTimes.
            const BellTimes::Day day = bySlot && within(pairs, usual) ? usual : dayOf(pairs, usual);
            if (day != usual)
                result.times.dayTimes[size_t(weekday)] = day;
            // The pairs become the day's full slot list, so the placement below finds each class's
            // slot index by its times.
            if (bySlot)
                pairs = Pairs(day.begin(), day.end());
        }
        result.notes.append(Text::tr("Lesson times differ from day to day: each weekday keeps its own bell times"));
    }

    for (int week = 0; week < 2; ++week) {
        for (int weekday = 0; weekday < kSchoolDays; ++weekday) {
            const Day& d = parsed.days[size_t(week)][size_t(weekday)];
            // The row starts as kSlots empty strings. Each class goes to the slot whose times
            // match its own, where every class's times appear, or to its position in the day,
            // which is below kSlots after the trimming above.
            QStringList row(BellTimes::kSlots);
            for (qsizetype j = 0; j < d.classes.size(); ++j) {
                const Class& c = d.classes[j];
                qsizetype at = j;
                if (bySlotTimes[size_t(weekday)])
                    at = dayPairs[size_t(weekday)].indexOf(BellTimes::Slot{c.start, c.end});
                row[at] = c.subject;
            }
            result.lessons[size_t(week)][size_t(weekday)] = row;
            // Kept per day, so an empty day the file gives can be told from one it never mentions.
            result.given[size_t(week)][size_t(weekday)] = d.given;
        }
    }
    return result;
}

} // namespace dayloom
