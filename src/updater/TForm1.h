#pragma once
// The updater's one window: shows the installed version, checks the update
// server for the latest one, and downloads, verifies and installs a release.
//
// One transfer or install at a time: a press of the button while one runs is
// ignored. A release is installed only when its ver.txt is signed by the
// publisher's key and describes exactly the downloaded archive; the
// ReleaseInstaller then puts it in place whole or not at all.

#include "ReleaseSignature.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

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

    // What the user is told when a release is refused, for each reason.
    static QString refusalText(release::Verdict verdict);

    // A transfer or an install step is under way.
    bool busy() const { return busy_; }

    // Time limits handed to each worker (seconds); tests shorten them.
    void setTransferTimeouts(long connectSeconds, long lowSpeedSeconds);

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
    void installRelease();
    void setBusy(bool on);
    void setLabelText(QLabel* label, const QString& text);
    void refreshShape();

    Settings settings_;
    long connectTimeout_ = 20;
    long lowSpeedTime_ = 30;
    bool busy_ = false;
    bool formCreateQueued_ = false;
    // A missing "ver.v" fails every start-up run; it is reported once, and
    // again only after it has been read successfully in between.
    bool stampFailureReported_ = false;
    bool shapeDirty_ = false;
};

} // namespace dayloom
