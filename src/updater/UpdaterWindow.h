#pragma once
// The updater's one window: shows the installed version, checks the update
// server for the latest one, and downloads, verifies and installs a release.
//
// One transfer or install at a time: a press of the button while one runs is
// ignored. Nothing from the server's ver.txt is shown before it has been
// verified: both signatures with the publisher's key, its expiry and a serial
// above the installed release's (release.txt). A release is installed only
// when that ver.txt describes exactly the downloaded archive; the
// ReleaseInstaller then puts it in place whole or not at all.

#include "updater/DownloadWorker.h"
#include "updater/ReleaseSignature.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <utility>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace dayloom {

class ClickImage;

class UpdaterWindow : public QWidget {
    Q_OBJECT
public:
    // The bounds of each transfer.
    struct TransferLimits {
        DownloadWorker::Limits version; // ver.txt
        DownloadWorker::Limits archive; // day.rar
    };
    // The bounds the build settings give (updater/UpdateSettings.h).
    static TransferLimits defaultLimits();

    struct Settings {
        QString baseAddress;        // scheme and host of the update server, e.g. "https://updates.example.org"
        QByteArray publicKeyBase64; // the publisher's Ed25519 key; empty: every install is refused
        QString programFilePath;    // the running updater's own program file
        TransferLimits limits = defaultLimits();
    };

    explicit UpdaterWindow(Settings settings, QWidget* parent = nullptr);
    ~UpdaterWindow() override;

    // The start-up step, run again after every repaint: reads the installed
    // version ("ver.v", or without one the installed release's record).
    void loadInstalledVersion();
    // The button: checks the server's ver.txt, or once an update has been
    // offered, downloads and installs it.
    void checkOrInstallUpdate();
    // The end of each transfer (sender may be null).
    void reviewLatestVersion(DownloadWorker* sender, bool succeeded);
    void installDownloadedUpdate(DownloadWorker* sender, bool succeeded);
    // The close picture: fades the window out and closes it.
    void fadeOutAndClose();

    // What the user is told when a release is refused at the install, for each reason.
    static QString installRefusalText(release::Verdict verdict);

    // Where the time of the last check and update went, one "name ms" each
    // (the transfers, then the install's steps). Read by the benchmark alone:
    // the steps inside one install leave no other trace to time them by.
    const QStringList& phaseTimes() const { return phaseTimes_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    // ver.v from the current directory, else the installed release's record.
    QByteArray readInstalledVersion() const;
    void startDownload(const QString& name, void (UpdaterWindow::*handler)(DownloadWorker*, bool));
    // False when nothing was installed; *refused tells a release the
    // signature check turned away from one that failed.
    bool installRelease(bool* refused);
    void recheckAfterRefusal();
    bool releasePolicy(release::Policy* policy, QString* refusal) const;
    void setBusy(bool on);
    // The transfer ended: the button and the verdict come back.
    void endTransfer();
    void showTransferProgress();
    void showUnpackProgress(int done, int total);
    static QString megabytes(qint64 bytes);
    // The file named when a transfer could not save it.
    QString unsavedName(const QString& file) const;
    void setLabelText(QLabel* label, const QString& text);
    void refreshShape();

    Settings settings_;

    QByteArray installedVersion_;
    QString programFolder_;
    bool updateOffered_ = false;
    // A release was installed by this window: its version is what is installed.
    bool installedHere_ = false;

    bool busy_ = false;
    bool startupQueued_ = false;
    // A missing "ver.v" fails every start-up run; it is reported once, and
    // again only after it has been read successfully in between.
    bool stampFailureReported_ = false;
    bool shapeDirty_ = false;

    QLabel* background_ = nullptr;
    QLabel* greetingLabel_ = nullptr;
    QLabel* installedCaption_ = nullptr;
    QLabel* installedVersionLabel_ = nullptr;
    QLabel* latestCaption_ = nullptr;
    QLabel* latestVersionLabel_ = nullptr;
    QLabel* verdictLabel_ = nullptr;
    QPushButton* actionButton_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    // The transfer under way, if any: the button cancels it.
    QPointer<DownloadWorker> transfer_;
    bool transferIsArchive_ = false;
    QStringList phaseTimes_;
    QElapsedTimer transferClock_;
    std::deque<std::pair<qint64, qint64>> speedSamples_; // (ms since start, bytes)
    ClickImage* closeButton_ = nullptr;
};

} // namespace dayloom
