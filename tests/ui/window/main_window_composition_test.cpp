/*
 * Checks that text still being composed in the edit is committed to the page it was typed on when
 * that page goes out of sight. Each data row starts at page index 0 with "ab" typed and "かな" under
 * composition, then hides the page in its own way. What the edit and the book hold afterwards
 * shows where the composed text went.
 */
#include <QInputMethodEvent>

#include "ui/memo/composition.h"
#include "ui_test_support.h"

using namespace vintora;

// Text being composed through an input method ends up on the page it was
// typed on, whatever hides that page.
class MainWindowCompositionTest : public test::WindowTest {
    Q_OBJECT

    enum class Change { kTabClick, kCtrlTab, kBarMenu, kCaptionDoubleClick };

    // The event carries a preedit string but no commit string, so the text is under composition
    // and not yet part of the document.
    static void Compose(TBook1& w, const QString& preedit) {
        QInputMethodEvent composing(preedit, {});
        QApplication::sendEvent(w.Memo1, &composing);
    }

private slots:
    void aCompositionIsCommittedOnItsOwnPage_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("pageAfter");
        // From index 0 the click goes to 3 and Ctrl+Tab to the next page, 1; the two bar rows
        // leave 0 current.
        QTest::newRow("a tab click") << Change::kTabClick << 3;
        QTest::newRow("Ctrl+Tab") << Change::kCtrlTab << 1;
        QTest::newRow("the bar from the menu") << Change::kBarMenu << 0;
        QTest::newRow("the bar from the title bar") << Change::kCaptionDoubleClick << 0;
    }
    void aCompositionIsCommittedOnItsOwnPage() {
        QFETCH(Change, change);
        auto w = Open();
        ClickTab(*w, 0);
        QTest::keyClicks(w->Memo1, "ab");
        Compose(*w, QStringLiteral("かな"));
        QVERIFY(Composing(*w->Memo1));

        switch (change) {
            case Change::kTabClick:
                ClickTab(*w, 3);
                break;
            case Change::kCtrlTab:
                QTest::keyClick(w->Memo1, Qt::Key_Tab, Qt::ControlModifier);
                break;
            case Change::kBarMenu:
                w->Bar1->trigger();
                break;
            case Change::kCaptionDoubleClick:
                w->Caption->captionDoubleClicked();
                break;
        }

        QFETCH(int, pageAfter);
        QCOMPARE(w->Book().CurrentPage(), pageAfter);
        QVERIFY(!Composing(*w->Memo1));
        if (pageAfter == 0) {
            QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("abかな"));
        } else {
            // The page left was stored as CP932 with the composed text behind "ab"; the empty edit
            // shows that none of it spilled onto the new page.
            QCOMPARE(w->Book().Page(0), StringList{QtToCp932(QStringLiteral("abかな"))});
            QVERIFY(w->Memo1->toPlainText().isEmpty());
        }
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    MainWindowCompositionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_composition_test.moc"
