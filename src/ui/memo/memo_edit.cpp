#include "ui/memo/memo_edit.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "ui/memo/cp932_guard.h"
#include "ui/memo/long_lines.h"
#include "ui/memo/memo_text.h"

namespace vintora {

// The guard's fix-ups come first: the lines learn of them by the document's length.
MemoEdit::MemoEdit(QWidget* parent)
    : QPlainTextEdit(parent), FGuard(new Cp932Guard(this)), FLines(new LongLines(this)) {}

void MemoEdit::PasteForRewrite() {
    FRoute = MemoRoute::kPasteCommand;
    paste();
    FRoute = MemoRoute::kOther;
}

QString MemoEdit::Entering(const QString& text) const {
    return QString::fromStdU16String(MemoInput(Utf16Of(text), FRoute));
}

// Every paste and drop of the edit comes here. Qt is handed a copy of the
// text only: Qt 6.4 crashes on data that offers no format at all, which is
// what an X clipboard nobody owns gives.
void MemoEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    QMimeData text;
    text.setText(Entering(source->text()));
    QPlainTextEdit::insertFromMimeData(&text);
}

QMimeData* MemoEdit::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    auto* data = new QMimeData;
    data->setText(FLines->TextBetween(selection.selectionStart(), selection.selectionEnd()));
    return data;
}

// Qt moves a selection dragged within the edit in one step, which the
// document reports as one change from the first place to the last: every
// soft break between would read as removed. Away from the selection the drop
// is a copy and the selection is removed after it, so each place is told.
void MemoEdit::dropEvent(QDropEvent* event) {
    const bool within = event->source() == this || event->source() == viewport();
    const QTextCursor dragged = textCursor();
    const int at = cursorForPosition(event->position().toPoint()).position();
    if (!within || event->dropAction() != Qt::MoveAction || isReadOnly() ||
        (at >= dragged.selectionStart() && at <= dragged.selectionEnd())) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    QDropEvent copy(event->position(), event->possibleActions(), event->mimeData(),
                    event->buttons(), event->modifiers());
    copy.setDropAction(Qt::CopyAction);
    QPlainTextEdit::dropEvent(&copy);
    if (!copy.isAccepted()) return;
    QTextCursor(dragged).removeSelectedText();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void MemoEdit::keyPressEvent(QKeyEvent* event) {
    FLines->BeforeKey(*event);
    QString typed = Entering(event->text());
    if (typed == event->text()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent cleaned(event->type(), event->key(), event->modifiers(), typed, event->isAutoRepeat(),
                      event->count());
    QPlainTextEdit::keyPressEvent(&cleaned);
    event->setAccepted(cleaned.isAccepted());
}

void MemoEdit::inputMethodEvent(QInputMethodEvent* event) {
    QString commit = Entering(event->commitString());
    if (commit != event->commitString()) {
        event->setCommitString(commit, event->replacementStart(), event->replacementLength());
    }
    QPlainTextEdit::inputMethodEvent(event);
}

}  // namespace vintora
