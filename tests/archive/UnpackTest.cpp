/*
 * Tests unpackArchive and ArchiveWalk against RAR4 and RAR5 archives built in a temporary folder
 * by the test helpers, then inspects the destination on disk. Most tests in the parameterised
 * suite create the archive through the fixture's unpack helper, which writes it in the format
 * under test and unpacks it into a nested destination. The rest check ArchiveWalk's call order and
 * headers, the user messages in both interface languages, and crc32Update against zlib. Outcome,
 * code, written, failedEntries and reasons from UnpackResult are compared with what is left on
 * disk, including files outside the destination that must stay untouched.
 */
#include "archive/Unpack.h"
#include "archive/ArchiveWalk.h"
#include "archive/Crc32.h"
#include "archive/RarWriter.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"
#include "i18n/Translations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using namespace dayloom::archive;
using dayloom::testing::contentOf;
using dayloom::testing::pathsBelow;
using dayloom::testing::RarEntry;
using dayloom::testing::RarFormat;
using dayloom::testing::RarOptions;
using dayloom::testing::writeFile;
using Outcome = UnpackResult::Outcome;

namespace {

// Reads a path's permission bits, special bits included, without following a final symbolic link.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    // A failed lstat gives 0xFFFF, which no value masked with 07777 can equal, so any mode
    // comparison on a missing path fails.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

class UnpackTest : public ::testing::TestWithParam<RarFormat> {
protected:
    // Declared before archive and dest because members are initialised in declaration order, and
    // both paths are built from it.
    QTemporaryDir tmp;
    QString archive = tmp.filePath("day.rar");
    // Two levels deep, so tmp/evil, tmp/rar/evil and tmp/outside are real places outside the
    // destination that relative names could reach.
    QString dest = tmp.filePath("rar/unpack");

