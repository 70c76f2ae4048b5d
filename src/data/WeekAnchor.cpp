#include "data/WeekAnchor.h"

namespace dayloom {

WeekAnchor::WeekAnchor(QDate monday, int week) : monday_(mondayOf(monday)), week_(week == 0 ? 0 : 1) {}

QDate WeekAnchor::mondayOf(QDate day)
{
    return day.addDays(Qt::Monday - day.dayOfWeek());
}

int WeekAnchor::weekOn(QDate day) const
{
    // Both are Mondays, so the distance is a whole number of weeks.
    const qint64 weeks = monday_.daysTo(mondayOf(day)) / 7;
    return weeks % 2 == 0 ? week_ : 1 - week_;
}

} // namespace dayloom
