#pragma once
// The first step of an install: from the entries the trial unpacking wrote
// to the journal of what goes where. Nothing is changed on disk.
//
// Each name once (a later entry of the same name wins); folders on the way
// must be real folders of the program, never links out of it; a student's
// file that stands is kept, a missing one is created; the record of the
// installed release is the verified ver.txt, never what the archive calls
// so. Files the student owns come last, after the release.

#include "archive/ArchiveWalk.h"
#include "updater/InstallJournal.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dayloom::updater {

struct InstallPlan {
    journal::Journal journal;
    // For each journal item, the entry it comes from; nullptr for the
    // installed-release record, which is written from the ver.txt.
    std::vector<const archive::EntryInfo*> entries;
    QStringList keptDataFiles; // the student's files left as they were
};

struct PlanResult {
    bool ok = false;
    InstallPlan plan;
    QString path; // when not ok: what stands in the way, and why (user's language)
    QString why;
};

// folderFd: the program folder. `written` must outlive the plan.
PlanResult planInstall(int folderFd, const std::vector<archive::EntryInfo>& written);

} // namespace dayloom::updater
