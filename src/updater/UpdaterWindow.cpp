#include "updater/UpdaterWindow.h"

#include "archive/Unpack.h"
#include "art/Pictures.h"
#include "data/DataFiles.h"
#include "io/ErrorExplanation.h"
#include "io/Errors.h"
#include "io/RegularFile.h"
#include "io/TextCodec.h"
#include "platform/Clock.h"
#include "ui/ColorKey.h"
#include "ui/ErrorReporter.h"
#include "ui/LabelButton.h"
#include "updater/ClickImage.h"
#include "updater/ReleaseInstaller.h"
#include "updater/UpdateSettings.h"
#include "updater/UpdaterMessage.h"
#include "updater/VersionRule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cerrno>
#include <cstdio>

namespace dayloom {

namespace {

const QColor kColorKey(255, 0, 255);
constexpr int kCaptionsEnd = 125;

QFont formFont(int pixelSize, bool bold = false)
{
    QFont f;
    // Liberation Sans keeps the narrow metrics the layout was made for;
    // DejaVu Sans covers Cyrillic wherever it is missing.
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Some label texts come from outside (the server's version line): never markup.
QLabel* plainLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    QLabel* label = plainLabel(parent, name, text);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The whole file, when it is no longer than maxBytes; longer gives maxBytes + 1
// bytes, which no verification takes. Throws InOutError when it cannot be read.
QByteArray readBounded(const QString& path, qint64 maxBytes)
{
    OpenFailure failure;
    std::FILE* f = openRegularFile(path, &failure);
    if (!f)
        throw InOutError(failure.ioCode());
    QByteArray bytes(qsizetype(maxBytes + 1), Qt::Uninitialized);
    errno = 0;
    const size_t n = std::fread(bytes.data(), 1, size_t(bytes.size()), f);
    const bool failed = std::ferror(f);
    const int error = errno;
    std::fclose(f);
    if (failed)
        throw InOutError(ioCodeFromErrno(error ? error : EIO));
    bytes.resize(qsizetype(n));
    return bytes;
}

} // namespace

QString UpdaterWindow::installRefusalText(release::Verdict verdict)
{
    using release::Verdict;
    const auto notInstalled = [](const QString& why) { return tr("The update was not installed: %1").arg(why); };
    switch (verdict) {
    case Verdict::Ok: return {};
    case Verdict::NoKey:
        return notInstalled(tr("the publisher's key is not built into the program, so the update cannot be "
                               "proved genuine."));
    case Verdict::BadKey: return notInstalled(tr("the built-in publisher's key is damaged."));
    case Verdict::Unsigned: return notInstalled(tr("the update is not signed by the publisher."));
    case Verdict::Malformed: return notInstalled(tr("the update's signature is damaged."));
    case Verdict::HashMismatch:
        return notInstalled(tr("the archive does not match the signed description of the version "
                               "(the archive is damaged or replaced)."));
    case Verdict::BadSignature: return notInstalled(tr("the update's signature is wrong."));
    case Verdict::NoArchive: return notInstalled(tr("the update archive is missing."));
    case Verdict::Expired: return notInstalled(tr("the server's description of the version has expired."));
    case Verdict::NotNewer: return notInstalled(tr("the server's version is not newer than the installed one."));
    case Verdict::TooLong: return notInstalled(tr("the version description file is too large."));
    }
    return notInstalled(tr("the signature check failed."));
}

UpdaterWindow::UpdaterWindow(Settings settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), settings_(std::move(settings))
{
    while (settings_.baseAddress.endsWith(u'/'))
        settings_.baseAddress.chop(1);

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Upgrade"));
    // The title is the original's name; a screen reader says what the window is in the interface language.
    setAccessibleName(tr("Dayloom update"));
    setFixedSize(185, 148);
    setFont(formFont(11));

    buildControls();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }

    // The folder comes from the program's own path and nothing else can
    // fail it: the button always has somewhere to put a download.
    programFolder_ = version::updaterFolderOf(settings_.programFilePath);
    loadInstalledVersion();
    refreshShape();
}

UpdaterWindow::~UpdaterWindow() = default;

void UpdaterWindow::buildControls()
{
    background_ = new QLabel(this);
    background_->setObjectName(QStringLiteral("Image2"));
    background_->setGeometry(0, 0, 186, 151);
    background_->setPixmap(QPixmap::fromImage(art::skin(QStringLiteral("upgrade"))));

    // The greeting and the verdict are centred across the panel.
    greetingLabel_ = plainLabel(this, "Label5", QStringLiteral("???"));
    greetingLabel_->setFont(formFont(13, true));
    greetingLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    greetingLabel_->setGeometry(21, 12, 143, 36);

    // The two captions end together just before the values, whatever the
    // width of the font's letters.
    installedCaption_ = makeLabel(this, "Label2", tr("Current version:"), 39, 54);
    installedCaption_->move(kCaptionsEnd - installedCaption_->width(), 54);
    // "???" until the installed version is read, as for the latest: never a
    // version the folder does not have.
    installedVersionLabel_ = makeLabel(this, "Label1", QStringLiteral("???"), 129, 54);
    latestCaption_ = makeLabel(this, "Label3", tr("Latest version:"), 46, 75);
    latestCaption_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    latestCaption_->move(kCaptionsEnd - latestCaption_->width(), 75);
    latestVersionLabel_ = makeLabel(this, "Label4", QStringLiteral("???"), 129, 75);
    // The values are read with what they are, not as bare numbers.
    installedVersionLabel_->setAccessibleName(tr("Current version"));
    latestVersionLabel_->setAccessibleName(tr("Latest version"));
    greetingLabel_->setAccessibleName(tr("Greeting"));

    // The verdict: one line where the versions end and the button begins, or
    // two for a longer reason, which must be read whole.
    verdictLabel_ = plainLabel(this, "Label6");
    verdictLabel_->setAlignment(Qt::AlignCenter);
    verdictLabel_->setWordWrap(true);
    verdictLabel_->setGeometry(8, 88, 170, 26);
    verdictLabel_->setAccessibleName(tr("Result"));

    // While day.rar downloads or unpacks: how far, how much and how fast,
    // where the verdict stands otherwise.
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setGeometry(8, 91, 170, 20);
    progressBar_->setTextVisible(true);
    progressBar_->setAlignment(Qt::AlignCenter);
    progressBar_->setFont(formFont(10));
    progressBar_->hide();
    progressBar_->setAccessibleName(tr("Download progress"));
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(250);
    connect(progressTimer_, &QTimer::timeout, this, [this] { showTransferProgress(); });

    actionButton_ = new QPushButton(tr("Check"), this);
    actionButton_->setObjectName(QStringLiteral("Button2"));
    actionButton_->setGeometry(18, 114, 151, 25);
    connect(actionButton_, &QPushButton::clicked, this, [this] { checkOrInstallUpdate(); });

    closeButton_ = new ClickImage(this);
    closeButton_->setObjectName(QStringLiteral("Image1"));
    closeButton_->setGeometry(159, 0, 28, 28);
    closeButton_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    closeButton_->setPixmap(art::closePicture());
    closeButton_->setCursor(Qt::PointingHandCursor);
    closeButton_->setAccessibleName(tr("Close"));
    connect(closeButton_, &ClickImage::clicked, this, [this] { fadeOutAndClose(); });
    // Reached by Tab after the button, as in the dialogs; Space or Enter there is its click.
    LabelButton::attach(closeButton_);
    setTabOrder(actionButton_, closeButton_);
}

UpdaterWindow::TransferLimits UpdaterWindow::defaultLimits()
{
    // Connection and pace as DownloadWorker bounds them by default.
    TransferLimits limits;
    limits.version.totalSeconds = DAYLOOM_UPDATE_VERSION_SECONDS;
    limits.version.maxBytes = release::kMaxVerFileBytes;
    limits.archive.totalSeconds = DAYLOOM_UPDATE_ARCHIVE_SECONDS;
    limits.archive.maxBytes = DAYLOOM_UPDATE_MAX_BYTES;
    // A stall: less than this in a stretch of lowSpeedSeconds (30 s) is no
    // progress for an archive of many megabytes (at 40 bytes a second it
    // would take days), so the transfer gives up instead of sitting there.
    limits.archive.minBytesPerWindow = 64 * 1024;
    return limits;
}

void UpdaterWindow::setLabelText(QLabel* label, const QString& text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    if (label != greetingLabel_ && label != verdictLabel_)
        label->adjustSize();
    shapeDirty_ = true;
}

void UpdaterWindow::refreshShape()
{
    shapeDirty_ = false;
    applyColorKeyShape(this, kColorKey);
}

void UpdaterWindow::paintEvent(QPaintEvent*)
{
    // The key colour wherever the panel does not reach. Painted rather than
    // set in the palette, which the button would take its frame colour from.
    QPainter(this).fillRect(rect(), kColorKey);
    // The start-up steps run again after every repaint, but not inside it: a
    // report box or a new shape must not be made while the window paints.
    if (startupQueued_)
        return;
    startupQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            startupQueued_ = false;
            loadInstalledVersion();
        },
        Qt::QueuedConnection);
}

