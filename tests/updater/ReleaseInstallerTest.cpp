/*
 * Drives ReleaseInstaller end to end. Each test signs a RAR5 day.rar placed in the program folder
 * with a key made in SetUp, then installs it through `install`. It then checks the program files,
 * the student's data files, the trial folder rar/unpack, leftover .dayloom- names and recovery.
 * The afterEachStep hook lets a test act in the middle of an install, either by throwing to stand
 * for a kill or by changing files once the journal shows a given state. publish needs SetUp's
 * secret key, and install needs its public key.
 */
#include "updater/ReleaseInstaller.h"
#include "archive/RarWriter.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"
#include "data/DataFiles.h"
#include "install/InstallRecovery.h"
#include "updater/ReleasePublisher.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dayloom;
using dayloom::testing::RarEntry;
using dayloom::testing::RarFormat;
using Outcome = updater::InstallResult::Outcome;
using dayloom::testing::contentOf;
using dayloom::testing::pathsNamed;
using dayloom::testing::writeFile;

namespace {

// What an install may change: the program folder without the updater's own
// rar/ and day.rar.
QStringList programFiles(const QString& folder)
{
    // The predicate marks what to skip: rar itself, everything below rar/, and day.rar. Install
    // changes to the updater's own files are therefore not counted.
    return dayloom::testing::describeTree(folder, [](const QString& relative) {
        return relative == "rar" || relative.startsWith("rar/") || relative == "day.rar";
    });
}

// Makes a file unchangeable: immutable where we may set that (root, whom
// permissions do not stop), else by taking the write bit from its folder.
// False when neither works here.
bool makeUnreplaceable(const QString& file, bool on)
{
    // Permissions do not stop root, so the immutable flag is used instead. The current flags are
    // read first so that only the immutable bit is set or cleared.
    if (::geteuid() == 0) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        // Setting the flag fails on file systems without it, and the caller then skips the test.
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    // Without root, the whole folder, lib/ here, loses its write bit. Nothing in it can then be
    // renamed, replaced or created; 0755 gives the bit back.
    return ::chmod(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), on ? 0555 : 0755) == 0;
}

// Every test gets a fresh key at tmp/publisher.key and a folder holding the old Dayloom, upgrade,
// lib/skin.so and two data files, urok.dat and opt.dat.
class InstallerTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString folder = tmp.filePath("program/");
    QByteArray publicKey;
    QByteArray secretKey;

    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(release::generateKeyFile(tmp.filePath("publisher.key"), &publicKey, &error));
        secretKey = release::readSecretKeyFile(tmp.filePath("publisher.key"), &error);
        ASSERT_TRUE(writeFile(folder + "Dayloom", "old program"));
        ASSERT_TRUE(writeFile(folder + "upgrade", "old updater"));
        ASSERT_TRUE(writeFile(folder + "lib/skin.so", "old skin"));
        ASSERT_TRUE(writeFile(folder + "urok.dat", "my lessons"));
        ASSERT_TRUE(writeFile(folder + "opt.dat", "my options"));
        ::chmod(QFile::encodeName(folder + "Dayloom").constData(), 0755);
    }

    // Publishes the entries as day.rar with its signed ver.txt; returns ver.txt.
    QByteArray publish(const std::vector<RarEntry>& entries, const dayloom::testing::RarOptions& options = {})
    {
        // The archive is written into the program folder itself, where the installer expects
        // day.rar, and makeVerFile signs it as version 2.0.
        EXPECT_TRUE(dayloom::testing::writeRar(folder + "day.rar", RarFormat::Rar5, entries, options));
        return release::makeVerFile(secretKey, "2.0", folder + "day.rar");
    }

    // Seven entries. They are two programs, a data file the folder already has (urok.dat), one it
    // lacks (poz.cfg), a relative link, a replaced library and a new nested folder.
    std::vector<RarEntry> release() const
    {
        return {RarEntry::file("Dayloom", "new program", 0755),    RarEntry::file("upgrade", "new updater", 0755),
                RarEntry::file("urok.dat", "publisher's lessons"), RarEntry::file("poz.cfg", "default place"),
                RarEntry::symlink("current", "Dayloom"),           RarEntry::file("lib/skin.so", "new skin"),
                RarEntry::file("lib/new/extra.so", "extra")};
    }

    // A new installer is built for each call. `installedSerial` goes straight into the Policy, so
    // passing 1 makes a release signed with serial 1 not newer.
    updater::InstallResult install(const QByteArray& ver, std::function<void()> afterEachStep = {},
                                   std::optional<qint64> installedSerial = std::nullopt)
    {
        updater::ReleaseInstaller installer(folder, publicKey);
        installer.setAfterEachStep(std::move(afterEachStep));
        return installer.install(ver, release::Policy{QDateTime::currentDateTime(), installedSerial});
    }
};

