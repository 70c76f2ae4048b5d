#include "TForm1.h"

#include "AtomicFile.h"
#include "Clock.h"
#include "ui/ColorKey.h"
#include "ui/Colors.h"
#include "DataFiles.h"
#include "ui/ErrorReporter.h"
#include "KeyLabel.h"
#include "LessonTable.h"
#include "MoodImage.h"
#include "MoodMarks.h"
#include "OptionsFile.h"
#include "OutlineShape.h"
#include "ProgressCyl.h"
#include "ValueReader.h"
#include "platform/Platform.h"
#include "art.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>
#include <limits>

#ifndef DAYLOOM_VERSION
#define DAYLOOM_VERSION "1.9.0"
#endif

namespace dayloom {
namespace {

constexpr int kWidth = 273;
constexpr int kTwoDayHeight = 392;
constexpr int kNextDayHeight = 257;
constexpr int kNextDayDrop = 135; // the next-day layout hangs this much lower, bottom edge in place
constexpr int kOutlineHeight = 41;
constexpr int kLabel3BottomGap = 24;
constexpr int kBarBottomGap = 1;
constexpr int kLessonLineStep = 21; // matches the spacing of the mood pictures

const QString kMoveOn = QStringLiteral("Переместить: ВКЛ");
const QString kMoveOff = QStringLiteral("Переместить: ВЫКЛ");

QIcon menuIcon(const QString& item)
{
    try {
        return QIcon(art::menuPicture(item));
    } catch (const std::exception&) {
        return QIcon();
    }
}

QIcon moveIcon(int index)
{
    try {
        return QIcon(art::moveModePicture(index));
    } catch (const std::exception&) {
        return QIcon();
    }
}

void writeVersionStamp()
{
    // By its bare name: the updater, started with our current directory, reads it there.
    const QString name = QString::fromLatin1(files::kVersionStamp);
    const QByteArray version = QByteArrayLiteral(DAYLOOM_VERSION);
    QFile existing(name);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == version.size() && existing.readAll() == version)
        return;
    existing.close();
    saveFileAtomically(name, version);
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    setWindowIcon(art::appIcon());
    folder_ = QCoreApplication::applicationDirPath() + QLatin1Char('/');

    look_.place = QPoint(737, 335);
    setGeometry(QRect(look_.place, QSize(kWidth, 358)));
    buildControls();
    buildMenu();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (intervalMs_ > 0)
            Timer1Timer();
    });
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);

    FWTrayIcon1 = new QSystemTrayIcon(art::appIcon(), this);
    FWTrayIcon1->setObjectName(QStringLiteral("FWTrayIcon1"));
    connect(FWTrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            toggleShown();
    });
    FWTrayIcon1->show();

    FormCreate();
    updateShape();
}

TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    const QColor windowText = colorFromStored(kWindowTextColor);
    // Label1 is drawn a little narrower, so every weekday name fits its outline.
    Label1 = new KeyLabel("Label1", {164, 0, 104, 37}, KeyLabel::keyedFont(32, false, 88), Qt::red,
                          QStringLiteral("Загруз"), this);
    Shape1 = new OutlineShape("Shape1", {135, 0, 138, kOutlineHeight}, this);
    Label5 = new KeyLabel("Label5", {162, 39, 111, 29}, KeyLabel::keyedFont(24), windowText,
                          QStringLiteral("Загрузка"), this);
    Label4 = new KeyLabel("Label4", {183, 66, 87, 24}, KeyLabel::keyedFont(19), windowText,
                          QStringLiteral("загрузка"), this);
    Label2 = new KeyLabel("Label2", {163, 97, 77, 20}, KeyLabel::keyedFont(16), Qt::white,
                          QStringLiteral("Загрузка"), this);
    Image1 = new MoodImage("Image1", {243, 96}, this);
    Image2 = new MoodImage("Image2", {243, 117}, this);
    Image3 = new MoodImage("Image3", {243, 139}, this);
    Image4 = new MoodImage("Image4", {243, 160}, this);
    Label7 = new KeyLabel("Label7", {183, 201, 87, 24}, KeyLabel::keyedFont(19), windowText,
                          QStringLiteral("загрузка"), this);
    Label6 = new KeyLabel("Label6", {163, 232, 77, 20}, KeyLabel::keyedFont(16), Qt::white,
                          QStringLiteral("Загрузка"), this);
    Image6 = new MoodImage("Image6", {242, 231}, this);
    Image5 = new MoodImage("Image5", {242, 252}, this);
    Image7 = new MoodImage("Image7", {242, 274}, this);
    Image8 = new MoodImage("Image8", {242, 295}, this);
    Label3 = new KeyLabel("Label3", {111, 318, 162, 16}, KeyLabel::keyedFont(13, true), Qt::white,
                          QStringLiteral("До оконцание недели"), this);
    progressbar1 = new ProgressCyl("progressbar1", {110, 335, 161, 22}, this);
    progressbar1->setAvoidedColor(kKeyColor);
    Label2->setLineStep(kLessonLineStep);
    Label6->setLineStep(kLessonLineStep);

    for (int n = 1; n <= 7; ++n) {
        look_.captions[n] = label(n)->caption();
        look_.colors[n] = label(n)->color();
    }
    look_.outlineColor = Shape1->penColor();
    look_.marks.fill(MoodImage::kNone);
}

