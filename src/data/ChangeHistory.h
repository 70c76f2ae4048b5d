#pragma once
// The history of the student's files: "history/" in the program folder, one
// numbered folder per change ("history/000042/") holding the files as they
// were before it and "change.txt": its time, what made it and which files it
// kept ("kept NAME") or found missing ("absent NAME"). The last
// kHistoryLength changes are kept. Restoring a change puts its files back as
// they were before it, as a change of its own, so a restore can be undone.

#include "data/DataFolder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace dayloom {

inline constexpr int kHistoryLength = 50;
// The history's folder in the program folder; one of the student's files.
inline constexpr const char* kHistoryFolder = "history";

struct HistoryEntry {
    int number = 0;
    QDateTime time;
    QString cause;
    // The files the change wrote: those it kept a copy of, and those that
    // did not exist before it (a restore removes them again).
    QStringList kept;
    QStringList absent;

    QStringList files() const { return kept + absent; }
};

class ChangeHistory {
public:
    explicit ChangeHistory(const DataFolder& folder) : folder_(folder) {}

    // Every recorded change, newest first. A folder without a readable
    // record (a change cut short) is left out.
    QList<HistoryEntry> entries() const;

    // Puts back the files of change `number` as they were before it, as a
    // new change with `cause`. Throws Error (naming the number) when there is
    // no such change or a file cannot be put back; nothing is changed then.
    void restore(int number, const QString& cause);

    // The default cause of a restore, in the interface language.
    static QString restoreCause(const HistoryEntry& entry);

    // The history's folder and the folder of one change.
    QString folderPath() const { return folder_.file(kHistoryFolder); }
    QString entryPath(int number) const;

    // Writes "change.txt" for the pending change in `staging` and makes it
    // change number max + 1; the oldest beyond kHistoryLength go. Used by
    // Change::commit(). Throws Error.
    int record(const QString& staging, const QString& cause, const QStringList& kept, const QStringList& absent);

private:
    DataFolder folder_;
};

} // namespace dayloom