TEST_F(InstallerTest, InstallsTheWholeReleaseAndKeepsTheStudentsFiles)
{
    const QByteArray ver = publish(release());
    const updater::InstallResult r = install(ver);

    ASSERT_EQ(r.outcome, Outcome::Installed) << r.detail.toStdString();
    // Only urok.dat is both carried and already present. poz.cfg is missing and so is created, and
    // opt.dat is not in the release.
    EXPECT_EQ(r.keptDataFiles, QStringList{"urok.dat"});
    for (const QString& base : {folder, folder + "rar/unpack/"}) {
        EXPECT_EQ(contentOf(base + "Dayloom"), "new program");
        EXPECT_EQ(contentOf(base + "upgrade"), "new updater");
        EXPECT_EQ(contentOf(base + "lib/skin.so"), "new skin");
        EXPECT_EQ(contentOf(base + "lib/new/extra.so"), "extra");
        // The link resolves to Dayloom in each base, so its target is stored relative to its own
        // folder.
        EXPECT_EQ(QFileInfo(base + "current").symLinkTarget(), QFileInfo(base + "Dayloom").absoluteFilePath());
    }
    EXPECT_TRUE(QFileInfo(folder + "Dayloom").isExecutable());
    EXPECT_EQ(contentOf(folder + "urok.dat"), "my lessons");
    EXPECT_EQ(contentOf(folder + "opt.dat"), "my options");
    EXPECT_EQ(contentOf(folder + "poz.cfg"), "default place"); // missing, so created
    EXPECT_FALSE(QFile::exists(folder + "day.rar"));
    EXPECT_EQ(pathsNamed(folder, ".dayloom-*"), QStringList{});
    // The record holds the exact ver bytes that were verified.
    EXPECT_EQ(contentOf(folder + "release.txt"), ver);

    // The created data file is the widget's own: writing it leaves rar/unpack alone.
    ASSERT_TRUE(writeFile(folder + "poz.cfg", "moved"));
    EXPECT_EQ(contentOf(folder + "rar/unpack/poz.cfg"), "default place");
}

TEST_F(InstallerTest, TheVerifiedVerFileIsTheReleaseRecordAndOlderSerialsAreRefused)
{
    std::vector<RarEntry> entries = release();
    // A release.txt inside the archive must not become the record.
    entries.push_back(RarEntry::file("release.txt", "not the publisher's record"));
    ASSERT_TRUE(writeFile(folder + "release.txt", "old record"));
    const QByteArray ver = publish(entries);
    const updater::InstallResult r = install(ver);
    ASSERT_EQ(r.outcome, Outcome::Installed) << r.detail.toStdString();
    EXPECT_EQ(contentOf(folder + "release.txt"), ver);

    // The same serial again (makeVerFile signs serial 1) is refused before anything is unpacked.
    const QStringList before = programFiles(folder);
    // Refused before unpacking, the archive is still dropped and nothing changes.
    const updater::InstallResult again = install(publish(release()), {}, 1);
    EXPECT_EQ(again.outcome, Outcome::Refused);
    EXPECT_EQ(again.verdict, release::Verdict::NotNewer);
    EXPECT_EQ(programFiles(folder), before);
    EXPECT_FALSE(QFile::exists(folder + "day.rar"));
}

