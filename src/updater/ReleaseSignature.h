#pragma once
// Signed releases. The update server's ver.txt is
//   line 1: the version (read by the first-line rule below, as the version check reads it)
//   line 2: "sha256 " + the 64 lower-case hex digits of day.rar's SHA-256
//   line 3: "ed25519 " + the standard base64 (with padding) of the Ed25519 signature
//           of the bytes: line 1, a line feed, the 64 hex digits of line 2
// each line ending in a line feed (a carriage return before it is accepted).
// Lines after the third are ignored. The updater installs a release only when
// verifyRelease() answers Ok with the publisher's public key.
//
// Keys are libsodium's crypto_sign (Ed25519) keys. The secret key file holds the
// standard base64 of the 64-byte secret key on one line, with mode 0600; the
// public key is passed around as the base64 of its 32 bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace dayloom::release {

// The first line of a text file as the updater reads it: the bytes before the
// first line feed (10) or end-of-file mark (26), or the whole text when neither
// occurs; carriage returns (13) are dropped wherever they stand.
QByteArray firstLine(QByteArrayView text);

// Lower-case hex SHA-256 of the file, read in pieces; empty when the file
// cannot be read.
QString sha256Hex(const QString& filePath);

enum class Verdict {
    Ok,           // intact and signed by the key
    NoKey,        // no public key given (none built in)
    BadKey,       // the public key is not the base64 of 32 bytes
    Unsigned,     // ver.txt has no hash line and no signature line
    Malformed,    // a hash or signature line is there but not in its form
    HashMismatch, // the archive is not the one the ver.txt describes
    BadSignature, // the signature does not match the version and hash with this key
    NoArchive,    // the archive cannot be read
};

Verdict verifyRelease(const QByteArray& publicKeyBase64, const QByteArray& verFileBytes,
                      const QString& archivePath);

// A short English reason, for the release tool.
const char* describe(Verdict verdict);

// Key pair generation. The public key's base64 comes back in *publicKeyBase64.
// Writes the secret key file (base64 line, mode 0600); refuses to replace an
// existing file. On failure returns false with the reason in *error.
bool generateKeyFile(const QString& secretKeyFile, QByteArray* publicKeyBase64, QString* error);

// Reads a secret key file. Returns the 64-byte key, or an empty array with the
// reason in *error.
QByteArray readSecretKeyFile(const QString& secretKeyFile, QString* error);

// The three-line ver.txt (each line ending in "\n") for the archive, signed
// with the 64-byte secret key. Empty, with the reason in *error, when the key
// is not 64 bytes, the version holds a line feed, carriage return or byte 26
// (it would not read back as the same first line), or the archive cannot be read.
QByteArray makeVerFile(const QByteArray& secretKey, const QByteArray& version,
                       const QString& archivePath, QString* error = nullptr);

} // namespace dayloom::release
