#pragma once
// Carries out an install journal below the program folder: writes the
// journal, makes the new folders, moves the staged release in, or takes it
// back out. Every path is reached from the folder's descriptor one real
// folder at a time, so a symbolic link on the way is never followed.

#include "install/InstallJournal.h"
#include "io/PosixIo.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace dayloom::updater {

class InstallTransaction {
public:
    // folderFd: the program folder, open for the transaction's life;
    // folder: its path, for messages.
    InstallTransaction(int folderFd, QString folder, journal::Journal journal);

    journal::Journal& journal() { return j_; }
    const journal::Journal& journal() const { return j_; }
    // Which file failed and why, in the user's language.
    const QString& error() const { return error_; }
    QString abs(const QString& relative) const { return folder_ + relative; }

    // The folder that holds `relative`, reached without following a link;
    // *leaf gets the last part. Invalid (errno set) when a part on the way
    // is not a real folder.
    posix::UniqueFd openParent(const QString& relative, QByteArray* leaf) const;

    // Writes the journal whole under a temporary name (made exclusively),
    // syncs it, renames it into place and syncs the folder: after a power
    // cut it is there whole or not at all.
    bool writeJournal(journal::State state);
    void removeJournal();

    // Makes the folders the journal lists, in order.
    bool makeFolders();

    // Puts every staged file in place, keeping the old one under its backup
    // name first. Safe to run again after an interruption at any point. A
    // student's file that appeared since the plan is kept (its staged copy
    // dropped); any other file where none stood fails.
    bool moveIn(const std::function<void()>& afterEach);

    // After moveIn: the old files are no longer needed.
    void dropBackups();

    // Takes the release back out: before the commit point only staged files
    // and made folders exist; after it, replaced files get their old ones
    // back. A student's file is never removed. A backup whose file cannot
    // be put back stays: the paths of those are returned.
    QStringList undo();
    // What to tell about backups undo() kept (empty for none).
    static QString keptBackupsNote(const QStringList& kept);

private:
    bool fail(const QString& relative, int error);
    bool failWith(const QString& relative, const QString& why);
    void syncFolders();

    int folderFd_;
    QString folder_;
    journal::Journal j_;
    QString error_;
};

// True when the link text, read from the folder of `relative`, stays inside
// the program folder (relative, never climbing above it).
bool linkStaysInside(const QString& relative, const QByteArray& linkText);

} // namespace dayloom::updater
