#include "widget/WidgetWindow.h"

#include "art/Pictures.h"
#include "data/DataFiles.h"
#include "data/MoodMarks.h"
#include "data/OptionsFile.h"
#include "io/AtomicFile.h"
#include "io/Errors.h"
#include "io/RegularFile.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/WallClockTimer.h"
#include "ui/ColorKey.h"
#include "ui/Colors.h"
#include "ui/ErrorReporter.h"
#include "ui/SeeThrough.h"
#include "version.h"
#include "widget/CaptionAccessible.h"
#include "widget/KeyLabel.h"
#include "widget/MoodImage.h"
#include "widget/OutlineShape.h"
#include "widget/ProgressCyl.h"
#include "widget/RefreshModel.h"
#include "widget/TrayMenu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace dayloom {
namespace {

constexpr int kWidth = 273;
constexpr int kTwoDayHeight = 392;
constexpr int kNextDayHeight = 257;
constexpr int kNextDayDrop = 135; // the next-day layout hangs this much lower, bottom edge in place
constexpr int kOutlineHeight = 41;
constexpr int kOutlineInset = 5;
// Between the weekday's left end and its outline: the Russian names leave
// 8 to 18 pixels; an outline leaving more than this is drawn for another name.
constexpr int kLooseOutlineGap = 30;
constexpr int kOwnOutlineGap = 12;
constexpr int kCaptionBottomGap = 24;
constexpr int kBarBottomGap = 1;
constexpr int kLessonLineStep = 21; // matches the spacing of the mood pictures
// The right-hand column from the progress bar's left edge: the weekday, the
// captions (all right-aligned) and the bar are drawn there, whatever the day;
// the rest of the window may be see-through.
constexpr int kDrawnLeft = 110;

void writeVersionStamp(const DataFolder& folder)
{
    const QString name = folder.file(files::kVersionStamp);
    const QByteArray version = QByteArrayLiteral(DAYLOOM_WIDGET_VERSION);
    // Read only when it is a regular file: a pipe there must not hold the
    // widget before its window. Anything else is replaced by the stamp.
    OpenFailure failure;
    if (std::FILE* existing = openRegularFile(name, &failure)) {
        char bytes[64];
        const size_t got = std::fread(bytes, 1, sizeof bytes, existing);
        std::fclose(existing);
        if (QByteArrayView(bytes, qsizetype(got)) == version)
            return;
    }
    saveFileAtomically(name, version);
}

} // namespace

WidgetWindow::WidgetWindow(const DataFolder& folder, MoodMarks& moodMarks, QWidget* parent)
    : QWidget(parent), moodMarks_(moodMarks), data_(folder), folder_(folder.path() + QLatin1Char('/'))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    setWindowIcon(art::appIcon());
    // Before anything makes the native window: it picks the window's visual.
    seeThrough_ = new SeeThrough(this, [this] { guarded([this] { updateShape(); }); });

    look_.place = QPoint(737, 335);
    positionTop_ = look_.place.y();
    shownPlace_ = placeOnScreen(QRect(look_.place, QSize(kWidth, 358)));
    setGeometry(QRect(shownPlace_, QSize(kWidth, 358)));
    buildControls();

    refreshTimer_ = new QTimer(this);
    refreshTimer_->setObjectName(QStringLiteral("Timer1"));
    refreshTimer_->setInterval(1000);
    connect(refreshTimer_, &QTimer::timeout, this, [this] {
        if (intervalMs_ > 0)
            refresh();
    });
    positionTimer_ = new QTimer(this);
    positionTimer_->setObjectName(QStringLiteral("Timer2"));
    positionTimer_->setInterval(1000);
    connect(positionTimer_, &QTimer::timeout, this, &WidgetWindow::savePosition);
    clockTimer_ = new WallClockTimer(this);
    clockTimer_->setObjectName(QStringLiteral("clockTimer"));
    connect(clockTimer_, &WallClockTimer::timeout, this, &WidgetWindow::followClock);

    // A place no screen shows any more (a monitor unplugged, a smaller mode)
    // is left for the nearest screen at once, not at the next refresh.
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        QTimer::singleShot(0, this, [this] { guarded([this] { present(); }); });
    });
    connect(qApp, &QGuiApplication::screenRemoved, this,
            [this] { QTimer::singleShot(0, this, [this] { guarded([this] { present(); }); }); });

    trayMenu_ = new TrayMenu(this);
    connectMenu();

    settle();
    updateShape();
    describe();
}

