// The tab strip as a screen reader reaches it: its tabs are children it finds
// again by index and by place, exactly the shown page's tab is selected, and
// a reader's press on a tab shows that page as a click does.
#include <QAccessible>

#include "ui_test_support.h"

using namespace vintora;

namespace {

class TabStripAccessibleTest : public test::WindowTest {
    Q_OBJECT

private slots:
    void pressingATabShowsItsPageAndSelectsItAlone() {
        auto w = Open();
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(w->NoteTab);
        QVERIFY(strip);
        QCOMPARE(strip->role(), QAccessible::PageTabList);
        QCOMPARE(strip->childCount(), kPageCount);
        for (int page : {0, 4, 9, 3}) {
            QAccessibleInterface* tab = strip->child(page);
            QVERIFY(tab);
            QCOMPARE(tab->text(QAccessible::Name), w->NoteTab->Caption(page));
            tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(w->Book().CurrentPage(), page);
            for (int i = 0; i < kPageCount; ++i)
                QCOMPARE(strip->child(i)->state().selected, i == page);
        }
    }

    void tabsAreFoundAgainByIndexAndByPlace() {
        auto w = Open();
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(w->NoteTab);
        for (int i = 0; i < kPageCount; ++i) {
            QAccessibleInterface* tab = strip->child(i);
            QCOMPARE(strip->child(i), tab);
            QCOMPARE(strip->indexOfChild(tab), i);
            QCOMPARE(tab->parent(), strip);
            const QPoint centre = tab->rect().center();
            QCOMPARE(strip->childAt(centre.x(), centre.y()), tab);
        }
        QCOMPARE(strip->child(kPageCount), nullptr);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Application app(argc, argv);
    TabStripAccessibleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tab_strip_accessible_test.moc"
