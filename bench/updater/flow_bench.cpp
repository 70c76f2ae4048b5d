// The updater's window (offscreen) through a whole check and, when one is
// offered, a whole download and install, against a chosen server; prints what
// the window said and the process's peak memory (peak_memory.sh).
//
// usage: updater_flow_bench BASE_ADDRESS PROGRAM_FOLDER PUBLIC_KEY_BASE64
// ("ver.v" is read from the current directory, as upgrade reads it.)

#include "doubles/ScriptedConversation.h"
#include "updater/UpdaterWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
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
    auto* conversation = new dayloom::ScriptedConversation;
    conversation->read(QStringLiteral("notice"),
                       [](const QString& text) { std::printf("message: %s\n", text.toUtf8().constData()); });
    dayloom::Conversation::setInstance(conversation);
    dayloom::UpdaterWindow window({QString::fromLocal8Bit(argv[1]), QByteArray(argv[3]),
                                   QString::fromLocal8Bit(argv[2]) + QStringLiteral("/upgrade")});
    window.show();

    // Busy while the window shows the busy cursor.
    auto pressAndWait = [&window] {
        window.checkOrInstallUpdate();
        while (window.testAttribute(Qt::WA_SetCursor) && window.cursor().shape() == Qt::BusyCursor)
            QTest::qWait(50);
    };
    auto labelText = [&window](const char* name) {
        return window.findChild<QLabel*>(QString::fromLatin1(name))->text().toUtf8();
    };
    pressAndWait();
    std::printf("check: Label4=\"%s\" Label6=\"%s\"\n", labelText("Label4").constData(),
                labelText("Label6").constData());
    // An update recommended: the button offers it.
    if (window.findChild<QPushButton*>(QStringLiteral("Button2"))->text()
        == QCoreApplication::translate("dayloom::UpdaterWindow", "Update"))
        pressAndWait();

    // Where the time went, for update_time.sh.
    for (const QString& phase : window.phaseTimes())
        std::printf("phase %s\n", phase.toUtf8().constData());

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("maxrss_kB=%ld\n", usage.ru_maxrss);
    return 0;
}
