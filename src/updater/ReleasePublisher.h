#pragma once
// The publisher's side of signed releases (ReleaseSignature.h has the form):
// making a key pair and signing a release's ver.txt. Linked by dayloom-release
// only; the updater checks, it never signs.
//
// The secret key file holds the standard base64 of the 64-byte secret key on
// one line, with mode 0600.

#include "updater/ReleaseSignature.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace dayloom::release {

// Key pair generation. The public key's base64 comes back in *publicKeyBase64.
// Writes the secret key file (base64 line, mode 0600); refuses to replace an
// existing file. On failure returns false with the reason in *error.
bool generateKeyFile(const QString& secretKeyFile, QByteArray* publicKeyBase64, QString* error);

// Reads a secret key file. Returns the 64-byte key, or an empty array with the
// reason in *error.
QByteArray readSecretKeyFile(const QString& secretKeyFile, QString* error);

// Days a signed file stays fresh when no expiry date is given.
inline constexpr int kDefaultValidDays = 180;

struct SignOptions {
    qint64 serial = 1;
    QDate expires; // invalid: kDefaultValidDays after today (UTC)
};

// The six-line ver.txt (each line ending in "\n") for the archive, signed with
// the 64-byte secret key. Empty, with the reason in *error, when the key is not
// 64 bytes, the version breaks the rule of versionRefusal (it would not read
// back as the same first line), the serial is outside 1..kMaxSerial, or the
// archive cannot be read.
QByteArray makeVerFile(const QByteArray& secretKey, const QByteArray& version, const QString& archivePath,
                       QString* error = nullptr, const SignOptions& options = {});

} // namespace dayloom::release
