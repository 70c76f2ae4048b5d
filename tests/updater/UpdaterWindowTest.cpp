// The updater window and its flow against a real HTTP server on 127.0.0.1,
// installing into a temporary program folder.

#include "updater/UpdaterWindow.h"
#include "archive/RarWriter.h"
#include "common/PipeWatch.h"
#include "common/TestFiles.h"
#include "doubles/FixedClock.h"
#include "doubles/ScriptedConversation.h"
#include "i18n/Translations.h"
#include "updater/ClickImage.h"
#include "updater/DownloadWorker.h"
#include "updater/ReleasePublisher.h"
#include "updater/TestServer.h"
#include "updater/UpdaterMessage.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <curl/curl.h>

#include <csignal>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dayloom;
using dayloom::testing::contentOf;
using dayloom::testing::PipeWatch;
using dayloom::testing::RarEntry;
using dayloom::testing::RarFormat;
using dayloom::testing::TestServer;
using dayloom::testing::writeFile;

// Registers RarFormat with Qt's meta-type system. Without it, QTest::addColumn<RarFormat> and
// QFETCH in installsASignedRelease would not compile, because QtTest stores each row's values as
// QVariant.
Q_DECLARE_METATYPE(dayloom::testing::RarFormat)

namespace {

// The greeting label's text under the Russian translation, which every test except the English
// ones runs with. The line break is part of the expected text, so the label must keep it as given.
const QString kGreeting = QStringLiteral("Вас приветствует\nмастер обновления");
// The window's clock in every test: no test depends on today's date.
const QDateTime kNow(QDate(2027, 3, 1), QTime(12, 0), QTimeZone::utc());
// Expiry date signed into releases by default, three months after kNow. A release signed with it
// stays current unless a test moves the clock past it or signs another date.
const QDate kFresh(2027, 6, 1);

// The transfer threads of this process as the kernel lists them: a thread
// takes its class's name, cut to the kernel's 15 characters.
int transferThreads()
{
    // Thread names in /proc are cut to 15 bytes, so the class name is cut the same way before
    // comparing. For example, a 20-character class name keeps only its first 15 characters, which
    // is what the kernel shows.
    const QByteArray name = QByteArray(DownloadWorker::staticMetaObject.className()).left(15);
    int count = 0;
    // Each entry of /proc/self/task is one thread of this process. Its comm file holds the
    // thread's name and a trailing newline, which trimmed() removes before the compare.
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (contentOf("/proc/self/task/" + task + "/comm").trimmed() == name)
            ++count;
    }
    // Used to see exactly one transfer thread while a check runs, and none once it has been
    // cancelled.
    return count;
}

} // namespace

// QtTest fixture for the updater window. Before every test slot, init builds a fresh temporary
// program folder, served folder, loopback server, scripted conversation and fixed clock. cleanup
// tears them down in an order that keeps the window from outliving its server and folders.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once per test run: makes the two key pairs shared by all tests.
    void initTestCase();
    // Runs before each test and each data row.
    void init();
    // Runs after each test and data row, even when the test failed.
    void cleanup();

    void startUpReadsTheStampAtEveryRepaint();
    void missingStampIsReportedOnce();
    void withoutAStampTheInstalledReleaseNamesTheVersion();
    // QtTest calls each *_data slot first and then runs the matching test once per row it adds.
    void versionCheck_data();
    void versionCheck();
    void failedCheckSaysSo_data();
    void failedCheckSaysSo();
    void refusedAtTheCheck_data();
    void refusedAtTheCheck();
    void pipesInPlaceOfItsFilesDoNotHoldTheWindow();
    void serverTextIsShownAsText();
    void everyVerdictFitsTheWindow();
    void installsASignedRelease_data();
    void installsASignedRelease();
    void refusedReleaseChangesNothing_data();
    void refusedReleaseChangesNothing();
    void releasePublishedDuringTheInstallIsCheckedAgain();
    void damagedArchiveInstallsNothing_data();
    void damagedArchiveInstallsNothing();
    void failedUpdateDownloadInstallsNothing_data();
    void failedUpdateDownloadInstallsNothing();
    void newerReleaseNeedsAHigherSerial();
    void missingArchiveIsNamed();
    void missingVersionDescriptionIsSaidInTheInterfaceLanguage();
    void aReadOnlyFolderIsSaidSo();
    void installFailuresAreSaidInTheInterfaceLanguage_data();
    void installFailuresAreSaidInTheInterfaceLanguage();
    void pressesDuringATransferOrAnInstallAreIgnored();
    void theDownloadShowsItsProgressAndCanBeCancelled();
    void aStalledDownloadGivesUp();
    void closePictureFadesAndCloses();
    void messageBoxShowsItsWholeText_data();
    void messageBoxShowsItsWholeText();
    void speaksEnglish_data();
    void speaksEnglish();
    void messagesInEnglish();
    void everyControlIsNamed_data();
    void everyControlIsNamed();

private:
    // The timeouts shortened for a test; everything else as the build sets it.
    static UpdaterWindow::TransferLimits limits(long connectSeconds = 5, long lowSpeedSeconds = 10);
    // Builds a new window that replaces any earlier one; the earlier window is destroyed at that
    // moment. An empty programFile means program("upgrade"). The program file's folder is where
    // the window looks for its stamp and saves its downloads.
    void makeForm(const QString& base, const QByteArray& key, const QString& programFile = {},
                  const UpdaterWindow::TransferLimits& bounds = limits());
    // The usual form: the publisher's public key, the default program file and the default limits.
    void makeForm(const QString& base) { makeForm(base, publicKey_); }
    // Clicks the button and waits up to 20 s for the busy cursor to go. Whatever transfer or
    // install the click starts has therefore ended by the time press returns.
    void press();
    // Serves a release. By default it has serial 10 and expires on kFresh.
    void publish(const QByteArray& version, RarFormat format, const std::vector<RarEntry>& entries,
                 const testing::RarOptions& options = {}, const release::SignOptions& sign = {10, kFresh});
    // Returns the text of a ver.txt signed with the publisher's secret key over the archive
    // currently served.
    QByteArray signedVer(const QByteArray& version, const release::SignOptions& sign = {10, kFresh});
    void offerUpdate(const QString& base, const UpdaterWindow::TransferLimits& bounds = limits());
    // Path of a file in the program folder of the current test.
    QString program(const QString& name) const { return programFolder_ + '/' + name; }
    // The window's controls, found by their object names.
    QLabel* label(const char* name) const { return form_->findChild<QLabel*>(QString::fromLatin1(name)); }
    // The window's only push button. Its text changes between check, update and cancel.
    QPushButton* button() const { return form_->findChild<QPushButton*>(QStringLiteral("Button2")); }
    // A transfer or an install step runs: the window shows the busy cursor.
    bool busy() const { return form_->testAttribute(Qt::WA_SetCursor) && form_->cursor().shape() == Qt::BusyCursor; }
    // Idle after a check that recommended an update: the button offers it.
    bool updateOffered() const
    {
        // Compared with the translation of "Update" in the language now installed, so this helper
        // works for the English tests as well as the Russian ones.
        return button()->text() == QCoreApplication::translate("dayloom::UpdaterWindow", "Update");
    }

    // Every text the window shows: labels, button, title, tool tips and
    // accessible names of its visible parts.
    QStringList visibleTexts() const;

    // Lives for the whole run, holding the two key files made in initTestCase.
    QTemporaryDir keys_;
    // Built into each window as the key that signatures are checked against.
    QByteArray publicKey_;
    // Signs every release the tests publish, through signedVer.
    QByteArray secretKey_;
    // A second publisher's key, used to sign releases the window must refuse.
    QByteArray otherSecretKey_;

    // Recreated for every test. It is held by pointer so that cleanup can delete it only after the
    // server and the window, which both use files inside it, are gone.
    std::unique_ptr<QTemporaryDir> dir_;
    // A per-test server whose request log is kept inside dir_.
    std::unique_ptr<TestServer> server_;
    std::unique_ptr<UpdaterWindow> form_;
    // dir_/program: stands in for the installed program's folder.
    QString programFolder_;
    // dir_/served: the folder whose files the server hands out.
    QString served_;
    // The working directory before the tests, restored after each one because init moves into
    // programFolder_.
    QString oldCurrent_;
    // Text of every notice the window showed, in order, captured in place of a message box.
    QStringList messages_;
    // Both owned by their seams; the clock decides whether a release has expired.
    ScriptedConversation* conversation_ = nullptr;
    // Set back to kNow by each makeForm, and moved by the tests that make a release expire.
    FixedClock* clock_ = nullptr;
    // Texts the window passed to the conversation's report hook.
    QStringList reports_;
};

