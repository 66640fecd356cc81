// Converting a ~20 MB book of mixed Japanese and ASCII text, and the one-time
// table probe that runs at program start.
#include <benchmark/benchmark.h>

#include <string>

#include "text/cp932_codec.h"
#include "text/cp932_tables.h"

namespace {

// Built on the first call and kept for the rest of the run, so the four conversion benchmarks
// share one input.
const std::string& Book() {
    static const std::string book = [] {
        const std::string line = vintora::Utf8ToCp932(
            "2026/12/16 会議メモ：予算は①１２３万円～、ｶﾀｶﾅも混ぜる。12*3=36 plain ASCII text\r\n");
        // Grows by whole lines until it holds at least 20,000,000 bytes, so it passes that by less
        // than one line and never ends inside a two-byte character.
        std::string text;
        while (text.size() < 20'000'000) text += line;
        return text;
    }();
    return book;
}

void BM_Decode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vintora::DecodeCp932(Book()));
    state.SetBytesProcessed(state.iterations() * Book().size());
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

void BM_Encode(benchmark::State& state) {
    // Decoded ahead of the loop, so that only the encoding is timed.
    const std::u16string text = vintora::DecodeCp932(Book());
    for (auto _ : state) benchmark::DoNotOptimize(vintora::EncodeCp932(text));
    state.SetBytesProcessed(state.iterations() * Book().size());
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

void BM_Cp932ToUtf8(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vintora::Cp932ToUtf8(Book()));
    state.SetBytesProcessed(state.iterations() * Book().size());
}
BENCHMARK(BM_Cp932ToUtf8)->Unit(benchmark::kMillisecond);

void BM_Utf8ToCp932(benchmark::State& state) {
    const std::string utf8 = vintora::Cp932ToUtf8(Book());
    for (auto _ : state) benchmark::DoNotOptimize(vintora::Utf8ToCp932(utf8));
    // Counts the book's CP932 bytes, not those of the longer UTF-8 input: a kanji such as 会 takes
    // two bytes in the one and three in the other. The four rates thus share one unit.
    state.SetBytesProcessed(state.iterations() * Book().size());
}
BENCHMARK(BM_Utf8ToCp932)->Unit(benchmark::kMillisecond);

void BM_BuildTables(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vintora::BuildCp932Tables());
}
BENCHMARK(BM_BuildTables)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
