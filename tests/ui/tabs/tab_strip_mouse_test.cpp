/*
 * Sends clicks, wheel turns and pointer moves to a strip of ten tabs and checks what TabStripMouse
 * makes of them. A right click must ask for a rename through a signal, the wheel must do nothing,
 * and a move must update the strip's tool tip. Each test gets a new strip from init(), and the x
 * positions rest on tabs 42 px wide.
 */
#include "ui/tabs/tab_strip_mouse.h"

#include <QSignalSpy>
#include <QtTest>

#include "ui/shell/application.h"

using namespace vintora;

class TabStripMouseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<NoteTabBar> FTabs;
    TabStripMouse* FMouse = nullptr;

    static QPoint At(int x) { return QPoint(x, 10); }

private slots:
    void init() {
        FTabs = std::make_unique<NoteTabBar>();
        for (int i = 0; i < 10; ++i) FTabs->addTab(QStringLiteral("P%1").arg(i + 1));
        FTabs->SetCaption(3, QStringLiteral("買い物 & 予定"));
        // Ten tabs take 420 px, which leaves x 420 to 424 as empty strip behind the last one.
        FTabs->resize(425, 25);
        FMouse = new TabStripMouse(FTabs.get());
        FTabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(FTabs.get()));
    }
    void cleanup() { FTabs.reset(); }

    void rightClickAsksToRenameTheTabUnderThePointer_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("tab");
        QTest::newRow("first tab") << 5 << 0;
        QTest::newRow("fourth tab") << 3 * 42 + 10 << 3;
        // x 419 is the last pixel of the tenth tab; the next row's 424 is past it and still counts
        // as that tab.
        QTest::newRow("tenth tab") << 9 * 42 + 41 << 9;
        QTest::newRow("beyond the last tab") << 424 << 9;
    }
    void rightClickAsksToRenameTheTabUnderThePointer() {
        QFETCH(int, x);
        FTabs->setCurrentIndex(6);
        QSignalSpy rename(FMouse, &TabStripMouse::renameRequested);
        QTest::mouseClick(FTabs.get(), Qt::RightButton, {}, At(x));
        QCOMPARE(rename.count(), 1);
        QTEST(rename.at(0).at(0).toInt(), "tab");
        // The click names a tab for renaming without switching to it.
        QCOMPARE(FTabs->currentIndex(), 6);
    }

    void otherButtonsAskForNothing() {
        QSignalSpy rename(FMouse, &TabStripMouse::renameRequested);
        QTest::mouseClick(FTabs.get(), Qt::LeftButton, {}, At(50));
        QTest::mouseClick(FTabs.get(), Qt::MiddleButton, {}, At(50));
        QCOMPARE(rename.count(), 0);
    }

    // Pages change by a tab click or Ctrl+Tab only.
    void theWheelChangesNoTab() {
        FTabs->setCurrentIndex(6);
        QSignalSpy changed(FTabs.get(), &QTabBar::currentChanged);
        // One notch in each direction, upright and sideways.
        for (QPoint angle : {QPoint(0, 120), QPoint(0, -120), QPoint(120, 0), QPoint(-120, 0)}) {
            QWheelEvent wheel(At(50), FTabs->mapToGlobal(At(50)), QPoint(), angle, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(FTabs.get(), &wheel);
        }
        QCOMPARE(FTabs->currentIndex(), 6);
        // Opposite notches could cancel out and end on tab 6 again, so the signal count is checked
        // as well.
        QCOMPARE(changed.count(), 0);
    }

    void movingSetsTheHintToTheCaptionUnderThePointer() {
        QCOMPARE(FTabs->toolTip(), QStringLiteral("テスト"));
        // x 127 is just inside the fourth tab, which starts at 126.
        QTest::mouseMove(FTabs.get(), At(3 * 42 + 1));
        QCOMPARE(FTabs->toolTip(), QStringLiteral("買い物 & 予定"));
        QTest::mouseMove(FTabs.get(), At(424));
        QCOMPARE(FTabs->toolTip(), QStringLiteral("P10"));
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    TabStripMouseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tab_strip_mouse_test.moc"