// Key generation and reading happen once per run rather than per test, so every test shares one
// publisher identity.
void WindowTest::initTestCase()
{
    QString error;
    QByteArray otherPublic;
    // Writes the key file and returns its public half through publicKey_; the error text explains
    // any failure.
    QVERIFY2(release::generateKeyFile(keys_.filePath("publisher.key"), &publicKey_, &error), qPrintable(error));
    QVERIFY(release::generateKeyFile(keys_.filePath("other.key"), &otherPublic, &error));
    secretKey_ = release::readSecretKeyFile(keys_.filePath("publisher.key"), &error);
    otherSecretKey_ = release::readSecretKeyFile(keys_.filePath("other.key"), &error);
    // Reading back the secret half must give 64 bytes. An empty result would mean the key file
    // could not be read, and every signature made later would then be empty.
    QCOMPARE(secretKey_.size(), 64);
    QCOMPARE(otherSecretKey_.size(), 64);
    // Saved before any test changes directory, so cleanup can return to it.
    oldCurrent_ = QDir::currentPath();
}

void WindowTest::init()
{
    // A fresh temporary folder per test, so no file from one test is seen by another.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    programFolder_ = dir_->filePath("program");
    served_ = dir_->filePath("served");
    QVERIFY(QDir().mkpath(programFolder_));
    QVERIFY(QDir().mkpath(served_));
    // The stamp is found through the current directory, as the widget leaves it.
    QVERIFY(QDir::setCurrent(programFolder_));
    // Every test starts with the stamp saying 1.9.0.
    QVERIFY(writeFile(program("ver.v"), "1.9.0"));
    // Compared after refused or failed installs: an unchanged content proves that nothing was
    // written over the program.
    QVERIFY(writeFile(program("Dayloom"), "old program"));
    // A file that no archive contains. After an install it must still be there, unchanged.
    QVERIFY(writeFile(program("urok.dat"), "lessons"));

    // The server starts before the window, so the window can be built against server_->base().
    server_ = std::make_unique<TestServer>(served_, dir_->filePath("requests.log"));
    // running() is true only once the server printed a port greater than zero.
    QVERIFY(server_->running());

    messages_.clear();
    reports_.clear();
    // A new conversation per test. Conversation::setInstance takes it, so the test keeps only the
    // pointer.
    conversation_ = new ScriptedConversation;
    // Notices are recorded instead of shown. Tests may replace this handler for the "notice" key
    // to act while a notice is up.
    conversation_->read(QStringLiteral("notice"), [this](const QString& text) { messages_ << text; });
    // Reports are collected so tests can count them and check their text.
    conversation_->onReport = [this](const QString& text) { reports_ << text; };
    Conversation::setInstance(conversation_);
    // Handed to Clock::setInstance just like the conversation.
    clock_ = new FixedClock(kNow);
    Clock::setInstance(clock_);
}

void WindowTest::cleanup()
{
    // Tests in English switch back: the rest run in Russian.
    i18n::installTranslations(i18n::Language::Russian);
    // A test may end during a transfer, for example after a failed QVERIFY. Waiting for the busy
    // cursor to go keeps the window from being destroyed mid-transfer.
    if (form_)
        QTRY_VERIFY_WITH_TIMEOUT(!busy(), 20000);
    // The window goes before the server it talks to, and the server before dir_, which holds its
    // request log.
    form_.reset();
    server_.reset();
    Conversation::resetInstance();
    Clock::resetInstance();
    // The working directory is inside dir_, so it is left before dir_ is deleted.
    QDir::setCurrent(oldCurrent_);
    dir_.reset();
}

UpdaterWindow::TransferLimits WindowTest::limits(long connectSeconds, long lowSpeedSeconds)
{
    // Only the two timeouts change; size caps and everything else keep the build's defaults. For
    // example, limits(5, 1) gives a 5 s connect timeout and a 1 s low-speed window to both the
    // ver.txt and the archive download.
    UpdaterWindow::TransferLimits bounds = UpdaterWindow::defaultLimits();
    for (DownloadWorker::Limits* each : {&bounds.version, &bounds.archive}) {
        each->connectSeconds = connectSeconds;
        each->lowSpeedSeconds = lowSpeedSeconds;
    }
    return bounds;
}

void WindowTest::makeForm(const QString& base, const QByteArray& key, const QString& programFile,
                          const UpdaterWindow::TransferLimits& bounds)
{
    // Settings are, in order: the server base URL, the public key, the program file and the
    // transfer limits.
    form_ = std::make_unique<UpdaterWindow>(
        UpdaterWindow::Settings{base, key, programFile.isEmpty() ? program("upgrade") : programFile, bounds});
    // A test may have moved the clock before building a second window, so each window starts at
    // kNow.
    clock_->setTime(kNow);
}

void WindowTest::press()
{
    button()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!busy(), 20000);
}

void WindowTest::publish(const QByteArray& version, RarFormat format, const std::vector<RarEntry>& entries,
                         const testing::RarOptions& options, const release::SignOptions& sign)
{
    const QString archive = served_ + "/day.rar";
    // The archive is written first because signedVer hashes the served archive. Signing before
    // writing would sign the archive that was there before.
    QVERIFY(testing::writeRar(archive, format, entries, options));
    QVERIFY(writeFile(served_ + "/ver.txt", signedVer(version, sign)));
}

// A ver.txt signed by the publisher for the served archive (or for an empty
// file when none is served yet: the check does not look at the archive).
QByteArray WindowTest::signedVer(const QByteArray& version, const release::SignOptions& sign)
{
    // makeVerFile needs an archive to hash, so an empty one is created when none is served yet.
    const QString archive = served_ + "/day.rar";
    if (!QFile::exists(archive) && !writeFile(archive, ""))
        qWarning("cannot write %s", qPrintable(archive));
    QString error;
    // The result is empty on failure, with the reason in error.
    const QByteArray ver = release::makeVerFile(secretKey_, version, archive, &error, sign);
    // Only a warning here: the empty text is still returned and served, so the test that uses it
    // fails at its own compare.
    if (ver.isEmpty())
        qWarning("%s", qPrintable(error));
    return ver;
}

// A check that finds a newer version: the button then downloads and installs.
void WindowTest::offerUpdate(const QString& base, const UpdaterWindow::TransferLimits& bounds)
{
    // The first press only checks. The button then offers the update, and the next press downloads
    // and installs it.
    makeForm(base, publicKey_, {}, bounds);
    press();
    QVERIFY(updateOffered());
    QCOMPARE(button()->text(), QString("Обновить"));
}

void WindowTest::startUpReadsTheStampAtEveryRepaint()
{
    makeForm(server_->base());
    // The stamp written by init, shown before any press.
    QCOMPARE(label("Label1")->text(), QString("1.9.0"));
    QCOMPARE(label("Label5")->text(), kGreeting);
    QCOMPARE(form_->windowTitle(), QString("Upgrade"));
    // The window has a fixed size and button geometry, compared to the pixel.
    QCOMPARE(form_->size(), QSize(185, 148));
    QCOMPARE(button()->geometry(), QRect(18, 114, 151, 25));
    QCOMPARE(button()->text(), QString("Проверить"));
    QCOMPARE(label("Label4")->text(), QString("???"));

    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // A CR LF line end and a second line: only the first line, without its CR, becomes the
    // version.
    QVERIFY(writeFile(program("ver.v"), "1.9.1\r\nignored"));
    // A repaint makes the window read the stamp again. QTRY allows for the label being updated
    // after repaint returns.
    form_->repaint();
    QTRY_COMPARE(label("Label1")->text(), QString("1.9.1"));
    QVERIFY(reports_.isEmpty());

    // Downloads go beside the program file.
    QVERIFY(writeFile(served_ + "/ver.txt", signedVer("2.0.0")));
    press();
    // The check saves ver.txt beside the program file, byte for byte as served.
    QCOMPARE(contentOf(program("ver.txt")), contentOf(served_ + "/ver.txt"));
}

void WindowTest::missingStampIsReportedOnce()
{
    // The stamp is looked for beside the program only, never in the current directory.
    const QString elsewhere = dir_->filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QDir::setCurrent(elsewhere));
    QVERIFY(writeFile(elsewhere + "/ver.v", "1.8.0"));
    // Passes whether the file was removed now or was already absent.
    QVERIFY(QFile::remove(program("ver.v")) || !QFile::exists(program("ver.v")));
    QVERIFY(writeFile(served_ + "/ver.txt", signedVer("2.0.0")));
    makeForm(server_->base());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Five repaints, each of which reads the stamp again, must still produce a single report.
    for (int i = 0; i < 5; ++i) {
        form_->repaint();
        QTest::qWait(10);
    }
    // The original's words first, then in the interface language which file and what to do.
    QCOMPARE(reports_.size(), 1);
    // The report names both places the installed version is looked for: the stamp first, then
    // release.txt.
    QVERIFY2(reports_.first().startsWith("File not found\nУстановленная версия неизвестна: нет ни " + programFolder_
                                         + "/ver.v, ни " + programFolder_ + "/release.txt."),
             qPrintable(reports_.first()));
    QCOMPARE(label("Label1")->text(), QString("???"));

    // The button checks all the same, into the program's folder.
    press();
    // The missing stamp does not block the check: exactly one request, for ver.txt.
    QCOMPARE(server_->requests().size(), 1);
    QVERIFY(server_->requests().first().startsWith("/ver.txt"));
    QCOMPARE(label("Label4")->text(), QString("2.0.0"));
    QCOMPARE(contentOf(program("ver.txt")), contentOf(served_ + "/ver.txt"));

    // Restoring the stamp makes the next repaint show it, with no report.
    QVERIFY(writeFile(program("ver.v"), "1.9.0"));
    form_->repaint();
    QTRY_COMPARE(label("Label1")->text(), QString("1.9.0"));

    // Once it has been read, losing it again is a new failure worth a report.
    QVERIFY(QFile::remove(program("ver.v")));
    form_->repaint();
    // Waits for the second report, then waits a little longer to prove that the repeated repaints
    // add no third one.
    QTRY_COMPARE(reports_.size(), 2);
    QTest::qWait(50);
    QCOMPARE(reports_.size(), 2);
    QCOMPARE(label("Label1")->text(), QString("1.9.0"));
}

