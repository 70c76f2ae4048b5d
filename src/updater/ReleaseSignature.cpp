/*
 * Checks a release's ver.txt in stages, each returning the first failing Verdict. parseVerFile
 * reads the six lines strictly: version, sha256 hash, first Ed25519 signature, serial, expiry and
 * second signature. checkSignatures then verifies both signatures with libsodium against the
 * public key. checkRelease judges expiry and serial against the Policy, and verifyRelease compares
 * the archive's SHA-256 with the signed hash. The helpers in lines build the exact bytes the
 * publisher signs, so signing and checking agree byte for byte. readInstalledRelease reuses the
 * parser on the installed release.txt to learn its serial.
 */
#include "updater/ReleaseSignature.h"

#include "updater/ReleaseLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <sodium.h>

#include <limits>
#include <memory>
#include <openssl/evp.h>

namespace dayloom::release {

namespace lines {

bool sodiumReady()
{
    // sodium_init runs once, in the static initialiser; a failure is remembered and every later
    // call reports false.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray toBase64(const QByteArray& bytes)
{
    // Standard alphabet with '=' padding, the form fromBase64 requires back.
    return bytes.toBase64(QByteArray::Base64Encoding);
}

QByteArray fromBase64(QByteArrayView text, size_t size)
{
    if (text.isEmpty() || !sodiumReady())
        return {};
    // libsodium's decoder reads a byte with its top bit set as the character
    // below it: one signature would have many spellings.
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
              || c == '='))
            return {};
    // The buffer is exactly size bytes: sodium_base642bin fails when the decoded bytes would not
    // fit, and length != size rejects shorter results.
    QByteArray out(static_cast<qsizetype>(size), '\0');
    size_t length = 0;
    const char* end = nullptr;
    // The ignore set is nullptr, so no blank is skipped; end must reach the text's end, so no
    // characters are left unread; the original variant requires padding.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), size, text.data(),
                          static_cast<size_t>(text.size()), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL)
            != 0
        || end != text.data() + text.size() || length != size)
        return {};
    return out;
}

QByteArray signedMessage(const QByteArray& version, const QByteArray& hashHex)
{
    // No line feed after the hash: the first signature covers the version, one line feed and the
    // 64 hex digits.
    return version + '\n' + hashHex;
}

QByteArray signedLines(const QByteArray& version, const QByteArray& hashHex, const QByteArray& firstSignatureBase64,
                       qint64 serial, QDate expires)
{
    // Each of the five lines ends in a line feed, so makeVerFile appends the sixth directly;
    // serial 7 gives the line "serial 7" and the date is yyyy-MM-dd.
    return version + '\n' + kHashPrefix + hashHex + '\n' + kSignaturePrefix + firstSignatureBase64 + '\n'
           + kSerialPrefix + QByteArray::number(serial) + '\n' + kExpiresPrefix
           + expires.toString(Qt::ISODate).toLatin1() + '\n';
}

} // namespace lines

using namespace lines;

