/*
 * Judges a composition by the preedit text in the layout of the caret's block, and looks again
 * after each request to the input method.
 */
#include "ui/memo/composition.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextBlock>
#include <QTextLayout>

namespace vintora {

namespace {

QString PreeditText(const QPlainTextEdit& memo) {
    const QTextLayout* layout = memo.textCursor().block().layout();
    return layout ? layout->preeditAreaText() : QString();
}

}  // namespace

bool Composing(const QPlainTextEdit& memo) { return !PreeditText(memo).isEmpty(); }

void CommitComposition(QPlainTextEdit& memo) {
    if (!Composing(memo)) return;
    // The input method answers the focus object; anything else would get the text.
    if (QGuiApplication::focusObject() == &memo) {
        QInputMethod* method = QGuiApplication::inputMethod();
        method->commit();
        if (Composing(memo)) method->reset();
        if (!Composing(memo)) return;
    }
    // The event carries no preedit, so handling it clears the composed text and inserts the same
    // text as a commit. Sent as an event, it passes through memo's event filters.
    QInputMethodEvent shown;
    shown.setCommitString(PreeditText(memo));
    QCoreApplication::sendEvent(&memo, &shown);
}

}  // namespace vintora