void WindowTest::withoutAStampTheInstalledReleaseNamesTheVersion()
{
    // A folder just unpacked from the download: no ver.v yet, its release.txt.
    QVERIFY(QFile::remove(program("ver.v")));
    // The installed release has serial 20 and version 1.9.0.
    QVERIFY(writeFile(program("release.txt"), signedVer("1.9.0", {20, kFresh})));
    // The served release has the same version with serial 21. The verdict below shows that equal
    // versions need no update even when the serial is higher.
    QVERIFY(writeFile(served_ + "/ver.txt", signedVer("1.9.0", {21, kFresh})));
    makeForm(server_->base());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // With no stamp, the version is taken from release.txt.
    QCOMPARE(label("Label1")->text(), QString("1.9.0"));
    press();
    QCOMPARE(label("Label6")->text(), QString("Обновление не требуется"));
    QVERIFY(reports_.isEmpty());
}

void WindowTest::versionCheck_data()
{
    // The rows give the version signed into ver.txt, bytes appended after the signed text, the
    // expected verdict, and whether the button then offers the update (1) or not (0).
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<int>("offered");

    const QString none = "Обновление не требуется";
    const QString recommended = "Рекомендуется обновить";
    // No release.txt is written in this test, so the window has only the stamp, 1.9.0, to compare
    // against.
    QTest::newRow("equal") << QByteArray("1.9.0") << QByteArray() << none << 0;
    // The same values as "equal". The test body recognises this tag and turns every LF of the
    // served file into CR LF.
    QTest::newRow("equal, line ends CR LF") << QByteArray("1.9.0") << QByteArray() << none << 0;
    QTest::newRow("newer") << QByteArray("2.0.0") << QByteArray() << recommended << 1;
    // Versions have no order; the signed serial keeps old releases out.
    QTest::newRow("lower version, higher serial") << QByteArray("1.8.9") << QByteArray() << recommended << 1;
    // One trailing space makes the served version differ from "1.9.0" as a string, so an update is
    // recommended.
    QTest::newRow("trailing space") << QByteArray("1.9.0 ") << QByteArray() << recommended << 1;
}

void WindowTest::versionCheck()
{
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, tail);
    QFETCH(QString, verdict);
    QFETCH(int, offered);
    // Each row here leaves tail empty.
    QByteArray served = signedVer(version) + tail;
    // Signature and version must both survive Windows line ends: each "\n" of the signed text
    // becomes "\r\n".
    if (QTest::currentDataTag() == QByteArray("equal, line ends CR LF"))
        served.replace("\n", "\r\n");
    const QString latest = QString::fromLatin1(version);
    QVERIFY(writeFile(served_ + "/ver.txt", served));
    makeForm(server_->base());
    form_->show();

    press();
    QCOMPARE(label("Label4")->text(), latest);
    QCOMPARE(label("Label6")->text(), verdict);
    QCOMPARE(updateOffered(), offered != 0);
    QCOMPARE(button()->text(), QString(offered ? "Обновить" : "Проверить"));
    // The saved copy keeps the served bytes exactly, CRs included.
    QCOMPARE(contentOf(program("ver.txt")), served);

    // A repaint sets the start-up texts again and keeps the verdict.
    form_->repaint();
    // Gives the repaint time to set the labels before they are read.
    QTest::qWait(20);
    QCOMPARE(label("Label4")->text(), latest);
    QCOMPARE(label("Label6")->text(), verdict);

    QVERIFY(messages_.isEmpty());
    QVERIFY(reports_.isEmpty());

    // While no update is offered, the next press checks again.
    if (offered == 0) {
        press();
        // The first press and this one, each a request for ver.txt.
        QCOMPARE(server_->requests().size(), 2);
        QVERIFY(server_->requests().last().startsWith("/ver.txt\t"));
    }
}

void WindowTest::failedCheckSaysSo_data()
{
    // base holds %1, which the test fills with the server's base URL. The extra paths select the
    // server's error responses. "no server" is handled separately, by pointing at a closed port.
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("verdict");
    const QString noConnection = "Нет связи с сервером";
    QTest::newRow("not found") << "%1/nothing-here"
                               << "Сервер ответил 404";
    QTest::newRow("server error") << "%1/status500"
                                  << "Сервер ответил 500";
    // A redirect is reported as a failed check with its status; it is not followed.
    QTest::newRow("redirect") << "%1/redirect"
                              << "Сервер ответил 302";
    QTest::newRow("broken half-way") << "%1/broken" << noConnection;
    QTest::newRow("no server") << "no server" << noConnection;
    QTest::newRow("trickle") << "%1/trickle"
                             << "Сервер отвечает слишком медленно";
    // These rows fetch the real ver.txt at the base URL. Their failures come from its size, or
    // from where it is saved, which the test body arranges.
    QTest::newRow("over 64 KiB, announced") << "%1"
                                            << "Ответ сервера слишком велик";
    QTest::newRow("endless, never announced") << "%1/endless"
                                              << "Ответ сервера слишком велик";
    QTest::newRow("endless headers") << "%1/headers"
                                     << "Заголовки ответа сервера слишком велики";
    QTest::newRow("download name taken by a folder") << "%1"
                                                     << "Не удалось записать файл";
    QTest::newRow("folder without write permission") << "%1"
                                                     << "Папка программы закрыта для записи";
    // Stands for the file size limit that the test body sets only during the press.
    QTest::newRow("disk full") << "%1"
                               << "На диске нет места";
}

void WindowTest::failedCheckSaysSo()
{
    QFETCH(QString, base);
    QFETCH(QString, verdict);
    const QByteArray tag = QTest::currentDataTag();
    // One line of 70 KiB with no line end after it: read whole, it would have
    // cost memory and time before anything was checked.
    QVERIFY(writeFile(served_ + "/ver.txt", QByteArray("2.0.0") + QByteArray(70 * 1024, 'x')));
    // A copy from an earlier check. Every failure must leave it exactly as it is, which the test
    // checks at the end.
    QVERIFY(writeFile(program("ver.txt"), "2.5.0 kept from an earlier check"));
    QString programFile = program("upgrade");
    // The folder whose kept ver.txt is checked. Only the write-permission row moves it.
    QString folder = programFolder_;
    if (tag == "download name taken by a folder") {
        // The downloads' names are taken by a folder of their own.
        QVERIFY(writeFile(dir_->filePath("blocked/ver.v"), "1.9.0"));
        // Writing a file inside "ver.txt" creates a folder by that name, where the download should
        // be saved.
        QVERIFY(writeFile(dir_->filePath("blocked/ver.txt/inside"), "a folder where the file should be"));
        // A small signed file, so that the failure comes from saving it and not from its size or
        // signature.
        QVERIFY(writeFile(served_ + "/ver.txt", signedVer("2.0.0")));
        programFile = dir_->filePath("blocked/upgrade");
    } else if (tag == "folder without write permission") {
        // Permissions do not stop root, so this row cannot be tested as root.
        if (::geteuid() == 0)
            QSKIP("an administrator may write into any folder");
        folder = dir_->filePath("locked");
        QVERIFY(writeFile(folder + "/ver.txt", "2.5.0 kept from an earlier check"));
        // Read and enter only: the owner cannot create files in the folder.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        programFile = folder + "/upgrade";
    } else if (tag == "disk full") {
        // Signed text plus 5000 bytes: more than the 1000-byte file size limit set below, yet well
        // under the 64 KiB cap, so only the write fails.
        QVERIFY(writeFile(served_ + "/ver.txt", signedVer("2.0.0") + QByteArray(5000, 'n')));
    } else if (tag == "broken half-way" || tag == "trickle") {
        // These rows need a valid small file, so that only the transport fails.
        QVERIFY(writeFile(served_ + "/ver.txt", signedVer("2.0.0")));
    }
    // closedPort gives a port just released, so the connection is refused. The trickle row gets a
    // 1 s low-speed window, so a slow answer is given up quickly.
    makeForm(base == "no server" ? QString("http://127.0.0.1:%1").arg(testing::closedPort())
                                 : base.arg(server_->base()),
             publicKey_, programFile, tag == "trickle" ? limits(5, 1) : limits());

    if (tag == "disk full") {
        // A file size limit stands in for a full disk.
        testing::FileSizeLimit limit(1000);
        QVERIFY(limit.active());
        press();
    } else {
        press();
    }
    // Gives the owner write permission back on every row, so that QTemporaryDir can delete the
    // folder. For the other rows it changes nothing.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(label("Label6")->text(), verdict);
    // A failed check leaves the latest version unknown.
    QCOMPARE(label("Label4")->text(), QString("???"));
    QCOMPARE(button()->text(), QString("Проверить"));
    QVERIFY(!updateOffered());
    // The earlier copy was not replaced by a partial or failed download.
    QCOMPARE(contentOf(folder + "/ver.txt"), QByteArray("2.5.0 kept from an earlier check"));
    QVERIFY(messages_.isEmpty());
    QVERIFY(reports_.isEmpty());
}

