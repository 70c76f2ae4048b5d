/*
 * Runs the release tool as a separate process through its keygen, pubkey, sign, verify, list,
 * extract, pack and manifest commands. Each run is checked by its exit code, standard output and
 * error text. The release helper starts the tool at DAYLOOM_RELEASE_TOOL, waits for it and returns
 * both streams in a ToolRun. Archives come from the test RAR writers or from pack itself. Some
 * tests also call packFolder, makeVerFile, readSecretKeyFile or ReleaseInstaller in-process, to
 * hold the tool against the code the updater runs. In these tests, exit code 2 marks bad usage and
 * 1 a refused or failed operation.
 */
#include "archive/Rar5Writer.h"
#include "archive/RarWriter.h"
#include "archive/ReleaseRule.h"
#include "common/TestFiles.h"
#include "updater/ReleaseInstaller.h"
#include "updater/ReleasePublisher.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using dayloom::testing::RarEntry;
using dayloom::testing::RarFormat;

namespace {

// exitCode stays -1 unless the tool exited normally.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// With outputFile set, standard output goes to that file and the returned out is empty.
ToolRun release(const QStringList& arguments, const QString& outputFile = {})
{
    static int argc = 1;
    static char name[] = "archive_tests";
    static char* argv[] = {name, nullptr};
    // QProcess needs a QCoreApplication, so one is made on the first call only when none exists.
    // argc and argv are static because Qt keeps referring to them for the application's lifetime.
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;

    QProcess p;
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(QStringLiteral(DAYLOOM_RELEASE_TOOL), arguments);
    EXPECT_TRUE(p.waitForFinished(30000));
    // The exit status is checked first, so a crash, whose exit code means nothing, shows as -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

TEST(ReleaseTool, BadArgumentsGiveOneLineOfUsage)
{
    // Each list is wrong in its own way: no command, an unknown command, operands missing or
    // extra, an option without its value, and an option sign does not know.
    for (const QStringList& args : {QStringList{}, QStringList{"publish"}, QStringList{"keygen"},
                                    QStringList{"sign", "a", "b"}, QStringList{"sign", "key", "2.0.0", "day.rar"},
                                    QStringList{"sign", "--expires", "key", "2.0.0", "1", "day.rar"},
                                    QStringList{"sign", "--valid", "2030-01-01", "key", "2.0.0", "1", "day.rar"},
                                    QStringList{"extract", "a"}, QStringList{"list", "a", "b"}}) {
        const ToolRun r = release(args);
        // Usage errors exit 2, apart from the 1 of a refused operation, and print exactly one
        // line.
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("usage: dayloom-release"));
        EXPECT_EQ(r.err.count('\n'), 1);
    }
}

TEST(ReleaseTool, PublishesAndChecksASignedRelease)
{
    QTemporaryDir tmp;
    const QString key = tmp.filePath("secret.key");
    const QString archive = tmp.filePath("day.rar");
    const QString ver = tmp.filePath("ver.txt");
    // The archive holds an executable and a file in a subfolder, so list and extract have a path
    // with a slash to show.
    ASSERT_TRUE(dayloom::testing::writeRar(
        archive, RarFormat::Rar5, {RarEntry::file("Dayloom", "program", 0755), RarEntry::file("art/a.png", "png")}));

    const ToolRun keygen = release({"keygen", key});
    ASSERT_EQ(keygen.exitCode, 0) << keygen.err.constData();
    // keygen prints the public key on standard output; the secret goes only into the file.
    const QByteArray publicKey = keygen.out.trimmed();
    EXPECT_EQ(QByteArray::fromBase64(publicKey).size(), 32);
    QFile keyFile(key);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    const QByteArray secret = keyFile.readAll().trimmed();
    // The secret must appear in neither of keygen's output streams.
    EXPECT_FALSE(keygen.out.contains(secret));
    EXPECT_FALSE(keygen.err.contains(secret));
    struct stat keyStat {};
    ASSERT_EQ(::stat(QFile::encodeName(key).constData(), &keyStat), 0);
    // Masking with 07777 keeps the setuid, setgid and sticky bits, so the mode must be exactly
    // 0600.
    EXPECT_EQ(keyStat.st_mode & 07777, 0600u);
    EXPECT_EQ(release({"keygen", key}).exitCode, 1); // never overwrites

    const ToolRun sign = release({"sign", key, "2.0.0", "7", archive});
    ASSERT_EQ(sign.exitCode, 0) << sign.err.constData();
    EXPECT_TRUE(sign.out.startsWith("2.0.0\nsha256 "));
    // Six line feeds: the version, hash, first signature, serial, expiry and second signature
    // lines, each one ended.
    EXPECT_EQ(sign.out.count('\n'), 6);
    EXPECT_TRUE(sign.out.contains("\nserial 7\nexpires "));
    EXPECT_FALSE(sign.out.contains(secret));
    // Without --expires: 180 days from today (UTC).
    const QByteArray expires = QDateTime::currentDateTimeUtc().date().addDays(180).toString(Qt::ISODate).toLatin1();
    EXPECT_TRUE(sign.out.contains("\nexpires " + expires + "\n")) << sign.out.constData();
    {
        QFile f(ver);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sign.out);
    }
    // Signing an archive that does not exist exits 1.
    EXPECT_EQ(release({"sign", key, "2.0.0", "8", tmp.filePath("none.rar")}).exitCode, 1);

