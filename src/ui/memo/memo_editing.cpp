#include "ui/memo/memo_editing.h"

#include <algorithm>
#include <string>

#include "edit/paste_rewrite.h"
#include "ui/memo/long_lines.h"
#include "ui/memo/memo_text.h"

namespace vintora {

namespace {

// Leaves `cursor` as the edit's caret, without a selection, in view.
void PlaceCaret(QPlainTextEdit& memo, QTextCursor cursor) {
    cursor.clearSelection();
    memo.setTextCursor(cursor);
    memo.ensureCursorVisible();
}

}  // namespace

int CaretLineIndex(const MemoEdit& memo) {
    return memo.Lines().LineOf(memo.textCursor().selectionStart());
}

QString MemoLine(const MemoEdit& memo, int i) { return memo.Lines().Line(i); }

// Only what differs from the line is replaced: a line of megabytes that
// gets an answer or a date at its end is not written again as a whole.
void ReplaceMemoLine(MemoEdit& memo, int i, const QString& text) {
    const LongLines& lines = memo.Lines();
    if (lines.LineStart(i) < 0) return;
    const QString line = lines.Line(i);
    const auto most = std::min(line.size(), text.size());
    auto same = qsizetype(std::mismatch(line.begin(), line.begin() + most, text.begin()).first -
                          line.begin());
    if (same > 0 && text[same - 1].isHighSurrogate()) --same;
    QTextCursor cursor(memo.document());
    cursor.setPosition(lines.PositionOf(i, int(same)));
    cursor.setPosition(lines.LineEnd(i), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(same));
    PlaceCaret(memo, cursor);
}

void InsertLineBreak(QPlainTextEdit& memo) {
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(cursor.selectionStart());
    cursor.insertBlock();
    PlaceCaret(memo, cursor);
}

void TypeText(QPlainTextEdit& memo, const QString& text) {
    QTextCursor cursor = memo.textCursor();
    cursor.insertText(text);
    PlaceCaret(memo, cursor);
}

std::tm LocalNow() {
    std::time_t t = std::time(nullptr);
    std::tm now{};
    localtime_r(&t, &now);
    return now;
}

void AppendDateStamp(MemoEdit& memo, const std::tm& today, const DateTimeLocale& locale) {
    QString date = QString::fromStdString(FormatDateTime("yyyy/mm/dd", today, locale));
    int i = CaretLineIndex(memo);
    ReplaceMemoLine(memo, i, MemoLine(memo, i) + date);
}

void PasteWithRewrite(MemoEdit& memo) {
    memo.PasteForRewrite();
    QString text = memo.Lines().Text();
    std::u16string rewritten = RewriteControlCharacters(Utf16Of(text));
    // Every replacement is longer than its character.
    if (rewritten.size() == static_cast<size_t>(text.size())) return;
    memo.Lines().SetText(QString::fromStdU16String(rewritten));
}

}  // namespace vintora