    UnpackResult unpack(const std::vector<RarEntry>& entries, const RarOptions& options = {})
    {
        // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that returns
        // a value.
        EXPECT_TRUE(dayloom::testing::writeRar(archive, GetParam(), entries, options));
        return unpackArchive(archive, dest);
    }
};

// What the user is told about each outcome, in the interface language: the
// Russian exactly as it has always read, the English its own.
TEST(UnpackMessage, EachOutcomeInBothLanguages)
{
    using dayloom::i18n::Language;
    // Used only as text inside the message; nothing is read from this path.
    const QString path = QStringLiteral("/home/student/Dayloom/day.rar");
    // Builds a result by hand so message() can be checked for each outcome without unpacking
    // anything.
    const auto result = [](Outcome outcome, int code, QStringList failed) {
        UnpackResult r;
        r.outcome = outcome;
        r.code = code;
        r.failedEntries = std::move(failed);
        return r;
    };
    struct Case {
        UnpackResult result;
        const char* english;
        const char* russian;
    };
    const std::vector<Case> cases{
        {result(Outcome::Complete, kEndOfArchive, {}), "", ""},
        {result(Outcome::NoArchive, 0, {}), "No file /home/student/Dayloom/day.rar",
         "Нет Файла /home/student/Dayloom/day.rar"},
        {result(Outcome::OpenFailed, -30, {}), "Unpacking error, code -30\n\rFile: /home/student/Dayloom/day.rar",
         "Ошибка распаковки Код:-30\n\rФайл:/home/student/Dayloom/day.rar"},
        {result(Outcome::WalkFailed, 12, {}), "Unpacking error, code 12\n\rFile: /home/student/Dayloom/day.rar",
         "Ошибка распаковки Код:12\n\rФайл:/home/student/Dayloom/day.rar"},
        // An entry name is the archive's, shown as it is, "%1" and all.
        {result(Outcome::EntriesFailed, kEndOfArchive, {"%1 odd", "b"}),
         "Unpacking error, file not written: %1 odd and 1 more\n\rFile: /home/student/Dayloom/day.rar",
         "Ошибка распаковки Не записан файл:%1 odd и ещё 1\n\rФайл:/home/student/Dayloom/day.rar"},
        {result(Outcome::EntriesFailed, kEndOfArchive, {"only"}),
         "Unpacking error, file not written: only\n\rFile: /home/student/Dayloom/day.rar",
         "Ошибка распаковки Не записан файл:only\n\rФайл:/home/student/Dayloom/day.rar"},
    };
    // The same cases are checked under each language, each compared with its own expected text.
    for (const Language language : {Language::English, Language::Russian}) {
        dayloom::i18n::installTranslations(language);
        for (const Case& c : cases)
            EXPECT_EQ(c.result.message(path), QString::fromUtf8(language == Language::English ? c.english : c.russian));
    }
    // Restores Russian because the other tests expect the Russian wording from message().
    dayloom::i18n::installTranslations(Language::Russian);
}

TEST_P(UnpackTest, WritesEveryEntryCreatingSubFolders)
{
    ASSERT_TRUE(dayloom::testing::writeRar(archive, GetParam(),
                                           {RarEntry::file("Dayloom", "program", 0755),
                                            RarEntry::file("art/about.png", "picture"),
                                            RarEntry::file(QString::fromUtf8("заметки.txt"), "text")}));
    // Counts the progress callback, which is expected once per written entry: three here, while
    // the "art" folder is made without a call.
    int calls = 0;
    const UnpackResult r = unpackArchive(archive, dest, [&] { ++calls; });

    EXPECT_TRUE(r.clean());
    EXPECT_EQ(r.code, kEndOfArchive);
    EXPECT_EQ(r.written.size(), 3u);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(r.message(archive), QString());
    EXPECT_EQ(contentOf(dest + "/Dayloom"), "program");
    EXPECT_EQ(contentOf(dest + "/art/about.png"), "picture");
    EXPECT_EQ(contentOf(dest + QString::fromUtf8("/заметки.txt")), "text");
    // The sorted listing also shows that nothing else, such as a temporary file, remains.
    EXPECT_EQ(pathsBelow(dest), (QStringList{"Dayloom", "art", "art/about.png", QString::fromUtf8("заметки.txt")}));
}

TEST_P(UnpackTest, ReplacesAnExistingFileByRenamingOverIt)
{
    ASSERT_TRUE(writeFile(dest + "/Dayloom", "old program"));
    // A second name for the old file: writing in place would change it too.
    ASSERT_EQ(::link(QFile::encodeName(dest + "/Dayloom").constData(),
                     QFile::encodeName(tmp.filePath("old-copy")).constData()),
              0);

    // With the hard link in place, finding "old program" still under old-copy afterwards proves
    // the new content went into a separate file that then took the name.
    const UnpackResult r = unpack({RarEntry::file("Dayloom", "new program", 0755)});

    EXPECT_TRUE(r.clean());
    EXPECT_EQ(contentOf(dest + "/Dayloom"), "new program");
    EXPECT_EQ(contentOf(tmp.filePath("old-copy")), "old program");
    EXPECT_EQ(pathsBelow(dest), QStringList{"Dayloom"});
}

// An archive with no entries is a clean, silent success: end-of-archive code, no callback, empty
// message.
TEST_P(UnpackTest, EmptyArchiveWritesNothingAndSaysNothing)
{
    int calls = 0;
    ASSERT_TRUE(dayloom::testing::writeRar(archive, GetParam(), {}));
    const UnpackResult r = unpackArchive(archive, dest, [&] { ++calls; });

    EXPECT_TRUE(r.clean());
    EXPECT_EQ(r.code, kEndOfArchive);
    EXPECT_EQ(r.written.size(), 0u);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(r.message(archive), QString());
    EXPECT_TRUE(pathsBelow(dest).isEmpty());
}

TEST_P(UnpackTest, DamagedThirdHeaderKeepsTheFirstTwoAndReportsTheCode)
{
    // damagedHeader counts from zero, so index 2 breaks the header of "three"; "one" and "sub/two"
    // are written before the walk stops.
    const UnpackResult r = unpack({RarEntry::file("one", "1"), RarEntry::file("sub/two", "2"),
                                   RarEntry::file("three", "3"), RarEntry::file("four", "4")},
                                  RarOptions{.damagedHeader = 2});

    EXPECT_EQ(r.outcome, Outcome::WalkFailed);
    EXPECT_EQ(r.code, kBadData);
    EXPECT_EQ(r.written.size(), 2u);
    // kBadData appears in the message as code 12.
    EXPECT_EQ(r.message(archive), QString::fromUtf8("Ошибка распаковки Код:12\n\rФайл:") + archive);
    EXPECT_EQ(pathsBelow(dest), (QStringList{"one", "sub", "sub/two"}));
}

TEST_P(UnpackTest, TruncatedEntryFailsAndTheOldFileStays)
{
    ASSERT_TRUE(writeFile(dest + "/two", "old two"));
    // "two" declares 5000 bytes but carries only 1000; the walk still goes on and writes "three".
    const UnpackResult r = unpack({RarEntry::file("one", "1"), RarEntry::truncated("two", QByteArray(1000, 'x'), 5000),
                                   RarEntry::file("three", "3")});

    EXPECT_FALSE(r.clean());
    EXPECT_EQ(r.outcome, Outcome::EntriesFailed);
    // A failed entry does not stop the walk, so the code is still end of archive while the outcome
    // is EntriesFailed.
    EXPECT_EQ(r.code, kEndOfArchive);
    EXPECT_EQ(r.written.size(), 2u);
    EXPECT_EQ(r.failedEntries, QStringList{"two"});
    EXPECT_EQ(r.message(archive), QString::fromUtf8("Ошибка распаковки Не записан файл:two\n\rФайл:") + archive);
    // The failed entry must not have touched the file already there under its name.
    EXPECT_EQ(contentOf(dest + "/two"), "old two");
    EXPECT_EQ(pathsBelow(dest), (QStringList{"one", "three", "two"})); // no temporary file left
}

TEST_P(UnpackTest, NamesLeadingOutsideAreRefusedAndNothingIsWrittenOutside)
{
    // The sibling of the destination's parent: tmp/outside.
    const QString outside = tmp.filePath("outside");
    QDir().mkpath(outside);
    // Covers "..", a ".." that climbs back out after a folder, an absolute name, and links that
    // point outward directly or through a link from the same archive.
    const UnpackResult r = unpack({
        RarEntry::file("../evil", "x"),
        RarEntry::file("sub/../../evil", "x"),
        RarEntry::file(outside + "/evil", "x"), // absolute
        RarEntry::symlink("up", "../outside"),  // a link that leads outside
        RarEntry::symlink("root", "/etc"),
        RarEntry::symlink("climb", "self/self/.."), // inside by its letters, outside once "self" -> "."
        RarEntry::symlink("self", "."),
        RarEntry::file("up/evil", "x"),          // "up" was refused: an ordinary folder inside
        RarEntry::symlink("fine", "sub/inside"), // a link that stays inside
        RarEntry::file("sub/inside", "kept"),
    });

    EXPECT_EQ(r.outcome, Outcome::EntriesFailed);
    EXPECT_EQ(r.code, kEndOfArchive);
    // Entries are reported in archive order, and the refusals do not stop the later entries.
    EXPECT_EQ(r.failedEntries, (QStringList{"../evil", "sub/../../evil", outside + "/evil", "up", "root", "climb"}));
    EXPECT_EQ(r.message(archive),
              QString::fromUtf8("Ошибка распаковки Не записан файл:../evil и ещё 5\n\rФайл:") + archive);
    EXPECT_FALSE(QFileInfo(dest + "/climb").isSymLink());
    EXPECT_TRUE(pathsBelow(outside).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("evil")));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("rar/evil")));
    // Once "up" has been refused, "up/evil" makes an ordinary folder named "up" inside the
    // destination.
    EXPECT_EQ(contentOf(dest + "/up/evil"), "x");
    // The link "fine" is accepted although its target "sub/inside" comes later in the archive; the
    // comparison resolves it to an absolute path.
    EXPECT_EQ(QFileInfo(dest + "/fine").symLinkTarget(), QFileInfo(dest + "/sub/inside").absoluteFilePath());
    EXPECT_EQ(contentOf(dest + "/fine"), "kept");
}

