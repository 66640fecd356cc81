/*
 * Asks for a tab's new caption in a modal dialog. AskTabCaption builds the dialog, fills the
 * field, waits in exec and then reads FCancelled, which only Button1Click clears, so any other way
 * of closing counts as cancelling. Keys in the field pass through eventFilter first; keys that no
 * control takes reach keyPressEvent.
 */
#include "ui/conftag.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "ui/cp932_guard.h"
#include "ui/handler_guard.h"

namespace vintora {

namespace {

constexpr int kClientWidth = 244;
constexpr int kClientHeight = 99;
constexpr int kOwnerOffset = 16;

QFont DialogFont(int pixels) {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    // Sizes are in pixels, not points, because the controls are placed by fixed pixel geometry.
    font.setPixelSize(pixels);
    return font;
}

QPushButton* PlainButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    // QDialog would otherwise make such a button its default, and Enter would press it without its
    // having the focus.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

bool IsEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

}  // namespace

// CustomizeWindowHint drops the usual title bar buttons, and only the title itself is asked for
// again.
TfoTagName::TfoTagName(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("タグ名の変更"));
    setFont(DialogFont(12));
    setFixedSize(kClientWidth, kClientHeight);

    Label1 = new QLabel(QStringLiteral("タグの新しい名前を入力してください"), this);
    Label1->setGeometry(0, 8, 241, 16);
    Label1->setFont(DialogFont(16));

    Button1 = PlainButton(QStringLiteral("適用(&A)"), this);
    Button1->setGeometry(0, 64, 113, 33);
    Button2 = PlainButton(QStringLiteral("キャンセル(&C)"), this);
    Button2->setGeometry(128, 64, 113, 33);

    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(0, 32, 241, 27);
    Edit1->setFont(DialogFont(19));
    Edit1->installEventFilter(this);

    // The field comes last in the order yet starts with the focus, so the first Tab wraps round to
    // Button1.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Edit1);
    Edit1->setFocus();

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TfoTagName::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TfoTagName::Button2Click));
}

void TfoTagName::Button1Click() {
    // An empty field keeps the dialog open with FCancelled untouched. Spaces are not empty, so a
    // caption of spaces alone is accepted.
    if (Edit1->text().isEmpty()) return;
    FCancelled = false;
    accept();
}

void TfoTagName::Button2Click() { reject(); }

bool TfoTagName::Edit1KeyDown(const QKeyEvent& key) {
    if (!IsEnter(key)) return false;
    Button1Click();
    return true;
}

bool TfoTagName::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1) {
        if (event->type() == QEvent::KeyPress) {
            // The answer is final for key presses: true swallows Enter, false lets the field
            // handle the key as usual.
            return Edit1KeyDown(static_cast<const QKeyEvent&>(*event));
        }
        if (event->type() == QEvent::FocusIn) {
            // A click places the caret; every other way in selects the caption.
            Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus coming back from a popup, such as the field's context menu, must not replace
            // the user's selection.
            if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason) {
                Edit1->selectAll();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfoTagName::keyPressEvent(QKeyEvent* event) {
    // The base class would reject the dialog on Escape, so the key must not get that far.
    if (event->key() == Qt::Key_Escape) return;  // no cancel button
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    // The Enter key of the number pad carries KeypadModifier, which must not count as a held key.
    bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (IsEnter(*event) && button && plain) {
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::optional<QString> AskTabCaption(QWidget* owner, const QString& caption) {
    TfoTagName dialog(owner);
    dialog.Edit1->setText(caption);
    // An owner at (100, 50) puts the dialog at (116, 66).
    dialog.move(owner->x() + kOwnerOffset, owner->y() + kOwnerOffset);
    dialog.exec();
    // As the owner of a closed modal dialog, the main window is active again,
    // whether or not the window manager sees to it.
    if (owner->isVisible()) owner->activateWindow();
    if (dialog.FCancelled) return std::nullopt;
    return HeldByCp932(dialog.Edit1->text());
}

}  // namespace vintora
