// What the UI thread spends on one background save of a 20 MB book whose
// shown page is 1 MB, with a key typed on it (build/bench/background_save_bench):
//   BM_WholeBookOnUiThread  the look for a change made elsewhere, then the
//                           whole book made into the file's bytes and
//                           fingerprinted on this thread, as Ctrl+S does
//   BM_SnapshotOnUiThread   the same look, then the book taken for the worker,
//                           as the window's background save does
// Runs on the offscreen platform unless told otherwise.
#include <benchmark/benchmark.h>

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <memory>

#include "../bench_books.h"
#include "application_main.h"
#include "book/memo_file_writer.h"
#include "book/memo_store.h"
#include "files/atomic_file.h"
#include "ui/memo/memo_edit.h"
#include "ui/memo/memo_text.h"
#include "ui/saving/background_saver.h"
#include "ui/saving/book_merging.h"
#include "ui/shell/application.h"

namespace vintora {
namespace {

// Nine pages of about 2.1 MB and a first page of 1 MB, the one shown.
PageBook Book() {
    PageBook book = MakeBook((size_t(19) << 20) / 9);
    book.SetPage(0, MakeBook(size_t(1) << 20).Page(0));
    return book;
}

// The window's saving parts on the book as loaded from its file.
struct Window {
    QTemporaryDir folder;
    PageBook book;
    MemoEdit edit;
    QtMemo memo{&edit};
    std::unique_ptr<MemoStore> store;
    std::unique_ptr<BackgroundSaver> saver;
    std::unique_ptr<BookMerging> merging;

    Window() {
        const std::string path = folder.filePath("vintora.txt").toStdString();
        ReplaceFileAtomically(path, MemoFileBytes(Book()));
        store = std::make_unique<MemoStore>(path);
        book.ShowPage(memo, store->Load(book, *Application::Instance()).page);
        edit.appendPlainText(QStringLiteral("typed"));
        saver = std::make_unique<BackgroundSaver>(
            *store, [] { return std::optional<BytesToSave>(); }, *Application::Instance());
        merging = std::make_unique<BookMerging>(book, memo, *store, *saver, nullptr);
    }
};

void BM_WholeBookOnUiThread(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.merging->MergeBook(true);
        const std::string bytes = MemoFileBytes(w.book, w.memo.Text());
        benchmark::DoNotOptimize(w.store->NeedsSave(bytes));
    }
}
BENCHMARK(BM_WholeBookOnUiThread)->Unit(benchmark::kMillisecond);

void BM_SnapshotOnUiThread(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        BytesToSave bytes = [book = w.merging->MergedBook()] { return MemoFileBytes(book); };
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_SnapshotOnUiThread)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintora

int main(int argc, char** argv) { return vintora::bench::RunInApplication(argc, argv); }