TEST_P(UnpackTest, LinksAlreadyInTheDestinationAreNotFollowed)
{
    const QString outside = tmp.filePath("outside");
    ASSERT_TRUE(writeFile(outside + "/target", "outside file"));
    // Prepares links already inside the destination: "sub" leads to the outside folder and "file"
    // to a file in it.
    QDir().mkpath(dest);
    ASSERT_TRUE(QFile::link(outside, dest + "/sub"));
    ASSERT_TRUE(QFile::link(outside + "/target", dest + "/file"));

    const UnpackResult r = unpack({RarEntry::file("sub/new", "x"), RarEntry::file("file", "replaced")});

    // Writing below a folder link that leads outside is refused, rather than followed.
    EXPECT_EQ(r.failedEntries, QStringList{"sub/new"});
    EXPECT_EQ(pathsBelow(outside), QStringList{"target"});
    EXPECT_EQ(contentOf(outside + "/target"), "outside file");
    // The link itself was replaced by the entry.
    EXPECT_FALSE(QFileInfo(dest + "/file").isSymLink());
    EXPECT_EQ(contentOf(dest + "/file"), "replaced");
}

TEST_P(UnpackTest, PermissionsComeFromTheEntryWithoutSpecialBits)
{
    ASSERT_TRUE(writeFile(dest + "/Dayloom", "old"));
    ::chmod(QFile::encodeName(dest + "/Dayloom").constData(), 0755);
    RarEntry windowsProgram = RarEntry::file("Dayloom", "new");
    windowsProgram.unixMode = -1; // made on Windows: no Unix mode
    RarEntry windowsNew = RarEntry::file("readme.txt", "new");
    windowsNew.unixMode = -1;

    // Mixes entries without a Unix mode, an existing and a new one, with a setuid file, a private
    // file and a setgid folder.
    const UnpackResult r = unpack({windowsProgram, windowsNew, RarEntry::file("setuid", "x", 04755),
                                   RarEntry::file("private", "x", 0600), RarEntry::directory("data", 02770)});

    EXPECT_TRUE(r.clean());
    EXPECT_EQ(modeOf(dest + "/Dayloom"), 0755u); // keeps the installed program's mode
    // A new entry without a Unix mode gets 0644.
    EXPECT_EQ(modeOf(dest + "/readme.txt"), 0644u);
    // 04755 arrives as 0755: the setuid bit is dropped and the rest kept; the same holds for 02770
    // becoming 0770 below.
    EXPECT_EQ(modeOf(dest + "/setuid"), 0755u);
    EXPECT_EQ(modeOf(dest + "/private"), 0600u);
    EXPECT_EQ(modeOf(dest + "/data"), 0770u);
}

