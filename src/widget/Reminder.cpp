#include "widget/Reminder.h"

namespace dayloom {

QString Reminder::summary() const
{
    return QStringLiteral("%1 через %2 мин").arg(lesson).arg(minutes);
}

QString Reminder::body() const
{
    return QStringLiteral("%1-й урок, %2\u2013%3")
        .arg(slot)
        .arg(start.toString(QStringLiteral("HH:mm")), end.toString(QStringLiteral("HH:mm")));
}

} // namespace dayloom
