// The editing commands on a small and a large page: each should cost the same
// whatever the page's size. Runs on the offscreen platform unless told otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <ctime>

#include "application_main.h"
#include "ui/memo/cp932_guard.h"
#include "ui/memo/memo_editing.h"

namespace vintora {
namespace {

constexpr int kSmallPage = 10 * 1024;
constexpr int kLargePage = 10 * 1024 * 1024;

// About `bytes` bytes of code page 932 text in lines of Japanese and ASCII.
QString Page(int bytes) {
    const QString line = QStringLiteral("その場計算のメモ 12*3=36 and some words\n");
    const int lineBytes = 8 * 2 + 24;
    QString page;
    page.reserve(bytes / lineBytes * line.size());
    for (int written = 0; written < bytes; written += lineBytes) page += line;
    return page;
}

// A memo as the main window has it, showing a page of `bytes` with the caret
// at the start of its middle line.
struct Memo {
    MemoEdit edit;
    explicit Memo(int bytes) {
        edit.resize(425, 313);
        edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit.setPlainText(Page(bytes));
        edit.show();
        QTextCursor middle(edit.document()->findBlockByNumber(edit.document()->blockCount() / 2));
        edit.setTextCursor(middle);
        edit.centerCursor();
        QApplication::processEvents();
    }
};

std::tm Today() {
    std::tm day{};
    day.tm_year = 1999 - 1900;
    day.tm_mon = 4;
    day.tm_mday = 29;
    return day;
}

void BM_Enter(benchmark::State& state) {
    Memo memo(state.range(0));
    for (auto _ : state) InsertLineBreak(memo.edit);
}
BENCHMARK(BM_Enter)->Arg(kSmallPage)->Arg(kLargePage)->Unit(benchmark::kMillisecond);

// What Shift+Enter does around the calculation: read the caret's short line
// and write it back with an answer.
void BM_ReplaceCaretLine(benchmark::State& state) {
    Memo memo(state.range(0));
    for (auto _ : state) {
        int line = CaretLineIndex(memo.edit);
        ReplaceMemoLine(memo.edit, line, MemoLine(memo.edit, line).left(20) + "=36");
    }
}
BENCHMARK(BM_ReplaceCaretLine)->Arg(kSmallPage)->Arg(kLargePage)->Unit(benchmark::kMillisecond);

void BM_DateStamp(benchmark::State& state) {
    Memo memo(state.range(0));
    for (auto _ : state) {
        AppendDateStamp(memo.edit, Today(), DateTimeLocale{});
        state.PauseTiming();
        ReplaceMemoLine(memo.edit, CaretLineIndex(memo.edit), "short");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DateStamp)->Arg(kSmallPage)->Arg(kLargePage)->Unit(benchmark::kMillisecond);

// Paste on a 1 MB page of a short text: without a control character the
// paste stays as it is, with one the whole text is rewritten and replaced.
void BM_Paste(benchmark::State& state) {
    Memo memo(1024 * 1024);
    QApplication::clipboard()->setText(state.range(0) ? "pasted \x1b[1m" : "pasted text");
    for (auto _ : state) {
        PasteWithRewrite(memo.edit);
        state.PauseTiming();
        memo.edit.setPlainText(Page(1024 * 1024));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Paste)->ArgName("control")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Showing a large page: what the guard against characters outside code page
// 932 adds to replacing the whole text.
void BM_ShowLargePage(benchmark::State& state) {
    QPlainTextEdit edit;
    if (state.range(0)) new Cp932Guard(&edit);
    const QString page = Page(kLargePage);
    for (auto _ : state) {
        edit.setPlainText(page);
        state.PauseTiming();
        edit.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowLargePage)->ArgName("guarded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintora

int main(int argc, char** argv) {
    return vintora::bench::RunInApplication<QApplication>(argc, argv);
}