// Runs every UnpackTest case once per format, with the suffix Rar4 or Rar5 in the test name.
INSTANTIATE_TEST_SUITE_P(Formats, UnpackTest, ::testing::Values(RarFormat::Rar4, RarFormat::Rar5),
                         [](const auto& info) { return info.param == RarFormat::Rar4 ? "Rar4" : "Rar5"; });

TEST(UnpackFailures, MissingArchiveOpensNothing)
{
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("day.rar");
    const UnpackResult r = unpackArchive(archive, tmp.filePath("unpack"));

    EXPECT_EQ(r.outcome, Outcome::NoArchive);
    EXPECT_EQ(r.message(archive), QString::fromUtf8("Нет Файла ") + archive);
    // A missing archive must not create the destination.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("unpack")));
}

TEST(UnpackFailures, FileThatIsNoRarArchiveFailsToOpen)
{
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("day.rar");
    // Each content, the empty one included, must be rejected at open with kBadArchive, which the
    // message shows as code 13.
    for (const QByteArray& content : {QByteArray(), QByteArray("<html>404</html>"), QByteArray("Rar!\x1a\x07", 6)}) {
        ASSERT_TRUE(writeFile(archive, content));
        const UnpackResult r = unpackArchive(archive, tmp.filePath("unpack"));

        EXPECT_EQ(r.outcome, Outcome::OpenFailed) << content.constData();
        EXPECT_EQ(r.code, kBadArchive);
        EXPECT_EQ(r.message(archive), QString::fromUtf8("Ошибка распаковки Код:13\n\rФайл:") + archive);
        // Failing to open leaves no destination folder behind.
        EXPECT_FALSE(QFileInfo::exists(tmp.filePath("unpack")));
    }
}

