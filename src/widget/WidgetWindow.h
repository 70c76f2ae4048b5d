#pragma once
// The widget window: a frameless, see-through panel on the desktop showing
// the weekday, the week caption, the lessons of today and tomorrow with their
// mood pictures and the week progress. It lives in the tray; the tray menu
// opens the dialogs, refreshes, switches move mode, starts the updater and
// closes the program.
//
// Every handler runs through the error reporter: a failure is shown in a
// message box and the program goes on.

#include "data/Change.h"
#include "data/DataFolder.h"
#include "data/MoodMarks.h"
#include "widget/BellSchedule.h"
#include "widget/DayView.h"
#include "widget/RefreshModel.h"

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QScreen;
class QTimer;

namespace dayloom {

class KeyLabel;
class MoodImage;

class OutlineShape;
class ProgressCyl;
class SeeThrough;
class TrayMenu;
class WallClockTimer;

class WidgetWindow : public QWidget {
    Q_OBJECT

public:
    // `moodMarks` is the program's one copy of the mood marks: the refresh
    // reads smile.dat into it and the mood editor shares it. It must outlive
    // the window.
    // `folder` is the program folder: the refresh reads it, the position
    // saver writes it, the updater is started from it.
    WidgetWindow(const DataFolder& folder, MoodMarks& moodMarks, QWidget* parent = nullptr);
    ~WidgetWindow() override;

    // The four dialogs, created after this window. A null dialog leaves its
    // menu item disabled. The widget neither owns nor deletes them.
    void setDialogs(QDialog* settings, QDialog* about, QDialog* moodEditor, QDialog* lessonEditor);
    // The bell times dialog, paused and opened like the two editors.
    void setBellTimesDialog(QDialog* bellTimes);
    // Instead: the dialogs made at their first opening, which keeps the idle
    // widget small. `make` returns the dialog of that kind (not owned, kept
    // for later openings); an empty `make` disables the menu items again.
    enum class DialogKind { Settings, About, MoodEditor, LessonEditor, BellTimes, History };
    void setDialogMaker(std::function<QDialog*(DialogKind)> make);
    // Asked before "Close" quits: false keeps the program running (the
    // student went back to a dialog with unsaved changes, or its save failed).
    void setQuitCheck(std::function<bool()> mayQuit);
    // Whether an open dialog holds the refresh (it stopped the refresh timer
    // and starts it again when it closes): the repaint then leaves it stopped.
    void setRefreshHold(std::function<bool()> held);

    // Shows the tray menu beside the widget: what a second start of the
    // program and `Dayloom --menu` ask for, on every desktop (one without a
    // tray, or with one the keyboard cannot reach).
    void popUpMenuBesideWidget();
    // The tray menu, for the tests.
    TrayMenu* trayMenu() const { return trayMenu_; }

    // The refresh timer. Dialogs pause it with stop() and resume it with start().
    QTimer* refreshTimer() const { return refreshTimer_; }

    // The refresh: clock, the four data files, options, position, day view.
    void refresh();
    // What the clock timer runs, at each moment the widget changes by the
    // clock alone and whenever the wall clock was set: the day change and the
    // layout hours run a refresh (or, while a dialog holds the refresh of the
    // files, the day's part of it from what the last refresh read); between
    // them the lesson mark and countdown move on.
    void followClock();
    // The position saver: one save of poz.cfg per tick while in move mode.
    void savePosition();
    // Runs at creation and after every paint of the window: the tray menu,
    // the refresh timer, move mode off, the version stamp.
    void settle();
    void toggleMoveMode();

    // Module state that outlives a refresh.
    bool inMoveMode() const { return moveMode_; }
    int positionSaveCount() const { return saveCount_; }
    qint32 weekParity() const { return weekParity_; }
    WeekendDisplay weekendDisplay() const { return weekend_; }
    // The refresh interval last applied in milliseconds; 0 or less: no periodic refresh.
    qint32 refreshInterval() const { return intervalMs_; }
    Layout layout() const { return layout_; }
    // The single-shot timer armed to the next moment the widget changes by
    // the clock: the next layout hour or day change, or sooner the next step
    // of the lesson mark and countdown. Armed whatever the refresh interval.
    WallClockTimer* clockTimer() const { return clockTimer_; }
    // Where the window stands: the stored place, or the nearest screen's
    // when no screen shows that place.
    QPoint shownPlace() const { return shownPlace_; }

Q_SIGNALS:
    // After every refresh, with what it read of the bell times (none when
    // zvonki.dat is missing or the refresh failed before it).
    void bellScheduleChanged(const std::optional<BellSchedule>& schedule);

    // The window was closed (fade-out or weekend): the program ends.
    void closed();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    // Hands the drag to the window manager, which moves the window until the
    // button is released.
    virtual bool startSystemMove();

private:
    // The seven captions by role.
    enum Caption {
        Weekday,
        UpperLessons,
        ProgressCaption,
        UpperHeading,
        WeekCaption,
        LowerLessons,
        LowerHeading,
        CaptionCount
    };