void WindowTest::refusedAtTheCheck_data()
{
    // fault selects how the served file or the installed record is spoiled; verdict is the text
    // the check must show.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("verdict");
    const QString notSigned = "Обновление не подписано";
    QTest::newRow("bare version") << "bare" << notSigned;
    QTest::newRow("markup, unsigned") << "markup" << notSigned;
    QTest::newRow("three lines signed the old way") << "three lines" << notSigned;
    QTest::newRow("another publisher") << "other key"
                                       << "Подпись обновления неверна";
    QTest::newRow("serial forged") << "forged serial"
                                   << "Подпись обновления неверна";
    QTest::newRow("no key built in") << "no key"
                                     << "Нет ключа для проверки подписи";
    QTest::newRow("expired yesterday") << "expired"
                                       << "Данные сервера устарели";
    const QString notNewer = "На сервере версия не новее установленной";
    QTest::newRow("rollback to an older signed release") << "rollback" << notNewer;
    QTest::newRow("the installed release again") << "same serial" << notNewer;
    QTest::newRow("installed release record damaged") << "damaged record"
                                                      << "Повреждён файл release.txt";
}

void WindowTest::refusedAtTheCheck()
{
    QFETCH(QString, fault);
    QFETCH(QString, verdict);
    // The installed release: 1.9.0 with serial 20.
    QVERIFY(writeFile(program("release.txt"), signedVer("1.9.0", {20, kFresh})));
    // The default that the rows change: a newer version with the next serial, 21.
    QByteArray served = signedVer("2.0.0", {21, kFresh});
    QByteArray key = publicKey_;
    if (fault == "bare") {
        served = "2.0.0\n";
    } else if (fault == "markup") {
        served = "<table bgcolor=red><tr><td>2.0.0</td></tr></table>\n";
    } else if (fault == "three lines") {
        // Everything before the "serial" line: the lines above it, without the serial and what
        // follows.
        served = served.left(served.indexOf("serial"));
    } else if (fault == "other key") {
        // Signed with the other publisher's secret key, so the built-in public key does not match.
        // Passing nullptr means no error text is wanted.
        served = release::makeVerFile(otherSecretKey_, "2.0.0", served_ + "/day.rar", nullptr, {21, kFresh});
    } else if (fault == "forged serial") {
        // Signed with serial 19, then the text changed to 99. The signature covers the serial, so
        // the edit breaks it.
        served = signedVer("2.0.0", {19, kFresh}).replace("serial 19", "serial 99");
    } else if (fault == "no key") {
        // The window is built with an empty key, so it has nothing to check signatures against.
        key.clear();
    } else if (fault == "expired") {
        // The expiry is the day before the clock's date.
        served = signedVer("2.0.0", {21, kNow.date().addDays(-1)});
    } else if (fault == "rollback") {
        // A validly signed release with a lower serial than the installed 20.
        served = signedVer("1.8.0", {19, kFresh});
    } else if (fault == "same serial") {
        // An equal serial also counts as not newer: a release needs a strictly higher one.
        served = signedVer("2.0.0", {20, kFresh});
    } else if (fault == "damaged record") {
        // The installed record without its signature lines.
        QVERIFY(writeFile(program("release.txt"), "1.9.0\n"));
    }
    QVERIFY(writeFile(served_ + "/ver.txt", served));
    makeForm(server_->base(), key);
    form_->show();

    press();
    QCOMPARE(label("Label4")->text(), QString());
    QCOMPARE(label("Label6")->text(), verdict);
    QCOMPARE(button()->text(), QString("Проверить"));
    QVERIFY(!updateOffered());
    QVERIFY(messages_.isEmpty());
    QVERIFY(reports_.isEmpty());
    // The verdict is read whole: nothing of it is cut off by the window.
    QVERIFY(label("Label6")->heightForWidth(label("Label6")->width()) <= label("Label6")->height());
    // The wrapped verdict also ends above the button, so the button does not cover it.
    QVERIFY(label("Label6")->geometry().bottom() < button()->geometry().top());

    // Pressed again, it checks again.
    press();
    // A refused check offers nothing, so the second press fetches ver.txt again.
    QCOMPARE(server_->requests().size(), 2);
}

void WindowTest::pipesInPlaceOfItsFilesDoNotHoldTheWindow()
{
    QVERIFY(writeFile(served_ + "/ver.txt", signedVer("2.0.0", {21, kFresh})));
    {
        // The installed release's record: refused as damaged, at once.
        PipeWatch record(program("release.txt"), signedVer("1.9.0", {20, kFresh}));
        QVERIFY(record.made());
        makeForm(server_->base());
        form_->show();
        press();
        QVERIFY(!record.waitedOn());
        // A record that is not a regular file is refused as damaged.
        QCOMPARE(label("Label6")->text(), QString("Повреждён файл release.txt"));
        QCOMPARE(label("Label4")->text(), QString());
        QVERIFY(!updateOffered());
        QVERIFY(reports_.isEmpty());
    }
    // The pipe and the window go before the second case, whose window is built fresh.
    QVERIFY(QFile::remove(program("release.txt")));
    form_.reset();
    {
        // The version stamp: reported, and the window still works.
        QVERIFY(QFile::remove(program("ver.v")));
        // The stamp itself becomes a pipe; its regular file was removed just before.
        PipeWatch stamp(program("ver.v"), "1.9.0");
        QVERIFY(stamp.made());
        makeForm(server_->base());
        // Checked straight after construction, since building the window reads the stamp.
        QVERIFY(!stamp.waitedOn());
        QCOMPARE(reports_.size(), 1);
        QVERIFY2(reports_.first().startsWith("File access denied\nУстановленную версию не удалось прочитать из "
                                             + program("ver.v")),
                 qPrintable(reports_.first()));
        // The stamp could not be read, so the version is unknown.
        QCOMPARE(label("Label1")->text(), QString("???"));
    }
}

void WindowTest::serverTextIsShownAsText()
{
    // Signed by the publisher and still not markup: the label shows the characters.
    const QByteArray version = "<table bgcolor=red><tr><td>2.0.0</td></tr></table>";
    QVERIFY(writeFile(served_ + "/ver.txt", signedVer(version)));
    makeForm(server_->base());
    form_->show();
    press();
    QCOMPARE(label("Label4")->text(), QString::fromLatin1(version));
    // Every label named Label* draws plain text, so no server text is ever rendered as markup.
    for (QLabel* label : form_->findChildren<QLabel*>(QRegularExpression("^Label")))
        QCOMPARE(label->textFormat(), Qt::PlainText);
    // Drawn as text it is one long line, not a table.
    QVERIFY(label("Label4")->sizeHint().width() > 200);
}

void WindowTest::everyVerdictFitsTheWindow()
{
    makeForm(server_->base());
    // Gathers every text the verdict label can show and sets each on the label in turn.
    QStringList texts{"Рекомендуется обновить", "Обновление не требуется", "Повреждён файл release.txt"};
    using F = DownloadWorker::Failure;
    for (F f : {F::NoConnection, F::HttpStatus, F::TooLarge, F::HeadersTooLarge, F::TooSlow, F::FolderNotWritable,
                F::DiskFull, F::LocalError, F::Abandoned})
        texts << updater::transferFailureText(f, 503);
    // The folder-not-writable text in its variant that names a file.
    texts << updater::transferFailureText(F::FolderNotWritable, 0, "ver.txt");
    using V = release::Verdict;
    for (V v : {V::NoKey, V::BadKey, V::Unsigned, V::Malformed, V::HashMismatch, V::BadSignature, V::NoArchive,
                V::Expired, V::NotNewer, V::TooLong})
        texts << updater::refusalText(v);
    QLabel* verdict = label("Label6");
    for (const QString& text : texts) {
        QVERIFY(!text.isEmpty());
        verdict->setText(text);
        // The text wrapped at the label's width must fit its height; the failure shows which text
        // did not.
        QVERIFY2(verdict->heightForWidth(verdict->width()) <= verdict->height(), qPrintable(text));
    }
}

void WindowTest::installsASignedRelease_data()
{
    // The same release is installed from both archive formats.
    QTest::addColumn<RarFormat>("format");
    QTest::newRow("RAR5") << RarFormat::Rar5;
    QTest::newRow("RAR4") << RarFormat::Rar4;
}