TEST(UnpackFailures, ArchiveThatCannotBeReadIsReportedAsSuch)
{
    QTemporaryDir tmp;
    ArchiveWalk walk;
    // Opening a folder succeeds at the file level but reading fails, which must give kCannotOpen
    // and a non-empty error string.
    EXPECT_EQ(walk.open(tmp.path()), kCannotOpen); // a folder: exists, but reads fail
    EXPECT_FALSE(walk.isOpen());
    EXPECT_FALSE(walk.errorString().isEmpty());
}

TEST(ArchiveWalkTest, ReadsHeadersWithoutExtractingAndRefusesCallsOutOfOrder)
{
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("day.rar");
    RarEntry windows = RarEntry::file("win.txt", "w");
    windows.unixMode = -1;
    ASSERT_TRUE(dayloom::testing::writeRar(
        archive, RarFormat::Rar5,
        {RarEntry::directory("dir"), RarEntry::file("dir/a", "abc", 0640), RarEntry::symlink("l", "dir/a"), windows}));

    ArchiveWalk walk;
    // extract is refused with kUnknown both before open and after open until a header has been
    // read.
    EXPECT_EQ(walk.extract(tmp.path()), kUnknown);
    ASSERT_EQ(walk.open(archive), kEntryRead);
    EXPECT_EQ(walk.extract(tmp.path()), kUnknown); // no header read yet
    EntryInfo e;
    // Headers come back in archive order, each filling the same EntryInfo.
    ASSERT_EQ(walk.readHeader(&e), kEntryRead);
    EXPECT_EQ(e.path, "dir");
    EXPECT_EQ(e.type, EntryType::Directory);
    ASSERT_EQ(walk.readHeader(&e), kEntryRead);
    EXPECT_EQ(e.path, "dir/a");
    EXPECT_EQ(e.type, EntryType::File);
    // Size is the entry's unpacked length: 3 for "abc".
    EXPECT_EQ(e.size, 3);
    EXPECT_TRUE(e.hasUnixMode);
    EXPECT_EQ(e.mode, 0640u);
    ASSERT_EQ(walk.readHeader(&e), kEntryRead);
    EXPECT_EQ(e.type, EntryType::Symlink);
    EXPECT_EQ(e.linkTarget, "dir/a");
    ASSERT_EQ(walk.readHeader(&e), kEntryRead);
    // The entry with unixMode -1 reports no Unix mode.
    EXPECT_FALSE(e.hasUnixMode);
    EXPECT_EQ(walk.readHeader(&e), kEndOfArchive);
    walk.close();
    // After close, reading headers is refused with kUnknown again.
    EXPECT_EQ(walk.readHeader(&e), kUnknown);
}

TEST(ArchiveWalkTest, EncryptedEntryNeedsAPasswordAndTheWalkGoesOn)
{
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("day.rar");
    RarEntry secret = RarEntry::file("secret", "s");
    secret.encrypted = true;
    // Encryption is set on a RAR4 entry; a plain entry follows to show the walk goes on.
    ASSERT_TRUE(dayloom::testing::writeRar(archive, RarFormat::Rar4, {secret, RarEntry::file("plain", "p")}));

    const UnpackResult r = unpackArchive(archive, tmp.filePath("out"));
    EXPECT_EQ(r.outcome, Outcome::EntriesFailed);
    EXPECT_EQ(r.failedEntries, QStringList{"secret"});
    // Only the plain entry reaches the destination.
    EXPECT_EQ(pathsBelow(tmp.filePath("out")), QStringList{"plain"});

    ArchiveWalk walk;
    ASSERT_EQ(walk.open(archive), kEntryRead);
    ASSERT_EQ(walk.readHeader(), kEntryRead);
    // At the walk level the encrypted entry's extract reports kPasswordNeeded.
    EXPECT_EQ(walk.extract(tmp.filePath("out2")), kPasswordNeeded);
}

} // namespace

