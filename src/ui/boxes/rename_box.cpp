#include "ui/boxes/rename_box.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

#include "ui/boxes/active_window.h"
#include "ui/boxes/caption_validator.h"
#include "ui/memo/cp932_guard.h"
#include "ui/shell/handler_guard.h"
#include "ui/window/designed_fonts.h"
#include "ui/window/title_bar.h"
#include "ui/window/window_border.h"

namespace vintora {

namespace {

constexpr int kClientWidth = 244;
constexpr int kClientHeight = 99;
constexpr int kOwnerOffset = 16;

QPushButton* PlainButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The prompt keeps this far from the box's edges.
constexpr int kPromptIndent = 2;

// The designed 16 px prompt is wider than its 241 px label in the fonts Linux
// offers (IPAPGothic sets it 245 px wide), so it would run past the box's
// edge: the size steps down until the whole prompt fits, and the label is as
// tall as the font's line.
void FitPrompt(QLabel* label) {
    QFont font = label->font();
    const int room = label->width() - 2 * kPromptIndent;
    while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(label->text()) > room)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    label->setIndent(kPromptIndent);
    label->resize(label->width(), std::max(label->height(), QFontMetrics(font).height()));
}

bool IsEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

}  // namespace

TfoTagName::TfoTagName(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Window managers draw minimize and maximize buttons on a frame whatever a
    // window asks, and minimizing the box would hide the whole program: it
    // has a caption of its own, without buttons.
    setFont(ProportionalFont(12));
    Caption = TitleBar::ForBox(this, QStringLiteral("タグ名の変更"));
    Caption->CloseButton->hide();
    Caption->setGeometry(kBorderWidth, kBorderWidth, kClientWidth, TitleBar::kHeight);
    auto* client = new QWidget(this);
    client->setGeometry(kBorderWidth, kBorderWidth + TitleBar::kHeight, kClientWidth,
                        kClientHeight);
    setFixedSize(kClientWidth + 2 * kBorderWidth,
                 TitleBar::kHeight + kClientHeight + 2 * kBorderWidth);

    Label1 = new QLabel(QStringLiteral("タグの新しい名前を入力してください"), client);
    Label1->setGeometry(0, 8, 241, 16);
    Label1->setFont(ProportionalFont(16));
    FitPrompt(Label1);

    Button1 = PlainButton(QStringLiteral("適用(&A)"), client);
    Button1->setGeometry(0, 64, 113, 33);
    Button2 = PlainButton(QStringLiteral("キャンセル(&C)"), client);
    Button2->setGeometry(128, 64, 113, 33);

    Edit1 = new QLineEdit(client);
    Edit1->setGeometry(0, 32, 241, 27);
    Edit1->setFont(ProportionalFont(19));
    Edit1->setValidator(new CaptionValidator(Edit1));
    Edit1->installEventFilter(this);
    Label1->setBuddy(Edit1);  // screen readers name the field by the prompt

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Edit1);
    Edit1->setFocus();

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TfoTagName::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TfoTagName::Button2Click));
}

void TfoTagName::paintEvent(QPaintEvent* /*event*/) { PaintWindowBorder(*this); }

void TfoTagName::Button1Click() {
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
            return Edit1KeyDown(static_cast<const QKeyEvent&>(*event));
        }
        if (event->type() == QEvent::FocusIn) {
            // A click places the caret; every other way in selects the caption.
            Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason) {
                Edit1->selectAll();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfoTagName::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;  // no cancel button
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (IsEnter(*event) && button && plain) {
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::optional<QString> AskTabCaption(QWidget* owner, const QString& caption) {
    KeepActiveWindow keep;
    TfoTagName dialog(owner);
    dialog.Edit1->setText(caption);
    dialog.move(owner->x() + kOwnerOffset, owner->y() + kOwnerOffset);
    dialog.exec();
    if (dialog.FCancelled) return std::nullopt;
    return HeldByCp932(dialog.Edit1->text());
}

}  // namespace vintora