void TForm1::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* name, const QString& caption, void (TForm1::*handler)()) {
        QAction* a = PopupMenu1->addAction(menuIcon(QString::fromLatin1(name)), caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    param1 = item("param1", QStringLiteral("&Настройки"), &TForm1::paramClick);
    N6 = item("N6", kMoveOff, &TForm1::N6Click);
    N5 = item("N5", QStringLiteral("Занятия"), &TForm1::N5Click);
    N4 = item("N4", QStringLiteral("Смайлы"), &TForm1::N4Click);
    N3 = item("N3", QStringLiteral("Обновить время"), &TForm1::N3Click);
    N9 = item("N9", QStringLiteral("Проверить обновления"), &TForm1::N9Click);
    N2 = item("N2", QStringLiteral("О программе"), &TForm1::N2Click);
    N1 = item("N1", QStringLiteral("Закрыть"), &TForm1::N1Click);

    PopupMenu1->setDefaultAction(param1);
    QFont bold = param1->font();
    bold.setBold(true);
    param1->setFont(bold);
    N6->setCheckable(true);
    setDialogs(nullptr, nullptr, nullptr, nullptr);
}

void TForm1::setProgramFolder(const QString& folder)
{
    folder_ = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void TForm1::setDialogs(QDialog* settings, QDialog* about, QDialog* moodEditor, QDialog* lessonEditor)
{
    settings_ = settings;
    about_ = about;
    moodEditor_ = moodEditor;
    lessonEditor_ = lessonEditor;
    param1->setEnabled(settings_);
    N2->setEnabled(about_);
    N4->setEnabled(moodEditor_);
    N5->setEnabled(lessonEditor_);
}

KeyLabel* TForm1::label(int n) const
{
    KeyLabel* const labels[] = {nullptr, Label1, Label2, Label3, Label4, Label5, Label6, Label7};
    return labels[n];
}

MoodImage* TForm1::image(int n) const
{
    MoodImage* const images[] = {nullptr, Image1, Image2, Image3, Image4, Image5, Image6, Image7, Image8};
    return images[n];
}

// ---- the refresh ----------------------------------------------------------

void TForm1::Timer1Timer()
{
    closeRequested_ = false;
    guarded([this] {
        // Whatever the steps got to, the window shows it before any error is reported.
        struct PresentOnExit {
            TForm1* form;
            ~PresentOnExit() { form->present(); }
        } presentOnExit{this};
        refreshSteps();
    });
    if (closeRequested_) {
        closeRequested_ = false;
        close();
    }
}

void TForm1::refreshSteps()
{
    lower();
    const QDateTime now = Clock::currentDateTime();
    // The day view knows the Russian names only, whatever the system's language.
    const QString dayName = QLocale(QLocale::Russian).toString(now.date(), QStringLiteral("dddd"));
    look_.captions[1] = dayName;
    const QString hh = now.toString(QStringLiteral("hh"));
    look_.captions[2] = hh;
    hour_ = hh.toInt();
    weekday_ = dayName;

    readMoodMarks(folder_ + QLatin1String(files::kMoodMarks), sharedMoodMarks());
    applyOptions();
    applyPosition();

    const LessonTable table = LessonTable::read(folder_ + QLatin1String(files::kLessons));
    const DayView view = computeDayView({weekday_, hour_, weekParity_, weekend_}, table, sharedMoodMarks());
    for (const DayOutput& output : view.outputs)
        apply(output);
    if (view.failure)
        throw *view.failure;
}

void TForm1::applyOptions()
{
    // Each value takes effect as soon as it is read: a bad value later on
    // leaves the earlier ones applied.
    ValueReader r = ValueReader::open(folder_ + QLatin1String(files::kOptions));
    look_.colors[1] = colorFromStored(r.next());
    look_.outlineColor = colorFromStored(r.next());
    look_.colors[5] = colorFromStored(r.next());
    look_.colors[4] = look_.colors[7] = colorFromStored(r.next());
    look_.colors[2] = look_.colors[6] = colorFromStored(r.next());
    look_.colors[3] = colorFromStored(r.next());
    setInterval(r.next());
    weekParity_ = r.next();
    look_.opacity = r.next() & 0xFF;
    const qint32 weekend = r.next();
    if (weekend == 0)
        weekend_ = WeekendDisplay::Show;
    else if (weekend == 1)
        weekend_ = WeekendDisplay::Close;
}

void TForm1::setInterval(qint32 value)
{
    // Seconds to milliseconds in 32 bits, wrapping as the stored format always
    // has. A product of 0 or less means no periodic refresh; the timer is then
    // parked on its longest interval, so a resume by a dialog or a repaint does
    // not make it fire either.
    const qint32 ms = qint32(quint32(value) * 1000u);
    if (ms == intervalMs_)
        return; // the running countdown goes on
    intervalMs_ = ms;
    Timer1->setInterval(ms > 0 ? ms : std::numeric_limits<int>::max());
}

void TForm1::applyPosition()
{
    ValueReader r = ValueReader::open(folder_ + QLatin1String(files::kPosition));
    look_.place.setX(r.next());
    savedPlace_ = QPoint(INT_MIN, INT_MIN);
    positionTop_ = r.next();
    look_.place.setY(positionTop_);
    placedDrop_ = 0;
}

void TForm1::apply(const DayOutput& output)
{
    std::visit(
        [this](const auto& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, view::WeekCaption>) {
                look_.captions[5] = o.text;
            } else if constexpr (std::is_same_v<T, view::LayoutChoice>) {
                layout_ = o.layout;
                if (o.layout == Layout::TwoDay) {
                    look_.lowerBlockShown = true;
                    look_.height = kTwoDayHeight;
                } else {
                    look_.lowerBlockShown = false;
                    look_.height = kNextDayHeight;
                    look_.place.setY(positionTop_ + kNextDayDrop);
                    placedDrop_ = kNextDayDrop;
                }
            } else if constexpr (std::is_same_v<T, view::Heading>) {
                look_.captions[o.block == Block::Upper ? 4 : 7] = o.text;
            } else if constexpr (std::is_same_v<T, view::Outline>) {
                look_.outlineWidth = o.width;
                look_.outlineLeft = o.left;
            } else if constexpr (std::is_same_v<T, view::Lessons>) {
                look_.captions[o.block == Block::Upper ? 2 : 6] = o.text;
            } else if constexpr (std::is_same_v<T, view::Pictures>) {
                setPictures(o.block, o.marks);
            } else if constexpr (std::is_same_v<T, view::Progress>) {
                look_.progress = o.position;
            } else {
                closeRequested_ = true;
            }
        },
        output);
}

void TForm1::setPictures(Block block, const std::array<qint32, 4>& marks)
{
    static constexpr int upper[] = {1, 2, 3, 4};
    static constexpr int lower[] = {6, 5, 7, 8};
    const int* images = block == Block::Upper ? upper : lower;
    for (int slot = 0; slot < 4; ++slot) {
        const qint32 mark = marks[slot];
        // A negative mark is a slot without a chosen picture: it shows none.
        // Above 11 there is no picture, and moodPicture fails the refresh.
        const QPixmap picture = mark < 0 ? QPixmap() : art::moodPicture(mark);
        look_.marks[images[slot]] = mark < 0 ? MoodImage::kNone : mark;
        look_.pictures[images[slot]] = picture;
    }
}

void TForm1::present()
{
    bool changed = false;
    for (int n = 1; n <= 7; ++n) {
        changed |= label(n)->setCaption(look_.captions[n]);
        changed |= label(n)->setColor(look_.colors[n]);
    }
    changed |= Shape1->setPenColor(look_.outlineColor);
    const QRect outline(look_.outlineLeft, 0, look_.outlineWidth, kOutlineHeight);
    if (Shape1->geometry() != outline) {
        Shape1->setGeometry(outline);
        changed = true;
    }
    for (int n = 1; n <= 8; ++n)
        changed |= image(n)->setPicture(look_.marks[n], look_.pictures[n]);
    for (QWidget* w : {static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label6), static_cast<QWidget*>(Image6),
                       static_cast<QWidget*>(Image5), static_cast<QWidget*>(Image7), static_cast<QWidget*>(Image8)}) {
        if (w->isHidden() == look_.lowerBlockShown) {
            w->setVisible(look_.lowerBlockShown);
            changed = true;
        }
    }
    changed |= progressbar1->setPosition(look_.progress);

    const QRect wanted(look_.place, QSize(kWidth, look_.height));
    if (size() != wanted.size())
        changed = true;
    if (geometry() != wanted)
        setGeometry(wanted);
    if (qRound(windowOpacity() * 255) != look_.opacity)
        setOpacity255(this, look_.opacity);
    if (changed)
        updateShape();
}

