#pragma once
// What the widget shows of the bell times at one moment.

#include <QDateTime>
#include <QString>

namespace dayloom {

struct BellStatus {
    enum class Phase {
        Idle,         // no times, a day without lessons, or the last lesson is over
        BeforeLesson, // before the first lesson or between two
        InLesson,
    };

    Phase phase = Phase::Idle;
    // The lesson under way, or the next one: 1..4; 0 when idle.
    int slot = 0;
    // Whole minutes left to the bell or to the lesson, rounded up: never 0
    // while it is shown.
    int minutes = 0;
    // "N min to the bell", "Lesson in N min" (in the interface language), or
    // empty when idle.
    QString text;
    // The first moment after this one at which anything above changes: a
    // single-shot timer armed to it is all the widget needs (re-armed at each
    // refresh, since a timer does not count the time the machine sleeps).
    QDateTime nextChange;

    bool operator==(const BellStatus&) const = default;
};

} // namespace dayloom
