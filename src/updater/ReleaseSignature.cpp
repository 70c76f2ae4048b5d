#include "ReleaseSignature.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <sodium.h>

namespace dayloom::release {
namespace {

const QByteArray kHashPrefix = QByteArrayLiteral("sha256 ");
const QByteArray kSignaturePrefix = QByteArrayLiteral("ed25519 ");

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Standard base64 with padding, nothing else around it.
QByteArray toBase64(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64Encoding);
}

// Strict decoding: standard alphabet, padding required, no blanks; empty on
// any fault or when the result is not exactly `size` bytes.
QByteArray fromBase64(QByteArrayView text, size_t size)
{
    if (text.isEmpty() || !sodiumReady())
        return {};
    QByteArray out(static_cast<qsizetype>(size), '\0');
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), size, text.data(),
                          static_cast<size_t>(text.size()), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0
        || end != text.data() + text.size() || length != size)
        return {};
    return out;
}

bool isLowerHex64(QByteArrayView text)
{
    if (text.size() != 64)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

QByteArray signedMessage(const QByteArray& version, const QByteArray& hashHex)
{
    return version + '\n' + hashHex;
}

} // namespace

QByteArray firstLine(QByteArrayView text)
{
    QByteArray line;
    for (char c : text) {
        if (c == '\n' || c == '\x1a')
            break;
        if (c != '\r')
            line.append(c);
    }
    return line;
}

QString sha256Hex(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

Verdict verifyRelease(const QByteArray& publicKeyBase64, const QByteArray& verFileBytes,
                      const QString& archivePath)
{
    const QByteArray keyText = publicKeyBase64.trimmed();
    if (keyText.isEmpty())
        return Verdict::NoKey;
    const QByteArray key = fromBase64(keyText, crypto_sign_PUBLICKEYBYTES);
    if (key.isEmpty())
        return Verdict::BadKey;

    const QByteArray version = firstLine(verFileBytes);
    // The lines after the first: they start after its line feed, unless an
    // end-of-file mark ended the text before it.
    QList<QByteArray> lines;
    const qsizetype lineFeed = verFileBytes.indexOf('\n');
    const qsizetype endMark = verFileBytes.indexOf('\x1a');
    if (lineFeed >= 0 && (endMark < 0 || lineFeed < endMark)) {
        lines = verFileBytes.mid(lineFeed + 1).split('\n');
        for (QByteArray& line : lines)
            if (line.endsWith('\r'))
                line.chop(1);
    }
    const QByteArray hashLine = lines.value(0);
    const QByteArray signatureLine = lines.value(1);
    if (hashLine.isEmpty() && signatureLine.isEmpty())
        return Verdict::Unsigned;
    if (!hashLine.startsWith(kHashPrefix) || !signatureLine.startsWith(kSignaturePrefix))
        return Verdict::Malformed;
    const QByteArray hashHex = hashLine.mid(kHashPrefix.size());
    const QByteArray signature = fromBase64(QByteArrayView(signatureLine).sliced(kSignaturePrefix.size()),
                                            crypto_sign_BYTES);
    if (!isLowerHex64(hashHex) || signature.isEmpty())
        return Verdict::Malformed;

    const QByteArray message = signedMessage(version, hashHex);
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                    reinterpret_cast<const unsigned char*>(message.constData()),
                                    static_cast<unsigned long long>(message.size()),
                                    reinterpret_cast<const unsigned char*>(key.constData()))
        != 0)
        return Verdict::BadSignature;

    const QString actual = sha256Hex(archivePath);
    if (actual.isEmpty())
        return Verdict::NoArchive;
    if (actual.toLatin1() != hashHex)
        return Verdict::HashMismatch;
    return Verdict::Ok;
}

const char* describe(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok:
        return "the release is intact and signed by this key";
    case Verdict::NoKey:
        return "no public key to check the release with";
    case Verdict::BadKey:
        return "the public key is not the base64 of a 32-byte Ed25519 key";
    case Verdict::Unsigned:
        return "the version file carries no hash and no signature";
    case Verdict::Malformed:
        return "the hash or signature line of the version file is malformed";
    case Verdict::HashMismatch:
        return "the archive does not match the hash in the version file";
    case Verdict::BadSignature:
        return "the signature does not match this key (or the version file was changed)";
    case Verdict::NoArchive:
        return "the archive cannot be read";
    }
    return "unknown verdict";
}

bool generateKeyFile(const QString& secretKeyFile, QByteArray* publicKeyBase64, QString* error)
{
    auto failWith = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!sodiumReady())
        return failWith(QStringLiteral("libsodium cannot be initialised"));
    const QFileInfo info(secretKeyFile);
    if (info.exists() || info.isSymLink())
        return failWith(QStringLiteral("%1 exists already; it is never overwritten").arg(secretKeyFile));

    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    QByteArray text = toBase64(QByteArray(reinterpret_cast<const char*>(secretKey), sizeof secretKey)) + '\n';
    sodium_memzero(secretKey, sizeof secretKey);

    // Created with owner-only permissions from the start, never replacing a file.
    QFile file(secretKeyFile);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && file.write(text) == text.size() && file.flush();
    sodium_memzero(text.data(), static_cast<size_t>(text.size()));
    if (!written) {
        const QString why = file.errorString();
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
    QByteArray text = file.read(1024).trimmed();
    QByteArray key = fromBase64(text, crypto_sign_SECRETKEYBYTES);
    sodium_memzero(text.data(), static_cast<size_t>(text.size()));
    if (key.isEmpty())
        return failWith(QStringLiteral("%1: not a secret key file (base64 of 64 bytes)").arg(secretKeyFile));

    // The second half is the public key; it must belong to the first.
    unsigned char seed[crypto_sign_SEEDBYTES];
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char check[crypto_sign_SECRETKEYBYTES];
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
                       QString* error)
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
    if (version.isEmpty() || version.contains('\n') || version.contains('\r') || version.contains('\x1a'))
        return failWith(QStringLiteral("the version must be one non-empty line "
                                       "(no line feed, carriage return or byte 26)"));
    const QString hash = sha256Hex(archivePath);
    if (hash.isEmpty())
        return failWith(QStringLiteral("%1: cannot be read").arg(archivePath));
    const QByteArray hashHex = hash.toLatin1();
    const QByteArray message = signedMessage(version, hashHex);
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.constData()),
                         static_cast<unsigned long long>(message.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return version + '\n' + kHashPrefix + hashHex + '\n' + kSignaturePrefix
           + toBase64(QByteArray(reinterpret_cast<const char*>(signature), sizeof signature)) + '\n';
}

} // namespace dayloom::release
