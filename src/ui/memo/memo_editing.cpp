#include "ui/memo/memo_editing.h"

#include <QTextBlock>
#include <string>

#include "edit/paste_rewrite.h"
#include "ui/memo/memo_text.h"

namespace vintora {

namespace {

QTextBlock Line(const QPlainTextEdit& memo, int i) { return memo.document()->findBlockByNumber(i); }

// Leaves `cursor` as the edit's caret, without a selection, in view.
void PlaceCaret(QPlainTextEdit& memo, QTextCursor cursor) {
    cursor.clearSelection();
    memo.setTextCursor(cursor);
    memo.ensureCursorVisible();
}

}  // namespace

int CaretLineIndex(const QPlainTextEdit& memo) {
    return memo.document()->findBlock(memo.textCursor().selectionStart()).blockNumber();
}

QString MemoLine(const QPlainTextEdit& memo, int i) { return Line(memo, i).text(); }

void ReplaceMemoLine(QPlainTextEdit& memo, int i, const QString& text) {
    QTextBlock line = Line(memo, i);
    if (!line.isValid()) return;
    QTextCursor cursor(line);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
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

void AppendDateStamp(QPlainTextEdit& memo, const std::tm& today, const DateTimeLocale& locale) {
    QString date = QString::fromStdString(FormatDateTime("yyyy/mm/dd", today, locale));
    int i = CaretLineIndex(memo);
    ReplaceMemoLine(memo, i, MemoLine(memo, i) + date);
}

void PasteWithRewrite(MemoEdit& memo) {
    memo.PasteForRewrite();
    QString text = memo.toPlainText();
    std::u16string rewritten = RewriteControlCharacters(Utf16Of(text));
    // Every replacement is longer than its character.
    if (rewritten.size() == static_cast<size_t>(text.size())) return;
    memo.setPlainText(QString::fromStdU16String(rewritten));
}

}  // namespace vintora
