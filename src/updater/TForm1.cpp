#include "TForm1.h"

#include "ClickImage.h"
#include "ui/ColorKey.h"
#include "DataFiles.h"
#include "ui/ErrorReporter.h"
#include "Errors.h"
#include "ReleaseInstaller.h"
#include "ReleaseSignature.h"
#include "TDownLoader.h"
#include "TextCodec.h"
#include "Unpack.h"
#include "UpdaterMessage.h"
#include "VersionRule.h"
#include "art.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <cerrno>
#include <cstdio>

#ifndef DAYLOOM_UPDATE_MAX_BYTES
#error "DAYLOOM_UPDATE_MAX_BYTES must be set by the build"
#endif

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
    errno = 0;
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        throw InOutError(ioCodeFromErrno(errno ? errno : ENOENT));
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

QString TForm1::refusalText(release::Verdict verdict)
{
    using release::Verdict;
    const QString head = QStringLiteral("Обновление не установлено: ");
    switch (verdict) {
    case Verdict::Ok:
        return {};
    case Verdict::NoKey:
        return head + QStringLiteral("в программу не встроен ключ издателя, и подлинность обновления "
                                     "проверить нельзя.");
    case Verdict::BadKey:
        return head + QStringLiteral("встроенный ключ издателя повреждён.");
    case Verdict::Unsigned:
        return head + QStringLiteral("обновление не подписано издателем.");
    case Verdict::Malformed:
        return head + QStringLiteral("подпись обновления повреждена.");
    case Verdict::HashMismatch:
        return head + QStringLiteral("архив не совпадает с подписанным описанием версии "
                                     "(архив повреждён или подменён).");
    case Verdict::BadSignature:
        return head + QStringLiteral("подпись обновления неверна.");
    case Verdict::NoArchive:
        return head + QStringLiteral("архив обновления не найден.");
    case Verdict::Expired:
        return head + QStringLiteral("срок действия описания версии на сервере истёк.");
    case Verdict::NotNewer:
        return head + QStringLiteral("версия на сервере не новее установленной.");
    case Verdict::TooLong:
        return head + QStringLiteral("файл описания версии слишком велик.");
    }
    return head + QStringLiteral("проверка подписи не удалась.");
}

TForm1::TForm1(Settings settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), settings_(std::move(settings))
{
    while (settings_.baseAddress.endsWith(u'/'))
        settings_.baseAddress.chop(1);

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Upgrade"));
    setFixedSize(185, 148);
    setFont(formFont(11));

    buildControls();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }

    FormCreate();
    refreshShape();
}

TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, 0, 186, 151);
    Image2->setPixmap(QPixmap::fromImage(art::skin(QStringLiteral("upgrade"))));

    // The greeting and the verdict are centred across the panel.
    Label5 = plainLabel(this, "Label5", QStringLiteral("???"));
    Label5->setFont(formFont(13, true));
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->setGeometry(21, 12, 143, 36);

    // The two captions end together just before the values, whatever the
    // width of the font's letters.
    Label2 = makeLabel(this, "Label2", QStringLiteral("Текущая версия:"), 39, 54);
    Label2->move(kCaptionsEnd - Label2->width(), 54);
    Label1 = makeLabel(this, "Label1", QStringLiteral("1.5.1"), 129, 54);
    Label3 = makeLabel(this, "Label3", QStringLiteral("Свежая версия:"), 46, 75);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label3->move(kCaptionsEnd - Label3->width(), 75);
    Label4 = makeLabel(this, "Label4", QStringLiteral("???"), 129, 75);

    // The verdict: one line where the versions end and the button begins, or
    // two for a longer reason, which must be read whole.
    Label6 = plainLabel(this, "Label6");
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setWordWrap(true);
    Label6->setGeometry(8, 88, 170, 26);

    Button2 = new QPushButton(QStringLiteral("Проверить"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(18, 114, 151, 25);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    Image1 = new ClickImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(159, 0, 28, 28);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(art::closePicture());
    Image1->setCursor(Qt::PointingHandCursor);
    connect(Image1, &ClickImage::clicked, this, [this] { Image1Click(); });
}

TForm1::TransferLimits TForm1::defaultLimits()
{
    return {20, 1024, 30, DAYLOOM_UPDATE_VERSION_SECONDS, DAYLOOM_UPDATE_ARCHIVE_SECONDS, release::kMaxVerFileBytes,
            DAYLOOM_UPDATE_MAX_BYTES};
}

void TForm1::setTransferTimeouts(long connectSeconds, long lowSpeedSeconds)
{
    limits_.connectSeconds = connectSeconds;
    limits_.windowSeconds = lowSpeedSeconds;
}

void TForm1::setLabelText(QLabel* label, const QString& text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    if (label != Label5 && label != Label6)
        label->adjustSize();
    shapeDirty_ = true;
}

void TForm1::refreshShape()
{
    shapeDirty_ = false;
    applyColorKeyShape(this, kColorKey);
}

void TForm1::paintEvent(QPaintEvent*)
{
    // The key colour wherever the panel does not reach. Painted rather than
    // set in the palette, which the button would take its frame colour from.
    QPainter(this).fillRect(rect(), kColorKey);
    // The start-up steps run again after every repaint, but not inside it: a
    // report box or a new shape must not be made while the window paints.
    if (formCreateQueued_)
        return;
    formCreateQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        formCreateQueued_ = false;
        FormCreate();
    }, Qt::QueuedConnection);
}

