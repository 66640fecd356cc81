// What keeping the history costs a save of a 20 MB book: MemoStore::Save as
// the save path runs it, without a history, with one where a hard link can be
// made, and with one where none can (the copy is then made by TidyHistory,
// on the save worker, and timed on its own with the thinning):
// build/bench/history_bench
#include <benchmark/benchmark.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_books.h"
#include "book/memo_file_writer.h"
#include "book/memo_store.h"
#include "files/kept_versions.h"

namespace {

using namespace vintora;
namespace fs = std::filesystem;

enum class History { None, Linked, Copied };

// Hard links fail as they do across file systems.
struct NoLinks : FileOps {
    int Link(const std::string&, const std::string&) override {
        errno = EXDEV;
        return -1;
    }
};

// Each save writes a book one line longer than the last, as typing makes
// it: no two versions have the same bytes. The time of building the bytes
// is left out, and so, in "save", is TidyHistory's; "tidy" times that alone.
void Saves(benchmark::State& state, History history, bool timeTidy) {
    const fs::path dir = fs::temp_directory_path() / "vintora_history_bench";
    fs::remove_all(dir);
    fs::create_directories(dir / "book");
    NoLinks noLinks;
    FileOps& ops = history == History::Copied ? noLinks : RealFileOps();
    KeptVersions versions((dir / "state").string() + "/", {}, ops);
    MemoStore store(
        (dir / "book" / "vintora.txt").string(), ops, [] { return std::time(nullptr); },
        history == History::None ? nullptr : &versions);
    PageBook book = MakeBook(PageBytes(state));
    store.Save(MemoFileBytes(book));
    StringList first = book.Page(0);
    for (auto _ : state) {
        state.PauseTiming();
        first.push_back("x");
        book.SetPage(0, first);
        const std::string bytes = MemoFileBytes(book);
        if (timeTidy) {
            store.Save(bytes);
            state.ResumeTiming();
            store.TidyHistory();
        } else {
            state.ResumeTiming();
            store.Save(bytes);
            state.PauseTiming();
            store.TidyHistory();
            state.ResumeTiming();
        }
    }
    state.counters["kept"] = double(versions.List().size());
    fs::remove_all(dir);
}

void BM_SaveWithoutHistory(benchmark::State& state) { Saves(state, History::None, false); }
void BM_SaveWithLinkedHistory(benchmark::State& state) { Saves(state, History::Linked, false); }
void BM_SaveWithCopiedHistory(benchmark::State& state) { Saves(state, History::Copied, false); }
void BM_TidyLinkedHistory(benchmark::State& state) { Saves(state, History::Linked, true); }
void BM_TidyCopiedHistory(benchmark::State& state) { Saves(state, History::Copied, true); }

BENCHMARK(BM_SaveWithoutHistory)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_SaveWithLinkedHistory)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_SaveWithCopiedHistory)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_TidyLinkedHistory)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_TidyCopiedHistory)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
