// Shift+Enter's calculation: a short line, and long lines whose time should grow linearly
// with their length (compare the 100 KB and 1 MB rows' time per byte).
#include <benchmark/benchmark.h>

#include <string>

#include "calc/caret_line_calc.h"

namespace {

const vintora::MathErrorReport kNoReport = [](std::string_view, std::string_view) {};

void CalculateLine(benchmark::State& state, const std::string& line) {
    for (auto _ : state) {
        vintora::CaretLineResult result = vintora::CalculateCaretLine(line, kNoReport);
        if (result.status != vintora::CaretLineStatus::kCalculated) {
            state.SkipWithError("the line was not calculated");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(line.size()));
}

void BM_ShortLine(benchmark::State& state) { CalculateLine(state, "123+456*(2/256-3)^2="); }
BENCHMARK(BM_ShortLine);

// Every kind of token and rule, over and over: "(1.5+$1f)*2^3/7-1e1+...+0=".
void BM_LongLine(benchmark::State& state) {
    const std::string piece = "(1.5+$1f)*2^3/7-1e1+";
    std::string line;
    while (line.size() + piece.size() + 2 <= static_cast<size_t>(state.range(0))) line += piece;
    line += "0=";
    CalculateLine(state, line);
}
BENCHMARK(BM_LongLine)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
