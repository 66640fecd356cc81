// The main of a benchmark on widgets, in the program's Application or a plain
// QApplication: on the offscreen platform unless told otherwise.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "ui/shell/application.h"

namespace vintora::bench {

template <class App = Application>
int RunInApplication(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vintora::bench
