/*
 * Drives the rename dialog with key and mouse events and checks its layout, fonts, focus and
 * outcome. Most tests show it without a modal loop through Open and then read its widgets and
 * FCancelled, which stays true until a text is applied. The last tests go through AskTabCaption,
 * which blocks until the dialog closes, so WhenOpen must queue their input before that call. A
 * dialog made by Open lives in FDialog until the next Open or the cleanup after the test.
 */
#include "ui/boxes/rename_box.h"

#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include "ui/shell/application.h"
#include "ui/window/title_bar.h"

using namespace vintora;

class RenameBoxTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TfoTagName> FDialog;

    // Shows the dialog (not modally) with `caption` in the edit.
    void Open(const QString& caption) {
        // On a second Open in one test the new dialog is built first, then the old one is
        // destroyed.
        FDialog = std::make_unique<TfoTagName>(nullptr);
        // Set before the dialog shows, so that the edit already holds the caption when it gets the
        // focus and selects its text.
        FDialog->Edit1->setText(caption);
        FDialog->show();
        // Key and focus checks need the active window. A failure here returns from Open only, not
        // from the test that called it.
        QVERIFY(QTest::qWaitForWindowActive(FDialog.get()));
    }

    // Runs `act` on the rename dialog once it is open.
    static void WhenOpen(std::function<void(TfoTagName&)> act) {
        // The timer fires in the modal loop that the caller starts next. The lambda keeps its own
        // copy of act, since WhenOpen has returned by then.
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<TfoTagName*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            act(*dialog);
        });
    }

