#pragma once
// A reminder of one lesson of one day, with the texts of its notification.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace dayloom {

struct Reminder {
    QDate day;
    int slot = 0;
    QString lesson;
    QTime start;
    QTime end;
    // When it falls due: the reminder minutes before the lesson.
    QDateTime due;
    // Minutes to the lesson as the notification says them.
    int minutes = 0;

    // In the interface language: "<lesson> in N min"; the lesson's name as
    // the student wrote it.
    QString summary() const;
    // "Lesson <slot>, HH:MM–HH:MM"
    QString body() const;

    bool operator==(const Reminder&) const = default;
};

} // namespace dayloom
