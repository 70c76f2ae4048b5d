#pragma once
// When each of the four lesson slots of a school day starts and ends: the
// usual times, and a weekday's own where it rings otherwise (a Monday that
// starts at 08:00 and a Tuesday at 10:00); and how many minutes before a
// lesson to remind.

#include <QTime>
#include <array>
#include <optional>

namespace dayloom {

struct BellTimes {
    struct Slot {
        QTime start;
        QTime end;
        bool operator==(const Slot&) const = default;
    };

    static constexpr int kSlots = 4;
    static constexpr int kMaxRemindMinutes = 60;
    // Monday (0) to Saturday (5) may have times of their own.
    static constexpr int kSchoolDays = 6;

    using Day = std::array<Slot, kSlots>;

    // The usual times, slot 1 at index 0.
    Day slotTimes;
    // A weekday's own times, Monday at index 0; none: the usual ones.
    std::array<std::optional<Day>, kSchoolDays> dayTimes;
    // 0 means no reminders.
    int remindMinutes = 0;

    // Slot number 1..4 at the usual times.
    const Slot& slot(int number) const { return slotTimes[size_t(number - 1)]; }
    // Slot number 1..4 on weekday 0 (Monday) .. 5 (Saturday); any other day
    // rings the usual times.
    const Slot& slot(int weekday, int number) const { return times(weekday)[size_t(number - 1)]; }
    const Day& times(int weekday) const
    {
        return weekday >= 0 && weekday < kSchoolDays && dayTimes[size_t(weekday)] ? *dayTimes[size_t(weekday)]
                                                                                  : slotTimes;
    }
    // The times of one weekday as the usual ones, with no day of its own:
    // for code that deals with one day.
    BellTimes on(int weekday) const
    {
        BellTimes t;
        t.slotTimes = times(weekday);
        t.remindMinutes = remindMinutes;
        return t;
    }

    // What a school without a file of its own most likely rings; no reminders.
    static BellTimes usual()
    {
        BellTimes t;
        t.slotTimes = {{{QTime(8, 30), QTime(9, 15)},
                        {QTime(9, 25), QTime(10, 10)},
                        {QTime(10, 30), QTime(11, 15)},
                        {QTime(11, 25), QTime(12, 10)}}};
        return t;
    }

    bool operator==(const BellTimes&) const = default;
};

} // namespace dayloom
