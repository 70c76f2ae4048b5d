#pragma once
// What the widget's menu asks of the program beyond its own window: the
// dialogs, the updater's start and the quit. The window is given one at its
// construction. This class alone is a widget without dialogs (their menu
// items disabled, a quit that asks nothing), as the benchmarks and the
// window's own tests use it; the program's WidgetDialogs makes the real
// dialogs, and a test may give the window dialogs of its own the same way.
//
// A dialog is made at its first opening and kept; the settings, the two
// editors and the bell times pause the widget's refresh while open (they stop
// its timer and start it again when they close).

#include "data/DataFolder.h"

#include <QPointer>
#include <array>
#include <functional>

class QDialog;
class QTimer;
class QWidget;

namespace dayloom {

// What a dialog is made with: the widget window it opens beside, the refresh
// timer a pausing dialog stops while open, and the refresh it runs when it closes.
struct DialogHost {
    QWidget* widget = nullptr;
    QTimer* refreshTimer = nullptr;
    std::function<void()> refresh;
};

class WidgetCommands {
public:
    enum class DialogKind { Settings, About, MoodEditor, LessonEditor, BellTimes, History };

    // `folder` is the program folder the updater is started from.
    explicit WidgetCommands(const DataFolder& folder);
    virtual ~WidgetCommands();
    WidgetCommands(const WidgetCommands&) = delete;
    WidgetCommands& operator=(const WidgetCommands&) = delete;

    // Whether the menu offers the dialog of that kind; none here.
    virtual bool offers(DialogKind kind) const;

    // Shows the dialog of that kind, made now if it is not yet, or brings it
    // to the front when it is open already. Without a modal loop of its own:
    // the tray icon goes on answering while it is open.
    void openDialog(DialogKind kind, const DialogHost& host);
    // Whether an open dialog holds the refresh (it stopped the refresh timer
    // and starts it again when it closes): a repaint then leaves it stopped.
    bool holdsRefresh() const;

    // Starts the updater in the program folder; a failure is reported.
    void startUpdater();

    // The quit check ("Close", the weekend's close): true when the program
    // may end. False while the question it asks is open already.
    bool mayQuit();
    // "Close": the quit check, then `window` fades out and closes.
    void fadeOutAndClose(QWidget& window);

protected:
    // The dialog of that kind, made at the first call and kept (not owned by
    // the caller); null when there is none.
    virtual QDialog* dialog(DialogKind kind, const DialogHost& host);
    // Asked before the program quits: false keeps it running (the student
    // went back to a dialog with unsaved changes, or its save failed).
    virtual bool settleBeforeQuit();

private:
    static constexpr int kDialogKinds = 6;

    DataFolder folder_;
    // The dialogs opened so far, for the refresh hold.
    std::array<QPointer<QDialog>, kDialogKinds> opened_;
    bool askingToQuit_ = false;
};

} // namespace dayloom