    // What the window shows. The refresh writes here step by step; present()
    // then brings the controls in line, so a value that changes and changes
    // back within one refresh (the hour in the upper lessons, the top in the
    // next-day layout) costs no repaint and no new shape.
    struct Look {
        std::array<QString, CaptionCount> captions;
        std::array<QColor, CaptionCount> colors;
        QColor outlineColor;
        int outlineWidth = 138;
        int outlineLeft = 135;
        // Per block (upper, lower), per lesson slot.
        std::array<std::array<int, 4>, 2> marks{};
        std::array<std::array<QPixmap, 4>, 2> pictures;
        bool lowerBlockShown = true;
        int progress = 0;
        // The date's weekday (Qt::DayOfWeek, 0: none yet) and, per block,
        // whether its lessons caption holds what the day view put there.
        int weekday = 0;
        std::array<bool, 2> lessonsShown{};
        // The lesson under way or next (line in the upper block, -1: none) and its countdown.
        int markedLine = -1;
        QString bellText;
        QPoint place;
        int height = 358;
        int opacity = 255;
    };

    void buildControls();
    void connectMenu();
    void refreshSteps();
    void applyRefresh(const RefreshResult& result);
    void applyView(const RefreshResult& result);
    // The day's part of a refresh from what the last refresh read.
    void recomputeDay(const QDateTime& now);
    // After the view changed: the next layout hour, the bells, the schedule.
    void followDay(const QDateTime& now);
    void apply(const DayOutput& output);
    void setPictures(Block block, const std::array<qint32, 4>& marks);
    void setInterval(qint32 value);
    // The lesson mark and countdown at this moment; arms the clock timer.
    void showBells(const QDateTime& now);
    void present();
    // The accessible names and descriptions: the day and its lessons in words.
    void describe();
    // The place to show the window at: the stored one unless no screen shows it.
    QPoint placeOnScreen(const QRect& wanted) const;
    void watchScreen(QScreen* screen);
    void updateShape();
    void setInputTransparent(bool on);
    // Shows the dialog, or brings it to the front when it is open already.
    void openDialog(QDialog* dialog, bool pausing);
    void startUpdater();
    void fadeOutAndClose();
    // The quit check ("Close", the weekend's close): true when the program may end.
    bool passQuitCheck();
    void toggleShown();

    MoodMarks& moodMarks_;
    std::array<KeyLabel*, CaptionCount> labels_{};
    OutlineShape* outline_ = nullptr;
    // Per block (upper, lower), in lesson slot order.
    std::array<std::array<MoodImage*, 4>, 2> moodImages_{};
    ProgressCyl* weekProgress_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    QTimer* positionTimer_ = nullptr;
    WallClockTimer* clockTimer_ = nullptr;
    KeyLabel* bellLabel_ = nullptr;
    std::optional<BellSchedule> bells_;
    // What the last refresh that got as far as urok.dat read, for the day's
    // part while the files are not read.
    std::optional<DayInputs> dayInputs_;
    // When the day view next changes by the clock, and the moment it was
    // computed for (a clock set back before it asks for a new one).
    QDateTime viewChangeAt_;
    QDateTime viewComputedAt_;
    TrayMenu* trayMenu_ = nullptr;
    SeeThrough* seeThrough_ = nullptr;

    Look look_;
    DataFolder data_;
    QString folder_; // data_'s path with a trailing '/'
    // The change the current drag in move mode is saved under: one per move.
    std::unique_ptr<Change> moveChange_;
    QDialog* settings_ = nullptr;
    QDialog* about_ = nullptr;
    QDialog* moodEditor_ = nullptr;
    QDialog* lessonEditor_ = nullptr;
    QDialog* bellTimes_ = nullptr;
    QDialog* history_ = nullptr;
    std::function<QDialog*(DialogKind)> makeDialog_;

    qint32 weekParity_ = 0;
    WeekendDisplay weekend_ = WeekendDisplay::Show;
    qint32 intervalMs_ = 1000;
    Layout layout_ = Layout::TwoDay;
    int positionTop_ = 0;
    // How far below the stored top the refresh placed the window: the
    // next-day drop once that layout was applied, 0 when a refresh stopped
    // between the position and the layout.
    int placedDrop_ = 0;
    QPoint savedPlace_{INT_MIN, INT_MIN}; // the place the position saver last wrote
    QPoint shownPlace_{INT_MIN, INT_MIN}; // where present() put the window
    bool closeRequested_ = false;
    std::function<bool()> mayQuit_;
    std::function<bool()> refreshHeld_;
    bool askingToQuit_ = false;

    bool moveMode_ = false;
    int saveCount_ = 0;
    QPoint pressPos_;
    bool dragArmed_ = false;
    // A drag started in this move mode: only then is a new place the
    // student's. A window manager may move the window on its own (a frame
    // margin, a place it picks), which is no place to keep.
    bool dragged_ = false;

    bool grabbing_ = false;
    bool settleQueued_ = false;
};

} // namespace dayloom
