// The texts the data layer hands to the student, in both interface languages:
// a refused CSES file names its line and key, the notes of an import, the
// calendar's descriptions. The Russian is the text the programs have always
// shown; the student's own names stay as written in both.

#include "data/LessonTable.h"
#include "data/OptionsFile.h"
#include "data/SchoolYearFile.h"
#include "exchange/CalendarExport.h"
#include "exchange/Cses.h"
#include "exchange/TimetableFiles.h"
#include "i18n/Translations.h"
#include "io/ErrorExplanation.h"
#include "io/Errors.h"
#include "io/FileLineError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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
    // Copying is deleted so that each switch has exactly one object whose destructor switches back
    // to Russian.
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

// Returns the text of the CsesError that the read throws, or the marker "(taken)" when the file is
// accepted, so a wrongly accepted file fails the comparison with a readable value; any other
// exception type passes through.
QString refusal(const QByteArray& yaml)
{
    try {
        Cses::read(yaml, BellTimes::usual(), false);
    } catch (const CsesError& e) {
        return e.text();
    }
    return QStringLiteral("(taken)");
}

// The notes are joined with '|' so several notes compare as one string; the file must be accepted,
// because a CsesError thrown here would leave the case's lambda.
QString notesOf(const QByteArray& yaml)
{
    return Cses::read(yaml, BellTimes::usual(), false).notes.join(u'|');
}

// The enable_day key sits on the sixth line of this text, which is the line the expected refusal
// names, and its value lies outside the weekdays 1 to 7.
const QByteArray kWrongDay = "version: 1\n"
                             "subjects:\n"
                             "  - name: Алгебра\n"
                             "schedules:\n"
                             "  - name: Среда\n"
                             "    enable_day: 8\n"
                             "    weeks: all\n"
                             "    classes: []\n";

// Both schedules use day 1, one for all weeks and one for odd weeks, so the import merges them and
// reports the merge as a note rather than refusing the file.
const QByteArray kTwiceOnMonday = "version: 1\n"
                                  "subjects: [{name: Алгебра}]\n"
                                  "schedules:\n"
                                  "  - {name: Пн, enable_day: 1, weeks: all, classes: []}\n"
                                  "  - {name: Пн нечёт, enable_day: 1, weeks: odd, classes: []}\n";

// The schedule's mapping starts on the fourth line and lacks the classes key; the expected refusal
// names that line and the key.
const QByteArray kNoClasses = "version: 1\n"
                              "subjects: [{name: Алгебра}]\n"
                              "schedules:\n"
                              "  - {name: Пн, enable_day: 1, weeks: all}\n";

// Day 7 is read as Sunday, and the expected outcome is a note that the schedule was left out, not
// a refusal.
const QByteArray kSunday = "version: 1\n"
                           "subjects: [{name: Алгебра}]\n"
                           "schedules:\n"
                           "  - name: Воскресник\n"
                           "    enable_day: 7\n"
                           "    weeks: all\n"
                           "    classes: [{subject: Алгебра, start_time: \"08:30:00\", end_time: \"09:15:00\"}]\n";

// Builds five subjects and one day-3 schedule whose class i runs from hour 7+i to minute 40 of
// that hour; for i = 1 that gives "8:00:00" to "8:40:00". Five classes is one more than the
// widget's four a day, so read refuses the file and overfullDays lists that day.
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
    // Every line starts empty. Only week one's first Monday lesson and its caption are set, and
    // the join plus the trailing CR LF ends every line, the last one included.
    QList<QByteArray> lines(kLessonTableLines);
    lines[lessonLine(0, 0, 0)] = "Алгебра";
    lines[weekCaptionLine(0)] = "Числитель";
    return lines.join("\r\n") + "\r\n";
}

// Exports the test table as calendar text, splits it on CR LF, and keeps only the lines that start
// with prefix. The kept lines are joined with '|', so a missing line yields an empty string and a
// repeated one shows twice.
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

// Parses one line under the name nedelya.dat whose date is not a Monday. It returns the
// FileLineError text, or "(taken)" if the line was accepted.
QString schoolYearError()
{
    try {
        SchoolYearFile::parse({QStringLiteral("2026-09-02 0")}, QStringLiteral("nedelya.dat"));
    } catch (const FileLineError& e) {
        return e.text();
    }
    return QStringLiteral("(taken)");
}

// Passes the temporary folder itself as the CSES file. Its path is replaced by "DIR" so that the
// expected text does not depend on where the system puts temporary folders.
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

// what labels the trace. text produces the text in whatever language is installed when it is
// called. english and russian are the expected UTF-8 texts.
struct Case {
    const char* what;
    std::function<QString()> text;
    const char* english;
    const char* russian;
};

// Each producer is called twice, once per language, so it builds or reads its input afresh on
// every call and keeps no state between calls.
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
    // English is checked first inside its own block. The Russian check then runs after InLanguage
    // has restored Russian, so the loop leaves the language as it found it.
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
    // Written while Russian is installed, before the switch below, so the two exports differ only
    // in the language active at the time.
    const QByteArray russian = Cses::write(lessons, BellTimes::usual());
    const InLanguage english(Language::English);
    EXPECT_EQ(Cses::write(lessons, BellTimes::usual()).toStdString(), russian.toStdString());
    // The Russian day name in the English-time export shows that the schedule names are not
    // translated.
    EXPECT_TRUE(russian.contains("name: Понедельник"));
}

