/*
 * Builds a new menu for each request, so what is enabled reflects the selection, the read-only
 * state, the clipboard and the text at that moment. A triggered item runs its command on memo.
 */
#include "ui/memo/memo_context_menu.h"

#include <QTextCursor>

#include "ui/shell/handler_guard.h"

namespace vintora {

namespace {

void DeleteSelection(QPlainTextEdit* memo) {
    // textCursor() returns a copy; setting it back puts the edit's caret where the text was
    // removed.
    QTextCursor cursor = memo->textCursor();
    cursor.removeSelectedText();
    memo->setTextCursor(cursor);
}

}  // namespace

QMenu* CreateMemoContextMenu(QPlainTextEdit* memo, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const bool selected = memo->textCursor().hasSelection();
    const bool editable = !memo->isReadOnly();
    auto item = [&](const QString& caption, bool enabled, auto command) {
        QAction* action = menu->addAction(caption);
        action->setEnabled(enabled);
        // memo and command are captured by value because the action outlives this call. With memo
        // as the context, the connection ends when memo is destroyed.
        QObject::connect(action, &QAction::triggered, memo,
                         Guarded([memo, command] { command(memo); }));
    };
    item(QStringLiteral("切り取り(&T)"), selected && editable, [](QPlainTextEdit* m) { m->cut(); });
    item(QStringLiteral("コピー(&C)"), selected, [](QPlainTextEdit* m) { m->copy(); });
    item(QStringLiteral("貼り付け(&P)"), editable && memo->canPaste(),
         [](QPlainTextEdit* m) { m->paste(); });
    item(QStringLiteral("削除(&D)"), selected && editable, DeleteSelection);
    menu->addSeparator();
    item(QStringLiteral("すべて選択(&A)"), !memo->document()->isEmpty(),
         [](QPlainTextEdit* m) { m->selectAll(); });
    return menu;
}

void UseMemoContextMenu(QPlainTextEdit* memo) {
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the point in its viewport's coordinates.
    QObject::connect(memo, &QWidget::customContextMenuRequested, memo,
                     Guarded([memo](const QPoint& at) {
                         QMenu* menu = CreateMemoContextMenu(memo, memo);
                         // popup() returns while the menu is still open, so the menu deletes
                         // itself on closing; otherwise each one would stay a child of memo.
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         menu->popup(memo->viewport()->mapToGlobal(at));
                     }));
}

}  // namespace vintora