void TForm1::updateShape()
{
    grabbing_ = true; // the grab paints the window once more; that paint is no repaint
    applyColorKeyShape(this, kKeyColor);
    grabbing_ = false;
}

// ---- creation and repaint ------------------------------------------------

void TForm1::FormCreate()
{
    guarded([this] {
        // No caption, no frame: the window flags set at construction cover it.
        if (FWTrayIcon1->contextMenu() != PopupMenu1)
            FWTrayIcon1->setContextMenu(PopupMenu1);
        if (!Timer1->isActive())
            Timer1->start();
        // No taskbar button: sent with every show (showEvent).
        Timer2->stop();
        setInputTransparent(true);
        writeVersionStamp();
    });
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kKeyColor);
    if (grabbing_ || formCreateQueued_)
        return;
    // After the paint, not inside it: FormCreate may open an error box.
    formCreateQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            formCreateQueued_ = false;
            FormCreate();
        },
        Qt::QueuedConnection);
}

void TForm1::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The progress caption and bar keep their distance to the bottom edge.
    Label3->move(Label3->x(), height() - kLabel3BottomGap - Label3->height());
    progressbar1->move(progressbar1->x(), height() - kBarBottomGap - progressbar1->height());
}

void TForm1::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    QTimer::singleShot(0, this, [this] {
        setSkipTaskbar(this);
        lower();
    });
}

void TForm1::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    Q_EMIT closed();
}

void TForm1::setInputTransparent(bool on)
{
    // On the native window, so the window stays mapped (a change of the
    // widget's flags would unmap and re-map it).
    if (QWindow* w = windowHandle()) {
        if (w->flags().testFlag(Qt::WindowTransparentForInput) != on)
            w->setFlag(Qt::WindowTransparentForInput, on);
    }
}

