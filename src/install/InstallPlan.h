#pragma once
// The first step of an install: from the entries the trial unpacking wrote
// to the journal of what goes where. Nothing is changed on disk.
//
// Each name once (a later entry of the same name wins); folders on the way
// must be real folders of the program, never links out of it; a student's
// file that stands is kept, a missing one is created; the record of the
// installed release is the verified ver.txt, never what the archive calls
// so. Files the student owns come last, after the release; the files of the
// old release to take away after them.

#include "archive/ArchiveWalk.h"
#include "install/InstallJournal.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace dayloom::updater {

struct InstallPlan {
    journal::Journal journal;
    // For each journal item, the entry it comes from; nullptr for the files
    // the installer writes itself (the installed-release record, written
    // from the ver.txt, and the manifest), whose bytes are in contents.
    std::vector<const archive::EntryInfo*> entries;
    QHash<QString, QByteArray> contents;
    QStringList keptDataFiles; // the student's files left as they were
};

struct PlanResult {
    bool ok = false;
    InstallPlan plan;
    QString path; // when not ok: what stands in the way, and why (user's language)
    QString why;
};

// folderFd: the program folder. `written` must outlive the plan;
// releaseRecord: the verified ver.txt, installed as release.txt.
//
// The program files of the last install (its manifest) that the new release
// no longer has are taken away in the same commit, and folders of it left
// empty go: never a student's file or a name of the updater's, never a
// file the manifest does not list, never through a link.
PlanResult planInstall(int folderFd, const std::vector<archive::EntryInfo>& written, const QByteArray& releaseRecord);

} // namespace dayloom::updater
