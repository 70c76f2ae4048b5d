#include "data/Cses.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <map>
#include <optional>

namespace dayloom {

namespace {

const char16_t* const kDayNames[7] = {u"понедельник", u"вторник", u"среда",      u"четверг",
                                      u"пятница",     u"суббота", u"воскресенье"};
const char16_t* const kDayCaptions[6] = {u"Понедельник", u"Вторник", u"Среда", u"Четверг", u"Пятница", u"Суббота"};

QString dayName(int day)
{
    return QString::fromUtf16(kDayNames[day]);
}

QString weekWords(int week)
{
    return week == 0 ? QStringLiteral("нечётные недели (первая)") : QStringLiteral("чётные недели (вторая)");
}

std::string timeText(QTime t)
{
    return t.toString(QStringLiteral("HH:mm:ss")).toStdString();
}

QString fromStd(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Where a value stands, for messages: "строка 7, schedules[1].enable_day".
class Place {
public:
    Place(const YAML::Node& node, QString path) : line_(node.Mark().line), path_(std::move(path)) {}

    [[noreturn]] void fail(const QString& problem) const
    {
        if (line_ >= 0)
            throw CsesError(QStringLiteral("Строка %1, %2: %3").arg(line_ + 1).arg(path_, problem));
        throw CsesError(QStringLiteral("%1: %2").arg(path_, problem));
    }

private:
    int line_;
    QString path_;
};

YAML::Node child(const YAML::Node& map, const char* key, const QString& path, bool required = true)
{
    const YAML::Node node = map[key];
    if (!node && required)
        Place(map, path).fail(QStringLiteral("нет ключа %1").arg(QLatin1String(key)));
    return node;
}

QString scalarText(const YAML::Node& node, const QString& path)
{
    if (!node.IsScalar())
        Place(node, path).fail(QStringLiteral("ожидается значение, а не список или словарь"));
    return fromStd(node.Scalar());
}

// "HH:MM:SS", "HH:MM", "H:MM", or whole seconds since midnight (what YAML
// 1.1 readers make of an unquoted 08:30:00). Seconds are dropped: the bells
// ring on whole minutes.
QTime timeOf(const YAML::Node& node, const QString& path)
{
    static const QRegularExpression clock(QStringLiteral("^\\s*([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?\\s*$"));
    static const QRegularExpression seconds(QStringLiteral("^\\s*[0-9]{1,5}\\s*$"));
    const QString text = scalarText(node, path);
    if (const QRegularExpressionMatch m = clock.match(text); m.hasMatch()) {
        const int h = m.captured(1).toInt();
        const int min = m.captured(2).toInt();
        const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        if (h < 24 && min < 60 && s < 60)
            return QTime(h, min);
    } else if (seconds.match(text).hasMatch()) {
        const int s = text.trimmed().toInt();
        if (s < 24 * 3600)
            return QTime(s / 3600, s / 60 % 60);
    }
    Place(node, path).fail(QStringLiteral("«%1» — не время (ожидается ЧЧ:ММ:СС)").arg(text));
}

struct Class {
    QString subject;
    QTime start;
    QTime end;
};

struct Schedule {
    QString name;
    int day = 0; // 0 Monday .. 6 Sunday
    QList<int> weeks;
    QList<Class> classes;
    YAML::Node node;
};

struct Parsed {
    QList<Schedule> schedules;
    QStringList notes;
};

Parsed parse(QByteArrayView bytes)
{
    if (bytes.size() > Cses::kMaxBytes)
        throw CsesError(QStringLiteral("Файл больше %1 КиБ: это не расписание").arg(Cses::kMaxBytes / 1024));
    QByteArrayView text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(text);
        if (utf8.hasError() || decoded.contains(QChar(0)))
            throw CsesError(QStringLiteral("Файл — не текст в UTF-8: это не расписание CSES"));
    }

    YAML::Node root;
    try {
        root = YAML::Load(std::string(text.data(), size_t(text.size())));
    } catch (const YAML::Exception& e) {
        throw CsesError(QStringLiteral("Строка %1: файл не читается как YAML (%2)")
                            .arg(e.mark.line + 1)
                            .arg(QString::fromStdString(e.msg)));
    }
    if (!root.IsMap())
        throw CsesError(QStringLiteral("Это не расписание CSES: в файле нет ключей version, subjects, schedules"));

    const YAML::Node version = child(root, "version", QStringLiteral("version"));
    if (scalarText(version, QStringLiteral("version")).trimmed() != u"1")
        Place(version, QStringLiteral("version"))
            .fail(QStringLiteral("версия %1 не поддерживается, нужна 1").arg(fromStd(version.Scalar())));

    const YAML::Node subjects = child(root, "subjects", QStringLiteral("subjects"));
    if (!subjects.IsSequence())
        Place(subjects, QStringLiteral("subjects")).fail(QStringLiteral("ожидается список предметов"));
    QSet<QString> known;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const QString path = QStringLiteral("subjects[%1]").arg(i);
        const YAML::Node s = subjects[i];
        if (!s.IsMap())
            Place(s, path).fail(QStringLiteral("ожидается предмет с ключом name"));
        const QString name = scalarText(child(s, "name", path), path + QStringLiteral(".name")).trimmed();
        if (name.isEmpty())
            Place(s, path + QStringLiteral(".name")).fail(QStringLiteral("пустое название предмета"));
        for (const char* key : {"simplified_name", "teacher", "room"}) {
            if (const YAML::Node v = s[key]; v && !v.IsNull())
                scalarText(v, path + u'.' + QLatin1String(key));
        }
        if (known.contains(name))
            Place(s, path + QStringLiteral(".name")).fail(QStringLiteral("предмет «%1» уже был выше").arg(name));
        known.insert(name);
    }

