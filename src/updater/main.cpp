// upgrade: the updater of Dayloom. Started from the widget's tray menu with
// the program folder as its current directory; reads no arguments.

#include "art/Pictures.h"
#include "i18n/Translations.h"
#include "install/InstallRecovery.h"
#include "platform/Platform.h"
#include "platform/RuntimeFiles.h"
#include "ui/SingleInstance.h"
#include "updater/DownloadWorker.h"
#include "updater/UpdateSettings.h"
#include "updater/UpdaterWindow.h"
#include "version.h"

#include <QApplication>

#include <cstdio>

#include <curl/curl.h>

int main(int argc, char** argv)
{
    // Once, before any thread exists: libcurl's global set-up is not thread-safe.
    curl_global_init(CURL_GLOBAL_DEFAULT);

    // Before Qt opens qt.conf, its plugins and their libraries.
    if (!dayloom::runtime::checkBeforeQt("upgrade"))
        return 1;

    int status = 0;
    bool transfersEnded = true;
    {
        // X11, also in a Wayland session (through XWayland), as the widget.
        const QString platformNote = dayloom::chooseWindowSystem();
        QApplication app(argc, argv);
        if (!platformNote.isEmpty())
            std::fprintf(stderr, "upgrade: %s\n", platformNote.toLocal8Bit().constData());
        dayloom::i18n::installTranslations();
        QApplication::setApplicationName(QStringLiteral("upgrade"));
        // The caption of every message box and of the error reports.
        QApplication::setApplicationDisplayName(QStringLiteral("Upgrader For DL"));
        QApplication::setApplicationVersion(QStringLiteral(DAYLOOM_UPDATER_VERSION));
        QGuiApplication::setDesktopFileName(QStringLiteral(DAYLOOM_APP_ID));
        QApplication::setWindowIcon(dayloom::art::updaterIcon());

        // One updater per program folder: two at once would download, check
        // and unpack the same files under each other's hands. A later start
        // brings the running window to the front and leaves.
        dayloom::SingleInstance instance(QStringLiteral("upgrade"), QCoreApplication::applicationDirPath());
        dayloom::UpdaterWindow* running = nullptr;
        if (!instance.acquire([&running] {
                if (!running)
                    return;
                running->show();
                running->raise();
                running->activateWindow();
                // A message box of the install step stays in front of its window.
                if (QWidget* box = QApplication::activeModalWidget()) {
                    box->raise();
                    box->activateWindow();
                }
            })) {
            instance.notifyRunning();
            return 0;
        }

        // An install cut short (a kill, a power cut) is finished or undone
        // before anything reads the program files.
        const dayloom::updater::RecoveryReport recovery =
            dayloom::updater::recoverInterruptedInstall(QCoreApplication::applicationDirPath());
        if (!recovery.text.isEmpty())
            qWarning("%s", qPrintable(recovery.text));

        dayloom::UpdaterWindow window({QStringLiteral(DAYLOOM_UPDATE_URL), QByteArrayLiteral(DAYLOOM_UPDATE_PUBKEY),
                                       QCoreApplication::applicationFilePath()});
        running = &window;
        window.show();
        status = app.exec();
        running = nullptr;

        // Closing the window abandons a running transfer; its temporary file
        // goes, whatever the target held before stays.
        transfersEnded = dayloom::DownloadWorker::abandonAll(3000);
    }
    if (transfersEnded)
        curl_global_cleanup();
    return status;
}