TEST_F(InstallerTest, AFailedOrRefusedInstallChangesNothingAndDropsTheArchive)
{
    // A redirection entry that the case calls a file copy; unpacking it must fail.
    RarEntry copy = RarEntry::file("upgrade", "");
    copy.redirection = 5;
    copy.linkTarget = "Dayloom";
    struct Case {
        const char* what;
        std::vector<RarEntry> entries;
        bool badSignature;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"wrong signature", release(), true, Outcome::Refused},
        {"file-copy entry", {RarEntry::file("Dayloom", "new program"), copy}, false, Outcome::UnpackFailed},
        {"folder where a file goes",
         {RarEntry::file("Dayloom", "new"), RarEntry::file("lib", "file")},
         false,
         Outcome::Failed},
        {"name of the updater's own",
         {RarEntry::file("Dayloom", "new"), RarEntry::file("rar/unpack/x", "x")},
         false,
         Outcome::NotARelease},
    };
    // Taken once, since every case must leave the same tree and the fixture's state is not touched
    // between cases.
    const QStringList before = programFiles(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray ver = publish(c.entries);
        if (c.badSignature)
            ver.replace("ed25519 ", "ed25519 AAAA");
        const updater::InstallResult r = install(ver);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(programFiles(folder), before);
        EXPECT_FALSE(QFile::exists(folder + "day.rar"));
        EXPECT_EQ(pathsNamed(folder, ".dayloom-*"), QStringList{});
    }
}

TEST_F(InstallerTest, AFullDiskChangesNothingAndFreesTheArchive)
{
    const QStringList before = programFiles(folder);
    // Dayloom, at 200,000 bytes, fits under the limit; upgrade, at 300,000, does not.
    const QByteArray ver = publish(
        {RarEntry::file("Dayloom", QByteArray(200000, 'n')), RarEntry::file("upgrade", QByteArray(300000, 'u'))});
    // A file may grow to 250 kB here: the second entry does not fit.
    updater::InstallResult r;
    {
        // The limit lives only in this block, so the later checks and teardown can write freely.
        dayloom::testing::FileSizeLimit limit(250000);
        ASSERT_TRUE(limit.active());
        r = install(ver);
    }

    EXPECT_EQ(r.outcome, Outcome::UnpackFailed);
    // Only the entry over the limit is reported as failed.
    EXPECT_EQ(r.unpack.failedEntries, QStringList{"upgrade"});
    EXPECT_EQ(programFiles(folder), before);
    EXPECT_FALSE(QFile::exists(folder + "day.rar"));
    EXPECT_EQ(pathsNamed(folder, ".dayloom-*"), QStringList{});
}

TEST_F(InstallerTest, AFileThatCannotBeReplacedTakesBackTheFilesAlreadyReplaced)
{
    // Dayloom and upgrade come first and are replaced before lib/skin.so fails.
    const QByteArray ver = publish(release());
    const QStringList before = programFiles(folder);
    // Flagged after publish, so day.rar is already in place. The folder's write bit or the flag
    // only needs to stop the replacing.
    if (!makeUnreplaceable(folder + "lib/skin.so", true))
        GTEST_SKIP() << "cannot make a file unreplaceable here (no immutable flag on this file system)";
    const updater::InstallResult r = install(ver);
    // Undone before any check, so QTemporaryDir can remove the folder whatever the result.
    makeUnreplaceable(folder + "lib/skin.so", false);

    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.detail.contains("skin.so")) << r.detail.toStdString();
    // Dayloom and upgrade were already replaced, so equality here proves they were taken back.
    EXPECT_EQ(programFiles(folder), before);
    EXPECT_EQ(pathsNamed(folder, ".dayloom-*"), QStringList{});
}

