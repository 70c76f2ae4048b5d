// The day view's share of one refresh: the weekday, the lines of two days and
// their marks, for the busiest case (two-day layout) and the lightest.
#include "widget/DayView.h"

#include <benchmark/benchmark.h>

using namespace dayloom;

namespace {

LessonTable sampleTable()
{
    QByteArray bytes;
    for (int n = 0; n < 64; ++n)
        bytes += "Урок номер " + QByteArray::number(n) + "\r\n";
    return LessonTable::fromBytes(bytes);
}

void computeAt(benchmark::State& state, int day, int hour)
{
    const LessonTable table = sampleTable();
    MoodMarks marks{};
    const DayViewInput input{day, hour, 1, WeekendDisplay::Show};
    for (auto _ : state) {
        DayView v = computeDayView(input, table, marks);
        benchmark::DoNotOptimize(v);
    }
}

void BM_DayViewTwoDay(benchmark::State& state)
{
    computeAt(state, Qt::Wednesday, 10);
}
void BM_DayViewNextDay(benchmark::State& state)
{
    computeAt(state, Qt::Wednesday, 20);
}
void BM_DayViewUnrecognisedDay(benchmark::State& state)
{
    computeAt(state, 0, 10);
}

} // namespace

BENCHMARK(BM_DayViewTwoDay);
BENCHMARK(BM_DayViewNextDay);
BENCHMARK(BM_DayViewUnrecognisedDay);
