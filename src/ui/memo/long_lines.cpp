/*
 * Keeps the document in short blocks while answering in the text's own lines and columns. The
 * document cannot tell a soft break from a real one; only FBreaks knows, by position, so it has to
 * follow every change. SetText cuts the text beforehand and records the cuts. Later edits arrive
 * in ContentsChange, which first shifts the recorded positions and then cuts blocks that grew too
 * long. The queries work by taking away the soft breaks that lie before a position.
 */
#include "ui/memo/long_lines.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "edit/long_line_cuts.h"
#include "ui/memo/memo_text.h"
#include "ui/shell/handler_guard.h"

namespace vintora {

LongLines::LongLines(QPlainTextEdit* edit) : QObject(edit), FEdit(edit) {
    FLength = Document()->characterCount();
    connect(Document(), &QTextDocument::contentsChange, this,
            Guarded(this, &LongLines::ContentsChange));
}

QString LongLines::Text() const {
    return FBreaks.Empty() ? FEdit->toPlainText() : QString::fromStdU16String(Utf16Text());
}

std::u16string LongLines::Utf16Text() const {
    const QString cut = FEdit->toPlainText();
    if (FBreaks.Empty()) return cut.toStdU16String();
    return JoinCuts(Utf16Of(cut), FBreaks.Positions());
}

void LongLines::SetText(const QString& text) {
    const CutText cut = CutLongLines(Utf16Of(text));
    // setPlainText reports a change too. ContentsChange must skip it, since it would shift the old
    // breaks and cut again; so the length and the breaks are set by hand below.
    FSetting = true;
    FEdit->setPlainText(cut.cuts.empty() ? text : QString::fromStdU16String(cut.text));
    FSetting = false;
    FLength = Document()->characterCount();
    FBreaks.Reset(cut.cuts);
    if (!cut.cuts.empty())
        NoQtUndo();
    else
        Document()->setUndoRedoEnabled(true);
}

QString LongLines::TextBetween(int start, int end) const {
    QTextCursor range(Document());
    range.setPosition(start);
    range.setPosition(end, QTextCursor::KeepAnchor);
    QString text = range.selectedText();
    const std::vector<size_t>& soft = FBreaks.Positions();
    std::vector<size_t> inside(soft.begin() + long(FBreaks.Before(size_t(start))),
                               soft.begin() + long(FBreaks.Before(size_t(end))));
    // JoinCuts gets only the selected text, so the breaks are counted from its start: for the
    // range 100 to 200 with breaks at 50 and 150, just 150 is inside and becomes 50.
    for (size_t& at : inside) at -= size_t(start);
    if (!inside.empty()) text = QString::fromStdU16String(JoinCuts(Utf16Of(text), inside));
    return text.replace(QChar::ParagraphSeparator, QChar('\n'));
}

int LongLines::LineCount() const {
    // Each soft break adds a block but no line: 5 blocks with 2 soft breaks are 3 lines.
    return Document()->blockCount() - int(FBreaks.Positions().size());
}

int LongLines::LineOf(int position) const {
    const QTextBlock block = Document()->findBlock(position);
    return block.blockNumber() - int(FBreaks.Before(size_t(block.position())));
}

int LongLines::ColumnOf(int position) const {
    const int start = LineStart(LineOf(position));
    // With a line starting at 10 and a soft break at 15, position 18 is column 18 - 10 - 1 = 7.
    return position - start - int(FBreaks.Before(size_t(position)) - FBreaks.Before(size_t(start)));
}

// The soft breaks inside lines before `line` are those whose own block is
// fewer than `line` lines down once the soft breaks before it are taken away.
QTextBlock LongLines::FirstBlock(int line) const {
    const std::vector<size_t>& soft = FBreaks.Positions();
    size_t low = 0, high = soft.size();
    while (low < high) {
        const size_t k = (low + high) / 2;
        if (Document()->findBlock(int(soft[k])).blockNumber() - int(k) < line)
            low = k + 1;
        else
            high = k;
    }
    return Document()->findBlockByNumber(line + int(low));
}

bool LongLines::EndsSoftly(const QTextBlock& block) const {
    // length() counts the separator, so this is the separator's own position.
    return FBreaks.At(size_t(block.position() + block.length() - 1));
}

int LongLines::LineStart(int line) const {
    const QTextBlock block = FirstBlock(line);
    // -1 tells the caller that there is no such line.
    return block.isValid() ? block.position() : -1;
}

int LongLines::LineEnd(int line) const {
    QTextBlock block = FirstBlock(line);
    while (EndsSoftly(block)) block = block.next();
    return block.position() + block.length() - 1;
}

QString LongLines::Line(int line) const {
    QTextBlock block = FirstBlock(line);
    if (!block.isValid()) return {};
    QString text = block.text();
    while (EndsSoftly(block)) {
        block = block.next();
        text += block.text();
    }
    return text;
}

int LongLines::PositionOf(int line, int column) const {
    const int start = LineStart(line);
    int position = start + column;
    const std::vector<size_t>& soft = FBreaks.Positions();
    // Reverses ColumnOf: from start 10, column 7 gives 17, and the break at 15 moves it to 18.
    // Column 5 gives 15, which is not past the break, so it stays at the end of the first piece.
    for (size_t k = FBreaks.Before(size_t(start)); k < soft.size() && int(soft[k]) < position; ++k)
        ++position;
    return position;
}

void LongLines::BeforeKey(const QKeyEvent& key) {
    if (FBreaks.Empty()) return;
    QTextCursor caret = FEdit->textCursor();
    const bool selecting =
        key.matches(QKeySequence::SelectNextChar) || key.matches(QKeySequence::SelectPreviousChar);
    // A deletion or plain arrow then acts on the selection, which moving the caret would drop.
    if (caret.hasSelection() && !selecting) return;
    const bool backspace =
        key.key() == Qt::Key_Backspace && !(key.modifiers() & ~Qt::ShiftModifier);
    const bool back = backspace || key.matches(QKeySequence::DeleteStartOfWord) ||
                      key.matches(QKeySequence::MoveToPreviousChar) ||
                      key.matches(QKeySequence::SelectPreviousChar);
    const bool forward =
        key.matches(QKeySequence::Delete) || key.matches(QKeySequence::DeleteEndOfWord) ||
        key.matches(QKeySequence::MoveToNextChar) || key.matches(QKeySequence::SelectNextChar);
    int at = caret.position();
    // With a break at 15, Backspace at 16 first moves to 15 and then deletes the character at 14;
    // Delete at 15 moves to 16. The loops pass several soft breaks standing side by side.
    if (back)
        while (at > 0 && FBreaks.At(size_t(at - 1))) --at;
    else if (forward)
        while (FBreaks.At(size_t(at))) ++at;
    if (at == caret.position()) return;
    caret.setPosition(at, selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    FEdit->setTextCursor(caret);
}

// Whatever a handler before this one changed within the report is in the
// document's length; the removed characters are as reported.
void LongLines::ContentsChange(int position, int removed, int /*added*/) {
    if (FSetting) return;
    const int length = Document()->characterCount();
    // If the length went from 100 to 104 with 3 removed, 7 were added.
    const int added = std::max(0, length - FLength + removed);
    FLength = length;
    // Shifted before cutting, because Inserted takes positions in the document as already changed.
    FBreaks.Changed(size_t(position), size_t(removed), size_t(added));
    CutLongBlocks(position, position + added);
}

// The edit lays a changed block out right after this report: a block grown
// too long is cut before that.
void LongLines::CutLongBlocks(int from, int to) {
    QTextDocument* document = Document();
    QTextCursor cursor(document);
    bool cutting = false;
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.length() - 1 <= int(kLongLine)) continue;
        if (!cutting) cursor.joinPreviousEditBlock();
        cutting = true;
        const QString text = block.text();
        const int start = block.position();
        int made = 0;
        for (size_t cut : LongLineCuts(Utf16Of(text))) {
            // Every break made moves the later cuts by one: cuts at 4000 and 8000 in a block
            // starting at 0 go in at 4000 and 8001. These insertions are not reported back here,
            // so FBreaks is told directly.
            const int at = start + int(cut) + made++;
            cursor.setPosition(at);
            cursor.insertBlock();
            FBreaks.Inserted(size_t(at));
        }
        to += made;
        // Goes to the last piece just made, so that the loop continues with the block after it;
        // `to` has grown by the same breaks.
        block = document->findBlock(start + int(text.size()) + made);
    }
    if (!cutting) return;
    cursor.endEditBlock();
    FLength = document->characterCount();
    NoQtUndo();
}

// Off until the page is set again without long lines: steps kept from
// before would bring back separators, which would come back as line breaks.
void LongLines::NoQtUndo() { Document()->setUndoRedoEnabled(false); }

}  // namespace vintora