    const ToolRun verified = release({"verify", publicKey, ver, archive});
    EXPECT_EQ(verified.exitCode, 0) << verified.err.constData();
    EXPECT_TRUE(verified.out.contains("serial 7\n")) << verified.out.constData();
    EXPECT_TRUE(verified.out.contains("expires " + expires + "\n")) << verified.out.constData();
    // A well-formed 32-byte key that did not sign the file fails with a message naming the
    // signature.
    const ToolRun wrongKey = release({"verify", QByteArray(32, 'x').toBase64(), ver, archive});
    EXPECT_EQ(wrongKey.exitCode, 1);
    EXPECT_TRUE(wrongKey.err.contains("signature")) << wrongKey.err.constData();

    const ToolRun list = release({"list", archive});
    EXPECT_EQ(list.exitCode, 0);
    // list prints one name per line, in the order the archive was written.
    EXPECT_EQ(list.out, "Dayloom\nart/a.png\n");

    const ToolRun extract = release({"extract", archive, tmp.filePath("program")});
    EXPECT_EQ(extract.exitCode, 0) << extract.err.constData();
    EXPECT_TRUE(QFileInfo(tmp.filePath("program/art/a.png")).isFile());

    // A tampered archive no longer verifies.
    {
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Appending one byte changes the archive's hash, so verify fails and names the hash.
        f.write("x");
    }
    const ToolRun tampered = release({"verify", publicKey, ver, archive});
    EXPECT_EQ(tampered.exitCode, 1);
    EXPECT_TRUE(tampered.err.contains("hash")) << tampered.err.constData();
}

// A release script builds the public key in from the secret file alone: it
// must be keygen's, and a file whose halves disagree gives none.
TEST(ReleaseTool, PublicKeyOfASecretKeyFile)
{
    QTemporaryDir tmp;
    const QString key = tmp.filePath("secret.key");
    const ToolRun keygen = release({"keygen", key});
    ASSERT_EQ(keygen.exitCode, 0) << keygen.err.constData();

    // pubkey reads only the secret file and must print exactly what keygen printed, line feed
    // included.
    const ToolRun pubkey = release({"pubkey", key});
    EXPECT_EQ(pubkey.exitCode, 0) << pubkey.err.constData();
    EXPECT_EQ(pubkey.out, keygen.out);
    QFile keyFile(key);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    const QByteArray secret = QByteArray::fromBase64(keyFile.readAll().trimmed());
    keyFile.close();
    // The secret key in base64 must not leak into the output.
    EXPECT_FALSE(pubkey.out.contains(secret.toBase64()));

    // Another public half after the same seed.
    QByteArray damaged = secret;
    // Byte 40 sits in the public half (bytes 32 to 63) of the 64-byte key, so the seed now derives
    // a public key other than the one stored.
    damaged[40] = char(damaged[40] ^ 1);
    const QString bad = tmp.filePath("damaged.key");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged.toBase64() + '\n');
    }
    const ToolRun refused = release({"pubkey", bad});
    EXPECT_EQ(refused.exitCode, 1);
    // A damaged file prints nothing on standard output, so a script capturing it gets no key.
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.contains("damaged")) << refused.err.constData();
    // A missing key file is a failure (1); no operand at all is a usage error (2).
    EXPECT_EQ(release({"pubkey", tmp.filePath("none.key")}).exitCode, 1);
    EXPECT_EQ(release({"pubkey"}).exitCode, 2);
}

