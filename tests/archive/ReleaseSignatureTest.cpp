/*
 * Tests the release-signature helpers, from reading the first line of a version file through
 * hashing, key files, signing and verifying. The SignedRelease fixture writes a small archive into
 * a temporary folder and generates a fresh key pair, so each test signs and verifies against its
 * own keys. The cases pin the version-file layout, the variants that still verify, and the single
 * Verdict each fault maps to. They also cover versions that would read back differently and are
 * therefore refused at signing.
 */
#include "QtPrinters.h"
#include "ReleaseSignature.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace dayloom::release;

namespace {

// An ASSERT inside a void helper only returns from the helper; the calling test goes on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(FirstLine, ReadsAsTheVersionCheckReads)
{
    // Only \n ends the line. A lone \r is dropped without ending it, so "1.9.0\r2.0.0\n" reads
    // "1.9.02.0.0"; 0x1a ends the text, and leading bytes before the version are kept.
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"1.9.0", "1.9.0"},
        {"1.9.0\r\nsha256 00", "1.9.0"},
        {"1.9.0\n2.0.0", "1.9.0"},
        {"1.9.0\r2.0.0\n", "1.9.02.0.0"},
        {"1.9\x1a.0\n", "1.9"},
        {"", ""},
        {"\xef\xbb\xbf" "1.9.0\n", "\xef\xbb\xbf" "1.9.0"},
    };
    for (const auto& [text, line] : cases)
        EXPECT_EQ(firstLine(text), line) << text.toHex().constData();
}

