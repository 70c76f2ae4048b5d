#pragma once
// The dialogs of the widget program (settings, about box, mood mark editor,
// lesson editor, bell times), each made at its first opening from the tray
// and then kept for the life of the program: the widget idles all day with
// none of them open, and their windows, pictures and fonts would only take
// memory. The settings dialog, the two editors and the bell times pause the
// widget's refresh while they are open and run one refresh when they close;
// the about box does neither. A dialog not made yet has nothing to be told
// when another saves a file: it reads the files at its opening.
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
#include "widget/WidgetWindow.h"

#include <QList>
#include <functional>
#include <initializer_list>
#include <memory>

namespace dayloom {

class WidgetDialogs {
public:
    // `moodMarks` is the copy the widget window shows.
    WidgetDialogs(const DataFolder& folder, WidgetWindow& widget, MoodMarks& moodMarks)
        : folder_(folder), widget_(widget), moodMarks_(moodMarks)
    {
        widget.setDialogMaker([this](WidgetWindow::DialogKind kind) { return dialog(kind); });
        // Quitting asks about every open dialog with changes not saved, and
        // so does the end of the session, unless the quit asked already.
        widget.setQuitCheck([this] { return settle(); });
        // The settings, the two editors and the bell times hold the refresh while open.
        widget.setRefreshHold([this] {
            for (SkinnedDialog* d : std::initializer_list<SkinnedDialog*>{settings_.get(), lessonEditor_.get(),
                                                                          moodEditor_.get(), bellTimes_.get()})
                if (d && d->isVisible())
                    return true;
            return false;
        });
        guardSessionEnd([this] { return settled_ || settle(); });
    }
    ~WidgetDialogs()
    {
        // The widget forgets the dialogs before they go.
        widget_.setDialogMaker({});
        widget_.setQuitCheck({});
        widget_.setRefreshHold({});
    }
    WidgetDialogs(const WidgetDialogs&) = delete;
    WidgetDialogs& operator=(const WidgetDialogs&) = delete;

    // The dialog of that kind, made now if it is not yet.
    QDialog* dialog(WidgetWindow::DialogKind kind)
    {
        using Kind = WidgetWindow::DialogKind;
        switch (kind) {
        case Kind::Settings:
            return once(settings_, [this] {
                return std::make_unique<SettingsDialog>(folder_, widget_.refreshTimer(), refreshOf(widget_));
            });
        case Kind::About: return once(about_, [] { return std::make_unique<AboutBox>(); });
        case Kind::MoodEditor:
            return once(moodEditor_, [this] {
                return std::make_unique<MoodEditor>(folder_, moodMarks_, widget_.refreshTimer(), refreshOf(widget_));
            });
        case Kind::LessonEditor:
            return once(lessonEditor_, [this] {
                return std::make_unique<LessonEditor>(folder_, widget_.refreshTimer(), refreshOf(widget_));
            });
        case Kind::History:
            if (!history_) {
                history_ = std::make_unique<HistoryDialog>(folder_, [this](const QStringList& files) {
                    widget_.refresh();
                    for (const QString& file : files)
                        SkinnedDialog::announceChanged(file);
                });
            }
            return history_.get();
        case Kind::BellTimes:
            return once(bellTimes_, [this] {
                return std::make_unique<BellTimesDialog>(folder_, widget_.refreshTimer(), refreshOf(widget_));
            });
        }
        return nullptr;
    }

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
    static std::function<void()> refreshOf(WidgetWindow& widget)
    {
        return [&widget] { widget.refresh(); };
    }
    // The dialog in `slot`, made by `make` at the first call; each opens on
    // the widget's screen.
    template <typename T, typename Make>
    T* once(std::unique_ptr<T>& slot, Make make)
    {
        if (!slot) {
            slot = make();
            slot->setPlacementAnchor(&widget_);
        }
        return slot.get();
    }

    DataFolder folder_;
    WidgetWindow& widget_;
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
