// The file work of one widget refresh: the four data files, with a lesson
// table of the usual 64 lines and one of 100 MB, which must cost the same, and
// a mood mark file whose 24 values are followed by 300 MB of NUL bytes, which
// must cost what the 24 values alone do.

#include "data/DataFiles.h"
#include "data/LessonTable.h"
#include "data/MoodMarks.h"
#include "data/OptionsFile.h"
#include "io/ValueReader.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

using namespace dayloom;

namespace {

LessonTableContent sampleLessons()
{
    LessonTableContent content;
    const QStringList lessons = {QString::fromUtf8("Математика, каб. 21"), QString::fromUtf8("Русский язык"),
                                 QString::fromUtf8("Физика"), QString::fromUtf8("История")};
    for (QStringList& day : content.days)
        day = lessons;
    content.caption1 = QString::fromUtf8("Первая неделя");
    content.caption2 = QString::fromUtf8("Вторая неделя");
    return content;
}

// One folder per run, made once: the program folder with the four files, a
// second folder whose "urok.dat" is 100 MB, and a third holding only a
// "smile.dat" padded with 300 MB of NUL bytes.
class Folders {
public:
    Folders()
    {
        Options options;
        for (OptionField field : kColourFields)
            options.*optionRow(field).number = -2147483640;
        options.interval = "100";
        options.opacity = 200;
        for (const QTemporaryDir* dir : {&small_, &huge_}) {
            writeOptions(dir->filePath(files::kOptions), options);
            writePosition(dir->filePath(files::kPosition), 737, 335);
            MoodMarks marks{};
            marks.fill(3);
            writeMoodMarks(dir->filePath(files::kMoodMarks), marks);
        }
        const QByteArray lessons = lessonTableBytes(sampleLessons());
        writeFile(small_.filePath(files::kLessons), lessons, 0);
        writeFile(huge_.filePath(files::kLessons), lessons, 100 * 1024 * 1024);

        // Written out in full rather than left sparse, so that reading it
        // costs what a real file of that size does.
        MoodMarks marks{};
        marks.fill(3);
        writeMoodMarks(nul_.filePath(files::kMoodMarks), marks);
        QFile padded(nul_.filePath(files::kMoodMarks));
        if (!padded.open(QIODevice::WriteOnly | QIODevice::Append))
            qFatal("cannot write %s", qPrintable(padded.fileName()));
        const QByteArray zeros(1024 * 1024, '\0');
        for (int i = 0; i < 300; ++i)
            padded.write(zeros);
    }

    QString small(const char* name) const { return small_.filePath(name); }
    QString huge(const char* name) const { return huge_.filePath(name); }
    QString nulPadded(const char* name) const { return nul_.filePath(name); }

private:
    static void writeFile(const QString& path, const QByteArray& head, qint64 total)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(head);
        const QByteArray filler = QByteArray("lines no reader needs\r\n").repeated(4096);
        while (f.size() < total)
            f.write(filler);
    }

    QTemporaryDir small_;
    QTemporaryDir huge_;
    QTemporaryDir nul_;
};

const Folders& folders()
{
    static const Folders instance;
    return instance;
}

void BM_ReadOptions(benchmark::State& state)
{
    const QString path = folders().small(files::kOptions);
    for (auto _ : state) {
        ValueReader reader = ValueReader::open(path);
        for (int i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(reader.next());
    }
}
BENCHMARK(BM_ReadOptions);

// Peak resident memory of the process so far, in MiB.
double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void readMarks(benchmark::State& state, const QString& path)
{
    MoodMarks marks{};
    for (auto _ : state) {
        readMoodMarks(path, marks);
        benchmark::DoNotOptimize(marks);
    }
    if (marks[23] != 3)
        state.SkipWithError("the marks did not read back");
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

void BM_ReadMoodMarks(benchmark::State& state)
{
    readMarks(state, folders().small(files::kMoodMarks));
}
BENCHMARK(BM_ReadMoodMarks);

// The peak memory counter is the process's: this case runs after the small
// one, so a reader that takes the whole file shows here first.
void BM_ReadMoodMarksBefore300MBOfNul(benchmark::State& state)
{
    readMarks(state, folders().nulPadded(files::kMoodMarks));
}
BENCHMARK(BM_ReadMoodMarksBefore300MBOfNul);

void readLessons(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        const LessonTable table = LessonTable::read(path);
        benchmark::DoNotOptimize(table.line(62));
    }
}

void BM_ReadLessonTable64Lines(benchmark::State& state)
{
    readLessons(state, folders().small(files::kLessons));
}
BENCHMARK(BM_ReadLessonTable64Lines);

void BM_ReadLessonTable100MB(benchmark::State& state)
{
    readLessons(state, folders().huge(files::kLessons));
}
BENCHMARK(BM_ReadLessonTable100MB);

// As the refresh reads them: mood marks, ten options, the position, the lessons.
void refreshFiles(benchmark::State& state, bool huge)
{
    const auto path = [huge](const char* name) { return huge ? folders().huge(name) : folders().small(name); };
    const QString marksPath = path(files::kMoodMarks);
    const QString optionsPath = path(files::kOptions);
    const QString positionPath = path(files::kPosition);
    const QString lessonsPath = path(files::kLessons);
    MoodMarks marks{};
    for (auto _ : state) {
        readMoodMarks(marksPath, marks);
        ValueReader options = ValueReader::open(optionsPath);
        for (int i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(options.next());
        ValueReader position = ValueReader::open(positionPath);
        benchmark::DoNotOptimize(position.next());
        benchmark::DoNotOptimize(position.next());
        const LessonTable table = LessonTable::read(lessonsPath);
        benchmark::DoNotOptimize(table.line(62));
        benchmark::DoNotOptimize(marks);
    }
}

void BM_RefreshFiles(benchmark::State& state)
{
    refreshFiles(state, false);
}
BENCHMARK(BM_RefreshFiles);

void BM_RefreshFilesWith100MBLessons(benchmark::State& state)
{
    refreshFiles(state, true);
}
BENCHMARK(BM_RefreshFilesWith100MBLessons);

} // namespace

BENCHMARK_MAIN();
