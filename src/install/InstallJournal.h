#pragma once
// The install journal: what an install has staged and where, so that an
// interrupted install can be finished or undone by the next start of either
// program. It lives in the program folder as ".dayloom-install.journal":
//
//   dayloom-install-journal 2
//   staging | commit | rollback
//   D <folder>                               a folder the install made
//   F <target> <staged> <backup> <0|1>       1: an old file stands at target
//   X <target> <backup>                      a file of the old release the new one lacks: taken away
//   E <folder>                               a folder of the old release the new one lacks: removed once empty
//
// Paths are relative to the program folder, percent-encoded. Only the
// installer's own temporary names are trusted as staged files and backups:
// ".dayloom-stage-<token>-<n>" and ".dayloom-old-<token>-<n>" beside their
// target, the token sixteen hex digits fresh for each install. A journal that
// breaks any rule is never acted on.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace dayloom::updater::journal {

inline constexpr const char* kJournalFile = ".dayloom-install.journal";
inline constexpr const char* kJournalTemporary = ".dayloom-install.journal.new";
inline constexpr const char* kStagePrefix = ".dayloom-stage-";
inline constexpr const char* kBackupPrefix = ".dayloom-old-";

// A journal lists a few hundred files; anything this long is not one.
inline constexpr qint64 kMaxJournalBytes = 4 * 1024 * 1024;

enum class State { Staging, Commit, Rollback };

// One file of the release on its way in.
struct Item {
    QString target; // below the folder, '/' between parts
    QString staged;
    QString backup;
    bool hadOld = false;
    // A file of the old release to take away: moved to its backup name at
    // the commit, dropped with the backups (staged is empty).
    bool remove = false;
};

struct Journal {
    State state = State::Staging;
    QStringList createdFolders; // in the order they were made
    std::vector<Item> items;
    QStringList droppedFolders; // deepest first
};

// A fresh token for the temporary names of one install.
QString newToken();
// The staged and backup names of the n-th file beside target.
QString stagedName(const QString& target, const QString& token, int n);
QString backupName(const QString& target, const QString& token, int n);

// Names an install must not write: the updater's own files and folder and
// every name of its temporaries.
bool isReservedName(const QStringList& parts);

// True for a student's file at the top of the folder that an install may
// only create, never replace or remove: release.txt, the record the
// installer itself keeps, is not one of them.
bool isStudentDataFile(const QString& relative);

QByteArray serialize(const Journal& journal);

struct Parsed {
    bool ok = false;
    Journal journal;
    QString problem; // when not ok, in English
};
// Reads the form and checks every rule of trust above.
Parsed parse(const QByteArray& bytes);

struct ReadResult {
    enum class Status {
        None,    // no journal
        Ok,      // read and trusted
        Refused, // there, but not a journal to act on (problem says why)
    };
    Status status = Status::None;
    Journal journal;
    QString problem;
};
// Reads the journal in the folder: never through a link, never blocking on
// something that is not a regular file, never more than kMaxJournalBytes.
ReadResult readJournal(int folderFd);

} // namespace dayloom::updater::journal
