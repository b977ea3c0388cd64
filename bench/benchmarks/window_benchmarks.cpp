// The real window, on the offscreen platform unless QT_QPA_PLATFORM names
// another: building and destroying it, and one tick with the repaint it causes.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <QTimer>

#include "benchsupport.h"
#include "settableclock.h"
#include "simulatedtime.h"
#include "ui/tform1.h"

namespace {

using quindelo::TForm1;
using quindelo::bench::PaintCounter;
using quindelo::testing::SettableClock;

const QString kTitle = QStringLiteral("Quindelo");

void BM_TForm1BuildDestroy(benchmark::State& state) {
    SettableClock clock;
    for (auto _ : state) {
        TForm1 form(clock, kTitle);
        benchmark::DoNotOptimize(&form);
    }
}
BENCHMARK(BM_TForm1BuildDestroy)->Unit(benchmark::kMicrosecond);

// Start-up as far as the window goes: built, shown, painted once, destroyed.
void BM_TForm1ShowFirstPaint(benchmark::State& state) {
    SettableClock clock;
    PaintCounter recorder;
    for (auto _ : state) {
        TForm1 form(clock, kTitle);
        const int before = recorder.count;
        form.show();
        for (int round = 0; recorder.count == before; ++round) {
            if (round == 10000) {
                state.SkipWithError("the shown window was never painted");
                return;
            }
            QApplication::processEvents();
        }
    }
}
BENCHMARK(BM_TForm1ShowFirstPaint)->Unit(benchmark::kMicrosecond);

// A shown window, settled, whose clock moves one second per iteration from
// 12:00:00. With paint, the iteration ends by delivering the pending update
// request, which paints only what the tick marked dirty; without, it times
// the handler and the marking alone.
void BM_TForm1Tick(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    state.SetLabel(paint ? "with repaint" : "handler only");
    SettableClock clock;
    int second = quindelo::bench::secondOfDay(12, 0, 0);
    clock.time = quindelo::bench::timeAt(second);
    TForm1 form(clock, kTitle);
    form.TmrZeitgeber->stop();  // every tick comes from the loop below
    PaintCounter recorder;
    form.show();
    form.TmrZeitgeberTimer();  // from the initial 00:00:00 to 12:00:00, untimed
    if (!quindelo::bench::settle(form, recorder)) {
        state.SkipWithError("the shown window never settled");
        return;
    }
    const int before = recorder.count;
    for (auto _ : state) {
        clock.time = quindelo::bench::timeAt(++second);
        form.TmrZeitgeberTimer();
        if (paint) {
            QApplication::processEvents();
        }
    }
    state.counters["paints/tick"] = benchmark::Counter(static_cast<double>(recorder.count - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TForm1Tick)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
