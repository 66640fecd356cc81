// Merging a book changed elsewhere into the window's, on books of 2 MB and
// 20 MB: the merge alone, and the whole of what the window does when the book
// on disk changed (read both books from their bytes, merge, build the bytes
// to save): build/bench/book_merge_bench
#include <benchmark/benchmark.h>

#include "bench_books.h"
#include "book/book_merge.h"
#include "book/memo_file_reader.h"
#include "book/memo_file_writer.h"

namespace {

using namespace vintora;

// The three sides of a merge: the other machine changed lines in the middle
// of pages 0 and 5; here, lines at the end of page 0 (shown) and of page 2.
struct Sides {
    PageBook base, ours, theirs;
    StringList shown;
};

Sides MakeSides(size_t pageBytes) {
    Sides s{MakeBook(pageBytes), {}, {}, {}};
    s.ours = s.theirs = s.base;
    for (int page : {0, 5}) {
        StringList lines = s.theirs.Page(page);
        for (size_t at = lines.size() / 3; at < lines.size(); at += lines.size() / 3)
            lines[at] += " changed elsewhere";
        lines.insert(lines.begin() + lines.size() / 2, "typed elsewhere");
        s.theirs.SetPage(page, std::move(lines));
    }
    StringList typed = s.ours.Page(2);
    typed.push_back("typed here");
    s.ours.SetPage(2, std::move(typed));
    s.shown = s.ours.Page(0);
    s.shown.push_back("typed here too");
    return s;
}

void BM_MergeBooks(benchmark::State& state) {
    const Sides s = MakeSides(PageBytes(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MergeBooks(s.base, {s.ours, s.shown}, s.theirs, "2026/12/16 09:30"));
}

// A conflict copy: the union of two books that differ on two pages.
void BM_UnionBooks(benchmark::State& state) {
    const Sides s = MakeSides(PageBytes(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(UnionBooks({s.ours, s.shown}, s.theirs, "2026/12/16 09:30"));
}

// As the window merges a book that changed on disk.
void BM_MergeFromBytes(benchmark::State& state) {
    Sides s = MakeSides(PageBytes(state));
    const std::string baseBytes = MemoFileBytes(s.base), theirBytes = MemoFileBytes(s.theirs);
    for (auto _ : state) {
        PageBook base, theirs, ours = s.ours;
        ParseMemoFile(baseBytes, base);
        ParseMemoFile(theirBytes, theirs);
        BookMerge merge = MergeBooks(base, {ours, s.shown}, theirs, "2026/12/16 09:30");
        for (int i = 0; i < kPageCount; ++i)
            if (merge.pages[i] && i != ours.CurrentPage())
                ours.SetPage(i, std::move(*merge.pages[i]));
        benchmark::DoNotOptimize(MemoFileBytes(ours, JoinLines(*merge.pages[0])));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(theirBytes.size()));
}

BENCHMARK(BM_MergeBooks)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnionBooks)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeFromBytes)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
