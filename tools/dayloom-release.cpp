// dayloom-release: for whoever publishes updates. Makes the signing key,
// signs a release (prints the ver.txt the updater fetches), verifies one, and
// lists or test-extracts an archive with the very walk the updater uses.

#include "ArchiveWalk.h"
#include "Rar5Writer.h"
#include "ReleaseSignature.h"
#include "Unpack.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>

namespace {

constexpr int kUsageExit = 2;

const char* const kUsage =
    "usage: dayloom-release keygen SECRET_FILE | sign SECRET_FILE VERSION ARCHIVE | "
    "verify PUBLIC_KEY VER_FILE ARCHIVE | list ARCHIVE | extract ARCHIVE DIR | pack DIR ARCHIVE\n";

QString arg(char** argv, int i)
{
    return QString::fromLocal8Bit(argv[i]);
}

void printError(const QString& text)
{
    std::fprintf(stderr, "dayloom-release: %s\n", text.toLocal8Bit().constData());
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

int sign(const QString& secretFile, const QByteArray& version, const QString& archive)
{
    QString error;
    QByteArray key = dayloom::release::readSecretKeyFile(secretFile, &error);
    if (key.isEmpty()) {
        printError(error);
        return 1;
    }
    const QByteArray verFile = dayloom::release::makeVerFile(key, version, archive, &error);
    key.fill('\0');
    if (verFile.isEmpty()) {
        printError(error);
        return 1;
    }
    std::fwrite(verFile.constData(), 1, static_cast<size_t>(verFile.size()), stdout);
    return 0;
}

int verify(const QByteArray& publicKey, const QString& verFile, const QString& archive)
{
    QFile file(verFile);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("%1: %2").arg(verFile, file.errorString()));
        return 1;
    }
    const auto verdict = dayloom::release::verifyRelease(publicKey, file.readAll(), archive);
    if (verdict != dayloom::release::Verdict::Ok) {
        printError(QString::fromLatin1(dayloom::release::describe(verdict)));
        return 1;
    }
    std::printf("OK: %s\n", dayloom::release::describe(verdict));
    return 0;
}

int list(const QString& archive)
{
    using namespace dayloom::archive;
    ArchiveWalk walk;
    int code = walk.open(archive);
    if (code == kEntryRead) {
        EntryInfo entry;
        while ((code = walk.readHeader(&entry)) == kEntryRead)
            std::printf("%s\n", entry.path.toLocal8Bit().constData());
    }
    if (code != kEndOfArchive) {
        printError(QStringLiteral("%1: code %2: %3").arg(archive).arg(code).arg(walk.errorString()));
        return 1;
    }
    return 0;
}

int extract(const QString& archive, const QString& folder)
{
    const auto result = dayloom::archive::unpackArchive(archive, folder);
    if (!result.clean()) {
        std::fprintf(stderr, "%s\n", result.message(archive).toLocal8Bit().constData());
        for (const QString& entry : result.failedEntries)
            printError(QStringLiteral("not written: %1").arg(entry));
        for (const QString& reason : result.reasons)
            printError(reason);
        return 1;
    }
    std::printf("%d entries written\n", result.entriesWritten);
    return 0;
}

int pack(const QString& folder, const QString& archive)
{
    QString error;
    int entries = 0;
    if (!dayloom::archive::packFolder(folder, archive, &error, &entries)) {
        printError(error);
        return 1;
    }
    std::printf("%d entries packed\n", entries);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (command == "keygen" && argc == 3)
        return keygen(arg(argv, 2));
    if (command == "sign" && argc == 5)
        return sign(arg(argv, 2), QByteArray(argv[3]), arg(argv, 4));
    if (command == "verify" && argc == 5)
        return verify(QByteArray(argv[2]), arg(argv, 3), arg(argv, 4));
    if (command == "list" && argc == 3)
        return list(arg(argv, 2));
    if (command == "extract" && argc == 4)
        return extract(arg(argv, 2), arg(argv, 3));
    if (command == "pack" && argc == 4)
        return pack(arg(argv, 2), arg(argv, 3));
    std::fputs(kUsage, stderr);
    return kUsageExit;
}
