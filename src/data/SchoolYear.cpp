/*
 * Holds the anchors, holidays and make-up days and answers date questions by scanning them
 * linearly. dayOn combines four checks in order of precedence: the week from anchorOn, then a
 * make-up day, then a holiday, then the plain weekday. The setters sort holidays and make-up days
 * by date.
 */
#include "data/SchoolYear.h"

#include <algorithm>

namespace dayloom {

void SchoolYear::setAnchor(const WeekAnchor& anchor)
{
    // The anchor in force on that Monday gives way: the week set now holds
    // from this Monday until the next anchor, and the past needs no anchor
    // of its own.
    const auto after = std::upper_bound(anchors_.begin(), anchors_.end(), anchor.monday(),
                                        [](QDate monday, const WeekAnchor& a) { return monday < a.monday(); });
    // `after` points past every anchor whose Monday is not later than the new one, so the anchor
    // before it is the one in force and is replaced, even one with the same Monday. For anchors A
    // < B, a new M between them gives [M, B]; an M before A gives [M, A, B].
    if (after != anchors_.begin())
        *(after - 1) = anchor;
    else
        anchors_.insert(after, anchor);
}

void SchoolYear::setHolidays(QList<Holidays> holidays)
{
    std::stable_sort(holidays.begin(), holidays.end(),
                     [](const Holidays& a, const Holidays& b) { return a.from < b.from; });
    holidays_ = std::move(holidays);
}

void SchoolYear::setMakeUpDays(QList<MakeUpDay> days)
{
    std::stable_sort(days.begin(), days.end(), [](const MakeUpDay& a, const MakeUpDay& b) { return a.date < b.date; });
    makeUpDays_ = std::move(days);
}

const WeekAnchor& SchoolYear::anchorOn(QDate day) const
{
    const QDate monday = WeekAnchor::mondayOf(day);
    // This starts from the first anchor, which also covers days before it, and needs at least one
    // anchor.
    const WeekAnchor* found = &anchors_.front();
    for (const WeekAnchor& a : anchors_) {
        // Anchors ascend, so the first later Monday ends the search.
        if (a.monday() > monday)
            break;
        found = &a;
    }
    return *found;
}

bool SchoolYear::isHoliday(QDate day) const
{
    return std::any_of(holidays_.begin(), holidays_.end(), [day](const Holidays& h) { return h.contains(day); });
}

std::optional<int> SchoolYear::makeUpOn(QDate day) const
{
    for (const MakeUpDay& m : makeUpDays_) {
        if (m.date == day)
            return m.runs;
    }
    return std::nullopt;
}

SchoolDay SchoolYear::dayOn(QDate day) const
{
    SchoolDay d;
    d.week = weekOn(day);
    // The make-up check comes before the holiday check, so a make-up day inside holidays still
    // runs lessons.
    if (const std::optional<int> runs = makeUpOn(day)) {
        d.runs = runs;
        return d;
    }
    if (isHoliday(day)) {
        d.holiday = true;
        return d;
    }
    // dayOfWeek gives 1 for Monday through 7 for Sunday. Monday..Saturday map to 0..5 (Saturday 6
    // → 5), and Sunday keeps `runs` empty.
    if (day.dayOfWeek() != Qt::Sunday)
        d.runs = day.dayOfWeek() - 1;
    return d;
}

} // namespace dayloom
