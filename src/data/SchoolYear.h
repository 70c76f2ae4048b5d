#pragma once
// The school year as "nedelya.dat" describes it: Mondays whose week is known
// (anchors), holidays and make-up days. The one place that says, for a date,
// which week it belongs to, whether it is a holiday and which weekday's
// lessons it runs; the widget, the tomorrow block, the reminders and the
// calendar export all ask it, so they agree on every date.
//
// Pure: no file, clock or window.

#include "data/WeekAnchor.h"

#include <QDate>
#include <QList>
#include <optional>

namespace dayloom {

// What one date is in the school year.
struct SchoolDay {
    int week = 0;         // 0 first, 1 second: the week that holds the date
    bool holiday = false; // in the holidays: no lessons, no mark, no reminder
    // The school day whose lessons, mood pictures and bell times the date
    // runs: 0 Monday .. 5 Saturday; empty on a holiday and on a Sunday that
    // is no make-up day.
    std::optional<int> runs;

    bool operator==(const SchoolDay&) const = default;
};

class SchoolYear {
public:
    struct Holidays {
        QDate from; // inclusive
        QDate to;   // inclusive
        bool contains(QDate day) const { return day >= from && day <= to; }
        bool operator==(const Holidays&) const = default;
    };
    struct MakeUpDay {
        QDate date;
        int runs = 0; // 0 Monday .. 5 Saturday
        bool operator==(const MakeUpDay&) const = default;
    };

    SchoolYear() = default;
    // The one-anchor year of the file's first form.
    SchoolYear(const WeekAnchor& anchor) : anchors_{anchor} {} // NOLINT: a single anchor is a year

    // Each anchor holds from its Monday until the next one; the first holds
    // before it too. Ascending Mondays, at least one (the caller checks).
    const QList<WeekAnchor>& anchors() const { return anchors_; }
    const QList<Holidays>& holidays() const { return holidays_; }
    const QList<MakeUpDay>& makeUpDays() const { return makeUpDays_; }

    void setAnchors(QList<WeekAnchor> anchors) { anchors_ = std::move(anchors); }
    // Kept in date order, as the file is written.
    void setHolidays(QList<Holidays> holidays);
    void setMakeUpDays(QList<MakeUpDay> days);

    // The week from anchor's Monday on: it takes the place of the anchor in
    // force on that Monday (or goes first), keeping the later anchors, the
    // holidays and the make-up days.
    void setAnchor(const WeekAnchor& anchor);

    // The anchor in force on day.
    const WeekAnchor& anchorOn(QDate day) const;
    int weekOn(QDate day) const { return anchorOn(day).weekOn(day); }
    bool isHoliday(QDate day) const;
    // A make-up day wins over a holiday that covers the same date: it was
    // set for that date alone.
    std::optional<int> makeUpOn(QDate day) const;
    SchoolDay dayOn(QDate day) const;

    bool operator==(const SchoolYear&) const = default;

private:
    QList<WeekAnchor> anchors_;
    QList<Holidays> holidays_;
    QList<MakeUpDay> makeUpDays_;
};

} // namespace dayloom
