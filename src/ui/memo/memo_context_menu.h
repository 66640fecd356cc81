// The edit area's right-click menu: 切り取り, コピー, 貼り付け, 削除 and
// すべて選択, each enabled only when it can work. It offers no undo or redo
// (the Edit menu's 元に戻す reverts the page, something else) and shows no
// shortcut texts (the edit's own keys for these are taken by the main menu or
// swallowed by the key handler). Its paste is the edit's own paste(), so it
// follows whatever rules the edit's paste path applies.
#pragma once

#include <QMenu>
#include <QPlainTextEdit>

namespace vintora {

// Gives memo this menu in place of its own, for the mouse and the keyboard.
void UseMemoContextMenu(QPlainTextEdit* memo);

// The menu as it would open now over memo, owned by parent.
QMenu* CreateMemoContextMenu(QPlainTextEdit* memo, QWidget* parent);

}  // namespace vintora
