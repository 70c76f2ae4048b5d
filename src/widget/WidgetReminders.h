#pragma once
// Reminders before a lesson, wired into the widget program: every refresh
// hands today's bell schedule to the reminders, which send what falls due to
// the desktop's notification service with one single-shot timer to the next.
// Without zvonki.dat (or with reminders off) nothing is armed.
//
// Header only, like the dialogs' wiring, so the widget library itself stays
// free of the notification service.

#include "platform/DesktopNotifier.h"
#include "widget/LessonReminders.h"
#include "widget/WidgetWindow.h"

namespace dayloom {

class WidgetReminders {
public:
    // Both must outlive this.
    WidgetReminders(WidgetWindow& widget, DesktopNotifier& notifier)
        : reminders_([&notifier](const Reminder& r) { notifier.notify(r.summary(), r.body()); })
    {
        QObject::connect(&widget, &WidgetWindow::bellScheduleChanged, &reminders_,
                         [this](const std::optional<BellSchedule>& schedule) {
                             // Also re-arms after a suspend, which the timer does not count.
                             reminders_.setSchedule(schedule.value_or(BellSchedule()));
                         });
    }
    WidgetReminders(const WidgetReminders&) = delete;
    WidgetReminders& operator=(const WidgetReminders&) = delete;

    // The moment the next reminder is due; invalid when none is armed.
    QDateTime armedFor() const { return reminders_.armedFor(); }

private:
    LessonReminders reminders_;
};

} // namespace dayloom