WidgetWindow::~WidgetWindow() = default;

void WidgetWindow::buildControls()
{
    const QColor windowText = colorFromStored(kWindowTextColor);
    // The weekday is drawn a little narrower, so every weekday name fits its outline.
    labels_[Weekday] = new KeyLabel("Label1", {164, 0, 104, 37}, KeyLabel::keyedFont(32, false, 88), Qt::red,
                                    tr("Loading", "the weekday before the first refresh, cut short"), this);
    outline_ = new OutlineShape("Shape1", {135, 0, 138, kOutlineHeight}, this);
    labels_[WeekCaption] =
        new KeyLabel("Label5", {162, 39, 111, 29}, KeyLabel::keyedFont(24), windowText, tr("Loading"), this);
    labels_[UpperHeading] =
        new KeyLabel("Label4", {183, 66, 87, 24}, KeyLabel::keyedFont(19), windowText, tr("loading"), this);
    labels_[UpperLessons] =
        new KeyLabel("Label2", {163, 97, 77, 20}, KeyLabel::keyedFont(16), Qt::white, tr("Loading"), this);
    auto& upper = moodImages_[size_t(Block::Upper)];
    upper[0] = new MoodImage("Image1", {243, 96}, this);
    upper[1] = new MoodImage("Image2", {243, 117}, this);
    upper[2] = new MoodImage("Image3", {243, 139}, this);
    upper[3] = new MoodImage("Image4", {243, 160}, this);
    labels_[LowerHeading] =
        new KeyLabel("Label7", {183, 201, 87, 24}, KeyLabel::keyedFont(19), windowText, tr("loading"), this);
    labels_[LowerLessons] =
        new KeyLabel("Label6", {163, 232, 77, 20}, KeyLabel::keyedFont(16), Qt::white, tr("Loading"), this);
    // Slot order; the object names of the first two were given the other way round.
    auto& lower = moodImages_[size_t(Block::Lower)];
    lower[0] = new MoodImage("Image6", {242, 231}, this);
    lower[1] = new MoodImage("Image5", {242, 252}, this);
    lower[2] = new MoodImage("Image7", {242, 274}, this);
    lower[3] = new MoodImage("Image8", {242, 295}, this);
    labels_[ProgressCaption] = new KeyLabel("Label3", {111, 318, 162, 16}, KeyLabel::keyedFont(13, true), Qt::white,
                                            tr("Until the weekend"), this);
    // The countdown: in the gap between the two blocks, where nothing else is
    // drawn; hidden (so outside the window's shape) while there is none.
    bellLabel_ = new KeyLabel("bellLabel", {111, 184, 159, 16}, KeyLabel::keyedFont(13), Qt::white, QString(), this);
    bellLabel_->hide();
    weekProgress_ = new ProgressCyl("progressbar1", {110, 335, 161, 22}, this);
    labels_[UpperLessons]->setLineStep(kLessonLineStep);
    labels_[LowerLessons]->setLineStep(kLessonLineStep);

    // For screen readers: roles, and the children in reading order (the
    // countdown, made last, reads after today's lessons).
    CaptionAccessible::installFactory();
    labels_[Weekday]->setReading(KeyLabel::Reading::Heading);
    labels_[UpperHeading]->setReading(KeyLabel::Reading::Heading);
    labels_[LowerHeading]->setReading(KeyLabel::Reading::Heading);
    labels_[UpperLessons]->setReading(KeyLabel::Reading::List);
    labels_[LowerLessons]->setReading(KeyLabel::Reading::List);
    bellLabel_->stackUnder(labels_[LowerHeading]);

    for (size_t n = 0; n < CaptionCount; ++n) {
        look_.captions[n] = labels_[n]->caption();
        look_.colors[n] = labels_[n]->color();
    }
    look_.outlineColor = outline_->penColor();
    for (auto& block : look_.marks)
        block.fill(MoodImage::kNone);
}