TEST(ReleaseTool, SerialsExpiryAndOutputThatCannotBeWritten)
{
    QTemporaryDir tmp;
    const QString key = tmp.filePath("secret.key");
    const QString archive = tmp.filePath("day.rar");
    ASSERT_TRUE(dayloom::testing::writeRar(archive, RarFormat::Rar5, {RarEntry::file("Dayloom", "program")}));
    const ToolRun keygen = release({"keygen", key});
    ASSERT_EQ(keygen.exitCode, 0);
    const QString publicKey = QString::fromLatin1(keygen.out.trimmed());

    // The largest serial is accepted with an explicit --expires, and the serial and expiry lines
    // stand directly before the second signature.
    const ToolRun dated = release({"sign", "--expires", "2031-01-31", key, "2.0.0", "4294967295", archive});
    ASSERT_EQ(dated.exitCode, 0) << dated.err.constData();
    EXPECT_TRUE(dated.out.contains("\nserial 4294967295\nexpires 2031-01-31\ned25519 "));

    struct Bad {
        QStringList args;
        const char* what;
    };
    // Each refusal exits 1, prints nothing on standard output and names the faulty part on
    // standard error. 9223372036854775808 is one past the largest signed 64-bit value and
    // 4294967296 one past the largest serial. The 70000 characters pass the version limit, and
    // "2.0\r1" holds a carriage return. 2031-02-30 is no day, and 31.01.2031 is not ISO form.
    const std::vector<Bad> bad = {
        {{"sign", key, "2.0.0", "0", archive}, "serial"},
        {{"sign", key, "2.0.0", "07", archive}, "serial"},
        {{"sign", key, "2.0.0", "-1", archive}, "serial"},
        {{"sign", key, "2.0.0", "9223372036854775808", archive}, "serial"},
        // After the largest serial no release would ever be newer.
        {{"sign", key, "2.0.0", "9223372036854775807", archive}, "serial"},
        {{"sign", key, "2.0.0", "4294967296", archive}, "serial"},
        {{"sign", key, QString(70000, '2'), "1", archive}, "version"},
        {{"sign", key, "2.0\r1", "1", archive}, "version"},
        {{"sign", key, "2.0.0", "two", archive}, "serial"},
        {{"sign", "--expires", "2031-02-30", key, "2.0.0", "1", archive}, "date"},
        {{"sign", "--expires", "31.01.2031", key, "2.0.0", "1", archive}, "date"},
    };
    for (const Bad& b : bad) {
        const ToolRun r = release(b.args);
        EXPECT_EQ(r.exitCode, 1) << b.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(b.what)) << r.err.constData();
    }

    // A release whose expiry day has ended no longer verifies.
    const QString expired = tmp.filePath("expired.txt");
    {
        // sign accepts an expiry already past; only verify refuses it.
        const ToolRun old = release({"sign", "--expires", "2020-01-01", key, "2.0.0", "3", archive});
        ASSERT_EQ(old.exitCode, 0);
        QFile f(expired);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old.out);
    }
    const ToolRun stale = release({"verify", publicKey, expired, archive});
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_TRUE(stale.err.contains("expired")) << stale.err.constData();

    // Output that cannot be written whole is a failure, not a short ver.txt.
    if (QFileInfo::exists("/dev/full")) {
        EXPECT_EQ(release({"sign", key, "2.0.0", "4", archive}, "/dev/full").exitCode, 1);
        EXPECT_EQ(release({"list", archive}, "/dev/full").exitCode, 1);
        EXPECT_EQ(release({"verify", publicKey, expired, archive}, "/dev/full").exitCode, 1);
    }
}