void WindowTest::installsASignedRelease()
{
    QFETCH(RarFormat, format);
    // An executable file with mode 0755, an explicit directory, a file two folders deep and one
    // whose folder is not listed. Folders are made as needed.
    publish("2.0.0", format,
            {RarEntry::file("Dayloom", "new program", 0755), RarEntry::directory("lib"),
             RarEntry::file("lib/plugins/skin.so", "plugin"), RarEntry::file("docs/readme.txt", "read me")});
    // The first check and the offer of the update.
    offerUpdate(server_->base());

    // The second press downloads, verifies and installs.
    press();
    QCOMPARE(messages_, QStringList{"Обновлено"});
    QVERIFY(reports_.isEmpty());
    // The unpacked tree is kept in rar/unpack as well as copied into the program folder.
    for (const QString& folder : {programFolder_, programFolder_ + "/rar/unpack"}) {
        QCOMPARE(contentOf(folder + "/Dayloom"), QByteArray("new program"));
        QCOMPARE(contentOf(folder + "/lib/plugins/skin.so"), QByteArray("plugin"));
        QCOMPARE(contentOf(folder + "/docs/readme.txt"), QByteArray("read me"));
    }
    // The 0755 mode from the archive is kept.
    QVERIFY(QFileInfo(program("Dayloom")).isExecutable());
    // Files that the archive does not contain are left alone.
    QCOMPARE(contentOf(program("urok.dat")), QByteArray("lessons"));
    // The downloaded archive is removed after the install.
    QVERIFY(!QFile::exists(program("day.rar")));
    QVERIFY(QFile::exists(program("ver.txt")));
    // The installed release is kept: later checks compare serials with it.
    QCOMPARE(contentOf(program("release.txt")), contentOf(served_ + "/ver.txt"));
    // The window shows what now stands: the new version, and no offer of it.
    QCOMPARE(label("Label1")->text(), QString("2.0.0"));
    QCOMPARE(label("Label6")->text(), QString("Обновлено"));
    QCOMPARE(button()->text(), QString("Проверить"));
    QVERIFY(!updateOffered());
    // Even when the widget still running stamps its old version meanwhile.
    QVERIFY(writeFile(program("ver.v"), "1.9.0"));
    form_->repaint();
    QTest::qWait(50);
    // The stamp is written back as 1.9.0 and the window repainted: the label still shows 2.0.0
    // after 50 ms.
    QCOMPARE(label("Label1")->text(), QString("2.0.0"));
}

void WindowTest::refusedReleaseChangesNothing_data()
{
    // Each row spoils the release in its own way between the check and the install; verdict names
    // the refusal text that must be shown.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<release::Verdict>("verdict");
    QTest::newRow("tampered archive") << "tampered archive" << release::Verdict::HashMismatch;
    QTest::newRow("expired between check and install") << "expired" << release::Verdict::Expired;
    QTest::newRow("newer release installed meanwhile") << "newer installed" << release::Verdict::NotNewer;
    QTest::newRow("ver.txt changed on disk since the check") << "changed on disk" << release::Verdict::BadSignature;
}

void WindowTest::refusedReleaseChangesNothing()
{
    QFETCH(QString, fault);
    QFETCH(release::Verdict, verdict);
    const std::vector<RarEntry> entries{RarEntry::file("Dayloom", "evil program"), RarEntry::file("sub/x", "x")};
    // Expires on the clock's own date, so moving the clock one day later makes it expired.
    publish("2.0.0", RarFormat::Rar5, entries, {}, {10, kNow.date()});
    const QString archive = served_ + "/day.rar";
    if (fault == "tampered archive") {
        // The archive is rewritten after signing with one extra character in a file, so its hash
        // no longer matches the signed one.
        QVERIFY(testing::writeRar(archive, RarFormat::Rar5,
                                  {RarEntry::file("Dayloom", "evil program!"), RarEntry::file("sub/x", "x")}));
    }
    makeForm(server_->base());
    press();
    // The check itself passes in every row; the fault shows only at install.
    QVERIFY(updateOffered());
    if (fault == "expired")
        clock_->setTime(kNow.addDays(1));
    else if (fault == "newer installed")
        QVERIFY(writeFile(program("release.txt"), signedVer("2.0.1", {11, kFresh})));
    else if (fault == "changed on disk")
        QVERIFY(writeFile(program("ver.txt"), contentOf(program("ver.txt")).replace("serial 10", "serial 12")));

    press();
    // The refusal text for the verdict, followed by a note that the server's version will be
    // checked again.
    QCOMPARE(messages_,
             QStringList{UpdaterWindow::installRefusalText(verdict) + "\n\nВерсия на сервере будет проверена заново."});
    QVERIFY(!UpdaterWindow::installRefusalText(verdict).isEmpty());
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("old program"));
    // Nothing was unpacked: neither the rar working folder nor the archive's sub folder exists.
    QVERIFY(!QDir(program("rar")).exists());
    QVERIFY(!QDir(program("sub")).exists());
    // A refused archive is not left behind.
    QVERIFY(!QFile::exists(program("day.rar")));
    QVERIFY(reports_.isEmpty());
    // The offer was withdrawn and the server asked again: check, archive, check.
    QTRY_VERIFY_WITH_TIMEOUT(!busy(), 20000);
    const QStringList requests = server_->requests();
    // Three requests: the first check, the archive, then the check that follows the refusal.
    QCOMPARE(requests.size(), 3);
    QVERIFY2(requests.last().startsWith("/ver.txt\t"), qPrintable(requests.join('|')));
}

void WindowTest::releasePublishedDuringTheInstallIsCheckedAgain()
{
    // 2.0.0 with serial 10 is what the first check offers.
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "program 2.0.0")}, {}, {10, kFresh});
    offerUpdate(server_->base());
    QCOMPARE(label("Label4")->text(), QString("2.0.0"));
    // The publisher uploads the next release before the student presses "Обновить".
    publish("2.0.1", RarFormat::Rar5, {RarEntry::file("Dayloom", "program 2.0.1")}, {}, {11, kFresh});

    press();
    QCOMPARE(messages_, QStringList{UpdaterWindow::installRefusalText(release::Verdict::HashMismatch)
                                    + "\n\nВерсия на сервере будет проверена заново."});
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("old program"));
    // Back at the check, which finds the new release.
    QTRY_VERIFY_WITH_TIMEOUT(!busy(), 20000);
    QCOMPARE(label("Label4")->text(), QString("2.0.1"));
    QCOMPARE(label("Label6")->text(), QString("Рекомендуется обновить"));
    QCOMPARE(button()->text(), QString("Обновить"));
    QVERIFY(updateOffered());

    // The new offer installs cleanly, and release.txt then records serial 11.
    press();
    QCOMPARE(messages_.size(), 2);
    QCOMPARE(messages_.last(), QString("Обновлено"));
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("program 2.0.1"));
    QVERIFY(contentOf(program("release.txt")).contains("\nserial 11\n"));
    QVERIFY(reports_.isEmpty());
}

void WindowTest::damagedArchiveInstallsNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // The suffix that every unpack refusal here must end with.
    const QString untouched = "\n\nОбновление не установлено: файлы программы не изменены.";
    // %1 is later replaced by the path of the downloaded archive in the program folder. "\n\r" is
    // the exact sequence expected between the two parts.
    QTest::newRow("damaged third header") << "third header"
                                          << "Ошибка распаковки Код:12\n\rФайл:%1" + untouched;
    // Rows with an empty message only check the suffix, since their first part is not fixed here.
    QTest::newRow("name with ..") << "dot-dot"
                                  << "";
    QTest::newRow("absolute name") << "absolute"
                                   << "";
    // An empty archive has its own text, without the suffix.
    QTest::newRow("empty archive") << "empty"
                                   << "Архив обновления пуст. Ничего не установлено.";
}

