// CPU time of one refresh of the widget: reading the four files, the day view
// and applying it, with the shape recomputed only when something visible
// changed. Runs on the display in DISPLAY, else on the offscreen platform.
#include "data/MoodMarks.h"
#include "doubles/FixedClock.h"
#include "doubles/ScriptedConversation.h"
#include "widget/WidgetWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

using namespace dayloom;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(bytes);
}

QByteArray lessonTable()
{
    QByteArray bytes;
    for (int n = 0; n < 64; ++n)
        bytes += "Урок номер " + QByteArray::number(n) + "\r\n";
    return bytes;
}

// A program folder with ordinary files and a widget showing it.
struct Fixture {
    QTemporaryDir folder;
    FixedClock* clock = new FixedClock(QDateTime(QDate(2024, 1, 3), QTime(10, 0)));
    MoodMarks marks{};
    std::unique_ptr<WidgetWindow> form;

    explicit Fixture(const QByteArray& lessons = lessonTable())
    {
        QDir::setCurrent(folder.path());
        writeFile(folder.filePath("opt.dat"), "255 255 16777215 65535 16777215 16777215 60 0 230 0 1");
        writeFile(folder.filePath("poz.cfg"), "700 200");
        writeFile(folder.filePath("smile.dat"), "0 1 2 3 4 5 6 7 8 9 10 11 0 1 2 3 4 5 6 7 8 9 10 11");
        writeFile(folder.filePath("urok.dat"), lessons);
        Clock::setInstance(clock);
        auto* conversation = new ScriptedConversation;
        conversation->onReport = [](const QString& text) {
            std::fprintf(stderr, "refresh failed: %s\n", qPrintable(text));
            std::abort();
        };
        Conversation::setInstance(conversation);
        form = std::make_unique<WidgetWindow>(dayloom::DataFolder(folder.path()), marks);
        form->show();
        form->refresh();
        QCoreApplication::processEvents();
    }
    ~Fixture()
    {
        form.reset();
        Clock::resetInstance();
        Conversation::resetInstance();
    }
};

void BM_RefreshUnchanged(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        f.form->refresh();
        QCoreApplication::processEvents();
    }
}

// Every refresh shows another day: new lessons, pictures, outline and progress.
void BM_RefreshChanged(benchmark::State& state)
{
    Fixture f;
    const QDateTime days[] = {QDateTime(QDate(2024, 1, 3), QTime(10, 0)), QDateTime(QDate(2024, 1, 4), QTime(10, 0))};
    int i = 0;
    for (auto _ : state) {
        f.clock->setTime(days[++i % 2]);
        f.form->refresh();
        QCoreApplication::processEvents(); // the repaint that follows is part of the cost
    }
}

// Only lines 0..63 are ever read, so a huge lesson table costs what a small one does.
void BM_RefreshUnchangedHugeLessonTable(benchmark::State& state)
{
    QByteArray huge = lessonTable();
    const QByteArray filler(1024, 'x');
    while (huge.size() < 100 * 1024 * 1024)
        huge += filler + "\r\n";
    Fixture f(huge);
    for (auto _ : state) {
        f.form->refresh();
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_RefreshUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshUnchangedHugeLessonTable)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
