#include "widget/Reminder.h"

#include <QCoreApplication>

namespace dayloom {

QString Reminder::summary() const
{
    return QCoreApplication::translate("dayloom::Reminder", "%1 in %2 min")
        .arg(lesson, QString::number(minutes)); // in one pass: a "%1" in the name stays as written
}

QString Reminder::body() const
{
    return QCoreApplication::translate("dayloom::Reminder", "Lesson %1, %2–%3")
        .arg(slot)
        .arg(start.toString(QStringLiteral("HH:mm")), end.toString(QStringLiteral("HH:mm")));
}

} // namespace dayloom
