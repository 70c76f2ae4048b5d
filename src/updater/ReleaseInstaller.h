#pragma once
// Installs a downloaded release into the program folder whole or not at all.
//
//   1. The archive is opened once; its signature is checked over that open
//      file and the trial unpacking into rar/unpack reads the same file, so
//      the bytes checked are the bytes installed. rar and rar/unpack are
//      real folders inside the program folder: a link there is removed as a
//      link, never followed.
//   2. Plan (InstallPlan): what goes where, and the journal listing it.
//   3. Stage (InstallStage): every file of the release is made beside its
//      target under a temporary name of its own and synced.
//   4. Commit: writing the journal's "commit" state (synced, with its
//      folder) is the commit point: before it the old release stands
//      untouched; after it the new one is put in place, and an interrupted
//      run is finished by the next start of the updater or of the widget
//      (InstallRecovery). A file that cannot be replaced turns the journal
//      to "rollback" and every file already replaced goes back.
//   The verified ver.txt becomes release.txt in the same commit. The
//   student's files (dayloom::files::kStudentFiles) are never installed
//   over; a missing one is created.
//
// One install or recovery at a time per folder: both hold the lock on its
// rar folder (InstallLock), so a widget started during an install leaves it
// alone.

#include "archive/ReleaseRule.h"
#include "archive/Unpack.h"
#include "updater/ReleaseSignature.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace dayloom::updater {

struct InstallResult {
    enum class Outcome {
        Installed,    // the new release is in place
        NoArchive,    // no archive to install
        Refused,      // the signature check failed (verdict)
        NotARelease,  // the archive breaks the release rule (rule); nothing was unpacked
        UnpackFailed, // the trial unpacking was not clean (unpack); what it wrote is gone
        Empty,        // the archive holds no entry
        Failed,       // staging or replacing a file failed (detail); the old release stands
    };
    Outcome outcome = Outcome::NoArchive;
    release::Verdict verdict = release::Verdict::Ok;
    archive::UnpackResult unpack;
    archive::rule::Report rule;
    QString detail;             // which file and why, in the user's language
    QStringList keptDataFiles;  // the student's files left as they were
    int archiveRemoveError = 0; // errno when the archive could not be deleted after the install
    // How long each step took, in order (milliseconds): where an install's
    // time goes, for the benchmark.
    std::vector<std::pair<const char*, qint64>> phases;
};

class ReleaseInstaller {
public:
    // programFolder ends in "/"; day.rar is taken from there.
    ReleaseInstaller(QString programFolder, QByteArray publicKeyBase64);

    // Runs after every step (every entry unpacked, every file staged or
    // replaced, each change of the journal): the window processes its
    // waiting messages there.
    void setAfterEachStep(std::function<void()> afterEachStep);
    // Told after each entry of the trial unpacking: entries done, entries in all.
    void setUnpackProgress(std::function<void(int done, int total)> progress);

    // verFileBytes: the downloaded ver.txt, checked against policy (expiry,
    // installed serial) as well as the key. It is installed as release.txt in
    // the same commit as the release. A refused or damaged archive is
    // deleted; after an install so is the archive.
    InstallResult install(const QByteArray& verFileBytes, const release::Policy& policy);

private:
    void step();

    QString folder_;
    QByteArray publicKey_;
    std::function<void()> afterEachStep_;
    std::function<void(int, int)> unpackProgress_;
};

} // namespace dayloom::updater
