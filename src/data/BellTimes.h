#pragma once
// When each of the four lesson slots of a school day starts and ends (the same
// for Monday to Saturday), and how many minutes before a lesson to remind.

#include <QTime>
#include <array>

namespace dayloom {

struct BellTimes {
    struct Slot {
        QTime start;
        QTime end;
        bool operator==(const Slot&) const = default;
    };

    static constexpr int kSlots = 4;
    static constexpr int kMaxRemindMinutes = 60;

    // Slot 1 at index 0.
    std::array<Slot, kSlots> slotTimes;
    // 0 means no reminders.
    int remindMinutes = 0;

    // Slot number 1..4.
    const Slot& slot(int number) const { return slotTimes[size_t(number - 1)]; }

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
