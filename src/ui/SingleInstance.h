#pragma once
// One running program per program folder. The first start holds a lock and
// listens; a later start finds the lock, sends the running one a request and
// exits. The request lets a desktop without a tray still reach the tray menu.
// Both live where only the user can write; a lock nobody answers on is taken
// over.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace dayloom {

class SingleInstance {
public:
    // programName and folder together pick the lock: another folder, or another
    // program in the same folder, runs independently.
    SingleInstance(const QString& programName, const QString& folder);
    ~SingleInstance();

    // True for the first start: from now on it holds the lock and calls
    // onRequest for every request a later start sends.
    bool acquire(std::function<void()> onRequest);

    // For a later start: tells the running program that it was started again.
    // False when nobody answered within the timeout.
    bool notifyRunning(int timeoutMs = 1000) const;

    // The lock (in the user's private runtime folder, where there is one);
    // the endpoint lies beside it, named as the lock without ".lock".
    QString lockPath() const;

private:
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QObject> listener_;
};

} // namespace dayloom