void WidgetWindow::connectMenu()
{
    auto opens = [this](QDialog* WidgetWindow::*dialog, DialogKind kind, bool pausing) {
        return [this, dialog, kind, pausing] {
            guarded([this, dialog, kind, pausing] {
                if (!(this->*dialog) && makeDialog_)
                    this->*dialog = makeDialog_(kind);
                openDialog(this->*dialog, pausing);
            });
        };
    };
    connect(trayMenu_, &TrayMenu::settingsChosen, this, opens(&WidgetWindow::settings_, DialogKind::Settings, true));
    connect(trayMenu_, &TrayMenu::moveModeChosen, this, &WidgetWindow::toggleMoveMode);
    connect(trayMenu_, &TrayMenu::lessonEditorChosen, this,
            opens(&WidgetWindow::lessonEditor_, DialogKind::LessonEditor, true));
    connect(trayMenu_, &TrayMenu::moodEditorChosen, this,
            opens(&WidgetWindow::moodEditor_, DialogKind::MoodEditor, true));
    connect(trayMenu_, &TrayMenu::bellTimesChosen, this, opens(&WidgetWindow::bellTimes_, DialogKind::BellTimes, true));
    connect(trayMenu_, &TrayMenu::historyChosen, this, opens(&WidgetWindow::history_, DialogKind::History, false));
    connect(trayMenu_, &TrayMenu::refreshChosen, this, &WidgetWindow::refresh);
    connect(trayMenu_, &TrayMenu::updateChosen, this, &WidgetWindow::startUpdater);
    connect(trayMenu_, &TrayMenu::aboutChosen, this, opens(&WidgetWindow::about_, DialogKind::About, false));
    connect(trayMenu_, &TrayMenu::closeChosen, this, &WidgetWindow::fadeOutAndClose);
    connect(trayMenu_, &TrayMenu::iconDoubleClicked, this, &WidgetWindow::toggleShown);
}

void WidgetWindow::setDialogs(QDialog* settings, QDialog* about, QDialog* moodEditor, QDialog* lessonEditor)
{
    settings_ = settings;
    about_ = about;
    moodEditor_ = moodEditor;
    lessonEditor_ = lessonEditor;
    trayMenu_->enableDialogs(settings_, about_, moodEditor_, lessonEditor_);
}

void WidgetWindow::setBellTimesDialog(QDialog* bellTimes)
{
    bellTimes_ = bellTimes;
    trayMenu_->enableBellTimes(bellTimes_);
}

void WidgetWindow::setDialogMaker(std::function<QDialog*(DialogKind)> make)
{
    makeDialog_ = std::move(make);
    settings_ = about_ = moodEditor_ = lessonEditor_ = bellTimes_ = nullptr;
    const bool on = bool(makeDialog_);
    trayMenu_->enableDialogs(on, on, on, on);
    trayMenu_->enableBellTimes(on);
}

// ---- the refresh ----------------------------------------------------------

void WidgetWindow::refresh()
{
    closeRequested_ = false;
    guarded([this] {
        // Whatever the steps got to, the window shows it before any error is reported.
        struct PresentOnExit {
            WidgetWindow* form;
            ~PresentOnExit() { form->present(); }
        } presentOnExit{this};
        refreshSteps();
    });
    if (closeRequested_) {
        closeRequested_ = false;
        // The weekend's close is a quit like "Close": unsaved edits are asked about first.
        if (passQuitCheck())
            close();
    }
}

void WidgetWindow::refreshSteps()
{
    lower();
    const QDateTime now = Clock::currentDateTime();
    RefreshResult result;
    std::exception_ptr readFailure;
    try {
        runRefresh(folder_, now, {weekParity_, weekend_}, moodMarks_, result);
    } catch (...) {
        readFailure = std::current_exception();
    }
    // What was read before a failure takes effect all the same; a failure of
    // the day view itself is the one reported.
    bells_ = result.bells;
    if (result.inputs)
        dayInputs_ = std::move(result.inputs);
    try {
        applyRefresh(result);
    } catch (...) {
        readFailure = std::current_exception();
    }
    followDay(now);
    if (readFailure)
        std::rethrow_exception(readFailure);
}