    const YAML::Node schedules = child(root, "schedules", QStringLiteral("schedules"));
    if (!schedules.IsSequence())
        Place(schedules, QStringLiteral("schedules")).fail(QStringLiteral("ожидается список расписаний"));
    Parsed parsed;
    for (std::size_t i = 0; i < schedules.size(); ++i) {
        const QString path = QStringLiteral("schedules[%1]").arg(i);
        const YAML::Node s = schedules[i];
        if (!s.IsMap())
            Place(s, path).fail(QStringLiteral("ожидается расписание с ключами name, enable_day, weeks, classes"));
        Schedule schedule;
        schedule.node = s;
        schedule.name = scalarText(child(s, "name", path), path + QStringLiteral(".name"));
        const YAML::Node day = child(s, "enable_day", path);
        const QString dayText = scalarText(day, path + QStringLiteral(".enable_day")).trimmed();
        if (dayText.size() != 1 || dayText < u"1" || dayText > u"7")
            Place(day, path + QStringLiteral(".enable_day"))
                .fail(QStringLiteral("«%1» — не день недели (1 понедельник … 7 воскресенье)").arg(dayText));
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
                .fail(QStringLiteral("«%1»: ожидается all, odd или even").arg(weeksText));
        const YAML::Node classes = child(s, "classes", path);
        if (!classes.IsSequence())
            Place(classes, path + QStringLiteral(".classes")).fail(QStringLiteral("ожидается список уроков"));
        for (std::size_t j = 0; j < classes.size(); ++j) {
            const QString cpath = path + QStringLiteral(".classes[%1]").arg(j);
            const YAML::Node c = classes[j];
            if (!c.IsMap())
                Place(c, cpath).fail(QStringLiteral("ожидается урок с ключами subject, start_time, end_time"));
            Class lesson;
            const YAML::Node subject = child(c, "subject", cpath);
            lesson.subject = scalarText(subject, cpath + QStringLiteral(".subject")).trimmed();
            if (!known.contains(lesson.subject))
                Place(subject, cpath + QStringLiteral(".subject"))
                    .fail(QStringLiteral("предмета «%1» нет в subjects").arg(lesson.subject));
            lesson.start = timeOf(child(c, "start_time", cpath), cpath + QStringLiteral(".start_time"));
            lesson.end = timeOf(child(c, "end_time", cpath), cpath + QStringLiteral(".end_time"));
            if (lesson.end <= lesson.start)
                Place(c, cpath).fail(QStringLiteral("урок кончается (%1) не позже, чем начинается (%2)")
                                         .arg(lesson.end.toString(QStringLiteral("HH:mm")),
                                              lesson.start.toString(QStringLiteral("HH:mm"))));
            schedule.classes.append(lesson);
        }
        std::stable_sort(schedule.classes.begin(), schedule.classes.end(),
                         [](const Class& a, const Class& b) { return a.start < b.start; });
        for (qsizetype j = 1; j < schedule.classes.size(); ++j) {
            if (schedule.classes[j].start < schedule.classes[j - 1].end)
                Place(s, path).fail(QStringLiteral("уроки «%1» и «%2» идут одновременно")
                                        .arg(schedule.classes[j - 1].subject, schedule.classes[j].subject));
        }
        if (schedule.day == 6) {
            parsed.notes.append(QStringLiteral("Расписание «%1» на воскресенье пропущено: в воскресенье уроков нет")
                                    .arg(schedule.name));
            continue;
        }
        parsed.schedules.append(schedule);
    }