QByteArray UpdaterWindow::readInstalledVersion() const
{
    // Beside the program, whatever the current directory.
    const QString stamp = programFolder_ + QString::fromLatin1(files::kVersionStamp);
    try {
        return version::readFirstLine(stamp);
    } catch (const InOutError& e) {
        if (e.code() != 2)
            throw Error(e.text() + u'\n'
                        + tr("The installed version could not be read from %1. Check that it is a file you may read, "
                             "or delete it: the widget writes it again.")
                              .arg(stamp));
        // The widget has not run here yet (a folder just unpacked): the
        // installed release's record names the version as well.
        const QString record = programFolder_ + QString::fromLatin1(release::kInstalledReleaseFile);
        try {
            QByteArray line = release::firstLine(readBounded(record, release::kMaxVerFileBytes));
            if (!line.isEmpty())
                return line;
        } catch (const Error&) {
        }
        throw Error(e.text() + u'\n'
                    + tr("The installed version is not known: there is neither %1 nor %2. Start the widget once, "
                         "or unpack the program again.")
                          .arg(stamp, record));
    }
}

void UpdaterWindow::loadInstalledVersion()
{
    guarded([this] {
        // After an install here the installed version is the release's: the
        // widget still running writes its own, older one until it restarts.
        if (!installedHere_) {
            QByteArray stamp;
            try {
                stamp = readInstalledVersion();
            } catch (const Error&) {
                if (stampFailureReported_)
                    return;
                stampFailureReported_ = true;
                throw;
            }
            stampFailureReported_ = false;
            installedVersion_ = stamp;
        }
        setLabelText(installedVersionLabel_, decodeText(installedVersion_));
        setLabelText(greetingLabel_, tr("Welcome to\nthe update wizard"));
    });
    if (shapeDirty_)
        refreshShape();
}