void WidgetWindow::followClock()
{
    const QDateTime now = Clock::currentDateTime();
    // The layout hour or the day change has come, or the clock was set back
    // before the view's moment: the view changes.
    if (!viewChangeAt_.isValid() || now >= viewChangeAt_ || now < viewComputedAt_) {
        if (refreshTimer_->isActive()) {
            refresh();
            return;
        }
        // A dialog holds the refresh of the files, not the day: the next
        // morning's lessons, marks and reminders still come.
        guarded([this, now] {
            struct PresentOnExit {
                WidgetWindow* form;
                ~PresentOnExit() { form->present(); }
            } presentOnExit{this};
            recomputeDay(now);
        });
        return;
    }
    guarded([this, now] {
        showBells(now);
        present();
    });
}

void WidgetWindow::recomputeDay(const QDateTime& now)
{
    if (!dayInputs_) {
        followDay(now); // no refresh got as far as the lessons: nothing to show anew
        return;
    }
    RefreshResult result;
    // Today's lessons that do not fit the bell times were reported by the
    // refresh that read them.
    (void)computeDay(now, *dayInputs_, moodMarks_, result);
    bells_ = result.bells;
    look_.weekday = result.weekday;
    look_.captions[Weekday] = weekdayName(result.weekday);
    look_.captions[UpperLessons] = result.hourCaption;
    look_.lessonsShown[size_t(Block::Upper)] = false;
    std::exception_ptr failure;
    try {
        applyView(result);
    } catch (...) {
        failure = std::current_exception();
    }
    // The weekend's close waits for the refresh that the closing dialog runs:
    // the program does not end under a dialog the student is editing in.
    closeRequested_ = false;
    followDay(now);
    if (failure)
        std::rethrow_exception(failure);
}

void WidgetWindow::followDay(const QDateTime& now)
{
    viewChangeAt_ = nextViewChange(now, bells_);
    viewComputedAt_ = now;
    showBells(now);
    Q_EMIT bellScheduleChanged(bells_);
}

void WidgetWindow::showBells(const QDateTime& now)
{
    // Only the two-day layout shows today's lessons, in the upper block.
    BellStatus status;
    if (bells_ && layout_ == Layout::TwoDay)
        status = bells_->statusAt(now);
    const bool shown = status.phase != BellStatus::Phase::Idle;
    look_.markedLine = shown ? status.slot - 1 : -1;
    look_.bellText = shown ? status.text : QString();
    // One timer to the wall-clock moment of the next change: the countdown's
    // next step, or the view's next layout hour or day change.
    QDateTime next = viewChangeAt_;
    if (shown && status.nextChange.isValid() && (!next.isValid() || status.nextChange < next))
        next = status.nextChange;
    clockTimer_->start(next, now);
}

void WidgetWindow::applyRefresh(const RefreshResult& result)
{
    look_.weekday = result.weekday;
    look_.captions[Weekday] = weekdayName(result.weekday);
    look_.captions[UpperLessons] = result.hourCaption;
    look_.lessonsShown[size_t(Block::Upper)] = false;

    // The stored colours in file order; one colour serves both headings and both lesson lists.
    const std::array<std::vector<QColor*>, 6> colourTargets{{
        {&look_.colors[Weekday]},
        {&look_.outlineColor},
        {&look_.colors[WeekCaption]},
        {&look_.colors[UpperHeading], &look_.colors[LowerHeading]},
        {&look_.colors[UpperLessons], &look_.colors[LowerLessons]},
        {&look_.colors[ProgressCaption]},
    }};
    for (size_t i = 0; i < result.colours.size(); ++i) {
        if (!result.colours[i])
            continue;
        for (QColor* target : colourTargets[i])
            *target = colorFromStored(*result.colours[i]);
    }
    if (result.intervalSeconds)
        setInterval(*result.intervalSeconds);
    if (result.weekParity)
        weekParity_ = *result.weekParity;
    if (result.opacity)
        look_.opacity = *result.opacity;
    if (result.weekend)
        weekend_ = *result.weekend;

    if (result.left) {
        look_.place.setX(*result.left);
        savedPlace_ = QPoint(INT_MIN, INT_MIN);
    }
    if (result.top) {
        positionTop_ = *result.top;
        look_.place.setY(positionTop_);
        placedDrop_ = 0;
    }
    applyView(result);
}

void WidgetWindow::applyView(const RefreshResult& result)
{
    if (!result.view)
        return;
    for (const DayOutput& output : result.view->outputs)
        apply(output);
    if (result.view->failure)
        throw *result.view->failure;
}

