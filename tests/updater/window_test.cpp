// The updater window and its flow against a real HTTP server on 127.0.0.1,
// installing into a temporary program folder.

#include "ClickImage.h"
#include "ErrorReporter.h"
#include "RarWriter.h"
#include "ReleaseSignature.h"
#include "TDownLoader.h"
#include "TForm1.h"
#include "TestServer.h"
#include "UpdaterMessage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <curl/curl.h>

#include <memory>
#include <vector>

using namespace dayloom;
using dayloom::testing::RarEntry;
using dayloom::testing::RarFormat;
using dayloom::testing::TestServer;

Q_DECLARE_METATYPE(dayloom::testing::RarFormat)

namespace {

// Returns "<missing>" for a file that cannot be opened, so content checks fail visibly instead of
// comparing against empty bytes.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first. Returns false unless every byte was written, so callers can
// wrap it in QVERIFY.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The greeting that Label5 must show at start-up.
const QString kGreeting = QStringLiteral("Вас приветствует\nмастер обновления");

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpReadsTheStampAtEveryRepaint();
    void missingStampIsReportedOnce();
    void versionCheck_data();
    void versionCheck();
    void failedCheckSaysSo_data();
    void failedCheckSaysSo();
    void installsASignedRelease_data();
    void installsASignedRelease();
    void refusedReleaseChangesNothing_data();
    void refusedReleaseChangesNothing();
    void damagedArchiveInstallsNothing_data();
    void damagedArchiveInstallsNothing();
    void failedUpdateDownloadInstallsNothing_data();
    void failedUpdateDownloadInstallsNothing();
    void missingArchiveIsNamed();
    void pressesDuringATransferOrAnInstallAreIgnored();
    void closePictureFadesAndCloses();
    void messageBoxShowsItsWholeText_data();
    void messageBoxShowsItsWholeText();

private:
    void makeForm(const QString& base, const QByteArray& key);
    void makeForm(const QString& base) { makeForm(base, publicKey_); }
    void press();
    void publish(const QByteArray& version, RarFormat format, const std::vector<RarEntry>& entries,
                 const testing::RarOptions& options = {});
    void offerUpdate(const QString& base);
    QString program(const QString& name) const { return programFolder_ + '/' + name; }

    // The key pairs are made once in initTestCase and shared by every test, so keys_ lives for the
    // whole run.
    QTemporaryDir keys_;
    QByteArray publicKey_;
    QByteArray secretKey_;
    // The secret half of a second key pair, used to sign a ver.txt that the publisher's public key
    // must not accept.
    QByteArray otherSecretKey_;

    // Recreated for each test in init and released in cleanup: the form first, then the server,
    // then the folders.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TestServer> server_;
    std::unique_ptr<TForm1> form_;
    QString programFolder_;
    QString served_;
    // The current directory before any test, restored in cleanup because init moves into the
    // program folder.
    QString oldCurrent_;
    // Texts the updater would show, and texts passed to ErrorReporter, captured through the sinks
    // that init installs.
    QStringList messages_;
    QStringList reports_;
};

void WindowTest::initTestCase()
{
    QString error;
    QByteArray otherPublic;
    // generateKeyFile writes a key file and hands back its public key. The secret read back from
    // each file must be 64 bytes long.
    QVERIFY2(release::generateKeyFile(keys_.filePath("publisher.key"), &publicKey_, &error), qPrintable(error));
    QVERIFY(release::generateKeyFile(keys_.filePath("other.key"), &otherPublic, &error));
    secretKey_ = release::readSecretKeyFile(keys_.filePath("publisher.key"), &error);
    otherSecretKey_ = release::readSecretKeyFile(keys_.filePath("other.key"), &error);
    QCOMPARE(secretKey_.size(), 64);
    QCOMPARE(otherSecretKey_.size(), 64);
    oldCurrent_ = QDir::currentPath();
}

void WindowTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    programFolder_ = dir_->filePath("program");
    served_ = dir_->filePath("served");
    QVERIFY(QDir().mkpath(programFolder_));
    QVERIFY(QDir().mkpath(served_));
    // The stamp is found through the current directory, as the widget leaves it.
    QVERIFY(QDir::setCurrent(programFolder_));
    // 1.9.0 is the installed version that every check compares against. Dayloom is the file an
    // install must replace, and urok.dat a file it must leave alone.
    QVERIFY(writeFile(program("ver.v"), "1.9.0"));
    QVERIFY(writeFile(program("Dayloom"), "old program"));
    QVERIFY(writeFile(program("urok.dat"), "lessons"));

    server_ = std::make_unique<TestServer>(served_, dir_->filePath("requests.log"));
    QVERIFY(server_->running());

    messages_.clear();
    reports_.clear();
    // The sinks collect into this test's lists instead of showing boxes or sending reports.
    // cleanup sets both back to empty functions.
    updater::setMessageSinkForTests([this](const QString& text) { messages_ << text; });
    ErrorReporter::setSinkForTests([this](const QString& text) { reports_ << text; });
}

void WindowTest::cleanup()
{
    // Any running transfer or install must finish before the form is destroyed; the server and the
    // folders it uses go after it.
    if (form_)
        QTRY_VERIFY_WITH_TIMEOUT(!form_->busy(), 20000);
    form_.reset();
    server_.reset();
    updater::setMessageSinkForTests({});
    ErrorReporter::setSinkForTests({});
    // The current directory lies inside dir_, so it is moved out before the folder is deleted.
    QDir::setCurrent(oldCurrent_);
    dir_.reset();
}

void WindowTest::makeForm(const QString& base, const QByteArray& key)
{
    // Settings: the server base, the public key the release must be signed with, and the updater's
    // own path inside the program folder.
    form_ = std::make_unique<TForm1>(TForm1::Settings{base, key, program("upgrade")});
    // Shortened transfer timeouts, so failing transfers end well within the 20 s waits used here.
    form_->setTransferTimeouts(5, 2);
}

void WindowTest::press()
{
    // One press covers a whole check or a whole download and install: it returns only once the
    // form is no longer busy.
    form_->Button2->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form_->busy(), 20000);
}

void WindowTest::publish(const QByteArray& version, RarFormat format, const std::vector<RarEntry>& entries,
                         const testing::RarOptions& options)
{
    // The archive is written first, because makeVerFile reads it to build a ver.txt signed with
    // the publisher's secret key for the given version.
    const QString archive = served_ + "/day.rar";
    QVERIFY(testing::writeRar(archive, format, entries, options));
    QString error;
    const QByteArray ver = release::makeVerFile(secretKey_, version, archive, &error);
    QVERIFY2(!ver.isEmpty(), qPrintable(error));
    QVERIFY(writeFile(served_ + "/ver.txt", ver));
}

// A check that finds a newer version: the button then downloads and installs.
void WindowTest::offerUpdate(const QString& base)
{
    makeForm(base);
    press();
    QCOMPARE(form_->UpdateOffered, 1);
    // Once an update is offered, the button reads "Обновить" instead of "Проверить".
    QCOMPARE(form_->Button2->text(), QString("Обновить"));
}

void WindowTest::startUpReadsTheStampAtEveryRepaint()
{
    makeForm(server_->base());
    QCOMPARE(form_->InstalledVersion, QByteArray("1.9.0"));
    QCOMPARE(form_->Label1->text(), QString("1.9.0"));
    QCOMPARE(form_->Label5->text(), kGreeting);
    // UpdaterFolder is the folder of the program path given in Settings, with one trailing slash.
    QCOMPARE(form_->UpdaterFolder, programFolder_ + '/');
    QCOMPARE(form_->windowTitle(), QString("Upgrade"));
    // The window keeps a fixed size, and the button a fixed place within it.
    QCOMPARE(form_->size(), QSize(185, 148));
    QCOMPARE(form_->Button2->geometry(), QRect(18, 114, 151, 25));
    QCOMPARE(form_->Button2->text(), QString("Проверить"));
    QCOMPARE(form_->Label4->text(), QString("???"));

    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Only the first line counts, and "\r\n" ends it, so the label must become 1.9.1.
    QVERIFY(writeFile(program("ver.v"), "1.9.1\r\nignored"));
    // Each repaint reads the stamp again from the current directory.
    form_->repaint();
    QTRY_COMPARE(form_->Label1->text(), QString("1.9.1"));
    QCOMPARE(form_->InstalledVersion, QByteArray("1.9.1"));
    QVERIFY(reports_.isEmpty());
}

