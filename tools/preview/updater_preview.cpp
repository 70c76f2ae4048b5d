// The updater's window against a chosen server, for looking at it and taking
// screenshots: upgrade itself only ever talks to the address it was built with.
//
// usage: updater_preview BASE_ADDRESS PROGRAM_FOLDER [PUBLIC_KEY_BASE64]
// ("ver.v" is read from the current directory, as upgrade reads it; the
// language follows the locale, LANG=en_US.UTF-8 for English.)

#include "art/Pictures.h"
#include "i18n/Translations.h"
#include "updater/UpdaterWindow.h"

#include <QApplication>

#include <curl/curl.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BASE_ADDRESS PROGRAM_FOLDER [PUBLIC_KEY_BASE64]\n", argv[0]);
        return 2;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QApplication app(argc, argv);
    // In the language of the locale, as upgrade itself.
    dayloom::i18n::installTranslations();
    QApplication::setApplicationDisplayName(QStringLiteral("Upgrader For DL"));
    QApplication::setWindowIcon(dayloom::art::updaterIcon());
    dayloom::UpdaterWindow form({QString::fromLocal8Bit(argv[1]), argc > 3 ? QByteArray(argv[3]) : QByteArray(),
                                 QString::fromLocal8Bit(argv[2]) + QStringLiteral("/upgrade")});
    form.show();
    return app.exec();
}
