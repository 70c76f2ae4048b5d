// Dayloom: the timetable widget. No arguments and no environment settings are
// read; everything comes from the data files in the program folder.

#include "updater/ReleaseInstaller.h"
#include "ui/SingleInstance.h"
#include "TForm1.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QSystemTrayIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // An update cut short is finished or undone before any file is read.
    dayloom::updater::recoverInterruptedInstall(QCoreApplication::applicationDirPath());
    QApplication::setApplicationName(QStringLiteral("Dayloom"));
    QApplication::setApplicationDisplayName(QStringLiteral("Расписание"));
    QApplication::setApplicationVersion(QStringLiteral(DAYLOOM_VERSION));
    // The program ends when the widget closes, not when its last dialog does.
    QApplication::setQuitOnLastWindowClosed(false);

    // One widget per program folder. A later start asks the running one for
    // its tray menu (which matters where there is no tray) and leaves.
    dayloom::SingleInstance instance(QStringLiteral("Dayloom"), QCoreApplication::applicationDirPath());
    dayloom::TForm1* form = nullptr;
    if (!instance.acquire([&form] {
            if (form && !QSystemTrayIcon::isSystemTrayAvailable())
                form->popUpMenuAtPointer();
        })) {
        instance.notifyRunning();
        return 0;
    }

    dayloom::TForm1 widget;
    form = &widget;
    QObject::connect(&widget, &dayloom::TForm1::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // The settings dialog, the about box and the two editors, hidden until the tray menu opens them.
    dayloom::WidgetDialogs dialogs(widget);

    widget.show();
    return app.exec();
}