// Damage libarchive 3.6.2 lets through: stored data that does not match its
// checksum, and an archive that ends early at a block boundary.
TEST_P(UnpackTest, DamagedStoredDataAndEarlyEndsAreNeverCalledWritten)
{
    // Several expectations differ between the formats, chosen from this flag.
    const bool rar5 = GetParam() == RarFormat::Rar5;
    RarEntry flipped = RarEntry::file("two", QByteArray(3000, 'p'));
    flipped.damagedData = true;
    const std::vector<RarEntry> three = {RarEntry::file("one", "1"), RarEntry::file("two", QByteArray(3000, 'p')),
                                         RarEntry::file("three", "3")};
    // The intact archive, built only to learn its length for the cut offsets below.
    const QByteArray whole = dayloom::testing::makeRar(GetParam(), three);
    const qint64 endBlock = rar5 ? 8 : 7; // the last block's length, signature apart

    struct Case {
        const char* what;
        std::vector<RarEntry> entries;
        RarOptions options;
        Outcome outcome;
        QStringList failed;
    };
    // Each case writes an archive with one kind of damage; the case name appears in any failure
    // through SCOPED_TRACE.
    const std::vector<Case> cases = {
        {"stored data changed",
         {RarEntry::file("one", "1"), flipped, RarEntry::file("three", "3")},
         {},
         Outcome::EntriesFailed,
         {"two"}},
        {"end block missing",
         three,
         RarOptions{.withoutEnd = rar5},
         rar5 ? Outcome::WalkFailed : Outcome::Complete,
         {}},
        {"cut inside the end block", three, RarOptions{.cutAt = whole.size() - endBlock / 2}, Outcome::WalkFailed, {}},
        {"cut inside an entry's data",
         three,
         RarOptions{.cutAt = whole.size() - endBlock - 20 - 1000},
         Outcome::WalkFailed,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh destination holding only the old "two".
        QDir(dest).removeRecursively();
        ASSERT_TRUE(writeFile(dest + "/two", "old two"));
        const UnpackResult r = unpack(c.entries, c.options);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome == Outcome::WalkFailed) {
            // A cut archive must end the walk with kBadData, not pass as a complete one.
            EXPECT_EQ(r.code, kBadData);
        } else {
            EXPECT_EQ(r.failedEntries, c.failed);
        }
        if (c.outcome != Outcome::Complete) {
            EXPECT_FALSE(r.reasons.isEmpty());
        }
        if (r.failedEntries.contains("two")) {
            // A damaged "two" must leave the earlier file in place.
            EXPECT_EQ(contentOf(dest + "/two"), "old two");
        }
        for (const QString& name : pathsBelow(dest))
            EXPECT_FALSE(name.startsWith(".dayloom-")) << name.toStdString();
    }
}

TEST_P(UnpackTest, LinksLeadingOutsideThroughLinksAlreadyThereAreRefused)
{
    // tmp/outside, which the link "ext" reaches as ../../outside from tmp/rar/unpack.
    const QString outside = tmp.filePath("outside");
    ASSERT_TRUE(writeFile(outside + "/secret", "outside"));
    ASSERT_TRUE(writeFile(dest + "/sub/file", "inside"));
    ASSERT_TRUE(QFile::link("../../outside", dest + "/ext"));
    ASSERT_TRUE(QFile::link("sub", dest + "/in"));
    // "here" points at its own folder, so in/here/file resolves to sub/file.
    ASSERT_TRUE(QFile::link(".", dest + "/sub/here"));

    // Each new link is judged by where it leads through the links already in the destination.
    const UnpackResult r = unpack({
        RarEntry::symlink("x", "ext"), // straight through the outward link
        RarEntry::symlink("y", "ext/secret"),
        RarEntry::symlink("sub/z", "here/../ext"), // ".." after a name is refused anyway
        RarEntry::symlink("chain", "x"),           // "x" was refused: nothing there yet, reads inside
        RarEntry::symlink("a", "in/file"),         // through an inward link: fine
        RarEntry::symlink("b", "in/here/file"),
    });

    // Only the three links that reach outside fail; "chain", "a" and "b" are created.
    EXPECT_EQ(r.failedEntries, (QStringList{"x", "y", "sub/z"}));
    EXPECT_FALSE(QFileInfo(dest + "/x").isSymLink());
    EXPECT_EQ(contentOf(dest + "/a"), "inside");
    EXPECT_EQ(contentOf(dest + "/b"), "inside");
    // Nothing new appears outside.
    EXPECT_EQ(pathsBelow(outside), QStringList{"secret"});
}