void WidgetWindow::setInterval(qint32 value)
{
    // Seconds to milliseconds in 32 bits, wrapping as the stored format always
    // has. A product of 0 or less means no periodic refresh; the timer is then
    // parked on its longest interval, so a resume by a dialog or a repaint does
    // not make it fire either.
    const qint32 ms = qint32(quint32(value) * 1000u);
    if (ms == intervalMs_)
        return; // the running countdown goes on
    intervalMs_ = ms;
    refreshTimer_->setInterval(ms > 0 ? ms : std::numeric_limits<int>::max());
}

void WidgetWindow::apply(const DayOutput& output)
{
    std::visit(
        [this](const auto& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, view::WeekCaption>) {
                look_.captions[WeekCaption] = o.text;
            } else if constexpr (std::is_same_v<T, view::LayoutChoice>) {
                layout_ = o.layout;
                if (o.layout == Layout::TwoDay) {
                    look_.lowerBlockShown = true;
                    look_.height = kTwoDayHeight;
                    look_.place.setY(positionTop_);
                    placedDrop_ = 0;
                } else {
                    look_.lowerBlockShown = false;
                    look_.height = kNextDayHeight;
                    look_.place.setY(positionTop_ + kNextDayDrop);
                    placedDrop_ = kNextDayDrop;
                }
            } else if constexpr (std::is_same_v<T, view::Heading>) {
                look_.captions[o.block == Block::Upper ? UpperHeading : LowerHeading] = o.text;
            } else if constexpr (std::is_same_v<T, view::Outline>) {
                look_.outlineWidth = o.width;
                look_.outlineLeft = o.left;
            } else if constexpr (std::is_same_v<T, view::Lessons>) {
                look_.captions[o.block == Block::Upper ? UpperLessons : LowerLessons] = o.text;
                look_.lessonsShown[size_t(o.block)] = true;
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

void WidgetWindow::setPictures(Block block, const std::array<qint32, 4>& marks)
{
    for (size_t slot = 0; slot < 4; ++slot) {
        const qint32 mark = marks[slot];
        // A negative mark is a slot without a chosen picture: it shows none.
        // Above 11 there is no picture, and moodPicture fails the refresh.
        const QPixmap picture = mark < 0 ? QPixmap() : art::moodPicture(mark);
        look_.marks[size_t(block)][slot] = mark < 0 ? MoodImage::kNone : mark;
        look_.pictures[size_t(block)][slot] = picture;
    }
}

void WidgetWindow::present()
{
    bool changed = false;
    for (size_t n = 0; n < CaptionCount; ++n) {
        changed |= labels_[n]->setCaption(look_.captions[n]);
        changed |= labels_[n]->setColor(look_.colors[n]);
    }
    // Each day's outline is drawn for the Russian name of the day. A name
    // that would not fit it, or would leave it half empty (in another
    // language: "Wednesday" is long, "Friday" short), gets an outline drawn
    // round itself instead, as wide as the Russian names leave theirs.
    KeyLabel* weekday = labels_[Weekday];
    int outlineLeft = look_.outlineLeft;
    const int gap = weekday->rightEdge() - weekday->naturalWidth() - outlineLeft;
    if (!look_.captions[Weekday].isEmpty() && (gap < kOutlineInset || gap > kLooseOutlineGap))
        outlineLeft = std::max(0, weekday->rightEdge() - weekday->naturalWidth() - kOwnOutlineGap);
    const int outlineWidth = outlineLeft == look_.outlineLeft ? look_.outlineWidth : kWidth - outlineLeft;
    // The weekday stays inside its outline, clear of its rounded pen.
    changed |= weekday->setMaxWidth(weekday->rightEdge() - outlineLeft - kOutlineInset);
    changed |= outline_->setPenColor(look_.outlineColor);
    const QRect outline(outlineLeft, 0, outlineWidth, kOutlineHeight);
    if (outline_->geometry() != outline) {
        outline_->setGeometry(outline);
        changed = true;
    }
    for (size_t block = 0; block < 2; ++block) {
        for (size_t slot = 0; slot < 4; ++slot)
            changed |= moodImages_[block][slot]->setPicture(look_.marks[block][slot], look_.pictures[block][slot]);
    }
    QList<QWidget*> lowerBlock{labels_[LowerHeading], labels_[LowerLessons]};
    for (MoodImage* image : moodImages_[size_t(Block::Lower)])
        lowerBlock << image;
    for (QWidget* w : lowerBlock) {
        if (w->isHidden() == look_.lowerBlockShown) {
            w->setVisible(look_.lowerBlockShown);
            changed = true;
        }
    }
    changed |= weekProgress_->setPosition(look_.progress);
    changed |= labels_[UpperLessons]->setMarkedLine(look_.markedLine, look_.colors[Weekday]);
    // The countdown counts only while it shows: without bell times nothing changes.
    const bool bellShown = !look_.bellText.isEmpty();
    const bool bellChanged = bellLabel_->setCaption(look_.bellText) | bellLabel_->setColor(look_.colors[UpperLessons]);
    if (bellLabel_->isHidden() == bellShown) {
        bellLabel_->setVisible(bellShown);
        changed = true;
    } else if (bellShown) {
        changed |= bellChanged;
    }

    QRect wanted(look_.place, QSize(kWidth, look_.height));
    if (size() != wanted.size())
        changed = true;
    wanted.moveTopLeft(placeOnScreen(wanted));
    shownPlace_ = wanted.topLeft();
    if (geometry() != wanted)
        setGeometry(wanted);
    if (qRound(windowOpacity() * 255) != look_.opacity)
        setOpacity255(this, look_.opacity);
    if (changed)
        updateShape();
    describe();
}

void WidgetWindow::describe()
{
    // The lessons are painted, not text a screen reader finds: each block
    // and the window say them in words, with the day they belong to.
    const bool known = look_.weekday >= Qt::Monday && look_.weekday <= Qt::Sunday;
    const int tomorrow = known ? look_.weekday % 7 + 1 : 0;
    const auto readOut = [this](Caption heading, Caption lessons, int day, Block block) {
        const QString name = weekdayName(day);
        const QString said = name.isEmpty() ? look_.captions[heading] : tr("%1, %2").arg(look_.captions[heading], name);
        if (!look_.lessonsShown[size_t(block)])
            return said;
        const QString& text = look_.captions[lessons];
        if (!text.contains(QChar(u'\r')))
            return tr("%1: %2").arg(said, text); // a day off or the holidays
        QStringList list;
        const QStringList lines = text.split(QChar(u'\r'));
        for (qsizetype n = 0; n < lines.size(); ++n) {
            if (!lines[n].trimmed().isEmpty())
                list << QStringLiteral("%1. %2").arg(QString::number(n + 1), lines[n]);
        }
        return tr("%1: %2").arg(said, list.isEmpty() ? tr("no lessons") : list.join(QStringLiteral(", ")));
    };
    const bool twoDay = look_.lowerBlockShown;
    const QString upper = readOut(UpperHeading, UpperLessons, twoDay ? look_.weekday : tomorrow, Block::Upper);
    const QString lower = twoDay ? readOut(LowerHeading, LowerLessons, tomorrow, Block::Lower) : QString();
    const auto say = [](QWidget* w, const QString& name, const QString& description) {
        if (w->accessibleName() != name)
            w->setAccessibleName(name);
        if (w->accessibleDescription() != description)
            w->setAccessibleDescription(description);
    };
    say(labels_[UpperLessons], look_.captions[UpperHeading], upper);
    say(labels_[LowerLessons], look_.captions[LowerHeading], lower);
    say(this, tr("Timetable"), twoDay ? upper + u'\n' + lower : upper);
    // A lesson's smiley, by its lesson; a slot without one says nothing.
    for (size_t block = 0; block < 2; ++block) {
        for (size_t slot = 0; slot < 4; ++slot) {
            const bool shown = look_.marks[block][slot] != MoodImage::kNone;
            say(moodImages_[block][slot], shown ? tr("Smiley of lesson %1").arg(slot + 1) : QString(), QString());
        }
    }
    // The bar reads as what its caption says, with the share of the week gone.
    say(weekProgress_, look_.captions[ProgressCaption], tr("%1%").arg(look_.progress));
}

QPoint WidgetWindow::placeOnScreen(const QRect& wanted) const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QRect drawn = wanted.adjusted(kDrawnLeft, 0, 0, 0);
    QScreen* nearest = nullptr;
    double nearestDistance = 0;
    QScreen* most = nullptr; // the screen that shows most of it
    qint64 mostShown = 0;
    for (QScreen* screen : screens) {
        const QRect g = screen->geometry();
        if (g.contains(drawn))
            return wanted.topLeft(); // wholly there: the student's place stands
        const QRect common = g.intersected(drawn);
        const qint64 shown = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (shown > mostShown) {
            most = screen;
            mostShown = shown;
        }
        const int dx = std::max({0, g.left() - drawn.right(), drawn.left() - g.right()});
        const int dy = std::max({0, g.top() - drawn.bottom(), drawn.top() - g.bottom()});
        const double distance = std::hypot(double(dx), double(dy));
        if (!nearest || distance < nearestDistance) {
            nearest = screen;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return wanted.topLeft(); // no screen at all: nothing to show it on
    // Partly shown (a negative Y typed in Settings, a drag past an edge): a
    // weekday or a lesson cut off reads as a wrong timetable, so it is
    // wholly on the screen that shows most of it, the nearest when none does.
    if (most)
        nearest = most;
    // Wholly on the nearest screen, moved no further than it takes; the file
    // keeps the student's place until the next save.
    const QRect area = nearest->availableGeometry().isEmpty() ? nearest->geometry() : nearest->availableGeometry();
    const int x = std::max(area.left(), std::min(wanted.left(), area.right() + 1 - wanted.width()));
    const int y = std::max(area.top(), std::min(wanted.top(), area.bottom() + 1 - wanted.height()));
    return {x, y};
}

void WidgetWindow::watchScreen(QScreen* screen)
{
    auto place = [this] { QTimer::singleShot(0, this, [this] { guarded([this] { present(); }); }); };
    connect(screen, &QScreen::geometryChanged, this, place);
    connect(screen, &QScreen::availableGeometryChanged, this, place);
}

void WidgetWindow::updateShape()
{
    grabbing_ = true; // the grab paints the window once more; that paint is no repaint
    seeThrough_->update();
    grabbing_ = false;
}

// ---- creation and repaint ------------------------------------------------

void WidgetWindow::settle()
{
    guarded([this] {
        // No caption, no frame: the window flags set at construction cover it.
        trayMenu_->attachToIcon();
        // A refresh an open dialog holds stays held: the dialog resumes it when it closes.
        if (!refreshTimer_->isActive() && !(refreshHeld_ && refreshHeld_()))
            refreshTimer_->start();
        // No taskbar button: sent with every show (showEvent).
        positionTimer_->stop();
        setInputTransparent(true);
        writeVersionStamp(data_);
    });
}

void WidgetWindow::paintEvent(QPaintEvent*)
{
    // Nothing of its own: the background is transparent, only the controls draw.
    if (grabbing_ || settleQueued_)
        return;
    // After the paint, not inside it: settle() may open an error box.
    settleQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            settleQueued_ = false;
            settle();
        },
        Qt::QueuedConnection);
}

void WidgetWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The progress caption and bar keep their distance to the bottom edge.
    KeyLabel* caption = labels_[ProgressCaption];
    caption->move(caption->x(), height() - kCaptionBottomGap - caption->height());
    weekProgress_->move(weekProgress_->x(), height() - kBarBottomGap - weekProgress_->height());
}

void WidgetWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    QTimer::singleShot(0, this, [this] {
        setSkipTaskbar(this);
        lower();
    });
}

