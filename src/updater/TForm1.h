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

#include "ReleaseSignature.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace dayloom {

class ClickImage;
class TDownLoader;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString baseAddress;        // scheme and host of the update server, e.g. "https://updates.example.org"
        QByteArray publicKeyBase64; // the publisher's Ed25519 key; empty: every install is refused
        QString programFilePath;    // the running updater's own program file
    };

    explicit TForm1(Settings settings, QWidget* parent = nullptr);
    ~TForm1() override;

    // Module variables of the updater.
    QByteArray InstalledVersion;
    QString UpdaterFolder;
    int UpdateOffered = 0;

    // Handlers.
    void FormCreate();
    void Button2Click();
    void VersionDownloaded(TDownLoader* sender, bool succeeded);
    void UpdateDownloaded(TDownLoader* sender, bool succeeded);
    void Image1Click();

    // What the user is told when a release is refused at the install, for each reason.
    static QString refusalText(release::Verdict verdict);

    // A transfer or an install step is under way.
    bool busy() const { return busy_; }

    // The bounds of each transfer. The defaults come from the build settings
    // DAYLOOM_UPDATE_MAX_BYTES, DAYLOOM_UPDATE_ARCHIVE_SECONDS and
    // DAYLOOM_UPDATE_VERSION_SECONDS; tests shorten them.
    struct TransferLimits {
        long connectSeconds;
        qint64 minBytesPerWindow; // at least this much must arrive ...
        long windowSeconds;       // ... in every stretch of this many seconds
        long versionSeconds;      // the whole ver.txt transfer
        long archiveSeconds;      // the whole day.rar transfer
        qint64 versionMaxBytes;
        qint64 archiveMaxBytes;
    };
    static TransferLimits defaultLimits();
    const TransferLimits& transferLimits() const { return limits_; }
    void setTransferLimits(const TransferLimits& limits) { limits_ = limits; }
    void setTransferTimeouts(long connectSeconds, long lowSpeedSeconds);

    // The clock that decides whether a release has expired; tests set their own.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    QLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* Button2 = nullptr;
    ClickImage* Image1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void startDownload(const QString& name, void (TForm1::*handler)(TDownLoader*, bool));
    bool installRelease();
    bool releasePolicy(release::Policy* policy, QString* refusal) const;
    void setBusy(bool on);
    void setLabelText(QLabel* label, const QString& text);
    void refreshShape();

    Settings settings_;
    TransferLimits limits_ = defaultLimits();
    std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTimeUtc(); };
    bool busy_ = false;
    bool formCreateQueued_ = false;
    // A missing "ver.v" fails every start-up run; it is reported once, and
    // again only after it has been read successfully in between.
    bool stampFailureReported_ = false;
    bool shapeDirty_ = false;
};

} // namespace dayloom
