// Where the window goes on the screen: a position from VINTORA.INI is used
// exactly when the window fits there, and is brought onto the screen when it
// does not, in normal and in bar mode; the settings file keeps the positions
// it gave.
#include <QScreen>
#include <fstream>
#include <iterator>

#include "ui_test_support.h"

using namespace vintora;

namespace {

std::string ReadFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

}  // namespace

class WindowPlacementTest : public test::WindowTest {
    Q_OBJECT

    QString IniPath() const { return FilePath("VINTORA.INI"); }

    // A valid memo file beside settings, so that the settings are read.
    void WriteBook(const std::string& settings) {
        auto first = Open();
        first->FormDestroy();
        std::ofstream(IniPath().toStdString(), std::ios::binary) << "[Options]\r\n" << settings;
    }

private slots:
    void normalPositionFromTheSettings_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QPoint>("asked");
        QTest::addColumn<QString>("placed");  // "x,y"; "right" and "bottom": against that edge
        QTest::newRow("on screen: used exactly") << "NorLeft=100\r\nNorTop=50\r\n"
                                                 << QPoint(100, 50) << "100,50";
        QTest::newRow("NorLeft=3000") << "NorLeft=3000\r\nNorTop=100\r\n"
                                      << QPoint(3000, 100) << "right,100";
        QTest::newRow("above the screen") << "NorLeft=10\r\nNorTop=-500\r\n"
                                          << QPoint(10, -500) << "10,0";
        QTest::newRow("below and left") << "NorLeft=-3000\r\nNorTop=3000\r\n"
                                        << QPoint(-3000, 3000) << "0,bottom";
    }
    void normalPositionFromTheSettings() {
        QFETCH(QString, settings);
        QFETCH(QPoint, asked);
        QFETCH(QString, placed);
        WriteBook(settings.toStdString());
        auto w = Open();
        const QStringList xy = placed.split(',');
        const QPoint expected(
            xy[0] == "right" ? Screen().right() + 1 - w->width() : xy[0].toInt(),
            xy[1] == "bottom" ? Screen().bottom() + 1 - w->height() : xy[1].toInt());
        QCOMPARE(w->pos(), expected);
        QVERIFY(Screen().contains(w->frameGeometry()));
        QCOMPARE(QPoint(w->Modes().FNorLeft, w->Modes().FNorTop), asked);

        w->FormDestroy();
        const std::string written = ReadFile(IniPath());
        for (const std::string& line : {"\nNorLeft=" + std::to_string(asked.x()) + "\r\n",
                                        "\nNorTop=" + std::to_string(asked.y()) + "\r\n"})
            QVERIFY2(written.find(line) != std::string::npos, written.c_str());
    }

    void barPositionFromTheSettings() {
        WriteBook("BarTop=2000\r\nBarLeft=-500\r\nNorTop=50\r\nNorLeft=100\r\n");
        auto w = Open();
        w->Bar1->trigger();
        QVERIFY(w->Modes().Active());
        const QPoint bar(Screen().left(), Screen().bottom() + 1 - w->height());
        QCOMPARE(w->pos(), bar);

        w->Caption->captionDoubleClicked();
        QVERIFY(!w->Modes().Active());
        QCOMPARE(w->pos(), QPoint(100, 50));
        // Leaving bar mode records where the bar was, as always.
        QCOMPARE(QPoint(w->Modes().FBarLeft, w->Modes().FBarTop), bar);
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    WindowPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_placement_test.moc"
