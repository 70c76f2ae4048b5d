// upgrade: the updater of Dayloom. Started from the widget's tray menu with
// the program folder as its current directory; reads no arguments.

#include "ui/ErrorReporter.h"
#include "ReleaseInstaller.h"
#include "ui/SingleInstance.h"
#include "TDownLoader.h"
#include "TForm1.h"
#include "art.h"

#include <QApplication>

#include <curl/curl.h>

#ifndef DAYLOOM_UPDATE_URL
#error "DAYLOOM_UPDATE_URL must be set by the build"
#endif
#ifndef DAYLOOM_UPDATE_PUBKEY
#error "DAYLOOM_UPDATE_PUBKEY must be set by the build"
#endif

int main(int argc, char** argv)
{
    // Once, before any thread exists: libcurl's global set-up is not thread-safe.
    curl_global_init(CURL_GLOBAL_DEFAULT);

    int status = 0;
    bool transfersEnded = true;
    {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("upgrade"));
        // The caption of every message box and of the error reports.
        QApplication::setApplicationDisplayName(QStringLiteral("Upgrader For DL"));
        QApplication::setApplicationVersion(QStringLiteral("1.2.1.0"));
        QApplication::setWindowIcon(dayloom::art::updaterIcon());

        // One updater per program folder: two at once would download, check
        // and unpack the same files under each other's hands. A later start
        // brings the running window to the front and leaves.
        dayloom::SingleInstance instance(QStringLiteral("upgrade"), QCoreApplication::applicationDirPath());
        dayloom::TForm1* running = nullptr;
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
        dayloom::updater::recoverInterruptedInstall(QCoreApplication::applicationDirPath());

        dayloom::TForm1 form({QStringLiteral(DAYLOOM_UPDATE_URL), QByteArrayLiteral(DAYLOOM_UPDATE_PUBKEY),
                              QCoreApplication::applicationFilePath()});
        running = &form;
        form.show();
        status = app.exec();
        running = nullptr;

        // Closing the window abandons a running transfer; its temporary file
        // goes, whatever the target held before stays.
        transfersEnded = dayloom::TDownLoader::abandonAll(3000);
    }
    if (transfersEnded)
        curl_global_cleanup();
    return status;
}