void WindowTest::missingStampIsReportedOnce()
{
    // The stamp is looked for in the current directory only, never beside the program.
    const QString elsewhere = dir_->filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QDir::setCurrent(elsewhere));
    makeForm(server_->base());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Five repaints without a stamp must still produce only one report.
    for (int i = 0; i < 5; ++i) {
        form_->repaint();
        QTest::qWait(10);
    }
    QCOMPARE(reports_, QStringList{"File not found"});
    // With no stamp read, Label1 keeps the version the form starts with.
    QCOMPARE(form_->Label1->text(), QString("1.5.1"));
    // UpdaterFolder stays empty until a stamp has been read, and with it empty the button starts
    // nothing.
    QVERIFY(form_->UpdaterFolder.isEmpty());

    // Nowhere to download to yet: the button does nothing.
    form_->Button2->click();
    QVERIFY(!form_->busy());
    QTest::qWait(100);
    QVERIFY(server_->requests().isEmpty());

    QVERIFY(writeFile(elsewhere + "/ver.v", "1.9.0"));
    form_->repaint();
    QTRY_COMPARE(form_->Label1->text(), QString("1.9.0"));
    // Even though the stamp was found in another directory, UpdaterFolder comes from the program
    // path in Settings.
    QCOMPARE(form_->UpdaterFolder, programFolder_ + '/');

    // Once it has been read, losing it again is a new failure worth a report.
    QVERIFY(QFile::remove(elsewhere + "/ver.v"));
    form_->repaint();
    // The second loss yields exactly one more report. The wait that follows confirms that no third
    // report appears, and the label keeps the last version read.
    QTRY_COMPARE(reports_.size(), 2);
    QTest::qWait(50);
    QCOMPARE(reports_.size(), 2);
    QCOMPARE(form_->Label1->text(), QString("1.9.0"));
}

void WindowTest::versionCheck_data()
{
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<int>("offered");

    const QString none = "Обновление не требуется";
    const QString recommended = "Рекомендуется обновить";
    // Each row gives the served ver.txt, the expected Label4 text, which is its first line as
    // readFirstLine reads it, the verdict in Label6, and UpdateOffered. An older version is still
    // offered, since versions are only compared for equality.
    QTest::newRow("equal, further lines ignored") << QByteArray("1.9.0\r\nsha256 x\r\ned25519 y\r\n") << "1.9.0" << none << 0;
    QTest::newRow("newer") << QByteArray("2.0.0\n") << "2.0.0" << recommended << 1;
    QTest::newRow("older") << QByteArray("1.8.9") << "1.8.9" << recommended << 1;
    QTest::newRow("trailing space") << QByteArray("1.9.0 \n") << "1.9.0 " << recommended << 1;
    QTest::newRow("lone carriage returns") << QByteArray("1.9.0\r2.0.0\r") << "1.9.02.0.0" << recommended << 1;
    QTest::newRow("empty") << QByteArray() << "" << recommended << 1;
}

void WindowTest::versionCheck()
{
    QFETCH(QByteArray, served);
    QFETCH(QString, latest);
    QFETCH(QString, verdict);
    QFETCH(int, offered);
    QVERIFY(writeFile(served_ + "/ver.txt", served));
    makeForm(server_->base());
    form_->show();

    press();
    QCOMPARE(form_->Label4->text(), latest);
    QCOMPARE(form_->Label6->text(), verdict);
    QCOMPARE(form_->UpdateOffered, offered);
    QCOMPARE(form_->Button2->text(), QString(offered ? "Обновить" : "Проверить"));
    // The check stores the served file byte for byte as ver.txt in the program folder.
    QCOMPARE(contentOf(program("ver.txt")), served);

    // A repaint sets the start-up texts again and keeps the verdict.
    form_->repaint();
    QTest::qWait(20);
    QCOMPARE(form_->Label4->text(), latest);
    QCOMPARE(form_->Label6->text(), verdict);

    QVERIFY(messages_.isEmpty());
    QVERIFY(reports_.isEmpty());

    // While no update is offered, the next press checks again.
    if (offered == 0) {
        press();
        // Each press with no offer fetches ver.txt again, so there are now two requests.
        QCOMPARE(server_->requests().size(), 2);
        QVERIFY(server_->requests().last().startsWith("/ver.txt\t"));
    }
}

void WindowTest::failedCheckSaysSo_data()
{
    QTest::addColumn<QString>("base");
    // "%1" becomes the server base, which points the check at a failing route. The no-server row
    // uses a closed port instead.
    QTest::newRow("not found") << "%1/nothing-here";
    QTest::newRow("redirect") << "%1/redirect";
    QTest::newRow("broken half-way") << "%1/broken";
    QTest::newRow("no server") << "no server";
}

