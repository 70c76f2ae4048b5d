// dayloom-release: for whoever publishes updates. Makes the signing key,
// signs a release (prints the ver.txt the updater fetches), verifies one, and
// lists or test-extracts an archive with the very walk the updater uses.

#include "archive/ArchiveWalk.h"
#include "archive/Rar5Writer.h"
#include "archive/ReleaseRule.h"
#include "archive/Unpack.h"
#include "install/InstallManifest.h"
#include "io/PosixIo.h"
#include "updater/ReleasePublisher.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int kUsageExit = 2;

const char* const kUsage =
    "usage: dayloom-release keygen SECRET_FILE | pubkey SECRET_FILE | sign [--expires YYYY-MM-DD] SECRET_FILE VERSION "
    "SERIAL ARCHIVE | "
    "verify PUBLIC_KEY VER_FILE ARCHIVE | list ARCHIVE | extract ARCHIVE DIR | pack DIR ARCHIVE | manifest ARCHIVE\n";

QString arg(char** argv, int i)
{
    return QString::fromLocal8Bit(argv[i]);
}

void printError(const QString& text)
{
    std::fprintf(stderr, "dayloom-release: %s\n", text.toLocal8Bit().constData());
}

// Standard output taken whole, or a failure said: a ver.txt cut short by a
// full disk must not look like a signed one.
bool writeOut(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout)
               == static_cast<size_t>(bytes.size())
           && std::fflush(stdout) == 0 && !std::ferror(stdout);
}

int outputFailed()
{
    printError(QStringLiteral("the output could not be written whole"));
    return 1;
}

// A name from an archive, safe for a terminal: control characters (C0, DEL,
// C1) and the backslash that introduces the escapes are written as \xHH.
QByteArray printableName(const QString& name)
{
    QByteArray out;
    for (const char32_t c : name.toUcs4()) {
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || c == u'\\')
            out += QByteArray("\\x") + QByteArray::number(uint(c), 16).rightJustified(2, '0');
        else
            out += QString::fromUcs4(&c, 1).toLocal8Bit();
    }
    return out;
}

// The archive by the release rule, every entry's data read and checked
// with the updater's own walk; false (said on stderr) when it breaks either.
bool releaseArchiveHolds(const QString& archive)
{
    const dayloom::archive::rule::Report report = dayloom::archive::rule::checkArchive(archive, true);
    if (report.ok())
        return true;
    printError(QStringLiteral("%1: not a release the updater installs (code %2): %3")
                   .arg(archive)
                   .arg(report.code)
                   .arg(report.refusal));
    return false;
}

// A small file read whole, never blocking on something that is not a
// regular file (a FIFO would hold the tool for ever). Null on failure, said.
QByteArray readSmallFile(const QString& path, qint64 maxBytes)
{
    using dayloom::posix::UniqueFd;
    const UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
        printError(QStringLiteral("%1: %2").arg(path, dayloom::posix::errorText(errno)));
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        printError(QStringLiteral("%1: not a regular file").arg(path));
        return {};
    }
    QByteArray bytes(maxBytes + 1, Qt::Uninitialized);
    qint64 got = 0;
    if (const int error = dayloom::posix::readFull(fd.get(), bytes.data(), bytes.size(), got)) {
        printError(QStringLiteral("%1: %2").arg(path, dayloom::posix::errorText(error)));
        return {};
    }
    bytes.resize(got);
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

int keygen(const QString& secretFile)
{
    QByteArray publicKey;
    QString error;
    if (!dayloom::release::generateKeyFile(secretFile, &publicKey, &error)) {
        printError(error);
        return 1;
    }
    std::printf("%s\n", publicKey.constData());
    return 0;
}

// The public half of a secret key file, as keygen printed it: what a build
// takes as DAYLOOM_UPDATE_PUBKEY, so a release script needs only the secret
// file. The key file's reader has checked that the half belongs to the seed.
int pubkey(const QString& secretFile)
{
    QString error;
    QByteArray key = dayloom::release::readSecretKeyFile(secretFile, &error);
    if (key.isEmpty()) {
        printError(error);
        return 1;
    }
    const QByteArray publicKey = key.right(32).toBase64();
    key.fill('\0');
    return writeOut(publicKey + '\n') ? 0 : outputFailed();
}

int sign(const QString& secretFile, const QByteArray& version, const QByteArray& serialText, const QString& archive,
         const QByteArray& expiresText)
{
    dayloom::release::SignOptions options;
    const std::optional<qint64> serial = dayloom::release::parseSerial(serialText);
    if (!serial) {
        printError(QStringLiteral("the serial must be a whole number from 1 to %1, without sign or leading zero")
                       .arg(dayloom::release::kMaxSerial));
        return 1;
    }
    options.serial = *serial;
    if (!expiresText.isNull()) {
        options.expires = dayloom::release::parseDate(expiresText);
        if (!options.expires.isValid()) {
            printError(QStringLiteral("the expiry date must be a real day written YYYY-MM-DD"));
            return 1;
        }
    }
    if (const char* why = dayloom::release::versionRefusal(version)) {
        printError(QString::fromLatin1(why));
        return 1;
    }
    // Only what every updater installs is signed.
    if (!releaseArchiveHolds(archive))
        return 1;
    QString error;
    QByteArray key = dayloom::release::readSecretKeyFile(secretFile, &error);
    if (key.isEmpty()) {
        printError(error);
        return 1;
    }
    const QByteArray verFile = dayloom::release::makeVerFile(key, version, archive, &error, options);
    key.fill('\0');
    if (verFile.isEmpty()) {
        printError(error);
        return 1;
    }
    return writeOut(verFile) ? 0 : outputFailed();
}