// The state is sought as a whole journal line, "\nstaging\n" or "\ncommit\n". The hook reads the
// journal after every step and throws Stop out through install the first time it sees the state.
TEST_F(InstallerTest, RecoveryFinishesAnInstallPastItsCommitPointAndUndoesOneBeforeIt)
{
    // The install is stopped (by throwing out of its step hook) once the
    // journal is in the given state; the journal then stands as a kill would
    // leave it, and recovery must end it one way or the other.
    for (const QByteArray& state : {QByteArray("staging"), QByteArray("commit")}) {
        SCOPED_TRACE(state.constData());
        const QStringList before = programFiles(folder);
        const QByteArray ver = publish(release());
        struct Stop {};
        bool stopped = false;
        try {
            install(ver, [&] {
                if (contentOf(folder + ".dayloom-install.journal").contains("\n" + state + "\n"))
                    throw Stop{};
            });
        } catch (const Stop&) {
            stopped = true;
        }
        ASSERT_TRUE(stopped);
        // Non-empty text shows recovery found something to end.
        EXPECT_FALSE(updater::recoverInterruptedInstall(folder).text.isEmpty());
        EXPECT_EQ(pathsNamed(folder, ".dayloom-*"), QStringList{});
        if (state == "staging") {
            // Stopped before its commit point, the install is undone completely.
            EXPECT_EQ(programFiles(folder), before);
        } else {
            EXPECT_EQ(contentOf(folder + "Dayloom"), "new program");
            EXPECT_EQ(contentOf(folder + "lib/new/extra.so"), "extra");
            // Past commit, the install is finished and the student's lessons are still kept.
            EXPECT_EQ(contentOf(folder + "urok.dat"), "my lessons");
        }
        // A second recovery finds nothing, so the first left no journal or temporaries behind.
        EXPECT_TRUE(updater::recoverInterruptedInstall(folder).text.isEmpty());
    }
}

} // namespace

namespace {

TEST_F(InstallerTest, RecoveryRemovesTheWalksTemporariesLeftByAKill)
{
    // The .dayloom-<n>-<n>.new names, both in the folder and below rar/unpack, count as the walk's
    // temporaries. lib/.dayloom-notes.new does not match that pattern and must survive.
    ASSERT_TRUE(writeFile(folder + ".dayloom-4242-7.new", QByteArray(2000, 'x')));
    ASSERT_TRUE(writeFile(folder + "rar/unpack/lib/.dayloom-4242-8.new", "half"));
    ASSERT_TRUE(writeFile(folder + "lib/.dayloom-notes.new", "not ours"));

    // While another process installs (it holds the lock), recovery keeps off.
    const int busy = ::open(QFile::encodeName(folder + "rar").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    // The exclusive lock on rar is what marks another install as running.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    EXPECT_TRUE(updater::recoverInterruptedInstall(folder).text.isEmpty());
    EXPECT_TRUE(QFile::exists(folder + "rar/unpack/lib/.dayloom-4242-8.new"));
    // The install also fails while the lock is held, leaving the old program in place.
    EXPECT_EQ(install(publish(release())).outcome, Outcome::Failed);
    EXPECT_EQ(contentOf(folder + "Dayloom"), "old program");
    ::close(busy);

    // Once the lock is released, recovery removes the temporaries.
    updater::recoverInterruptedInstall(folder);
    EXPECT_FALSE(QFile::exists(folder + ".dayloom-4242-7.new"));
    EXPECT_FALSE(QFile::exists(folder + "rar/unpack/lib/.dayloom-4242-8.new"));
    EXPECT_TRUE(QFile::exists(folder + "lib/.dayloom-notes.new"));
}

} // namespace

namespace {

TEST_F(InstallerTest, ALinkAtTheUnpackFoldersIsRemovedNeverFollowed)
{
    // Whoever may write the program folder must not reach outside it through
    // the updater's own folders: what a link there points at stays whole.
    for (const QString& linkAt : {QStringLiteral("rar/unpack"), QStringLiteral("rar")}) {
        SCOPED_TRACE(linkAt.toStdString());
        const QString outside = tmp.filePath("outside-" + QString(linkAt).replace('/', '-'));
        ASSERT_TRUE(writeFile(outside + "/keep", "not the program's"));
        ASSERT_TRUE(writeFile(outside + "/unpack/keep", "not the program's either"));
        const QStringList outsideBefore = dayloom::testing::describeTree(outside);
        // Clears the previous round's real rar, then creates the link's parent: rar for the first
        // round, and the folder itself for the second.
        QDir(folder + "rar").removeRecursively();
        QDir().mkpath(QFileInfo(folder + linkAt).absolutePath());
        ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(folder + linkAt).constData()), 0);

