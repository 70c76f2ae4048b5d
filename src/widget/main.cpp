// Dayloom: the timetable widget. Everything it shows comes from the data files
// in the program folder, whatever the current directory. One argument:
// "--menu" opens the tray menu beside the widget (for a desktop keyboard
// shortcut); one setting: DAYLOOM_PLATFORM (see chooseWindowSystem).

#include "data/DataFiles.h"
#include "data/DataFolder.h"
#include "data/MoodMarks.h"
#include "data/OptionsFile.h"
#include "exchange/SubscriptionChecker.h"
#include "i18n/Translations.h"
#include "install/InstallRecovery.h"
#include "io/ErrorExplanation.h"
#include "io/Errors.h"
#include "platform/DesktopNotifier.h"
#include "platform/Platform.h"
#include "platform/RuntimeFiles.h"
#include "ui/SingleInstance.h"
#include "version.h"
#include "widget/TrayMenu.h"
#include "widget/WidgetDialogs.h"
#include "widget/WidgetReminders.h"
#include "widget/WidgetWindow.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

// The first check of the class timetable waits until the widget is up.
constexpr int kFirstCheckDelayMs = 3000;

// Whether the student chose to start with the session (opt.dat: 0 yes, 1 no).
// An options file that cannot be read says nothing; the refresh reports it.
bool autostartChosen(const dayloom::DataFolder& folder)
{
    try {
        return dayloom::readOptions(folder.file(dayloom::files::kOptions), dayloom::OptionField::Autostart).autostart
               == 0;
    } catch (const dayloom::Error&) {
        return false;
    }
}

// The names and version the desktop and the message boxes show.
void nameTheApplication()
{
    dayloom::i18n::installTranslations();
    QApplication::setApplicationName(QStringLiteral("Dayloom"));
    //: The program's name in window titles and message boxes
    QApplication::setApplicationDisplayName(QCoreApplication::translate("dayloom::Application", "Dayloom"));
    QApplication::setApplicationVersion(QStringLiteral(DAYLOOM_WIDGET_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(DAYLOOM_APP_ID));
    // The program ends when the widget closes, not when its last dialog does.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Before any file is read: an update cut short is finished or undone, and a
// copied or moved folder's launchers start this widget, not the one in the
// folder it came from (a read-only folder keeps them as they are).
void settleTheProgramFolder(const dayloom::DataFolder& folder)
{
    const dayloom::updater::RecoveryReport recovery = dayloom::updater::recoverInterruptedInstall(folder.path());
    if (!recovery.text.isEmpty())
        qWarning("%s", qPrintable(recovery.text));
    try {
        dayloom::followProgramFolder(folder.path(), autostartChosen(folder));
    } catch (const dayloom::Error& e) {
        std::fprintf(stderr, "Dayloom: %s\n", dayloom::explainedText(e).toLocal8Bit().constData());
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (!dayloom::runtime::checkBeforeQt("Dayloom"))
        return 1;
    const QString platformNote = dayloom::chooseWindowSystem();
    QApplication app(argc, argv);
    if (!platformNote.isEmpty())
        std::fprintf(stderr, "Dayloom: %s\n", platformNote.toLocal8Bit().constData());
    const bool menuAsked = QCoreApplication::arguments().contains(QStringLiteral("--menu"));
    nameTheApplication();

    // The one place of the student's files, for everything below.
    const dayloom::DataFolder folder = dayloom::DataFolder::ofThisProgram();

    // One widget per program folder. A later start (or "--menu") asks the
    // running one for its tray menu, beside the widget, and leaves: the way
    // in where there is no tray, or one the keyboard cannot reach.
    dayloom::SingleInstance instance(QStringLiteral("Dayloom"), folder.path());
    dayloom::WidgetWindow* window = nullptr;
    if (!instance.acquire([&window] {
            if (window)
                window->popUpMenuBesideWidget();
        })) {
        instance.notifyRunning();
        return 0;
    }

    settleTheProgramFolder(folder);

    // The widget's refresh and the mood editor share one set of marks.
    dayloom::MoodMarks moodMarks{};
    // The dialogs, made when the tray menu first opens them, the updater and the quit.
    dayloom::WidgetDialogs dialogs(folder, moodMarks);
    dayloom::WidgetWindow widget(folder, moodMarks, &dialogs);
    window = &widget;
    QObject::connect(&widget, &dayloom::WidgetWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // Reminders before a lesson, when zvonki.dat asks for them.
    dayloom::DesktopNotifier notifier;
    dayloom::WidgetReminders reminders(widget, notifier);

    // The class timetable the student follows, checked a moment after the
    // start, every few hours and at "Refresh now".
    dayloom::SubscriptionChecker subscription(folder, dayloom::SubscriptionChecker::toolBesideProgram());
    QObject::connect(&subscription, &dayloom::SubscriptionChecker::news, &notifier, &dayloom::DesktopNotifier::notify);
    QObject::connect(&subscription, &dayloom::SubscriptionChecker::checked, &widget, [&widget](bool changed) {
        if (!changed)
            return;
        widget.refresh();
        for (const char* file : {dayloom::files::kLessons, dayloom::files::kBellTimes})
            dayloom::SkinnedDialog::announceChanged(QString::fromLatin1(file));
    });
    QObject::connect(widget.trayMenu(), &dayloom::TrayMenu::refreshChosen, &subscription,
                     &dayloom::SubscriptionChecker::checkNow);
    QTimer::singleShot(kFirstCheckDelayMs, &subscription, &dayloom::SubscriptionChecker::checkNow);

    widget.show();
    // Asked for by a shortcut while no widget ran: the menu comes with it.
    if (menuAsked)
        QTimer::singleShot(0, &widget, [&widget] { widget.popUpMenuBesideWidget(); });
    return app.exec();
}