// A RAR5 redirection that is not a link would come out of libarchive as an
// empty file: the updater would install a 0-byte program and call it done.
TEST(Rar5Walk, RedirectionsOtherThanLinksAreRefusedWithTheEntryName)
{
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("day.rar");
    const QString dest = tmp.filePath("unpack");
    RarEntry copy = RarEntry::file("upgrade", "");
    // linkTarget is set, yet this entry is not a symbolic link; it must be refused with its name.
    copy.redirection = 5; // file copy
    copy.linkTarget = "Dayloom";
    RarEntry junction = RarEntry::file("jn", "");
    junction.redirection = 3;
    junction.linkTarget = "sub";
    ASSERT_TRUE(dayloom::testing::writeRar(
        archive, RarFormat::Rar5,
        {RarEntry::file("Dayloom", "program", 0755), copy, junction, RarEntry::symlink("ok", "Dayloom")}));

    const UnpackResult r = unpackArchive(archive, dest);
    EXPECT_EQ(r.outcome, Outcome::EntriesFailed);
    EXPECT_EQ(r.failedEntries, (QStringList{"upgrade", "jn"}));
    // The first reason names the refused entry.
    EXPECT_TRUE(r.reasons.value(0).contains("upgrade"));
    EXPECT_FALSE(QFileInfo::exists(dest + "/upgrade"));
    // A real symbolic link in the same archive is still created and reads the program.
    EXPECT_EQ(contentOf(dest + "/ok"), "program");

    ArchiveWalk walk;
    ASSERT_EQ(walk.open(archive), kEntryRead);
    ASSERT_EQ(walk.readHeader(), kEntryRead);
    // At the walk level the first entry extracts and the copy redirection that follows returns
    // kBadData.
    ASSERT_EQ(walk.extract(dest), kEntryRead);
    ASSERT_EQ(walk.readHeader(), kEntryRead);
    EXPECT_EQ(walk.extract(dest), kBadData);
}

TEST(Rar5Walk, StoredDataIsCheckedAgainstItsBlake2spHash)
{
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("day.rar");
    // One entry whose data matches its BLAKE2sp hash and one whose data was changed after hashing.
    RarEntry good = RarEntry::file("good", QByteArray(5000, 'g'));
    good.blake2 = true;
    RarEntry bad = RarEntry::file("bad", QByteArray(700, 'b'));
    bad.blake2 = true;
    bad.damagedData = true;
    ASSERT_TRUE(dayloom::testing::writeRar(archive, RarFormat::Rar5, {good, bad}));
    const UnpackResult r = unpackArchive(archive, tmp.filePath("unpack"));
    EXPECT_EQ(r.failedEntries, QStringList{"bad"});
    // The good entry is written in full despite the failure after it.
    EXPECT_EQ(contentOf(tmp.filePath("unpack/good")), QByteArray(5000, 'g'));
}

TEST(Crc32, MatchesZlibForEverySizeAlignmentAndSplit)
{
    // Deterministic, varied bytes, long enough for the largest offset plus size: 15 + 65537.
    QByteArray data(70000, '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>((i * 2654435761u) >> 13);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    // Offsets start the data off aligned boundaries, and the sizes sit on both sides of 16, 64 and
    // 128 bytes as well as 0 and over 64 KiB.
    for (size_t offset : {0, 1, 3, 8, 15}) {
        for (size_t size : {0, 1, 15, 16, 63, 64, 65, 127, 128, 200, 1000, 4096, 65537}) {
            // A zero length gives the start value 0 back from both functions.
            const auto expected = static_cast<uint32_t>(::crc32_z(0, bytes + offset, size));
            EXPECT_EQ(crc32Update(0, bytes + offset, size), expected) << offset << " " << size;
            // In two pieces, as data blocks arrive.
            const size_t half = size / 3;
            EXPECT_EQ(crc32Update(crc32Update(0, bytes + offset, half), bytes + offset + half, size - half), expected)
                << offset << " " << size;
        }
    }
}
