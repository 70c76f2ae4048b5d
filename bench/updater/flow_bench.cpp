// The updater's window (offscreen) through a whole check and, when one is
// offered, a whole download and install, against a chosen server; prints what
// the window said and the process's peak memory (peak_memory.sh).
//
// usage: updater_flow_bench BASE_ADDRESS PROGRAM_FOLDER PUBLIC_KEY_BASE64
// ("ver.v" is read from the current directory, as upgrade reads it.)

#include "TForm1.h"
#include "UpdaterMessage.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <curl/curl.h>
#include <sys/resource.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s BASE_ADDRESS PROGRAM_FOLDER PUBLIC_KEY_BASE64\n", argv[0]);
        return 2;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QApplication app(argc, argv);
    dayloom::updater::setMessageSinkForTests(
        [](const QString& text) { std::printf("message: %s\n", text.toUtf8().constData()); });
    dayloom::TForm1 form({QString::fromLocal8Bit(argv[1]), QByteArray(argv[3]),
                          QString::fromLocal8Bit(argv[2]) + QStringLiteral("/upgrade")});
    form.show();

    auto pressAndWait = [&form] {
        form.Button2Click();
        while (form.busy())
            QTest::qWait(50);
    };
    pressAndWait();
    std::printf("check: Label4=\"%s\" Label6=\"%s\"\n", form.Label4->text().toUtf8().constData(),
                form.Label6->text().toUtf8().constData());
    if (form.UpdateOffered == 1)
        pressAndWait();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("maxrss_kB=%ld\n", usage.ru_maxrss);
    return 0;
}
