/*
 * Builds the desktop widget window and wires its parts together. The constructor creates the view,
 * then the placement sized from the view, then the schedule that uses both, then the tray menu,
 * and connects their signals before the first settle(). Tray-menu choices reach the commands
 * object inside guarded lambdas. That object is either the one given or one owned here, and each
 * call also hands it the window, the schedule's refresh timer and a refresh callback. Each paint
 * queues at most one settle(), and mouse events go to the placement, which decides when a press
 * and a move become a system move.
 */
#include "widget/WidgetWindow.h"

#include "art/Pictures.h"
#include "data/DataFiles.h"
#include "io/AtomicFile.h"
#include "io/RegularFile.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "ui/ErrorReporter.h"
#include "version.h"
#include "widget/TrayMenu.h"
#include "widget/WidgetCommands.h"
#include "widget/WidgetPlacement.h"
#include "widget/WidgetSchedule.h"
#include "widget/WidgetView.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace dayloom {
namespace {

// Rewrites the stamp only when the bytes read differ from the built-in version. A missing or
// unopenable file falls through to the atomic save. A stamp with a trailing line end is also
// rewritten: for a five-byte version, a six-byte file gives got = 6, which never equals it.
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

// ownCommands_ is declared before commands_, so it already exists when commands_ binds to it. With
// null commands, a WidgetCommands on this folder is made and owned here; otherwise the given one
// is only referenced.
WidgetWindow::WidgetWindow(const DataFolder& folder, MoodMarks& moodMarks, WidgetCommands* commands)
    : ownCommands_(commands ? nullptr : std::make_unique<WidgetCommands>(folder))
    , commands_(commands ? *commands : *ownCommands_)
    , data_(folder)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    // Staying on the bottom keeps the widget under other windows; showEvent lowers it again after
    // each show.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    setWindowIcon(art::appIcon());

    // Made first because the placement takes its size and the schedule takes the view and the
    // placement.
    view_ = std::make_unique<WidgetView>(*this);
    placement_ = new WidgetPlacement(*this, folder, view_->size());
    schedule_ = new WidgetSchedule(*this, folder, moodMarks, *view_, *placement_, commands_);
    trayMenu_ = new TrayMenu(this);
    connectParts();
    connectMenu();

    // Runs once before the window is shown; later paints queue it again.
    settle();
    view_->updateShape();
    view_->describe();
}

WidgetWindow::~WidgetWindow() = default;

void WidgetWindow::connectParts()
{
    connect(schedule_, &WidgetSchedule::bellScheduleChanged, this, &WidgetWindow::bellScheduleChanged);
    // The view and the tray menu follow the placement's signal, not the menu choice, so both match
    // the placement's actual mode.
    connect(placement_, &WidgetPlacement::moveModeChanged, this, [this](bool on) {
        view_->takeClicks(on);
        trayMenu_->showMoveMode(on);
    });
    // After the change, not inside it: the screens settle first.
    connect(placement_, &WidgetPlacement::screensChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { guarded([this] { present(); }); }); });
}

void WidgetWindow::connectMenu()
{
    using Kind = WidgetCommands::DialogKind;
    // Makes one slot per dialog kind. The kind is captured by value, so each slot keeps its own
    // kind after this lambda returns.
    auto opens = [this](Kind kind) {
        return [this, kind] {
            guarded([this, kind] {
                commands_.openDialog(kind, {this, schedule_->refreshTimer(), [this] { refresh(); }});
            });
        };
    };
    // Entries the commands do not offer are not enabled.
    trayMenu_->enableDialogs(commands_.offers(Kind::Settings), commands_.offers(Kind::About),
                             commands_.offers(Kind::MoodEditor), commands_.offers(Kind::LessonEditor));
    trayMenu_->enableBellTimes(commands_.offers(Kind::BellTimes));
    connect(trayMenu_, &TrayMenu::settingsChosen, this, opens(Kind::Settings));
    // Goes straight to the placement, without guarded().
    connect(trayMenu_, &TrayMenu::moveModeChosen, placement_, &WidgetPlacement::toggleMoveMode);
    connect(trayMenu_, &TrayMenu::lessonEditorChosen, this, opens(Kind::LessonEditor));
    connect(trayMenu_, &TrayMenu::moodEditorChosen, this, opens(Kind::MoodEditor));
    connect(trayMenu_, &TrayMenu::bellTimesChosen, this, opens(Kind::BellTimes));
    connect(trayMenu_, &TrayMenu::historyChosen, this, opens(Kind::History));
    // main.cpp ties the same menu choice to the class timetable check as well.
    connect(trayMenu_, &TrayMenu::refreshChosen, this, &WidgetWindow::refresh);
    connect(trayMenu_, &TrayMenu::updateChosen, this, [this] { commands_.startUpdater(); });
    connect(trayMenu_, &TrayMenu::aboutChosen, this, opens(Kind::About));
    // The commands fade the window out and close it; closeEvent then emits closed().
    connect(trayMenu_, &TrayMenu::closeChosen, this, [this] { commands_.fadeOutAndClose(*this); });
    connect(trayMenu_, &TrayMenu::iconDoubleClicked, this, &WidgetWindow::toggleShown);
}

