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

#include "dialogs/AboutBox.h"
#include "dialogs/BellTimesDialog.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/MoodEditor.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/UnsavedChanges.h"
#include "widget/Clock.h"
#include "widget/WidgetWindow.h"

#include <QList>
#include <functional>
#include <memory>

namespace dayloom {

class WidgetDialogs {
public:
    // `moodMarks` is the copy the widget window shows.
    WidgetDialogs(WidgetWindow& widget, MoodMarks& moodMarks) : widget_(widget), moodMarks_(moodMarks)
    {
        widget.setDialogMaker([this](WidgetWindow::DialogKind kind) { return dialog(kind); });
        // Quitting asks about every open dialog with changes not saved.
        widget.setQuitCheck([this] {
            QList<SkinnedDialog*> made;
            for (SkinnedDialog* d :
                 {static_cast<SkinnedDialog*>(settings_.get()), static_cast<SkinnedDialog*>(lessonEditor_.get()),
                  static_cast<SkinnedDialog*>(moodEditor_.get()), static_cast<SkinnedDialog*>(bellTimes_.get()),
                  static_cast<SkinnedDialog*>(about_.get())})
                if (d)
                    made << d;
            return settleUnsavedChanges(made);
        });
    }
    ~WidgetDialogs()
    {
        // The widget forgets the dialogs before they go.
        widget_.setDialogMaker({});
        widget_.setQuitCheck({});
    }
    WidgetDialogs(const WidgetDialogs&) = delete;
    WidgetDialogs& operator=(const WidgetDialogs&) = delete;

    // The dialog of that kind, made now if it is not yet.
    SkinnedDialog* dialog(WidgetWindow::DialogKind kind)
    {
        using Kind = WidgetWindow::DialogKind;
        switch (kind) {
        case Kind::Settings:
            if (!settings_) {
                settings_ = std::make_unique<SettingsDialog>(widget_.refreshTimer(), refreshOf(widget_));
                // The week from the date follows the widget's clock.
                settings_->setClock(Clock::currentDateTime);
                made(*settings_);
            }
            return settings_.get();
        case Kind::About:
            if (!about_) {
                about_ = std::make_unique<AboutBox>();
                made(*about_);
            }
            return about_.get();
        case Kind::MoodEditor:
            if (!moodEditor_) {
                moodEditor_ = std::make_unique<MoodEditor>(moodMarks_, widget_.refreshTimer(), refreshOf(widget_));
                made(*moodEditor_);
            }
            return moodEditor_.get();
        case Kind::LessonEditor:
            if (!lessonEditor_) {
                lessonEditor_ = std::make_unique<LessonEditor>(widget_.refreshTimer(), refreshOf(widget_));
                made(*lessonEditor_);
            }
            return lessonEditor_.get();
        case Kind::BellTimes:
            if (!bellTimes_) {
                bellTimes_ = std::make_unique<BellTimesDialog>(widget_.refreshTimer(), refreshOf(widget_));
                bellTimes_->setClock(Clock::currentDateTime);
                made(*bellTimes_);
            }
            return bellTimes_.get();
        }
        return nullptr;
    }

private:
    static std::function<void()> refreshOf(WidgetWindow& widget)
    {
        return [&widget] { widget.refresh(); };
    }
    // Each opens on the widget's screen.
    void made(SkinnedDialog& d) { d.setPlacementAnchor(&widget_); }

    WidgetWindow& widget_;
    MoodMarks& moodMarks_;
    std::unique_ptr<SettingsDialog> settings_;
    std::unique_ptr<AboutBox> about_;
    std::unique_ptr<MoodEditor> moodEditor_;
    std::unique_ptr<LessonEditor> lessonEditor_;
    std::unique_ptr<BellTimesDialog> bellTimes_;
};

} // namespace dayloom
