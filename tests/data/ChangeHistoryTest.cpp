/*
 * Checks that a Change saves files in the data folder while keeping, under history/, what each
 * save replaced, and that ChangeHistory lists and restores those records. Each test works in its
 * own temporary folder. A Change is opened with a cause, given files through save, then committed.
 * entries() lists the records newest first, and restore(number, cause) puts the kept bytes back as
 * a new change of its own. A failed change must leave every file outside history/ as it was, which
 * the files() snapshot compares.
 */
#include "data/ChangeHistory.h"

#include "common/TestFiles.h"
#include "data/Change.h"
#include "data/DataFiles.h"
#include "io/Errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using dayloom::Change;
using dayloom::ChangeHistory;
using dayloom::DataFolder;
using dayloom::Error;
using dayloom::testing::contentOf;
using dayloom::testing::writeBytes;

namespace {

class History : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DataFolder folder{dir.path()};

    // Names resolve through DataFolder, so they are relative to the data folder.
    QString file(const char* name) const { return folder.file(name); }
    QList<dayloom::HistoryEntry> entries() const { return ChangeHistory(folder).entries(); }
    // Everything outside history/, as the test's check of "nothing changed" needs it.
    QStringList files() const
    {
        // history and everything below it are left out because every change writes there. The
        // listing holds modes and contents, so a changed byte or permission elsewhere would show.
        return dayloom::testing::describeTree(dir.path(), [](const QString& r) { return r.startsWith("history"); });
    }
};

TEST_F(History, AChangeKeepsWhatItReplacesAndARestoreGivesBackTheExactBytes)
{
    // Non-text bytes, CR LF line ends and an unended last line check that a restore returns the
    // bytes exactly.
    const QByteArray lessons("\xd0\xf3\xf1\xf1\xea\xe8\xe9\r\n\r\nno end", 14);
    writeBytes(file("urok.dat"), lessons);
    {
        Change change(folder, "Lessons: saved");
        change.save("urok.dat", "new lessons");
        change.save("zvonki.dat", "08:00 08:45"); // there was none
        change.commit();
    }
    EXPECT_EQ(contentOf(file("urok.dat")), "new lessons");
    auto all = entries();
    ASSERT_EQ(all.size(), 1); // one change, two files
    EXPECT_EQ(all[0].number, 1);
    EXPECT_EQ(all[0].cause, "Lessons: saved");
    // kept lists the files whose earlier bytes were stored. absent lists the files that did not
    // exist, which a restore removes again.
    EXPECT_EQ(all[0].kept, QStringList{"urok.dat"});
    EXPECT_EQ(all[0].absent, QStringList{"zvonki.dat"});
    EXPECT_TRUE(all[0].time.isValid());

    ChangeHistory(folder).restore(1, "undo");
    EXPECT_EQ(contentOf(file("urok.dat")), lessons);
    EXPECT_FALSE(QFile::exists(file("zvonki.dat")));

    // The restore is a change of its own: restoring it undoes the restore.
    all = entries();
    ASSERT_EQ(all.size(), 2);
    // The newest record comes first, so the restore, number 2, is at index 0.
    EXPECT_EQ(all[0].number, 2);
    EXPECT_EQ(all[0].cause, "undo");
    ChangeHistory(folder).restore(2, "redo");
    EXPECT_EQ(contentOf(file("urok.dat")), "new lessons");
    EXPECT_EQ(contentOf(file("zvonki.dat")), "08:00 08:45");
}

TEST_F(History, KeepsTheLastFiftyChanges)
{
    // Five more changes than the history holds, each writing its own number into opt.dat.
    for (int i = 1; i <= dayloom::kHistoryLength + 5; ++i) {
        Change change(folder, QString("save %1").arg(i));
        change.save("opt.dat", QByteArray::number(i));
        change.commit();
    }
    const auto all = entries();
    ASSERT_EQ(all.size(), dayloom::kHistoryLength);
    // The oldest five fall away: numbers run from kHistoryLength + 5 down to 6, and history/ holds
    // one entry per kept change.
    EXPECT_EQ(all.first().number, dayloom::kHistoryLength + 5);
    EXPECT_EQ(all.last().number, 6);
    EXPECT_EQ(QDir(folder.file("history")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
              dayloom::kHistoryLength);
    // Change 6 replaced what change 5 wrote.
    ChangeHistory(folder).restore(6, "back");
    EXPECT_EQ(contentOf(file("opt.dat")), "5");
}

TEST_F(History, AHistoryThatCannotBeWrittenStopsTheSaveWithNothingChanged)
{
    writeBytes(file("urok.dat"), "old");
    // A plain file named history blocks the history folder, so the change must fail before
    // urok.dat is replaced.
    writeBytes(file("history"), "a file where the folder should be");
    const QStringList before = files();
    try {
        Change change(folder, "Lessons: saved");
        change.save("urok.dat", "new");
        change.commit();
        ADD_FAILURE() << "saved without a history";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("history")) << e.text().toStdString();
    }
    // The snapshot leaves out history, so equal snapshots show that every other file kept its
    // bytes and mode.
    EXPECT_EQ(files(), before);
}