void WindowTest::failedCheckSaysSo()
{
    QFETCH(QString, base);
    QVERIFY(writeFile(served_ + "/ver.txt", QByteArray("2.0.0\n") + QByteArray(50000, 'x')));
    // A ver.txt from an earlier check must survive a failed check unchanged.
    QVERIFY(writeFile(program("ver.txt"), "2.5.0 kept from an earlier check"));
    makeForm(base == "no server" ? QString("http://127.0.0.1:%1").arg(testing::closedPort())
                                 : base.arg(server_->base()));

    press();
    QCOMPARE(form_->Label6->text(), QString("Нет связи с сервером"));
    QCOMPARE(form_->Label4->text(), QString("???"));
    QCOMPARE(form_->Button2->text(), QString("Проверить"));
    QCOMPARE(form_->UpdateOffered, 0);
    QCOMPARE(contentOf(program("ver.txt")), QByteArray("2.5.0 kept from an earlier check"));
    QVERIFY(messages_.isEmpty());
    QVERIFY(reports_.isEmpty());
}

void WindowTest::installsASignedRelease_data()
{
    QTest::addColumn<RarFormat>("format");
    QTest::newRow("RAR5") << RarFormat::Rar5;
    QTest::newRow("RAR4") << RarFormat::Rar4;
}

void WindowTest::installsASignedRelease()
{
    QFETCH(RarFormat, format);
    // The entries hold an executable with mode 0755, a folder listed on its own, a file whose
    // folders lib/plugins exist only in its path, and a file in docs, which is not listed as a
    // folder.
    publish("2.0.0", format,
            {RarEntry::file("Dayloom", "new program", 0755), RarEntry::directory("lib"),
             RarEntry::file("lib/plugins/skin.so", "plugin"), RarEntry::file("docs/readme.txt", "read me")});
    offerUpdate(server_->base());

    press();
    QCOMPARE(messages_, QStringList{"Обновлено"});
    QVERIFY(reports_.isEmpty());
    // The files must appear both in the program folder and under rar/unpack inside it.
    for (const QString& folder : {programFolder_, programFolder_ + "/rar/unpack"}) {
        QCOMPARE(contentOf(folder + "/Dayloom"), QByteArray("new program"));
        QCOMPARE(contentOf(folder + "/lib/plugins/skin.so"), QByteArray("plugin"));
        QCOMPARE(contentOf(folder + "/docs/readme.txt"), QByteArray("read me"));
    }
    // The 0755 mode from the archive makes the installed program executable.
    QVERIFY(QFileInfo(program("Dayloom")).isExecutable());
    // Files the archive does not contain stay as they were. The downloaded day.rar is gone
    // afterwards, while ver.txt remains.
    QCOMPARE(contentOf(program("urok.dat")), QByteArray("lessons"));
    QVERIFY(!QFile::exists(program("day.rar")));
    QVERIFY(QFile::exists(program("ver.txt")));
    // Nothing changes on screen: a further press installs again.
    QCOMPARE(form_->Button2->text(), QString("Обновить"));
    QCOMPARE(form_->UpdateOffered, 1);
}

void WindowTest::refusedReleaseChangesNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<release::Verdict>("verdict");
    QTest::newRow("wrong signature") << "wrong signature" << release::Verdict::BadSignature;
    QTest::newRow("tampered archive") << "tampered archive" << release::Verdict::HashMismatch;
    QTest::newRow("unsigned ver.txt") << "unsigned" << release::Verdict::Unsigned;
    QTest::newRow("no key built in") << "no key" << release::Verdict::NoKey;
}

