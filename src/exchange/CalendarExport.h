#pragma once
// The timetable as an iCalendar file (RFC 5545) that desktop and phone
// calendars import: one event series per named lesson slot of both weeks,
// every second week, at the slot's bell times of its weekday in the local time zone, which
// the file describes itself (VTIMEZONE), so the lessons stay at 08:30 across
// clock changes. Each series has a UID made from its week, day and slot only,
// so importing a later export updates the series instead of adding copies.

#include "data/BellTimes.h"
#include "data/LessonTable.h"
#include "data/SchoolYear.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace dayloom {

class CalendarExport {
public:
    CalendarExport(LessonTable lessons, BellTimes times);

    // today and currentWeek (0 first, 1 second) place both weeks: the series
    // of the current week starts on this week's Monday, the other week's on
    // the next Monday. stamp is the moment of the export. Throws ListError
    // when the lesson table lacks a lesson line.
    QByteArray text(QDate today, int currentWeek, const QTimeZone& zone, const QDateTime& stamp) const;
    void write(const QString& path, QDate today, int currentWeek, const QTimeZone& zone, const QDateTime& stamp) const;

    // The same by the school year: a series per anchor from this week's on
    // (each until the next anchor's Monday), holidays and make-up days left
    // out of the series, and each make-up day's lessons as events of their
    // own, so that the calendar shows on every date what the widget shows.
    QByteArray text(QDate today, const SchoolYear& year, const QTimeZone& zone, const QDateTime& stamp) const;
    void write(const QString& path, QDate today, const SchoolYear& year, const QTimeZone& zone,
               const QDateTime& stamp) const;

    // Week 0/1, school day 0 (Monday) .. 5 (Saturday), slot 1..4.
    static QString uid(int week, int day, int slot);
    // A later anchor's series: the same, with the anchor's Monday.
    static QString uid(int week, int day, int slot, QDate from);
    // Slot 1..4 of a make-up day.
    static QString makeUpUid(QDate date, int slot);

private:
    LessonTable lessons_;
    BellTimes times_;
};

} // namespace dayloom
