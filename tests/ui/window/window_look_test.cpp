// How the window looks in light and dark palettes: its one-pixel border in
// the palette's dark frame colour, a caption that reads on its bar, a close
// button that stays visible under the pointer, and the names a screen reader
// says.
#include <QAbstractButton>
#include <QAccessible>
#include <QStyle>
#include <QToolButton>
#include <cmath>

#include "ui_test_support.h"

using namespace vintora;

namespace {

// WCAG's contrast ratio of two colours, from 1 (the same) to 21.
double Contrast(QColor a, QColor b) {
    // Relative luminance, from 0 for black to 1 for white. Each channel is first turned from its
    // stored, gamma-encoded value into linear light, because only linear values may be weighted
    // and added.
    auto luminance = [](QColor c) {
        auto channel = [](double v) {
            v /= 255;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    double x = luminance(a), y = luminance(b);
    // With the lighter colour on top the result is the same whichever way round the colours are
    // given. Black and white give 1.05 / 0.05 = 21.
    if (x < y) std::swap(x, y);
    return (x + 0.05) / (y + 0.05);
}

// The pixel of image that contrasts most with `against`, within area.
QColor MostContrasting(const QImage& image, const QRect& area, QColor against) {
    // Starting from `against` itself, whose contrast with itself is 1, means an area of one flat
    // colour returns that colour. A caller asking for a ratio of 3 then fails, as it should when
    // nothing is drawn.
    QColor best = against;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Contrast(image.pixelColor(x, y), against) > Contrast(best, against))
                best = image.pixelColor(x, y);
    return best;
}

// A dark palette as users set one: light text on dark grey, a blue selection.
QPalette DarkPalette() {
    // Qt works out the other colours from this one and uses it for the window too. Its lightness
    // is 53, well under the 128 at which Uses draws the line.
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// The application's palette, "light" (the style's own) or "dark", while it lives.
class PaletteInUse {
public:
    // Has to be created before the window opens. Being declared first in a test, it is also
    // destroyed after the window.
    explicit PaletteInUse(const QString& name) {
        QApplication::setPalette(name == "dark" ? DarkPalette() : Light());
    }
    // A failed check returns early from the test, so the light palette is put back here and not at
    // the end of each test.
    ~PaletteInUse() { QApplication::setPalette(Light()); }

private:
    static QPalette Light() { return QApplication::style()->standardPalette(); }
};

// Whether widget is drawn in the palette called name.
bool Uses(const QWidget& widget, const QString& name) {
    // Keeps a test honest: a window that ignored the palette would otherwise pass its dark row in
    // light colours.
    return (widget.palette().color(QPalette::Window).lightness() < 128) == (name == "dark");
}

}  // namespace

// Tests that depend on colours run once for each row of their _data slot, and each row sets its
// palette before opening the window.
class WindowLookTest : public test::WindowTest {
    Q_OBJECT

    static void AddPalettes() {
        QTest::addColumn<QString>("palette");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }

private slots:
    void aBorderOfThePalettesDarkColourSurroundsTheWindow_data() { AddPalettes(); }
    void aBorderOfThePalettesDarkColourSurroundsTheWindow() {
        QFETCH(QString, palette);
        PaletteInUse inUse(palette);
        auto w = Open();
        QVERIFY(Uses(*w, palette));
        const QImage shot = w->grab().toImage();
        const QColor frame = w->palette().color(QPalette::Dark);
        // The last pixel of a side is one less than its length.
        const int right = shot.width() - 1, bottom = shot.height() - 1;
        // The middle of each side and two opposite corners are enough to catch a side that is
        // missing or painted over.
        for (QPoint edge :
             {QPoint(0, 0), QPoint(right / 2, 0), QPoint(right, bottom / 2),
              QPoint(right / 2, bottom), QPoint(0, bottom / 2), QPoint(right, bottom)})
            QCOMPARE(shot.pixelColor(edge).rgb(), frame.rgb());
        // Everything else lies inside it.
        QCOMPARE(w->Caption->geometry().topLeft(), QPoint(1, 1));
        QCOMPARE(w->Caption->width(), w->width() - 2);
        const QRect client = w->Memo1->parentWidget()->geometry();
        QCOMPARE(client.left(), 1);
        // A QRect's right edge is its last column. In a window 300 wide the border takes columns 0
        // and 299, and the client area runs from 1 to 298.
        QCOMPARE(client.right(), w->width() - 2);
        QCOMPARE(client.bottom(), w->height() - 2);
        // The height outside the client area is made up of the top border, the title bar, the menu
        // and the bottom border.
        QCOMPARE(w->Modes().FNormalHeight - w->Modes().FDialogClientHeight,
                 1 + w->Caption->height() + w->MainMenu1->height() + 1);
    }

    void theCaptionReadsOnItsBar_data() { AddPalettes(); }
    void theCaptionReadsOnItsBar() {
        QFETCH(QString, palette);
        PaletteInUse inUse(palette);
        auto w = Open();
        QVERIFY(Uses(*w->Caption, palette));
        QVERIFY(w->isActiveWindow());
        QVERIFY(Contrast(w->Caption->Foreground(), w->Caption->Background()) >= 3);
        // A second window takes the activation away, so the colours of an inactive title bar are
        // checked too. Activation changes through the event loop, hence the wait.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!w->isActiveWindow());
        QVERIFY(Contrast(w->Caption->Foreground(), w->Caption->Background()) >= 3);
    }

    void theCloseButtonStaysVisible_data() {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<bool>("underPointer");
        QTest::newRow("light") << "light" << false;
        QTest::newRow("light, under the pointer") << "light" << true;
        QTest::newRow("dark") << "dark" << false;
        QTest::newRow("dark, under the pointer") << "dark" << true;
    }
    void theCloseButtonStaysVisible() {
        QFETCH(QString, palette);
        QFETCH(bool, underPointer);
        PaletteInUse inUse(palette);
        auto w = Open();
        QVERIFY(Uses(*w->Caption, palette));
        QAbstractButton* close = w->Caption->CloseButton;
        // Stands in for a real pointer, which a test cannot count on. Styles ask this attribute
        // when they draw a button, so it must be set before the picture is taken.
        close->setAttribute(Qt::WA_UnderMouse, underPointer);
        const QImage bar = w->Caption->grab().toImage();
        const QRect button = close->geometry();
        // One pixel inside the corner shows the button's own background. It should differ from the
        // bar to the left of the button only when the pointer is over it.
        const QColor behind = bar.pixelColor(button.topLeft() + QPoint(1, 1));
        // Leaving out the outer four pixels keeps a frame around the button from being taken for
        // the cross.
        const QColor cross = MostContrasting(bar, button.adjusted(4, 4, -4, -4), behind);
        QVERIFY2(Contrast(cross, behind) >= 3,
                 qPrintable(QStringLiteral("%1 on %2").arg(cross.name(), behind.name())));
        // Under the pointer the button shows that it would act.
        QCOMPARE(behind != bar.pixelColor(button.left() - 2, button.center().y()), underPointer);
    }

    void partsHaveJapaneseNamesForScreenReaders() {
        auto w = Open();
        auto said = [](QObject* part) { return QAccessible::queryAccessibleInterface(part); };
        // The name of the tabs is read from the parent of the interface that NoteTab gives, not
        // from that interface itself.
        const std::vector<std::pair<QAccessibleInterface*, QString>> parts = {
            {said(w->Caption), w->windowTitle()},  // the clock
            {said(w->Caption->SystemMenuButton), "システムメニュー"},
            {said(w->Caption->CloseButton), "閉じる"},
            {said(w->NoteTab)->parent(), "ページのタブ"},
            {said(w->Memo1), "メモ"},
        };
        for (const auto& [part, name] : parts) {
            // A missing interface ends the test here, before the next line calls through it.
            QVERIFY(part);
            QCOMPARE(part->text(QAccessible::Name), name);
        }
    }
};

// Palettes and styles belong to the application object, so it must outlive the tests.
int main(int argc, char** argv) {
    Application app(argc, argv);
    WindowLookTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_look_test.moc"
