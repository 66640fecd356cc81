// Edits of Memo1 that go beyond typing: its lines, the line breaks the key
// handler makes, the date stamp and the paste with the control-character
// rewrite. Lines are the text's own lines (between line breaks), however the
// edit area wraps them on screen.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <ctime>

#include "text/date_time_format.h"
#include "ui/memo/memo_edit.h"
#include "ui/shell/locale_info.h"

namespace vintora {

// The index of the line that holds the start of the selection (the caret).
int CaretLineIndex(const MemoEdit& memo);
// Line i without its break; empty for an index past the last line.
QString MemoLine(const MemoEdit& memo, int i);
// Replaces the characters of line i (not its break) with text; the caret ends
// right after the new text with no selection. An index past the last line
// changes nothing.
void ReplaceMemoLine(MemoEdit& memo, int i, const QString& text);

// Enter: a line break goes in at the start of the selection, which is not
// deleted; the caret follows the break with no selection and is scrolled into
// view. Costs the same however long the text is.
void InsertLineBreak(QPlainTextEdit& memo);
// Typing text at the caret: it replaces the selection, the caret follows it.
void TypeText(QPlainTextEdit& memo, const QString& text);

// The local date and time now.
std::tm LocalNow();

// Date stamp: today's date as "yyyy/mm/dd" (the locale's date separator for
// "/") goes at the end of the caret's line, the caret right after it.
void AppendDateStamp(MemoEdit& memo, const std::tm& today = LocalNow(),
                     const DateTimeLocale& locale = SystemDateTimeLocale());

// The edit's own paste, then the control-character rewrite (paste_rewrite.h)
// over the whole text, also when there was nothing to paste. When the rewrite
// changes nothing the caret stays after the pasted text; otherwise the whole
// text is replaced and the caret goes to the start.
void PasteWithRewrite(MemoEdit& memo);

}  // namespace vintora