TEST(Sha256, StreamsTheFileAndFailsOnAMissingOne)
{
    QTemporaryDir tmp;
    writeAll(tmp.filePath("abc"), "abc");
    // The standard SHA-256 of "abc"; a missing file gives an empty string, not an error.
    EXPECT_EQ(sha256Hex(tmp.filePath("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256Hex(tmp.filePath("none")), QString());
}

class SignedRelease : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // Members initialise in declaration order, so tmp exists before archive takes a path inside
    // it.
    QString archive = tmp.filePath("day.rar");
    QByteArray publicKey;
    QByteArray secretKey;

    void SetUp() override
    {
        writeAll(archive, "Rar! pretend release");
        QString error;
        ASSERT_TRUE(generateKeyFile(tmp.filePath("secret.key"), &publicKey, &error)) << error.toStdString();
        secretKey = readSecretKeyFile(tmp.filePath("secret.key"), &error);
        // 64 bytes, of which the last half is the public key, as the damaged-key case below relies
        // on.
        ASSERT_EQ(secretKey.size(), 64) << error.toStdString();
    }
};

TEST_F(SignedRelease, KeyFileIsPrivateAndNeverOverwritten)
{
    const QString keyFile = tmp.filePath("secret.key");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QByteArray::fromBase64(publicKey).size(), 32);

    QFile f(keyFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    QByteArray otherKey;
    QString error;
    // A second generation on the same path must fail with a message and leave the file's bytes as
    // they were.
    EXPECT_FALSE(generateKeyFile(keyFile, &otherKey, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    writeAll(tmp.filePath("junk.key"), "not a key\n");
    EXPECT_TRUE(readSecretKeyFile(tmp.filePath("junk.key"), &error).isEmpty());
    // A key whose public half does not belong to its secret half.
    QByteArray damaged = QByteArray::fromBase64(before.trimmed());
    damaged[63] = static_cast<char>(damaged[63] ^ 1);
    writeAll(tmp.filePath("damaged.key"), damaged.toBase64() + "\n");
    EXPECT_TRUE(readSecretKeyFile(tmp.filePath("damaged.key"), &error).isEmpty());
}

TEST_F(SignedRelease, SignedVersionFileVerifies)
{
    const QByteArray ver = makeVerFile(secretKey, "2.0.0", archive);
    const QList<QByteArray> lines = ver.split('\n');
    // Four parts, because the file ends with \n: the version, the sha256 line, the ed25519 line
    // with a 64-byte signature, and an empty remainder.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "2.0.0");
    EXPECT_EQ(lines[1], "sha256 " + sha256Hex(archive).toLatin1());
    EXPECT_TRUE(lines[2].startsWith("ed25519 "));
    EXPECT_EQ(QByteArray::fromBase64(lines[2].mid(8)).size(), 64);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(firstLine(ver), "2.0.0");

    EXPECT_EQ(verifyRelease(publicKey, ver, archive), Verdict::Ok);
    QByteArray crlf = ver;
    crlf.replace("\n", "\r\n");
    // CRLF line ends and extra lines after the signature still verify.
    EXPECT_EQ(verifyRelease(publicKey, crlf, archive), Verdict::Ok);
    EXPECT_EQ(verifyRelease(publicKey, ver + "a note for people\n", archive), Verdict::Ok);
}

TEST_F(SignedRelease, EveryFaultIsRefusedWithItsReason)
{
    const QByteArray ver = makeVerFile(secretKey, "2.0.0", archive);
    const QList<QByteArray> lines = ver.split('\n');
    QByteArray otherPublic;
    ASSERT_TRUE(generateKeyFile(tmp.filePath("other.key"), &otherPublic, nullptr));

    QByteArray upperHex = ver;
    // toUpper() also changes the prefix, so it is put back in lower case, leaving only the hex in
    // upper case.
    upperHex.replace(lines[1], lines[1].toUpper().replace("SHA256", "sha256"));
    QByteArray shortSignature = ver;
    // 60 characters: the 8-character prefix plus 52 of base64, too short for 64 bytes.
    shortSignature.replace(lines[2], lines[2].left(60));
    QByteArray unpadded = ver;
    unpadded.replace(lines[2], QByteArray(lines[2]).replace("=", ""));

    struct Case {
        const char* what;
        QByteArray key;
        QByteArray ver;
        Verdict verdict;
    };
    // Each case changes one thing against the good file. "version changed" shows that the version
    // line is covered by the signature, and the 31-byte key shows that the key length is checked.
    const std::vector<Case> cases = {
        {"no key", "", ver, Verdict::NoKey},
        {"key not base64", "not a key!", ver, Verdict::BadKey},
        {"key of 31 bytes", QByteArray(31, 'k').toBase64(), ver, Verdict::BadKey},
        {"another publisher", otherPublic, ver, Verdict::BadSignature},
        {"version changed", publicKey, "2.0.1\n" + lines[1] + "\n" + lines[2] + "\n", Verdict::BadSignature},
        {"unsigned", publicKey, "2.0.0\n", Verdict::Unsigned},
        {"unsigned, no line end", publicKey, "2.0.0", Verdict::Unsigned},
        {"lines after an end-of-file mark", publicKey, "2.0.0\x1a\n" + lines[1] + "\n" + lines[2] + "\n",
         Verdict::Unsigned},
        {"hash without signature", publicKey, lines[0] + "\n" + lines[1] + "\n", Verdict::Malformed},
        {"lines swapped", publicKey, lines[0] + "\n" + lines[2] + "\n" + lines[1] + "\n", Verdict::Malformed},
        {"upper-case hex", publicKey, upperHex, Verdict::Malformed},
        {"short signature", publicKey, shortSignature, Verdict::Malformed},
        {"signature without padding", publicKey, unpadded, Verdict::Malformed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verifyRelease(c.key, c.ver, archive), c.verdict) << c.what;

    writeAll(archive, "Rar! pretend release, changed");
    // Rewriting the archive after signing gives HashMismatch, and removing it gives NoArchive.
    EXPECT_EQ(verifyRelease(publicKey, ver, archive), Verdict::HashMismatch);
    QFile::remove(archive);
    EXPECT_EQ(verifyRelease(publicKey, ver, archive), Verdict::NoArchive);
}

TEST_F(SignedRelease, VersionThatWouldNotReadBackIsNotSigned)
{
    // Each version would read back differently through firstLine ("2.0\r" reads "2.0"), so signing
    // is refused with an error message.
    for (const QByteArray& version : {QByteArray(), QByteArray("2.0\n1"), QByteArray("2.0\r"), QByteArray("2\x1a")}) {
        QString error;
        EXPECT_TRUE(makeVerFile(secretKey, version, archive, &error).isEmpty()) << version.toHex().constData();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(makeVerFile(secretKey, "2.0.0", tmp.filePath("none.rar")).isEmpty());
    // A 32-byte secret key is refused; signing needs the 64-byte form that readSecretKeyFile
    // returns.
    EXPECT_TRUE(makeVerFile(QByteArray(32, 's'), "2.0.0", archive).isEmpty());
}

} // namespace
