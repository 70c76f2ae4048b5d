// Kills an install (SIGKILL) at every one of its steps, one step per run, and
// after each kill starts a program again (in turn the real widget and the
// updater's recovery, both of which finish or undo an interrupted install
// first). Each time the program folder must hold exactly the old release or
// exactly the new one, with no temporary left, and a whole widget program.
// Once a run gets past the last step, the whole flow runs once more through
// the updater window against the loopback server.
//
// The same executable is the program killed: "install FOLDER SERVED KEY N"
// recovers as the updater does at start-up, takes day.rar and ver.txt from
// SERVED and installs them into FOLDER, killing itself at step N through the
// installer's after-each-step callback (the shipped programs read no such
// setting). "child FOLDER BASE KEY" opens the updater window on FOLDER with
// the server BASE, presses the button for the check and again for the
// install, and prints every message it would show. "recover FOLDER" does what
// the updater does at start-up, and prints what its recovery did.

#include "archive/RarWriter.h"
#include "common/TestFiles.h"
#include "doubles/ScriptedConversation.h"
#include "install/InstallManifest.h"
#include "install/InstallRecovery.h"
#include "updater/ReleaseInstaller.h"
#include "updater/ReleasePublisher.h"
#include "updater/TestServer.h"
#include "updater/UpdaterMessage.h"
#include "updater/UpdaterWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <curl/curl.h>

#include <csignal>
#include <cstdio>
#include <optional>

#include <sys/stat.h>

using namespace dayloom;
using dayloom::testing::RarEntry;
using dayloom::testing::RarFormat;

namespace {

int failures = 0;

void check(bool ok, const QString& what)
{
    if (!ok) {
        ++failures;
        std::fprintf(stderr, "FAILED: %s\n", what.toLocal8Bit().constData());
    }
}

bool writeAll(const QString& path, const QByteArray& bytes, int mode = 0644)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) == 0;
}

// ---- the updater run ---------------------------------------------------------

// A transfer or an install step runs: the window shows the busy cursor.
bool busy(const UpdaterWindow& form)
{
    return form.testAttribute(Qt::WA_SetCursor) && form.cursor().shape() == Qt::BusyCursor;
}

bool waitIdle(UpdaterWindow& form)
{
    const QDeadlineTimer deadline(120000);
    while (busy(form) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return !busy(form);
}

int childRun(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    updater::recoverInterruptedInstall(folder);
    QDir::setCurrent(folder);
    auto* conversation = new ScriptedConversation;
    conversation->read(QStringLiteral("notice"),
                       [](const QString& text) { std::printf("message: %s\n", text.toUtf8().constData()); });
    conversation->onReport = [](const QString& text) { std::printf("report: %s\n", text.toUtf8().constData()); };
    Conversation::setInstance(conversation);
    UpdaterWindow::TransferLimits limits = UpdaterWindow::defaultLimits();
    for (DownloadWorker::Limits* each : {&limits.version, &limits.archive})
        each->connectSeconds = each->lowSpeedSeconds = 10;
    UpdaterWindow form(
        {QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]), folder + QStringLiteral("/upgrade"), limits});
    auto* button = form.findChild<QPushButton*>(QStringLiteral("Button2"));
    button->click();
    // The check recommended the update: the button offers it.
    if (!waitIdle(form) || button->text() != QCoreApplication::translate("dayloom::UpdaterWindow", "Update"))
        return 3;
    button->click();
    if (!waitIdle(form))
        return 4;
    std::fflush(stdout);
    return 0;
}

int installRun(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]) + u'/';
    const QString served = QString::fromLocal8Bit(argv[3]) + u'/';
    const int killAt = QByteArray(argv[5]).toInt();
    updater::recoverInterruptedInstall(folder);
    QFile::remove(folder + QStringLiteral("day.rar"));
    if (!QFile::copy(served + QStringLiteral("day.rar"), folder + QStringLiteral("day.rar")))
        return 5;
    updater::ReleaseInstaller installer(folder, QByteArray(argv[4]));
    int steps = 0;
    installer.setAfterEachStep([&] {
        if (++steps == killAt)
            ::raise(SIGKILL);
    });
    const updater::InstallResult r = installer.install(testing::contentOf(served + QStringLiteral("ver.txt")),
                                                       release::Policy{QDateTime::currentDateTime(), std::nullopt});
    std::printf("steps: %d, detail: %s\n", steps, r.detail.toUtf8().constData());
    return r.outcome == updater::InstallResult::Outcome::Installed ? 0 : 6;
}

int recoverRun(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%s", updater::recoverInterruptedInstall(QString::fromLocal8Bit(argv[2])).text.toUtf8().constData());
    return 0;
}

