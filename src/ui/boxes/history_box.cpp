/*
 * Builds the dialog for choosing a kept version and a page, with two read-only views side by side
 * for comparing. It only lays out the controls and reports the wish to restore: the button and
 * Enter in the list both end in restoreRequested. The list, page choice, views and status start
 * empty and are public, for the box's user to fill and read.
 */
#include "ui/boxes/history_box.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>

#include "ui/window/designed_fonts.h"
#include "ui/window/title_bar.h"
#include "ui/window/window_border.h"

namespace vintora {

namespace {

constexpr int kClientWidth = 560;
constexpr int kSpacing = 4;
constexpr int kListRows = 5;
constexpr int kTextHeight = 110;

// A page's text, long lines in pieces as the page holds them.
MemoEdit* PageView(const QString& name) {
    // The view has no parent yet; it gets one when the layout it is added to is installed on a
    // widget.
    auto* view = new MemoEdit;
    view->setReadOnly(true);
    view->setFont(FixedPitchFont(13));  // as the page shows the text
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view->setFocusPolicy(Qt::ClickFocus);  // Tab goes from the list to the buttons
    view->setFixedHeight(kTextHeight);
    view->setAccessibleName(name);
    return view;
}

}  // namespace

HistoryBox::HistoryBox(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    // Frameless for the reason the find box is.
    setFont(ProportionalFont(12));
    setAccessibleName(QStringLiteral("履歴から復元"));
    Caption = TitleBar::ForBox(this, QStringLiteral("履歴から復元"));

    auto* versionsLabel = new QLabel(QStringLiteral("保存された版(&V):"));
    Versions = new QListWidget;
    Versions->setAccessibleName(QStringLiteral("保存された版"));
    // Room for five lines of the list's font plus 8 pixels: a font 16 pixels high gives 5 * 16 + 8
    // = 88. Longer lists scroll.
    Versions->setFixedHeight(Versions->fontMetrics().height() * kListRows + 2 * kSpacing);
    Versions->installEventFilter(this);
    // The buddy makes the label's Alt+V move the keyboard to the list; Alt+P does the same for the
    // page choice below.
    versionsLabel->setBuddy(Versions);
    auto* pageLabel = new QLabel(QStringLiteral("ページ(&P):"));
    PageChoice = new QComboBox;
    PageChoice->setAccessibleName(QStringLiteral("復元するページ"));
    pageLabel->setBuddy(PageChoice);
    Then = PageView(QStringLiteral("この版のページ"));
    Now = PageView(QStringLiteral("いまのページ"));
    Status = new QLabel;
    Status->setTextFormat(Qt::PlainText);
    RestoreButton = new QPushButton(QStringLiteral("このページを復元(&R)"));
    RestoreButton->setAutoDefault(false);  // Enter is the list's

    auto* client = new QGridLayout;
    client->setContentsMargins(2 * kSpacing, 2 * kSpacing, 2 * kSpacing, 2 * kSpacing);
    client->setSpacing(kSpacing);
    client->addWidget(versionsLabel, 0, 0, 1, 2);
    client->addWidget(Versions, 1, 0, 1, 2);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(pageLabel);
    pageRow->addWidget(PageChoice, 1);
    // The row spans both columns, so its width is shared by the two views beneath it.
    client->addLayout(pageRow, 2, 0, 1, 2);
    client->addWidget(new QLabel(QStringLiteral("この版")), 3, 0);
    client->addWidget(new QLabel(QStringLiteral("いま")), 3, 1);
    client->addWidget(Then, 4, 0);
    client->addWidget(Now, 4, 1);
    client->addWidget(Status, 5, 0);
    client->addWidget(RestoreButton, 5, 1, Qt::AlignRight);

    Caption->FrameBox(client, kClientWidth);
    // The order leaves out the two views, which take the focus by a click only.
    setTabOrder(Versions, PageChoice);
    setTabOrder(PageChoice, RestoreButton);

    connect(RestoreButton, &QPushButton::clicked, this, &HistoryBox::restoreRequested);
}

void HistoryBox::Open() {
    show();
    raise();
    activateWindow();
    Versions->setFocus();
}

// Enter in the list restores; the list would also pass it to the box.
bool HistoryBox::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the key before the list does; other keys, such as the arrows that move
    // through the versions, go on to it.
    if (watched == Versions && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Held modifiers are not looked at, and the signal goes out even when no version is
            // chosen, so the receiver must check the list's current row.
            emit restoreRequested();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void HistoryBox::paintEvent(QPaintEvent* /*event*/) { PaintWindowBorder(*this); }

}  // namespace vintora