TEST_F(History, AReadOnlyFolderStopsTheSave)
{
    if (!dayloom::testing::permissionsEnforced())
        GTEST_SKIP() << "running as superuser: permissions are not enforced";
    writeBytes(file("urok.dat"), "old");
    // Without the folder's write bit, history/ cannot be made, and the error must say so.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    try {
        Change change(folder, "Lessons: saved");
        change.save("urok.dat", "new");
        change.commit();
        ADD_FAILURE() << "saved into a read-only folder";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("history")) << e.text().toStdString();
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(contentOf(file("urok.dat")), "old");
    // The failed save left no history folder behind either.
    EXPECT_FALSE(QFile::exists(folder.file("history")));
}

TEST_F(History, TheFilesOfOneChangeAreWrittenAllOrNothing)
{
    writeBytes(file("zvonki.dat"), "old bells");
    // A folder named urok.dat makes the second save fail after zvonki.dat was written, so the
    // change has to put zvonki.dat back.
    ASSERT_TRUE(QDir(dir.path()).mkdir("urok.dat")); // the second write fails
    const QStringList before = files();
    try {
        Change change(folder, "CSES import: t.yaml");
        change.save("zvonki.dat", "new bells");
        change.save("urok.dat", "new lessons");
        change.commit();
        ADD_FAILURE() << "a folder was saved over";
    } catch (const Error& e) {
        // What happened, said: the first file went back.
        EXPECT_TRUE(e.text().startsWith("File access denied\n")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("zvonki.dat")) << e.text().toStdString();
    }
    EXPECT_EQ(contentOf(file("zvonki.dat")), "old bells");
    EXPECT_EQ(files(), before);
    // A failed change leaves no record.
    EXPECT_TRUE(entries().isEmpty());
    // The pending copies went with the change.
    EXPECT_TRUE(
        QDir(folder.file("history")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(History, OneMoveIsOneChangeHoweverOftenItSaves)
{
    writeBytes(file("poz.cfg"), "737 335");
    // Only the first save is committed. Each saveAgain rewrites the file under the same record, so
    // a restore returns the bytes from before the move.
    Change move(folder, "Move: place saved");
    move.save("poz.cfg", "700 300");
    move.commit();
    move.saveAgain("poz.cfg", "650 250");
    move.saveAgain("poz.cfg", "600 200");
    EXPECT_EQ(contentOf(file("poz.cfg")), "600 200");
    ASSERT_EQ(entries().size(), 1);
    ChangeHistory(folder).restore(1, "back");
    EXPECT_EQ(contentOf(file("poz.cfg")), "737 335");
}

TEST_F(History, ARecordNamesOnlyTheStudentsFilesAndAMissingChangeIsSaid)
{
    // A record edited by hand cannot make a restore write elsewhere.
    writeBytes(folder.file("history/000007/change.txt"),
               "time 2026-12-13T10:00:00\ncause hand-made\nkept ../outside\nkept ver.v\nabsent /etc/passwd\n");
    writeBytes(folder.file("history/000007/ver.v"), "9.9.9");
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_THROW(ChangeHistory(folder).restore(7, "x"), Error);
    // A number with no record at all throws as well.
    EXPECT_THROW(ChangeHistory(folder).restore(99, "x"), Error);
    EXPECT_FALSE(QFile::exists(file("ver.v")));
}

// A file that cannot be put back is named with the reason in the interface
// language; only the original's own words of the failure that started it
// stay English, as its first line.
TEST_F(History, WhatCouldNotBePutBackIsSaidInTheInterfaceLanguage)
{
    writeBytes(file("urok.dat"), "old lessons");
    try {
        Change change(folder, "Lessons: saved");
        change.save("urok.dat", "new lessons");
        // Folders where the files stand: the second save fails, and so does
        // putting the first one back.
        ASSERT_TRUE(QFile::remove(file("urok.dat")));
        // Folders that hold something stand in place of both files. So the zvonki.dat save fails,
        // and urok.dat cannot be put back.
        ASSERT_TRUE(QDir(dir.path()).mkpath("urok.dat/inside"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("zvonki.dat/inside"));
        change.save("zvonki.dat", "08:00 08:45");
        FAIL() << "the save went through";
    } catch (const Error& e) {
        const QStringList lines = e.text().split(u'\n');
        // The first line keeps the failure's own English words. The later lines name zvonki.dat,
        // then the files that could not be put back with where their earlier versions lie, then
        // urok.dat again.
        ASSERT_EQ(lines.size(), 4) << e.text().toStdString();
        EXPECT_EQ(lines[0], "File access denied");
        EXPECT_TRUE(lines[1].contains("«zvonki.dat»")) << lines[1].toStdString();
        EXPECT_TRUE(lines[2].startsWith("Эти файлы не удалось вернуть: urok.dat. Их прежние версии лежат в "))
            << lines[2].toStdString();
        EXPECT_TRUE(lines[3].contains("urok.dat")) << lines[3].toStdString();
        for (const QString& line : lines.mid(1)) {
            // Each line after the first must contain Cyrillic and none of the English failure
            // words.
            EXPECT_TRUE(line.contains(QRegularExpression("[а-яА-Я]"))) << line.toStdString();
            EXPECT_FALSE(
                line.contains(QRegularExpression("denied|not found|error", QRegularExpression::CaseInsensitiveOption)))
                << line.toStdString();
        }
        // The earlier version is where the message says.
        const QString kept = lines[2].section(QStringLiteral("лежат в "), 1).chopped(1);
        EXPECT_EQ(contentOf(kept + "/urok.dat"), "old lessons");
    }
}

} // namespace
