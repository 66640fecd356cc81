// Helpers for the tests of the edit area's commands.
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>

namespace vintora::test {

// Gives memo `text` with the selection from anchor to position (equal: the caret).
inline void SetMemoText(QPlainTextEdit& memo, const QString& text, int anchor, int position) {
    memo.setPlainText(text);
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
}

}  // namespace vintora::test