// ---- dragging and move mode ----------------------------------------------

void TForm1::mousePressEvent(QMouseEvent* e)
{
    pressPos_ = e->globalPosition().toPoint();
    dragArmed_ = e->button() == Qt::LeftButton;
}

void TForm1::mouseReleaseEvent(QMouseEvent*)
{
    dragArmed_ = false;
}

void TForm1::mouseMoveEvent(QMouseEvent* e)
{
    // Started from a move, not from the press: a plain click must not leave
    // the window manager in a move. One move per press: the window manager
    // takes the release of a move, so the button still reads as held
    // afterwards, and a later motion must not start another move.
    if (!dragArmed_ || !(e->buttons() & Qt::LeftButton))
        return;
    if ((e->globalPosition().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    dragArmed_ = false;
    startSystemMove();
}

bool TForm1::startSystemMove()
{
    QWindow* w = windowHandle();
    return w && w->startSystemMove();
}

void TForm1::N6Click()
{
    if (moveMode_ == 0) {
        setInputTransparent(false);
        saveCount_ = 0; // every move mode lasts at most 60 saves
        Timer2->start();
        N6->setText(kMoveOn);
        N6->setIcon(moveIcon(0));
        N6->setChecked(true);
        moveMode_ = 1;
    } else {
        setInputTransparent(true);
        Timer2->stop();
        N6->setText(kMoveOff);
        N6->setIcon(moveIcon(1));
        N6->setChecked(false);
        moveMode_ = 0;
    }
}

void TForm1::Timer2Timer()
{
    guarded([this] {
        // Only a place the student dragged the widget to is saved: the window
        // standing where the refresh put it says nothing new, whatever that
        // refresh got to (a failed one may have stopped before the layout).
        // The file holds the two-day layout's top, so the drop that the
        // window carries now comes off.
        const QPoint at = pos();
        if (at != look_.place && at != savedPlace_) {
            writePosition(folder_ + QLatin1String(files::kPosition), at.x(), at.y() - placedDrop_);
            savedPlace_ = at;
        }
        ++saveCount_;
        if (saveCount_ == 60)
            N6Click();
    });
}

// ---- tray menu -------------------------------------------------------------

void TForm1::openDialog(QDialog* dialog, bool pausing)
{
    if (!dialog)
        return;
    if (dialog->isVisible()) {
        // Chosen again while open: the student is looking for it.
        dialog->raise();
        dialog->activateWindow();
        return;
    }
    if (pausing)
        Timer1->stop();
    setOpacity255(dialog, 255);
    // Shown without a modal event loop of its own: a modal dialog would keep
    // the tray icon from answering until it closes. The dialog pauses and
    // resumes the widget itself; the command has nothing to do afterwards.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TForm1::paramClick()
{
    guarded([this] { openDialog(settings_, true); });
}

void TForm1::N5Click()
{
    guarded([this] { openDialog(lessonEditor_, true); });
}

void TForm1::N4Click()
{
    guarded([this] { openDialog(moodEditor_, true); });
}

void TForm1::N2Click()
{
    guarded([this] { openDialog(about_, false); });
}

void TForm1::N3Click()
{
    Timer1Timer();
}

void TForm1::N9Click()
{
    // No arguments and no working directory: the updater inherits ours and
    // finds the version stamp there. Its result is not reported.
    QProcess::startDetached(folder_ + QStringLiteral("upgrade"), {}, QString());
}

void TForm1::N1Click()
{
    // 254 down to 0 with no pause, closing at 2; the program ends once this returns.
    fadeOut(this, [this] { close(); });
    setOpacity255(this, 255);
}

void TForm1::toggleShown()
{
    if (isVisible()) {
        hide();
    } else {
        show();
        lower();
    }
}

void TForm1::popUpMenuAtPointer()
{
    PopupMenu1->popup(QCursor::pos());
}

} // namespace dayloom
