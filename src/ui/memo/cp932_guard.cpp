#include "ui/memo/cp932_guard.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextCursor>
#include <algorithm>
#include <string_view>

#include "edit/unmappable.h"
#include "ui/memo/memo_text.h"
#include "ui/shell/handler_guard.h"

namespace vintora {

Cp932Guard::Cp932Guard(QPlainTextEdit* edit) : QObject(edit), FEdit(edit) {
    edit->installEventFilter(this);
    connect(edit->document(), &QTextDocument::contentsChange, this,
            Guarded(this, &Cp932Guard::ContentsChange));
}

// Typing is no step of its own in the edit's undo, so a "?" put in after it
// would be one: undoing it would bring the character back, to be replaced
// again at once, and undo could never get past it.
bool Cp932Guard::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QString held = HeldByCp932(key->text());
        if (held == key->text()) return false;
        QKeyEvent cleaned(QEvent::KeyPress, key->key(), key->modifiers(), held, key->isAutoRepeat(),
                          key->count());
        QCoreApplication::sendEvent(FEdit, &cleaned);
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        QString held = HeldByCp932(input->commitString());
        if (held != input->commitString()) {
            input->setCommitString(held, input->replacementStart(), input->replacementLength());
        }
    }
    return false;
}

// The document lets a handler of contentsChange edit it: the edit is merged
// into the change being reported and reported to no one a second time.
void Cp932Guard::ContentsChange(int position, int /*charsRemoved*/, int charsAdded) {
    if (charsAdded == 0 || FTrusted) return;
    QTextDocument* document = FEdit->document();
    // The change can count the document's closing paragraph mark.
    int end = std::min(position + charsAdded, document->characterCount() - 1);
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // A selection shows line breaks as U+2029, which code page 932 cannot
    // hold; they are line breaks of the text.
    QString added = cursor.selectedText().replace(QChar::ParagraphSeparator, QChar('\n'));
    std::vector<TextRange> unmappable = UnmappableCharacters(Utf16Of(added));
    if (unmappable.empty()) return;
    cursor.joinPreviousEditBlock();
    // From the back, so that the offsets still ahead stay valid.
    for (auto it = unmappable.rbegin(); it != unmappable.rend(); ++it) {
        cursor.setPosition(position + static_cast<int>(it->offset));
        cursor.setPosition(position + static_cast<int>(it->offset + it->length),
                           QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral("?"));
    }
    cursor.endEditBlock();
}

QString HeldByCp932(const QString& text) {
    QString held = text;
    std::vector<TextRange> unmappable = UnmappableCharacters(Utf16Of(text));
    for (auto it = unmappable.rbegin(); it != unmappable.rend(); ++it) {
        held.replace(static_cast<qsizetype>(it->offset), static_cast<qsizetype>(it->length),
                     QStringLiteral("?"));
    }
    return held;
}

}  // namespace vintora
