#pragma once
// The dialogs of the widget program (settings, about box, mood mark editor,
// lesson editor, bell times, history), each made at its first opening from
// the tray and then kept for the life of the program: the widget idles all
// day with none of them open, and their windows, pictures and fonts would
// only take memory. The settings dialog, the two editors and the bell times
// pause the widget's refresh while they are open and run one refresh when
// they close; the about box does neither. A dialog not made yet has nothing
// to be told when another saves a file: it reads the files at its opening.
// Quitting asks about every open dialog with changes not saved.
//
// Header only, so the widget library itself stays free of the dialogs.

#include "data/DataFolder.h"
#include "dialogs/AboutBox.h"
#include "dialogs/BellTimesDialog.h"
#include "dialogs/HistoryDialog.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/MoodEditor.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/UnsavedChanges.h"
#include "widget/WidgetCommands.h"

#include <QList>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <memory>

namespace dayloom {

class WidgetDialogs : public WidgetCommands {
public:
    // `moodMarks` is the copy the widget window shows. Given to the window
    // at its construction, this must outlive it.
    WidgetDialogs(const DataFolder& folder, MoodMarks& moodMarks)
        : WidgetCommands(folder), folder_(folder), moodMarks_(moodMarks)
    {
        // The end of the session asks about unsaved changes too, unless the quit asked already.
        guardSessionEnd([this] { return settled_ || settle(); });
    }

    bool offers(DialogKind) const override { return true; }

protected:
    QDialog* dialog(DialogKind kind, const DialogHost& host) override
    {
        switch (kind) {
        case DialogKind::Settings:
            return once(settings_, host, [this, &host] {
                return std::make_unique<SettingsDialog>(folder_, host.refreshTimer, host.refresh);
            });
        case DialogKind::About: return once(about_, host, [] { return std::make_unique<AboutBox>(); });
        case DialogKind::MoodEditor:
            return once(moodEditor_, host, [this, &host] {
                return std::make_unique<MoodEditor>(folder_, moodMarks_, host.refreshTimer, host.refresh);
            });
        case DialogKind::LessonEditor:
            return once(lessonEditor_, host, [this, &host] {
                return std::make_unique<LessonEditor>(folder_, host.refreshTimer, host.refresh);
            });
        case DialogKind::History:
            if (!history_) {
                history_ = std::make_unique<HistoryDialog>(folder_, [refresh = host.refresh](const QStringList& files) {
                    refresh();
                    for (const QString& file : files)
                        SkinnedDialog::announceChanged(file);
                });
            }
            return history_.get();
        case DialogKind::BellTimes:
            return once(bellTimes_, host, [this, &host] {
                return std::make_unique<BellTimesDialog>(folder_, host.refreshTimer, host.refresh);
            });
        }
        return nullptr;
    }

    bool settleBeforeQuit() override { return settle(); }

private:
    bool settle()
    {
        QList<QWidget*> made;
        for (SkinnedDialog* d : std::initializer_list<SkinnedDialog*>{
                 settings_.get(), lessonEditor_.get(), moodEditor_.get(), bellTimes_.get(), about_.get()})
            if (d)
                made << d;
        settled_ = settleUnsavedChanges(made);
        return settled_;
    }
    // The dialog in `slot`, made by `make` at the first call; each opens on
    // the widget's screen.
    template <typename T, typename Make>
    T* once(std::unique_ptr<T>& slot, const DialogHost& host, Make make)
    {
        if (!slot) {
            slot = make();
            slot->setPlacementAnchor(host.widget);
        }
        return slot.get();
    }

    DataFolder folder_;
    MoodMarks& moodMarks_;
    std::unique_ptr<SettingsDialog> settings_;
    std::unique_ptr<AboutBox> about_;
    std::unique_ptr<MoodEditor> moodEditor_;
    std::unique_ptr<LessonEditor> lessonEditor_;
    std::unique_ptr<BellTimesDialog> bellTimes_;
    std::unique_ptr<HistoryDialog> history_;
    bool settled_ = false;
};

} // namespace dayloom