void WindowTest::refusedReleaseChangesNothing()
{
    QFETCH(QString, fault);
    QFETCH(release::Verdict, verdict);
    const std::vector<RarEntry> entries{RarEntry::file("Dayloom", "evil program"), RarEntry::file("sub/x", "x")};
    publish("2.0.0", RarFormat::Rar5, entries);
    const QString archive = served_ + "/day.rar";
    // Four faults: ver.txt signed with the other key, the archive rewritten after signing ("evil
    // program!" differs by one byte), a ver.txt with only its version line, and a form built with
    // an empty key. Each maps to the Verdict whose refusalText must be the only message.
    if (fault == "wrong signature") {
        QVERIFY(writeFile(served_ + "/ver.txt", release::makeVerFile(otherSecretKey_, "2.0.0", archive)));
    } else if (fault == "tampered archive") {
        QVERIFY(testing::writeRar(archive, RarFormat::Rar5,
                                  {RarEntry::file("Dayloom", "evil program!"), RarEntry::file("sub/x", "x")}));
    } else if (fault == "unsigned") {
        QVERIFY(writeFile(served_ + "/ver.txt", "2.0.0\r\n"));
    }
    makeForm(server_->base(), fault == "no key" ? QByteArray() : publicKey_);
    press();
    // The check still offers the update, since 2.0.0 differs from 1.9.0. The refusal only comes at
    // the install press.
    QCOMPARE(form_->UpdateOffered, 1);

    press();
    QCOMPARE(messages_, QStringList{TForm1::refusalText(verdict)});
    QVERIFY(!TForm1::refusalText(verdict).isEmpty());
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("old program"));
    // No rar folder exists, so the refusal came before anything was unpacked.
    QVERIFY(!QDir(program("rar")).exists());
    QVERIFY(!QDir(program("sub")).exists());
    QVERIFY(reports_.isEmpty());
}

void WindowTest::damagedArchiveInstallsNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // The ending shared by messages that report nothing was installed.
    const QString untouched = "\n\nОбновление не установлено: файлы программы не изменены.";
    // "%1" is replaced by the path of day.rar in the program folder before comparing.
    QTest::newRow("damaged third header") << "third header" << "Ошибка распаковки Код:12\n\rФайл:%1" + untouched;
    QTest::newRow("name with ..") << "dot-dot" << "";
    QTest::newRow("absolute name") << "absolute" << "";
    QTest::newRow("empty archive") << "empty" << "Архив обновления пуст. Ничего не установлено.";
}

void WindowTest::damagedArchiveInstallsNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    const QString outside = dir_->filePath("outside.txt");
    std::vector<RarEntry> entries{RarEntry::file("Dayloom", "new program"), RarEntry::file("a/one", "1"),
                                  RarEntry::file("a/two", "2"), RarEntry::file("a/three", "3")};
    testing::RarOptions options;
    // damagedHeader = 2 damages the header the row names as the third. The dot-dot and absolute
    // rows add a name pointing out of the unpack folder; those rows check only the message's
    // ending. The empty row publishes an archive with no entries.
    if (fault == "third header")
        options.damagedHeader = 2;
    else if (fault == "dot-dot")
        entries.push_back(RarEntry::file("a/../../../outside.txt", "escaped"));
    else if (fault == "absolute")
        entries.push_back(RarEntry::file(outside, "escaped"));
    else if (fault == "empty")
        entries.clear();
    publish("2.0.0", RarFormat::Rar5, entries, options);
    offerUpdate(server_->base());

    press();
    QCOMPARE(messages_.size(), 1);
    if (!message.isEmpty())
        QCOMPARE(messages_.first(), message.contains("%1") ? message.arg(program("day.rar")) : message);
    else
        QVERIFY2(messages_.first().endsWith("файлы программы не изменены."), qPrintable(messages_.first()));
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("old program"));
    QVERIFY(!QDir(program("a")).exists());
    QVERIFY(!QFile::exists(outside));
    QVERIFY(reports_.isEmpty());
    // Entries before the damaged header were already unpacked into rar/unpack, yet the program
    // folder still holds the old program.
    if (fault == "third header") {
        QCOMPARE(contentOf(program("rar/unpack/Dayloom")), QByteArray("new program"));
        QCOMPARE(contentOf(program("rar/unpack/a/one")), QByteArray("1"));
        QVERIFY(!QFile::exists(program("rar/unpack/a/two")));
    }
}

void WindowTest::failedUpdateDownloadInstallsNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("broken half-way") << "broken";
    QTest::newRow("not found") << "not found";
}

void WindowTest::failedUpdateDownloadInstallsNothing()
{
    QFETCH(QString, fault);
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "new program")});
    // As after a check that offered the update.
    QVERIFY(QFile::copy(served_ + "/ver.txt", program("ver.txt")));
    if (fault == "not found")
        QVERIFY(QFile::remove(served_ + "/day.rar"));
    // The broken row downloads through the /broken route; the not-found row deletes day.rar from
    // the server.
    makeForm(fault == "broken" ? server_->base() + "/broken" : server_->base());
    // Set by hand, so the press skips the check and goes straight to downloading the archive.
    form_->UpdateOffered = 1;

    press();
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.first().startsWith("Не удалось загрузить обновление"), qPrintable(messages_.first()));
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("old program"));
    // After a failed download, no partial archive and no unpack folder remain.
    QVERIFY(!QFile::exists(program("day.rar")));
    QVERIFY(!QDir(program("rar")).exists());
}

