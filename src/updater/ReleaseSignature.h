#pragma once
// Signed releases. The update server's ver.txt is
//   line 1: the version (read by the first-line rule below, as the version check reads it)
//   line 2: "sha256 " + the 64 lower-case hex digits of day.rar's SHA-256
//   line 3: "ed25519 " + the standard base64 (with padding) of the Ed25519 signature
//           of the bytes: line 1, a line feed, the 64 hex digits of line 2
//   line 4: "serial " + a decimal integer 1..4294967295 (no sign, no leading zero)
//   line 5: "expires " + a UTC date YYYY-MM-DD
//   line 6: "ed25519 " + the signature of lines 1 to 5, each followed by a line feed
// each line ending in a line feed (a carriage return before it is accepted).
// Lines 1-3 are what updaters before serials read; they stop there. Nothing
// may follow the sixth line, and the version is at most kMaxVersionBytes
// without control characters: what the publisher's tool signs is exactly
// what the updater takes.
//
// A release is taken only when both signatures hold with the publisher's key,
// its expiry day has not ended (UTC) and its serial is above the installed
// release's, which the program folder keeps as release.txt: the ver.txt of
// the last installed release, byte for byte. A folder without release.txt (a
// fresh install) takes any serial.
//
// Keys are libsodium's crypto_sign (Ed25519) keys; the public key is passed
// around as the base64 of its 32 bytes. This is the checking side, which the
// updater links; making keys and signing is the publisher's
// (ReleasePublisher.h, linked by dayloom-release only).

#include "archive/ReleaseNames.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace dayloom::release {

// ver.txt is a few hundred bytes; anything longer than this is not one.
inline constexpr qint64 kMaxVerFileBytes = 64 * 1024;
// The longest version line a release may carry.
inline constexpr qsizetype kMaxVersionBytes = 64;
// The highest serial: far above any count of releases, and far enough below
// the largest number that a release signed with it by mistake is refused
// rather than shutting out every later one.
inline constexpr qint64 kMaxSerial = 4294967295;

// The first line of a text file as the updater reads it: the bytes before the
// first line feed (10) or end-of-file mark (26), or the whole text when neither
// occurs; carriage returns (13) are dropped wherever they stand.
QByteArray firstLine(QByteArrayView text);

// Lower-case hex SHA-256 of the file, read in pieces; empty when the file
// cannot be read.
QString sha256Hex(const QString& filePath);

enum class Verdict {
    Ok,           // intact, signed by the key, fresh and newer than the installed release
    NoKey,        // no public key given (none built in)
    BadKey,       // the public key is not the base64 of 32 bytes
    Unsigned,     // ver.txt lacks the signed lines (a bare version, or only the first signature)
    Malformed,    // a signed line is there but not in its form
    HashMismatch, // the archive is not the one the ver.txt describes
    BadSignature, // a signature does not match the lines it signs with this key
    NoArchive,    // the archive cannot be read
    Expired,      // the expires day (UTC) has ended
    NotNewer,     // the serial is not above the installed release's
    TooLong,      // more than kMaxVerFileBytes: not a version file
};

// What a verified ver.txt says. Empty fields unless the form was read.
struct ReleaseInfo {
    QByteArray version; // line 1, as the version check reads it
    QByteArray hashHex;
    qint64 serial = 0;
    QDate expires;
};

struct Check {
    Verdict verdict = Verdict::Unsigned;
    ReleaseInfo info; // filled once the lines were read, whatever the verdict after that
};

// The freshness and order a release must have besides its signatures.
struct Policy {
    QDateTime now;                         // the local clock, compared in UTC; invalid: expired
    std::optional<qint64> installedSerial; // none: a fresh install, any serial will do
};

// Form and both signatures, nothing else.
Check checkSignatures(const QByteArray& publicKeyBase64, QByteArrayView verFileBytes);

// Form, both signatures, then expiry and serial by the policy. No archive is
// needed: this is what the version check asks before it shows anything.
Check checkRelease(const QByteArray& publicKeyBase64, QByteArrayView verFileBytes, const Policy& policy);

// All of it: form, signatures, expiry, serial and the archive's hash.
Verdict verifyRelease(const QByteArray& publicKeyBase64, const QByteArray& verFileBytes, const QString& archivePath,
                      const Policy& policy);

// A short English reason, for the release tool.
const char* describe(Verdict verdict);

// Why a version line may not be signed (English), or null: empty, longer
// than kMaxVersionBytes, or with a control character.
const char* versionRefusal(const QByteArray& version);

// A serial as ver.txt writes it: decimal, 1..kMaxSerial, no sign, no leading
// zero, nothing around it. Empty when the text is not one.
std::optional<qint64> parseSerial(QByteArrayView text);
// A date as ver.txt writes it: exactly YYYY-MM-DD, a real day. Invalid otherwise.
QDate parseDate(QByteArrayView text);

// The installed release, from release.txt in the program folder.
struct InstalledRelease {
    enum class State {
        None,    // no release.txt: a fresh install
        Ok,      // serial read
        Damaged, // there, but no serial can be read from it (or it cannot be read at all)
    };
    State state = State::None;
    qint64 serial = 0;
    QString problem; // for Damaged: why
};
InstalledRelease readInstalledRelease(const QString& programFolder);

} // namespace dayloom::release