TEST(ReleaseTool, ListShowsControlCharactersEscaped)
{
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("names.rar");
    ASSERT_TRUE(dayloom::testing::writeRar(archive, RarFormat::Rar5,
                                           {RarEntry::file(QString::fromUtf8("red\x1b[31m.txt"), "a"),
                                            RarEntry::file("bell\x07\x7f", "b"),
                                            RarEntry::file(QString::fromUtf8("csi\u009b2J"), "c"),
                                            RarEntry::file("back\\x1b", "d"), RarEntry::file("plain.txt", "e")}));
    const ToolRun list = release({"list", archive});
    EXPECT_EQ(list.exitCode, 0) << list.err.constData();
    // Bytes below 0x20, 0x7f and the character U+009B are written as \x and two hex digits of the
    // character's value. A backslash itself becomes \x5c, so the literal "back\x1b" in a name
    // cannot be mistaken for an escape.
    EXPECT_EQ(list.out, "red\\x1b[31m.txt\nbell\\x07\\x7f\ncsi\\x9b2J\nback\\x5cx1b\nplain.txt\n");
    // No raw control byte but the line feed between names may reach the terminal.
    for (char c : list.out)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

TEST(ReleaseTool, FailedWalksExitWithTheUpdatersMessage)
{
    QTemporaryDir tmp;
    const QString damaged = tmp.filePath("damaged.rar");
    ASSERT_TRUE(dayloom::testing::writeRar(
        damaged, RarFormat::Rar4, {RarEntry::file("a", "a"), RarEntry::file("b", "b"), RarEntry::file("c", "c")},
        {.damagedHeader = 2}));
    const QString escaping = tmp.filePath("escaping.rar");
    ASSERT_TRUE(dayloom::testing::writeRar(escaping, RarFormat::Rar5, {RarEntry::file("../a", "a")}));

    const ToolRun list = release({"list", damaged});
    EXPECT_EQ(list.exitCode, 1);
    EXPECT_EQ(list.out, "a\nb\n");

    const ToolRun walk = release({"extract", damaged, tmp.filePath("out")});
    EXPECT_EQ(walk.exitCode, 1);
    // The publisher's tool speaks English throughout, the updater's words included.
    EXPECT_TRUE(walk.err.contains("Unpacking error, code 12\n\rFile: " + damaged.toUtf8())) << walk.err.constData();

    const ToolRun refused = release({"extract", escaping, tmp.filePath("out2")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("../a"));
    // Nothing was written outside the output folder.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("a")));

    // Damage only our own reading of the blocks finds: each one fails the tool.
    RarEntry copy = RarEntry::file("upgrade", "");
    copy.redirection = 5;
    copy.linkTarget = "a";
    RarEntry flipped = RarEntry::file("b", "stored bytes");
    flipped.damagedData = true;
    // A file-copy entry pointing at "a", a stored file whose data CRC does not match, and an
    // archive with no end block: extract must exit 1 on each.
    const std::vector<std::pair<const char*, QByteArray>> silent = {
        {"file copy", dayloom::testing::makeRar(RarFormat::Rar5, {RarEntry::file("a", "a"), copy})},
        {"crc", dayloom::testing::makeRar(RarFormat::Rar5, {flipped})},
        {"no end", dayloom::testing::makeRar(RarFormat::Rar5, {RarEntry::file("a", "a")}, {.withoutEnd = true})},
    };
    for (const auto& [what, bytes] : silent) {
        SCOPED_TRACE(what);
        const QString path = tmp.filePath(QString::fromLatin1(what) + ".rar");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_EQ(release({"extract", path, tmp.filePath("silent")}).exitCode, 1);
    }

    const ToolRun missing = release({"extract", tmp.filePath("none.rar"), tmp.filePath("out3")});
    EXPECT_EQ(missing.exitCode, 1);
    // A missing archive is reported with the updater's "No file" message and its path.
    EXPECT_TRUE(missing.err.contains("No file " + tmp.filePath("none.rar").toUtf8())) << missing.err.constData();
}

} // namespace

namespace {

} // namespace

TEST(ReleaseTool, PacksAFolderThatBsdtarAndTheWalkUnpackToTheSameBytes)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("release");
    // put writes a file under dir, making its folders, then sets its mode, so packing must carry
    // modes across.
    auto put = [&](const QString& name, const QByteArray& bytes, int mode) {
        QDir().mkpath(QFileInfo(dir + '/' + name).absolutePath());
        QFile f(dir + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ::chmod(QFile::encodeName(dir + '/' + name).constData(), static_cast<mode_t>(mode));
    };
    // Over 3 MiB of bytes that change with position, so a reordered or dropped block changes the
    // unpacked file.
    QByteArray big(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 131) ^ (i >> 11));
    put("Dayloom", "program", 0755);
    put("lib/plugins/skin.so", big, 0644);
    put(QString::fromUtf8("документы/расписание ☃.txt"), "текст", 0600);
    put("empty", "", 0644);
    QDir().mkpath(dir + "/art/none");
    // Two relative symbolic links, one to a file and one to a folder; they must come back as
    // links, not followed.
    ASSERT_TRUE(QFile::link("Dayloom", dir + "/current"));
    ASSERT_TRUE(QFile::link("lib/plugins", dir + "/plugins"));

    const QString archive = tmp.filePath("day.rar");
    const ToolRun packed = release({"pack", dir, archive});
    ASSERT_EQ(packed.exitCode, 0) << packed.err.constData();

    // describeTree of the source folder is the reference both unpackers must reproduce.
    const QStringList expected = dayloom::testing::describeTree(dir);
    const ToolRun ours = release({"extract", archive, tmp.filePath("ours")});
    EXPECT_EQ(ours.exitCode, 0) << ours.err.constData();
    EXPECT_EQ(dayloom::testing::describeTree(tmp.filePath("ours")), expected);

    QDir().mkpath(tmp.filePath("bsdtar"));
    QProcess bsdtar;
    // -p asks bsdtar to restore permissions, so modes are compared too.
    bsdtar.start("bsdtar", {"-xpf", archive, "-C", tmp.filePath("bsdtar")});
    ASSERT_TRUE(bsdtar.waitForFinished(30000)) << "bsdtar (libarchive-tools) is needed";
    EXPECT_EQ(bsdtar.exitCode(), 0) << bsdtar.readAllStandardError().constData();
    EXPECT_EQ(dayloom::testing::describeTree(tmp.filePath("bsdtar")), expected);

    // An existing archive is never written over.
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const ToolRun again = release({"pack", dir, archive});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("exists")) << again.err.constData();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // No temporary file named like the archive was left beside it.
    EXPECT_EQ(QDir(tmp.path()).entryList({"day.rar*"}, QDir::Files | QDir::Hidden), QStringList{"day.rar"});
}

