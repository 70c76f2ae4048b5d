#pragma once
// Weeks that alternate by themselves: one Monday whose week (0 first, 1
// second) is known fixes every other week. A week an even number of whole
// weeks away has the same week, one an odd number away the other. Only dates
// count, never seconds, so a clock change or a leap second moves nothing.

#include <QDate>

namespace dayloom {

class WeekAnchor {
public:
    // Any day stands for the Monday of its week; a week other than 0 is 1.
    WeekAnchor(QDate monday, int week);

    // The Monday on or before day.
    static QDate mondayOf(QDate day);

    QDate monday() const { return monday_; }
    int week() const { return week_; }

    // The week (0 or 1) of the week that holds day, before or after the anchor.
    int weekOn(QDate day) const;

    bool operator==(const WeekAnchor&) const = default;

private:
    QDate monday_;
    int week_;
};

} // namespace dayloom
