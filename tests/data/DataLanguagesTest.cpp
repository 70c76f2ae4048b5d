// The texts the data layer hands to the student, in both interface languages:
// a refused CSES file names its line and key, the notes of an import, the
// calendar's descriptions. The Russian is the text the programs have always
// shown; the student's own names stay as written in both.

#include "data/CalendarExport.h"
#include "data/Cses.h"
#include "data/FileLineError.h"
#include "data/TimetableFiles.h"
#include "data/WeekAnchorFile.h"
#include "i18n/Translations.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>

using namespace dayloom;
using dayloom::i18n::Language;

namespace {

// Switches the interface language for one case and back to the Russian the
// other cases run in.
class InLanguage {
public:
    explicit InLanguage(Language language) { i18n::installTranslations(language); }
    ~InLanguage() { i18n::installTranslations(Language::Russian); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

QString refusal(const QByteArray& yaml)
{
    try {
        Cses::read(yaml, BellTimes::usual(), false);
    } catch (const CsesError& e) {
        return e.text();
    }
    return QStringLiteral("(taken)");
}

QString notesOf(const QByteArray& yaml)
{
    return Cses::read(yaml, BellTimes::usual(), false).notes.join(u'|');
}

const QByteArray kWrongDay = "version: 1\n"
                             "subjects:\n"
                             "  - name: Алгебра\n"
                             "schedules:\n"
                             "  - name: Среда\n"
                             "    enable_day: 8\n"
                             "    weeks: all\n"
                             "    classes: []\n";

const QByteArray kTwiceOnMonday = "version: 1\n"
                                  "subjects: [{name: Алгебра}]\n"
                                  "schedules:\n"
                                  "  - {name: Пн, enable_day: 1, weeks: all, classes: []}\n"
                                  "  - {name: Пн нечёт, enable_day: 1, weeks: odd, classes: []}\n";

const QByteArray kNoClasses = "version: 1\n"
                              "subjects: [{name: Алгебра}]\n"
                              "schedules:\n"
                              "  - {name: Пн, enable_day: 1, weeks: all}\n";

const QByteArray kSunday = "version: 1\n"
                           "subjects: [{name: Алгебра}]\n"
                           "schedules:\n"
                           "  - name: Воскресник\n"
                           "    enable_day: 7\n"
                           "    weeks: all\n"
                           "    classes: [{subject: Алгебра, start_time: \"08:30:00\", end_time: \"09:15:00\"}]\n";

QByteArray fiveOnWednesday()
{
    QByteArray yaml = "version: 1\nsubjects:\n";
    for (int i = 1; i <= 5; ++i)
        yaml += "  - name: Урок" + QByteArray::number(i) + "\n";
    yaml += "schedules:\n  - name: Длинная среда\n    enable_day: 3\n    weeks: all\n    classes:\n";
    for (int i = 1; i <= 5; ++i)
        yaml += "      - {subject: Урок" + QByteArray::number(i) + ", start_time: \"" + QByteArray::number(7 + i)
                + ":00:00\", end_time: \"" + QByteArray::number(7 + i) + ":40:00\"}\n";
    return yaml;
}

// Lesson table with Algebra first on Monday of week one and a caption.
QByteArray lessonTable()
{
    QList<QByteArray> lines(kLessonTableLines);
    lines[lessonLine(0, 0, 0)] = "Алгебра";
    lines[weekCaptionLine(0)] = "Числитель";
    return lines.join("\r\n") + "\r\n";
}

QString calendarLines(const QString& prefix)
{
    const CalendarExport exporter(LessonTable::fromBytes(lessonTable()), BellTimes::usual());
    const QString text = QString::fromUtf8(exporter.text(QDate(2026, 9, 7), 0, QTimeZone::utc(),
                                                         QDateTime(QDate(2026, 9, 1), QTime(8, 0), QTimeZone::utc())));
    QStringList found;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(prefix))
            found.append(line);
    }
    return found.join(u'|');
}

QString schoolYearError()
{
    try {
        WeekAnchorFile::parse({QStringLiteral("2026-09-02 0")}, QStringLiteral("nedelya.dat"));
    } catch (const FileLineError& e) {
        return e.text();
    }
    return QStringLiteral("(taken)");
}

QString irregularFile()
{
    QTemporaryDir dir;
    try {
        timetable::readCsesFile(dir.path());
    } catch (const CsesError& e) {
        return QString(e.text()).replace(dir.path(), QStringLiteral("DIR"));
    }
    return QStringLiteral("(read)");
}

struct Case {
    const char* what;
    std::function<QString()> text;
    const char* english;
    const char* russian;
};

const Case kCases[] = {
    {"a CSES value refused by its line and key", [] { return refusal(kWrongDay); },
     "Line 6, schedules[0].enable_day: “8” is not a weekday (1 Monday … 7 Sunday)",
     "Строка 6, schedules[0].enable_day: «8» — не день недели (1 понедельник … 7 воскресенье)"},
    {"a missing CSES key", [] { return refusal(kNoClasses); }, "Line 4, schedules[0]: no key classes",
     "Строка 4, schedules[0]: нет ключа classes"},
    {"two CSES schedules on one day merged, with the day and week named", [] { return notesOf(kTwiceOnMonday); },
     "Several schedules for one day merged in the order of their times: Monday, odd weeks (the first): “Пн”, "
     "“Пн нечёт”",
     "Несколько расписаний на один день объединены по порядку времени: понедельник, нечётные недели (первая): "
     "«Пн», «Пн нечёт»"},
    {"a day with five classes", [] { return refusal(fiveOnWednesday()); },
     "The widget has four lessons a day, and the file has more: Wednesday (schedule “Длинная среда”: 5 classes)",
     "В виджете четыре урока в день, а в файле больше: среда (расписание «Длинная среда»: 5 уроков)"},
    {"the days the lesson editor asks about", [] { return Cses::overfullDays(fiveOnWednesday()).join(u'|'); },
     "Wednesday (schedule “Длинная среда”: 5 classes)", "среда (расписание «Длинная среда»: 5 уроков)"},
    {"an import's note", [] { return notesOf(kSunday); },
     "Schedule “Воскресник” for Sunday left out: there are no lessons on Sunday",
     "Расписание «Воскресник» на воскресенье пропущено: в воскресенье уроков нет"},
    {"a CSES file that is a folder", irregularFile, "“DIR” is not a regular file", "«DIR» — не обычный файл"},
    {"the calendar's event description", [] { return calendarLines(QStringLiteral("DESCRIPTION:")); },
     "DESCRIPTION:Lesson 1\\, Monday\\, Числитель", "DESCRIPTION:1-й урок\\, понедельник\\, Числитель"},
    {"the calendar's name", [] { return calendarLines(QStringLiteral("X-WR-CALNAME:")); }, "X-WR-CALNAME:Timetable",
     "X-WR-CALNAME:Расписание"},
    {"the lesson name, never translated", [] { return calendarLines(QStringLiteral("SUMMARY:")); }, "SUMMARY:Алгебра",
     "SUMMARY:Алгебра"},
    // The data files' own error texts are the system's English ones in
    // either language, as the runtime's are.
    {"a school-year file error", schoolYearError, "Error in file \"nedelya.dat\", line 1: 2026-09-02 is not a Monday",
     "Error in file \"nedelya.dat\", line 1: 2026-09-02 is not a Monday"},
};

} // namespace

TEST(DataLanguages, TextsFollowTheInterfaceLanguage)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        {
            const InLanguage english(Language::English);
            EXPECT_EQ(c.text().toStdString(), c.english);
        }
        EXPECT_EQ(c.text().toStdString(), c.russian);
    }
}

// The schedule names the export writes are data: the same file whatever the
// language it was written in.
TEST(DataLanguages, CsesExportIsTheSameInEitherLanguage)
{
    LessonTable lessons = LessonTable::fromBytes(lessonTable());
    const QByteArray russian = Cses::write(lessons, BellTimes::usual());
    const InLanguage english(Language::English);
    EXPECT_EQ(Cses::write(lessons, BellTimes::usual()).toStdString(), russian.toStdString());
    EXPECT_TRUE(russian.contains("name: Понедельник"));
}