        const updater::InstallResult r = install(publish(release()));
        // The install must still succeed, with the links replaced by real folders.
        ASSERT_EQ(r.outcome, Outcome::Installed) << r.detail.toStdString();
        EXPECT_EQ(dayloom::testing::describeTree(outside), outsideBefore);
        for (const QString& f : {folder + "rar", folder + "rar/unpack"}) {
            EXPECT_FALSE(QFileInfo(f).isSymLink()) << f.toStdString();
            EXPECT_TRUE(QFileInfo(f).isDir()) << f.toStdString();
        }
        EXPECT_EQ(contentOf(folder + "rar/unpack/Dayloom"), "new program");
        EXPECT_EQ(contentOf(folder + "Dayloom"), "new program");
    }
}

TEST_F(InstallerTest, NoFileTheProgramsWriteIsInstalledOver)
{
    // Each of the student's files in turn stands in the folder while the
    // release carries it; release.txt is the installer's own record.
    for (const char* name : dayloom::files::kStudentFiles) {
        const QString file = QString::fromLatin1(name);
        // release.txt is the installer's own record, so it is rewritten and never kept.
        if (file == "release.txt")
            continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(writeFile(folder + file, "the student's " + QByteArray(name)));
        std::vector<RarEntry> entries = release();
        entries.push_back(RarEntry::file(file, "the publisher's " + QByteArray(name)));
        const updater::InstallResult r = install(publish(entries));
        ASSERT_EQ(r.outcome, Outcome::Installed) << r.detail.toStdString();
        // Every carried data file that already exists is kept and listed.
        EXPECT_TRUE(r.keptDataFiles.contains(file)) << r.keptDataFiles.join(' ').toStdString();
        EXPECT_EQ(contentOf(folder + file), "the student's " + QByteArray(name));
    }
    // A missing one is created, as a file of its own.
    QFile::remove(folder + "zvonki.dat");
    std::vector<RarEntry> entries = release();
    entries.push_back(RarEntry::file("zvonki.dat", "usual bells"));
    ASSERT_EQ(install(publish(entries)).outcome, Outcome::Installed);
    EXPECT_EQ(contentOf(folder + "zvonki.dat"), "usual bells");
    ASSERT_TRUE(writeFile(folder + "zvonki.dat", "my bells"));
    // Writing the created file must not reach the trial copy, so the two are separate files.
    EXPECT_EQ(contentOf(folder + "rar/unpack/zvonki.dat"), "usual bells");
}