void WindowTest::missingArchiveIsNamed()
{
    // The archive vanished between its download and the install step.
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "new program")});
    QVERIFY(QFile::copy(served_ + "/ver.txt", program("ver.txt")));
    makeForm(server_->base());
    form_->UpdateOffered = 1;

    // Calls the completion handler directly with success and no sender while no day.rar was
    // downloaded. The install step must then name the archive it could not find.
    form_->UpdateDownloaded(nullptr, true);
    QCOMPARE(messages_, QStringList{"Нет Файла " + program("day.rar")});
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("old program"));
    QVERIFY(!QDir(program("rar")).exists());
    QVERIFY(reports_.isEmpty());
}

void WindowTest::pressesDuringATransferOrAnInstallAreIgnored()
{
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "new program")});
    // The /slow route keeps the check's transfer running long enough for a second click to land
    // during it.
    makeForm(server_->base() + "/slow");
    form_->Button2->click();
    QVERIFY(form_->busy());
    QTest::qWait(300);
    form_->Button2->click();
    // Only one transfer is running, although the button was clicked twice.
    QCOMPARE(TDownLoader::runningCount() + 0, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!form_->busy(), 20000);
    // One request only: the click during the transfer started nothing.
    QCOMPARE(server_->requests().size(), 1);
    QCOMPARE(form_->UpdateOffered, 1);

    // A press while the install step shows its result starts nothing either.
    bool busyDuringMessage = false;
    // This sink runs while the install shows its result. It records whether the form still counts
    // as busy and clicks again; that click must start no third request.
    updater::setMessageSinkForTests([&](const QString& text) {
        messages_ << text;
        busyDuringMessage = form_->busy();
        form_->Button2->click();
    });
    press();
    QCOMPARE(messages_, QStringList{"Обновлено"});
    QVERIFY(busyDuringMessage);
    // Two requests: the first check and this press's archive download.
    QCOMPARE(server_->requests().size(), 2);
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("new program"));
}

void WindowTest::closePictureFadesAndCloses()
{
    makeForm(server_->base());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // A click on the close picture must leave the form hidden and faded out by the time mouseClick
    // returns.
    QTest::mouseClick(form_->Image1, Qt::LeftButton, {}, QPoint(12, 12));
    QVERIFY(!form_->isVisible());
    QVERIFY(form_->windowOpacity() < 0.01);
}

void WindowTest::messageBoxShowsItsWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one word") << "Обновлено";
    QTest::newRow("refusal") << TForm1::refusalText(release::Verdict::NoKey);
    QTest::newRow("unpack failure") << "Ошибка распаковки Код:12\n\rФайл:" + program("day.rar")
                                           + "\n\nОбновление не установлено: файлы программы не изменены.";
}

void WindowTest::messageBoxShowsItsWholeText()
{
    QFETCH(QString, text);
    // With the sink cleared, showMessage opens a real message box.
    updater::setMessageSinkForTests({});
    QString shown;
    int boxWidth = 0;
    int labelHeight = 0;
    int neededHeight = -1;
    bool fitsAcross = false;
    // The box is modal, so showMessage waits in its own event loop. This timer fires inside that
    // loop, inspects the box, and accepts it, which lets showMessage return.
    QTimer::singleShot(200, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // qt_msgbox_label is the object name QMessageBox gives to its text label.
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            shown = label->text();
            labelHeight = label->height();
            // All of it: wrapped into lines the label has room for, or on one line that fits.
            neededHeight = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            fitsAcross = label->wordWrap() || label->width() >= label->sizeHint().width();
        }
        boxWidth = box->width();
        box->accept();
    });
    updater::showMessage(text);
    QCOMPARE(shown, text);
    QVERIFY(fitsAcross);
    // The label must be at least as tall as its whole text needs.
    QVERIFY2(labelHeight >= neededHeight, qPrintable(QString("%1 < %2").arg(labelHeight).arg(neededHeight)));
    QVERIFY(boxWidth >= 200);
}

int main(int argc, char** argv)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Upgrader For DL");
    // A form hiding or closing must not end the application while other tests are still to run.
    app.setQuitOnLastWindowClosed(false);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
