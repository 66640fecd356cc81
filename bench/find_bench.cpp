// Finding through a 20 MB book of ten 2 MB pages, mixed Japanese and ASCII
// lines, from the start of the first page (build/bench/find_bench):
//   BM_FirstHitOnTheLastPage  the one hit sits on the last line of the tenth page
//   BM_NoHit                  a search that finds nothing anywhere
//   BM_CountHits              counting a word on every line (ascii) or every other line
// Each with a Japanese and an ASCII text to find, width and case ignored.
#include <benchmark/benchmark.h>

#include "big_book.h"
#include "book/page_book.h"
#include "find/book_search.h"
#include "find/hit_counter.h"
#include "text/cp932_codec.h"

namespace vintora {
namespace {

constexpr size_t kPageBytes = 2 << 20;

class Book : public BookText {
public:
    PageBook pages;
    size_t LineCount(int page) const override { return pages.Page(page).size(); }
    std::string_view Line(int page, size_t line) const override { return pages.Page(page)[line]; }
};

const Book& TwentyMegabytes() {
    static const Book book = [] {
        Book b;
        b.pages = bench::BigBook(kPageBytes, Utf8ToCp932(bench::kNoteLine));
        StringList last = b.pages.Page(kPageCount - 1);
        last.push_back(Utf8ToCp932("ここに見つける言葉 Needle がある"));
        b.pages.SetPage(kPageCount - 1, std::move(last));
        return b;
    }();
    return book;
}

const std::u16string kNeedles[] = {u"見つける言葉", u"needle"};

void BM_FirstHitOnTheLastPage(benchmark::State& state) {
    const FindPattern pattern(kNeedles[state.range(0)], {});
    for (auto _ : state) {
        auto hit = FindNextHit(TwentyMegabytes(), pattern, {});
        if (!hit || hit->page != kPageCount - 1) state.SkipWithError("no hit on the last page");
    }
}
BENCHMARK(BM_FirstHitOnTheLastPage)
    ->ArgName("ascii")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_NoHit(benchmark::State& state) {
    const FindPattern pattern(state.range(0) ? u"absent" : u"ありません", {});
    for (auto _ : state)
        if (FindNextHit(TwentyMegabytes(), pattern, {})) state.SkipWithError("a hit");
}
BENCHMARK(BM_NoHit)->ArgName("ascii")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CountHits(benchmark::State& state) {
    const FindPattern pattern(state.range(0) ? u"page" : u"会議", {});
    for (auto _ : state) {
        HitCounter counter(pattern, {});
        while (!counter.Step(TwentyMegabytes(), kPageBytes)) {
        }
        benchmark::DoNotOptimize(counter.Total());
    }
}
BENCHMARK(BM_CountHits)->ArgName("ascii")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintora

BENCHMARK_MAIN();
