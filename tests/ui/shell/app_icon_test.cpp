#include "ui/shell/app_icon.h"

#include <QtTest>
#include <algorithm>

using namespace vintora;

class AppIconTest : public QObject {
    Q_OBJECT

private slots:
    // The pictures are built into the program, from 16 px (title bar) to
    // 256 px (task switchers), each drawn at its own size.
    void holdsEverySizeBuiltIn() {
        const QIcon icon = AppIcon();
        QList<QSize> expected;
        for (int size : {16, 32, 48, 64, 128, 256}) expected << QSize(size, size);
        QList<QSize> sizes = icon.availableSizes();
        std::sort(sizes.begin(), sizes.end(),
                  [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(sizes, expected);
        for (const QSize& size : expected) {
            const QImage picture = icon.pixmap(size).toImage();
            QCOMPARE(picture.size(), size);
            QVERIFY2(picture.pixelColor(size.width() / 2, size.height() / 2).alpha() == 255,
                     "the page in the middle is opaque");
        }
    }
};

QTEST_MAIN(AppIconTest)
#include "app_icon_test.moc"
