#pragma once
// The widget window: a frameless, see-through panel on the desktop showing
// the weekday, the week caption, the lessons of today and tomorrow with their
// mood pictures and the week progress. It lives in the tray; the tray menu
// opens the dialogs, refreshes, switches move mode, starts the updater and
// closes the program.
//
// The window wires its parts: the view (WidgetView: the controls, what they
// show, the same in words), the schedule (WidgetSchedule: the refresh, its
// pauses and the clock's events), the placement (WidgetPlacement: screens,
// move mode, dragging, the saved place) and the commands it is given
// (WidgetCommands: the dialogs, the updater, the quit).
//
// Every handler runs through the error reporter: a failure is shown in a
// message box and the program goes on.

#include "data/DataFolder.h"
#include "data/MoodMarks.h"
#include "widget/BellSchedule.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace dayloom {

class TrayMenu;
class WidgetCommands;
class WidgetPlacement;
class WidgetSchedule;
class WidgetView;

class WidgetWindow : public QWidget {
    Q_OBJECT

public:
    // `moodMarks` is the program's one copy of the mood marks: the refresh
    // reads smile.dat into it and the mood editor shares it. It must outlive
    // the window.
    // `folder` is the program folder: the refresh reads it, the position
    // saver writes it.
    // `commands` are the dialogs, the updater and the quit the menu asks
    // for; they must outlive the window. None: a widget without dialogs,
    // whose quit asks nothing.
    WidgetWindow(const DataFolder& folder, MoodMarks& moodMarks, WidgetCommands* commands = nullptr);
    ~WidgetWindow() override;

    // Shows the tray menu beside the widget: what a second start of the
    // program and `Dayloom --menu` ask for, on every desktop (one without a
    // tray, or with one the keyboard cannot reach).
    void popUpMenuBesideWidget();
    // The tray menu, whose "Refresh now" also checks the class timetable.
    TrayMenu* trayMenu() const { return trayMenu_; }

    // The refresh: clock, the four data files, options, position, day view.
    void refresh();
    // Runs at creation and after every paint of the window: the tray menu,
    // the refresh timer, move mode off, the version stamp.
    void settle();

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
    void connectParts();
    void connectMenu();
    // Shows the look at the place: after a refresh, a clock's event, a screen's change.
    void present();
    void toggleShown();

    std::unique_ptr<WidgetCommands> ownCommands_; // when none were given
    WidgetCommands& commands_;
    DataFolder data_;
    std::unique_ptr<WidgetView> view_;
    WidgetPlacement* placement_ = nullptr;
    WidgetSchedule* schedule_ = nullptr;
    TrayMenu* trayMenu_ = nullptr;
    bool settleQueued_ = false;
};

} // namespace dayloom