TEST(ReleaseTool, PackLeavesOutTheStudentsFilesAndSaysWhich)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("release");
    auto put = [&](const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(dir + '/' + name).absolutePath());
        QFile f(dir + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put("Dayloom", "program");
    // Top-level files of these names belong to the student or the updater and are left out, each
    // reported on standard error.
    const QStringList studentFiles{"urok.dat",   "smile.dat",   "opt.dat", "poz.cfg",
                                   "zvonki.dat", "nedelya.dat", "ver.v",   "release.txt"};
    for (const QString& name : studentFiles)
        put(name, "the publisher's own " + name.toUtf8());
    // Only the top of the folder is the student's: the same names deeper are the release's.
    put("samples/urok.dat", "a sample timetable");
    put("samples/opt.dat", "sample options");

    const QString archive = tmp.filePath("day.rar");
    const ToolRun packed = release({"pack", dir, archive});
    ASSERT_EQ(packed.exitCode, 0) << packed.err.constData();
    for (const QString& name : studentFiles)
        EXPECT_TRUE(packed.err.contains("left out " + name.toUtf8() + ":")) << packed.err.constData();
    EXPECT_FALSE(packed.err.contains("samples")) << packed.err.constData();
    // Four entries: the program, the samples folder and its two files, folders counting as
    // entries.
    EXPECT_TRUE(packed.out.contains("4 entries packed")) << packed.out.constData();

    const ToolRun listed = release({"list", archive});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.constData();
    QStringList names = QString::fromUtf8(listed.out).split('\n', Qt::SkipEmptyParts);
    names.sort();
    EXPECT_EQ(names, (QStringList{"Dayloom", "samples", "samples/opt.dat", "samples/urok.dat"}));

    const ToolRun ours = release({"extract", archive, tmp.filePath("ours")});
    ASSERT_EQ(ours.exitCode, 0) << ours.err.constData();
    for (const QString& name : studentFiles)
        EXPECT_FALSE(QFileInfo::exists(tmp.filePath("ours/" + name))) << name.toStdString();
    QFile sample(tmp.filePath("ours/samples/urok.dat"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    EXPECT_EQ(sample.readAll(), "a sample timetable");
}

namespace {

// Makes a file by its raw name (which may not be UTF-8), folders as needed.
void putRaw(const QByteArray& path, const QByteArray& bytes)
{
    const qsizetype slash = path.lastIndexOf('/');
    // A name without a slash, or with one only at its front, needs no folder made.
    if (slash > 0)
        QDir().mkpath(QFile::decodeName(path.left(slash)));
    // open(2) takes the raw bytes, so names that are not UTF-8 reach the file system unchanged,
    // which a QString path could not carry.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    // A short write fails the test.
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

} // namespace

TEST(ReleaseTool, PackRefusesWhatExtractWouldNotGiveBack)
{
    // A name of 2100 bytes in folders of 200, each well within what a folder name may be.
    QByteArray longName;
    // Ten folders of 199 bytes plus a slash make 2000 bytes; 100 'b' bytes then bring the name to
    // 2100.
    while (longName.size() < 1900)
        longName += QByteArray(199, 'a') + '/';
    longName += QByteArray(2100 - longName.size(), 'b');

    // label names the case on failure; named is the text standard error must contain.
    const struct {
        const char* label;
        QByteArray entry; // made below the release folder; empty: see `link`
        QByteArray link;  // when set, entry is a symbolic link to this
        QByteArray named; // what the refusal must name
    } cases[] = {
        {"name not UTF-8", "lib/bad\xff.so", {}, "lib/bad\\xff.so"},
        {"name of 2100 bytes", longName, {}, QByteArray(199, 'a')},
        {"backslash in a name", "back\\slash", {}, "back\\slash"},
        {"drive-like name", "x:y", {}, "x:y"},
        {"link target of 128 bytes", "long-link", QByteArray(128, 'c'), "long-link"},
        {"link out of the folder", "lib/out", "../../outside", "lib/out"},
        {"absolute link", "abs", "/usr/lib", "abs"},
    };
    for (const auto& c : cases) {
        QTemporaryDir tmp;
        const QByteArray dir = QFile::encodeName(tmp.filePath("release"));
        putRaw(dir + "/Dayloom", "program");
        if (c.link.isEmpty()) {
            putRaw(dir + '/' + c.entry, "data");
        } else {
            // "lib/out" needs its folder; the other links sit at the top.
            QDir().mkpath(QFile::decodeName(dir + "/lib"));
            ASSERT_EQ(::symlink(c.link.constData(), (dir + '/' + c.entry).constData()), 0) << c.label;
        }
        const QString archive = tmp.filePath("day.rar");
        // decodeName turns the raw folder back into the QString the tool is given.
        const ToolRun packed = release({"pack", QFile::decodeName(dir), archive});
        EXPECT_EQ(packed.exitCode, 1) << c.label;
        EXPECT_TRUE(packed.err.contains(c.named)) << c.label << ": " << packed.err.constData();
        EXPECT_FALSE(QFileInfo::exists(archive)) << c.label;
        // A refusal leaves neither the archive nor a partial temporary file.
        EXPECT_EQ(QDir(tmp.path()).entryList({"day.rar*"}, QDir::Files | QDir::Hidden), QStringList{}) << c.label;
    }
}

TEST(ReleaseTool, PackKeepsNamesAndLinksThatComeBackExactly)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("release");
    QByteArray longest;
    // Nine 200-byte folders make 1800 bytes, then 247 'b' bytes make 2047, so this name is kept
    // where 2100 bytes is refused.
    while (longest.size() < 1800)
        longest += QByteArray(199, 'a') + '/';
    longest += QByteArray(2047 - longest.size(), 'b');
    putRaw(QFile::encodeName(dir) + "/Dayloom", "program");
    // A colon inside a folder name is kept, unlike the top-level "x:y" that pack refuses.
    putRaw(QFile::encodeName(dir) + "/share/a:b", "a colon inside a folder");
    putRaw(QFile::encodeName(dir) + "/" + longest, "the longest name");
    // A 127-byte target is kept where 128 is refused; the link dangles, so it must be stored
    // without being followed.
    ASSERT_TRUE(QFile::link(QString(127, 'c'), dir + "/share/dangling"));
    // A link pointing up out of share but still inside the release is kept.
    ASSERT_TRUE(QFile::link("../Dayloom", dir + "/share/program"));

    const QString archive = tmp.filePath("day.rar");
    const ToolRun packed = release({"pack", dir, archive});
    ASSERT_EQ(packed.exitCode, 0) << packed.err.constData();
    const ToolRun ours = release({"extract", archive, tmp.filePath("ours")});
    ASSERT_EQ(ours.exitCode, 0) << ours.err.constData();
    EXPECT_EQ(dayloom::testing::describeTree(tmp.filePath("ours")), dayloom::testing::describeTree(dir));
}

TEST(ReleaseTool, PackRefusesAFolderItCannotRead)
{
    // An administrator reads every folder: the tool then runs as nobody.
    const bool root = ::geteuid() == 0;
    // A root run without setpriv cannot drop its rights, so the test is skipped.
    if (root && !QFileInfo::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "running as an administrator, and no setpriv to run as another user";
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("release");
    putRaw(QFile::encodeName(dir) + "/Dayloom", "program");
    putRaw(QFile::encodeName(dir) + "/plugins/skin.so", "plugin");
    // Write-only for the owner: the folder can be neither listed nor entered.
    ASSERT_TRUE(QFile::setPermissions(dir + "/plugins", QFileDevice::WriteOwner));
    QStringList arguments{"pack", dir, tmp.filePath("day.rar")};
    // As root, the tree is made reachable to user 65534. The temporary folder is writable by all
    // for the archive, and the release folder and program are readable. plugins is 0700, so only
    // its owner, root, may enter.
    if (root) {
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0777);
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        ::chmod(QFile::encodeName(dir + "/Dayloom").constData(), 0644);
        ::chmod(QFile::encodeName(dir + "/plugins").constData(), 0700);
    }
    ToolRun packed;
    if (root) {
        QProcess p;
        // setpriv runs the tool as user and group 65534 with no supplementary groups.
        p.start("/usr/bin/setpriv",
                QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", QStringLiteral(DAYLOOM_RELEASE_TOOL)}
                    + arguments);
        ASSERT_TRUE(p.waitForFinished(30000));
        packed = {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    } else {
        packed = release(arguments);
    }
    // Rights are restored so QTemporaryDir can remove the folder afterwards.
    QFile::setPermissions(dir + "/plugins", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(packed.exitCode, 1) << packed.out.constData();
    // The error names the folder and the system's reason.
    EXPECT_TRUE(packed.err.contains("plugins: Permission denied")) << packed.err.constData();
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("day.rar")));
}

TEST(ReleaseTool, PackRefusesAFileRewrittenWhileItIsRead)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("release");
    // Large enough that reading it spans many clock ticks of the file times.
    putRaw(QFile::encodeName(dir) + "/Dayloom", QByteArray(48 << 20, 'p'));
    // The writer gets its own descriptor, opened without truncation, so the size stays 48 MiB
    // throughout.
    const int fd = ::open(QFile::encodeName(dir + "/Dayloom").constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Rewritten in place, its size never changing, the whole time it is packed.
    std::atomic<bool> stop{false};
    // Every 200 microseconds one byte is overwritten, walking forward through the file and
    // wrapping at its end.
    std::thread writer([&] {
        for (unsigned i = 0; !stop; ++i) {
            const char c = char('a' + i % 26);
            (void)!::pwrite(fd, &c, 1, off_t(i % (48u << 20)));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    QString error;
    // packFolder runs in this process, so the writer thread keeps going for the whole pack.
    const bool packed = dayloom::archive::packFolder(dir, tmp.filePath("day.rar"), &error);
    // The writer is stopped and joined before its descriptor is closed.
    stop = true;
    writer.join();
    ::close(fd);
    EXPECT_FALSE(packed);
    EXPECT_TRUE(error.contains("Dayloom: changed while it was packed")) << error.toStdString();
    // A refused pack leaves no archive behind.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("day.rar")));
}

namespace {

void putBytes(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, so callers may name files at any depth.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ReleaseTool, PackLeavesOutAUsedFoldersOwnFilesAndRefusesATreeTooDeep)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("used");
    putBytes(dir + "/Dayloom", "program");
    putBytes(dir + "/lib/libQt6Core.so.6", "qt");
    // What a program folder gathers once it is used: none of it is a release's.
    const QStringList own = {"rar/unpack/Dayloom",
                             "ver.txt",
                             "day.rar",
                             "Dayloom.desktop",
                             "history/1/urok.dat",
                             ".dayloom-install.journal",
                             "lib/.dayloom-stage-0123456789abcdef-1"};
    for (const QString& name : own)
        putBytes(dir + '/' + name, "own");
    const QString archive = tmp.filePath("day.rar");
    const ToolRun packed = release({"pack", dir, archive});
    ASSERT_EQ(packed.exitCode, 0) << packed.err.constData();
    // Each is reported by the first path left out: "rar" and "history" as folders, the stage entry
    // under lib by its full path.
    for (const char* top : {"rar", "ver.txt", "day.rar", "Dayloom.desktop", "history", ".dayloom-install.journal",
                            "lib/.dayloom-stage-0123456789abcdef-1"})
        EXPECT_TRUE(packed.err.contains(QByteArray("left out ") + top + ":")) << packed.err.constData();
    // Only the program and the library folder with its file remain.
    EXPECT_EQ(release({"list", archive}).out, "Dayloom\nlib\nlib/libQt6Core.so.6\n");

    // Deeper than the rule allows: refused, naming the rule, nothing left.
    QString deep = tmp.filePath("deep");
    putBytes(deep + "/Dayloom", "program");
    QString path = deep;
    // Forty nested folders, past the limit of 32 named in the message.
    for (int level = 0; level < 40; ++level)
        path += "/d";
    putBytes(path + "/file", "deep");
    const ToolRun refused = release({"pack", deep, tmp.filePath("deep.rar")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("more than 32 folders deep")) << refused.err.constData();
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("deep.rar")));
}

TEST(ReleaseTool, SignAndVerifyTakeOnlyWhatTheUpdaterInstalls)
{
    QTemporaryDir tmp;
    const QString key = tmp.filePath("secret.key");
    const ToolRun keygen = release({"keygen", key});
    ASSERT_EQ(keygen.exitCode, 0);
    const QString publicKey = QString::fromLatin1(keygen.out.trimmed());
    QString error;
    const QByteArray secret = dayloom::release::readSecretKeyFile(key, &error);
    ASSERT_FALSE(secret.isEmpty()) << error.toStdString();

    // A valid two-file archive: the good case at the end, and cut in half, one of the broken ones.
    const QByteArray whole =
        dayloom::testing::makeRar(RarFormat::Rar5, {RarEntry::file("Dayloom", "program"), RarEntry::file("b", "b")});
    RarEntry flipped = RarEntry::file("b", "stored bytes");
    flipped.damagedData = true;
    std::vector<RarEntry> tooMany;
    // The loop runs kMaxEntries + 1 times, one entry over the rule.
    for (int n = 0; n <= dayloom::archive::rule::kMaxEntries; ++n)
        tooMany.push_back(RarEntry::file(QString("f%1").arg(n), "x"));
    QString deepName = "Dayloom";
    for (int level = 0; level < 40; ++level)
        deepName = "d/" + deepName;
    const std::vector<std::pair<const char*, QByteArray>> broken = {
        {"eight bytes", "Rar!\x1a\x07\x01\x00"},
        {"cut in half", whole.left(whole.size() / 2)},
        {"header CRC flipped",
         dayloom::testing::makeRar(RarFormat::Rar5, {RarEntry::file("a", "a"), RarEntry::file("b", "b")},
                                   {.damagedHeader = 1})},
        {"data CRC flipped", dayloom::testing::makeRar(RarFormat::Rar5, {RarEntry::file("a", "a"), flipped})},
        {"too many entries", dayloom::testing::makeRar(RarFormat::Rar5, tooMany)},
        {"too deep", dayloom::testing::makeRar(RarFormat::Rar5, {RarEntry::file(deepName, "x")})},
        {"the updater's name", dayloom::testing::makeRar(RarFormat::Rar5, {RarEntry::file("rar/unpack/x", "x")})},
    };
    for (const auto& [what, bytes] : broken) {
        SCOPED_TRACE(what);
        const QString archive = tmp.filePath(QString::fromLatin1(what) + ".rar");
        putBytes(archive, bytes);
        const ToolRun sign = release({"sign", key, "2.0.0", "1", archive});
        EXPECT_EQ(sign.exitCode, 1);
        EXPECT_TRUE(sign.out.isEmpty());
        // sign refuses each before signing, with the same wording.
        EXPECT_TRUE(sign.err.contains("not a release the updater installs")) << sign.err.constData();
        // Signed all the same by other means, it does not verify either.
        const QString ver = tmp.filePath(QString::fromLatin1(what) + ".txt");
        // makeVerFile signs without inspecting the archive, so these files carry valid signatures;
        // verify must still refuse because of the archive itself.
        putBytes(ver, dayloom::release::makeVerFile(secret, "2.0.0", archive));
        const ToolRun verify = release({"verify", publicKey, ver, archive});
        EXPECT_EQ(verify.exitCode, 1);
        EXPECT_FALSE(verify.out.contains("OK")) << verify.out.constData();
    }

    // A whole release verifies; the same ver.txt with more after its sixth
    // line, or a carriage return inside its first, does not.
    const QString archive = tmp.filePath("day.rar");
    putBytes(archive, whole);
    const ToolRun sign = release({"sign", key, "2.0.0", "1", archive});
    ASSERT_EQ(sign.exitCode, 0) << sign.err.constData();
    const QString ver = tmp.filePath("ver.txt");
    putBytes(ver, sign.out);
    EXPECT_EQ(release({"verify", publicKey, ver, archive}).exitCode, 0);
    // One more line after the sixth makes verify fail, though the signed part is intact.
    putBytes(ver, sign.out + "more\n");
    EXPECT_EQ(release({"verify", publicKey, ver, archive}).exitCode, 1);
    QByteArray carriage = sign.out;
    // The first five bytes, "2.0.0", become "2.\r0", putting a carriage return inside the version.
    carriage.replace(0, 5, "2.\r0");
    putBytes(ver, carriage);
    EXPECT_EQ(release({"verify", publicKey, ver, archive}).exitCode, 1);

    // A FIFO in place of either file is refused at once, never waited on.
    putBytes(ver, sign.out);
    const QString fifo = tmp.filePath("fifo");
    // Opening a FIFO for reading blocks until a writer appears, so the tool must test the file
    // type first; otherwise this run would hang until the 30-second wait ran out.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QStringList& args : {QStringList{"verify", publicKey, fifo, archive},
                                    QStringList{"verify", publicKey, tmp.filePath("ver.txt"), fifo}}) {
        const ToolRun r = release(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("not a regular file")) << r.err.constData();
    }
}

namespace {

// A release folder as the release script lays it out (the libraries and
// plugins named as Qt's are), each file's content telling its release.
void putReleaseFolder(const QString& dir, const QStringList& files, const QByteArray& release)
{
    for (const QString& name : files) {
        // Content is the release letter, a space and the name, so a file from the wrong release
        // shows up in the comparison.
        putBytes(dir + '/' + name, release + ' ' + name.toUtf8());
        ::chmod(QFile::encodeName(dir + '/' + name).constData(), name.contains('/') ? 0644 : 0755);
    }
}

} // namespace

TEST(ReleaseTool, AnUpdateLeavesTheFolderExactlyTheNewReleaseAndTheStudentsFiles)
{
    QTemporaryDir tmp;
    const QString key = tmp.filePath("secret.key");
    const ToolRun keygen = release({"keygen", key});
    ASSERT_EQ(keygen.exitCode, 0);
    const QByteArray publicKey = keygen.out.trimmed();

    const QStringList common = {
        "Dayloom", "upgrade", "qt.conf", "lib/libQt6Core.so.6", "lib/libICE.so.6", "plugins/platforms/libqxcb.so"};
    const QString a = tmp.filePath("a"), b = tmp.filePath("b");
    // A carries libSM and two plugins; B drops them and adds xkbcommon.
    putReleaseFolder(a,
                     common
                         + QStringList{"lib/libSM.so.6", "plugins/platforminputcontexts/libcompose.so",
                                       "plugins/iconengines/libqsvgicon.so"},
                     "A");
    putReleaseFolder(b, common + QStringList{"lib/libxkbcommon.so.0"}, "B");
    // Each release also has a relative symbolic link inside lib.
    ASSERT_TRUE(QFile::link("libQt6Core.so.6", a + "/lib/libQt6Core.so"));
    ASSERT_TRUE(QFile::link("libQt6Core.so.6", b + "/lib/libQt6Core.so"));

    // The student's download: release A, its manifest as the release script
    // writes it, and then what the student and the programs put there.
    ASSERT_EQ(release({"pack", a, tmp.filePath("a.rar")}).exitCode, 0);
    const QString folder = tmp.filePath("student");
    ASSERT_EQ(release({"extract", tmp.filePath("a.rar"), folder}).exitCode, 0);
    // manifest prints A's manifest, kept in the installed folder as .dayloom.manifest, as the
    // installed release's own.
    const ToolRun manifest = release({"manifest", tmp.filePath("a.rar")});
    ASSERT_EQ(manifest.exitCode, 0) << manifest.err.constData();
    putBytes(folder + "/.dayloom.manifest", manifest.out);
    // Some of the student's files sit inside lib and inside the plugin folder that B drops. The
    // installer must remove A's files there without touching the student's.
    const std::vector<std::pair<QString, QByteArray>> students = {
        {"urok.dat", "my lessons"},
        {"opt.dat", "my options"},
        {"ver.v", "1.9.0"},
        {"Dayloom.desktop", "[Desktop Entry]\n"},
        {"history/1/urok.dat", "earlier"},
        {"lib/my-notes.txt", "put here by the student"},
        {"plugins/platforminputcontexts/mine.txt", "the student's too"}};
    for (const auto& [name, bytes] : students)
        putBytes(folder + '/' + name, bytes);

    // Release B, published as the release script does, installed by the updater's installer.
    ASSERT_EQ(release({"pack", b, folder + "/day.rar"}).exitCode, 0);
    const ToolRun sign = release({"sign", key, "2.0.0", "2", folder + "/day.rar"});
    ASSERT_EQ(sign.exitCode, 0) << sign.err.constData();
    dayloom::updater::ReleaseInstaller installer(folder, publicKey);
    // Installed serial 1 is below B's 2, and the current time falls well before the default
    // expiry.
    const auto result = installer.install(sign.out, {QDateTime::currentDateTimeUtc(), 1});
    ASSERT_EQ(result.outcome, dayloom::updater::InstallResult::Outcome::Installed) << result.detail.toStdString();

    // Byte for byte: B, and the student's files as they were.
    const QString expected = tmp.filePath("expected");
    ASSERT_EQ(release({"pack", b, tmp.filePath("b.rar")}).exitCode, 0);
    ASSERT_EQ(release({"extract", tmp.filePath("b.rar"), expected}).exitCode, 0);
    for (const auto& [name, bytes] : students)
        putBytes(expected + '/' + name, bytes);
    // Only the updater's rar folder, release.txt and the manifest are ignored; day.rar is not, so
    // the installer must have removed it.
    const auto theUpdatersOwn = [](const QString& relative) {
        return relative == "rar" || relative.startsWith("rar/") || relative == "release.txt"
               || relative == ".dayloom.manifest";
    };
    EXPECT_EQ(dayloom::testing::describeTree(folder, theUpdatersOwn), dayloom::testing::describeTree(expected));
    // release.txt holds exactly the ver.txt that was installed.
    EXPECT_EQ(dayloom::testing::contentOf(folder + "/release.txt"), sign.out);
    // And B's manifest for the next update.
    EXPECT_EQ(dayloom::testing::contentOf(folder + "/.dayloom.manifest"),
              release({"manifest", tmp.filePath("b.rar")}).out);
}
