// A save of the lesson table alone against the same save through a change of
// the history (the replaced version kept first, the change recorded, the
// oldest beyond the bound removed): the target is at most twice the save.

#include "data/Change.h"
#include "data/ChangeHistory.h"
#include "data/DataFiles.h"
#include "data/DataFolder.h"
#include "data/LessonTable.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace dayloom;

namespace {

LessonTableContent lessons(int n)
{
    LessonTableContent content;
    for (QStringList& day : content.days)
        day = {QStringLiteral("Математика %1").arg(n), QStringLiteral("Физика"), QStringLiteral("История"),
               QStringLiteral("Химия")};
    return content;
}

void BM_SaveLessons(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(files::kLessons));
    int n = 0;
    for (auto _ : state)
        writeLessonTable(path, lessons(++n));
}
BENCHMARK(BM_SaveLessons)->Unit(benchmark::kMicrosecond);

// In the steady state: the history full, each save removes its oldest change.
void BM_SaveLessonsWithHistory(benchmark::State& state)
{
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    int n = 0;
    for (int i = 0; i < kHistoryLength; ++i) {
        Change change(folder, QStringLiteral("fill"));
        writeLessonTable(change, lessons(++n));
        change.commit();
    }
    for (auto _ : state) {
        Change change(folder, QStringLiteral("Lessons: saved"));
        writeLessonTable(change, lessons(++n));
        change.commit();
    }
}
BENCHMARK(BM_SaveLessonsWithHistory)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
