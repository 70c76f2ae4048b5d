// Recovery acts only on a journal it can trust: crafted journals, journals
// that are not files, and links on the way.

#include "install/InstallRecovery.h"

#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dayloom;
using dayloom::testing::contentOf;
using dayloom::testing::describeTree;
using dayloom::testing::writeFile;
using Outcome = updater::RecoveryReport::Outcome;

namespace {

const QByteArray kToken = "0123456789abcdef";

// Creates a symbolic link at `at` pointing to `target` through symlink(2) and returns true on
// success. The target is stored as given, so `o + "secret"` names a path outside the program
// folder.
bool link(const QString& target, const QString& at)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
}

// Runs recovery in a child process that may take at most `seconds`: a
// recovery that blocks on the journal fails the test instead of hanging it.
std::optional<Outcome> recoverWithin(const QString& folder, int seconds)
{
    // The pipe carries one byte, the recovery outcome, from the child back to the parent.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::nullopt;
    // The child runs recovery and leaves with _exit, so the parent's test state and exit handlers
    // never run twice.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // The outcome travels as its enum value cast to a single char, and the parent casts it
        // back.
        const char outcome = char(updater::recoverInterruptedInstall(folder).outcome);
        (void)!::write(pipeFds[1], &outcome, 1);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // The result stays empty unless the child exits within the limit and has written its byte
    // first.
    std::optional<Outcome> result;
    // Polls every 50 ms, so `seconds * 20` rounds give the limit. For example, 20 seconds allows
    // 400 polls.
    for (int waited = 0; waited < seconds * 20; ++waited) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop keeps waiting.
        if (::waitpid(child, &status, WNOHANG) == child) {
            char outcome = 0;
            // The parent closed its write end, so read returns at once. It gives 0 bytes if the
            // child died before writing, and the result then stays empty.
            if (::read(pipeFds[0], &outcome, 1) == 1)
                result = Outcome(outcome);
            ::close(pipeFds[0]);
            return result;
        }
        ::usleep(50000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(pipeFds[0]);
    // On timeout the child is killed and reaped so no zombie stays, and the empty result fails the
    // comparison in the test.
    return std::nullopt;
}

// Gives each test a program folder holding the program, a library and the student's data files,
// and an `outside` folder beside it that recovery must never touch.
class RecoveryTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString folder = tmp.filePath("program/");
    QString outside = tmp.filePath("outside/");

    void SetUp() override
    {
        ASSERT_TRUE(writeFile(folder + "Dayloom", "old program"));
        ASSERT_TRUE(writeFile(folder + "lib/skin.so", "old skin"));
        for (const char* name : {"urok.dat", "opt.dat", "poz.cfg", "smile.dat", "zvonki.dat"})
            ASSERT_TRUE(writeFile(folder + name, QByteArray("the student's ") + name));
        ASSERT_TRUE(writeFile(outside + "secret", "not the program's"));
        // A file carrying a real staged name sits outside the folder. A journal that reaches
        // outside through `../` or a link would find something there to move.
        ASSERT_TRUE(writeFile(outside + ".dayloom-stage-" + kToken + "-0", "from outside"));
        // rar/ exists so the case naming the updater's own folder resolves to a real folder.
        // programTree leaves it out.
        QDir().mkpath(folder + "rar");
    }

    // Lists the program folder without rar and without any .dayloom- name, so writing or removing
    // the journal and staged files leaves the listing unchanged.
    QStringList programTree() const
    {
        return describeTree(
            folder, [](const QString& relative) { return relative == "rar" || relative.startsWith(".dayloom-"); });
    }
};