void WindowTest::damagedArchiveInstallsNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    // A path in dir_, outside the program folder. A name that escapes could land there.
    const QString outside = dir_->filePath("outside.txt");
    std::vector<RarEntry> entries{RarEntry::file("Dayloom", "new program"), RarEntry::file("a/one", "1"),
                                  RarEntry::file("a/two", "2"), RarEntry::file("a/three", "3")};
    testing::RarOptions options;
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
    // Exactly one notice for each refusal.
    QCOMPARE(messages_.size(), 1);
    if (!message.isEmpty())
        QCOMPARE(messages_.first(), message.contains("%1") ? message.arg(program("day.rar")) : message);
    else
        QVERIFY2(messages_.first().endsWith("файлы программы не изменены."), qPrintable(messages_.first()));
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("old program"));
    // Neither the folder a nor any of its files reached the program folder.
    QVERIFY(!QDir(program("a")).exists());
    QVERIFY(!QFile::exists(outside));
    QVERIFY(reports_.isEmpty());
    // Refused before anything was unpacked, or cleaned up after.
    QCOMPARE(QDir(program("rar/unpack")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void WindowTest::failedUpdateDownloadInstallsNothing_data()
{
    // why is the phrase that fills the expected "could not download" message.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("why");
    QTest::newRow("broken half-way") << "broken"
                                     << "нет связи с сервером или загрузка прервалась";
    QTest::newRow("not found") << "not found"
                               << "сервер ответил 404";
    // The 64 KiB cap is set on the archive limits in the test body.
    QTest::newRow("larger than allowed") << "large"
                                         << "архив больше допустимых 64 КиБ";
    QTest::newRow("larger than allowed, never announced") << "endless"
                                                          << "архив больше допустимых 64 КиБ";
    QTest::newRow("trickle") << "trickle"
                             << "сервер отвечает слишком медленно";
    // Not the archive's size: nothing of the archive came.
    QTest::newRow("endless headers") << "headers"
                                     << "заголовки ответа сервера слишком велики";
}

void WindowTest::failedUpdateDownloadInstallsNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, why);
    // Bytes that do not compress, so the stored archive is as large as they are.
    QByteArray big(100 * 1024, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((i * 7919) >> 3);
    // Only the "large" row stores the 100 KiB data, which is over the 64 KiB cap.
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", fault == "large" ? big : QByteArray("new program"))});
    if (fault == "not found")
        QVERIFY(QFile::remove(served_ + "/day.rar"));
    // The fault hits the archive alone: the check before it offers the update.
    QString base = server_->base();
    if (fault == "broken" || fault == "endless" || fault == "trickle" || fault == "headers")
        base += "/archive-only/" + fault;
    // A 1 s low-speed window lets the trickle row give up quickly.
    UpdaterWindow::TransferLimits bounds = limits(5, 1);
    // 64 * 1024 = 65536 bytes, which the message shows as "64 КиБ".
    bounds.archive.maxBytes = 64 * 1024;
    offerUpdate(base, bounds);

    press();
    QCOMPARE(messages_, QStringList{QString("Не удалось загрузить обновление: %1. Ничего не установлено.").arg(why)});
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("old program"));
    QVERIFY(!QFile::exists(program("day.rar")));
    QVERIFY(!QDir(program("rar")).exists());
    // Hidden files included: no partial download, no rar folder and no release.txt. Only the files
    // from before and the ver.txt of the check remain.
    QCOMPARE(QDir(programFolder_).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"Dayloom", "urok.dat", "ver.txt", "ver.v"}));
}

void WindowTest::newerReleaseNeedsAHigherSerial()
{
    // 2.0.0 (serial 10) installed; the server then offers it again, and the
    // one before it, and at last 2.1.0 (serial 11).
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "program 2.0.0")});
    // The first install records serial 10 in release.txt.
    offerUpdate(server_->base());
    press();
    QCOMPARE(messages_, QStringList{"Обновлено"});
    // The stamp is set to the new version, as the running program would write it.
    QVERIFY(writeFile(program("ver.v"), "2.0.0"));

    const QString notNewer = "На сервере версия не новее установленной";
    // A new window, which reads the new stamp and release.txt.
    makeForm(server_->base());
    // The same release again, serial 10, is not newer.
    press();
    QCOMPARE(label("Label6")->text(), notNewer);
    // An older version with a lower serial, 9, is also refused.
    publish("1.9.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "program 1.9.0")}, {}, {9, kFresh});
    press();
    QCOMPARE(label("Label6")->text(), notNewer);
    QVERIFY(!updateOffered());

    // Serial 11 is higher than the installed 10, so it is offered.
    publish("2.1.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "program 2.1.0")}, {}, {11, kFresh});
    press();
    QCOMPARE(label("Label4")->text(), QString("2.1.0"));
    QCOMPARE(label("Label6")->text(), QString("Рекомендуется обновить"));
    press();
    QCOMPARE(messages_, (QStringList{"Обновлено", "Обновлено"}));
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("program 2.1.0"));
    QVERIFY(contentOf(program("release.txt")).contains("\nserial 11\n"));
}

void WindowTest::missingArchiveIsNamed()
{
    // The archive vanished between its download and the install step.
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "new program")});
    offerUpdate(server_->base());

    // Called directly, without pressing, so no archive was ever saved in the program folder.
    form_->installDownloadedUpdate(nullptr, true);
    // The notice names the full path of the missing archive.
    QCOMPARE(messages_, QStringList{"Нет Файла " + program("day.rar")});
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("old program"));
    QVERIFY(!QDir(program("rar")).exists());
    QVERIFY(reports_.isEmpty());
}

namespace {

// Makes a folder one nobody may write into: immutable where we may set that
// (root, whom permissions do not stop), else by its permissions.
bool makeReadOnly(const QString& folder, bool on)
{
    // Permissions do not stop root, so as root the folder gets the immutable attribute instead.
    if (::geteuid() == 0) {
        // O_DIRECTORY makes the open fail if the path is not a folder.
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        // Read, change one bit, write back: the folder's other attributes are kept. The result is
        // false if either ioctl fails, which includes file systems without these flags.
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    // 0555 takes write permission from everyone; 0755 gives the owner write permission again.
    return ::chmod(QFile::encodeName(folder).constData(), on ? 0555 : 0755) == 0;
}

} // namespace

void WindowTest::aReadOnlyFolderIsSaidSo()
{
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "new program")});
    makeForm(server_->base());
    // Skipped where neither way works, since the test would then prove nothing.
    if (!makeReadOnly(programFolder_, true))
        QSKIP("no way to make a read-only folder here");
    // The check cannot save ver.txt in the locked folder.
    press();
    QCOMPARE(label("Label6")->text(), QString("Папка программы только для чтения: ver.txt не сохранён"));
    QVERIFY(makeReadOnly(programFolder_, false));
    // Unlocked again, the check succeeds and offers the update.
    press();
    QVERIFY(updateOffered());
    // Locked once more before the install press, so it is the archive download that cannot be
    // saved.
    QVERIFY(makeReadOnly(programFolder_, true));
    press();
    // Unlocked before the checks below, so a failed check cannot leave cleanup a folder it is
    // unable to delete.
    QVERIFY(makeReadOnly(programFolder_, false));
    QCOMPARE(messages_.size(), 1);
    // The failed archive save appears inside the notice, naming the archive's path.
    QVERIFY2(messages_.first().contains("папка программы только для чтения: " + program("day.rar") + " не сохранён"),
             qPrintable(messages_.first()));
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("old program"));
}

void WindowTest::installFailuresAreSaidInTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    // said is a piece the notice must contain, in Russian.
    QTest::newRow("a file where rar goes") << "rar file"
                                           << "rar: файл стоит там, где должна быть папка";
    QTest::newRow("a link as the journal") << "journal link"
                                           << "символическая ссылка, а не журнал";
    QTest::newRow("a FIFO as the journal") << "journal fifo"
                                           << "не обычный файл";
}

void WindowTest::installFailuresAreSaidInTheInterfaceLanguage()
{
    QFETCH(QString, fault);
    QFETCH(QString, said);
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "new program")});
    offerUpdate(server_->base());
    // The install's journal file, hidden in the program folder.
    const QString journal = program(".dayloom-install.journal");
    if (fault == "rar file")
        QVERIFY(writeFile(program("rar"), "not a folder"));
    else if (fault == "journal link")
        QVERIFY(QFile::link(program("elsewhere"), journal));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);

    press();
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.first().contains(said), qPrintable(messages_.first()));
    // One language: no word of the system's English.
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
    QString withoutNames = messages_.first();
    // Paths and file names may contain Latin letters, so they are removed before the search.
    withoutNames.remove(programFolder_).remove(".dayloom-install.journal").remove("rar");
    QVERIFY2(!english.match(withoutNames).hasMatch(), qPrintable(messages_.first()));
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("old program"));
}

void WindowTest::pressesDuringATransferOrAnInstallAreIgnored()
{
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "new program")});
    // /slow answers slowly enough that the check can be cancelled while it runs.
    makeForm(server_->base() + "/slow");
    // A press while the check runs cancels it: the button says so.
    button()->click();
    QVERIFY(busy());
    QCOMPARE(button()->text(), QString("Отмена"));
    // Exactly one transfer thread runs during the check.
    QTRY_COMPARE(transferThreads(), 1);
    // Waits so that the cancel comes in the middle of the transfer.
    QTest::qWait(300);
    button()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!busy(), 5000);
    QCOMPARE(label("Label6")->text(), QString("Отменено"));
    QCOMPARE(button()->text(), QString("Проверить"));
    // The cancelled transfer's thread ends within a second.
    QTRY_COMPARE_WITH_TIMEOUT(transferThreads(), 0, 1000);
    press();
    // The cancelled request reached the server's log too: it and the new check make two.
    QCOMPARE(server_->requests().size(), 2);
    QVERIFY(updateOffered());

    // A press while the install step shows its result starts nothing: the
    // button is disabled until it ends.
    bool busyDuringMessage = false;
    // Replaces the notice handler for the rest of the test; it runs while the install's notice is
    // up.
    conversation_->read(QStringLiteral("notice"), [&](const QString& text) {
        messages_ << text;
        busyDuringMessage = busy();
        QVERIFY(!button()->isEnabled());
        // A click on the disabled button while the notice is shown must start nothing.
        button()->click();
    });
    press();
    QCOMPARE(messages_, QStringList{"Обновлено"});
    QVERIFY(busyDuringMessage);
    // The only new request is the archive's: the click during the notice fetched nothing.
    QCOMPARE(server_->requests().size(), 3);
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("new program"));
    // The button is enabled again once the install has ended.
    QVERIFY(button()->isEnabled());
}

