// Unpacks one large archive of stored entries (200 MB in 8 files, as a
// release with a few big program files would be) with the updater's walk and
// with bsdtar -x, each into a fresh folder. Target: the walk takes at most
// 1.2 times as long as bsdtar.
//
// The whole install (signature check, trial unpacking, staging, the synced
// commit and the replacement of an installed older release of the same
// files) against bsdtar -x, and against bsdtar -x followed by sync (what
// making the files last through a power cut costs at least): target 1.5x of
// bsdtar -x. Packing the unpacked release with dayloom-release's writer
// against bsdtar -c writing a tar of it: target 1.5x.
//
//   bench_unpack [--benchmark_repetitions=5]

#include "archive/Rar5Writer.h"
#include "archive/RarWriter.h"
#include "archive/Unpack.h"
#include "updater/ReleaseInstaller.h"
#include "updater/ReleasePublisher.h"

#include <QFile>

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <unistd.h>

using namespace dayloom;

namespace {

constexpr int kFiles = 8;
constexpr qsizetype kFileSize = 25 * 1024 * 1024;

struct Fixture {
    QTemporaryDir tmp;
    QString archive;
    qint64 bytes = 0;

    Fixture()
    {
        archive = tmp.filePath("day.rar");
        std::vector<dayloom::testing::RarEntry> entries;
        QRandomGenerator random(42);
        for (int i = 0; i < kFiles; ++i) {
            QByteArray data(kFileSize, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
            entries.push_back(dayloom::testing::RarEntry::file(
                QStringLiteral("%1/part%2.bin").arg(i % 2 ? "lib" : "bin").arg(i), data, 0755));
            bytes += data.size();
        }
        if (!dayloom::testing::writeRar(archive, dayloom::testing::RarFormat::Rar5, entries))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(archive));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// A fresh, empty destination for every run, made outside the timing.
QString freshFolder(benchmark::State& state, int run)
{
    state.PauseTiming();
    const QString folder = fixture().tmp.filePath(QStringLiteral("out%1").arg(run));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    state.ResumeTiming();
    return folder;
}

void BM_UnpackArchive(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        const QString folder = freshFolder(state, run++);
        const auto result = dayloom::archive::unpackArchive(fixture().archive, folder);
        if (!result.clean())
            state.SkipWithError("unpacking failed");
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes);
}

// bsdtar -x into a fresh folder; with syncAfter also until it is on disk, as
// the installer's copy is.
void BM_BsdtarExtract(benchmark::State& state, bool syncAfter)
{
    const QString bsdtar = QStandardPaths::findExecutable(QStringLiteral("bsdtar"));
    if (bsdtar.isEmpty()) {
        state.SkipWithError("bsdtar not found");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        const QString folder = freshFolder(state, run++);
        if (QProcess::execute(bsdtar, {"-x", "-f", fixture().archive, "-C", folder}) != 0)
            state.SkipWithError("bsdtar failed");
        if (syncAfter)
            ::sync();
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes);
}

// A publisher's key and the ver.txt it signs for the fixture's archive, made once.
struct SignedRelease {
    QByteArray publicKey;
    QByteArray ver;
};

const SignedRelease& signedRelease()
{
    static const SignedRelease release = [] {
        SignedRelease r;
        QString error;
        const QString keyFile = fixture().tmp.filePath(QStringLiteral("publisher.key"));
        release::generateKeyFile(keyFile, &r.publicKey, &error);
        r.ver = release::makeVerFile(release::readSecretKeyFile(keyFile, &error), "2.0", fixture().archive, &error);
        return r;
    }();
    return release;
}

// A program folder holding the previous release (the same names), with the
// downloaded day.rar and its signed ver.txt; made outside the timing.
void BM_InstallRelease(benchmark::State& state)
{
    const SignedRelease& signedRel = signedRelease();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = fixture().tmp.filePath(QStringLiteral("program%1/").arg(run++));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const auto old = archive::unpackArchive(fixture().archive, folder);
        QFile::copy(fixture().archive, folder + QStringLiteral("day.rar"));
        ::sync();
        state.ResumeTiming();
        updater::ReleaseInstaller installer(folder, signedRel.publicKey);
        const auto result =
            installer.install(signedRel.ver, release::Policy{QDateTime::currentDateTime(), std::nullopt});
        if (!old.clean() || result.outcome != updater::InstallResult::Outcome::Installed)
            state.SkipWithError("install failed");
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes);
}

// The signature check alone: SHA-256 of the archive, the part of an install
// that bsdtar does not do.
void BM_VerifyRelease(benchmark::State& state)
{
    const SignedRelease& signedRel = signedRelease();
    for (auto _ : state) {
        if (release::verifyRelease(signedRel.publicKey, signedRel.ver, fixture().archive,
                                   {QDateTime::currentDateTime(), std::nullopt})
            != release::Verdict::Ok)
            state.SkipWithError("not verified");
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes);
}

// The release unpacked once, to be packed again.
QString unpackedRelease()
{
    static const QString folder = [] {
        const QString f = fixture().tmp.filePath(QStringLiteral("release"));
        archive::unpackArchive(fixture().archive, f);
        return f;
    }();
    return folder;
}

void BM_Pack(benchmark::State& state)
{
    const QString source = unpackedRelease();
    const QString out = fixture().tmp.filePath(QStringLiteral("packed.rar"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
        QString error;
        if (!archive::packFolder(source, out, &error))
            state.SkipWithError(qPrintable(error));
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes);
}

void BM_BsdtarCreate(benchmark::State& state)
{
    const QString bsdtar = QStandardPaths::findExecutable(QStringLiteral("bsdtar"));
    if (bsdtar.isEmpty()) {
        state.SkipWithError("bsdtar not found");
        return;
    }
    const QString source = unpackedRelease();
    const QString out = fixture().tmp.filePath(QStringLiteral("packed.tar"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
        if (QProcess::execute(bsdtar, {"-c", "-f", out, "-C", source, "."}) != 0)
            state.SkipWithError("bsdtar failed");
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes);
}

BENCHMARK(BM_UnpackArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_BsdtarExtract, , false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_BsdtarExtract, AndSync, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_VerifyRelease)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_InstallRelease)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BsdtarCreate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
