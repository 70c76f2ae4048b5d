// Unpacks one large archive of stored entries (200 MB in 8 files, as a
// release with a few big program files would be) with the updater's walk and
// with bsdtar -x, each into a fresh folder. Target: the walk takes at most
// 1.2 times as long as bsdtar.
//
//   bench_unpack [--benchmark_repetitions=5]

#include "RarWriter.h"
#include "Unpack.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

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

void BM_BsdtarExtract(benchmark::State& state)
{
    const QString bsdtar = QStandardPaths::findExecutable(QStringLiteral("bsdtar"));
    if (bsdtar.isEmpty()) {
        state.SkipWithError("bsdtar not found");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        const QString folder = freshFolder(state, run++);
        const int code = QProcess::execute(bsdtar, {"-x", "-f", fixture().archive, "-C", folder});
        if (code != 0)
            state.SkipWithError("bsdtar failed");
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes);
}

BENCHMARK(BM_UnpackArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BsdtarExtract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
