#include "ui/window/key_preview.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include "ui/memo/memo_editing.h"
#include "ui/shell/handler_guard.h"
#include "window/tab_strip.h"

namespace vintora {

namespace {

EditKey KeyOf(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Tab:
            return EditKey::kTab;
        case Qt::Key_Backtab:
            return EditKey::kBacktab;
        case Qt::Key_Return:
            return EditKey::kEnter;
        case Qt::Key_Enter:
            return EditKey::kKeypadEnter;
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
            return EditKey::kModifier;
        case Qt::Key_0:
            return EditKey::kDigit0;
        default:
            if (key.key() >= Qt::Key_1 && key.key() <= Qt::Key_9)
                return static_cast<EditKey>(int(EditKey::kDigit1) + key.key() - Qt::Key_1);
            return EditKey::kOther;
    }
}

KeyModifiers ModifiersOf(const QKeyEvent& key) {
    Qt::KeyboardModifiers held = key.modifiers();
    return {.shift = held.testFlag(Qt::ShiftModifier),
            .ctrl = held.testFlag(Qt::ControlModifier),
            .alt = held.testFlag(Qt::AltModifier)};
}

}  // namespace

KeyPreview::KeyPreview(QWidget* window, QPlainTextEdit* memo, QTabBar* tabs)
    : QObject(window), FMemo(memo), FTabs(tabs) {
    window->installEventFilter(this);
    memo->installEventFilter(this);
}

void KeyPreview::SetBarMode(std::function<bool()> inBarMode, std::function<void()> leaveBarMode) {
    FInBarMode = std::move(inBarMode);
    FLeaveBarMode = std::move(leaveBarMode);
}

// A key the memo leaves alone travels on to the window and is previewed a
// second time there; the decision is such that this changes nothing.
// A key whose handler failed goes no further.
bool KeyPreview::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::InputMethod) {
        return RunGuarded(true, [&] {
            InputMethodKey(static_cast<const QInputMethodEvent&>(*event));
            return false;
        });
    }
    if (event->type() != QEvent::KeyPress) return false;
    return RunGuarded(true, [&] { return FormKeyDown(static_cast<const QKeyEvent&>(*event)); });
}

// With an input method on, a key reaches the window as the text it composes
// or commits, never as a key press. In bar mode it leaves the mode as a key
// press does, and then goes on to compose in the page now shown. An event
// that carries no text (an input method tidying up) is no key.
void KeyPreview::InputMethodKey(const QInputMethodEvent& input) {
    bool typed = !input.preeditString().isEmpty() || !input.commitString().isEmpty();
    if (typed && FInBarMode()) FLeaveBarMode();
}

bool KeyPreview::FormKeyDown(const QKeyEvent& key) {
    KeyAction action = KeyDownAction(KeyOf(key), ModifiersOf(key), FInBarMode());
    if (action.leaveBarMode) FLeaveBarMode();
    Perform(action);
    return action.command != KeyCommand::kPass;
}

void KeyPreview::Perform(const KeyAction& action) {
    const KeyCommand command = action.command;
    switch (command) {
        case KeyCommand::kPass:
        case KeyCommand::kConsume:
            break;
        // Characters these keys type although Qt's edit would not: it gets
        // Ctrl+Enter without text, and takes Shift+Tab for a focus move.
        case KeyCommand::kTypeNewLine:
            if (FMemo->hasFocus()) TypeText(*FMemo, QStringLiteral("\n"));
            break;
        case KeyCommand::kTypeTab:
            if (FMemo->hasFocus()) TypeText(*FMemo, QStringLiteral("\t"));
            break;
        case KeyCommand::kNextPage:
        case KeyCommand::kPreviousPage:
            FTabs->setCurrentIndex(
                CycledPage(FTabs->currentIndex(), command == KeyCommand::kPreviousPage));
            break;
        // Through the strip, which reports currentChanged as for a click.
        case KeyCommand::kShowPage:
            FTabs->setCurrentIndex(action.page);
            break;
        case KeyCommand::kLineBreak:
            InsertLineBreak(*FMemo);
            break;
        case KeyCommand::kCalculateLine:
            emit calculateCaretLine();
            break;
    }
}

}  // namespace vintora
