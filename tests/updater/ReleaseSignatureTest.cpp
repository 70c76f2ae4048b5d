/*
 * Tests the signed version file that the release publisher writes and the updater reads, along
 * with its first-line reader, the archive's SHA-256 and the secret key file. The SignedRelease
 * fixture writes a small archive file and a fresh key pair into a temporary folder before each
 * test. Tests then build ver.txt texts with makeVerFile, sometimes altered with withLine or
 * re-signed with resigned. They assert the Verdict that checkRelease, checkSignatures and
 * verifyRelease return. The first two of these take a Policy of the current time and an optional
 * installed serial, and verifyRelease also hashes the archive.
 */
#include "common/QtPrinters.h"
#include "common/TestFiles.h"
#include "updater/ReleasePublisher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <sodium.h>

#include <limits>

#include <sys/stat.h>

using namespace dayloom::release;

namespace {

// Only a line feed ends the first line. A carriage return is dropped, whether it stands just
// before the line feed or alone, so "1.9.0\r2.0.0\n" reads as "1.9.02.0.0". The end-of-file byte
// 0x1a cuts the line where it stands. Leading bytes such as a byte-order mark are kept as they
// are.
TEST(FirstLine, ReadsAsTheVersionCheckReads)
{
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"1.9.0", "1.9.0"},
        {"1.9.0\r\nsha256 00", "1.9.0"},
        {"1.9.0\n2.0.0", "1.9.0"},
        {"1.9.0\r2.0.0\n", "1.9.02.0.0"},
        {"1.9\x1a.0\n", "1.9"},
        {"", ""},
        {"\xef\xbb\xbf"
         "1.9.0\n",
         "\xef\xbb\xbf"
         "1.9.0"},
    };
    // On failure the input is printed in hex, as several inputs hold control bytes.
    for (const auto& [text, line] : cases)
        EXPECT_EQ(firstLine(text), line) << text.toHex().constData();
}