    // One schedule per day and week: two would leave the choice to chance.
    std::map<std::pair<int, int>, QString> taken;
    for (const Schedule& s : parsed.schedules) {
        for (int week : s.weeks) {
            const auto [at, fresh] = taken.emplace(std::pair(s.day, week), s.name);
            if (!fresh)
                Place(s.node, QStringLiteral("schedules"))
                    .fail(QStringLiteral("на %1, %2 два расписания: «%3» и «%4»")
                              .arg(dayName(s.day), weekWords(week), at->second, s.name));
        }
    }
    return parsed;
}

QStringList overfull(const Parsed& parsed)
{
    QStringList days;
    for (const Schedule& s : parsed.schedules) {
        if (s.classes.size() > BellTimes::kSlots)
            days.append(
                QStringLiteral("%1 (расписание «%2»: %3 уроков)").arg(dayName(s.day), s.name).arg(s.classes.size()));
    }
    return days;
}

} // namespace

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
        const bool same = names[0][day] == names[1][day];
        for (int week = 0; week < (same ? 1 : 2); ++week) {
            if (!named(names[week][day]))
                continue;
            QString title = QString::fromUtf16(kDayCaptions[day]);
            if (!same)
                title += week == 0 ? QStringLiteral(", первая неделя") : QStringLiteral(", вторая неделя");
            out << YAML::BeginMap;
            out << YAML::Key << "name" << YAML::Value << title.toStdString();
            out << YAML::Key << "enable_day" << YAML::Value << day + 1;
            out << YAML::Key << "weeks" << YAML::Value << (same ? "all" : week == 0 ? "odd" : "even");
            out << YAML::Key << "classes" << YAML::Value << YAML::BeginSeq;
            for (int slot = 0; slot < BellTimes::kSlots; ++slot) {
                const QString& name = names[week][day][slot];
                if (name.isEmpty())
                    continue;
                const BellTimes::Slot& t = times.slotTimes[size_t(slot)];
                out << YAML::BeginMap;
                out << YAML::Key << "subject" << YAML::Value << name.toStdString();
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

QStringList Cses::overfullDays(QByteArrayView bytes)
{
    return overfull(parse(bytes));
}

Cses::Import Cses::read(QByteArrayView bytes, const BellTimes& times, bool keepFirstFour)
{
    Parsed parsed = parse(bytes);
    if (!keepFirstFour) {
        if (const QStringList days = overfull(parsed); !days.isEmpty())
            throw CsesError(QStringLiteral("В виджете четыре урока в день, а в файле больше: %1")
                                .arg(days.join(QStringLiteral("; "))));
    }
    Import result;
    result.notes = parsed.notes;
    for (Schedule& s : parsed.schedules) {
        if (s.classes.size() > BellTimes::kSlots) {
            result.notes.append(QStringLiteral("%1 (расписание «%2»): взяты первые четыре урока из %3")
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
    for (const Schedule& s : parsed.schedules) {
        for (const Class& c : s.classes) {
            const BellTimes::Slot slot{c.start, c.end};
            if (!pairs.contains(slot))
                pairs.append(slot);
        }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return a.start < b.start || (a.start == b.start && a.end < b.end); });
    bool alike = pairs.size() <= BellTimes::kSlots;
    for (qsizetype i = 1; alike && i < pairs.size(); ++i)
        alike = pairs[i].start >= pairs[i - 1].end;
    if (!alike) {
        const Schedule* fullest = nullptr;
        for (const Schedule& s : parsed.schedules) {
            if (!fullest || s.classes.size() > fullest->classes.size())
                fullest = &s;
        }
        pairs.clear();
        for (const Class& c : fullest->classes)
            pairs.append({c.start, c.end});
        result.notes.append(
            QStringLiteral("Время уроков в разные дни разное; звонки взяты из расписания «%1»").arg(fullest->name));
    }

    result.times = times;
    for (qsizetype i = 0; i < pairs.size(); ++i)
        result.times.slotTimes[size_t(i)] = pairs[i];
    // Slots the file does not use keep their times if they still follow on,
    // otherwise follow the last one found with a usual break and lesson.
    for (qsizetype i = std::max<qsizetype>(pairs.size(), 1); i < BellTimes::kSlots; ++i) {
        BellTimes::Slot& slot = result.times.slotTimes[size_t(i)];
        const BellTimes::Slot& before = result.times.slotTimes[size_t(i - 1)];
        if (slot.start < before.end || slot.end <= slot.start) {
            const QTime start = before.end.addSecs(10 * 60);
            const QTime end = start.addSecs(45 * 60);
            if (start < before.end || end <= start)
                throw CsesError(QStringLiteral("Уроки кончаются слишком поздно: после %1 не остаётся места для "
                                               "звонков %2-го урока")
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
            if (alike)
                at = pairs.indexOf(BellTimes::Slot{c.start, c.end});
            row[at] = c.subject;
        }
        for (int week : s.weeks)
            result.lessons[size_t(week)][size_t(s.day)] = row;
    }
    return result;
}

} // namespace dayloom
