/*
 * Resolves a folder's bell times and school year, each with a fallback, and exports `urok.dat` as
 * a calendar using the year found for the export date.
 */
#include "exchange/TimetableFolder.h"

#include "data/BellTimesFile.h"
#include "data/DataFiles.h"
#include "data/LessonTable.h"
#include "data/OptionsFile.h"
#include "data/SchoolYearFile.h"
#include "exchange/CalendarExport.h"
#include "io/Errors.h"

namespace dayloom::timetable {

namespace {

QString in(const QString& folder, const char* name)
{
    return folder + QLatin1String(name);
}

} // namespace

BellTimes bellTimesIn(const QString& folder)
{
    // A missing `zvonki.dat` gives the usual times. A malformed one still throws.
    return BellTimesFile::read(in(folder, BellTimesFile::kName)).value_or(BellTimes::usual());
}

SchoolYear schoolYearIn(const QString& folder, QDate today)
{
    if (std::optional<SchoolYear> year = SchoolYearFile::read(in(folder, SchoolYearFile::kName)))
        return *year;
    int week = 0;
    try {
        // Any nonzero parity is mapped to week 1.
        week = readOptions(in(folder, files::kOptions), OptionField::WeekParity).weekParity == 0 ? 0 : 1;
    } catch (const InOutError& e) {
        // An `InOutError` with code 2 keeps week 0. Any other code is rethrown.
        if (e.code() != 2)
            throw;
    }
    return SchoolYear(WeekAnchor(today, week));
}

void exportIcs(const QString& folder, const QString& file, const BellTimes& times, const QDateTime& now,
               const QTimeZone& zone)
{
    const LessonTable lessons = LessonTable::read(in(folder, files::kLessons));
    const SchoolYear year = schoolYearIn(folder, now.date());
    CalendarExport(lessons, times).write(file, now.date(), year, zone, now);
}

} // namespace dayloom::timetable
