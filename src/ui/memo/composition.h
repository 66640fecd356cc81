// Text an input method is composing in Memo1 (its preedit), which lives in
// the edit's layout, not in its document: a page switch or a mode change that
// does not end it first would leave it on screen to be committed elsewhere.
#pragma once

#include <QPlainTextEdit>

namespace vintora {

// Whether an input method is composing in memo.
bool Composing(const QPlainTextEdit& memo);

// Ends a composition in memo by committing it there, as typed so far: the
// input method is asked to commit (IBus commits then), else to reset (Fcitx
// commits its preedit then); one that does neither has the shown text
// committed for it. Nothing happens while nothing is composed.
void CommitComposition(QPlainTextEdit& memo);

}  // namespace vintora