void WindowTest::theDownloadShowsItsProgressAndCanBeCancelled()
{
    // 200 kB in ten pieces over two seconds.
    QByteArray big(200000, 'p');
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "new program"), RarEntry::file("lib/big.so", big)});
    offerUpdate(server_->base() + "/slow");
    const QByteArray before = contentOf(program("Dayloom"));
    auto* bar = form_->findChild<QProgressBar*>("ProgressBar");
    QVERIFY(bar);
    // The bar is hidden before any download, or the window is not shown yet.
    QVERIFY(!bar->isVisible() || !form_->isVisible());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));

    button()->click();
    QCOMPARE(button()->text(), QString("Отмена"));
    // The size and the speed while it comes.
    static const QRegularExpression shown(
        QStringLiteral("^[0-9]+[.,][0-9] из [0-9]+[.,][0-9] МБ, [0-9]+[.,][0-9] МБ/с$"));
    // Waits for the bar to appear with its text and some progress, while the download is still
    // under way.
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && shown.match(bar->text()).hasMatch() && bar->value() > 0, 5000);
    // The verdict label is hidden while the bar shows.
    QVERIFY(!label("Label6")->isVisible());
    // A picture of the progress is saved only when DAYLOOM_SHOTS names a folder.
    if (qEnvironmentVariableIsSet("DAYLOOM_SHOTS"))
        form_->grab().save(qEnvironmentVariable("DAYLOOM_SHOTS") + "/updater-progress.png");

    // The second click cancels the download.
    button()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!busy(), 5000);
    QVERIFY(!bar->isVisible());
    QCOMPARE(label("Label6")->text(), QString("Загрузка отменена"));
    QVERIFY(messages_.isEmpty());
    // Cleanly: nothing of it is left, and the offer stands.
    QVERIFY(!QFile::exists(program("day.rar")));
    // No partial download, which would be named .day.rar.<something>, is left in the folder.
    QCOMPARE(QDir(programFolder_).entryList({".day.rar.*"}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(contentOf(program("Dayloom")), before);
    // A cancelled download keeps the offer: the button still says "Обновить".
    QCOMPARE(button()->text(), QString("Обновить"));
    QVERIFY(updateOffered());

    // And the next press fetches and installs it.
    press();
    QCOMPARE(messages_, QStringList{"Обновлено"});
    QCOMPARE(contentOf(program("lib/big.so")), big);
}

void WindowTest::aStalledDownloadGivesUp()
{
    // 1000 bytes a second: a whole stretch of the low-speed window brings less
    // than an archive needs to be called progress.
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", QByteArray(40000, 'n'))});
    // /crawl sends slowly, and the low-speed window is 2 s.
    offerUpdate(server_->base() + "/crawl", limits(5, 2));
    QElapsedTimer timer;
    timer.start();
    press();
    // Giving up in under 10 s shows that the low-speed limit ended the transfer rather than the
    // end of the transfer itself.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(messages_.size(), 1);
    // The notice says the server is too slow.
    QVERIFY2(messages_.first().contains("слишком медленно"), qPrintable(messages_.first()));
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("old program"));
}

void WindowTest::closePictureFadesAndCloses()
{
    makeForm(server_->base());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // A left click at (12, 12) on the close picture.
    QTest::mouseClick(form_->findChild<ClickImage*>(QStringLiteral("Image1")), Qt::LeftButton, {}, QPoint(12, 12));
    // Checked right after the click with no wait: the fade and the close have already finished
    // when mouseClick returns.
    QVERIFY(!form_->isVisible());
    QVERIFY(form_->windowOpacity() < 0.01);
}

void WindowTest::messageBoxShowsItsWholeText_data()
{
    // Each row is a text given to updater::showMessage; the box must show all of it.
    QTest::addColumn<QString>("text");
    QTest::newRow("one word") << "Обновлено";
    QTest::newRow("refusal") << UpdaterWindow::installRefusalText(release::Verdict::NoKey);
    QTest::newRow("unpack failure") << "Ошибка распаковки Код:12\n\rФайл:" + program("day.rar")
                                           + "\n\nОбновление не установлено: файлы программы не изменены.";
}

void WindowTest::messageBoxShowsItsWholeText()
{
    QFETCH(QString, text);
    // With this script entry the test finds a real QMessageBox below, as the active modal widget.
    conversation_->answer(QStringLiteral("notice"), {});
    QString shown;
    int boxWidth = 0;
    int labelHeight = 0;
    // Starts at -1; if no box or label is found, shown stays empty and the compare of the text
    // fails.
    int neededHeight = -1;
    bool fitsAcross = false;
    // Fires 200 ms into the modal loop, records what the box shows, and accepts the box so that
    // showMessage returns.
    QTimer::singleShot(200, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // qt_msgbox_label is the object name of the label inside a QMessageBox.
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
    QVERIFY2(labelHeight >= neededHeight, qPrintable(QString("%1 < %2").arg(labelHeight).arg(neededHeight)));
    // The box is at least 200 px wide.
    QVERIFY(boxWidth >= 200);
}

namespace {

bool hasCyrillic(const QString& text)
{
    // \p{Cyrillic} matches any character of the Cyrillic script.
    return text.contains(QRegularExpression(QStringLiteral("\\p{Cyrillic}")));
}

} // namespace

QStringList WindowTest::visibleTexts() const
{
    // The title and the application's display name, which main sets.
    QStringList texts{form_->windowTitle(), QApplication::applicationDisplayName()};
    QList<QWidget*> widgets = form_->findChildren<QWidget*>();
    // findChildren does not return the window itself, so it is added at the front.
    widgets.prepend(form_.get());
    for (QWidget* w : widgets) {
        // Widgets hidden within the window are skipped; the window itself is always kept.
        if (!w->isVisibleTo(form_.get()) && w != form_.get())
            continue;
        texts << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        if (auto* l = qobject_cast<QLabel*>(w))
            texts << l->text();
        if (auto* b = qobject_cast<QPushButton*>(w))
            texts << b->text();
    }
    // Widgets without a tool tip or a name add empty strings, which are removed here.
    texts.removeAll(QString());
    return texts;
}

void WindowTest::speaksEnglish_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("buttonText");
    // The start row presses nothing, so the verdict is still empty.
    QTest::newRow("started") << "start"
                             << ""
                             << "Check";
    QTest::newRow("update offered") << "newer"
                                    << "Update recommended"
                                    << "Update";
    QTest::newRow("no update needed") << "same"
                                      << "No update needed"
                                      << "Check";
    QTest::newRow("no server") << "no server"
                               << "No connection to the server"
                               << "Check";
    QTest::newRow("not signed") << "bare"
                                << "The update is not signed"
                                << "Check";
    QTest::newRow("release record damaged") << "damaged record"
                                            << "The file release.txt is damaged"
                                            << "Check";
}

// Under an English locale the window shows no Russian word, and its texts
// still fit where the Russian ones stood.
void WindowTest::speaksEnglish()
{
    QFETCH(QString, state);
    QFETCH(QString, verdict);
    QFETCH(QString, buttonText);
    // cleanup switches back to Russian afterwards.
    i18n::installTranslations(i18n::Language::English);
    if (state == "newer")
        QVERIFY(writeFile(served_ + "/ver.txt", signedVer("2.0.0")));
    else if (state == "same")
        QVERIFY(writeFile(served_ + "/ver.txt", signedVer("1.9.0")));
    else if (state == "bare")
        QVERIFY(writeFile(served_ + "/ver.txt", "2.0.0\n"));
    else if (state == "damaged record") {
        QVERIFY(writeFile(served_ + "/ver.txt", signedVer("2.0.0")));
        QVERIFY(writeFile(program("release.txt"), "1.9.0\n"));
    }
    // A closed port for the no-server row, the real server for the rest.
    makeForm(state == "no server" ? QString("http://127.0.0.1:%1").arg(testing::closedPort()) : server_->base());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Every state but the start one comes from one press.
    if (state != "start")
        press();

    QCOMPARE(label("Label5")->text(), QString("Welcome to\nthe update wizard"));
    QCOMPARE(label("Label2")->text(), QString("Current version:"));
    QCOMPARE(label("Label3")->text(), QString("Latest version:"));
    QCOMPARE(label("Label6")->text(), verdict);
    QCOMPARE(button()->text(), buttonText);
    // Nothing the window shows contains a Cyrillic letter.
    for (const QString& text : visibleTexts())
        QVERIFY2(!hasCyrillic(text), qPrintable(text));

    // Nothing cut: the greeting and the verdict in their frames, the captions
    // clear of the panel's left edge and of the values.
    QLabel* greeting = label("Label5");
    // The greeting's preferred size fits within its frame.
    QVERIFY(greeting->sizeHint().width() <= greeting->width());
    QVERIFY(greeting->sizeHint().height() <= greeting->height());
    QLabel* verdictLabel = label("Label6");
    QVERIFY(verdictLabel->heightForWidth(verdictLabel->width()) <= verdictLabel->height());
    for (const char* name : {"Label2", "Label3"}) {
        // Captions keep at least 8 px from the left edge and end before the value labels begin.
        QVERIFY2(label(name)->x() >= 8, name);
        QVERIFY2(label(name)->geometry().right() < label("Label1")->x(), name);
    }
    // The button text leaves at least 8 px of the button's width free.
    QVERIFY(button()->fontMetrics().horizontalAdvance(button()->text()) < button()->width() - 8);
}

