// FormKeyDown: previews the keys of the main window and of Memo1 and does
// what the core's key decision (edit/key_action.h) says, always on Memo1.
//
// Ctrl+Tab and Ctrl+Shift+Tab select the next or previous tab of the strip,
// Alt+1 .. Alt+0 the first to the tenth, which then reports currentChanged as
// for a click. Shift+Enter emits
// calculateCaretLine(). In bar mode, leaveBarMode runs first, then the key
// acts as usual; so it does for a key an input method turns into text.
#pragma once

#include <QObject>
#include <QPlainTextEdit>
#include <QTabBar>
#include <functional>

#include "edit/key_action.h"

class QInputMethodEvent;
class QKeyEvent;

namespace vintora {

class KeyPreview : public QObject {
    Q_OBJECT
public:
    // Installs itself on window and memo; parented to window.
    KeyPreview(QWidget* window, QPlainTextEdit* memo, QTabBar* tabs);

    // Bar mode: whether the window is in it, and how to leave it.
    void SetBarMode(std::function<bool()> inBarMode, std::function<void()> leaveBarMode);

signals:
    void calculateCaretLine();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Returns whether the key was consumed.
    bool FormKeyDown(const QKeyEvent& key);
    void Perform(const KeyAction& action);
    void InputMethodKey(const QInputMethodEvent& input);

    QPlainTextEdit* FMemo;
    QTabBar* FTabs;
    std::function<bool()> FInBarMode = [] { return false; };
    std::function<void()> FLeaveBarMode = [] {};
};

}  // namespace vintora