// Runs the failing step and hands its error, as thrown, to `check`.
bool withFailure(const std::function<void()>& fail, const std::function<void(const Error&)>& check)
{
    // Returns true only when fail throws an Error, after check has seen it. It returns false when
    // nothing is thrown, so the caller can flag a step that did not fail. Exceptions of other
    // types pass through.
    try {
        fail();
    } catch (const Error& e) {
        check(e);
        return true;
    }
    return false;
}

// The original's runtime errors keep their words as the first line; the
// reporter adds, in the interface language, the file by its bare name and
// what to do. A dialog's own message says it in the interface language alone.
TEST(DataLanguages, ErrorsNameTheFileAndWhatToDo)
{
    // Each file below is written so that one specific read fails: a non-number among the options,
    // an impossible calendar date on the second line of the school-year file, a lesson table of
    // two lines, and a folder where a file is expected.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto file = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const auto write = [&file](const char* name, const QByteArray& bytes) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("opt.dat", "16711680 0 abc 0 0 0 60 0 100 0 1");
    write("nedelya.dat", "2026-09-07 0\r\nperenos 2027-02-30 5\r\n");
    write("urok.dat", "one\r\ntwo\r\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("smile.dat")));
    // The callback ignores every value, because only the failure matters. poz.cfg is never
    // written, so reading it fails as a missing file.
    const auto readValues = [](const QString& path) {
        return [path] { readPosition(path, [](PositionField, qint32) {}); };
    };

    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* firstLine;
        const char* russian;
        const char* english;
    };
    // firstLine is matched as a prefix, because the text after the line number of the school-year
    // error is not pinned down here.
    const Case cases[] = {
        {"missing", readValues(file("poz.cfg")), "File not found",
         "Файл «poz.cfg» не найден в папке программы. Верните его туда (из копии или из выпуска Dayloom, с которым он "
         "пришёл) и повторите.",
         "The file “poz.cfg” was not found in the program folder. Put it back there (from a copy, or from the Dayloom "
         "release it came with) and try again."},
        {"no number", [&file] { (void)readOptions(file("opt.dat"), OptionField::Autostart); }, "Invalid numeric input",
         "В файле «opt.dat» записано не целое число. Откройте его в текстовом редакторе и исправьте значение: в файле "
         "только целые числа через пробел.",
         "The file “opt.dat” holds something that is not a whole number. Open it in a text editor and correct the "
         "value: the file holds only whole numbers, separated by blanks."},
        {"a folder in its place", readValues(file("smile.dat")), "File access denied",
         "Доступ к «smile.dat» в папке программы запрещён. Проверьте, что это файл, а не папка, и что у вас есть право "
         "читать и записывать его и папку программы.",
         "Access to “smile.dat” in the program folder was refused. Check that it is a file, not a folder, and that you "
         "may read and write it and the program folder."},
        {"no such date", [&file] { SchoolYearFile::read(file("nedelya.dat")); },
         "Error in file \"nedelya.dat\", line 2: ",
         "Строка 2 файла «nedelya.dat» записана не так, как нужно файлу. Исправьте эту строку в текстовом редакторе и "
         "повторите.",
         "Line 2 of the file “nedelya.dat” is not written as the file needs it. Correct that line in a text editor "
         "and try again."},
        {"too short", [&file] { LessonTable::read(file("urok.dat")).line(9); }, "List index out of bounds (9)",
         "В файле «urok.dat» меньше строк, чем нужно расписанию. Верните его целую копию или допишите недостающие "
         "строки в текстовом редакторе.",
         "The file “urok.dat” has fewer lines than the timetable needs. Put back a whole copy of it or add the missing "
         "lines in a text editor."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool failed = withFailure(c.fail, [&c](const Error& error) {
            // The error keeps only the bare file name, never the temporary folder's path, so
            // messages read the same wherever the program folder stands.
            EXPECT_FALSE(error.fileName().contains(u'/'));
            for (const Language language : {Language::Russian, Language::English}) {
                const InLanguage in(language);
                const QString explanation = QString::fromUtf8(language == Language::Russian ? c.russian : c.english);
                // Exactly two lines are expected: the error's own text first, then the explanation
                // in the installed language.
                const QStringList shown = shownText(error).split(u'\n');
                ASSERT_EQ(shown.size(), 2) << shownText(error).toStdString();
                EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8(c.firstLine))) << shown[0].toStdString();
                EXPECT_EQ(shown[0], error.text());
                EXPECT_EQ(shown[1].toStdString(), explanation.toStdString());
                // A dialog's message: what was being done, then the same, in one language.
                EXPECT_EQ(explainedText(error, QStringLiteral("Context.")).toStdString(),
                          ("Context.\n" + explanation).toStdString());
            }
        });
        // Each case must actually fail, or the checks inside the lambda would never run.
        EXPECT_TRUE(failed);
    }

    // The system's own texts are in the interface language already: shown as they are.
    const Error own(QStringLiteral("Настройки не сохранены."));
    // An Error built from text alone gets no explanation line, and with a context its text simply
    // follows the context.
    EXPECT_EQ(shownText(own), own.text());
    EXPECT_EQ(explainedText(own, QStringLiteral("Сохранение.")),
              QStringLiteral("Сохранение.\nНастройки не сохранены."));
    // Where no file is known, the explanation still says what to do, in the interface language.
    EXPECT_TRUE(shownText(InOutError(2)).startsWith(QStringLiteral("File not found\nПрограмме не удалось прочитать")));
}