TEST_F(InstallerTest, LeftoverTemporariesAreNeverTakenForTheInstallersOwn)
{
    // Names an earlier installer used, holding something else now.
    const QStringList leftovers{".dayloom-old-0",   ".dayloom-old-1",     ".dayloom-stage-0",
                                ".dayloom-stage-1", "lib/.dayloom-old-0", "lib/.dayloom-stage-0"};
    for (const QString& name : leftovers)
        ASSERT_TRUE(writeFile(folder + name, "15-byte leftover"));
    const QStringList before = programFiles(folder);

    // lib/skin.so turns into a folder once the install is past its commit
    // point: it cannot be replaced, and the install is taken back.
    bool blocked = false;
    // The hook acts once, at the first step after the journal reaches commit. It moves skin.so out
    // and puts a folder in its place, so the replacement fails past the commit point.
    const updater::InstallResult r = install(publish(release()), [&] {
        if (!blocked && contentOf(folder + ".dayloom-install.journal").contains("\ncommit\n")) {
            blocked = true;
            QFile::rename(folder + "lib/skin.so", tmp.filePath("skin.so"));
            QDir().mkpath(folder + "lib/skin.so");
        }
    });
    ASSERT_TRUE(blocked);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    // Puts skin.so back, since the comparison with `before` expects the file.
    QDir(folder + "lib/skin.so").removeRecursively();
    QFile::rename(tmp.filePath("skin.so"), folder + "lib/skin.so");
    // The leftovers are part of `before`, so they must survive both the install and its rollback
    // unchanged.
    EXPECT_EQ(programFiles(folder), before);
    EXPECT_EQ(contentOf(folder + "Dayloom"), "old program");
}

TEST_F(InstallerTest, AJournalThatCannotBeTrustedStopsTheInstallAndStays)
{
    // A journal whose F line carries a single name instead of three. Beside it sits a leftover
    // backup name.
    ASSERT_TRUE(writeFile(folder + ".dayloom-install.journal", "dayloom-install-journal 2\ncommit\nF Dayloom junk\n"));
    ASSERT_TRUE(writeFile(folder + ".dayloom-old-0", "15-byte leftover"));
    const QStringList before = programFiles(folder);

    const updater::InstallResult r = install(publish(release()));
    EXPECT_EQ(r.outcome, Outcome::Failed);
    // The failure must name the journal so a person can find it.
    EXPECT_TRUE(r.detail.contains(".dayloom-install.journal")) << r.detail.toStdString();
    EXPECT_EQ(programFiles(folder), before);
    EXPECT_FALSE(QFile::exists(folder + "day.rar"));
    // The journal stays, and recovery still refuses to act on it.
    EXPECT_EQ(updater::recoverInterruptedInstall(folder).outcome, updater::RecoveryReport::Outcome::LeftAlone);
}

} // namespace

namespace {

TEST_F(InstallerTest, TheTrialFolderSharesTheInstalledFilesAndIsOnlyEverRemoved)
{
    ASSERT_EQ(install(publish(release())).outcome, Outcome::Installed);
    // As the README says: a second name of the installed file, not a copy.
    struct stat installed {
    }, trial{};
    ASSERT_EQ(::stat(QFile::encodeName(folder + "lib/skin.so").constData(), &installed), 0);
    ASSERT_EQ(::stat(QFile::encodeName(folder + "rar/unpack/lib/skin.so").constData(), &trial), 0);
    // Same inode: the trial file and the installed file are two names of one file.
    EXPECT_EQ(installed.st_ino, trial.st_ino);

    // The next install starts from an empty trial folder (and here fails in
    // it): removing the trial files leaves the installed ones whole.
    ASSERT_TRUE(writeFile(folder + "rar/unpack/leftover", "stale"));
    dayloom::testing::RarOptions damaged;
    // The damaged header makes the next archive NotARelease, but only after the trial folder has
    // been emptied.
    damaged.damagedHeader = 1;
    const updater::InstallResult r =
        install(publish({RarEntry::file("lib/skin.so", "newer skin"), RarEntry::file("x", "x")}, damaged));
    EXPECT_EQ(r.outcome, Outcome::NotARelease);
    // The stale trial file is gone, while the installed files keep their content. Removing one
    // name of a hard-linked file leaves the other name intact.
    EXPECT_FALSE(QFile::exists(folder + "rar/unpack/leftover"));
    EXPECT_EQ(contentOf(folder + "lib/skin.so"), "new skin");
    EXPECT_EQ(contentOf(folder + "Dayloom"), "new program");
}

} // namespace

