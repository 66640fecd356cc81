/*
 * Builds the search dialog and turns what the user does in it into signals; it does no searching
 * itself. The buttons and Enter in the field end in findNext or findPrevious, while edits and
 * switch changes end in patternChanged. The receiver reads the pattern from Edit1 and Options()
 * and writes the outcome into Status.
 */
#include "ui/boxes/find_box.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>

#include "ui/window/designed_fonts.h"
#include "ui/window/title_bar.h"
#include "ui/window/window_border.h"

namespace vintora {

namespace {

constexpr int kClientWidth = 300;
constexpr int kSpacing = 4;

}  // namespace

FindBox::FindBox(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    // Frameless for the reason the rename box is: window managers would add
    // a minimize button, and minimizing a box of this window hides them all.
    setFont(ProportionalFont(12));
    setAccessibleName(QStringLiteral("検索"));
    Caption = TitleBar::ForBox(this, QStringLiteral("検索"));

    Edit1 = new QLineEdit;
    Edit1->setFont(FixedPitchFont(13));  // as the page shows the text
    Edit1->setAccessibleName(QStringLiteral("検索する文字列"));
    Edit1->installEventFilter(this);
    MatchWidth = new QCheckBox(QStringLiteral("全角と半角を区別する(&W)"));
    MatchCase = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"));
    NextButton = new QPushButton(QStringLiteral("次を検索(&N)"));
    NextButton->setDefault(true);
    PreviousButton = new QPushButton(QStringLiteral("前を検索(&P)"));
    // Without this the button would become the default one on taking the focus, and Enter would no
    // longer mean the next hit.
    PreviousButton->setAutoDefault(false);
    Status = new QLabel;
    Status->setTextFormat(Qt::PlainText);

    auto* client = new QGridLayout;
    client->setContentsMargins(2 * kSpacing, 2 * kSpacing, 2 * kSpacing, 2 * kSpacing);
    client->setSpacing(kSpacing);
    client->addWidget(Edit1, 0, 0);
    client->addWidget(NextButton, 0, 1);
    client->addWidget(MatchWidth, 1, 0);
    client->addWidget(PreviousButton, 1, 1);
    client->addWidget(MatchCase, 2, 0);
    client->addWidget(Status, 3, 0, 1, 2);
    client->setColumnStretch(0, 1);

    Caption->FrameBox(client, kClientWidth);
    setTabOrder(Edit1, NextButton);
    setTabOrder(NextButton, PreviousButton);
    setTabOrder(PreviousButton, MatchWidth);
    setTabOrder(MatchWidth, MatchCase);

    connect(NextButton, &QPushButton::clicked, this, &FindBox::findNext);
    connect(PreviousButton, &QPushButton::clicked, this, &FindBox::findPrevious);
    // textEdited fires for the user's edits but not for setText, so Open has to announce its own
    // change.
    connect(Edit1, &QLineEdit::textEdited, this, &FindBox::patternChanged);
    for (QCheckBox* box : {MatchWidth, MatchCase})
        connect(box, &QCheckBox::toggled, this, &FindBox::patternChanged);
}

FindOptions FindBox::Options() const {
    return {.matchWidth = MatchWidth->isChecked(), .matchCase = MatchCase->isChecked()};
}

void FindBox::SetOptions(FindOptions options) {
    // A switch that really changes emits patternChanged through toggled, so this call can emit it
    // twice, once or not at all.
    MatchWidth->setChecked(options.matchWidth);
    MatchCase->setChecked(options.matchCase);
}

void FindBox::Open(const QString& text) {
    // Reopening with the same text emits nothing, so a status that still holds stays on show.
    if (Edit1->text() != text) {
        Edit1->setText(text);
        emit patternChanged();
    }
    show();
    raise();
    activateWindow();
    Edit1->setFocus();
    Edit1->selectAll();
}

// Enter belongs to the field whatever else is held: Shift goes back.
bool FindBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Only Shift is looked at: Ctrl+Enter searches forward, and Ctrl+Shift+Enter searches
            // back.
            if (key->modifiers().testFlag(Qt::ShiftModifier))
                emit findPrevious();
            else
                emit findNext();
            // Taking the key here keeps it from the dialog, whose default button would search a
            // second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FindBox::paintEvent(QPaintEvent* /*event*/) { PaintWindowBorder(*this); }

}  // namespace vintora
