// Sends one lesson reminder to the desktop's notification service, for
// looking at it: reminder_preview [ICON]  (ICON: a picture file, by default
// none). Exits when the service has answered.

#include "i18n/Translations.h"
#include "platform/DesktopNotifier.h"
#include "widget/BellSchedule.h"

#include <QCoreApplication>
#include <QTimer>

using namespace dayloom;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    i18n::installTranslations();
    BellTimes times = BellTimes::usual();
    times.remindMinutes = 5;
    const QDate monday(2026, 12, 14);
    // The student's lessons, shown as written in any language.
    const BellSchedule schedule(times, monday, {"Алгебра", "Физика", "", ""}); // not interface text
    const Reminder r = schedule.reminders(QDateTime(monday, QTime(0, 0))).value(1);

    DesktopNotifier notifier;
    if (app.arguments().size() > 1)
        notifier.setIcon(app.arguments().at(1));
    QObject::connect(&notifier, &DesktopNotifier::sent, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&notifier, &DesktopNotifier::failed, &app, [] { QCoreApplication::exit(1); });
    // Inside the event loop, so that an answer (or a failure found at once)
    // ends it.
    QTimer::singleShot(0, &notifier, [&] { notifier.notify(r.summary(), r.body()); });
    return app.exec();
}