// ---- the test ----------------------------------------------------------------

using Release = QMap<QString, QByteArray>; // file name -> content

// Which release the folder holds: "old", "new", or what is wrong.
QString whichRelease(const QString& folder, const Release& oldRelease, const Release& newRelease)
{
    QStringList names = oldRelease.keys() + newRelease.keys();
    names.removeDuplicates();
    auto matches = [&](const Release& r) {
        for (const QString& name : names) {
            const QString path = folder + u'/' + name;
            if (r.contains(name) != QFileInfo::exists(path))
                return false;
            if (r.contains(name) && testing::contentOf(path) != r[name])
                return false;
        }
        return true;
    };
    if (matches(oldRelease))
        return QStringLiteral("old");
    if (matches(newRelease))
        return QStringLiteral("new");
    QStringList mixed;
    for (const QString& name : names)
        mixed << name + (testing::contentOf(folder + u'/' + name) == newRelease.value(name) ? "=new" : "=old/other");
    return QStringLiteral("mixed: ") + mixed.join(u' ');
}

void putRelease(const QString& folder, const Release& release)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (auto it = release.begin(); it != release.end(); ++it)
        writeAll(folder + u'/' + it.key(), it.value(), it.key() == u"Dayloom" ? 0755 : 0644);
    writeAll(folder + QStringLiteral("/ver.v"), "1.0");
    writeAll(folder + QStringLiteral("/urok.dat"), "my lessons");
    // What its install put there, as the release script records it.
    updater::manifest::Manifest installed;
    for (auto it = release.begin(); it != release.end(); ++it) {
        installed.files.insert(it.key());
        const QStringList parts = it.key().split(u'/');
        for (qsizetype n = 1; n < parts.size(); ++n)
            installed.folders.insert(parts.mid(0, n).join(u'/'));
    }
    writeAll(folder + u'/' + QLatin1String(updater::manifest::kManifestFile), updater::manifest::serialize(installed));
}

std::optional<QProcess::ExitStatus> run(QProcess& p, const QString& program, const QStringList& args,
                                        const QString& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(program, args);
    if (!p.waitForStarted(30000) || !p.waitForFinished(180000))
        return std::nullopt;
    return p.exitStatus();
}