void WidgetWindow::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    Q_EMIT closed();
}

void WidgetWindow::setInputTransparent(bool on)
{
    // On the native window, so the window stays mapped (a change of the
    // widget's flags would unmap and re-map it).
    if (QWindow* w = windowHandle()) {
        if (w->flags().testFlag(Qt::WindowTransparentForInput) != on)
            w->setFlag(Qt::WindowTransparentForInput, on);
    }
    // Taking clicks, it takes them only where it draws; Qt's switch above
    // gives the whole window back its input first.
    grabbing_ = true;
    seeThrough_->setTakesClicks(!on);
    grabbing_ = false;
}

// ---- dragging and move mode ----------------------------------------------

void WidgetWindow::mousePressEvent(QMouseEvent* e)
{
    pressPos_ = e->globalPosition().toPoint();
    dragArmed_ = e->button() == Qt::LeftButton;
}

void WidgetWindow::mouseReleaseEvent(QMouseEvent*)
{
    dragArmed_ = false;
}

void WidgetWindow::mouseMoveEvent(QMouseEvent* e)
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
    dragged_ = true; // the student's gesture, whether or not the window manager takes the move
    startSystemMove();
}

bool WidgetWindow::startSystemMove()
{
    QWindow* w = windowHandle();
    return w && w->startSystemMove();
}