namespace {

// Only lowercase is accepted because sha256Hex emits lowercase hex and matchArchive compares the
// bytes exactly.
bool isLowerHex64(QByteArrayView text)
{
    if (text.size() != 64)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

// Stops at the first line feed or byte 26 and drops every carriage return inside, so "1.2\r\n" and
// "1.2" give the same version; rawFirstLine keeps interior carriage returns so parseVerFile can
// refuse them.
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
    // OpenSSL's digest uses the processor's SHA instructions where there are
    // any: several times faster than Qt's own, and the hash of a large
    // archive is most of the time an install takes.
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return {};
    // Reads in 1 MiB chunks; a read or digest error yields an empty string, which callers take as
    // an unreadable file.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0)
            return {};
        if (n == 0)
            break;
        if (EVP_DigestUpdate(context.get(), buffer.constData(), size_t(n)) != 1)
            return {};
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return {};
    // Lowercase hex of the 32-byte digest: 64 characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

namespace {

// parseVerFile keeps only signatures that fromBase64 decoded to crypto_sign_BYTES, and
// checkSignatures only a key decoded to crypto_sign_PUBLICKEYBYTES.
bool verifySignature(const QByteArray& signature, const QByteArray& message, const QByteArray& key)
{
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char*>(key.constData()))
           == 0;
}

// The lines after the first: they start after its line feed, unless an
// end-of-file mark ended the text before it. A carriage return before a line
// feed belongs to the line end. *trailing tells whether anything follows the
// sixth line.
QList<QByteArray> laterLines(QByteArrayView bytes, bool* trailing)
{
    QList<QByteArray> lines;
    *trailing = false;
    // No line feed, or byte 26 before the first one, means no later lines, matching where
    // firstLine stops.
    const qsizetype lineFeed = bytes.indexOf('\n');
    const qsizetype endMark = bytes.indexOf('\x1a');
    if (lineFeed < 0 || (endMark >= 0 && endMark < lineFeed))
        return lines;
    qsizetype from = lineFeed + 1;
    // Takes at most five lines. from may equal the size, so "v\nA\nB\nC\nD\n" yields an empty
    // fifth line, which then fails its prefix check.
    while (lines.size() < 5 && from <= bytes.size()) {
        qsizetype to = bytes.indexOf('\n', from);
        if (to < 0)
            to = bytes.size();
        QByteArray line = bytes.sliced(from, to - from).toByteArray();
        if (line.endsWith('\r'))
            line.chop(1);
        lines << line;
        from = to + 1;
    }
    *trailing = from < bytes.size();
    return lines;
}

// Line 1 as it stands in a signed file: up to its line end (a carriage
// return just before the line feed belongs to that).
QByteArrayView rawFirstLine(QByteArrayView bytes)
{
    qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        end = bytes.size();
    QByteArrayView line = bytes.first(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The second signature covers the first one's base64 as written, so that text is kept beside the
// decoded bytes that are verified.
struct Parsed {
    Verdict verdict = Verdict::Ok; // Ok: every line in its form
    ReleaseInfo info;
    QByteArray firstSignature;
    QByteArray firstSignatureBase64;
    QByteArray secondSignature;
};

Parsed parseVerFile(QByteArrayView bytes)
{
    Parsed p;
    // Checked first, so nothing longer than kMaxVerFileBytes is scanned.
    if (bytes.size() > kMaxVerFileBytes) {
        p.verdict = Verdict::TooLong;
        return p;
    }
    p.info.version = firstLine(bytes);
    bool trailing = false;
    const QList<QByteArray> lines = laterLines(bytes, &trailing);
    const QByteArray hashLine = lines.value(0);
    const QByteArray signatureLine = lines.value(1);
    const QByteArray serialLine = lines.value(2);
    const QByteArray expiresLine = lines.value(3);
    const QByteArray secondLine = lines.value(4);
    // A bare version, or a file from before serials (three lines): nothing in
    // it vouches for its freshness.
    if (serialLine.isEmpty() && expiresLine.isEmpty() && secondLine.isEmpty()) {
        p.verdict = Verdict::Unsigned;
        return p;
    }
    // A line absent from the file reads as empty through value() and fails its prefix here.
    if (!hashLine.startsWith(kHashPrefix) || !signatureLine.startsWith(kSignaturePrefix)
        || !serialLine.startsWith(kSerialPrefix) || !expiresLine.startsWith(kExpiresPrefix)
        || !secondLine.startsWith(kSignaturePrefix)) {
        p.verdict = Verdict::Malformed;
        return p;
    }
    p.info.hashHex = hashLine.mid(kHashPrefix.size());
    p.firstSignatureBase64 = signatureLine.mid(kSignaturePrefix.size());
    p.firstSignature = fromBase64(p.firstSignatureBase64, crypto_sign_BYTES);
    p.secondSignature = fromBase64(QByteArrayView(secondLine).sliced(kSignaturePrefix.size()), crypto_sign_BYTES);
    const std::optional<qint64> serial = parseSerial(QByteArrayView(serialLine).sliced(kSerialPrefix.size()));
    p.info.expires = parseDate(QByteArrayView(expiresLine).sliced(kExpiresPrefix.size()));
    // Each field must also decode: 64 lowercase hex digits, two 64-byte signatures, a serial in
    // parseSerial's range and a real calendar date.
    if (!isLowerHex64(p.info.hashHex) || p.firstSignature.isEmpty() || p.secondSignature.isEmpty() || !serial
        || !p.info.expires.isValid()) {
        p.verdict = Verdict::Malformed;
        return p;
    }
    // What a signed file may say: one version line as the publisher's tool
    // writes it, and nothing after the sixth line.
    if (trailing || versionRefusal(rawFirstLine(bytes).toByteArray()) != nullptr) {
        p.verdict = Verdict::Malformed;
        return p;
    }
    // info.serial stays at its default unless every form check passed.
    p.info.serial = *serial;
    return p;
}

} // namespace

// Returns a reason or nullptr. Any byte below 0x20, or 0x7f, is refused, so the version stays one
// line with nothing firstLine would cut or drop. Bytes from 0x80 up pass.
const char* versionRefusal(const QByteArray& version)
{
    if (version.isEmpty())
        return "the version is empty";
    if (version.size() > kMaxVersionBytes)
        return "the version is longer than 64 bytes";
    for (char c : version)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "the version holds a control character (a line feed, carriage return, tab or byte 26, say)";
    return nullptr;
}

std::optional<qint64> parseSerial(QByteArrayView text)
{
    // No leading zero, so each value has one spelling: "07" and "0" are refused.
    if (text.isEmpty() || text.size() > 19 || text.front() == '0')
        return std::nullopt;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // Refuses a step past the qint64 maximum: with value 922337203685477580 the digit 8 is
        // refused and 7 accepted.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    // Within qint64 but above kMaxSerial is refused too.
    if (value > kMaxSerial)
        return std::nullopt;
    return value;
}

QDate parseDate(QByteArrayView text)
{
    // Exactly yyyy-MM-dd in ASCII digits: no sign, blank or other separator.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return {};
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return {};
    auto number = [&](int from, int length) {
        int value = 0;
        for (int i = from; i < from + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    // QDate takes any day it can name; an impossible one (02-30) is invalid.
    return QDate(number(0, 4), number(5, 2), number(8, 2));
}

Check checkSignatures(const QByteArray& publicKeyBase64, QByteArrayView verFileBytes)
{
    Check check;
    // Blanks around the key are trimmed; an empty key is NoKey, and one that does not decode to 32
    // bytes is BadKey.
    const QByteArray keyText = publicKeyBase64.trimmed();
    if (keyText.isEmpty()) {
        check.verdict = Verdict::NoKey;
        return check;
    }
    const QByteArray key = fromBase64(keyText, crypto_sign_PUBLICKEYBYTES);
    if (key.isEmpty()) {
        check.verdict = Verdict::BadKey;
        return check;
    }
    const Parsed parsed = parseVerFile(verFileBytes);
    if (parsed.verdict != Verdict::Ok) {
        check.verdict = parsed.verdict;
        return check;
    }
    const ReleaseInfo& info = parsed.info;
    // Both messages are rebuilt from the parsed fields with the publisher's own helpers, so a
    // change to any field's value breaks a signature.
    if (!verifySignature(parsed.firstSignature, signedMessage(info.version, info.hashHex), key)
        || !verifySignature(
            parsed.secondSignature,
            signedLines(info.version, info.hashHex, parsed.firstSignatureBase64, info.serial, info.expires), key)) {
        check.verdict = Verdict::BadSignature;
        return check;
    }
    check.verdict = Verdict::Ok;
    // The parsed fields are handed out only when both signatures verified.
    check.info = info;
    return check;
}

Check checkRelease(const QByteArray& publicKeyBase64, QByteArrayView verFileBytes, const Policy& policy)
{
    Check check = checkSignatures(publicKeyBase64, verFileBytes);
    if (check.verdict != Verdict::Ok)
        return check;
    // Fresh until the end of its day in UTC, wherever the user lives. No
    // clock at all proves nothing fresh.
    if (!policy.now.isValid() || policy.now.toUTC().date() > check.info.expires)
        check.verdict = Verdict::Expired;
    else if (policy.installedSerial && check.info.serial <= *policy.installedSerial)
        check.verdict = Verdict::NotNewer;
    return check;
}

namespace {

Verdict matchArchive(const QByteArray& hashHex, const QString& archivePath)
{
    // An unreadable archive is NoArchive, not HashMismatch.
    const QString actual = sha256Hex(archivePath);
    if (actual.isEmpty())
        return Verdict::NoArchive;
    if (actual.toLatin1() != hashHex)
        return Verdict::HashMismatch;
    return Verdict::Ok;
}

} // namespace

Verdict verifyRelease(const QByteArray& publicKeyBase64, const QByteArray& verFileBytes, const QString& archivePath,
                      const Policy& policy)
{
    // The signed file and policy are judged before the archive is hashed, so a refused ver.txt
    // never costs the hash of a large archive.
    const Check check = checkRelease(publicKeyBase64, verFileBytes, policy);
    if (check.verdict != Verdict::Ok)
        return check.verdict;
    return matchArchive(check.info.hashHex, archivePath);
}

const char* describe(Verdict verdict)
{
    // Text for each verdict; the fallback after the switch is reached only by a value outside the
    // enumeration.
    switch (verdict) {
    case Verdict::Ok: return "the release is intact and signed by this key";
    case Verdict::NoKey: return "no public key to check the release with";
    case Verdict::BadKey: return "the public key is not the base64 of a 32-byte Ed25519 key";
    case Verdict::Unsigned:
        return "the version file lacks its signed lines (hash, signature, serial, expiry, second signature)";
    case Verdict::Malformed: return "a signed line of the version file is malformed";
    case Verdict::HashMismatch: return "the archive does not match the hash in the version file";
    case Verdict::BadSignature: return "a signature does not match this key (or the version file was changed)";
    case Verdict::NoArchive: return "the archive cannot be read";
    case Verdict::Expired: return "the version file has expired; sign the release again with a later expiry date";
    case Verdict::NotNewer: return "the serial is not above the installed release's";
    case Verdict::TooLong: return "the version file is longer than 64 KiB";
    }
    return "unknown verdict";
}

InstalledRelease readInstalledRelease(const QString& programFolder)
{
    InstalledRelease installed;
    const QString path = QDir(programFolder).filePath(QString::fromLatin1(kInstalledReleaseFile));
    QFile file(path);
    // A missing file that is not a dangling link means nothing installed; from here on every
    // failure leaves the state Damaged with a reason.
    if (!file.exists() && !QFileInfo(path).isSymLink())
        return installed;
    installed.state = InstalledRelease::State::Damaged;
    if (!file.open(QIODevice::ReadOnly)) {
        installed.problem = file.errorString();
        return installed;
    }
    // Written from a verified ver.txt, so never longer than one.
    const QByteArray bytes = file.read(kMaxVerFileBytes + 1);
    const Parsed parsed = parseVerFile(bytes);
    if (file.error() != QFileDevice::NoError || parsed.verdict != Verdict::Ok) {
        // A read error is reported ahead of the parse verdict, since the parse then saw incomplete
        // bytes.
        installed.problem =
            file.error() != QFileDevice::NoError ? file.errorString() : QString::fromLatin1(describe(parsed.verdict));
        return installed;
    }
    installed.state = InstalledRelease::State::Ok;
    // Only the file's form is checked here, not its signatures; only the serial is taken from it.
    installed.serial = parsed.info.serial;
    return installed;
}

} // namespace dayloom::release
