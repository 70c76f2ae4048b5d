// Dayloom: the timetable widget. No arguments and no environment settings are
// read; everything comes from the data files in the program folder.

#include "SingleInstance.h"
#include "TForm1.h"
#include "TForm2.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"

#include <QApplication>
#include <QSystemTrayIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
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

    // ---- dialogs ------------------------------------------------------------
    // The settings dialog, the about box, the mood mark editor and the lesson
    // editor are created here, hidden, after the widget, and handed over with
    // widget.setDialogs(settings, about, moodEditor, lessonEditor).
    const auto refresh = [&widget] { widget.Timer1Timer(); };
    dayloom::TForm2 settings(widget.Timer1, refresh);
    dayloom::TForm3 about;
    dayloom::TForm4 moodEditor(widget.Timer1, refresh);
    dayloom::TForm5 lessonEditor(widget.Timer1, refresh);
    widget.setDialogs(&settings, &about, &moodEditor, &lessonEditor);
    // ---------------------------------------------------------------------------

    widget.show();
    return app.exec();
}
