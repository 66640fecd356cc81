// The find box's Enter on the window, over a 20 MB book of ten 2 MB pages
// (build/bench/find_window_bench), from the start of page 1, including
// reading the shown page, the page switch and the paint that follows:
//   BM_EnterFindsOnTheLastPage  the one hit, on the last line of page 10
//   BM_EnterFindsNothing        a text that is nowhere in the book
// Runs on the offscreen platform unless told otherwise.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QTextCursor>

#include "../big_book.h"
#include "application_main.h"
#include "book/memo_file_writer.h"
#include "files/atomic_file.h"
#include "text/cp932_codec.h"
#include "ui/find/book_finder.h"
#include "ui/shell/application.h"
#include "ui/window/main_window.h"

namespace vintora {
namespace {

// Ten 2 MB pages of mixed Japanese and ASCII lines, the word only at the very end.
std::string BookBytes() {
    PageBook book = bench::BigBook(2 << 20, Utf8ToCp932(bench::kNoteLine));
    StringList last = book.Page(kPageCount - 1);
    last.push_back(Utf8ToCp932("ここに見つける言葉がある"));
    book.SetPage(kPageCount - 1, std::move(last));
    return MemoFileBytes(book);
}

// The window on the book, page 1 shown, and the box holding `text`.
struct Window {
    QTemporaryDir folder;
    std::unique_ptr<TBook1> book;
    explicit Window(const QString& text) {
        ReplaceFileAtomically(folder.filePath("vintora.txt").toStdString(), BookBytes());
        book =
            std::make_unique<TBook1>(*Application::Instance(), folder.path().toStdString() + "/");
        book->show();
        book->Finder().Box->Edit1->setText(text);
    }
    void BackToTheStart() {
        book->NoteTab->setCurrentIndex(0);
        book->Memo1->setTextCursor(QTextCursor(book->Memo1->document()));
        QApplication::processEvents();
    }
};

void BM_EnterFindsOnTheLastPage(benchmark::State& state) {
    Window w(QStringLiteral("見つける言葉"));
    for (auto _ : state) {
        state.PauseTiming();
        w.BackToTheStart();
        state.ResumeTiming();
        emit w.book->Finder().Box->findNext();
        QApplication::processEvents();
    }
    if (w.book->Book().CurrentPage() != kPageCount - 1) state.SkipWithError("no hit on page 10");
}
BENCHMARK(BM_EnterFindsOnTheLastPage)->Unit(benchmark::kMillisecond);

// Each time after a key typed and taken back, so that the shown page is read again.
void BM_EnterFindsNothing(benchmark::State& state) {
    Window w(QStringLiteral("どこにもない"));
    w.BackToTheStart();
    for (auto _ : state) {
        state.PauseTiming();
        w.book->Memo1->textCursor().insertText("x");
        w.book->Memo1->textCursor().deletePreviousChar();
        state.ResumeTiming();
        emit w.book->Finder().Box->findNext();
        QApplication::processEvents();
    }
    if (w.book->Book().CurrentPage() != 0) state.SkipWithError("moved");
}
BENCHMARK(BM_EnterFindsNothing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintora

int main(int argc, char** argv) { return vintora::bench::RunInApplication(argc, argv); }
