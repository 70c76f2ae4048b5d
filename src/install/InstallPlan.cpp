#include "install/InstallPlan.h"

#include "archive/ReleaseNames.h"
#include "install/InstallManifest.h"
#include "io/PosixIo.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

namespace dayloom::updater {
namespace {

// What stands at the relative path, reached through real folders only
// (the planner checks every folder on the way before it looks below it).
bool lstatAt(int folderFd, const QString& relative, struct stat* st)
{
    return ::fstatat(folderFd, posix::nativeName(relative).constData(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

// Long on purpose: the plan's rules in the order the install applies them, each a few lines with
// its reason; split apart they would lose that order.
// NOLINTNEXTLINE(readability-function-size)
PlanResult planInstall(int folderFd, const std::vector<archive::EntryInfo>& written, const QByteArray& releaseRecord)
{
    PlanResult result;
    const auto fail = [&](const QString& path, const QString& why) {
        result.ok = false;
        result.path = path;
        result.why = why;
        return result;
    };

    QHash<QString, const archive::EntryInfo*> entries;
    QStringList order;
    for (const archive::EntryInfo& e : written) {
        const QStringList parts = archive::entryNameParts(e.path).value_or(QStringList{});
        if (parts.isEmpty())
            continue;
        const QString relative = parts.join(u'/');
        if (journal::isReservedName(parts))
            return fail(relative, QCoreApplication::translate("InstallPlan", "the name is taken by the updater"));
        if (!entries.contains(relative))
            order << relative;
        entries.insert(relative, &e);
    }

    InstallPlan& plan = result.plan;
    QSet<QString> folders;
    const auto planFolder = [&](const QString& relative) -> bool {
        if (folders.contains(relative))
            return true;
        struct stat st {};
        if (!lstatAt(folderFd, relative, &st))
            plan.journal.createdFolders << relative;
        else if (!S_ISDIR(st.st_mode))
            return false; // a file, or a link to anywhere
        folders.insert(relative);
        return true;
    };

    struct Planned {
        QString target;
        bool hadOld;
        const archive::EntryInfo* entry;
    };
    std::vector<Planned> release, studentFiles;
    const QString record = QString::fromLatin1(release::kInstalledReleaseFile);
    for (const QString& relative : order) {
        const archive::EntryInfo& e = *entries[relative];
        const QStringList parts = relative.split(u'/');
        for (qsizetype n = 1; n < parts.size(); ++n)
            if (!planFolder(parts.mid(0, n).join(u'/')))
                return fail(parts.mid(0, n).join(u'/'), QCoreApplication::translate("InstallPlan", "not a folder"));
        if (e.type == archive::EntryType::Directory) {
            if (!planFolder(relative))
                return fail(relative, QCoreApplication::translate("InstallPlan", "a file stands where a folder goes"));
            continue;
        }
        struct stat st {};
        const bool hadOld = lstatAt(folderFd, relative, &st);
        if (hadOld && S_ISDIR(st.st_mode))
            return fail(relative, QCoreApplication::translate("InstallPlan", "a folder stands where a file goes"));
        if (relative == record)
            continue;
        if (journal::isStudentDataFile(relative)) {
            if (hadOld)
                plan.keptDataFiles << relative;
            else
                studentFiles.push_back({relative, false, &e});
            continue;
        }
        release.push_back({relative, hadOld, &e});
    }
    // release.txt goes in with the release, in the same commit: the serial
    // it records always belongs to the files that stand.
    {
        struct stat st {};
        const bool hadOld = lstatAt(folderFd, record, &st);
        if (hadOld && S_ISDIR(st.st_mode))
            return fail(record, QCoreApplication::translate("InstallPlan", "a folder stands where a file goes"));
        release.push_back({record, hadOld, nullptr});
    }
    release.insert(release.end(), studentFiles.begin(), studentFiles.end());

    // The manifest of this release: every program file and folder of it.
    const manifest::Manifest next = manifest::manifestOf(written);
    const QString manifestName = QString::fromLatin1(manifest::kManifestFile);
    {
        struct stat st {};
        const bool hadOld = lstatAt(folderFd, manifestName, &st);
        if (hadOld && S_ISDIR(st.st_mode))
            return fail(manifestName, QCoreApplication::translate("InstallPlan", "a folder stands where a file goes"));
        // Before the student's files: it belongs to the release.
        release.insert(release.end() - qsizetype(studentFiles.size()), {manifestName, hadOld, nullptr});
    }
    plan.contents.insert(record, releaseRecord);
    plan.contents.insert(manifestName, manifest::serialize(next));

    // What the last install put here and this release no longer has.
    std::vector<QString> removed;
    const manifest::Parsed last = manifest::readManifest(folderFd);
    if (last.ok) {
        QStringList files(last.manifest.files.begin(), last.manifest.files.end());
        std::sort(files.begin(), files.end());
        for (const QString& f : files) {
            const QStringList parts = f.split(u'/');
            if (next.files.contains(f) || folders.contains(f) || entries.contains(f)
                || archive::rule::isStudentsName(parts) || archive::rule::isUpdatersName(parts))
                continue;
            // Reached through real folders only, and only a file or a link.
            const posix::UniqueFd parent = posix::openFolderBelow(folderFd, parts.mid(0, parts.size() - 1));
            struct stat st {};
            if (!parent.valid()
                || ::fstatat(parent.get(), posix::nativeName(parts.last()).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
                || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
                continue;
            removed.push_back(f);
        }
        QStringList dropped;
        for (const QString& f : last.manifest.folders) {
            const QStringList parts = f.split(u'/');
            if (!folders.contains(f) && !archive::rule::isStudentsName(parts) && !archive::rule::isUpdatersName(parts))
                dropped << f;
        }
        // Deepest first, so that a folder is emptied of folders before it goes.
        std::sort(dropped.begin(), dropped.end(), [](const QString& a, const QString& b) {
            const qsizetype da = a.count(u'/'), db = b.count(u'/');
            return da != db ? da > db : a < b;
        });
        plan.journal.droppedFolders = dropped;
    }

    // Temporary names no file has: a fresh token each install, checked
    // against what stands (and the staging creates them exclusively).
    for (int attempt = 0;; ++attempt) {
        const QString token = journal::newToken();
        bool free = true;
        plan.journal.items.clear();
        plan.entries.clear();
        for (size_t n = 0; n < release.size() && free; ++n) {
            const Planned& p = release[n];
            const journal::Item item{p.target, journal::stagedName(p.target, token, int(n)),
                                     journal::backupName(p.target, token, int(n)), p.hadOld};
            struct stat st {};
            free = !lstatAt(folderFd, item.staged, &st) && !lstatAt(folderFd, item.backup, &st);
            plan.journal.items.push_back(item);
            plan.entries.push_back(p.entry);
        }
        for (size_t n = 0; n < removed.size() && free; ++n) {
            const QString& target = removed[n];
            journal::Item item{target, QString(), journal::backupName(target, token, int(release.size() + n)), true,
                               true};
            struct stat st {};
            free = !lstatAt(folderFd, item.backup, &st);
            plan.journal.items.push_back(item);
            plan.entries.push_back(nullptr);
        }
        if (free)
            break;
        if (attempt == 8)
            return fail(QString(),
                        QCoreApplication::translate("InstallPlan", "could not choose names for the temporary files"));
    }
    result.ok = true;
    return result;
}

} // namespace dayloom::updater
