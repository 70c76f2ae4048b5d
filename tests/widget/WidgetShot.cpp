// Shows the widget at a chosen moment, for screenshots and for looking at it
// by hand: widget_shot PROGRAM_FOLDER YYYY-MM-DDTHH:MM [menu]
// With "menu" the tray menu opens at the pointer after two seconds.
#include "Clock.h"
#include "TForm1.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Расписание"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 3) {
        std::fprintf(stderr, "usage: widget_shot PROGRAM_FOLDER YYYY-MM-DDTHH:MM [menu]\n");
        return 2;
    }
    const QDateTime at = QDateTime::fromString(QString::fromLocal8Bit(argv[2]), Qt::ISODate);
    if (!at.isValid()) {
        std::fprintf(stderr, "bad time: %s\n", argv[2]);
        return 2;
    }
    dayloom::Clock::setInstance(new dayloom::FixedClock(at));
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir::setCurrent(folder);

    dayloom::TForm1 widget;
    widget.setProgramFolder(folder);
    QObject::connect(&widget, &dayloom::TForm1::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    widget.show();
    widget.Timer1Timer();
    if (argc > 3 && QByteArray(argv[3]) == "menu")
        QTimer::singleShot(2000, &widget, [&widget] { widget.popUpMenuAtPointer(); });
    return app.exec();
}