namespace {

// The entries below the trial folder, however deep: none after a refusal.
int entriesBelow(const QString& folder)
{
    // Counts every entry at any depth, hidden and system ones included, so one leftover anywhere
    // gives a count above zero.
    int n = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

TEST_F(InstallerTest, AnArchiveBreakingTheReleaseRuleIsRefusedBeforeAnythingIsUnpacked)
{
    std::vector<RarEntry> tooMany;
    // Runs from 0 through kMaxEntries inclusive, which is one entry over the limit.
    for (int n = 0; n <= archive::rule::kMaxEntries; ++n)
        tooMany.push_back(RarEntry::file(QString("f%1").arg(n), "x"));
    QString deep = "Dayloom";
    for (int level = 0; level < 300; ++level)
        deep = "d/" + deep;
    // Whole headers, data that ends short of its size: found only while
    // unpacking. (A signed archive's checksums are the publisher's tool's
    // business: sign and verify read every one; the install trusts the
    // signed bytes.)
    RarEntry truncated = RarEntry::file("lib/skin.so", "newer skin");
    // The header claims 4096 bytes but only the 10 bytes of "newer skin" follow.
    truncated.declaredSize = 4096;
    struct Case {
        const char* what;
        std::vector<RarEntry> entries;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"too many entries", tooMany, Outcome::NotARelease},
        {"300 folders deep", {RarEntry::file("Dayloom", "new"), RarEntry::file(deep, "deep")}, Outcome::NotARelease},
        {"the updater's journal", {RarEntry::file(".dayloom-install.journal", "x")}, Outcome::NotARelease},
        {"a file and a folder of one name",
         {RarEntry::file("lib", "file"), RarEntry::file("lib/x", "x")},
         Outcome::NotARelease},
        // What was unpacked before goes.
        {"data cut short", {RarEntry::file("Dayloom", "new program"), truncated}, Outcome::UnpackFailed},
    };
    const QStringList before = programFiles(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const updater::InstallResult r = install(publish(c.entries));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(programFiles(folder), before);
        // Each case must leave rar/unpack with no entries, including the truncated case, where
        // Dayloom had already been unpacked.
        EXPECT_EQ(entriesBelow(folder + "rar/unpack"), 0);
        EXPECT_FALSE(QFile::exists(folder + "day.rar"));
    }
    // And the next release installs.
    ASSERT_EQ(install(publish(release())).outcome, Outcome::Installed);
}

TEST_F(InstallerTest, ATrialFolderOfAnyDepthIsRemovedBeforeTheNextInstall)
{
    // What an updater that took any depth left behind: 1000 levels below
    // rar/unpack, deeper than a path may name.
    ASSERT_TRUE(QDir().mkpath(folder + "rar/unpack"));
    int fd = ::open(QFile::encodeName(folder + "rar/unpack").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Each level is made and opened relative to its parent's descriptor, and the parent is then
    // closed. 1000 levels of "deep/" run to about 5000 characters, more than a single path may
    // name.
    for (int level = 0; level < 1000; ++level) {
        ASSERT_EQ(::mkdirat(fd, "deep", 0755), 0) << level;
        const int next = ::openat(fd, "deep", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        ASSERT_GE(next, 0) << level;
        fd = next;
    }
    // An empty file at the bottom, so the removal must also delete files at full depth.
    ASSERT_EQ(::close(::openat(fd, "file", O_WRONLY | O_CREAT | O_CLOEXEC, 0644)), 0);
    ::close(fd);
    // And what a removal killed halfway left beside it.
    ASSERT_TRUE(writeFile(folder + "rar/.dayloom-removing-999-0/deep/file", "left"));

    const updater::InstallResult r = install(publish(release()));
    ASSERT_EQ(r.outcome, Outcome::Installed) << r.detail.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "rar/unpack/deep"));
    // Afterwards rar holds nothing but a fresh unpack.
    EXPECT_EQ(QDir(folder + "rar").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"unpack"});
    EXPECT_EQ(contentOf(folder + "lib/skin.so"), "new skin");
}

} // namespace