// Each case writes a journal, optionally plants files or links, runs recovery, and then checks
// three things. The outcome must match, nothing outside may change, and the program tree and the
// old Dayloom must come out exactly as before.
TEST_F(RecoveryTest, ACraftedJournalChangesNothingItMustNot)
{
    const QByteArray stage = ".dayloom-stage-" + kToken + "-0";
    const QByteArray old = ".dayloom-old-" + kToken + "-0";
    // An empty `journal` means the loop writes none, so `setUp` may plant one itself. An empty
    // `setUp` plants nothing.
    struct Case {
        const char* what;
        QByteArray journal;
        std::function<bool(const QString& folder, const QString& outside)> setUp;
        Outcome outcome;
    };
    // Builds a setUp that writes a crafted file at `where` plus the staged name. Every use here
    // passes "", so the file lands at the folder's top.
    const auto staged = [&](const QByteArray& where) {
        return [where, stage](const QString& f, const QString&) { return writeFile(f + where + stage, "crafted"); };
    };
    // Each F line names a target, a staged name and a backup name, followed by a digit. LeftAlone
    // cases must keep the journal for a person to see, while Undone cases end it.
    const std::vector<Case> cases = {
        {"a student's file as the staged file", "commit\nF urok.dat opt.dat " + old + " 0\n", {}, Outcome::LeftAlone},
        {"a student's file as the backup", "commit\nF Dayloom " + stage + " urok.dat 1\n", staged(""),
         Outcome::LeftAlone},
        {"a student's file replaced", "commit\nF urok.dat " + stage + ' ' + old + " 1\n", staged(""),
         Outcome::LeftAlone},
        {"a student's file taken back out",
         "rollback\nF poz.cfg " + stage + ' ' + old + " 0\nF smile.dat .dayloom-stage-" + kToken + "-1 .dayloom-old-"
             + kToken + "-1 0\n",
         {},
         Outcome::Undone},
        {"a name of the old installer", "commit\nF Dayloom .dayloom-stage-0 .dayloom-old-0 1\n",
         [](const QString& f, const QString&) { return writeFile(f + ".dayloom-stage-0", "crafted"); },
         Outcome::LeftAlone},
        {"the updater's own folder", "commit\nF rar/x rar/" + stage + " rar/" + old + " 0\n", {}, Outcome::LeftAlone},
        {"a path out of the folder", "commit\nF ../secret ../" + stage + " ../" + old + " 1\n", {}, Outcome::LeftAlone},
        {"a linked folder, moving in", "commit\nF lib/ext/secret lib/ext/" + stage + " lib/ext/" + old + " 1\n",
         [](const QString& f, const QString& o) { return link(o, f + "lib/ext"); }, Outcome::Undone},
        {"a linked folder, taking back out",
         "rollback\nD lib/ext/sub\nF lib/ext/secret lib/ext/" + stage + " lib/ext/" + old + " 0\n",
         [](const QString& f, const QString& o) { return link(o, f + "lib/ext") && QDir().mkpath(o + "sub"); },
         Outcome::Undone},
        {"a staged link out of the folder", "commit\nF Dayloom " + stage + ' ' + old + " 1\n",
         [stage](const QString& f, const QString& o) { return link(o + "secret", f + stage); }, Outcome::Undone},
        {"a staged folder", "commit\nF Dayloom " + stage + ' ' + old + " 1\n",
         [stage](const QString& f, const QString&) { return QDir().mkpath(f + stage); }, Outcome::Undone},
        {"a journal that is a link",
         {},
         [stage, old](const QString& f, const QString& o) {
             // The journal is written outside and reached through a link at the journal's name, so
             // its content would pass if links were followed.
             return writeFile(o + "journal",
                              "dayloom-install-journal 2\ncommit\nF Dayloom " + stage + ' ' + old + " 1\n")
                    && writeFile(f + stage, "crafted") && link(o + "journal", f + ".dayloom-install.journal");
         },
         Outcome::LeftAlone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the journal is written, which works because programTree ignores .dayloom-
        // names.
        const QStringList before = programTree();
        if (!c.journal.isEmpty()) {
            // The loop adds the version header, so each case's journal starts with its state line.
            ASSERT_TRUE(writeFile(folder + ".dayloom-install.journal", "dayloom-install-journal 2\n" + c.journal));
        }
        if (c.setUp) {
            ASSERT_TRUE(c.setUp(folder, outside));
        }
        // Taken after setUp, so what setUp itself made outside, such as `sub`, counts as the
        // starting state.
        const QStringList outsideBefore = describeTree(outside);

        const updater::RecoveryReport report = updater::recoverInterruptedInstall(folder);
        EXPECT_EQ(report.outcome, c.outcome) << report.text.toStdString();
        EXPECT_FALSE(report.text.isEmpty());
        EXPECT_EQ(describeTree(outside), outsideBefore);
        // Removes the lib/ext link left by the linked-folder cases, and does nothing in the other
        // cases, so the tree can be compared with `before`.
        QFile::remove(folder + "lib/ext");
        EXPECT_EQ(programTree(), before);
        // Dayloom must stay a regular file. The staged-link case would otherwise leave a link to
        // `outside/secret` in its place.
        EXPECT_FALSE(QFileInfo(folder + "Dayloom").isSymLink());
        EXPECT_EQ(contentOf(folder + "Dayloom"), "old program");

        // What is left alone stays for a person to see; then the next case.
        EXPECT_EQ(QFileInfo(folder + ".dayloom-install.journal").isSymLink()
                      || QFileInfo::exists(folder + ".dayloom-install.journal"),
                  c.outcome == Outcome::LeftAlone);
        // Clears every .dayloom- entry, hidden ones included, so the next case starts with no
        // journal or staged file. Folders are removed recursively and everything else with
        // QFile::remove.
        for (const QString& name :
             QDir(folder).entryList({".dayloom-*"}, QDir::AllEntries | QDir::Hidden | QDir::System))
            QDir(folder + name).exists() ? (void)QDir(folder + name).removeRecursively()
                                         : (void)QFile::remove(folder + name);
    }
}

// Recovery must report Undone yet keep the backup and name its path while a folder blocks its way
// back. A second run, once the way is clear, restores it and drops it from the report.
TEST_F(RecoveryTest, ABackupThatCannotBePutBackStaysAndIsNamed)
{
    // Taking an install back out, the old program is to come back from its
    // backup; a folder now stands in its place, so it cannot.
    const QString old = ".dayloom-old-" + kToken + "-0";
    // From here on, the old program exists only under its backup name.
    ASSERT_TRUE(QFile::rename(folder + "Dayloom", folder + old));
    ASSERT_TRUE(writeFile(folder + "Dayloom/inside", "in the way"));
    ASSERT_TRUE(writeFile(folder + ".dayloom-install.journal", "dayloom-install-journal 2\nrollback\nF Dayloom "
                                                               ".dayloom-stage-"
                                                                   + kToken + "-0 " + old.toUtf8() + " 1\n"));

    const updater::RecoveryReport report = updater::recoverInterruptedInstall(folder);
    EXPECT_EQ(report.outcome, Outcome::Undone);
    EXPECT_EQ(contentOf(folder + old), "old program");
    EXPECT_TRUE(report.text.contains(folder + old)) << report.text.toStdString();

    // Once the way is clear, the next undo puts it back and only then removes it.
    ASSERT_TRUE(QDir(folder + "Dayloom").removeRecursively());
    // The journal is written again because an Undone recovery removes it, as the first test's
    // journal check requires.
    ASSERT_TRUE(writeFile(folder + ".dayloom-install.journal", "dayloom-install-journal 2\nrollback\nF Dayloom "
                                                               ".dayloom-stage-"
                                                                   + kToken + "-0 " + old.toUtf8() + " 1\n"));
    const updater::RecoveryReport again = updater::recoverInterruptedInstall(folder);
    EXPECT_EQ(contentOf(folder + "Dayloom"), "old program");
    EXPECT_FALSE(QFileInfo::exists(folder + old));
    // The backup is gone, so the report no longer needs to point a person at it.
    EXPECT_FALSE(again.text.contains(old)) << again.text.toStdString();
}

// Each journal that is not a plain small file must be left alone within the 20-second limit, not
// read until it ends.
TEST_F(RecoveryTest, AJournalThatIsNoFileIsLeftAloneAtOnce)
{
    const QString journal = folder + ".dayloom-install.journal";
    struct Case {
        const char* what;
        std::function<bool()> make;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(journal).constData(), 0600) == 0; }},
        {"a link to /dev/zero", [&] { return link("/dev/zero", journal); }},
        {"a folder", [&] { return QDir().mkpath(journal); }},
        {"5 MB of line feeds", [&] { return writeFile(journal, QByteArray(5 << 20, '\n')); }},
        {"a sparse gigabyte",
         [&] {
             QFile f(journal);
             // Resizing to 1 << 30 bytes, 1,073,741,824, makes a sparse file without writing the
             // data.
             return f.open(QIODevice::WriteOnly) && f.resize(qint64(1) << 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        EXPECT_EQ(recoverWithin(folder, 20), Outcome::LeftAlone);
        // A dangling or special journal counts as present. isSymLink catches the link, which
        // exists() might not follow.
        EXPECT_TRUE(QFileInfo(journal).isSymLink() || QFileInfo::exists(journal));
        // Only a real folder is removed recursively. The link, the FIFO and the files go with
        // QFile::remove, so the /dev/zero link itself is removed.
        QDir(journal).exists() && !QFileInfo(journal).isSymLink() ? (void)QDir(journal).removeRecursively()
                                                                  : (void)QFile::remove(journal);
    }
}

} // namespace