void UpdaterWindow::setBusy(bool on)
{
    busy_ = on;
    if (on)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void UpdaterWindow::checkOrInstallUpdate()
{
    // While a transfer runs the button cancels it; while an install runs it
    // is disabled. A second transfer would meet the first at the same file.
    if (busy_) {
        if (transfer_)
            transfer_->cancel();
        return;
    }
    if (!updateOffered_)
        startDownload(QString::fromLatin1(version::kVersionFile), &UpdaterWindow::reviewLatestVersion);
    else
        startDownload(QString::fromLatin1(version::kArchiveFile), &UpdaterWindow::installDownloadedUpdate);
}

void UpdaterWindow::startDownload(const QString& name, void (UpdaterWindow::*handler)(DownloadWorker*, bool))
{
    const bool archive = name == QLatin1String(version::kArchiveFile);
    auto* worker = new DownloadWorker(settings_.baseAddress + u'/' + name, programFolder_ + name);
    worker->setLimits(archive ? settings_.limits.archive : settings_.limits.version);
    QPointer<UpdaterWindow> self(this);
    worker->setCompletionHandler([self, handler](DownloadWorker* sender, bool succeeded) {
        if (self)
            (self.data()->*handler)(sender, succeeded);
    });
    setBusy(true);
    transfer_ = worker;
    transferIsArchive_ = archive;
    speedSamples_.clear();
    transferClock_.start();
    actionButton_->setText(tr("Cancel"));
    if (archive) {
        verdictLabel_->hide();
        progressBar_->setRange(0, 0);
        progressBar_->setFormat(tr("Connecting"));
        progressBar_->show();
    }
    progressTimer_->start();
    worker->start();
}

void UpdaterWindow::endTransfer()
{
    phaseTimes_ << QStringLiteral("%1 %2")
                       .arg(transferIsArchive_ ? QStringLiteral("download") : QStringLiteral("check"))
                       .arg(transferClock_.elapsed());
    progressTimer_->stop();
    transfer_ = nullptr;
    actionButton_->setText(updateOffered_ ? tr("Update") : tr("Check"));
    progressBar_->hide();
    verdictLabel_->show();
}

QString UpdaterWindow::megabytes(qint64 bytes)
{
    return QLocale().toString(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

void UpdaterWindow::showTransferProgress()
{
    if (!transfer_ || !transferIsArchive_)
        return;
    const qint64 received = transfer_->receivedBytes();
    const qint64 expected = transfer_->expectedBytes();
    // The speed over the last few seconds, not since the start: a stall
    // shows as one.
    const qint64 now = transferClock_.elapsed();
    speedSamples_.emplace_back(now, received);
    while (speedSamples_.size() > 2 && now - speedSamples_.front().first > 3000)
        speedSamples_.pop_front();
    const auto& first = speedSamples_.front();
    const qint64 span = now - first.first;
    const qint64 speed = span > 0 ? (received - first.second) * 1000 / span : 0;
    const QString rate = tr("%1 MB/s").arg(megabytes(speed));
    if (expected > 0) {
        progressBar_->setRange(0, 1000);
        progressBar_->setValue(int(qMin<qint64>(1000, received * 1000 / expected)));
        progressBar_->setFormat(tr("%1 of %2 MB, %3").arg(megabytes(received), megabytes(expected), rate));
    } else if (received > 0) {
        progressBar_->setRange(0, 0);
        progressBar_->setFormat(tr("%1 MB, %2").arg(megabytes(received), rate));
    }
}

void UpdaterWindow::showUnpackProgress(int done, int total)
{
    if (total <= 0)
        return;
    if (!progressBar_->isVisible()) {
        verdictLabel_->hide();
        progressBar_->show();
    }
    progressBar_->setRange(0, total);
    progressBar_->setValue(done);
    progressBar_->setFormat(tr("Unpacking: %1 of %2").arg(done).arg(total));
}

bool UpdaterWindow::releasePolicy(release::Policy* policy, QString* refusal) const
{
    // What decides whether a release has expired.
    policy->now = Clock::currentDateTime().toUTC();
    // A pipe or a device in place of the record must not hold the window
    // (a link to a regular file is fine): anything else counts as damaged.
    OpenFailure failure;
    if (std::FILE* record =
            openRegularFile(programFolder_ + QString::fromLatin1(release::kInstalledReleaseFile), &failure))
        std::fclose(record);
    else if (failure.notRegular) {
        *refusal = tr("The file %1 is damaged").arg(QString::fromLatin1(release::kInstalledReleaseFile));
        return false;
    }
    const release::InstalledRelease installed = release::readInstalledRelease(programFolder_);
    switch (installed.state) {
    case release::InstalledRelease::State::None: policy->installedSerial.reset(); return true;
    case release::InstalledRelease::State::Ok: policy->installedSerial = installed.serial; return true;
    case release::InstalledRelease::State::Damaged:
        // Without the installed serial any old release would pass for new.
        *refusal = tr("The file %1 is damaged").arg(QString::fromLatin1(release::kInstalledReleaseFile));
        return false;
    }
    return false;
}

QString UpdaterWindow::unsavedName(const QString& file) const
{
    // A folder that stands but takes no file is read-only, said with the
    // file; one that is missing or no folder is said as such.
    return QFileInfo(programFolder_).isDir() ? file : QString();
}

void UpdaterWindow::reviewLatestVersion(DownloadWorker* sender, bool succeeded)
{
    setBusy(false);
    endTransfer();
    guarded([this, sender, succeeded] {
        if (!succeeded) {
            setLabelText(verdictLabel_,
                         updater::transferFailureText(
                             sender ? sender->failure() : DownloadWorker::Failure::NoConnection,
                             sender ? sender->httpStatus() : 0, unsavedName(QLatin1String(version::kVersionFile))));
            return;
        }
        // Nothing of what the server sent is shown before it is proved to be
        // the publisher's, fresh and newer than what is installed.
        const auto refuse = [this](const QString& why) {
            setLabelText(latestVersionLabel_, QString());
            setLabelText(verdictLabel_, why);
        };
        const QByteArray bytes =
            readBounded(programFolder_ + QString::fromLatin1(version::kVersionFile), release::kMaxVerFileBytes);
        release::Policy policy;
        QString refusal;
        if (!releasePolicy(&policy, &refusal)) {
            refuse(refusal);
            return;
        }
        const release::Check check = release::checkRelease(settings_.publicKeyBase64, bytes, policy);
        if (check.verdict != release::Verdict::Ok) {
            refuse(updater::refusalText(check.verdict));
            return;
        }
        const QByteArray& latest = check.info.version;
        setLabelText(latestVersionLabel_, decodeText(latest));
        if (version::updateRecommended(installedVersion_, latest)) {
            setLabelText(verdictLabel_, tr("Update recommended"));
            actionButton_->setText(tr("Update"));
            updateOffered_ = true;
        } else {
            setLabelText(verdictLabel_, tr("No update needed"));
        }
    });
    if (shapeDirty_)
        refreshShape();
}

void UpdaterWindow::installDownloadedUpdate(DownloadWorker* sender, bool succeeded)
{
    bool refused = false;
    {
        // Busy until the last message of the install has been closed: the button
        // stays dead for the whole step.
        struct EndOfStep {
            UpdaterWindow* window;
            ~EndOfStep()
            {
                window->setBusy(false);
                window->actionButton_->setEnabled(true);
                window->progressBar_->hide();
                window->verdictLabel_->show();
            }
        } endOfStep{this};

        endTransfer();
        guarded([this, sender, succeeded, &refused] {
            if (!succeeded && sender && sender->failure() == DownloadWorker::Failure::Cancelled) {
                // Asked for: said on the window, no box.
                setLabelText(verdictLabel_, tr("Download cancelled"));
                return;
            }
            if (!succeeded) {
                updater::showMessage(updater::archiveTransferFailureText(
                    sender ? sender->failure() : DownloadWorker::Failure::NoConnection,
                    sender ? sender->httpStatus() : 0, settings_.limits.archive.maxBytes,
                    unsavedName(programFolder_ + QLatin1String(version::kArchiveFile))));
                return;
            }
            if (!installRelease(&refused)) {
                // A refused or failed release is not kept: nothing may pick it up later.
                QFile::remove(programFolder_ + QString::fromLatin1(version::kArchiveFile));
            }
        });
    }
    if (refused)
        recheckAfterRefusal();
}

void UpdaterWindow::recheckAfterRefusal()
{
    // The ver.txt of the offer no longer describes what the server hands out
    // (a release published since the check, say): offering it again would be
    // refused again for ever. The offer is withdrawn and the server asked anew.
    updateOffered_ = false;
    actionButton_->setText(tr("Check"));
    setLabelText(latestVersionLabel_, QString());
    setLabelText(verdictLabel_, tr("Checking the version again"));
    if (shapeDirty_)
        refreshShape();
    checkOrInstallUpdate();
}

// Long on purpose: the proof of the release before anything is unpacked, then the install, in
// the order the student's folder sees them.
// NOLINTNEXTLINE(readability-function-size)
bool UpdaterWindow::installRelease(bool* refused)
{
    const QString archivePath = programFolder_ + QString::fromLatin1(version::kArchiveFile);
    const QString verPath = programFolder_ + QString::fromLatin1(version::kVersionFile);

    // Nothing is unpacked before the release has been proved to be the
    // publisher's: ver.txt (kept from the check) must be signed by the key,
    // still fresh, newer than the installed release and name exactly this
    // archive.
    QByteArray verBytes;
    try {
        verBytes = readBounded(verPath, release::kMaxVerFileBytes);
    } catch (const Error& e) {
        // In the interface language alone: what failed, then which file and what to do.
        updater::showMessage(
            explainedText(e, tr("The update was not installed: could not read the file %1.").arg(verPath)));
        return false;
    }
    release::Policy policy;
    QString refusal;
    if (!releasePolicy(&policy, &refusal)) {
        updater::showMessage(tr("The update was not installed: %1.").arg(refusal));
        return false;
    }

    updater::ReleaseInstaller installer(programFolder_, settings_.publicKeyBase64);
    installer.setAfterEachStep([] { QCoreApplication::processEvents(); });
    installer.setUnpackProgress([this](int done, int total) { showUnpackProgress(done, total); });
    // Nothing to cancel from here on: the install runs whole or not at all.
    actionButton_->setEnabled(false);
    const updater::InstallResult result = installer.install(verBytes, policy);
    for (const auto& [name, ms] : result.phases)
        phaseTimes_ << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(ms);
    const QString untouched = tr("\n\nThe update was not installed: the program files are unchanged.");
    using Outcome = updater::InstallResult::Outcome;
    switch (result.outcome) {
    case Outcome::NoArchive: {
        // The archive went missing after its download: say so as the
        // unpacking itself would, rather than as a refused release.
        archive::UnpackResult missing;
        missing.outcome = archive::UnpackResult::Outcome::NoArchive;
        updater::showMessage(missing.message(archivePath));
        return false;
    }
    case Outcome::Refused:
        *refused = true;
        updater::showMessage(installRefusalText(result.verdict)
                             + tr("\n\nThe version on the server will be checked again."));
        return false;
    case Outcome::NotARelease: {
        if (result.rule.ruleBroken) {
            updater::showMessage(tr("The update archive holds an entry no release may hold: %1").arg(result.rule.entry)
                                 + untouched);
            return false;
        }
        // The walk itself failed: said as the unpacking says it.
        archive::UnpackResult walk;
        walk.outcome = archive::UnpackResult::Outcome::WalkFailed;
        walk.code = result.rule.code;
        updater::showMessage(walk.message(archivePath) + untouched);
        return false;
    }
    case Outcome::UnpackFailed: updater::showMessage(result.unpack.message(archivePath) + untouched); return false;
    case Outcome::Empty: updater::showMessage(tr("The update archive is empty. Nothing was installed.")); return false;
    case Outcome::Failed: updater::showMessage(tr("Install error: %1").arg(result.detail) + untouched); return false;
    case Outcome::Installed: break;
    }

    // The window shows what now stands: the installed version, and no offer
    // of what was just installed.
    installedHere_ = true;
    installedVersion_ = release::firstLine(verBytes);
    updateOffered_ = false;
    actionButton_->setText(tr("Check"));
    setLabelText(installedVersionLabel_, decodeText(installedVersion_));
    setLabelText(verdictLabel_, tr("Updated"));
    if (shapeDirty_)
        refreshShape();

    QString done = tr("Updated");
    if (!result.keptDataFiles.isEmpty())
        done += tr("\n\nYour files were left as they were: ") + result.keptDataFiles.join(QStringLiteral(", "));
    updater::showMessage(done);
    if (result.archiveRemoveError)
        throw InOutError(ioCodeFromErrno(result.archiveRemoveError));
    return true;
}

void UpdaterWindow::fadeOutAndClose()
{
    for (int alpha = 255; alpha >= 2; --alpha)
        setOpacity255(this, alpha);
    close();
}

} // namespace dayloom
