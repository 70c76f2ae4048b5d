/*
 * Makes an Ed25519 key pair and writes the secret half to a new owner-only file. Reads such a file
 * back only after checking that its stored public half matches its seed. Signs a ver.txt for an
 * archive: makeVerFile hashes the archive, signs the version and hash, then signs the five lines
 * built from that first signature, the serial and the expiry, and appends the second signature as
 * the sixth line. The raw key arrays and base64 text handled here are wiped with sodium_memzero
 * once used, and every refusal returns through a local lambda that fills *error when one is given.
 */
#include "updater/ReleasePublisher.h"

#include "updater/ReleaseLines.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace dayloom::release {

using namespace lines;

namespace {

// Returns the detached Ed25519 signature of message, always crypto_sign_BYTES long; secretKey must
// hold crypto_sign_SECRETKEYBYTES bytes, which makeVerFile checks before calling.
QByteArray signDetached(const QByteArray& message, const QByteArray& secretKey)
{
    unsigned char signature[crypto_sign_BYTES];
    // The length output is nullptr because a detached signature has a fixed size.
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.constData()),
                         static_cast<unsigned long long>(message.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return QByteArray(reinterpret_cast<const char*>(signature), sizeof signature);
}

} // namespace

bool generateKeyFile(const QString& secretKeyFile, QByteArray* publicKeyBase64, QString* error)
{
    // Records why in *error when the caller passed one and yields false, so each refusal below is
    // a single return.
    auto failWith = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!sodiumReady())
        return failWith(QStringLiteral("libsodium cannot be initialised"));
    const QFileInfo info(secretKeyFile);
    // A dangling link reports exists() as false, so it is refused here too rather than left to the
    // open below.
    if (info.exists() || info.isSymLink())
        return failWith(QStringLiteral("%1 exists already; it is never overwritten").arg(secretKeyFile));

    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    // One line: base64 of all 64 secret bytes (seed then public key) and a line feed.
    QByteArray text = toBase64(QByteArray(reinterpret_cast<const char*>(secretKey), sizeof secretKey)) + '\n';
    sodium_memzero(secretKey, sizeof secretKey);

    // Created with owner-only permissions from the start, never replacing a file.
    QFile file(secretKeyFile);
    // NewOnly makes the open fail if the file appeared since the check above; a short write or a
    // failed flush also counts as failure.
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && file.write(text) == text.size() && file.flush();
    // The base64 text is wiped whether or not the write succeeded.
    sodium_memzero(text.data(), static_cast<size_t>(text.size()));
    if (!written) {
        const QString why = file.errorString();
        // Only a file this call opened, and so created, is removed; if the open itself failed,
        // whatever is at that path is left alone.
        if (file.isOpen()) {
            file.close();
            file.remove();
        }
        return failWith(QStringLiteral("%1: %2").arg(secretKeyFile, why));
    }
    file.close();
    if (publicKeyBase64)
        *publicKeyBase64 = toBase64(QByteArray(reinterpret_cast<const char*>(publicKey), sizeof publicKey));
    return true;
}

QByteArray readSecretKeyFile(const QString& secretKeyFile, QString* error)
{
    auto failWith = [&](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (!sodiumReady())
        return failWith(QStringLiteral("libsodium cannot be initialised"));
    QFile file(secretKeyFile);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(QStringLiteral("%1: %2").arg(secretKeyFile, file.errorString()));
    // At most 1024 bytes are read; a 64-byte key is 88 base64 characters, so any longer content
    // fails the strict decoding below.
    QByteArray text = file.read(1024).trimmed();
    QByteArray key = fromBase64(text, crypto_sign_SECRETKEYBYTES);
    sodium_memzero(text.data(), static_cast<size_t>(text.size()));
    if (key.isEmpty())
        return failWith(QStringLiteral("%1: not a secret key file (base64 of 64 bytes)").arg(secretKeyFile));

    // The second half is the public key; it must belong to the first.
    unsigned char seed[crypto_sign_SEEDBYTES];
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char check[crypto_sign_SECRETKEYBYTES];
    // Rebuilds the pair from the 32-byte seed and compares all 64 bytes in constant time, so a
    // file whose public half was altered is refused as damaged.
    crypto_sign_ed25519_sk_to_seed(seed, reinterpret_cast<const unsigned char*>(key.constData()));
    crypto_sign_seed_keypair(publicKey, check, seed);
    const bool consistent = sodium_memcmp(check, key.constData(), sizeof check) == 0;
    sodium_memzero(seed, sizeof seed);
    sodium_memzero(check, sizeof check);
    if (!consistent) {
        sodium_memzero(key.data(), static_cast<size_t>(key.size()));
        return failWith(QStringLiteral("%1: the secret key is damaged").arg(secretKeyFile));
    }
    return key;
}

QByteArray makeVerFile(const QByteArray& secretKey, const QByteArray& version, const QString& archivePath,
                       QString* error, const SignOptions& options)
{
    auto failWith = [&](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (!sodiumReady())
        return failWith(QStringLiteral("libsodium cannot be initialised"));
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return failWith(QStringLiteral("the secret key is not 64 bytes"));
    if (const char* why = versionRefusal(version))
        return failWith(QString::fromLatin1(why));
    if (options.serial < 1 || options.serial > kMaxSerial)
        return failWith(QStringLiteral("the serial must be a whole number from 1 to %1").arg(kMaxSerial));
    // With no expiry given, the file expires kDefaultValidDays (180) after today's UTC date.
    const QDate expires =
        options.expires.isValid() ? options.expires : QDateTime::currentDateTimeUtc().date().addDays(kDefaultValidDays);
    // signedLines writes the date in ISO form and parseDate reads back exactly ten characters, so
    // only a four-digit year survives the round trip.
    if (expires.year() < 1000 || expires.year() > 9999)
        return failWith(QStringLiteral("the expiry date must have a four-digit year"));
    const QString hash = sha256Hex(archivePath);
    if (hash.isEmpty())
        return failWith(QStringLiteral("%1: cannot be read").arg(archivePath));
    const QByteArray hashHex = hash.toLatin1();
    const QByteArray first = toBase64(signDetached(signedMessage(version, hashHex), secretKey));
    const QByteArray lines = signedLines(version, hashHex, first, options.serial, expires);
    // The second signature becomes the sixth line, after the five lines that each already end in a
    // line feed.
    return lines + kSignaturePrefix + toBase64(signDetached(lines, secretKey)) + '\n';
}

} // namespace dayloom::release