void WidgetWindow::refresh()
{
    // The schedule does the reading; bellScheduleChanged is forwarded from it in connectParts().
    schedule_->refresh();
}

void WidgetWindow::present()
{
    view_->present(*placement_);
}

// ---- creation and repaint ------------------------------------------------

void WidgetWindow::settle()
{
    // Runs each step under guarded(), so a throwing step is reported and the later steps in the
    // block are skipped.
    guarded([this] {
        // No caption, no frame: the window flags set at construction cover it.
        trayMenu_->attachToIcon();
        schedule_->resume();
        // No taskbar button: sent with every show (showEvent).
        placement_->stopSaving();
        view_->takeClicks(false);
        // Repeated settles after paints only read the stamp, because writeVersionStamp returns
        // early when it matches.
        writeVersionStamp(data_);
    });
}

void WidgetWindow::paintEvent(QPaintEvent*)
{
    // Nothing of its own: the background is transparent, only the controls draw.
    if (view_->grabbing() || settleQueued_)
        return;
    // After the paint, not inside it: settle() may open an error box.
    settleQueued_ = true;
    // Queued so that settle() runs from the event loop after the paint returns. settleQueued_
    // keeps a burst of paints to one pending settle. It is cleared before settle() is called, so a
    // paint during settle can queue the next one.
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
    // After the base handler, so the view sees the new size.
    view_->followHeight();
}

void WidgetWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Runs from a zero timer after show() has returned, on every show, so each show drops the
    // taskbar button again and puts the window back under others.
    QTimer::singleShot(0, this, [this] {
        setSkipTaskbar(this);
        lower();
    });
}

void WidgetWindow::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // main.cpp connects this queued to quit(), so the close finishes before the loop ends.
    Q_EMIT closed();
}

// ---- dragging ----------------------------------------------------------------

void WidgetWindow::mousePressEvent(QMouseEvent* e)
{
    placement_->pressed(*e);
}

void WidgetWindow::mouseReleaseEvent(QMouseEvent*)
{
    placement_->released();
}

void WidgetWindow::mouseMoveEvent(QMouseEvent* e)
{
    // The placement decides from the press and the moves whether a drag starts; once it does, the
    // window manager carries out the move.
    if (placement_->moved(*e))
        startSystemMove();
}

bool WidgetWindow::startSystemMove()
{
    QWindow* w = windowHandle();
    // False when there is no native window yet or the platform does not support a system move.
    return w && w->startSystemMove();
}

// ---- tray menu -------------------------------------------------------------

void WidgetWindow::toggleShown()
{
    if (isVisible()) {
        hide();
    } else {
        // Showing also lowers, so the widget returns beneath other windows.
        show();
        lower();
    }
}

void WidgetWindow::popUpMenuBesideWidget()
{
    // Beside what is drawn, the part of the window a student sees.
    QRect drawn = childrenRect();
    // With no child widgets drawn, childrenRect() is empty, so the window rectangle minus its left
    // kDrawnLeft pixels takes its place.
    if (drawn.isEmpty())
        drawn = rect().adjusted(WidgetPlacement::kDrawnLeft, 0, 0, 0);
    // Shifted by the window's top-left from window coordinates to screen coordinates.
    trayMenu_->popUpBeside(drawn.translated(geometry().topLeft()));
}

} // namespace dayloom
