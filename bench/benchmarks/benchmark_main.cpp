// The window benchmarks need an application object before any benchmark runs.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "benchsupport.h"
#include "ui/applicationsetup.h"

int main(int argc, char* argv[]) {
    quindelo::bench::preferOffscreen();
    QApplication app(argc, argv);
    quindelo::setUpApplication();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
