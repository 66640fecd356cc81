// Helpers for the tests of the edit area's commands.
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>
#include <memory>

#include "ui/memo/memo_edit.h"

namespace vintora::test {

// Selects from anchor to position in memo (equal: the caret alone).
inline void SelectInMemo(QPlainTextEdit& memo, int anchor, int position) {
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
}

// Gives memo `text` with the selection from anchor to position (equal: the caret).
inline void SetMemoText(QPlainTextEdit& memo, const QString& text, int anchor, int position) {
    memo.setPlainText(text);
    SelectInMemo(memo, anchor, position);
}

// An edit area as the window has it, wrapping at its width, shown: wait for
// it to be exposed before using it.
inline std::unique_ptr<MemoEdit> NewShownMemo() {
    auto memo = std::make_unique<MemoEdit>();
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->resize(200, 300);
    memo->show();
    return memo;
}

}  // namespace vintora::test
