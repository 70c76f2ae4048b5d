// Opens the bell times dialog with sample files, for looking at it on a
// desktop: bell_times_preview [--export]  (--export also opens the file
// chooser of the calendar export). Works in a fresh temporary folder.

#include "dialogs/BellTimesDialog.h"

#include "data/BellTimesFile.h"
#include "data/SchoolYearFile.h"
#include "i18n/Translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace dayloom;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // In the language of the desktop, as the widget speaks it.
    dayloom::i18n::installTranslations();
    QApplication::setApplicationDisplayName(QCoreApplication::translate("bell_times_preview", "Timetable"));
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    std::printf("%s\n", qPrintable(folder.path()));
    std::fflush(stdout);

    BellTimes times = BellTimes::usual();
    times.remindMinutes = 5;
    BellTimesFile::write(QString::fromLatin1(BellTimesFile::kName), times);
    SchoolYearFile::write(QString::fromLatin1(SchoolYearFile::kName), WeekAnchor(QDate::currentDate(), 0));

    QTimer widgetTimer;
    BellTimesDialog dialog(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [] {});
    dialog.show();
    if (app.arguments().contains(QStringLiteral("--export"))) {
        QTimer::singleShot(800, &dialog,
                           [&dialog] { dialog.findChild<QPushButton*>(QStringLiteral("exportButton"))->click(); });
    }
    return app.exec();
}