void WidgetWindow::toggleMoveMode()
{
    moveMode_ = !moveMode_;
    dragged_ = false;
    setInputTransparent(!moveMode_);
    if (moveMode_) {
        saveCount_ = 0;      // every move mode lasts at most 60 saves
        moveChange_.reset(); // each move is a change of its own in the history
        positionTimer_->start();
    } else {
        positionTimer_->stop();
    }
    trayMenu_->showMoveMode(moveMode_);
}

void WidgetWindow::savePosition()
{
    guarded([this] {
        // Only a place the student dragged the widget to is saved: a move the
        // window manager made alone is not, and the window
        // standing where the refresh put it says nothing new, whatever that
        // refresh got to (a failed one may have stopped before the layout).
        // The file holds the two-day layout's top, so the drop that the
        // window carries now comes off.
        const QPoint at = pos();
        if (dragged_ && at != shownPlace_ && at != savedPlace_) {
            const QByteArray bytes = positionBytes(QString::number(at.x()), QString::number(at.y() - placedDrop_));
            if (moveChange_) {
                moveChange_->saveAgain(files::kPosition, bytes);
            } else {
                auto change = std::make_unique<Change>(data_, tr("Move: place saved"));
                change->save(files::kPosition, bytes);
                change->commit();
                moveChange_ = std::move(change);
            }
            savedPlace_ = at;
        }
        ++saveCount_;
        if (saveCount_ == 60)
            toggleMoveMode();
    });
}