int verify(const QByteArray& publicKey, const QString& verFile, const QString& archive)
{
    using namespace dayloom::release;
    // No serial to compare with here: that is the installed program's business.
    const QByteArray bytes = readSmallFile(verFile, kMaxVerFileBytes);
    if (bytes.isNull())
        return 1;
    if (!QFileInfo(archive).isFile()) {
        printError(QStringLiteral("%1: not a regular file").arg(archive));
        return 1;
    }
    const Policy policy{QDateTime::currentDateTimeUtc(), std::nullopt};
    const Verdict verdict = verifyRelease(publicKey, bytes, archive, policy);
    if (verdict != Verdict::Ok) {
        printError(QString::fromLatin1(describe(verdict)));
        return 1;
    }
    // The hash says the archive is the one signed; the walk says it is one
    // the updater installs, whole.
    if (!releaseArchiveHolds(archive))
        return 1;
    const Check check = checkSignatures(publicKey, bytes);
    const QByteArray report = QByteArray("OK: ") + describe(verdict) + "\nserial "
                              + QByteArray::number(check.info.serial) + "\nexpires "
                              + check.info.expires.toString(Qt::ISODate).toLatin1() + "\n";
    return writeOut(report) ? 0 : outputFailed();
}

int list(const QString& archive)
{
    using namespace dayloom::archive;
    ArchiveWalk walk;
    int code = walk.open(archive);
    if (code == kEntryRead) {
        EntryInfo entry;
        while ((code = walk.readHeader(&entry)) == kEntryRead) {
            if (!writeOut(printableName(entry.path) + '\n')) {
                walk.close();
                return outputFailed();
            }
        }
    }
    if (code != kEndOfArchive) {
        printError(QStringLiteral("%1: code %2: %3").arg(archive).arg(code).arg(walk.errorString()));
        return 1;
    }
    return 0;
}

int extract(const QString& archive, const QString& folder)
{
    // As the updater does: nothing is written of an archive whose entries
    // break the release rule. A walk that fails is said in the updater's
    // words by the unpacking below.
    if (QFileInfo(archive).isFile()) {
        const dayloom::archive::rule::Report report = dayloom::archive::rule::checkArchive(archive, false);
        if (report.ruleBroken) {
            printError(QStringLiteral("%1: not a release the updater installs: %2").arg(archive, report.refusal));
            return 1;
        }
    }
    const auto result = dayloom::archive::unpackArchive(archive, folder);
    if (!result.clean()) {
        std::fprintf(stderr, "%s\n", result.message(archive).toLocal8Bit().constData());
        for (const QString& entry : result.failedEntries)
            printError(QStringLiteral("not written: %1").arg(entry));
        for (const QString& reason : result.reasons)
            printError(reason);
        return 1;
    }
    std::printf("%zu entries written\n", result.written.size());
    return 0;
}

// The manifest of the release the archive holds, as an install records it:
// the release script puts it into the folder a student downloads, so that
// the first update knows which files the download installed.
int manifest(const QString& archive)
{
    using namespace dayloom::archive;
    if (!releaseArchiveHolds(archive))
        return 1;
    ArchiveWalk walk;
    std::vector<EntryInfo> entries;
    int code = walk.open(archive);
    EntryInfo entry;
    while (code == kEntryRead && (code = walk.readHeader(&entry)) == kEntryRead)
        entries.push_back(entry);
    if (code != kEndOfArchive) {
        printError(QStringLiteral("%1: code %2: %3").arg(archive).arg(code).arg(walk.errorString()));
        return 1;
    }
    const auto m = dayloom::updater::manifest::manifestOf(entries);
    return writeOut(dayloom::updater::manifest::serialize(m)) ? 0 : outputFailed();
}

int pack(const QString& folder, const QString& archive)
{
    QString error;
    int entries = 0;
    QStringList leftOut;
    if (!dayloom::archive::packFolder(folder, archive, &error, &entries, &leftOut)) {
        printError(error);
        return 1;
    }
    // Said, not silent: the publisher may have meant to ship them.
    for (const QString& name : leftOut)
        printError(QStringLiteral("left out %1: the student's file, never part of a release").arg(name));
    std::printf("%d entries packed\n", entries);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (command == "keygen" && argc == 3)
        return keygen(arg(argv, 2));
    if (command == "pubkey" && argc == 3)
        return pubkey(arg(argv, 2));
    if (command == "sign" && argc == 6)
        return sign(arg(argv, 2), QByteArray(argv[3]), QByteArray(argv[4]), arg(argv, 5), QByteArray());
    if (command == "sign" && argc == 8 && QByteArray(argv[2]) == "--expires")
        return sign(arg(argv, 4), QByteArray(argv[5]), QByteArray(argv[6]), arg(argv, 7), QByteArray(argv[3]));
    if (command == "verify" && argc == 5)
        return verify(QByteArray(argv[2]), arg(argv, 3), arg(argv, 4));
    if (command == "list" && argc == 3)
        return list(arg(argv, 2));
    if (command == "extract" && argc == 4)
        return extract(arg(argv, 2), arg(argv, 3));
    if (command == "manifest" && argc == 3)
        return manifest(arg(argv, 2));
    if (command == "pack" && argc == 4)
        return pack(arg(argv, 2), arg(argv, 3));
    std::fputs(kUsage, stderr);
    return kUsageExit;
}