TEST(Sha256, StreamsTheFileAndFailsOnAMissingOne)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(dayloom::testing::writeFile(tmp.filePath("abc"), "abc"));
    // The expected value is the lower-case hex SHA-256 of the three bytes "abc".
    EXPECT_EQ(sha256Hex(tmp.filePath("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A file that cannot be opened yields an empty string rather than a digest.
    EXPECT_EQ(sha256Hex(tmp.filePath("none")), QString());
}

// Each test gets its own temporary folder holding an archive file and a key pair; a failed ASSERT
// in SetUp stops the test before its body runs.
class SignedRelease : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // tmp is declared before archive, so the folder already exists when this path is built from
    // it; swapping the two members would build the path from an uninitialised QTemporaryDir.
    QString archive = tmp.filePath("day.rar");
    QByteArray publicKey;
    QByteArray secretKey;

    void SetUp() override
    {
        // The bytes are not a real RAR archive, yet verifyRelease returns Ok for them in these
        // tests.
        ASSERT_TRUE(dayloom::testing::writeFile(archive, "Rar! pretend release"));
        QString error;
        ASSERT_TRUE(generateKeyFile(tmp.filePath("secret.key"), &publicKey, &error)) << error.toStdString();
        // readSecretKeyFile hands back the raw 64-byte Ed25519 secret key, which libsodium lays
        // out as the 32-byte seed followed by the 32-byte public key; tests sign with it directly
        // through libsodium.
        secretKey = readSecretKeyFile(tmp.filePath("secret.key"), &error);
        ASSERT_EQ(secretKey.size(), 64) << error.toStdString();
    }
};

TEST_F(SignedRelease, KeyFileIsPrivateAndNeverOverwritten)
{
    const QString keyFile = tmp.filePath("secret.key");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &st), 0);
    // Only the permission bits are compared: the key file must be readable and writable by its
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The printed public key is base64 of 32 raw bytes.
    EXPECT_EQ(QByteArray::fromBase64(publicKey).size(), 32);

    QFile f(keyFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    QByteArray otherKey;
    QString error;
    // A second generateKeyFile on an existing path must fail with a message and leave the first
    // key's bytes as they were.
    EXPECT_FALSE(generateKeyFile(keyFile, &otherKey, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    ASSERT_TRUE(dayloom::testing::writeFile(tmp.filePath("junk.key"), "not a key\n"));
    // Text that does not decode to a key gives an empty result, not a partial key.
    EXPECT_TRUE(readSecretKeyFile(tmp.filePath("junk.key"), &error).isEmpty());
    // A key whose public half does not belong to its secret half.
    QByteArray damaged = QByteArray::fromBase64(before.trimmed());
    // Byte 63 is the last byte of the public half, so the seed no longer derives the public key
    // stored beside it and the file must be refused.
    damaged[63] = static_cast<char>(damaged[63] ^ 1);
    ASSERT_TRUE(dayloom::testing::writeFile(tmp.filePath("damaged.key"), damaged.toBase64() + "\n"));
    EXPECT_TRUE(readSecretKeyFile(tmp.filePath("damaged.key"), &error).isEmpty());
}

// Replaces line `index` (0-based) of a ver.txt.
QByteArray withLine(const QByteArray& ver, int index, const QByteArray& line)
{
    // Splitting on '\n' leaves a final empty element when the text ends with a line feed; index
    // must be inside the list.
    QList<QByteArray> lines = ver.split('\n');
    lines[index] = line;
    return lines.join('\n');
}

// Signs lines 1-5 again, so a test can change a signed line and still pass
// the signature check.
QByteArray resigned(const QByteArray& ver, const QByteArray& secretKey)
{
    QList<QByteArray> lines = ver.split('\n');
    const QByteArray signedPart = lines.mid(0, 5).join('\n') + '\n';
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(signedPart.constData()),
                         static_cast<unsigned long long>(signedPart.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    // The text must have at least six lines, or this index is out of range.
    lines[5] = "ed25519 " + QByteArray(reinterpret_cast<const char*>(signature), sizeof signature).toBase64();
    return lines.join('\n');
}

// Noon UTC on the expiry day that most files here carry, so those files are still valid at this
// moment.
const QDateTime kNoon = QDateTime(QDate(2027, 3, 1), QTime(12, 0), QTimeZone::utc());

TEST_F(SignedRelease, SignedVersionFileVerifies)
{
    // Serial 42 and expiry 2027-03-01 are set explicitly; nullptr means no error text is wanted.
    const QByteArray ver = makeVerFile(secretKey, "2.0.0", archive, nullptr, {42, QDate(2027, 3, 1)});
    const QList<QByteArray> lines = ver.split('\n');
    // Six lines plus the empty piece after the final line feed.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "2.0.0");
    EXPECT_EQ(lines[1], "sha256 " + sha256Hex(archive).toLatin1());
    EXPECT_TRUE(lines[2].startsWith("ed25519 "));
    EXPECT_EQ(QByteArray::fromBase64(lines[2].mid(8)).size(), 64);
    EXPECT_EQ(lines[3], "serial 42");
    EXPECT_EQ(lines[4], "expires 2027-03-01");
    EXPECT_TRUE(lines[5].startsWith("ed25519 "));
    EXPECT_EQ(QByteArray::fromBase64(lines[5].mid(8)).size(), 64);
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(firstLine(ver), "2.0.0");

    // The first three lines alone are what older updaters check: they still verify there.
    const QByteArray oldMessage = "2.0.0\n" + lines[1].mid(7);
    EXPECT_EQ(crypto_sign_verify_detached(
                  reinterpret_cast<const unsigned char*>(QByteArray::fromBase64(lines[2].mid(8)).constData()),
                  reinterpret_cast<const unsigned char*>(oldMessage.constData()), oldMessage.size(),
                  reinterpret_cast<const unsigned char*>(QByteArray::fromBase64(publicKey).constData())),
              0);

    EXPECT_EQ(verifyRelease(publicKey, ver, archive, {kNoon, std::nullopt}), Verdict::Ok);
    // An installed serial of 41 is below the file's 42, so the release counts as newer.
    EXPECT_EQ(verifyRelease(publicKey, ver, archive, {kNoon, 41}), Verdict::Ok);
    QByteArray crlf = ver;
    crlf.replace("\n", "\r\n");
    // A carriage return before every line feed is accepted.
    EXPECT_EQ(verifyRelease(publicKey, crlf, archive, {kNoon, std::nullopt}), Verdict::Ok);
    // Nothing may follow the sixth line: the tool never signs such a file.
    EXPECT_EQ(verifyRelease(publicKey, ver + "a note for people\n", archive, {kNoon, std::nullopt}),
              Verdict::Malformed);

    const Check check = checkRelease(publicKey, ver, {kNoon, std::nullopt});
    EXPECT_EQ(check.verdict, Verdict::Ok);
    EXPECT_EQ(check.info.version, "2.0.0");
    EXPECT_EQ(check.info.serial, 42);
    EXPECT_EQ(check.info.expires, QDate(2027, 3, 1));

    // No expiry given: 180 days from today.
    const Check later = checkSignatures(publicKey, makeVerFile(secretKey, "2.0.0", archive));
    EXPECT_EQ(later.verdict, Verdict::Ok);
    EXPECT_EQ(later.info.expires, QDateTime::currentDateTimeUtc().date().addDays(180));
    EXPECT_EQ(later.info.serial, 1);
}

TEST_F(SignedRelease, ExpiryEndsWithItsDayInUtcAndTheSerialMustGrow)
{
    // Serial 100 expiring 2027-03-01: the file is good until the last millisecond of that day in
    // UTC, and only for installs whose serial is below 100.
    const QByteArray ver = makeVerFile(secretKey, "2.0.0", archive, nullptr, {100, QDate(2027, 3, 1)});
    const QDate day(2027, 3, 1);
    struct Case {
        const char* what;
        QDateTime now;
        std::optional<qint64> installed;
        Verdict verdict;
    };
    // Local times are turned into UTC first: 22:30 at UTC-3 is 01:30 on the 2nd, past the day,
    // while 01:30 on the 2nd at UTC+3 is 22:30 on the 1st, still inside it. The case one day past
    // noon with installed serial 101 fails both tests but reports Expired, so expiry is checked
    // before the serial. An invalid QDateTime counts as expired.
    const std::vector<Case> cases = {
        {"fresh install", QDateTime(day, QTime(0, 0), QTimeZone::utc()), std::nullopt, Verdict::Ok},
        {"last moment of the day", QDateTime(day, QTime(23, 59, 59, 999), QTimeZone::utc()), 99, Verdict::Ok},
        {"next day", QDateTime(day.addDays(1), QTime(0, 0), QTimeZone::utc()), 99, Verdict::Expired},
        {"a year later", QDateTime(day.addYears(1), QTime(12, 0), QTimeZone::utc()), std::nullopt, Verdict::Expired},
        // 22:30 on the 1st west of Greenwich is already the 2nd in UTC.
        {"local evening, next UTC day", QDateTime(day, QTime(22, 30), QTimeZone(-3 * 3600)), 99, Verdict::Expired},
        {"local morning, same UTC day", QDateTime(day.addDays(1), QTime(1, 30), QTimeZone(3 * 3600)), 99, Verdict::Ok},
        {"same serial", kNoon, 100, Verdict::NotNewer},
        {"older serial", kNoon, 101, Verdict::NotNewer},
        {"largest installed", kNoon, std::numeric_limits<qint64>::max(), Verdict::NotNewer},
        {"expired and older: expiry first", kNoon.addDays(1), 101, Verdict::Expired},
        {"no clock", QDateTime(), std::nullopt, Verdict::Expired},
    };
    for (const Case& c : cases) {
        // checkRelease and verifyRelease must give the same verdict; verifyRelease also hashes the
        // archive, which matches here.
        EXPECT_EQ(checkRelease(publicKey, ver, {c.now, c.installed}).verdict, c.verdict) << c.what;
        EXPECT_EQ(verifyRelease(publicKey, ver, archive, {c.now, c.installed}), c.verdict) << c.what;
    }
    // A forged serial or expiry breaks the second signature.
    EXPECT_EQ(checkRelease(publicKey, withLine(ver, 3, "serial 1000"), {kNoon, 99}).verdict, Verdict::BadSignature);
    EXPECT_EQ(checkRelease(publicKey, withLine(ver, 4, "expires 2099-01-01"), {kNoon.addDays(5), 99}).verdict,
              Verdict::BadSignature);
}

TEST_F(SignedRelease, EveryFaultIsRefusedWithItsReason)
{
    // Default serial and expiry.
    const QByteArray ver = makeVerFile(secretKey, "2.0.0", archive);
    const QList<QByteArray> lines = ver.split('\n');
    QByteArray otherPublic;
    ASSERT_TRUE(generateKeyFile(tmp.filePath("other.key"), &otherPublic, nullptr));
    // The first three lines with a trailing line feed: the older layout, with no serial, expiry or
    // second signature.
    const QByteArray threeLines = lines.mid(0, 3).join('\n') + '\n';

    struct Case {
        const char* what;
        QByteArray key;
        QByteArray ver;
        Verdict verdict;
    };
    // An empty key gives NoKey, and an undecodable or 31-byte key gives BadKey, before any
    // signature is tried. A changed version fails even with the second signature remade, since the
    // first one also covers the version. A text over 64 KiB is TooLong before its trailing bytes
    // could make it Malformed. Upper-case hex and base64 without padding are Malformed, not
    // accepted spellings.
    const std::vector<Case> cases = {
        {"no key", "", ver, Verdict::NoKey},
        {"key not base64", "not a key!", ver, Verdict::BadKey},
        {"key of 31 bytes", QByteArray(31, 'k').toBase64(), ver, Verdict::BadKey},
        {"another publisher", otherPublic, ver, Verdict::BadSignature},
        {"version changed", publicKey, withLine(ver, 0, "2.0.1"), Verdict::BadSignature},
        {"version changed, second signature made again", publicKey, resigned(withLine(ver, 0, "2.0.1"), secretKey),
         Verdict::BadSignature},
        {"first signature of another file", publicKey,
         withLine(ver, 2, makeVerFile(secretKey, "2.0.1", archive).split('\n')[2]), Verdict::BadSignature},
        {"second signature of another file", publicKey,
         withLine(ver, 5, makeVerFile(secretKey, "2.0.0", archive, nullptr, {2, {}}).split('\n')[5]),
         Verdict::BadSignature},
        {"unsigned", publicKey, "2.0.0\n", Verdict::Unsigned},
        {"unsigned, no line end", publicKey, "2.0.0", Verdict::Unsigned},
        {"three signed lines of old", publicKey, threeLines, Verdict::Unsigned},
        {"lines after an end-of-file mark", publicKey, "2.0.0\x1a\n" + ver.mid(ver.indexOf('\n') + 1),
         Verdict::Unsigned},
        {"second signature missing", publicKey, lines.mid(0, 5).join('\n') + '\n', Verdict::Malformed},
        {"serial missing", publicKey, withLine(ver, 3, ""), Verdict::Malformed},
        {"lines swapped", publicKey, withLine(withLine(ver, 1, lines[2]), 2, lines[1]), Verdict::Malformed},
        {"upper-case hex", publicKey, withLine(ver, 1, "sha256 " + lines[1].mid(7).toUpper()), Verdict::Malformed},
        {"short signature", publicKey, withLine(ver, 2, lines[2].left(60)), Verdict::Malformed},
        {"signature without padding", publicKey, withLine(ver, 5, QByteArray(lines[5]).replace("=", "")),
         Verdict::Malformed},
        {"longer than 64 KiB", publicKey, ver + QByteArray(64 * 1024, 'x'), Verdict::TooLong},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(verifyRelease(c.key, c.ver, archive, {kNoon, std::nullopt}), c.verdict) << c.what;
        // Both entry points must agree on every case.
        EXPECT_EQ(checkRelease(c.key, c.ver, {kNoon, std::nullopt}).verdict, c.verdict) << c.what;
    }

    // Only verifyRelease reads the archive. After its bytes change, the signed hash no longer
    // matches; once the file is gone, the verdict becomes NoArchive.
    ASSERT_TRUE(dayloom::testing::writeFile(archive, "Rar! pretend release, changed"));
    EXPECT_EQ(verifyRelease(publicKey, ver, archive, {kNoon, std::nullopt}), Verdict::HashMismatch);
    QFile::remove(archive);
    EXPECT_EQ(verifyRelease(publicKey, ver, archive, {kNoon, std::nullopt}), Verdict::NoArchive);
}

TEST_F(SignedRelease, NoChangedOrCutShortFileIsTaken)
{
    // The fixed expiry keeps the file valid at kNoon.
    const QByteArray ver = makeVerFile(secretKey, "2.0.0", archive, nullptr, {7, QDate(2027, 3, 1)});
    const Policy policy{kNoon, std::nullopt};
    ASSERT_EQ(checkRelease(publicKey, ver, policy).verdict, Verdict::Ok);
    // Only the final line feed may go.
    for (qsizetype length = 0; length < ver.size() - 1; ++length)
        EXPECT_NE(checkRelease(publicKey, ver.left(length), policy).verdict, Verdict::Ok) << length;
    // Each of the 8 bits of every byte except the final line feed is flipped in turn; whatever
    // verdict results, it must not be Ok.
    for (qsizetype i = 0; i < ver.size() - 1; ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray changed = ver;
            changed[i] = char(changed[i] ^ (1 << bit));
            EXPECT_NE(checkRelease(publicKey, changed, policy).verdict, Verdict::Ok) << i << " bit " << bit;
        }
    }
}

TEST_F(SignedRelease, SerialAndDateLinesAreStrict)
{
    // Each one signed properly: only its form is wrong.
    const QByteArray ver = makeVerFile(secretKey, "2.0.0", archive, nullptr, {7, QDate(2027, 3, 1)});
    // Each serial form is re-signed, so only its syntax is at fault: zero, a leading zero, a sign,
    // extra spaces, values past 4294967295 (2^32 and 2^63 - 1 among them), exponent notation, a
    // capital S and a missing number.
    for (const QByteArray& serial :
         {QByteArray("serial 0"), QByteArray("serial 07"), QByteArray("serial +7"), QByteArray("serial -7"),
          QByteArray("serial 7 "), QByteArray("serial  7"), QByteArray("serial 9223372036854775808"),
          QByteArray("serial 4294967296"), QByteArray("serial 9223372036854775807"), QByteArray("serial 1e3"),
          QByteArray("Serial 7"), QByteArray("serial")}) {
        EXPECT_EQ(checkSignatures(publicKey, resigned(withLine(ver, 3, serial), secretKey)).verdict, Verdict::Malformed)
            << serial.constData();
    }
    // Dates must be a real calendar day written YYYY-MM-DD. February 30, unpadded parts, a
    // two-digit year, slashes, a time part and year 0000 are all refused.
    for (const QByteArray& date :
         {QByteArray("expires 2027-02-30"), QByteArray("expires 2027-3-1"), QByteArray("expires 27-03-01"),
          QByteArray("expires 2027/03/01"), QByteArray("expires 2027-03-01T00:00"), QByteArray("expires 0000-01-01")}) {
        EXPECT_EQ(checkSignatures(publicKey, resigned(withLine(ver, 4, date), secretKey)).verdict, Verdict::Malformed)
            << date.constData();
    }
    // 4294967295 is the largest serial accepted and equals kMaxSerial.
    const Check largest = checkSignatures(publicKey, resigned(withLine(ver, 3, "serial 4294967295"), secretKey));
    EXPECT_EQ(largest.verdict, Verdict::Ok);
    EXPECT_EQ(largest.info.serial, kMaxSerial);

    // makeVerFile refuses to sign a serial outside 1 to kMaxSerial, returning an empty text and an
    // error.
    for (const qint64 serial : {qint64(0), kMaxSerial + 1, std::numeric_limits<qint64>::max()}) {
        QString error;
        EXPECT_TRUE(makeVerFile(secretKey, "2.0.0", archive, &error, {serial, {}}).isEmpty()) << serial;
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(SignedRelease, InstalledReleaseIsReadBack)
{
    // release.txt in this folder is where an installed release's ver.txt is read back from.
    const QString folder = tmp.filePath("program");
    ASSERT_TRUE(QDir().mkpath(folder));
    // No release.txt gives the state None rather than Damaged.
    EXPECT_EQ(readInstalledRelease(folder).state, InstalledRelease::State::None);

    const QByteArray ver = makeVerFile(secretKey, "2.0.0", archive, nullptr, {12, QDate(2027, 3, 1)});
    ASSERT_TRUE(dayloom::testing::writeFile(folder + "/release.txt", ver));
    const InstalledRelease installed = readInstalledRelease(folder);
    EXPECT_EQ(installed.state, InstalledRelease::State::Ok);
    EXPECT_EQ(installed.serial, 12);

    ASSERT_TRUE(dayloom::testing::writeFile(folder + "/release.txt", "2.0.0\n"));
    // A file holding only a version is Damaged and says why.
    EXPECT_EQ(readInstalledRelease(folder).state, InstalledRelease::State::Damaged);
    EXPECT_FALSE(readInstalledRelease(folder).problem.isEmpty());
}

TEST_F(SignedRelease, VersionThatWouldNotReadBackIsNotSigned)
{
    // None of these versions would come back intact through firstLine: an empty one, one with a
    // line feed, a carriage return, an end-of-file byte or a tab inside, and one a byte over
    // kMaxVersionBytes.
    for (const QByteArray& version : {QByteArray(), QByteArray("2.0\n1"), QByteArray("2.0\r"), QByteArray("2\x1a"),
                                      QByteArray("2.0\t1"), QByteArray(kMaxVersionBytes + 1, '2')}) {
        QString error;
        EXPECT_TRUE(makeVerFile(secretKey, version, archive, &error).isEmpty()) << version.toHex().constData();
        EXPECT_FALSE(error.isEmpty());
    }
    // A missing archive gives no file; so does a 32-byte key, half the size libsodium signs with.
    EXPECT_TRUE(makeVerFile(secretKey, "2.0.0", tmp.filePath("none.rar")).isEmpty());
    EXPECT_TRUE(makeVerFile(QByteArray(32, 's'), "2.0.0", archive).isEmpty());
}

} // namespace
