#include "widget/WidgetCommands.h"

#include "io/Errors.h"
#include "ui/ColorKey.h"
#include "ui/ErrorReporter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QTimer>

namespace dayloom {
namespace {

// The settings, the two editors and the bell times pause the refresh; the
// about box and the history do not.
bool pauses(WidgetCommands::DialogKind kind)
{
    using Kind = WidgetCommands::DialogKind;
    return kind == Kind::Settings || kind == Kind::MoodEditor || kind == Kind::LessonEditor || kind == Kind::BellTimes;
}

} // namespace

WidgetCommands::WidgetCommands(const DataFolder& folder) : folder_(folder) {}

WidgetCommands::~WidgetCommands() = default;

bool WidgetCommands::offers(DialogKind) const
{
    return false;
}

QDialog* WidgetCommands::dialog(DialogKind, const DialogHost&)
{
    return nullptr;
}

bool WidgetCommands::settleBeforeQuit()
{
    return true;
}

void WidgetCommands::openDialog(DialogKind kind, const DialogHost& host)
{
    QDialog* dialog = this->dialog(kind, host);
    opened_[size_t(kind)] = dialog;
    if (!dialog)
        return;
    if (dialog->isVisible()) {
        // Chosen again while open: the student is looking for it.
        dialog->raise();
        dialog->activateWindow();
        return;
    }
    if (pauses(kind) && host.refreshTimer)
        host.refreshTimer->stop();
    setOpacity255(dialog, 255);
    // Shown without a modal event loop of its own: a modal dialog would keep
    // the tray icon from answering until it closes. The dialog pauses and
    // resumes the widget itself; the command has nothing to do afterwards.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

bool WidgetCommands::holdsRefresh() const
{
    for (size_t kind = 0; kind < opened_.size(); ++kind) {
        const QDialog* dialog = opened_[kind];
        if (dialog && pauses(DialogKind(kind)) && dialog->isVisible())
            return true;
    }
    return false;
}

void WidgetCommands::startUpdater()
{
    // No arguments: the updater finds the program folder where it lies.
    guarded([this] {
        const QString program = folder_.file("upgrade");
        if (!QProcess::startDetached(program, {}, folder_.path()))
            throw Error(QCoreApplication::translate("dayloom::WidgetWindow",
                                                    "The updater could not be started: %1 is missing or cannot be "
                                                    "run. Unpack the program folder again.")
                            .arg(QDir::toNativeSeparators(program)));
    });
}

bool WidgetCommands::mayQuit()
{
    // "Close" chosen again while the question about unsaved changes is open.
    if (askingToQuit_)
        return false;
    askingToQuit_ = true;
    bool mayQuit = false;
    guarded([this, &mayQuit] { mayQuit = settleBeforeQuit(); });
    askingToQuit_ = false;
    return mayQuit;
}

void WidgetCommands::fadeOutAndClose(QWidget& window)
{
    if (!mayQuit())
        return;
    // 254 down to 0 with no pause, closing at 2; the program ends once this returns.
    fadeOut(&window, [&window] { window.close(); });
    setOpacity255(&window, 255);
}

} // namespace dayloom
