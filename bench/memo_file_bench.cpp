// Reading and writing whole books of 2 MB and 20 MB, against a plain copy of
// the same file, and the save path as the window runs it (MemoStore::Save,
// with everything it checks before writing): build/bench/memo_file_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_books.h"
#include "book/memo_file_reader.h"
#include "book/memo_file_writer.h"
#include "book/memo_store.h"
#include "files/atomic_file.h"
#include "files/file_ops.h"

namespace {

using namespace vintora;
namespace fs = std::filesystem;

fs::path BenchDir() {
    fs::path dir = fs::temp_directory_path() / "vintora_memo_bench";
    fs::create_directories(dir);
    return dir;
}

void BM_WriteBook(benchmark::State& state) {
    PageBook book = MakeBook(PageBytes(state));
    std::string path = (BenchDir() / "vintora.txt").string();
    for (auto _ : state) ReplaceFileAtomically(path, MemoFileBytes(book));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(path)));
}

// Counts the times the memo file is read back: what checking it for changes
// made elsewhere costs beyond a stat.
struct ReadCounter : FileOps {
    int64_t reads = 0;
    int Open(const std::string& path, int flags, mode_t mode) override {
        if (!(flags & O_CREAT) && !(flags & O_DIRECTORY)) ++reads;
        return FileOps::Open(path, flags, mode);
    }
};

// Every save writes: two books take turns. "reads" is the share of saves
// that read the file back before replacing it.
void BM_SaveBook(benchmark::State& state) {
    PageBook book = MakeBook(PageBytes(state));
    const std::string once = MemoFileBytes(book);
    StringList typed = book.Page(0);
    typed.push_back("x");
    book.SetPage(0, std::move(typed));
    const std::string bytes[2] = {once, MemoFileBytes(book)};
    std::string path = (BenchDir() / "vintora.txt").string();
    fs::remove(path);
    ReadCounter ops;
    MemoStore store(path, ops);
    int turn = 0;
    for (auto _ : state) store.Save(bytes[turn ^= 1]);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes[0].size()));
    state.counters["reads"] = double(ops.reads) / double(state.iterations());
}

void BM_ReadBook(benchmark::State& state) {
    std::string path = (BenchDir() / "vintora.txt").string();
    ReplaceFileAtomically(path, MemoFileBytes(MakeBook(PageBytes(state))));
    for (auto _ : state) {
        PageBook book;
        benchmark::DoNotOptimize(ParseMemoFile(*ReadWholeFile(path), book));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(path)));
}

void BM_PlainCopy(benchmark::State& state) {
    fs::path dir = BenchDir();
    ReplaceFileAtomically((dir / "vintora.txt").string(),
                          MemoFileBytes(MakeBook(PageBytes(state))));
    std::string command =
        "cp " + (dir / "vintora.txt").string() + " " + (dir / "copy.txt").string();
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}

BENCHMARK(BM_WriteBook)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBook)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBook)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