// Each message the updater can give, in English: none left in Russian.
void WindowTest::messagesInEnglish()
{
    i18n::installTranslations(i18n::Language::English);
    QStringList texts;
    using F = DownloadWorker::Failure;
    for (F f : {F::NoConnection, F::HttpStatus, F::TooLarge, F::HeadersTooLarge, F::TooSlow, F::FolderNotWritable,
                F::DiskFull, F::LocalError, F::Abandoned}) {
        texts << updater::transferFailureText(f, 503);
        // 64 << 20 = 67108864 bytes (64 MiB), 3 << 10 = 3072 bytes (3 KiB) and 1000 bytes. Each
        // failure is rendered with the cap in different units.
        for (qint64 max : {qint64(64) << 20, qint64(3) << 10, qint64(1000)})
            texts << updater::archiveTransferFailureText(f, 503, max);
    }
    using V = release::Verdict;
    for (V v : {V::NoKey, V::BadKey, V::Unsigned, V::Malformed, V::HashMismatch, V::BadSignature, V::NoArchive,
                V::Expired, V::NotNewer, V::TooLong}) {
        texts << updater::refusalText(v);
        texts << UpdaterWindow::installRefusalText(v);
    }
    for (const QString& text : texts) {
        QVERIFY(!text.isEmpty());
        QVERIFY2(!hasCyrillic(text), qPrintable(text));
    }
    // The verdict line's words fit it in English too.
    makeForm(server_->base());
    QLabel* verdict = label("Label6");
    // Texts the window sets itself, along with the transfer and refusal texts below.
    QStringList verdicts{UpdaterWindow::tr("Update recommended"), UpdaterWindow::tr("No update needed"),
                         UpdaterWindow::tr("Checking the version again"),
                         UpdaterWindow::tr("The file %1 is damaged").arg("release.txt")};
    for (F f : {F::NoConnection, F::HttpStatus, F::TooLarge, F::HeadersTooLarge, F::TooSlow, F::FolderNotWritable,
                F::DiskFull, F::LocalError, F::Abandoned})
        verdicts << updater::transferFailureText(f, 503);
    for (V v : {V::NoKey, V::BadKey, V::Unsigned, V::Malformed, V::HashMismatch, V::BadSignature, V::NoArchive,
                V::Expired, V::NotNewer, V::TooLong})
        verdicts << updater::refusalText(v);
    for (const QString& text : std::as_const(verdicts)) {
        QVERIFY2(!hasCyrillic(text), qPrintable(text));
        verdict->setText(text);
        QVERIFY2(verdict->heightForWidth(verdict->width()) <= verdict->height(), qPrintable(text));
    }

    QCOMPARE(updater::transferFailureText(F::HttpStatus, 503), QString("The server answered 503"));
    // Status 0 and a 64 MiB cap: the message names the cap as "64 MiB".
    QCOMPARE(updater::archiveTransferFailureText(F::TooLarge, 0, qint64(64) << 20),
             QString("Could not download the update: the archive is larger than the allowed 64 MiB. "
                     "Nothing was installed."));
    // With a cap of 1 the disk-full message names no size.
    QCOMPARE(updater::archiveTransferFailureText(F::DiskFull, 0, 1),
             QString("Could not download the update: the disk is full. Nothing was installed."));
    QCOMPARE(UpdaterWindow::installRefusalText(V::BadSignature),
             QString("The update was not installed: the update's signature is wrong."));

    // And a whole install that is refused: the box says it in English.
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "new program")});
    press();
    QVERIFY(updateOffered());
    // The kept ver.txt becomes an unsigned line, so the install press is refused and a notice is
    // shown.
    QVERIFY(writeFile(program("ver.txt"), "2.0.0\n"));
    press();
    QVERIFY(!messages_.isEmpty());
    for (const QString& text : std::as_const(messages_))
        QVERIFY2(!hasCyrillic(text), qPrintable(text));
}

void WindowTest::everyControlIsNamed_data()
{
    // 1 runs the test in English, 0 in Russian.
    QTest::addColumn<int>("english");
    QTest::newRow("English") << 1;
    QTest::newRow("Russian") << 0;
}

// A screen reader has a name to read for everything that takes the focus or
// a click, in the interface language.
void WindowTest::everyControlIsNamed()
{
    QFETCH(int, english);
    i18n::installTranslations(english ? i18n::Language::English : i18n::Language::Russian);
    QVERIFY(writeFile(served_ + "/ver.txt", signedVer("2.0.0")));
    makeForm(server_->base());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QStringList named;
    // The button in both of its states: before and after the offer.
    for (int round = 0; round < 2; ++round) {
        QList<QWidget*> controls;
        // Controls are the visible widgets that take focus, plus the close picture, which takes
        // clicks.
        for (QWidget* w : form_->findChildren<QWidget*>())
            if (w->isVisible() && (w->focusPolicy() != Qt::NoFocus || qobject_cast<ClickImage*>(w)))
                controls << w;
        // Exactly two controls in each round.
        QCOMPARE(controls.size(), 2); // the button and the close picture
        for (QWidget* w : std::as_const(controls)) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            QVERIFY(face);
            const QString name = face->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(w->objectName()));
            // The name is in Cyrillic exactly when the interface is Russian.
            QCOMPARE(hasCyrillic(name), !english);
            named << name;
        }
        // The press after the first round turns the button into the update offer.
        if (round == 0)
            press();
    }
    // In order: round one's button and picture, then round two's.
    QCOMPARE(named, english ? QStringList({"Check", "Close", "Update", "Close"})
                            : QStringList({"Проверить", "Закрыть", "Обновить", "Закрыть"}));
    // The window and everything it shows, in the interface language; the
    // title stays the original's name.
    QCOMPARE(form_->windowTitle(), QStringLiteral("Upgrade"));
    QStringList shown;
    // The window, the four value and message labels, and the progress bar, each found by its
    // object name.
    for (QWidget* w : QList<QWidget*>{form_.get(), label("Label1"), label("Label4"), label("Label5"), label("Label6"),
                                      form_->findChild<QProgressBar*>(QStringLiteral("ProgressBar"))}) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        QVERIFY(face);
        shown << face->text(QAccessible::Name);
    }
    QCOMPARE(shown, english ? QStringList({"Dayloom update", "Current version", "Latest version", "Greeting", "Result",
                                           "Download progress"})
                            : QStringList({"Обновление «Расписания»", "Текущая версия", "Свежая версия", "Приветствие",
                                           "Результат", "Ход загрузки"}));
}

void WindowTest::missingVersionDescriptionIsSaidInTheInterfaceLanguage()
{
    // The kept ver.txt vanished between the check and the install step:
    // the message is Russian throughout, naming the file and what to do.
    publish("2.0.0", RarFormat::Rar5, {RarEntry::file("Dayloom", "new program")});
    // A copy of the archive in the program folder lets the install step find it without
    // downloading.
    QVERIFY(QFile::copy(served_ + "/day.rar", program("day.rar")));
    offerUpdate(server_->base());
    // The kept ver.txt is removed after the check that saved it.
    QVERIFY(QFile::remove(program("ver.txt")));

    // Called directly, so the install step starts without a new download.
    form_->installDownloadedUpdate(nullptr, true);
    QCOMPARE(messages_.size(), 1);
    const QStringList lines = messages_[0].split(u'\n');
    // Two lines: what failed, and then, in Russian, what to do.
    QCOMPARE(lines.size(), 2);
    // The first line names the full path of the missing file.
    QCOMPARE(lines[0], "Обновление не установлено: не удалось прочитать файл " + program("ver.txt") + '.');
    QVERIFY2(hasCyrillic(lines[1]), qPrintable(lines[1]));
    // The system's English text for the missing file does not appear in the notice.
    QVERIFY2(!messages_[0].contains("File not found"), qPrintable(messages_[0]));
    QCOMPARE(contentOf(program("Dayloom")), QByteArray("old program"));
    QVERIFY(reports_.isEmpty());
}

int main(int argc, char** argv)
{
    // libcurl's global set-up runs once, before the application or any transfer thread starts.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QApplication app(argc, argv);
    // The display name, which visibleTexts also checks for Cyrillic.
    QApplication::setApplicationDisplayName("Upgrader For DL");
    // Closing the window in closePictureFadesAndCloses must not quit the application while other
    // tests remain.
    app.setQuitOnLastWindowClosed(false);
    WindowTest test;
    // Runs every slot of WindowTest with the command-line options QtTest understands.
    return QTest::qExec(&test, argc, argv);
}

#include "UpdaterWindowTest.moc"