// ---- tray menu -------------------------------------------------------------

void WidgetWindow::openDialog(QDialog* dialog, bool pausing)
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
        refreshTimer_->stop();
    setOpacity255(dialog, 255);
    // Shown without a modal event loop of its own: a modal dialog would keep
    // the tray icon from answering until it closes. The dialog pauses and
    // resumes the widget itself; the command has nothing to do afterwards.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void WidgetWindow::startUpdater()
{
    // No arguments: the updater finds the program folder where it lies.
    guarded([this] {
        const QString program = folder_ + QStringLiteral("upgrade");
        if (!QProcess::startDetached(program, {}, data_.path()))
            throw Error(tr("The updater could not be started: %1 is missing or cannot be run. Unpack the "
                           "program folder again.")
                            .arg(QDir::toNativeSeparators(program)));
    });
}

void WidgetWindow::setQuitCheck(std::function<bool()> mayQuit)
{
    mayQuit_ = std::move(mayQuit);
}

void WidgetWindow::setRefreshHold(std::function<bool()> held)
{
    refreshHeld_ = std::move(held);
}

bool WidgetWindow::passQuitCheck()
{
    // "Close" chosen again while the question about unsaved changes is open.
    if (askingToQuit_)
        return false;
    if (!mayQuit_)
        return true;
    askingToQuit_ = true;
    bool mayQuit = false;
    guarded([this, &mayQuit] { mayQuit = mayQuit_(); });
    askingToQuit_ = false;
    return mayQuit;
}

void WidgetWindow::fadeOutAndClose()
{
    if (!passQuitCheck())
        return;
    // 254 down to 0 with no pause, closing at 2; the program ends once this returns.
    fadeOut(this, [this] { close(); });
    setOpacity255(this, 255);
}

void WidgetWindow::toggleShown()
{
    if (isVisible()) {
        hide();
    } else {
        show();
        lower();
    }
}

void WidgetWindow::popUpMenuBesideWidget()
{
    // Beside what is drawn, the part of the window a student sees.
    QRect drawn = childrenRect();
    if (drawn.isEmpty())
        drawn = rect().adjusted(kDrawnLeft, 0, 0, 0);
    trayMenu_->popUpBeside(drawn.translated(geometry().topLeft()));
}

} // namespace dayloom
