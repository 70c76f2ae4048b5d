/*
 * Runs the fetch tool as a child process, armed by a WallClockTimer, and reports what it printed.
 * checkNow re-arms the timer for kIntervalHours before it starts the tool, so a missing tool or a
 * failed start still waits a full interval. finished splits the tool's standard output into a
 * title and a body for news. It also compares file stamps taken before and after the run, to
 * report whether the timetable files were written. At most one process runs at a time; it is held
 * in process_.
 */
#include "exchange/SubscriptionChecker.h"

#include "data/DataFiles.h"
#include "exchange/SubscriptionFile.h"
#include "platform/Clock.h"
#include "platform/WallClockTimer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace dayloom {

SubscriptionChecker::SubscriptionChecker(const DataFolder& folder, QString tool, QObject* parent)
    : QObject(parent), folder_(folder), tool_(std::move(tool)), timer_(new WallClockTimer(this))
{
    connect(timer_, &WallClockTimer::timeout, this, [this] {
        // A clock set while armed fires early: only a due deadline checks.
        if (Clock::currentDateTime() >= timer_->deadline())
            checkNow();
        else
            timer_->start(timer_->deadline(), Clock::currentDateTime());
    });
}

SubscriptionChecker::~SubscriptionChecker()
{
    // Disconnects first so that killing the process does not call finished during destruction,
    // then waits up to one second.
    if (process_) {
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(1000);
    }
}

QString SubscriptionChecker::toolBesideProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dayloom-timetable");
}

QDateTime SubscriptionChecker::nextCheck() const
{
    return timer_->isActive() ? timer_->deadline() : QDateTime();
}

void SubscriptionChecker::checkNow()
{
    if (process_)
        return;
    // Without a subscription file the timer is stopped, so no check runs until checkNow is called
    // again.
    if (!QFileInfo::exists(folder_.file(SubscriptionFile::kName))) {
        timer_->stop();
        return;
    }
    const QDateTime now = Clock::currentDateTime();
    // Armed before the tool is checked, so a missing tool is warned about at most once per
    // interval.
    timer_->start(now.addSecs(kIntervalHours * 3600), now);
    if (!QFileInfo(tool_).isExecutable()) {
        qWarning("Dayloom: the class timetable cannot be checked without %s", qPrintable(tool_));
        return;
    }
    process_ = new QProcess(this);
    process_->setProgram(tool_);
    process_->setArguments({QStringLiteral("fetch"), QStringLiteral("--background"), folder_.path()});
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    connect(process_, &QProcess::finished, this, &SubscriptionChecker::finished);
    // A process that fails to start never emits finished, so finished is called here for that
    // error only.
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finished();
    });
    // The limit timer is a child of the process and is deleted with it; the kill then ends in
    // finished.
    auto* limit = new QTimer(process_);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, process_, &QProcess::kill);
    limit->start(kRunLimitMs);
    stampBefore_ = filesStamp();
    process_->start();
}

void SubscriptionChecker::finished()
{
    QProcess* process = process_;
    if (!process)
        return;
    // Cleared first, so a second call for the same run returns at once.
    process_ = nullptr;
    const QString out = QString::fromUtf8(process->readAllStandardOutput()).trimmed();
    const QByteArray errors = process->readAllStandardError().trimmed();
    if (!errors.isEmpty())
        qWarning("Dayloom: %s", errors.constData());
    process->deleteLater();
    if (!out.isEmpty()) {
        const qsizetype end = out.indexOf(u'\n');
        // For example, "A\nB\nC" gives the title "A" and the body "B\nC"; output of a single line
        // has an empty body.
        emit news(end < 0 ? out : out.first(end), end < 0 ? QString() : out.mid(end + 1));
    }
    emit checked(filesStamp() != stampBefore_);
}

// For each of the two files: whether it exists, its size and its modification time in
// milliseconds.
QString SubscriptionChecker::filesStamp() const
{
    QString stamp;
    for (const char* name : {files::kLessons, files::kBellTimes}) {
        const QFileInfo file(folder_.file(name));
        stamp += QStringLiteral("%1 %2 %3\n")
                     .arg(file.exists())
                     .arg(file.size())
                     .arg(file.lastModified().toMSecsSinceEpoch());
    }
    return stamp;
}

} // namespace dayloom