private slots:
    // QtTest calls this after each test and each data row, so no dialog is left to hold the focus
    // in the next one.
    void cleanup() { FDialog.reset(); }

    void layoutAsDesigned() {
        Open("P1");
        TfoTagName& d = *FDialog;
        QCOMPARE(d.windowTitle(), QStringLiteral("タグ名の変更"));
        QVERIFY(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The window manager draws no frame, so no buttons: the box has a
        // caption of its own, above its designed client area, and a border.
        QVERIFY(d.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(d.Caption->Caption(), QStringLiteral("タグ名の変更"));
        QCOMPARE(d.Caption->geometry(), QRect(1, 1, 244, TitleBar::kHeight));
        QVERIFY(!d.Caption->SystemMenuButton->isVisible());
        QVERIFY(!d.Caption->CloseButton->isVisible());
        // The label's parent is the client area, so the positions below count from its corner, one
        // border pixel in and below the caption.
        QCOMPARE(d.Label1->parentWidget()->geometry(), QRect(1, 1 + TitleBar::kHeight, 244, 99));
        // Width is 1 + 244 + 1; height is 1 + kHeight + 99 + 1.
        QCOMPARE(d.size(), QSize(246, TitleBar::kHeight + 101));
        QCOMPARE(d.Label1->text(), QStringLiteral("タグの新しい名前を入力してください"));
        QCOMPARE(d.Label1->geometry().topLeft(), QPoint(0, 8));
        QCOMPARE(d.Label1->width(), 241);
        QCOMPARE(d.Edit1->geometry(), QRect(0, 32, 241, 27));
        QCOMPARE(d.Button1->text(), QStringLiteral("適用(&A)"));
        QCOMPARE(d.Button1->geometry(), QRect(0, 64, 113, 33));
        QCOMPARE(d.Button2->text(), QStringLiteral("キャンセル(&C)"));
        QCOMPARE(d.Button2->geometry(), QRect(128, 64, 113, 33));
        QCOMPARE(d.font().pixelSize(), 12);
        QCOMPARE(d.Edit1->font().pixelSize(), 19);
        QCOMPARE(d.Edit1->font().families().first(), QStringLiteral("ＭＳ Ｐゴシック"));
        // A push button in a QDialog is autoDefault unless told otherwise, and Enter could then
        // press a button that does not have the focus.
        for (QPushButton* button : {d.Button1, d.Button2}) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        // The dialog starts as cancelled, so that any way of closing it other than applying counts
        // as a cancel.
        QVERIFY(d.FCancelled);
        QCOMPARE(QApplication::focusWidget(), d.Edit1);
        QCOMPARE(d.Edit1->selectedText(), QStringLiteral("P1"));
        QCOMPARE(d.Button1->nextInFocusChain(), d.Button2);
        QCOMPARE(d.Button2->nextInFocusChain(), d.Edit1);
    }

    // The prompt shows whole inside the box: its font is the designed 16 px
    // only when the prompt fits at that size.
    void thePromptIsNotClipped() {
        Open("P1");
        const QLabel& label = *FDialog->Label1;
        const QFontMetrics metrics(label.font());
        // The text starts after the label's indent, so its drawn extent is narrower than the
        // label.
        const int drawnFrom = label.x() + label.indent();
        const int drawnTo = drawnFrom + metrics.horizontalAdvance(label.text());
        // QRect's right() is the last column inside: for a label at 0 that is 241 wide, it is 240.
        QVERIFY2(drawnFrom > 0 && drawnTo < FDialog->width() && drawnTo <= label.geometry().right(),
                 qPrintable(QStringLiteral("drawn from %1 to %2").arg(drawnFrom).arg(drawnTo)));
        QVERIFY(label.height() >= metrics.height());
        QVERIFY(label.geometry().bottom() < FDialog->Edit1->y());
        QVERIFY(label.font().pixelSize() <= 16);
        // Tries one pixel more to show that the font is the largest that fits. If the label uses
        // 14, the text at 15 must be wider than the label less an indent on both sides.
        QFont designed = label.font();
        designed.setPixelSize(label.font().pixelSize() + 1);
        QVERIFY(label.font().pixelSize() == 16 ||
                QFontMetrics(designed).horizontalAdvance(label.text()) >
                    label.width() - 2 * label.indent());
    }

    // The application object loads Qt's Japanese catalogue whatever the
    // locale (these tests run in C.UTF-8), so the edit's own menu reads Japanese.
    void theEditsOwnMenuReadsJapanese() {
        Open("P1");
        // The caller owns the menu that createStandardContextMenu returns.
        std::unique_ptr<QMenu> menu(FDialog->Edit1->createStandardContextMenu());
        QStringList captions;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            // The caption without its shortcut text and mnemonic, as "コピー" of
            // "コピー(&C)\tCtrl+C".
            QString caption = action->text().section('\t', 0, 0);
            // The pattern is anchored to the end, so the shortcut text has to be cut off first.
            caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
            captions << caption;
        }
        QVERIFY(captions.contains(QStringLiteral("コピー")));
        // One Latin letter left in any caption means an untranslated entry; mnemonics would trip
        // this too, hence their removal above.
        QVERIFY2(!captions.join(' ').contains(QRegularExpression("[A-Za-z]")),
                 qPrintable(captions.join(", ")));
    }

    // Only the empty text is refused. Blanks count as text and are not trimmed, and an ampersand
    // is kept as typed.
    void applyTakesAnyTextButTheEmptyOne_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("applied");
        QTest::newRow("empty is refused") << "" << false;
        QTest::newRow("blanks only") << "   " << true;
        QTest::newRow("blanks around") << " 買い物 メモ " << true;
        QTest::newRow("ampersand") << "A&B" << true;
    }
    void applyTakesAnyTextButTheEmptyOne() {
        QFETCH(QString, text);
        QFETCH(bool, applied);
        Open(text);
        QTest::mouseClick(FDialog->Button1, Qt::LeftButton);
        // A refused text leaves the dialog open and still cancelled; in both cases the edit keeps
        // exactly what was typed.
        QCOMPARE(FDialog->isVisible(), !applied);
        QCOMPARE(FDialog->FCancelled, !applied);
        QCOMPARE(FDialog->Edit1->text(), text);
    }

    // The main and the keypad Enter are different Qt keys, and the keypad one carries its own
    // modifier. No modifier may turn Enter into something else.
    void enterInTheEditApplies_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow("Shift+Enter") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Enter") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Alt+Enter") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("Ctrl+Shift+Alt+Enter")
            << Qt::Key_Return
            << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    }
    void enterInTheEditApplies() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Open("P1");
        QTest::keyClick(FDialog->Edit1, key, modifiers);
        QVERIFY(!FDialog->isVisible());
        QVERIFY(!FDialog->FCancelled);

        // The same key on an empty edit is refused, just as a click on the button is.
        Open("");
        QTest::keyClick(FDialog->Edit1, key, modifiers);
        QVERIFY(FDialog->isVisible());
        QVERIFY(FDialog->FCancelled);
    }

    // QDialog by itself rejects on Escape, so this holds only while the dialog keeps the key from
    // it, whether the edit or a button has the focus.
    void escapeDoesNotClose() {
        Open("P1");
        QTest::keyClick(FDialog->Edit1, Qt::Key_Escape);
        QTest::keyClick(FDialog->Button2, Qt::Key_Escape);
        QVERIFY(FDialog->isVisible());
        QVERIFY(FDialog->FCancelled);
    }

    // Either button closes the dialog, so FCancelled is what tells which one was pressed.
    void enterPressesOnlyTheFocusedButton() {
        Open("P1");
        FDialog->Button2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(FDialog->Button2, Qt::Key_Return);
        QVERIFY(!FDialog->isVisible());
        QVERIFY(FDialog->FCancelled);

        Open("P1");
        FDialog->Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(FDialog->Button1, Qt::Key_Return);
        QVERIFY(!FDialog->isVisible());
        QVERIFY(!FDialog->FCancelled);
    }

    void cancelAndClosingKeepTheCaption() {
        Open("P1");
        // A changed text gives the cancel something to discard; FCancelled is the sign not to use
        // it.
        FDialog->Edit1->setText("new");
        QTest::mouseClick(FDialog->Button2, Qt::LeftButton);
        QVERIFY(!FDialog->isVisible());
        QVERIFY(FDialog->FCancelled);

        Open("P1");
        FDialog->Edit1->setText("new");
        // Closes without either button, as the window manager can.
        FDialog->close();
        QVERIFY(FDialog->FCancelled);
    }

    void theEditSelectsAllUnlessClicked() {
        Open("caption");
        FDialog->Button2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(FDialog->Button2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), FDialog->Edit1);
        QCOMPARE(FDialog->Edit1->selectedText(), QStringLiteral("caption"));

        for (Qt::FocusReason reason : {Qt::BacktabFocusReason, Qt::ActiveWindowFocusReason,
                                       Qt::ShortcutFocusReason, Qt::OtherFocusReason}) {
            // Each round moves the focus away and clears the selection. Otherwise setFocus would
            // do nothing on an edit that has the focus already, or the selection of the round
            // before would pass the check.
            FDialog->Button1->setFocus(Qt::TabFocusReason);
            FDialog->Edit1->deselect();
            FDialog->Edit1->setFocus(reason);
            QCOMPARE(FDialog->Edit1->selectedText(), QStringLiteral("caption"));
        }

        FDialog->Button1->setFocus(Qt::TabFocusReason);
        // The point lies inside the 241 by 27 edit. The click itself brings the focus and places
        // the cursor, so nothing may be selected.
        QTest::mouseClick(FDialog->Edit1, Qt::LeftButton, {}, QPoint(5, 13));
        QCOMPARE(QApplication::focusWidget(), FDialog->Edit1);
        QCOMPARE(FDialog->Edit1->selectedText(), QString());
    }

    // Blanks come back untrimmed, the double-byte one included. A character that code page 932
    // lacks comes back as a question mark.
    void askingOpensOverTheOwnerAndReturnsTheCaption_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::newRow("double-byte and blanks") << " 予定　表 "
                                                << " 予定　表 ";
        QTest::newRow("only blanks") << "  "
                                     << "  ";
        QTest::newRow("outside code page 932") << "caf\u00e9"
                                               << "caf?";
    }
    void askingOpensOverTheOwnerAndReturnsTheCaption() {
        QFETCH(QString, typed);
        QWidget owner;
        owner.setGeometry(100, 80, 424, 336);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QPoint seenAt;
        QString seenText;
        // Values are only recorded here and compared after the call: a failed check in this lambda
        // would return before the Enter that ends the modal loop. The references stay valid
        // because AskTabCaption blocks this function meanwhile.
        WhenOpen([&](TfoTagName& d) {
            seenAt = d.pos();
            seenText = d.Edit1->selectedText();
            d.Edit1->setText(typed);
            QTest::keyClick(d.Edit1, Qt::Key_Return);
        });
        std::optional<QString> caption = AskTabCaption(&owner, "P4");
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        // Measured from pos(), which includes a window frame, while setGeometry above places the
        // area inside it.
        QCOMPARE(seenAt, owner.pos() + QPoint(16, 16));
        QCOMPARE(seenText, QStringLiteral("P4"));
        QVERIFY(caption.has_value());
        QTEST(*caption, "caption");
    }

    // An empty optional, not the old caption, lets a caller tell a cancel from a caption applied
    // unchanged.
    void askingCancelledReturnsNothing() {
        QWidget owner;
        owner.show();
        WhenOpen([](TfoTagName& d) {
            d.Edit1->setText("new");
            QTest::mouseClick(d.Button2, Qt::LeftButton);
        });
        QCOMPARE(AskTabCaption(&owner, "P4"), std::nullopt);
    }
};

int main(int argc, char** argv) {
    // Must exist before any widget; the Japanese menu test also needs the catalogue it loads.
    Application app(argc, argv);
    RenameBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "rename_box_test.moc"
