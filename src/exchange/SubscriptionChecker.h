#pragma once
// The widget's checks of the class timetable it follows: at start, every
// kIntervalHours on a wall-clock timer (nothing runs in between), and when
// asked ("Refresh now", a new subscription). Each check is a run of
// "dayloom-timetable fetch --background FOLDER" beside the program, so the
// widget maps neither libcurl nor the YAML and iCalendar parsers, and a
// hostile answer can hurt nothing but that short-lived process. What the run
// prints (a title line and the lines under it) is news for the student.
// Without a subscription file nothing is started or armed.

#include "data/DataFolder.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class QProcess;

namespace dayloom {

class WallClockTimer;

class SubscriptionChecker : public QObject {
    Q_OBJECT

public:
    static constexpr int kIntervalHours = 3;
    // A run longer than this is ended (its download gives up well before).
    static constexpr int kRunLimitMs = 3 * 60 * 1000;

    // `tool` is the path of dayloom-timetable. The time is the widget's
    // clock (platform/Clock.h).
    SubscriptionChecker(const DataFolder& folder, QString tool, QObject* parent = nullptr);
    ~SubscriptionChecker() override;

    // A check now, unless one runs or the folder follows nothing; the next
    // one kIntervalHours after it.
    void checkNow();
    bool isChecking() const { return process_ != nullptr; }
    // When the next check is due; invalid when none is armed.
    QDateTime nextCheck() const;

    // The path of dayloom-timetable beside this program.
    static QString toolBesideProgram();

Q_SIGNALS:
    // Something the student should read: a changed or waiting timetable, or
    // a failure not told before.
    void news(const QString& title, const QString& body);
    // A check has ended; `timetableChanged` when it wrote the lesson table
    // or the bell times.
    void checked(bool timetableChanged);

private:
    void finished();
    // What the timetable files look like on disk (times and sizes), to see
    // whether a check wrote them.
    QString filesStamp() const;

    DataFolder folder_;
    QString tool_;
    WallClockTimer* timer_ = nullptr;
    QProcess* process_ = nullptr;
    QString stampBefore_;
};

} // namespace dayloom
