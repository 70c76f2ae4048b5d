// Writes the calendar export of a given lesson table and bell times file,
// for a given day, week and time zone; the export test reads the result back
// with an independent iCalendar parser.
//   calendar_export_sample URok ZVONKI YYYY-MM-DD WEEK TZID OUT
// WEEK is 0 or 1, or the path of a "nedelya.dat" to export by.

#include "data/BellTimesFile.h"
#include "data/LessonTable.h"
#include "data/SchoolYearFile.h"
#include "exchange/CalendarExport.h"
#include "i18n/Translations.h"
#include "io/Errors.h"

#include <QCoreApplication>
#include <QDate>
#include <QTimeZone>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The descriptions in the language of the environment, as the programs write them.
    dayloom::i18n::installTranslations();
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: calendar_export_sample URok ZVONKI YYYY-MM-DD WEEK TZID OUT\n");
        return 2;
    }
    try {
        const auto times = dayloom::BellTimesFile::read(args[2]);
        if (!times) {
            std::fprintf(stderr, "no bell times\n");
            return 1;
        }
        const QTimeZone zone(args[5].toUtf8());
        if (!zone.isValid()) {
            std::fprintf(stderr, "unknown time zone\n");
            return 1;
        }
        const dayloom::CalendarExport exporter(dayloom::LessonTable::read(args[1]), *times);
        // A fixed stamp: the same input gives the same bytes.
        const QDateTime stamp(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
        const QDate today = QDate::fromString(args[3], Qt::ISODate);
        if (args[4] == u"0" || args[4] == u"1")
            exporter.write(args[6], today, args[4].toInt(), zone, stamp);
        else
            exporter.write(args[6], today, dayloom::SchoolYearFile::read(args[4]).value(), zone, stamp);
    } catch (const dayloom::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
