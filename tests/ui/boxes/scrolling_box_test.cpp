// Boxes on a screen too low for their text, as at scale factor 2 on an 800-pixel screen: each
// box lies inside the screen's available area with its OK button in reach, shows its whole text
// (scrolled by keyboard where it does not fit), closes on Enter and Escape and gives the
// keyboard back to the page. A short text keeps its QMessageBox. Offscreen, or under X with
// the window manager's frame when VINTORA_TEST_X11 is set (tests/e2e/message_boxes.sh).
#include "ui/boxes/scrolling_box.h"

#include <QDialogButtonBox>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "ui/shell/application.h"
#include "ui/window/main_window.h"
#include "verinfo/about_help.h"

using namespace vintora;

namespace {

enum class Route { kHelp, kAbout, kMessage };

// A calculator's expression as the calculator shows it: one long line.
QString LongLine() { return QString("1+").repeated(600) + "="; }

}  // namespace

class ScrollingBoxTest : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

private slots:
    void initTestCase() {
        // Else the test would show nothing: the help box is taller than this screen.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().height() < 450);
    }

    void aBoxFitsTheScreenAndShowsItsWholeText_data() {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ownBox");  // its QMessageBox would not fit
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<int>("closeKey");
        QTest::newRow("Help, Enter")
            << Route::kHelp << QString::fromUtf8(kHelpText) << true << false << int(Qt::Key_Return);
        QTest::newRow("Help, Escape")
            << Route::kHelp << QString::fromUtf8(kHelpText) << true << false << int(Qt::Key_Escape);
        QTest::newRow("About") << Route::kAbout << QString() << false << false
                               << int(Qt::Key_Return);
        QTest::newRow("a long line")
            << Route::kMessage << LongLine() << true << true << int(Qt::Key_Return);
        QTest::newRow("a short line")
            << Route::kMessage << QString("1+2") << false << false << int(Qt::Key_Escape);
    }
    void aBoxFitsTheScreenAndShowsItsWholeText() {
        QFETCH(Route, route);
        QFETCH(QString, text);
        QFETCH(bool, ownBox);
        QFETCH(bool, scrolls);
        QFETCH(int, closeKey);
        TBook1 w(*Application::Instance(), FDir.path().toStdString() + "/");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        bool seen = false;
        const auto check = [&](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowExposed(modal));
            seen = true;
            const QRect available = w.screen()->availableGeometry();
            QTRY_VERIFY2(available.contains(modal->frameGeometry()),
                         qPrintable(QStringLiteral("frame %1,%2 %3x%4 in %5")
                                        .arg(modal->frameGeometry().x())
                                        .arg(modal->frameGeometry().y())
                                        .arg(modal->frameGeometry().width())
                                        .arg(modal->frameGeometry().height())
                                        .arg(available.height())));
            QPushButton* ok = modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QVERIFY(ok->isVisible());
            QVERIFY(modal->rect().contains(QRect(ok->mapTo(modal, QPoint()), ok->size())));
            QCOMPARE(modal->focusWidget(), ok);

            auto* scrolling = qobject_cast<ScrollingBox*>(modal);
            QCOMPARE(scrolling != nullptr, ownBox);
            auto* message = qobject_cast<QMessageBox*>(modal);
            QVERIFY(scrolling || message);
            if (!text.isEmpty()) QCOMPARE(scrolling ? scrolling->text() : message->text(), text);
            if (scrolls) {
                QScrollBar* bar = scrolling->TextArea()->verticalScrollBar();
                QVERIFY(bar->maximum() > 0);
                QTest::keyClick(ok, Qt::Key_End);
                QCOMPARE(bar->value(), bar->maximum());
                QTest::keyClick(ok, Qt::Key_Up);
                QVERIFY(bar->value() < bar->maximum());
                QTest::keyClick(ok, Qt::Key_Home);
                QCOMPARE(bar->value(), 0);
            }
            QTest::keyClick(ok, Qt::Key(closeKey));
        };
        QTimer::singleShot(0, [&] {
            QWidget* modal = nullptr;
            QTRY_VERIFY((modal = QApplication::activeModalWidget()) != nullptr);
            check(modal);
            // A failed check leaves the box open: close it, or the test would wait for ever.
            if (QApplication::activeModalWidget() == modal) qobject_cast<QDialog*>(modal)->done(0);
        });
        switch (route) {
            case Route::kHelp:
                w.easyhelp->trigger();
                break;
            case Route::kAbout:
                w.N1->trigger();
                break;
            case Route::kMessage:
                Application::Instance()->ShowMessage(text.toStdString(), "VinTora", BoxIcon::Error);
                break;
        }
        QVERIFY(seen);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QCOMPARE(QApplication::focusWidget(), w.Memo1);
    }
};

int main(int argc, char** argv) {
    // An 800-pixel screen at scale factor 2; under X the screen is the X server's.
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    Application app(argc, argv);
    ScrollingBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "scrolling_box_test.moc"
