// Shows the widget at a chosen moment, with its dialogs attached as the
// program attaches them, for screenshots and for looking at it by hand:
//   widget_shot PROGRAM_FOLDER YYYY-MM-DDTHH:MM
#include "data/MoodMarks.h"
#include "doubles/FixedClock.h"
#include "i18n/Translations.h"
#include "widget/WidgetDialogs.h"
#include "widget/WidgetWindow.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    dayloom::i18n::installTranslations();
    QApplication::setApplicationDisplayName(QCoreApplication::translate("dayloom::Application", "Dayloom"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 3) {
        std::fprintf(stderr, "usage: widget_shot PROGRAM_FOLDER YYYY-MM-DDTHH:MM\n");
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

    dayloom::MoodMarks marks{};
    dayloom::WidgetDialogs dialogs(dayloom::DataFolder(folder), marks);
    dayloom::WidgetWindow widget(dayloom::DataFolder(folder), marks, &dialogs);
    QObject::connect(&widget, &dayloom::WidgetWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    widget.show();
    widget.refresh();
    return app.exec();
}
