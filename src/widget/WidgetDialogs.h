#pragma once
// The dialogs of the widget program: created hidden, after the widget and
// in this order (settings, about box, mood mark editor, lesson editor, bell
// times), kept for the life of the program and handed to the widget. The
// settings dialog, the two editors and the bell times pause the widget's refresh while they are open and run
// one refresh when they close; the about box does neither.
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

#include <functional>
#include <initializer_list>

namespace dayloom {

class WidgetDialogs {
public:
    // `moodMarks` is the copy the widget window shows.
    WidgetDialogs(WidgetWindow& widget, MoodMarks& moodMarks)
        : settings_(widget.refreshTimer(), refreshOf(widget))
        , moodEditor_(moodMarks, widget.refreshTimer(), refreshOf(widget))
        , lessonEditor_(widget.refreshTimer(), refreshOf(widget))
        , bellTimes_(widget.refreshTimer(), refreshOf(widget))
        , widget_(widget)
    {
        widget.setDialogs(&settings_, &about_, &moodEditor_, &lessonEditor_);
        widget.setBellTimesDialog(&bellTimes_);
        // Each opens on the widget's screen.
        for (SkinnedDialog* d :
             std::initializer_list<SkinnedDialog*>{&settings_, &about_, &moodEditor_, &lessonEditor_, &bellTimes_})
            d->setPlacementAnchor(&widget);
        // Quitting asks about every open dialog with changes not saved.
        widget.setQuitCheck([this] {
            return settleUnsavedChanges({&settings_, &lessonEditor_, &moodEditor_, &bellTimes_, &about_});
        });
        // The week from the date follows the widget's clock.
        settings_.setClock(Clock::currentDateTime);
        bellTimes_.setClock(Clock::currentDateTime);
    }
    ~WidgetDialogs()
    {
        widget_.setDialogs(nullptr, nullptr, nullptr, nullptr);
        widget_.setBellTimesDialog(nullptr);
        widget_.setQuitCheck({});
    }
    WidgetDialogs(const WidgetDialogs&) = delete;
    WidgetDialogs& operator=(const WidgetDialogs&) = delete;

private:
    static std::function<void()> refreshOf(WidgetWindow& widget)
    {
        return [&widget] { widget.refresh(); };
    }

    // Members are made in this order.
    SettingsDialog settings_;
    AboutBox about_;
    MoodEditor moodEditor_;
    LessonEditor lessonEditor_;
    BellTimesDialog bellTimes_;
    WidgetWindow& widget_;
};

} // namespace dayloom
