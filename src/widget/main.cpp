// Dayloom: the timetable widget. No arguments and no environment settings are
// read; everything comes from the data files in the program folder.

#include "data/DataFiles.h"
#include "data/Errors.h"
#include "data/MoodMarks.h"
#include "data/OptionsFile.h"
#include "i18n/Translations.h"
#include "platform/DesktopNotifier.h"
#include "platform/Platform.h"
#include "platform/RuntimeFiles.h"
#include "ui/SingleInstance.h"
#include "updater/InstallRecovery.h"
#include "version.h"
#include "widget/WidgetDialogs.h"
#include "widget/WidgetReminders.h"
#include "widget/WidgetWindow.h"

#include <QApplication>
#include <QSystemTrayIcon>

#include <cstdio>

namespace {

// Whether the student chose to start with the session (opt.dat: 0 yes, 1 no).
// An options file that cannot be read says nothing; the refresh reports it.
bool autostartChosen()
{
    bool chosen = false;
    try {
        dayloom::readOptions(QString::fromLatin1(dayloom::files::kOptions), dayloom::OptionField::Autostart,
                             [&chosen](dayloom::OptionField field, qint32 value) {
                                 if (field == dayloom::OptionField::Autostart)
                                     chosen = value == 0;
                             });
    } catch (const dayloom::Error&) {
        return false;
    }
    return chosen;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!dayloom::runtime::checkBeforeQt("Dayloom"))
        return 1;
    QApplication app(argc, argv);
    dayloom::i18n::installTranslations();
    QApplication::setApplicationName(QStringLiteral("Dayloom"));
    //: The program's name in window titles and message boxes
    QApplication::setApplicationDisplayName(QCoreApplication::translate("dayloom::Application", "Dayloom"));
    QApplication::setApplicationVersion(QStringLiteral(DAYLOOM_WIDGET_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(DAYLOOM_APP_ID));
    // The program ends when the widget closes, not when its last dialog does.
    QApplication::setQuitOnLastWindowClosed(false);

    // One widget per program folder. A later start asks the running one for
    // its tray menu (which matters where there is no tray) and leaves.
    dayloom::SingleInstance instance(QStringLiteral("Dayloom"), QCoreApplication::applicationDirPath());
    dayloom::WidgetWindow* window = nullptr;
    if (!instance.acquire([&window] {
            if (window && !QSystemTrayIcon::isSystemTrayAvailable())
                window->popUpMenuAtPointer();
        })) {
        instance.notifyRunning();
        return 0;
    }

    // An update cut short is finished or undone before any file is read.
    const dayloom::updater::RecoveryReport recovery =
        dayloom::updater::recoverInterruptedInstall(QCoreApplication::applicationDirPath());
    if (!recovery.text.isEmpty())
        qWarning("%s", qPrintable(recovery.text));

    // A copied or moved folder: its launchers must start this widget, not the
    // one in the folder it came from. A read-only folder keeps them as they are.
    try {
        dayloom::followProgramFolder(QCoreApplication::applicationDirPath(), autostartChosen());
    } catch (const dayloom::Error& e) {
        std::fprintf(stderr, "Dayloom: %s\n", e.text().toLocal8Bit().constData());
    }

    // The widget's refresh and the mood editor share one set of marks.
    dayloom::MoodMarks moodMarks{};
    dayloom::WidgetWindow widget(moodMarks);
    window = &widget;
    QObject::connect(&widget, &dayloom::WidgetWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // The settings dialog, the about box and the two editors, hidden until the tray menu opens them.
    dayloom::WidgetDialogs dialogs(widget, moodMarks);

    // Reminders before a lesson, when zvonki.dat asks for them.
    dayloom::DesktopNotifier notifier;
    dayloom::WidgetReminders reminders(widget, notifier);

    widget.show();
    return app.exec();
}