int testRun(const QString& self)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("program"));
    const QString served = tmp.filePath(QStringLiteral("served"));
    QDir().mkpath(served);

    // The widget program itself, told apart by a tail (an ELF file runs with one).
    const QByteArray widget = testing::contentOf(QStringLiteral(DAYLOOM_WIDGET_PROGRAM));
    check(!widget.isEmpty(), QStringLiteral("the widget program is readable"));
    Release oldRelease, newRelease;
    oldRelease.insert(QStringLiteral("Dayloom"), widget + "\nold release");
    newRelease.insert(QStringLiteral("Dayloom"), widget + "\nnew release");
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("lib/part%1.so").arg(i);
        oldRelease.insert(name, QByteArray(20000 + i, char('a' + i)));
        newRelease.insert(name, QByteArray(30000 + i, char('A' + i)));
    }
    oldRelease.insert(QStringLiteral("docs/old-only.txt"), "gone in the new release");
    for (int i = 0; i < 4; ++i)
        newRelease.insert(QStringLiteral("art/new%1.png").arg(i), QByteArray(5000, char('0' + i)));
    newRelease.insert(QStringLiteral("upgrade"), "new updater");
    oldRelease.insert(QStringLiteral("upgrade"), "old updater");

    std::vector<RarEntry> entries;
    for (auto it = newRelease.begin(); it != newRelease.end(); ++it)
        entries.push_back(RarEntry::file(it.key(), it.value(), it.key() == u"Dayloom" ? 0755 : 0644));
    check(dayloom::testing::writeRar(served + QStringLiteral("/day.rar"), RarFormat::Rar5, entries),
          QStringLiteral("archive written"));
    QByteArray publicKey;
    QString error;
    check(release::generateKeyFile(tmp.filePath(QStringLiteral("key")), &publicKey, &error), error);
    const QByteArray secret = release::readSecretKeyFile(tmp.filePath(QStringLiteral("key")), &error);
    writeAll(served + QStringLiteral("/ver.txt"),
             release::makeVerFile(secret, "2.0", served + QStringLiteral("/day.rar"), &error));

    testing::TestServer server(served, tmp.filePath(QStringLiteral("requests.log")));
    check(server.running(), QStringLiteral("server runs"));
    if (failures)
        return 1;
    // An install makes the folder the new release: what the old release's
    // manifest lists and the new one lacks goes, with its emptied folder.
    const Release installed = newRelease;
    const QStringList childArgs{QStringLiteral("child"), folder, server.base(), QString::fromLatin1(publicKey)};

    int kills = 0;
    bool completed = false;
    for (int step = 1; step < 400 && !completed && failures == 0; ++step) {
        putRelease(folder, oldRelease);
        QProcess installer;
        const auto status = run(
            installer, self,
            {QStringLiteral("install"), folder, served, QString::fromLatin1(publicKey), QString::number(step)}, folder);
        if (!status) {
            check(false, QStringLiteral("step %1: the install did not end").arg(step));
            break;
        }
        const QByteArray out = installer.readAllStandardOutput();
        if (*status == QProcess::NormalExit) {
            // Past the last step: the install ran to its end. Once more, the
            // whole flow through the updater window and the server.
            completed = true;
            check(installer.exitCode() == 0, QStringLiteral("the whole install ends well: %1 %2")
                                                 .arg(installer.exitCode())
                                                 .arg(QString::fromUtf8(out)));
            check(whichRelease(folder, oldRelease, installed) == u"new", QStringLiteral("the new release is in"));
            putRelease(folder, oldRelease);
            QProcess updater;
            check(run(updater, self, childArgs, folder) == QProcess::NormalExit && updater.exitCode() == 0,
                  QStringLiteral("the updater window installs"));
            const QByteArray said = updater.readAllStandardOutput();
            check(said.contains("message: Обновлено"),
                  QStringLiteral("says it is updated: ") + QString::fromUtf8(said));
            check(whichRelease(folder, oldRelease, installed) == u"new", QStringLiteral("the new release is in"));
            check(!QFileInfo::exists(folder + QStringLiteral("/docs")), QStringLiteral("the emptied folder is gone"));
            check(testing::pathsNamed(folder, QStringLiteral(".dayloom-*")).isEmpty(),
                  testing::pathsNamed(folder, QStringLiteral(".dayloom-*")).join(u' '));
            break;
        }
        ++kills;

        // Start again: every other time the widget, else the updater.
        if (step % 2) {
            QProcess widgetProcess;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            widgetProcess.setProcessEnvironment(env);
            widgetProcess.setWorkingDirectory(folder);
            widgetProcess.start(folder + QStringLiteral("/Dayloom"), {});
            check(widgetProcess.waitForStarted(30000), QStringLiteral("step %1: the widget starts").arg(step));
            const QDeadlineTimer deadline(60000);
            while ((QFileInfo::exists(folder + QStringLiteral("/.dayloom-install.journal"))
                    || !testing::pathsNamed(folder, QStringLiteral(".dayloom-*")).isEmpty())
                   && !deadline.hasExpired() && widgetProcess.state() == QProcess::Running)
                QThread::msleep(20);
            check(widgetProcess.state() == QProcess::Running,
                  QStringLiteral("step %1: the widget keeps running").arg(step));
            widgetProcess.kill();
            widgetProcess.waitForFinished(10000);
        }
        QProcess recovery;
        run(recovery, self, {QStringLiteral("recover"), folder}, folder);
        const QByteArray done = recovery.readAllStandardOutput();
        if (step % 2)
            check(done.isEmpty(), QStringLiteral("step %1: the widget left recovery nothing to do: %2")
                                      .arg(step)
                                      .arg(QString::fromUtf8(done)));

        const QString which = whichRelease(folder, oldRelease, installed);
        check(which == u"old" || which == u"new", QStringLiteral("step %1: %2").arg(step).arg(which));
        check(testing::pathsNamed(folder, QStringLiteral(".dayloom-*")).isEmpty(),
              QStringLiteral("step %1: temporaries left: %2")
                  .arg(step)
                  .arg(testing::pathsNamed(folder, QStringLiteral(".dayloom-*")).join(u' ')));
        check(QFileInfo(folder + QStringLiteral("/Dayloom")).isExecutable(),
              QStringLiteral("step %1: the widget program is executable").arg(step));
        check(testing::contentOf(folder + QStringLiteral("/urok.dat")) == "my lessons",
              QStringLiteral("step %1: lessons kept").arg(step));
        std::printf("step %d: killed, then %s: %s release\n", step, step % 2 ? "widget" : "updater",
                    which.toUtf8().constData());
    }
    check(completed, QStringLiteral("the install completes once no kill comes"));
    check(kills >= 20, QStringLiteral("killed at %1 steps, want at least 20").arg(kills));
    std::printf("%d kills, %s\n", kills, failures ? "FAILED" : "all old or new");
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "child") {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return childRun(argc, argv);
    }
    if (argc == 6 && QByteArray(argv[1]) == "install")
        return installRun(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "recover")
        return recoverRun(argc, argv);
    QCoreApplication app(argc, argv);
    return testRun(QCoreApplication::applicationFilePath());
}