void TForm1::FormCreate()
{
    guarded([this] {
        QByteArray stamp;
        try {
            stamp = version::readFirstLine(QString::fromLatin1(files::kVersionStamp));
        } catch (const Error&) {
            if (stampFailureReported_)
                return;
            stampFailureReported_ = true;
            throw;
        }
        stampFailureReported_ = false;
        InstalledVersion = stamp;
        setLabelText(Label1, decodeText(InstalledVersion));
        setLabelText(Label5, QStringLiteral("Вас приветствует\nмастер обновления"));
        UpdaterFolder = version::updaterFolderOf(settings_.programFilePath);
    });
    if (shapeDirty_)
        refreshShape();
}

void TForm1::setBusy(bool on)
{
    busy_ = on;
    if (on)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TForm1::Button2Click()
{
    // Until a start-up run has got as far as the folder, there is nowhere to
    // put a download; while a transfer or an install runs, a second one would
    // meet it at the same file.
    if (busy_ || UpdaterFolder.isEmpty())
        return;
    if (UpdateOffered == 0)
        startDownload(QString::fromLatin1(version::kVersionFile), &TForm1::VersionDownloaded);
    else
        startDownload(QString::fromLatin1(version::kArchiveFile), &TForm1::UpdateDownloaded);
}

void TForm1::startDownload(const QString& name, void (TForm1::*handler)(TDownLoader*, bool))
{
    const bool archive = name == QLatin1String(version::kArchiveFile);
    auto* worker = new TDownLoader;
    worker->URL = settings_.baseAddress + u'/' + name;
    worker->TargetFile = UpdaterFolder + name;
    worker->ConnectTimeoutSeconds = limits_.connectSeconds;
    worker->MinBytesPerWindow = limits_.minBytesPerWindow;
    worker->LowSpeedSeconds = limits_.windowSeconds;
    worker->TotalSeconds = archive ? limits_.archiveSeconds : limits_.versionSeconds;
    worker->MaxBytes = archive ? limits_.archiveMaxBytes : limits_.versionMaxBytes;
    QPointer<TForm1> self(this);
    worker->OnTerminate = [self, handler](TDownLoader* sender, bool succeeded) {
        if (self)
            (self.data()->*handler)(sender, succeeded);
    };
    setBusy(true);
    worker->start();
}

bool TForm1::releasePolicy(release::Policy* policy, QString* refusal) const
{
    policy->now = clock_();
    const release::InstalledRelease installed = release::readInstalledRelease(UpdaterFolder);
    switch (installed.state) {
    case release::InstalledRelease::State::None:
        policy->installedSerial.reset();
        return true;
    case release::InstalledRelease::State::Ok:
        policy->installedSerial = installed.serial;
        return true;
    case release::InstalledRelease::State::Damaged:
        // Without the installed serial any old release would pass for new.
        *refusal = QStringLiteral("Повреждён файл %1").arg(QString::fromLatin1(release::kInstalledReleaseFile));
        return false;
    }
    return false;
}

void TForm1::VersionDownloaded(TDownLoader* sender, bool succeeded)
{
    setBusy(false);
    guarded([this, sender, succeeded] {
        if (!succeeded) {
            setLabelText(Label6, updater::transferFailureText(sender ? sender->failure()
                                                                     : TDownLoader::Failure::NoConnection,
                                                              sender ? sender->httpStatus() : 0));
            return;
        }
        // Nothing of what the server sent is shown before it is proved to be
        // the publisher's, fresh and newer than what is installed.
        const auto refuse = [this](const QString& why) {
            setLabelText(Label4, QString());
            setLabelText(Label6, why);
        };
        const QByteArray bytes =
            readBounded(UpdaterFolder + QString::fromLatin1(version::kVersionFile), release::kMaxVerFileBytes);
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
        setLabelText(Label4, decodeText(latest));
        if (version::updateRecommended(InstalledVersion, latest)) {
            setLabelText(Label6, QStringLiteral("Рекомендуется обновить"));
            Button2->setText(QStringLiteral("Обновить"));
            UpdateOffered = 1;
        } else {
            setLabelText(Label6, QStringLiteral("Обновление не требуется"));
        }
    });
    if (shapeDirty_)
        refreshShape();
}

void TForm1::UpdateDownloaded(TDownLoader* sender, bool succeeded)
{
    // Busy until the last message of the install has been closed: the button
    // stays dead for the whole step.
    struct EndOfStep {
        TForm1* form;
        ~EndOfStep() { form->setBusy(false); }
    } endOfStep{this};

    guarded([this, sender, succeeded] {
        if (!succeeded) {
            updater::showMessage(updater::archiveTransferFailureText(
                sender ? sender->failure() : TDownLoader::Failure::NoConnection, sender ? sender->httpStatus() : 0,
                limits_.archiveMaxBytes));
            return;
        }
        if (!installRelease()) {
            // A refused or failed release is not kept: nothing may pick it up later.
            QFile::remove(UpdaterFolder + QString::fromLatin1(version::kArchiveFile));
        }
    });
}

bool TForm1::installRelease()
{
    const QString archivePath = UpdaterFolder + QString::fromLatin1(version::kArchiveFile);
    const QString verPath = UpdaterFolder + QString::fromLatin1(version::kVersionFile);

    // The archive went missing after its download: say so as the unpacking
    // itself would, rather than as a refused release.
    if (!QFileInfo(archivePath).isFile()) {
        archive::UnpackResult missing;
        missing.outcome = archive::UnpackResult::Outcome::NoArchive;
        updater::showMessage(missing.message(archivePath));
        return false;
    }

    // Nothing is unpacked before the release has been proved to be the
    // publisher's: ver.txt (kept from the check) must be signed by the key,
    // still fresh, newer than the installed release and name exactly this
    // archive.
    QByteArray verBytes;
    try {
        verBytes = readBounded(verPath, release::kMaxVerFileBytes);
    } catch (const Error& e) {
        updater::showMessage(QStringLiteral("Обновление не установлено: не удалось прочитать файл %1 (%2).")
                                 .arg(verPath, e.text()));
        return false;
    }
    release::Policy policy;
    QString refusal;
    if (!releasePolicy(&policy, &refusal)) {
        updater::showMessage(QStringLiteral("Обновление не установлено: %1.").arg(refusal));
        return false;
    }

    updater::ReleaseInstaller installer(UpdaterFolder, settings_.publicKeyBase64);
    installer.setAfterEachStep([] { QCoreApplication::processEvents(); });
    const updater::InstallResult result = installer.install(verBytes, policy);
    const QString untouched = QStringLiteral("\n\nОбновление не установлено: файлы программы не изменены.");
    using Outcome = updater::InstallResult::Outcome;
    switch (result.outcome) {
    case Outcome::NoArchive: {
        archive::UnpackResult missing;
        missing.outcome = archive::UnpackResult::Outcome::NoArchive;
        updater::showMessage(missing.message(archivePath));
        return false;
    }
    case Outcome::Refused:
        updater::showMessage(refusalText(result.verdict));
        return false;
    case Outcome::UnpackFailed:
        updater::showMessage(result.unpack.message(archivePath) + untouched);
        return false;
    case Outcome::Empty:
        updater::showMessage(QStringLiteral("Архив обновления пуст. Ничего не установлено."));
        return false;
    case Outcome::Failed:
        updater::showMessage(QStringLiteral("Ошибка установки: %1").arg(result.detail) + untouched);
        return false;
    case Outcome::Installed:
        break;
    }

    QString done = QStringLiteral("Обновлено");
    if (!result.keptDataFiles.isEmpty())
        done += QStringLiteral("\n\nВаши файлы оставлены как были: ") + result.keptDataFiles.join(QStringLiteral(", "));
    updater::showMessage(done);
    if (result.archiveRemoveError)
        throw InOutError(ioCodeFromErrno(result.archiveRemoveError));
    return true;
}

void TForm1::Image1Click()
{
    for (int alpha = 255; alpha >= 2; --alpha)
        setOpacity255(this, alpha);
    close();
}

} // namespace dayloom
