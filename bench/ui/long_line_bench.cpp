// A page that is one very long line: opening it into the edit area and
// showing it, and one key typed in the middle of it. The plain edit's
// figures at sizes it still copes with are the ones to beat; at 16 MB it
// never finishes. Runs on the offscreen platform unless told otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>

#include "application_main.h"
#include "ui/memo/long_lines.h"
#include "ui/memo/memo_editing.h"
#include "ui/memo/memo_text.h"

namespace vintora {
namespace {

constexpr int kKiB = 1024;
constexpr int kMiB = 1024 * kKiB;

// One line of about `bytes` bytes of code page 932: words of Japanese and ASCII.
QString OneLine(int bytes) {
    const QString words = QStringLiteral("その場計算のメモ 12*3=36 and some words ");
    const auto units = qsizetype(bytes) * words.size() / qsizetype(QtToCp932(words).size());
    QString line;
    line.reserve(units);
    while (line.size() < units) line += words;
    line.truncate(units);
    return line;
}

void Resize(QPlainTextEdit& edit) {
    edit.resize(425, 313);
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void TypeInTheMiddle(QPlainTextEdit& edit) {
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&edit, &typed);
    QApplication::processEvents();  // the paint that shows it
}

void PlaceInTheMiddle(QPlainTextEdit& edit, int position) {
    QTextCursor middle(edit.document());
    middle.setPosition(position);
    edit.setTextCursor(middle);
    edit.centerCursor();
    QApplication::processEvents();
}

// The page as the window opens it: bytes of code page 932 into Memo1, shown.
void BM_OpenLongLine(benchmark::State& state) {
    const std::string bytes = MemoTextFromQt(OneLine(int(state.range(0))));
    for (auto _ : state) {
        auto edit = std::make_unique<MemoEdit>();
        Resize(*edit);
        QtMemo(edit.get()).SetText(bytes);
        edit->show();
        QApplication::processEvents();
        state.PauseTiming();
        edit.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLongLine)->Arg(16 * kMiB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TypeInLongLine(benchmark::State& state) {
    const QString line = OneLine(int(state.range(0)));
    MemoEdit edit;
    Resize(edit);
    edit.Lines().SetText(line);
    edit.show();
    PlaceInTheMiddle(edit, edit.Lines().PositionOf(0, line.size() / 2));
    for (auto _ : state) TypeInTheMiddle(edit);
}
BENCHMARK(BM_TypeInLongLine)->Arg(16 * kMiB)->Unit(benchmark::kMillisecond);

// What else may meet such a page on the UI thread: reading it for a save,
// copying all of it, a date stamp at its end.
struct LongLinePage {
    MemoEdit edit;
    explicit LongLinePage(int bytes) {
        Resize(edit);
        edit.Lines().SetText(OneLine(bytes));
        edit.show();
        QApplication::processEvents();
    }
};

void BM_ReadLongLinePage(benchmark::State& state) {
    LongLinePage page(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(QtMemo(&page.edit).Text());
}
BENCHMARK(BM_ReadLongLinePage)->Arg(16 * kMiB)->Unit(benchmark::kMillisecond);

void BM_CopyAllOfLongLine(benchmark::State& state) {
    LongLinePage page(int(state.range(0)));
    page.edit.selectAll();
    for (auto _ : state) page.edit.copy();
}
BENCHMARK(BM_CopyAllOfLongLine)->Arg(16 * kMiB)->Unit(benchmark::kMillisecond);

void BM_DateStampOnLongLine(benchmark::State& state) {
    LongLinePage page(int(state.range(0)));
    for (auto _ : state) AppendDateStamp(page.edit);
}
BENCHMARK(BM_DateStampOnLongLine)->Arg(16 * kMiB)->Unit(benchmark::kMillisecond);

// Before: the same line as one block of a plain edit.
void BM_OpenPlainBlock(benchmark::State& state) {
    const QString line = OneLine(int(state.range(0)));
    for (auto _ : state) {
        auto edit = std::make_unique<QPlainTextEdit>();
        Resize(*edit);
        edit->setPlainText(line);
        edit->show();
        QApplication::processEvents();
        state.PauseTiming();
        edit.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPlainBlock)
    ->Arg(256 * kKiB)
    ->Arg(1 * kMiB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_TypeInPlainBlock(benchmark::State& state) {
    const QString line = OneLine(int(state.range(0)));
    QPlainTextEdit edit;
    Resize(edit);
    edit.setPlainText(line);
    edit.show();
    PlaceInTheMiddle(edit, line.size() / 2);
    for (auto _ : state) TypeInTheMiddle(edit);
}
BENCHMARK(BM_TypeInPlainBlock)
    ->Arg(256 * kKiB)
    ->Arg(1 * kMiB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace vintora

int main(int argc, char** argv) {
    return vintora::bench::RunInApplication<QApplication>(argc, argv);
}
